#include "masterdata/OndBeurt.h"

#include "masterdata/CustomerBikes.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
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

QString q(const char *name) { return Database::quoteIdentifier(QString::fromLatin1(name)); }

QVariant dateValue(Database &db, const QDate &date)
{
    return db.toDb(*db.tableDef(TurnsTable)->field(QStringLiteral("Datum")), date);
}

// The stored frame number of the bike's turn on that date (trimmed, case ignored), or a null text.
QVariant storedFrameNr(Database &db, const QString &frameNr, const QDate &date)
{
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
            .arg(q("FrameNr"), Database::quoteIdentifier(TurnsTable), db.foldSql(QStringLiteral("TRIM(%1)").arg(q("FrameNr"))),
                 q("Datum")),
        {DbValue::fold(frameNr.trimmed()), dateValue(db, date)});
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

int removeTurn(Database &db, const QVariant &frameNr, const QDate &date)
{
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                       .arg(Database::quoteIdentifier(TurnsTable), q("FrameNr"), q("Datum")),
                   {frameNr, dateValue(db, date)});
}

bool emptyDate(const QString &text)
{
    QString rest = text;
    rest.remove(QLatin1Char('-'));
    return rest.trimmed().isEmpty();
}

} // namespace

TOnderhoudBeurtenForm::TOnderhoudBeurtenForm(Database &db, const QString &frameNr, bool beurtWijzigen,
                                             const QDate &turnDate, const RepairFormFields *repair)
    : m_db(db), m_change(beurtWijzigen), m_turnDate(turnDate)
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("OnderhoudBeurtenForm"));
    setWindowTitle(QStringLiteral("Onderhoud servicebeurten"));

    FramenummerEdit = named(new QLineEdit(this), "FramenummerEdit");
    FramenummerEdit->setReadOnly(true);
    DatumEdit = named(new DateEdit(this), "DatumEdit");
    SoortBeurtComboBox = named(new QComboBox(this), "SoortBeurtComboBox");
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
    MonteurComboBox->setCurrentIndex(-1);

    FramenummerEdit->setText(frameNr);
    VerwijderenBitBtn->setEnabled(m_change);
    if (m_change) {
        DatumEdit->setDate(turnDate);
        const QList<SqlRow> turn = m_db.select(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                .arg(q("SoortBeurt"), q("Opmerkingen"), q("Werknemer"), Database::quoteIdentifier(TurnsTable),
                     q("FrameNr"), q("Datum")),
            {storedFrameNr(m_db, frameNr, turnDate), dateValue(m_db, turnDate)});
        if (!turn.isEmpty()) {
            SoortBeurtComboBox->setEditText(turn.first()[0].toString());
            MemoTekst->setPlainText(turn.first()[1].toString());
            MonteurComboBox->setCurrentIndex(MonteurComboBox->findData(turn.first()[2].toInt()));
        }
    } else if (HistorieBron == QStringLiteral("Reparaties") && repair) {
        DatumEdit->setText(repair->gereedDatumText());
        const QString mechanic = repair->monteurText();
        if (!mechanic.isEmpty())
            MonteurComboBox->setCurrentIndex(MonteurComboBox->findText(mechanic, Qt::MatchFixedString));
    } else {
        DatumEdit->setDate(QDate::currentDate());
    }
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
    if (watched == DatumEdit && event->type() == QEvent::FocusOut && !m_checkingDate && isVisible()) {
        if (!DatumEditExit())
            DatumEdit->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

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

void TOnderhoudBeurtenForm::OpslaanBitBtnClick()
{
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
    const bool moved = m_change && m_turnDate.isValid() && date != m_turnDate;
    if (moved && !storedFrameNr(m_db, frameNr, date).isNull()) {
        notice(DatumEdit, QStringLiteral("Deze tweewieler heeft op %1 al een servicebeurt.")
                              .arg(date.toString(QStringLiteral("dd-MM-yyyy"))));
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

void TOnderhoudBeurtenForm::save()
{
    const QString frameNr = FramenummerEdit->text();
    const QDate date = DatumEdit->date();
    const QVariant staff = CustomerBikes::staffNumber(m_db, MonteurComboBox->currentText());
    const QString kind = SoortBeurtComboBox->currentText();
    const QString remarks = MemoTekst->toPlainText();

    Transaction transaction = m_db.transaction();
    // A changed date moves the turn: the turn under the old date goes.
    if (m_change && m_turnDate.isValid() && date != m_turnDate)
        removeTurn(m_db, storedFrameNr(m_db, frameNr, m_turnDate), m_turnDate);
    const QVariant stored = storedFrameNr(m_db, frameNr, date);
    const QString table = Database::quoteIdentifier(TurnsTable);
    if (stored.isNull()) {
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                      .arg(table, q("FrameNr"), q("Datum"), q("SoortBeurt"), q("Werknemer"), q("Opmerkingen")),
                  {frameNr, dateValue(m_db, date), kind, staff, remarks});
    } else {
        m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ? AND %6 = ?")
                      .arg(table, q("SoortBeurt"), q("Werknemer"), q("Opmerkingen"), q("FrameNr"), q("Datum")),
                  {kind, staff, remarks, stored, dateValue(m_db, date)});
    }
    transaction.commit();
}

void TOnderhoudBeurtenForm::VerwijderenBitBtnClick()
{
    if (!Prompts::yesNo(QStringLiteral("Wilt u deze servicebeurt verwijderen ??")))
        return;
    const QDate date = DatumEdit->date();
    const QVariant stored = date.isValid() ? storedFrameNr(m_db, FramenummerEdit->text(), date) : QVariant();
    if (stored.isNull() || removeTurn(m_db, stored, date) == 0)
        Prompts::information(QStringLiteral("Servicebeurt kan niet verwijderd worden!"));
    accept();
}
