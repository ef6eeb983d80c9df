/*
 * Sets up the number lookup for the table MERKEN, where the brand name is in the field Merk; the
 * user searches on that name and the key is Nummer.
 */
#include "masterdata/ZknMerk.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

TZoekenMerkenForm::TZoekenMerkenForm() : TZoekenMerkenForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenMerkenForm::TZoekenMerkenForm(Database &database) : MerkTable(new Table(database, QStringLiteral("MERKEN"), this))
{
    setObjectName(QStringLiteral("ZoekenMerkenForm"));
    setWindowTitle(QStringLiteral("Zoeken Merk"));
    Settings settings;
    settings.searchEditName = QStringLiteral("MerkZoekveldEdit");
    settings.gridName = QStringLiteral("MerkDBGrid");
    settings.searchField = QStringLiteral("Merk");
    settings.keyField = QStringLiteral("Nummer");
    settings.columns = {{"Nummer", "Nummer", {}}, {"Merk", "Merk", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen merk geselecteerd");
    // The index name is set after this call, so the name order replaces whatever order setUp
    // leaves.
    setUp(*MerkTable, settings);
    // Listed in name order, the order the name is narrowed on.
    MerkTable->setIndexName(QStringLiteral("Merk_Merk"));
}
