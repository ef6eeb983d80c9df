#include "masterdata/ZoekKlanY.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::BikeLines;
    m.objectName = "ZoekenKlantenTypeForm";
    m.caption = QStringLiteral("Zoeken op type");
    m.label = QStringLiteral("Type");
    m.searchEditName = "TypeZoekveldEdit";
    m.gridName = "Rgl2WielDBGrid";
    m.maxLength = 25;
    m.searchField = QStringLiteral("Type");
    m.indexName = BikeLineFrameIndex;
    m.columns = {{"FactuurNr", "FactuurNr", {}}, {"Type", "Type", {}}, {"Merk", "Merk", {}}, {"FrameNr", "Framenummer", {}}, {"LevKey", "Lev", {}}, {"ArtikelNr", "ArtikelNr", {}}, {"ArtikelSoort", "Soort", {}}, {"Prys", "Prijs", {}}};
    m.refusesOrders = true;
    m.fillsInvoice = true;
    m.kind = 7;
    return m;
}
} // namespace

TZoekenKlantenTypeForm::TZoekenKlantenTypeForm() : TZoekenKlantenTypeForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenTypeForm::TZoekenKlantenTypeForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
