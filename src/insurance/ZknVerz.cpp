/*
 * Sets up a search dialog on the VERZEKER table that lists insurers by number and name; the
 * inherited setUp() does the work from the settings.
 */
#include "insurance/ZknVerz.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

// Uses the shared data module's database, so that module must exist before the form is created.
TZoekenVerzekeraarForm::TZoekenVerzekeraarForm() : TZoekenVerzekeraarForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenVerzekeraarForm::TZoekenVerzekeraarForm(Database &database)
    : VerzekerTable(new Table(database, QStringLiteral("VERZEKER"), this))
{
    setObjectName(QStringLiteral("ZoekenVerzekeraarForm"));
    setWindowTitle(QStringLiteral("Zoeken verzekeraar"));
    Settings settings;
    settings.searchEditName = QStringLiteral("VerzekeraarZoekveldEdit");
    settings.gridName = QStringLiteral("VerzekeraarDBGrid");
    // Listed by number also while narrowed by name.
    settings.keyOrder = true;
    settings.columns = {{"Nummer", "nummer", {}}, {"Naam", "naam", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen nummer geselecteerd");
    setUp(*VerzekerTable, settings);
}
