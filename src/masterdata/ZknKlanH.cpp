#include "masterdata/ZknKlanH.h"

#include "shell/ZomDatM.h"

namespace
{
CustomerLookupDialog::Member lookupMember()
{
    CustomerLookupDialog::Member m;
    m.source = CustomerLookupDialog::Source::BikeLines;
    m.objectName = "ZoekenKlantenKentekenForm";
    m.caption = QStringLiteral("Zoeken op kenteken");
    m.label = QStringLiteral("Kenteken");
    m.searchEditName = "KentekenZoekveldEdit";
    m.gridName = "Rgl2WielDBGrid";
    m.maxLength = 25;
    m.searchField = QStringLiteral("Kenteken");
    m.indexName = BikeLinePlateIndex;
    m.columns = {{"FactuurNr", "FactuurNr", {}}, {"Kenteken", "Kenteken", {}}, {"LevKey", "Lev", {}}, {"ArtikelNr", "ArtikelNr", {}}, {"Merk", "Merk", {}}, {"ArtikelSoort", "Soort", {}}, {"Prys", "Prijs", {}}};
    m.refusesOrders = true;
    m.fillsInvoice = true;
    m.kind = 5;
    return m;
}
} // namespace

TZoekenKlantenKentekenForm::TZoekenKlantenKentekenForm() : TZoekenKlantenKentekenForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenKentekenForm::TZoekenKlantenKentekenForm(Database &database) : CustomerLookupDialog(database, lookupMember()) {}
