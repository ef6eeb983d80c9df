#include "platform/core/Rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Rounding
{

namespace
{

constexpr qint64 powersOfTen[] = {1LL,
                                  10LL,
                                  100LL,
                                  1000LL,
                                  10000LL,
                                  100000LL,
                                  1000000LL,
                                  10000000LL,
                                  100000000LL,
                                  1000000000LL,
                                  10000000000LL,
                                  100000000000LL,
                                  1000000000000LL,
                                  10000000000000LL,
                                  100000000000000LL,
                                  1000000000000000LL,
                                  10000000000000000LL,
                                  100000000000000000LL,
                                  1000000000000000000LL};

} // namespace

std::optional<qint64> toScaled(double v, int decimals)
{
    if (!std::isfinite(v) || decimals < 0 || decimals > 15)
        return std::nullopt;
    if (v == 0)
        return 0;

    // Most values lie close to a whole number of units (an amount read back from a table), where
    // the 15 digits cannot move the result: they differ from v × 10^decimals by less than 0.001
    // below 10^11 units, so a product within a quarter of a whole number rounds to that number
    // either way. Only values nearer a half take the decimal route below.
    const double product = v * double(powersOfTen[decimals]);
    if (std::fabs(product) < 1e11) {
        const double whole = std::round(product);
        if (std::fabs(product - whole) < 0.25)
            return qint64(whole);
    }

    // 15 significant digits: "d.dddddddddddddde±x" → mantissa M (15 digits) and exponent x, so that
    // |v| = M × 10^(x - 14).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    qint64 mantissa = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    }
    if (*p != 'e')
        return std::nullopt;
    const int exponent = std::atoi(p + 1);

    const int shift = exponent - 14 + decimals; // result = M × 10^shift
    qint64 result = 0;
    if (shift >= 0) {
        if (shift > 18)
            return std::nullopt;
        const qint64 factor = powersOfTen[shift];
        if (mantissa > std::numeric_limits<qint64>::max() / factor)
            return std::nullopt;
        result = mantissa * factor;
    } else if (-shift <= 18) {
        const qint64 divisor = powersOfTen[-shift];
        result = mantissa / divisor;
        if ((mantissa % divisor) * 2 >= divisor)
            ++result;
    } // else: far below half a unit, rounds to 0

    return v < 0 ? -result : result;
}

double roundHalfAway(double v, int decimals)
{
    const auto scaled = toScaled(v, decimals);
    if (!scaled)
        return v;
    return double(*scaled) / double(powersOfTen[decimals]);
}

} // namespace Rounding
