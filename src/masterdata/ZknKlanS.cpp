#include "masterdata/ZknKlanS.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::BikeLines;
    m.objectName = "ZoekenKlantenSleutelNummerForm";
    m.caption = QStringLiteral("Zoeken op sleutelnummer");
    m.label = QStringLiteral("Sleutelnummer");
    m.searchEditName = "SleutelnummerZoekveldEdit";
    m.gridName = "Rgl2WielDBGrid";
    m.maxLength = 15;
    m.searchField = QStringLiteral("SleutelNr");
    m.indexName = BikeLineFrameIndex;
    m.columns = {{"FactuurNr", "FactuurNr", {}}, {"SleutelNr", "Sleutelnummer", {}}, {"LevKey", "Lev", {}}, {"ArtikelNr", "ArtikelNr", {}}, {"Merk", "Merk", {}}, {"ArtikelSoort", "Soort", {}}, {"Prys", "Prijs", {}}};
    m.refusesOrders = false;
    m.fillsInvoice = false;
    m.kind = 9;
    return m;
}
} // namespace

TZoekenKlantenSleutelNummerForm::TZoekenKlantenSleutelNummerForm() : TZoekenKlantenSleutelNummerForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenSleutelNummerForm::TZoekenKlantenSleutelNummerForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
