/*
 * Lets the user maintain the GROEP table. The constructor builds the edits, has the binder tie
 * each one to its column, and passes the table and messages to setUp before the first refresh.
 * Moving through records and saving them is left to MaintenanceForm, to which this class adds its
 * own look-up form.
 */
#include "masterdata/OndGr1.h"

#include "masterdata/Lookups.h"
#include "masterdata/ZknGroep.h"
#include "platform/db/Table.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QLineEdit>

TOnderhoudGroepenForm::TOnderhoudGroepenForm() : TOnderhoudGroepenForm(*RovenaDataModule->RovenaDataBase) {}

TOnderhoudGroepenForm::TOnderhoudGroepenForm(Database &database)
    : GroepenTable(new Table(database, QStringLiteral("GROEP"), this)), database_(&database)
{
    present("OnderhoudGroepenForm", QStringLiteral("Groepen"), 22);
    FormRows rows(GegevensPanel, &binder());
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Omschrijving"), QStringLiteral("Naam"));
    // The list takes Nummer and Naam from HFDGROEP and is filled before the combo is bound to a
    // record.
    HoofdGroepenDBLookupComboBox = FormWidgets::named(new QComboBox, "HoofdGroepenDBLookupComboBox");
    fillLookupCombo(*HoofdGroepenDBLookupComboBox, database, QStringLiteral("HFDGROEP"), QStringLiteral("Nummer"),
                    QStringLiteral("Naam"));
    rows.row(QStringLiteral("Hoofdgroep"), HoofdGroepenDBLookupComboBox);
    // ItemData makes the binder store the number behind the chosen name instead of the name
    // itself.
    binder().bind(HoofdGroepenDBLookupComboBox, QStringLiteral("Hoofdgroep"), FieldBinder::ComboValue::ItemData);
    KassagroepDBEdit = rows.field(FormRows::text("KassagroepDBEdit"), QStringLiteral("Kassagroep"),
                                  QStringLiteral("Kassagroep"));
    RekNieuwDBEdit =
        rows.field(FormRows::text("RekNieuwDBEdit"), QStringLiteral("Reknr. nieuw"), QStringLiteral("Rek_Nieuw"));
    RekInruilDBEdit = rows.field(FormRows::text("RekInruilDBEdit"), QStringLiteral("Reknr. inruil"),
                                 QStringLiteral("Rek_Inruil"));
    RekGebruiktDBEdit = rows.field(FormRows::text("RekGebruiktDBEdit"), QStringLiteral("Reknr. gebruikt"),
                                   QStringLiteral("Rek_Gebruikt"));

    Settings settings;
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een groep invullen!");
    settings.duplicateKeyMessage = QStringLiteral("De opgegeven groep bestaat reeds.");
    settings.emptyTableQuestion = QStringLiteral("Er zijn nog geen Groepen ingevoerd !\n\nWilt u nu toevoegen?");
    // setUp needs finished edits, since the settings hold a pointer to NaamDBEdit, so it follows
    // the layout and precedes the refresh.
    setUp(*GroepenTable, settings);
    GroepenTable->refresh();
}

std::optional<QString> TOnderhoudGroepenForm::lookUpKey()
{
    return lookUpNumber<TZoekenGroepenForm>(*database_);
}
