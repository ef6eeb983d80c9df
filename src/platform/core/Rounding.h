#pragma once

#include <QtGlobal>
#include <optional>

// Decimal rounding of doubles, half away from zero.
//
// A double such as 0.285 is stored as 0.28499999999999998; rounding it naively to cents gives 0.28, while
// the user typed (and expects) 0.29. These helpers first take the value to 15 significant digits (the
// precision a double reliably carries) and then round that decimal number, so binary noise never decides
// which way a half goes.
namespace Rounding
{

// v × 10^decimals rounded half away from zero to a whole number; nullopt when the result does not fit in
// 64 bits or v is not finite. decimals may be 0..15.
std::optional<qint64> toScaled(double v, int decimals);

// v rounded half away from zero to the given number of decimals (values too large for toScaled are
// returned unchanged: they carry no fraction worth rounding).
double roundHalfAway(double v, int decimals);

} // namespace Rounding
