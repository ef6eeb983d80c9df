/*
 * Describes the CODERING table to the LookupDialog base through a Settings record: which columns
 * the grid shows, which field the typed text narrows on and which field is the key handed back as
 * the chosen code.
 */
#include "workshop/ZknCod.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

// RovenaDataModule is dereferenced here, so the shared data module must exist before this
// constructor runs.
TZoekenCoderingForm::TZoekenCoderingForm() : TZoekenCoderingForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenCoderingForm::TZoekenCoderingForm(Database &database)
    : CoderingTable(new Table(database, QStringLiteral("CODERING"), this))
{
    setObjectName(QStringLiteral("ZoekenCoderingForm"));
    setWindowTitle(QStringLiteral("Zoeken codering"));
    Settings settings;
    settings.searchEditName = QStringLiteral("CoderingZoekveldEdit");
    settings.gridName = QStringLiteral("CoderingDBGrid");
    settings.searchField = QStringLiteral("Omschrijving");
    settings.keyField = QStringLiteral("Code");
    // Listed by code also while narrowed by description.
    settings.keyOrder = true;
    settings.maxLength = 15;
    settings.columns = {{"Code", "code", {}}, {"Omschrijving", "omschrijving", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen codering geselecteerd");
    setUp(*CoderingTable, settings);
}
