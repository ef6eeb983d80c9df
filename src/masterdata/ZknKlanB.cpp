#include "masterdata/ZknKlanB.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::Customers;
    m.objectName = "ZoekenKlantenBarcodeForm";
    m.caption = QStringLiteral("Zoeken klant op barcode");
    m.label = QStringLiteral("Barcode");
    m.searchEditName = "BarcodeZoekveldEdit";
    m.gridName = "KlantenDBGrid";
    m.maxLength = 15;
    m.searchField = QStringLiteral("Barcode");
    m.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"VoorNaam", "Voornaam", {}}, {"Plaats", "Plaats", {}}, {"Barcode", "Barcode", {}}};
    m.refusesOrders = false;
    m.fillsInvoice = false;
    m.kind = 8;
    return m;
}
} // namespace

TZoekenKlantenBarcodeForm::TZoekenKlantenBarcodeForm() : TZoekenKlantenBarcodeForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenBarcodeForm::TZoekenKlantenBarcodeForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
