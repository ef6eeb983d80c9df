/*
 * Maintains the brands in MERKEN, with the brand name as its single edit outside the key. The
 * constructor binds that edit, describes the key handling in the settings and refreshes the table
 * last. Everything else except the look-up comes from MaintenanceForm.
 */
#include "masterdata/OndMerk.h"

#include "masterdata/Lookups.h"
#include "masterdata/ZknMerk.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRows.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>

TOnderhoudMerkenForm::TOnderhoudMerkenForm() : TOnderhoudMerkenForm(*RovenaDataModule->RovenaDataBase) {}

TOnderhoudMerkenForm::TOnderhoudMerkenForm(Database &database)
    : MerkenTable(new Table(database, QStringLiteral("MERKEN"), this)), database_(&database)
{
    present("OnderhoudMerkenForm", QStringLiteral("Merken"), 24);
    FormRows rows(GegevensPanel, &binder());
    MerkDBEdit = rows.field(FormRows::text("MerkDBEdit"), QStringLiteral("Omschrijving"), QStringLiteral("Merk"));

    Settings settings;
    // The name column is called Merk here, not Naam as in GROEP and LEVERAN, so it has to be given
    // explicitly.
    settings.nameField = QStringLiteral("Merk");
    settings.nameEdit = MerkDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen Merk ingevoerd");
    setUp(*MerkenTable, settings);
    MerkenTable->refresh();
}

std::optional<QString> TOnderhoudMerkenForm::lookUpKey()
{
    return lookUpNumber<TZoekenMerkenForm>(*database_);
}
