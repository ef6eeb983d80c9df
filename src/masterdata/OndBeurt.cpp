/*
 * A dialog for one service turn of one bike, identified by frame number and date. The constructor
 * fills the fields from the stored turn, from a repair or with today's date; saving checks each
 * field and then writes everything in one transaction. findTurn is the hinge: it puts the cursor
 * of BeurtenTable on a turn, and the field reads, edit and deleteRecord that follow work on that
 * row. It must therefore succeed before any of them is used.
 */
#include "masterdata/OndBeurt.h"

#include "masterdata/CustomerBikes.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using CustomerBikes::TurnsTable;

namespace
{

// Converts the date to the form in which the Datum column stores it, so that the comparison in SQL
// matches. The definition is used without a test, so the turns table must have been declared
// before.
QVariant dateValue(Database &db, const QDate &date)
{
    return db.toDb(*db.tableDef(TurnsTable)->field(QStringLiteral("Datum")), date);
}

// The stored frame number of the bike's turn on that date (trimmed, case ignored), or a null text.
QVariant storedFrameNr(Database &db, const QString &frameNr, const QDate &date)
{
    // Column and search value are both trimmed and folded; doing it on one side only would miss
    // rows. Searching "ab123 " finds a row stored as "AB123" and gives back "AB123", the spelling
    // needed to find the row by its key.
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
            .arg(q("FrameNr"), Database::quoteIdentifier(TurnsTable), db.foldSql(QStringLiteral("TRIM(%1)").arg(q("FrameNr"))),
                 q("Datum")),
        {DbValue::fold(frameNr.trimmed()), dateValue(db, date)});
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

// Dashes and blanks do not count as input: "  -  -    " is empty, while "1 -  -    " is not and
// goes on to the check for a valid date.
bool emptyDate(const QString &text)
{
    QString rest = text;
    rest.remove(QLatin1Char('-'));
    return rest.trimmed().isEmpty();
}

} // namespace

// turnDate matters only when beurtWijzigen is true. repair may be null and is read only during
// construction; the form does not keep it.
TOnderhoudBeurtenForm::TOnderhoudBeurtenForm(Database &db, const QString &frameNr, bool beurtWijzigen,
                                             const QDate &turnDate, const RepairFormFields *repair)
    : BeurtenTable(new Table(db, TurnsTable, this)), m_db(db), m_change(beurtWijzigen), m_turnDate(turnDate)
{
    using FormWidgets::named;
    BeurtenTable->open();
    setObjectName(QStringLiteral("OnderhoudBeurtenForm"));
    setWindowTitle(QStringLiteral("Onderhoud servicebeurten"));

    FramenummerEdit = named(new QLineEdit(this), "FramenummerEdit");
    FramenummerEdit->setReadOnly(true);
    DatumEdit = named(new DateEdit(this), "DatumEdit");
    SoortBeurtComboBox = named(new QComboBox(this), "SoortBeurtComboBox");
    // The kinds in the list are suggestions: because the box is editable, any other text can be
    // typed and saved. The staff box below stays pick-only.
    SoortBeurtComboBox->setEditable(true);
    for (const QString &kind : CustomerBikes::TurnKinds)
        SoortBeurtComboBox->addItem(kind);
    MonteurComboBox = named(new QComboBox(this), "MonteurComboBox");
    MemoTekst = named(new QPlainTextEdit(this), "MemoTekst");
    OpslaanBitBtn = FormWidgets::button("OpslaanBitBtn", QStringLiteral("&Opslaan  "), this);
    VerwijderenBitBtn = FormWidgets::button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), this);
    AnnulerenBitBtn = FormWidgets::button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Framenummer"), FramenummerEdit);
    fields->addRow(QStringLiteral("Datum"), DatumEdit);
    fields->addRow(QStringLiteral("Soort beurt"), SoortBeurtComboBox);
    fields->addRow(QStringLiteral("Medewerker"), MonteurComboBox);
    fields->addRow(QStringLiteral("Opmerkingen"), MemoTekst);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {OpslaanBitBtn, VerwijderenBitBtn, AnnulerenBitBtn})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    EnterNavigation::install(this, true);

    // Every staff member in table order; the turn keeps the number.
    const QList<SqlRow> staff = m_db.select(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(q("Nummer"), q("Naam"), q("PERSONL")));
    for (const SqlRow &row : staff)
        MonteurComboBox->addItem(row[1].toString(), row[0]);
    // Without this the first staff member would stand there as if chosen, and the check for an
    // empty name on saving would never stop anyone.
    MonteurComboBox->setCurrentIndex(-1);

    FramenummerEdit->setText(frameNr);
    VerwijderenBitBtn->setEnabled(m_change);
    if (m_change) {
        DatumEdit->setDate(turnDate);
        if (findTurn(turnDate)) {
            SoortBeurtComboBox->setEditText(BeurtenTable->field(QStringLiteral("SoortBeurt")).asString());
            MemoTekst->setPlainText(BeurtenTable->field(QStringLiteral("Opmerkingen")).asString());
            // findData gives -1 when the stored number is no longer among the staff; the box then
            // stays empty and somebody must be chosen before saving.
            MonteurComboBox->setCurrentIndex(
                MonteurComboBox->findData(BeurtenTable->field(QStringLiteral("Werknemer")).asInteger()));
        }
    } else if (HistorieBron == QStringLiteral("Reparaties") && repair) {
        // The repair's date is taken over as text, so it may be empty or no date at all; the
        // checks on leaving the field and on saving deal with that.
        DatumEdit->setText(repair->gereedDatumText());
        const QString mechanic = repair->monteurText();
        // MatchFixedString compares the whole name but ignores case. A name not on the list gives
        // -1 and leaves the box empty.
        if (!mechanic.isEmpty())
            MonteurComboBox->setCurrentIndex(MonteurComboBox->findText(mechanic, Qt::MatchFixedString));
    } else {
        DatumEdit->setDate(QDate::currentDate());
    }
    // Adding the kinds put the first one in the edit field; for a new turn it is cleared so that
    // the kind has to be entered deliberately.
    if (!m_change)
        SoortBeurtComboBox->setEditText(QString());

    DatumEdit->installEventFilter(this);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TOnderhoudBeurtenForm::OpslaanBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudBeurtenForm::VerwijderenBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOnderhoudBeurtenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DatumEdit->setFocus(Qt::OtherFocusReason);
}

bool TOnderhoudBeurtenForm::eventFilter(QObject *watched, QEvent *event)
{
    // The date is checked on leaving the field, and a wrong one brings the focus back.
    // m_checkingDate prevents a second message while the first is open, and isVisible() skips the
    // check when the focus is lost because the form is hidden.
    if (watched == DatumEdit && event->type() == QEvent::FocusOut && !m_checkingDate && isVisible()) {
        if (!DatumEditExit())
            DatumEdit->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

// True when the field holds a real date, which is then written back; on false the event filter
// returns the focus to the field.
bool TOnderhoudBeurtenForm::DatumEditExit()
{
    const QDate date = DatumEdit->date();
    if (emptyDate(DatumEdit->text()) || !date.isValid()) {
        // The message box takes the focus away from the field once more.
        m_checkingDate = true;
        Prompts::error(QStringLiteral("Datum niet juist"));
        m_checkingDate = false;
        return false;
    }
    DatumEdit->setDate(date);
    return true;
}

// The checks run from top to bottom and the first failure ends the slot with the form still open,
// so save() can count on a frame number, a valid date, a kind and a staff name.
void TOnderhoudBeurtenForm::OpslaanBitBtnClick()
{
    // Returns nothing, so "return notice(...)" shows the message and leaves the slot in one
    // statement. The frame number passes no field because it is read-only and cannot be corrected
    // here.
    const auto notice = [](QWidget *field, const QString &text) {
        Prompts::information(text);
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    };
    if (FramenummerEdit->text().trimmed().isEmpty())
        return notice(nullptr, QStringLiteral("Leeg framenummer niet mogelijk!"));
    if (emptyDate(DatumEdit->text()))
        return notice(DatumEdit, QStringLiteral("Eerst een datum ingegeven"));
    if (!DatumEdit->date().isValid()) {
        Prompts::error(QStringLiteral("Datum niet juist"));
        DatumEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (SoortBeurtComboBox->currentText().trimmed().isEmpty())
        return notice(SoortBeurtComboBox, QStringLiteral("Eerst een soort beurt ingegeven"));
    if (MonteurComboBox->currentText().isEmpty())
        return notice(MonteurComboBox, QStringLiteral("Eerst een medewerker ingegeven"));

    const QString frameNr = FramenummerEdit->text();
    const QDate date = DatumEdit->date();
    // Only a turn being changed can move. If it was opened on 3 May and is set to 5 May, where
    // this bike already has a turn, it is refused here; otherwise save() would find that other
    // turn and overwrite it.
    const bool moved = m_change && m_turnDate.isValid() && date != m_turnDate;
    if (moved && !storedFrameNr(m_db, frameNr, date).isNull()) {
        notice(DatumEdit, QStringLiteral("Deze tweewieler heeft op %1 al een servicebeurt.")
                              .arg(DutchFormat::date(date)));
        return;
    }
    try {
        save();
    } catch (const KeyViolation &) {
        Prompts::information(QStringLiteral("Keyfout bij schrijven Beurten.db"));
    } catch (const DatabaseError &error) {
        // What was typed stays in the form, so the turn can be saved again.
        Prompts::error(error.message());
        return;
    }
    accept();
}

bool TOnderhoudBeurtenForm::findTurn(const QDate &date)
{
    // Two steps: the query finds the frame number as stored, whatever its case or blanks, and
    // findKey then positions the cursor with that exact key. False means no turn on that date, and
    // the cursor may not be relied on.
    const QVariant stored = storedFrameNr(m_db, FramenummerEdit->text(), date);
    return !stored.isNull() && BeurtenTable->findKey({stored, date});
}

void TOnderhoudBeurtenForm::save()
{
    const QDate date = DatumEdit->date();
    // The box shows names but the turn keeps the staff number, so the name is turned back into its
    // number before writing starts.
    const QVariant staff = CustomerBikes::staffNumber(m_db, MonteurComboBox->currentText());

    // Removing the old turn and writing the new one belong together: if the second fails, the
    // exception leaves before commit() and the first is undone too.
    Transaction transaction = m_db.transaction();
    try {
        // A changed date moves the turn: the turn under the old date goes.
        if (m_change && m_turnDate.isValid() && date != m_turnDate && findTurn(m_turnDate))
            BeurtenTable->deleteRecord();
        // Date and frame number are set only on insert, as an existing row already has them in its
        // key. A new turn on a date that already has one updates that row instead of adding a
        // second.
        if (findTurn(date)) {
            BeurtenTable->edit();
        } else {
            BeurtenTable->insert();
            BeurtenTable->field(QStringLiteral("FrameNr")).setValue(FramenummerEdit->text());
            BeurtenTable->field(QStringLiteral("Datum")).setValue(date);
        }
        BeurtenTable->field(QStringLiteral("SoortBeurt")).setValue(SoortBeurtComboBox->currentText());
        BeurtenTable->field(QStringLiteral("Werknemer")).setValue(staff);
        BeurtenTable->field(QStringLiteral("Opmerkingen")).setValue(MemoTekst->toPlainText());
        BeurtenTable->post();
    } catch (const DatabaseError &) {
        // The rollback brings back a turn moved away from its old date; the cursor leaves the
        // half-made record so that the next save starts over.
        if (BeurtenTable->state() != Table::State::Browse)
            BeurtenTable->cancel();
        throw;
    }
    transaction.commit();
}

void TOnderhoudBeurtenForm::VerwijderenBitBtnClick()
{
    if (!Prompts::yesNo(QStringLiteral("Wilt u deze servicebeurt verwijderen ??")))
        return;
    const QDate date = DatumEdit->date();
    // findTurn both tests for the turn and puts the cursor on it for deleteRecord. After the
    // question is answered with yes the form closes whether or not a turn was found.
    if (date.isValid() && findTurn(date))
        BeurtenTable->deleteRecord();
    else
        Prompts::information(QStringLiteral("Servicebeurt kan niet verwijderd worden!"));
    accept();
}
