#include "masterdata/ZknKlanO.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::BikeLines;
    m.objectName = "ZoekenKlantenSlotNummerForm";
    m.caption = QStringLiteral("Zoeken op slotnummer");
    m.label = QStringLiteral("Slotnummer");
    m.searchEditName = "SlotnummerZoekveldEdit";
    m.gridName = "Rgl2WielDBGrid";
    m.maxLength = 30;
    m.searchField = QStringLiteral("SlotNr");
    m.indexName = BikeLineFrameIndex;
    m.columns = {{"FactuurNr", "FactuurNr", {}}, {"SlotNr", "Slotnummer", {}}, {"LevKey", "Lev", {}}, {"ArtikelNr", "ArtikelNr", {}}, {"Merk", "Merk", {}}, {"ArtikelSoort", "Soort", {}}, {"Prys", "Prijs", {}}};
    m.refusesOrders = false;
    m.fillsInvoice = false;
    m.kind = 6;
    return m;
}
} // namespace

TZoekenKlantenSlotNummerForm::TZoekenKlantenSlotNummerForm() : TZoekenKlantenSlotNummerForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenSlotNummerForm::TZoekenKlantenSlotNummerForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
