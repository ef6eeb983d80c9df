/*
 * Sets up the staff look-up: it opens PERSONL with a limited set of fields, describes the grid and
 * search box in a Settings object, and leaves searching and choosing to the base dialog's setUp.
 * The default constructor passes on the data module's database, so RovenaDataModule must exist by
 * then.
 */
#include "shell/ZknPers.h"

#include "platform/db/Table.h"
#include "platform/ui/HelpContext.h"
#include "shell/ZomDatM.h"

TZoekenPersoneelForm::TZoekenPersoneelForm() : TZoekenPersoneelForm(*RovenaDataModule->RovenaDataBase) {}

// The table gets the dialog as its parent and is deleted along with it.
TZoekenPersoneelForm::TZoekenPersoneelForm(Database &database)
    : PersoneelTable(new Table(database, QStringLiteral("PERSONL"), this))
{
    setWindowTitle(QStringLiteral("Zoeken personeel"));
    setHelpContext(this, 145);
    Settings settings;
    settings.searchEditName = QStringLiteral("PersoneelZoekveldEdit");
    settings.gridName = QStringLiteral("PersoneelDBGrid");
    // Every column but the password hash and the social-security number: the look-up's table
    // component cannot even read those two.
    PersoneelTable->setFieldList({"Nummer", "Naam", "Straat", "Hsnr", "Pc", "Plaats", "Telefoon", "Indienst",
                                  "Tarief", "GeboorteDatum", "Opmerking", "Login"});
    // Field name first, then the heading the user sees, so Tarief appears as "Uurtarief". Each
    // field named here must also be in the field list above; a new column needs an entry in both.
    settings.columns = {{"Nummer", "Nummer", {}},
                        {"Naam", "Naam", {}},
                        {"Straat", "Straat", {}},
                        {"Hsnr", "Hsnr", {}},
                        {"Pc", "Pc", {}},
                        {"Plaats", "Plaats", {}},
                        {"Telefoon", "Telefoon", {}},
                        {"Indienst", "In dienstdatum", {}},
                        {"Tarief", "Uurtarief", {}},
                        {"GeboorteDatum", "Geb. datum", {}},
                        {"Opmerking", "Opmerking", {}},
                        {"Login", "Login-naam", {}}};
    settings.navigator = true;
    // The staff are few and listed by number, also while narrowed by name.
    settings.keyOrder = true;
    settings.nothingChosenMessage = QStringLiteral("Er is geen nummer geselecteerd");
    setUp(*PersoneelTable, settings);
    // A second name for the base's own search box, taken after setUp; both pointers refer to the
    // same widget.
    PersoneelZoekveldEdit = ZoekveldEdit;
}
