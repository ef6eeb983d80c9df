/*
 * Sets up the look-up of invoice texts on TEKST, with number and text as columns and the Tekst
 * field as the one searched. The Settings must be complete before setUp receives them, as the base
 * dialog does the rest.
 */
#include "shell/ZknTekst.h"

#include "platform/db/Table.h"
#include "platform/ui/HelpContext.h"
#include "shell/ZomDatM.h"

TZoekenTekstenForm::TZoekenTekstenForm() : TZoekenTekstenForm(*RovenaDataModule->RovenaDataBase) {}

// The dialog is the table's parent, so the table lives as long as the dialog.
TZoekenTekstenForm::TZoekenTekstenForm(Database &database)
    : TekstenTable(new Table(database, QStringLiteral("TEKST"), this))
{
    setObjectName(QStringLiteral("ZoekenTekstenForm"));
    setWindowTitle(QStringLiteral("Zoeken Tekst"));
    setHelpContext(this, 145);
    Settings settings;
    settings.searchEditName = QStringLiteral("TekstenZoekveldEdit");
    settings.gridName = QStringLiteral("TekstenDBGrid");
    settings.searchField = QStringLiteral("Tekst");
    settings.columns = {{"Nummer", "Nummer", {}}, {"Tekst", "Tekst", {}}};
    settings.navigator = true;
    settings.nothingChosenMessage = QStringLiteral("Er is geen tekst geselecteerd");
    setUp(*TekstenTable, settings);
    TekstenZoekveldEdit = ZoekveldEdit;
}
