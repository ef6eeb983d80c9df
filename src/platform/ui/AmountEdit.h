#pragma once

#include <QLineEdit>
#include <optional>

// A line edit for an amount: digits, one decimal comma and a leading minus; a typed point becomes a
// comma. Values are shown in the program's fixed format ("1234,50").
class AmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountEdit(QWidget *parent = nullptr);

    // The amount typed; 0 when the edit is empty or holds no number yet (a lone "-" or ",").
    double value() const;
    // The amount typed, or nothing when the edit holds no number.
    std::optional<double> amount() const;
    void setValue(double value);

    // Decimals setValue shows; 2 unless set.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }

private:
    int m_decimals = 2;
};
