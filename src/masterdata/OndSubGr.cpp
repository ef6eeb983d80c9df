/*
 * Maintains the subgroups in SUBGROEP together with their ledger accounts, which live in the
 * separate table GrbRek. The accounts are not bound to the record: showLedgerAccounts reads them
 * as records and states change, beforePost rewrites them and beforeDelete removes them. All of
 * that is skipped when the database has no GrbRek table. The main group follows from the chosen
 * group; it is shown read-only and copied into the record by mayPost.
 */
#include "masterdata/OndSubGr.h"

#include "masterdata/Lookups.h"
#include "masterdata/ZknSubGr.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace
{
const QString LedgerTable = QStringLiteral("GrbRek");
} // namespace

TOnderhoudSubGroepenForm::TOnderhoudSubGroepenForm()
    : TOnderhoudSubGroepenForm(*RovenaDataModule->RovenaDataBase)
{
}

TOnderhoudSubGroepenForm::TOnderhoudSubGroepenForm(Database &database)
    : SubGroepenTable(new Table(database, QStringLiteral("SUBGROEP"), this)), database_(&database)
{
    present("OnderhoudSubGroepenForm", QStringLiteral("Subgroepen"), 23);
    // Determined once for the life of the form; each statement on GrbRek below depends on it, as
    // the table need not exist.
    ledgerInUse_ = database.tableExists(LedgerTable);

    FormRows rows(GegevensPanel, &binder());
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Omschrijving"), QStringLiteral("Naam"));
    GroepenDBLookupComboBox = FormWidgets::named(new QComboBox, "GroepenDBLookupComboBox");
    fillLookupCombo(*GroepenDBLookupComboBox, database, QStringLiteral("GROEP"), QStringLiteral("Nummer"),
                    QStringLiteral("Naam"));
    rows.row(QStringLiteral("Groep"), GroepenDBLookupComboBox);
    HfdGroepDBEdit = FormWidgets::named(new QLineEdit, "HfdGroepDBEdit");
    HfdGroepDBEdit->setReadOnly(true);
    rows.row(QStringLiteral("Hoofdgroep"), HfdGroepDBEdit);
    // Connected after HfdGroepDBEdit exists, because the slot writes to it, and before the bind,
    // so that a group selected by the binder also updates the main group.
    connect(GroepenDBLookupComboBox, &QComboBox::currentIndexChanged, this,
            guardedSlot(this, &TOnderhoudSubGroepenForm::showMainGroup));
    binder().bind(GroepenDBLookupComboBox, QStringLiteral("Groepnr"), FieldBinder::ComboValue::ItemData);

    GrootboekGroupBox = FormWidgets::named(new QGroupBox(QStringLiteral("Grootboekrekeningen")), "GrootboekGroupBox");
    // No binder is passed, since these edits belong to GrbRek and not to the record of SUBGROEP.
    FormRows ledgerRows(GrootboekGroupBox, nullptr);
    RekNrOmzetEdit = ledgerRows.field(FormRows::digits("RekNrOmzetEdit", 9), QStringLiteral("Omzet"));
    RekNrInkoopEdit = ledgerRows.field(FormRows::digits("RekNrInkoopEdit", 9), QStringLiteral("Inkoop"));
    RekNrVoorraadEdit = ledgerRows.field(FormRows::digits("RekNrVoorraadEdit", 9), QStringLiteral("Voorraad"));
    RekNrBtwEdit = ledgerRows.field(FormRows::digits("RekNrBtwEdit", 9), QStringLiteral("Btw"));
    rows.row(QString(), GrootboekGroupBox);
    GrootboekGroupBox->setEnabled(false);

    Settings settings;
    settings.keyField = QStringLiteral("Subgroepnr");
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven code bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen subgroep ingevoerd");
    setUp(*SubGroepenTable, settings);
    connect(SubGroepenTable, &Dataset::recordChanged, this,
            guardedSlot(this, &TOnderhoudSubGroepenForm::showLedgerAccounts));
    SubGroepenTable->refresh();
    // Fills the accounts for the first record even if the refresh signalled no record change.
    showLedgerAccounts();
}

std::optional<QString> TOnderhoudSubGroepenForm::lookUpKey()
{
    return lookUpNumber<TZoekenSubGroepenForm>(*database_);
}

// The order is part of the contract: showLedgerAccounts matches the edits by index with the
// columns of its SELECT, and beforePost with those of its INSERT. Index 2, for instance, is
// RekNrVoorraad in both.
QList<DigitsEdit *> TOnderhoudSubGroepenForm::ledgerEdits() const
{
    return {RekNrOmzetEdit, RekNrInkoopEdit, RekNrVoorraadEdit, RekNrBtwEdit};
}

// Goes from the chosen group to its Hoofdgroep number in GROEP, and with that number to the name
// in HFDGROEP.
void TOnderhoudSubGroepenForm::showMainGroup()
{
    const QVariant group = GroepenDBLookupComboBox->currentData();
    const QVariant main =
        lookUpValue(*database_, QStringLiteral("GROEP"), QStringLiteral("Nummer"), group, QStringLiteral("Hoofdgroep"));
    HfdGroepDBEdit->setText(
        lookUpValue(*database_, QStringLiteral("HFDGROEP"), QStringLiteral("Nummer"), main, QStringLiteral("Naam"))
            .toString());
}

void TOnderhoudSubGroepenForm::showLedgerAccounts()
{
    // A new subgroup has no accounts yet, so during an insert the edits are emptied instead of
    // showing those of the record viewed before.
    const bool stored = ledgerInUse_ && state() != State::Inserting && SubGroepenTable->isActive() &&
                        !SubGroepenTable->isEmpty();
    QList<SqlRow> rows;
    if (stored)
        rows = database_->select(QStringLiteral("SELECT \"RekNrOmzet\", \"RekNrInkoop\", \"RekNrVoorraad\", "
                                                "\"RekNrBtw\" FROM \"GrbRek\" WHERE \"SubgroepNr\" = ?"),
                                 {SubGroepenTable->field(QStringLiteral("Subgroepnr")).value()});
    const QList<DigitsEdit *> edits = ledgerEdits();
    for (int i = 0; i < edits.size(); ++i) {
        // A subgroup without a row in GrbRek and a column that is null both end up as an empty
        // edit.
        const QVariant value = rows.isEmpty() ? QVariant() : rows.first().value(i);
        edits[i]->setText(value.isNull() ? QString() : value.toString());
    }
}

void TOnderhoudSubGroepenForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    GrootboekGroupBox->setEnabled(ledgerInUse_ && state != State::Browsing);
    // When a change starts, the accounts already on screen stay; after a save or cancel they are
    // read again, which drops whatever was typed but not stored.
    if (state != State::Changing)
        showLedgerAccounts();
}

// Hoofdgroepnr is a copy of what GROEP says: a subgroup in group 12 whose Hoofdgroep is 3 gets 3.
// It is looked up from the record's Groepnr, not taken from the name on screen.
bool TOnderhoudSubGroepenForm::mayPost()
{
    // The main group of the group as it is now.
    const QVariant main = lookUpValue(*database_, QStringLiteral("GROEP"), QStringLiteral("Nummer"),
                                      SubGroepenTable->field(QStringLiteral("Groepnr")).value(),
                                      QStringLiteral("Hoofdgroep"));
    SubGroepenTable->field(QStringLiteral("Hoofdgroepnr")).setValue(main);
    return true;
}

// Deleting first and then inserting serves new and changed subgroups alike and leaves one row for
// the number.
bool TOnderhoudSubGroepenForm::beforePost()
{
    if (!ledgerInUse_)
        return true;
    // In the save's transaction: a subgroup that is not stored leaves no accounts behind for the
    // next subgroup of that number.
    const QVariant number = SubGroepenTable->field(QStringLiteral("Subgroepnr")).value();
    database_->exec(QStringLiteral("DELETE FROM \"GrbRek\" WHERE \"SubgroepNr\" = ?"), {number});
    // The number comes first, then the accounts in the order of ledgerEdits. For subgroup 5 with
    // only the turnover account 8000 filled in, the values are 5, 8000, 0, 0, 0.
    QVariantList values{number};
    for (DigitsEdit *edit : ledgerEdits())
        values << edit->text().toLongLong(); // an empty edit stores 0
    database_->exec(QStringLiteral("INSERT INTO \"GrbRek\" (\"SubgroepNr\", \"RekNrOmzet\", \"RekNrInkoop\", "
                                   "\"RekNrVoorraad\", \"RekNrBtw\") VALUES (?, ?, ?, ?, ?)"),
                    values);
    return true;
}

// Runs while the record is still there to supply the number, and takes its accounts away along
// with it.
bool TOnderhoudSubGroepenForm::beforeDelete()
{
    if (ledgerInUse_)
        database_->exec(QStringLiteral("DELETE FROM \"GrbRek\" WHERE \"SubgroepNr\" = ?"),
                        {SubGroepenTable->field(QStringLiteral("Subgroepnr")).value()});
    return true;
}
