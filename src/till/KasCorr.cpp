/*
 * Lets the cashier change the quantity and price of one receipt line, or choose to delete the line
 * or the whole receipt, without touching the receipt itself. The caller sets RegelAantal and
 * RegelPrijs between construction and showing, and showEvent copies them into the fields. Doorgaan
 * checks both fields before it writes either value back. The outcome goes to the caller through
 * CorrectieActie in the shared till context, which stays empty when the dialog is left without a
 * choice.
 */
#include "till/KasCorr.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "till/TillContext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TKassaCorrectieForm::TKassaCorrectieForm(TillContext &till) : m_till(till)
{
    setObjectName(QStringLiteral("KassaCorrectieForm"));
    setWindowTitle(QStringLiteral("Correctie"));
    // Emptied before anything can be chosen, so that leaving through Afsluiten does not leave the
    // action of an earlier correction behind.
    m_till.CorrectieActie.clear();

    AantalEdit = new DigitsEdit(this);
    AantalEdit->setObjectName(QStringLiteral("AantalEdit"));
    AantalEdit->setMaxLength(3);
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("AantalSpinUpButton"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(this);
    down->setObjectName(QStringLiteral("AantalSpinDownButton"));
    down->setArrowType(Qt::DownArrow);
    // Enter goes from the quantity straight to the price: the arrows take no focus.
    for (QToolButton *arrow : {up, down})
        arrow->setFocusPolicy(Qt::NoFocus);
    auto *spin = new QWidget(this);
    spin->setObjectName(QStringLiteral("AantalSpinButton"));
    auto *spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    PrijsEdit = new AmountEdit(this);
    PrijsEdit->setObjectName(QStringLiteral("PrijsEdit"));

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    DoorgaanBitBtn = button("DoorgaanBitBtn", "&Doorgaan");
    RegelVerwijderenBitBtn = button("RegelVerwijderenBitBtn", "  &Regel verwijderen");
    BonVerwijderenBitBtn = button("BonVerwijderenBitBtn", "  &Bon verwijderen");
    AfsluitenBitBtn = button("AfsluitenBitBtn", "&Afsluiten");

    auto *quantity = new QHBoxLayout;
    quantity->addWidget(AantalEdit);
    quantity->addWidget(spin);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Aantal wijzigen"), quantity);
    fields->addRow(QStringLiteral("Prijs wijzigen"), PrijsEdit);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {DoorgaanBitBtn, RegelVerwijderenBitBtn, BonVerwijderenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    EnterNavigation::install(this, true);

    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TKassaCorrectieForm::DoorgaanBitBtnClick));
    connect(RegelVerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKassaCorrectieForm::RegelVerwijderenBitBtnClick));
    connect(BonVerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKassaCorrectieForm::BonVerwijderenBitBtnClick));
    // Leaves the line's values and the emptied CorrectieActie as they are, so no handler of its
    // own is needed.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TKassaCorrectieForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled here and not in the constructor, because the caller sets the two values after the
    // form exists. Showing the form again overwrites what was typed.
    AantalEdit->setText(QString::number(RegelAantal));
    PrijsEdit->setText(DutchFormat::formatFloat(QStringLiteral("0.00"), RegelPrijs.toDouble()));
    AantalEdit->setFocus(Qt::OtherFocusReason);
}

void TKassaCorrectieForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // Page Up and Page Down do the same as the two arrows, and return before the dialog sees
        // the key.
        step(event->key() == Qt::Key_PageUp ? 1 : -1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKassaCorrectieForm::step(int by)
{
    // The limit depends on the sign, so a step cannot reach zero or turn a sale into a return.
    // From 1 down, next is 0 and qMax gives 1 again; from -1 up, next is 0 and qMin gives -1. From
    // -3 up gives -2, one piece fewer.
    const int next = RegelAantal + by;
    RegelAantal = RegelAantal < 0 ? qMin(next, -1) : qMax(next, 1);
    AantalEdit->setText(QString::number(RegelAantal));
}

void TKassaCorrectieForm::DoorgaanBitBtnClick()
{
    // The line's own quantity stands when the field is left empty.
    int aantal = RegelAantal;
    if (!AantalEdit->text().isEmpty()) {
        bool whole = false;
        const int typed = AantalEdit->text().toInt(&whole);
        if (!whole) {
            Prompts::error(QStringLiteral("Ongeldige Waarde!"));
            return;
        }
        // A typed quantity is the number of pieces; the line keeps its sale or return sign.
        if (typed == 0) {
            Prompts::information(QStringLiteral("Aantal moet minstens 1 zijn."));
            AantalEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The sign comes from the line and the size from the field: typing 5 on a return of -3
        // gives -5.
        aantal = (RegelAantal < 0 ? -1 : 1) * qAbs(typed);
    }
    // As with the quantity, an empty field keeps the line's price.
    Money prijs = RegelPrijs;
    if (!PrijsEdit->text().isEmpty()) {
        const std::optional<double> typed = PrijsEdit->amount();
        if (!typed) {
            Prompts::error(QStringLiteral("Ongeldige Waarde!"));
            PrijsEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        prijs = Money::fromDouble(*typed);
    }
    // Written back after both fields have passed, so a refused price leaves the quantity unchanged
    // too.
    RegelAantal = aantal;
    RegelPrijs = prijs;
    m_till.CorrectieActie = QStringLiteral("RegelCorrigeren");
    accept();
}

void TKassaCorrectieForm::RegelVerwijderenBitBtnClick()
{
    m_till.CorrectieActie = QStringLiteral("RegelVerwijderen");
    accept();
}

void TKassaCorrectieForm::BonVerwijderenBitBtnClick()
{
    // Answering no also closes the dialog with accept(), but CorrectieActie is then still empty.
    // The dialog's result alone therefore does not tell whether there is something to delete.
    if (Prompts::yesNo(QStringLiteral("Wilt U deze bon verwijderen?")))
        m_till.CorrectieActie = QStringLiteral("BonVerwijderen");
    accept();
}
