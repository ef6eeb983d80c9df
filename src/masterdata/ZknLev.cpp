/*
 * Sets up the number lookup for the table LEVERAN: the constructor fills a Settings, setUp of the
 * base class applies it, and the index for name order is set last.
 */
#include "masterdata/ZknLev.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

// Needs RovenaDataModule to exist, as its connection is dereferenced here.
TZoekenLeverancierForm::TZoekenLeverancierForm() : TZoekenLeverancierForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenLeverancierForm::TZoekenLeverancierForm(Database &database) : LeverancierTable(new Table(database, QStringLiteral("LEVERAN"), this))
{
    setObjectName(QStringLiteral("ZoekenLeverancierForm"));
    setWindowTitle(QStringLiteral("Zoeken Leverancier"));
    Settings settings;
    settings.searchEditName = QStringLiteral("LeverancierZoekveldEdit");
    settings.gridName = QStringLiteral("LeverancierDBGrid");
    settings.searchField = QStringLiteral("Naam");
    settings.keyField = QStringLiteral("Nummer");
    settings.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"Plaats", "Plaats", {}}, {"LevKey", "Sleutel", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen leverancier geselecteerd");
    // Has to come before setIndexName, so that the name order is what remains, whatever order
    // setUp leaves.
    setUp(*LeverancierTable, settings);
    // Listed in name order, the order the name is narrowed on.
    LeverancierTable->setIndexName(QStringLiteral("Lev_Naam"));
}
