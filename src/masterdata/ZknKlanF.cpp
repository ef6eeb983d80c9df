#include "masterdata/ZknKlanF.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::BikeLines;
    m.objectName = "ZoekenKlantenFramenummerForm";
    m.caption = QStringLiteral("Zoeken op framenummer");
    m.label = QStringLiteral("Framenummer");
    m.searchEditName = "FramenummerZoekveldEdit";
    m.gridName = "Rgl2WielDBGrid";
    m.maxLength = 25;
    m.searchField = QStringLiteral("FrameNr");
    m.indexName = BikeLineFrameIndex;
    m.columns = {{"FactuurNr", "FactuurNr", {}}, {"FrameNr", "Framenummer", {}}, {"LevKey", "Lev", {}}, {"ArtikelNr", "ArtikelNr", {}}, {"Merk", "Merk", {}}, {"ArtikelSoort", "Soort", {}}, {"Prys", "Prijs", {}}};
    m.refusesOrders = true;
    m.fillsInvoice = true;
    m.kind = 4;
    return m;
}
} // namespace

TZoekenKlantenFramenummerForm::TZoekenKlantenFramenummerForm() : TZoekenKlantenFramenummerForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenFramenummerForm::TZoekenKlantenFramenummerForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
