#pragma once

#include "platform/core/Money.h"

#include <QDialog>
#include <optional>

class AmountEdit;
class QPushButton;
class QRadioButton;

// "Verkoopprijs berekenen": from a line's price (VAT included) and its VAT rate, the selling price
// after a discount percentage, shown with or without VAT. It writes nothing back; the user types
// the result into the line.
class TVerkoopprijsBerekenenForm : public QDialog
{
    Q_OBJECT
public:
    TVerkoopprijsBerekenenForm(Money priceIncludingVat, double vatRate);

    // The engine-settings key of the calculator program "&Calculator" starts, in [Programs].
    static inline const QString CalculatorKey = QStringLiteral("Rekenmachine");
    // A VAT rate text as the settings hold it ("21", "19,5"); nothing when it is no number.
    static std::optional<double> vatRate(const QString &text);
    static QString noRateMessage(const QString &text);

    AmountEdit *AdviesPrijsEdit, *KortingsPercEdit, *VerkoopPrijsEdit;
    QRadioButton *BtwInclRadioButton, *BtwExclRadioButton;
    QPushButton *DoorgaanBitButton, *AfsluitenBitBtn, *CalculatorBitBtn;

    void BtwInclRadioButtonClick();
    void BtwExclRadioButtonClick();
    void KortingsPercEditChange();
    void CalculatorBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The price shown: the base with or without VAT, less the percentage (six decimals) when one
    // is typed; worked out exactly and rounded once, to the cent.
    Money price(std::optional<qint64> percentage) const;

    Money m_baseIncluding;
    std::optional<qint64> m_rate; // six decimals; none when the rate is beyond what a price can use
    bool m_including = true;
};
