/*
 * Books money put into or taken out of the till drawer as one row in the cash movements table.
 * choose() keeps the direction in InUit and shows it in the label; the amount itself is always
 * entered as a positive number. OpslaanBitBtnClick checks the fields, then numbers and inserts the
 * row within one transaction. The lock has to come before the number is read, or two tills could
 * pick the same one.
 */
#include "till/InUitKas.h"

#include "platform/core/Money.h"
#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/TillContext.h"
#include "till/TillTables.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Every till numbers its rows of the day under this lock on PostgreSQL; SQLite serialises the
// write transactions already.
void lockCashMovements(Database &db)
{
    // The lock lasts until the transaction ends, so this must be called inside one. A second till
    // waits here and then reads a maximum that includes the first till's row. The key must be the
    // same on every till, or they would not wait for each other.
    if (db.isPostgres())
        db.select(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {qint64(0x526f76496e5569)});
}
} // namespace

TInUitKasForm::TInUitKasForm(TillContext &till) : m_till(till)
{
    setObjectName(QStringLiteral("InUitKasForm"));
    setWindowTitle(QStringLiteral("In / Uit kas"));
    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    UitKasBitBtn = button("UitKasBitBtn", "    &Uit Kas");
    InKasBitBtn = button("InKasBitBtn", "    &In Kas");
    OpslaanBitBtn = button("OpslaanBitBtn", "&Opslaan");
    AnnulerenBitBtn = button("AnnulerenBitBtn", "&Annuleren");
    BedragLabel = new QLabel(this);
    BedragLabel->setObjectName(QStringLiteral("BedragLabel"));
    BedragEdit = new AmountEdit(this);
    BedragEdit->setObjectName(QStringLiteral("BedragEdit"));
    // Parses as zero, which saving refuses, so the cashier has to enter an amount.
    BedragEdit->setText(QStringLiteral("0,00"));
    OmschrijvingEdit = new QLineEdit(this);
    OmschrijvingEdit->setObjectName(QStringLiteral("OmschrijvingEdit"));
    OmschrijvingEdit->setMaxLength(40);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(UitKasBitBtn);
    kinds->addWidget(InKasBitBtn);
    auto *fields = new QFormLayout;
    fields->addRow(BedragLabel, BedragEdit);
    fields->addRow(QStringLiteral("Omschrijving"), OmschrijvingEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OpslaanBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setTabOrder(BedragEdit, OmschrijvingEdit);
    setTabOrder(OmschrijvingEdit, OpslaanBitBtn);
    EnterNavigation::install(this, true);
    // Gives InUit a value from the start, so a row always has a direction even if neither kind
    // button is pressed.
    choose(QStringLiteral("Uit"));

    connect(UitKasBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInUitKasForm::UitKasBitBtnClick));
    connect(InKasBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInUitKasForm::InKasBitBtnClick));
    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInUitKasForm::OpslaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the direction that will be saved together with the label's text and colour, so what the
// cashier sees cannot differ from what is booked. Amount and description stay as typed, and the
// cursor returns to the amount.
void TInUitKasForm::choose(const QString &kind)
{
    InUit = kind;
    const bool in = kind == QLatin1String("In");
    BedragLabel->setText(in ? QStringLiteral("Bedrag in kassa") : QStringLiteral("Bedrag uit kassa"));
    QPalette palette = BedragLabel->palette();
    palette.setColor(QPalette::WindowText, in ? QColor(Qt::darkGreen) : QColor(Qt::red));
    BedragLabel->setPalette(palette);
    BedragEdit->setFocus(Qt::OtherFocusReason);
}

void TInUitKasForm::UitKasBitBtnClick()
{
    choose(QStringLiteral("Uit"));
}

void TInUitKasForm::InKasBitBtnClick()
{
    choose(QStringLiteral("In"));
}

void TInUitKasForm::OpslaanBitBtnClick()
{
    // Shows the message first and then puts the cursor in the field to correct. It returns
    // nothing, so each check can leave the slot with a single return.
    const auto refuse = [](const QString &message, QWidget *field) {
        Prompts::information(message);
        field->setFocus(Qt::OtherFocusReason);
    };
    if (BedragEdit->text().isEmpty())
        return refuse(QStringLiteral("Bedrag invullen a.u.b. !"), BedragEdit);
    const std::optional<double> typed = BedragEdit->amount();
    if (!typed)
        return refuse(QStringLiteral("Bedrag niet juiste formaat !"), BedragEdit);
    // Rounded to cents before the tests: 0,004 becomes zero and is refused instead of being booked
    // as an empty movement.
    const Money bedrag = Money::fromDouble(*typed);
    if (bedrag.isZero())
        return refuse(QStringLiteral("Bedrag invullen a.u.b. !"), BedragEdit);
    // The kind gives the direction: a negative amount would turn a cash out into money added.
    if (bedrag < Money())
        return refuse(QStringLiteral("Bedrag moet positief zijn; kies In Kas of Uit Kas."), BedragEdit);
    if (OmschrijvingEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Omschrijving invullen a.u.b. !"), OmschrijvingEdit);

    Database &db = *RovenaDataModule->RovenaDataBase;
    // The clock is read once, so date, time and week number belong to the same moment even when
    // saving happens around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    db.runTransaction([&] {
        lockCashMovements(db);
        // Numbers run per day over all tills together, since the query looks at the date alone.
        // With 7 as the highest number of today the new row gets 8; on a day without rows MAX
        // gives NULL, which reads as 0, so the first row gets 1.
        const int volgnr = db.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                              .arg(Database::quoteIdentifier(QStringLiteral("Volgnr")),
                                                   Database::quoteIdentifier(TillTables::CashMovements),
                                                   Database::quoteIdentifier(QStringLiteral("Datum"))),
                                          {db.toDb(FieldDef::date(QStringLiteral("Datum")), today)})
                               .toInt() +
                           1;
        // Must stay in the same transaction as the query above: the number is only reserved while
        // the lock is held.
        RowWriter::insert(db, TillTables::CashMovements,
                          {{QStringLiteral("Datum"), today},
                           {QStringLiteral("Volgnr"), volgnr},
                           {QStringLiteral("Tijd"), now.time().toString(QStringLiteral("HH:mm:ss"))},
                           {QStringLiteral("WeekNr"), WeekNummer(today)},
                           {QStringLiteral("KassaNr"), m_till.KassaNummer},
                           {QStringLiteral("Bediende"), m_till.BediendeNummer},
                           {QStringLiteral("InUit"), InUit},
                           {QStringLiteral("Bedrag"), bedrag.toDouble()},
                           {QStringLiteral("Omschrijving"), OmschrijvingEdit->text()}});
    });
    // Reached only when the transaction has returned normally; an exception passes it by and the
    // dialog is not accepted.
    accept();
}
