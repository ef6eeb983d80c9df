/*
 * Lets the cashier type a receipt line by hand and copies it to the till's Hand fields. Quantity
 * and price feed recompute, which proposes the amount; that amount may be overtyped before
 * Doorgaan. DoorgaanBitBtnClick checks the entry and is the only place that writes to the till.
 * m_aantal holds the quantity as a number beside its text field, and the two are kept in step
 * through textChanged and step.
 */
#include "till/HandInv.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Money.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "till/TillContext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

THandInvoerForm::THandInvoerForm(TillContext &till) : m_till(till)
{
    setObjectName(QStringLiteral("HandInvoerForm"));
    setWindowTitle(QStringLiteral("Handinvoer"));
    AantalEdit = new DigitsEdit(this);
    AantalEdit->setObjectName(QStringLiteral("AantalEdit"));
    AantalEdit->setMaxLength(3);
    AantalEdit->setText(QStringLiteral("1"));
    OmschrijvingEdit = new QLineEdit(this);
    OmschrijvingEdit->setObjectName(QStringLiteral("OmschrijvingEdit"));
    OmschrijvingEdit->setMaxLength(40);
    PrijsEdit = new AmountEdit(this);
    PrijsEdit->setObjectName(QStringLiteral("PrijsEdit"));
    BedragEdit = new AmountEdit(this);
    BedragEdit->setObjectName(QStringLiteral("BedragEdit"));
    BtwEdit = new DigitsEdit(this);
    BtwEdit->setObjectName(QStringLiteral("BtwEdit"));
    BtwEdit->setMaxLength(1);
    BtwEdit->setText(QStringLiteral("1"));
    DoorgaanBitBtn = new QPushButton(QStringLiteral("&Doorgaan"), this);
    DoorgaanBitBtn->setObjectName(QStringLiteral("DoorgaanBitBtn"));
    AfsluitenBitBtn = new QPushButton(QStringLiteral("&Afsluiten"), this);
    AfsluitenBitBtn->setObjectName(QStringLiteral("AfsluitenBitBtn"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Aantal"), AantalEdit);
    fields->addRow(QStringLiteral("Omschrijving"), OmschrijvingEdit);
    fields->addRow(QStringLiteral("Prijs"), PrijsEdit);
    fields->addRow(QStringLiteral("Bedrag"), BedragEdit);
    fields->addRow(QStringLiteral("Btw"), BtwEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DoorgaanBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setTabOrder(AantalEdit, OmschrijvingEdit);
    setTabOrder(OmschrijvingEdit, PrijsEdit);
    setTabOrder(PrijsEdit, BedragEdit);
    setTabOrder(BedragEdit, BtwEdit);
    setTabOrder(BtwEdit, DoorgaanBitBtn);
    EnterNavigation::install(this, true);
    // Quantity 1 and VAT code 1 are already filled in, so typing starts at the description.
    OmschrijvingEdit->setFocus(Qt::OtherFocusReason);
    // Qt asks the filter installed last first, so this one sees a key before any filter put on the
    // field earlier.
    PrijsEdit->installEventFilter(this);

    // The amount follows the quantity as well as the price; it can still be overtyped afterwards.
    connect(AantalEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An empty field keeps the last quantity in m_aantal, so Page Up and Page Down count on
        // from there.
        if (!text.isEmpty())
            m_aantal = text.toInt();
        recompute();
    });
    connect(PrijsEdit, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &THandInvoerForm::DoorgaanBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool THandInvoerForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the price puts the cursor on Doorgaan.
    if (watched == PrijsEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
            !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::ShiftModifier)) {
            // Enter and Tab skip the amount and VAT fields, which mostly stand as proposed;
            // Shift+Tab still goes back. Returning true swallows the key, so it cannot move the
            // cursor a second time.
            DoorgaanBitBtn->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A plain line edit does not use Page Up and Page Down and passes them to the dialog, so they
// change the quantity while the cursor stands in another field.
void THandInvoerForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        step(event->key() == Qt::Key_PageUp ? 1 : -1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void THandInvoerForm::step(int by)
{
    m_aantal += by;
    // The new text comes back through textChanged, which sets m_aantal and recomputes the amount.
    AantalEdit->setText(QString::number(m_aantal));
    recompute();
}

// Replaces whatever stands in the amount, so an overtyped amount lasts only until the quantity or
// the price changes again.
void THandInvoerForm::recompute()
{
    const std::optional<double> prijs = PrijsEdit->amount();
    if (AantalEdit->text().isEmpty() || PrijsEdit->text().isEmpty() || !prijs) {
        BedragEdit->setText(QStringLiteral("0"));
        return;
    }
    // The price is rounded to cents before multiplying, so the amount is an exact multiple of it:
    // 3 at 2,50 gives 7,50.
    BedragEdit->setText(DutchFormat::formatFloat(QStringLiteral("0.00"), (Money::fromDouble(*prijs) * m_aantal).toDouble()));
}

void THandInvoerForm::DoorgaanBitBtnClick()
{
    const std::optional<double> prijs = PrijsEdit->amount();
    const std::optional<double> bedrag = BedragEdit->amount();
    bool codeIsNumber = false;
    const int code = BtwEdit->text().toInt(&codeIsNumber);
    // An empty VAT field also ends here, because toInt fails on empty text.
    if (!prijs || !bedrag || !codeIsNumber) {
        Prompts::error(QStringLiteral("Ongeldige Waarde!"));
        return;
    }
    // Another code would fall out of every VAT total of the receipt.
    if (code < 0 || code > 2) {
        Prompts::information(QStringLiteral("Btw code 0, 1 of 2 invoeren a.u.b. !"));
        BtwEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (OmschrijvingEdit->text().trimmed().isEmpty()) {
        Prompts::information(QStringLiteral("Omschrijving invullen a.u.b. !"));
        OmschrijvingEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_till.HandAantal = m_aantal;
    m_till.HandOmschrijving = OmschrijvingEdit->text();
    m_till.HandPrijs = Money::fromDouble(*prijs);
    // Taken from its own field and not worked out again, so an amount the cashier overtyped stands
    // even when it differs from price times quantity.
    m_till.HandBedrag = Money::fromDouble(*bedrag);
    m_till.HandBtwCode = code;
    // Set last, once all fields are filled; leaving with Afsluiten does not touch it.
    m_till.HandInvoerGedaan = true;
    accept();
}
