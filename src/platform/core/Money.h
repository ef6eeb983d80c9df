#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <stdexcept>

// An amount Money cannot hold to the cent (too large, not a number); the message says so in Dutch.
class AmountOutOfRange : public std::runtime_error
{
public:
    explicit AmountOutOfRange(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An amount in whole cents. All arithmetic on amounts goes through here so that totals never drift:
// every conversion from a double and every multiplication rounds half away from zero to a cent.
// Every amount stays below 10.000.000.000.000,00 either way (where a double still holds every cent):
// a sum, difference or product beyond that throws AmountOutOfRange instead of wrapping around.
class Money
{
public:
    // The largest amount in cents: 9.999.999.999.999,99.
    static constexpr qint64 MaxCents = 999'999'999'999'999LL;

    constexpr Money() = default;

    // Rounds to cents, half away from zero; 0.285 (stored as 0.28499999...) becomes 0.29.
    // A value that is not finite, or 10^13 or more (where a double no longer holds every cent),
    // throws AmountOutOfRange; so do products and percentages beyond that.
    static Money fromDouble(double v);
    static constexpr Money fromCents(qint64 cents)
    {
        if (cents > MaxCents || cents < -MaxCents)
            tooLargeCents(cents);
        return Money(cents);
    }

    double toDouble() const { return double(m_cents) / 100.0; }
    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }

    // The amount as the program shows it: "1234,50", "-0,05"; with thousands "1.234,50".
    QString toString(bool thousands = false) const;

    // An amount already rounded to cents, for storing in a floating field.
    static double round(double v);

    // The VAT contained in this amount including VAT: amount × rate / (100 + rate), rounded to cents.
    Money vatIncluded(double ratePercent) const;
    // pct percent of this amount, rounded to cents.
    Money percentage(double pct) const;

    constexpr Money operator-() const { return Money(-m_cents); }
    // Both within the range, so the sum itself cannot overflow; only its range is checked.
    constexpr Money operator+(Money o) const { return checked(m_cents + o.m_cents, o, u'+'); }
    constexpr Money operator-(Money o) const { return checked(m_cents - o.m_cents, o, u'-'); }
    // By a whole quantity: exact, or refused when the product is beyond the range.
    template <std::integral T> constexpr Money operator*(T quantity) const
    {
        qint64 product = 0;
        if (__builtin_mul_overflow(m_cents, quantity, &product) || product > MaxCents || product < -MaxCents)
            tooLarge(toString(true), QStringLiteral(" x ") + QString::number(quantity));
        return Money(product);
    }
    // By a factor (a fractional quantity, a discount factor): rounded to cents, half away from zero.
    template <std::floating_point T> Money operator*(T factor) const { return times(double(factor)); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    constexpr Money checked(qint64 cents, Money other, char16_t op) const
    {
        if (cents > MaxCents || cents < -MaxCents)
            tooLarge(toString(true), QStringLiteral(" %1 ").arg(QChar(op)) + other.toString(true));
        return Money(cents);
    }
    // Throws AmountOutOfRange for the amount (or the sum or product) the texts show.
    [[noreturn]] static void tooLarge(const QString &amount, const QString &operation);
    [[noreturn]] static void tooLargeCents(qint64 cents);
    Money times(double factor) const;
    qint64 m_cents = 0;
};

template <typename T>
requires std::integral<T> || std::floating_point<T> Money operator*(T factor, Money m)
{
    return m * factor;
}
