#include "masterdata/ZknKlanN.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::Customers;
    m.objectName = "ZoekenKlantenTelefoonForm";
    m.caption = QStringLiteral("Zoeken klant op telefoonnummer");
    m.label = QStringLiteral("Abonneenummer");
    m.searchEditName = "TelefoonZoekveldEdit";
    m.gridName = "KlantenDBGrid";
    m.maxLength = 10;
    m.searchField = QStringLiteral("Telefoon");
    m.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"VoorNaam", "Voornaam", {}}, {"Straat", "Straat", {}}, {"Hsnr", "Huisnummer", {}}, {"Plaats", "Plaats", {}}, {"Telefoon", "Telefoonnummer", {}}};
    m.refusesOrders = false;
    m.fillsInvoice = false;
    m.kind = 2;
    return m;
}
} // namespace

TZoekenKlantenTelefoonForm::TZoekenKlantenTelefoonForm() : TZoekenKlantenTelefoonForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenTelefoonForm::TZoekenKlantenTelefoonForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
