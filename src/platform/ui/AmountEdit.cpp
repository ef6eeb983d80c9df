/*
 * Lets AmountValidator restrict the typing and leaves the conversion between text and number to
 * DutchFormat.
 */
#include "platform/ui/AmountEdit.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountValidator.h"

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new AmountValidator(this));
}

std::optional<double> AmountEdit::amount() const
{
    return DutchFormat::parseAmount(text());
}

double AmountEdit::value() const
{
    return amount().value_or(0.0);
}

void AmountEdit::setValue(double value)
{
    // Decimals apply only here; setDecimals() leaves text already shown unchanged.
    setText(DutchFormat::amount(value, m_decimals));
}
