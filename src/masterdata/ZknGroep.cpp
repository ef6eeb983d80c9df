/*
 * Sets up the number lookup for the table GROEP: the constructor fills a Settings with the fields,
 * names and message, and setUp of the base class applies it to the table.
 */
#include "masterdata/ZknGroep.h"

#include "platform/db/Table.h"
#include "shell/ZomDatM.h"

TZoekenGroepenForm::TZoekenGroepenForm() : TZoekenGroepenForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenGroepenForm::TZoekenGroepenForm(Database &database) : GroepTable(new Table(database, QStringLiteral("GROEP"), this))
{
    setObjectName(QStringLiteral("ZoekenGroepenForm"));
    setWindowTitle(QStringLiteral("Zoeken groep"));
    Settings settings;
    settings.searchEditName = QStringLiteral("GroepZoekveldEdit");
    settings.gridName = QStringLiteral("GroepDBGrid");
    settings.searchField = QStringLiteral("Naam");
    // Few rows, listed by number also while narrowed by name.
    settings.keyOrder = true;
    settings.keyField = QStringLiteral("Nummer");
    settings.columns = {{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen groep geselecteerd");
    // No index name is set after setUp, unlike in the supplier and brand lookups, so the order by
    // number stays.
    setUp(*GroepTable, settings);
}
