#include "platform/core/Money.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Rounding.h"

#include <cmath>

namespace
{

[[noreturn]] void throwTooLarge(const QString &shown)
{
    throw AmountOutOfRange(
        QStringLiteral("Het bedrag %1 is te groot om tot op de cent te bewaren: een bedrag "
                       "moet kleiner zijn dan 10.000.000.000.000,00.")
            .arg(shown));
}

// A double gives 15 significant digits exactly, so cents stay exact up to 15 digits of cents:
// amounts below 10.000.000.000.000,00.
qint64 centsOf(double v)
{
    if (!std::isfinite(v))
        throw AmountOutOfRange(QStringLiteral("Het bedrag is geen getal en kan niet worden verwerkt."));
    const auto scaled = Rounding::toScaled(v, 2);
    if (!scaled || *scaled > Money::MaxCents || *scaled < -Money::MaxCents) {
        // 1e20 in full, not in exponent form; beyond that the exponent says it plainly enough.
        const QString amount = std::fabs(v) < 1e21 ? QString::number(v, 'f', 2).replace(u'.', u',')
                                                   : QString::number(v, 'g', 6).replace(u'.', u',');
        throwTooLarge(amount);
    }
    return *scaled;
}

} // namespace

void Money::tooLarge(const QString &amount, const QString &operation)
{
    throwTooLarge(amount + operation);
}

void Money::tooLargeCents(qint64 cents)
{
    throwTooLarge(QString::number(double(cents) / 100.0, 'f', 2).replace(u'.', u','));
}

Money Money::fromDouble(double v)
{
    return Money(centsOf(v));
}

QString Money::toString(bool thousands) const
{
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    QString whole = QString::number(magnitude / 100);
    if (thousands)
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    const QString text =
        whole + QLatin1Char(',') + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return m_cents < 0 ? QLatin1Char('-') + text : text;
}

double Money::round(double v)
{
    return fromDouble(v).toDouble();
}

Money Money::times(double factor) const
{
    // The product of a cent amount and a factor with up to a few decimals: round that product as a
    // decimal number (in cents), so 3 × 1.15 → 345 and 19.99 × 0.5 → 1000 (999.5 rounded away from zero).
    return Money(centsOf(double(m_cents) * factor / 100.0));
}

Money Money::vatIncluded(double ratePercent) const
{
    if (ratePercent == -100.0)
        return Money();
    return Money(centsOf(double(m_cents) * ratePercent / (100.0 + ratePercent) / 100.0));
}

Money Money::percentage(double pct) const
{
    return Money(centsOf(double(m_cents) * pct / 10000.0));
}
