/*
 * Checks amounts kept as whole cents: rounding from a double, arithmetic, VAT, percentages and
 * their text. Comparisons mostly use cents(), an exact integer, so that binary noise cannot blur a
 * result. Whatever falls outside the range must throw AmountOutOfRange with a Dutch message
 * instead of wrapping around. The rounding helpers that work with other numbers of decimals are
 * tested here as well.
 */
#include "platform/core/Money.h"
#include "platform/core/Rounding.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

TEST(Money, FromDoubleRoundsHalfAwayFromZeroDespiteBinaryNoise)
{
    struct Case {
        double value;
        qint64 cents;
    };
    // 1.005 and 2.675 are stored as doubles just below the half cent, yet must give 101 and 268 as
    // the written decimals do. 0.004999 really lies below the half and stays 0.
    const Case cases[] = {{0.285, 29},   {-0.285, -29}, {1.005, 101},      {2.675, 268},
                          {0.125, 13},   {-0.125, -13}, {0.1 + 0.2, 30},   {1234.5, 123450},
                          {0.004999, 0}, {-0.005, -1},  {19.99 * 3, 5997}, {1e12, 100000000000000LL}};
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).cents(), c.cents) << c.value;
}

// Amounts a hair from a half cent, or too large for the quick product, round as decimal numbers
// too; whole cents, with the noise of their binary form, come back as they were.
TEST(Money, NearlyHalfCentsRoundAsDecimals)
{
    // Steps of 7 share no factor with 100, so each possible pair of cent digits comes by on the
    // way from -2000,00 to 2000,00.
    for (qint64 cents = -200000; cents <= 200000; cents += 7) {
        const double value = double(cents) / 100;
        ASSERT_EQ(Money::fromDouble(value).cents(), cents) << value;
        // Half a cent is added away from zero and must carry to the next cent: 4 cents becomes
        // 0.045 and gives 5, -3 cents becomes -0.035 and gives -4.
        ASSERT_EQ(Money::fromDouble(value + (cents < 0 ? -0.005 : 0.005)).cents(),
                  cents < 0 ? cents - 1 : cents + 1)
            << value;
    }
    EXPECT_EQ(Money::fromDouble(999999999.995).cents(), 100000000000LL);
    EXPECT_EQ(Money::fromDouble(1234567.005).cents(), 123456701);
    EXPECT_EQ(Money::fromDouble(12345678901.235).cents(), 1234567890124LL);
    EXPECT_EQ(Money::fromDouble(-0.001).cents(), 0);
}

TEST(Money, RefusesAmountsItCannotHoldToTheCent)
{
    EXPECT_EQ(Money::fromDouble(9999999999999.99).cents(), 999999999999999LL); // the largest it holds
    // The range ends one cent before 1e13 on either side, so 1e13 itself is already refused, as
    // are infinity and NaN.
    for (double v : {1e13, 100000000000000.0, 12345678901234.56, -1e13, 1e300, qInf(), qQNaN()}) {
        try {
            Money::fromDouble(v);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted " << v;
        } catch (const AmountOutOfRange &e) {
            EXPECT_TRUE(e.message().startsWith("Het bedrag")) << e.what();
        }
    }
    // a product beyond the range is refused as well, not wrapped around
    EXPECT_THROW(Money::fromDouble(9e12) * 2.0, AmountOutOfRange);
}

// Whole-cent arithmetic never wraps around: a result beyond the range is refused in Dutch.
TEST(Money, SumsAndProductsBeyondTheRangeAreRefused)
{
    const Money largest = Money::fromCents(Money::MaxCents);
    const Money cent = Money::fromCents(1);
    // Evaluated from left to right, so no step in between leaves the range; adding first would
    // throw.
    EXPECT_EQ((largest - cent + cent).cents(), Money::MaxCents);
    EXPECT_EQ((-largest + largest).cents(), 0);
    EXPECT_EQ((Money::fromCents(Money::MaxCents / 3) * 3).cents(), Money::MaxCents / 3 * 3);
    // The sums are lambdas so that each one throws inside the try below and not while the table is
    // being built. Some miss by a single cent: 100 cents times 10,000,000,000,000 is 1e15 cents,
    // which fits in 64 bits but is one more than MaxCents.
    const struct {
        const char *what;
        std::function<Money()> compute;
        const char *shown; // the amount the message names
    } cases[] = {
        {"sum", [&] { return largest + cent; }, "Het bedrag 9.999.999.999.999,99 + 0,01 is te groot"},
        {"difference", [&] { return -largest - cent; }, "Het bedrag -9.999.999.999.999,99 - 0,01 is te groot"},
        {"adding up", [&] { Money m = largest; m += cent; return m; }, "+ 0,01"},
        {"taking off", [&] { Money m = -largest; m -= cent; return m; }, "- 0,01"},
        // the hand terminal's quantity of 2147483647 at the largest price: beyond 64 bits as well
        {"int", [&] { return largest * 2147483647; }, "Het bedrag 9.999.999.999.999,99 x 2147483647 is te groot"},
        {"in range of 64 bits", [&] { return Money::fromCents(100) * 10'000'000'000'000LL; }, "x 10000000000000"},
        {"negative", [&] { return Money::fromCents(-2) * (Money::MaxCents / 2 + 1); }, "-0,02 x"},
        {"int64 minimum", [&] { return cent * std::numeric_limits<qint64>::min(); }, "x -9223372036854775808"},
        {"unsigned", [&] { return cent * std::numeric_limits<quint64>::max(); }, "x 18446744073709551615"},
        {"cents", [] { return Money::fromCents(Money::MaxCents + 1); }, "Het bedrag 10000000000000,00 is te groot"},
        {"1e20", [] { return Money::fromDouble(1e20); }, "Het bedrag 100000000000000000000,00 is te groot"},
    };
    for (const auto &c : cases) {
        try {
            const Money m = c.compute();
            ADD_FAILURE() << c.what << " gave " << m.cents();
        } catch (const AmountOutOfRange &e) {
            // Some cases give just a part of the message, hence contains; the limit at its end is
            // the same for them all.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.shown))) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().endsWith("moet kleiner zijn dan 10.000.000.000.000,00.")) << e.what();
        }
    }
}

TEST(Money, SumsDoNotDrift)
{
    // 0.1 has no exact binary form, so a thousand additions of the double miss 100, while 1000
    // times 10 cents is exactly 10000.
    Money total;
    double naive = 0;
    for (int i = 0; i < 1000; ++i) {
        total += Money::fromDouble(0.1);
        naive += 0.1;
    }
    EXPECT_EQ(total.cents(), 10000);
    EXPECT_NE(naive, 100.0);
    EXPECT_EQ(total.toDouble(), 100.0);
}

TEST(Money, Arithmetic)
{
    const Money price = Money::fromCents(1999);
    EXPECT_EQ((price * 3).cents(), 5997);
    EXPECT_EQ((3 * price).cents(), 5997);
    EXPECT_EQ((price * 0.5).cents(), 1000); // 999,5 cents rounds away from zero
    EXPECT_EQ((-price * 0.5).cents(), -1000);
    // A whole quantity passed as a double must not bring a rounding difference along.
    EXPECT_EQ((Money::fromCents(115) * 3.0).cents(), 345);
    EXPECT_EQ((price - Money::fromCents(2000)).cents(), -1);
    EXPECT_EQ((-price).cents(), -1999);
    EXPECT_LT(Money::fromCents(-1), Money());
    EXPECT_EQ(Money::fromDouble(19.99), price);
}

TEST(Money, VatIncludedAndPercentage)
{
    // The VAT inside an amount is amount * rate / (100 + rate): 121 * 21 / 121 = 21,00, and 10 *
    // 21 / 121 = 1,7355, which rounds to 174 cents.
    EXPECT_EQ(Money::fromDouble(121).vatIncluded(21).cents(), 2100);
    EXPECT_EQ(Money::fromDouble(10).vatIncluded(21).cents(), 174); // 1,7355
    EXPECT_EQ(Money::fromDouble(10.60).vatIncluded(6).cents(), 60);
    EXPECT_EQ(Money::fromDouble(-121).vatIncluded(21).cents(), -2100);
    EXPECT_EQ(Money::fromDouble(99.99).vatIncluded(0).cents(), 0);
    EXPECT_EQ(Money::fromDouble(0.05).vatIncluded(19).cents(), 1); // 0,00798
    EXPECT_EQ(Money::fromDouble(250).percentage(10).cents(), 2500);
    EXPECT_EQ(Money::fromDouble(0.05).percentage(50).cents(), 3); // 2,5 cents
    // 19,99 * 12,5 / 100 = 2,49875, rounded to 2,50.
    EXPECT_EQ(Money::fromDouble(19.99).percentage(12.5).cents(), 250);
}

TEST(Money, TextAndStoredValue)
{
    EXPECT_EQ(Money::fromDouble(1234.5).toString(), "1234,50");
    EXPECT_EQ(Money::fromDouble(1234567.5).toString(true), "1.234.567,50");
    // The minus has to survive although the part before the comma is zero.
    EXPECT_EQ(Money::fromCents(-5).toString(), "-0,05");
    EXPECT_EQ(Money().toString(), "0,00");
    EXPECT_DOUBLE_EQ(Money::round(0.285), 0.29);
    EXPECT_DOUBLE_EQ(Money::round(2.0 / 3.0), 0.67);
}

TEST(Rounding, ToOtherDecimals)
{
    // toScaled gives the value times a power of ten as a whole number, so 1.0005 with three
    // decimals becomes 1001.
    EXPECT_EQ(Rounding::toScaled(2.5, 0), 3);
    EXPECT_EQ(Rounding::toScaled(-2.5, 0), -3);
    EXPECT_EQ(Rounding::toScaled(1.0005, 3), 1001);
    // This double lies a hair below 3.45 and is treated as 3.45, hence 34.5 and then 35.
    EXPECT_EQ(Rounding::toScaled(3.4499999999999997, 1), 35);
    // A result that does not fit, or no number at all, gives an empty optional rather than an
    // exception.
    EXPECT_FALSE(Rounding::toScaled(1e30, 2).has_value());
    EXPECT_FALSE(Rounding::toScaled(std::numeric_limits<double>::quiet_NaN(), 2).has_value());
    EXPECT_DOUBLE_EQ(Rounding::roundHalfAway(0.045, 2), 0.05);
}

TEST(Money, QuantitiesOfAnyWholeType)
{
    // Each of these types must find a multiplication without ambiguity, with the quantity on
    // either side.
    const Money price = Money::fromCents(250);
    EXPECT_EQ((price * 2L).cents(), 500);
    EXPECT_EQ((price * qsizetype(4)).cents(), 1000);
    EXPECT_EQ((2.5f * price).cents(), 625);
}
