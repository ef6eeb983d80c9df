#include "platform/core/Money.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Rounding.h"

#include <cmath>

namespace
{

// A double gives 15 significant digits exactly, so cents stay exact up to 15 digits of cents:
// amounts below 10.000.000.000.000,00.
constexpr qint64 maxCents = 999'999'999'999'999LL;

qint64 centsOf(double v)
{
    const auto scaled = Rounding::toScaled(v, 2);
    if (!scaled)
        throw AmountOutOfRange(QStringLiteral("Het bedrag is geen getal en kan niet worden verwerkt."));
    if (*scaled > maxCents || *scaled < -maxCents)
        throw AmountOutOfRange(
            QStringLiteral("Het bedrag %1 is te groot om tot op de cent te bewaren: een bedrag "
                           "moet kleiner zijn dan 10.000.000.000.000,00.")
                .arg(QString::number(v, 'f', 2).replace(u'.', u',')));
    return *scaled;
}

} // namespace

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
