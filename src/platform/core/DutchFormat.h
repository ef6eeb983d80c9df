#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The program's fixed number and date formats: decimal comma, thousands point, dates "dd-mm-yyyy".
// Everything here is independent of the machine's locale (QLocale and the C library's LC_NUMERIC).
namespace DutchFormat
{

// v with the given number of decimals (rounded half away from zero), e.g. amount(1234.5) = "1234,50",
// amount(1234.5, 2, true) = "1.234,50", amount(-0.004) = "0,00".
QString amount(double v, int decimals = 2, bool thousands = false);

// A display mask as the reports and edits use them:
//   '0'  digit, always shown          '#'  digit, shown only when significant
//   '.'  decimal point (shown as ',') ','  anywhere in the integer part: group thousands with '.'
//   'xx' or "xx" literal text          any other character: literal
//   up to three sections "positive;negative;zero"; a negative section shows the value without sign, an
//   empty section falls back to the first. Literals go before or after the number as they stand in the
//   mask. An empty mask gives the shortest general form ("12,5").
// Examples: formatFloat("##,###,##0.00", 1234567.891) = "1.234.567,89"; formatFloat("000000", 42) = "000042".
QString formatFloat(const QString &format, double v);

// Reads an amount as a user types it: "1234,50", "1.234,50", "-12,5", ",5", "+3".
// Without a comma a point is taken as a decimal mark ("12.50" = 12.5, "12.5" = 12.5), except when it is
// followed by exactly three digits and preceded by at least one: then it groups thousands ("1.250" = 1250,
// like "1.234.567"). With a comma, points are thousands separators and must group by three. Blanks around
// the text are ignored. nullopt for anything else (letters, two commas, a lone sign, empty text).
std::optional<double> parseAmount(const QString &text);

// d as "dd-mm-yyyy"; an invalid date gives "".
QString date(const QDate &d);

// Reads "d-m-yyyy", "dd-mm-yy" and "dd-mm" (the year of today); the separator may be '-', '/', '.' or
// blanks. Digits alone are placed as the date mask places them: "ddmm", "ddmmyy" or "ddmmyyyy". A two-digit
// year falls in the hundred years that start fifty years before today's year (in 2026: 76..99 → 1976..1999,
// 00..75 → 2000..2075). nullopt for an impossible date (31-02-2026) or anything else.
std::optional<QDate> parseDate(const QString &text, const QDate &today = QDate::currentDate());

// t as "hh:mm:ss"; shortTime as "hh:mm". An invalid time gives "".
QString time(const QTime &t);
QString shortTime(const QTime &t);

} // namespace DutchFormat
