/*
 * Sets up a look-up dialog over the SUBGROEP table: the constructor makes the table, fills a
 * settings record and hands both to setUp, which the inherited dialog works from.
 */
#include "masterdata/ZknSubGr.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

TZoekenSubGroepenForm::TZoekenSubGroepenForm() : TZoekenSubGroepenForm(*RovenaDataModule->RovenaDataBase) {}

// The table gets this dialog as its parent, so it lives as long as the dialog does.
TZoekenSubGroepenForm::TZoekenSubGroepenForm(Database &database) : SubGroepTable(new Table(database, QStringLiteral("SUBGROEP"), this))
{
    setObjectName(QStringLiteral("ZoekenSubGroepenForm"));
    setWindowTitle(QStringLiteral("Zoeken subgroep"));
    Settings settings;
    settings.searchEditName = QStringLiteral("SubGroepZoekveldEdit");
    settings.gridName = QStringLiteral("SubGroepDBGrid");
    settings.searchField = QStringLiteral("Naam");
    // Few rows, listed by number also while narrowed by name.
    settings.keyOrder = true;
    settings.keyField = QStringLiteral("Subgroepnr");
    settings.columns = {{"Subgroepnr", "Nummer", {}}, {"Naam", "Omschrijving", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen subgroep geselecteerd");
    setUp(*SubGroepTable, settings);
}
