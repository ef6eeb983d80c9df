/*
 * Builds the maintenance form for work codes on top of MaintenanceForm. The constructor makes the
 * fields, binds them to columns of CODERING, hands the table with its key rules to setUp and then
 * loads the data. The group shown under the subgroup is not bound to a column of the code:
 * showGroup derives it each time the chosen subgroup changes. lookUpKey gives the base class a
 * code picked in the search dialog.
 */
#include "workshop/OndCod.h"

#include "masterdata/Lookups.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "workshop/ZknCod.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Dereferences the shared data module, so that must exist before this constructor is used.
TOnderhoudCoderingForm::TOnderhoudCoderingForm() : TOnderhoudCoderingForm(*RovenaDataModule->RovenaDataBase) {}

TOnderhoudCoderingForm::TOnderhoudCoderingForm(Database &database)
    : CoderingTable(new Table(database, QStringLiteral("CODERING"), this)), database_(&database)
{
    present("OnderhoudCoderingForm", QStringLiteral("Codering werkzaamheden"), 20);
    NummerLabel->setText(QStringLiteral("Code"));

    FormRows rows(GegevensPanel, &binder());
    SubgroepDBLookupComboBox = FormWidgets::named(new QComboBox, "SubgroepDBLookupComboBox");
    fillLookupCombo(*SubgroepDBLookupComboBox, database, QStringLiteral("SUBGROEP"), QStringLiteral("Subgroepnr"),
                    QStringLiteral("Naam"));
    SubgroepDBLookupComboBox->setMaxVisibleItems(10);
    rows.row(QStringLiteral("Subgroep"), SubgroepDBLookupComboBox, 1);
    // Binds the number kept as item data, the same value showGroup reads through currentData.
    // Bound on its text, the combo would offer the subgroup's name for the Subgroep column.
    binder().bind(SubgroepDBLookupComboBox, QStringLiteral("Subgroep"), FieldBinder::ComboValue::ItemData);
    GroepEdit = FormWidgets::named(new QLineEdit, "GroepEdit");
    GroepEdit->setReadOnly(true);
    rows.row(QStringLiteral("Groep"), GroepEdit, 1);
    // Connected before the data is loaded, so a load that moves the combo to another subgroup
    // refreshes the group as well.
    connect(SubgroepDBLookupComboBox, &QComboBox::currentIndexChanged, this,
            guardedSlot(this, &TOnderhoudCoderingForm::showGroup));
    OmschrijvingDBEdit = rows.field(FormRows::text("OmschrijvingDBEdit"), QStringLiteral("Omschrijving"),
                                    QStringLiteral("Omschrijving"), 1);
    TijdDBEdit = rows.field(FormRows::digits("TijdDBEdit"), QStringLiteral("Gem. tijd"), QStringLiteral("Tijd"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("minuten")));
    TariefDBEdit = rows.field(FormRows::amount("TariefDBEdit"), QStringLiteral("Vast tarief"), QStringLiteral("Tarief"));
    BtwKodeDBComboBox = FormWidgets::named(new QComboBox, "BtwKodeDBComboBox");
    BtwKodeDBComboBox->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    rows.row(QStringLiteral("Btwkode"), BtwKodeDBComboBox);
    // Bound without ItemData, unlike the subgroup: the items carry no data, their texts are the
    // codes themselves.
    binder().bind(BtwKodeDBComboBox, QStringLiteral("BtwKode"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(0=geen; 1=hoog; 2=laag)")));

    Settings settings;
    settings.keyField = QStringLiteral("Code");
    settings.nameField = QStringLiteral("Omschrijving");
    settings.nameEdit = OmschrijvingDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een code invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven code bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen Codering ingevoerd");
    // Comes after the fields, because the settings point to OmschrijvingDBEdit, and before
    // refresh, so the key rules are in place when the rows arrive.
    setUp(*CoderingTable, settings);
    CoderingTable->refresh();
    // Called once by hand: if the load leaves the combo at the index it had, currentIndexChanged
    // does not fire and the group would not be filled.
    showGroup();
}

std::optional<QString> TOnderhoudCoderingForm::lookUpKey()
{
    auto lookUp = ModalForms::create<TZoekenCoderingForm>(*database_);
    ModalForms::show(lookUp.get());
    // GekozenCode is read only after this flag says a row was chosen; nullopt tells the caller
    // there is no key.
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenCode);
}

// Follows two links: the chosen subgroup number gives its Groepnr, and that number gives the
// group's name. With subgroup 12 under group 3, the field shows the Naam of GROEP 3. A null result
// becomes an empty text.
void TOnderhoudCoderingForm::showGroup()
{
    const QVariant group = lookUpValue(*database_, QStringLiteral("SUBGROEP"), QStringLiteral("Subgroepnr"),
                                       SubgroepDBLookupComboBox->currentData(), QStringLiteral("Groepnr"));
    GroepEdit->setText(
        lookUpValue(*database_, QStringLiteral("GROEP"), QStringLiteral("Nummer"), group, QStringLiteral("Naam"))
            .toString());
}
