#include "masterdata/ZknKlanP.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::Customers;
    m.objectName = "ZoekenKlantenPostcodeForm";
    m.caption = QStringLiteral("Zoeken klant op postcode");
    m.label = QStringLiteral("Postcode");
    m.searchEditName = "PostcodeZoekveldEdit";
    m.gridName = "KlantenDBGrid";
    m.maxLength = 6;
    m.searchField = QStringLiteral("Pc");
    m.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"VoorNaam", "Voornaam", {}}, {"Straat", "Straat", {}}, {"Hsnr", "Huisnummer", {}}, {"Pc", "Postcode", {}}, {"Plaats", "Plaats", {}}};
    m.refusesOrders = false;
    m.fillsInvoice = false;
    m.kind = 3;
    return m;
}
} // namespace

TZoekenKlantenPostcodeForm::TZoekenKlantenPostcodeForm() : TZoekenKlantenPostcodeForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenPostcodeForm::TZoekenKlantenPostcodeForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
