#include "sales/VerkBer.h"

#include "platform/core/DutchFormat.h"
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

TVerkoopprijsBerekenenForm::TVerkoopprijsBerekenenForm(Money priceIncludingVat, double vatRate)
    : m_baseIncluding(priceIncludingVat), m_rate(vatRate)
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
    if (!m_baseExcluding)
        m_baseExcluding = m_baseIncluding * (100.0 / (m_rate + 100.0));
    m_including = false;
    AdviesPrijsEdit->setText(m_baseExcluding->toString());
    KortingsPercEditChange();
}

void TVerkoopprijsBerekenenForm::KortingsPercEditChange()
{
    const Money base = m_including ? m_baseIncluding : m_baseExcluding.value_or(Money());
    const std::optional<double> percentage = DutchFormat::parseAmount(KortingsPercEdit->text());
    VerkoopPrijsEdit->setText((percentage ? base - base.percentage(*percentage) : base).toString());
}

void TVerkoopprijsBerekenenForm::CalculatorBitBtnClick()
{
    OutsidePrograms::start(CalculatorKey, QStringLiteral("de rekenmachine"));
}
