/*
 * Works out a selling price from a VAT-inclusive base and a VAT rate, both fixed when the dialog
 * is built, and a discount percentage typed by the user. Each change of the VAT choice or the
 * percentage ends in KortingsPercEditChange, where price() builds one exact fraction and rounds it
 * at the end. The calculation starts from m_baseIncluding and not from a figure on screen, so
 * switching between the VAT choices piles up no rounding differences. m_including must be set
 * before price() is called, because price() reads it.
 */
#include "sales/VerkBer.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Rounding.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "shell/OutsidePrograms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using FormWidgets::named;

namespace
{

// A rate or a percentage as typed, to six decimals: every text the fields take, exactly.
constexpr qint64 Scale = 1'000'000;
// One hundred percent at the same scale as the rate and the discount, so they can be added and
// subtracted directly: 100 plus 21 percent is 121'000'000.
constexpr qint64 Hundred = 100 * Scale;

[[noreturn]] void tooLarge()
{
    // Beyond the range: Money says so in its own words.
    Money::fromCents(Money::MaxCents + 1);
    // Reached only if fromCents returned. It keeps the [[noreturn]] promise, on which the callers
    // rely by having no code of their own for after the call.
    throw AmountOutOfRange(QString());
}

// Multiplies with an overflow check, because signed overflow is undefined in C++ and could give a
// wrong price unnoticed. price() chains products of values scaled by a million, so very large
// input may exceed even 128 bits.
__int128 times(__int128 a, __int128 b)
{
    __int128 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        tooLarge();
    return product;
}

// numerator / denominator to the cent, a half away from zero: the only rounding of a price shown.
Money rounded(__int128 numerator, __int128 denominator)
{
    // A rate below -100 percent makes the divisor negative. Moving the sign to the numerator keeps
    // the value and lets the half test below compare with a positive number.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 cents = numerator / denominator;
    const __int128 rest = numerator % denominator;
    // Integer division cuts towards zero, so the remainder decides the last cent: 9,99 less 50
    // percent is 499.5 cents and becomes 500, and -499.5 becomes -500.
    if (2 * (rest < 0 ? -rest : rest) >= denominator)
        cents += numerator < 0 ? -1 : 1;
    // Tested before the cast, which would otherwise cut a 128-bit value down to 64 bits.
    if (cents > Money::MaxCents || cents < -Money::MaxCents)
        tooLarge();
    return Money::fromCents(qint64(cents));
}

} // namespace

// A rate that toScaled cannot hold leaves m_rate empty. That does not stop the dialog from
// opening, as price() needs the rate only for the price without VAT.
TVerkoopprijsBerekenenForm::TVerkoopprijsBerekenenForm(Money priceIncludingVat, double vatRate)
    : m_baseIncluding(priceIncludingVat), m_rate(Rounding::toScaled(vatRate, 6))
{
    setObjectName(QStringLiteral("VerkoopprijsBerekenenForm"));
    setWindowTitle(QStringLiteral("Verkoopprijs berekenen"));

    auto *fields = new QWidget;
    FormRows rows(fields, nullptr);
    AdviesPrijsEdit = rows.field(FormRows::amount("AdviesPrijsEdit"), QStringLiteral("Adviesprijs"));
    KortingsPercEdit = rows.field(FormRows::amount("KortingsPercEdit"), QStringLiteral("Kortingspercentage"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("%")));
    VerkoopPrijsEdit = rows.field(FormRows::amount("VerkoopPrijsEdit"), QStringLiteral("Verkoopprijs"));

    auto *options = named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    BtwInclRadioButton = named(new QRadioButton(QStringLiteral("Inclusief Btw")), "BtwInclRadioButton");
    BtwExclRadioButton = named(new QRadioButton(QStringLiteral("Exclusief Btw")), "BtwExclRadioButton");
    BtwInclRadioButton->setChecked(true);
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(BtwInclRadioButton);
    optionLayout->addWidget(BtwExclRadioButton);

    DoorgaanBitButton = FormWidgets::button("DoorgaanBitButton", QStringLiteral("&Doorgaan"));
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    CalculatorBitBtn = FormWidgets::button("CalculatorBitBtn", QStringLiteral("&Calculator"));
    // Without a calculator set for this machine the button would only say so.
    CalculatorBitBtn->setVisible(OutsidePrograms::command(CalculatorKey).has_value());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CalculatorBitBtn);
    buttons->addStretch();
    buttons->addWidget(DoorgaanBitButton);
    buttons->addWidget(AfsluitenBitBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(options);
    layout->addLayout(buttons);
    EnterNavigation::install(this, false);

    connect(BtwInclRadioButton, &QRadioButton::clicked, this,
            guardedSlot(this, &TVerkoopprijsBerekenenForm::BtwInclRadioButtonClick));
    connect(BtwExclRadioButton, &QRadioButton::clicked, this,
            guardedSlot(this, &TVerkoopprijsBerekenenForm::BtwExclRadioButtonClick));
    connect(KortingsPercEdit, &QLineEdit::textChanged, this,
            guardedSlot(this, &TVerkoopprijsBerekenenForm::KortingsPercEditChange));
    connect(CalculatorBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TVerkoopprijsBerekenenForm::CalculatorBitBtnClick));
    connect(DoorgaanBitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Filling this field does not trigger the calculation, so the first selling price needs a
    // direct call.
    AdviesPrijsEdit->setText(m_baseIncluding.toString());
    KortingsPercEditChange();
}

std::optional<double> TVerkoopprijsBerekenenForm::vatRate(const QString &text)
{
    return DutchFormat::parseAmount(text);
}

QString TVerkoopprijsBerekenenForm::noRateMessage(const QString &text)
{
    return QStringLiteral("Het Btw-tarief \"%1\" is geen getal; de verkoopprijs kan niet worden berekend.\r"
                          "Kies een ander Btw-tarief of stel de tarieven in bij de parameters.")
        .arg(text);
}

void TVerkoopprijsBerekenenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    AdviesPrijsEdit->setFocus(Qt::OtherFocusReason);
    AdviesPrijsEdit->selectAll();
}

void TVerkoopprijsBerekenenForm::BtwInclRadioButtonClick()
{
    m_including = true;
    AdviesPrijsEdit->setText(m_baseIncluding.toString());
    KortingsPercEditChange();
}

void TVerkoopprijsBerekenenForm::BtwExclRadioButtonClick()
{
    // Set first, since both calculations that follow depend on it. The empty percentage gives the
    // price before discount: 121,00 at 21 percent shows as 100,00.
    m_including = false;
    AdviesPrijsEdit->setText(price({}).toString());
    KortingsPercEditChange();
}

// Text that parseAmount does not accept counts as no discount, so the full price shows. A number
// too large to scale goes to tooLarge() instead of passing for no discount.
void TVerkoopprijsBerekenenForm::KortingsPercEditChange()
{
    std::optional<qint64> percentage;
    if (const std::optional<double> typed = DutchFormat::parseAmount(KortingsPercEdit->text())) {
        percentage = Rounding::toScaled(*typed, 6);
        if (!percentage)
            tooLarge();
    }
    VerkoopPrijsEdit->setText(price(percentage).toString());
}

// For 121,00 at 21 percent, without VAT and 10 percent off, the fraction is 12100 * 100 * 90 /
// (121 * 100), with each percentage scaled by a million. That gives 9000 cents, or 90,00. A
// percentage above 100 turns the price negative.
Money TVerkoopprijsBerekenenForm::price(std::optional<qint64> percentage) const
{
    // The base price times 100 / (100 + rate) without VAT, times (100 - percentage) / 100 after the
    // discount, as one fraction of whole numbers.
    __int128 numerator = m_baseIncluding.cents();
    __int128 denominator = 1;
    if (!m_including) {
        // A rate of exactly -100 percent would make the divisor zero.
        if (!m_rate || Hundred + *m_rate == 0)
            tooLarge();
        numerator = times(numerator, Hundred);
        denominator = times(denominator, Hundred + *m_rate);
    }
    if (percentage) {
        numerator = times(numerator, Hundred - *percentage);
        denominator = times(denominator, Hundred);
    }
    return rounded(numerator, denominator);
}

void TVerkoopprijsBerekenenForm::CalculatorBitBtnClick()
{
    OutsidePrograms::start(CalculatorKey, QStringLiteral("de rekenmachine"));
}
