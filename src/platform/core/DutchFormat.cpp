/*
 * Turns amounts, dates and times into Dutch text and reads typed amounts and dates back, without
 * consulting the machine's locale. Amounts pass through Rounding::toScaled, which yields a whole
 * number of the smallest shown unit, so the digits are cut out with integer arithmetic; a value it
 * refuses is shown by general() instead. Mask formatting runs in two stages: the format text is
 * split and parsed into Mask records, kept per thread, and applyMask then writes the scaled
 * magnitude through the chosen one. The parsers reject doubtful input with nullopt rather than
 * guessing.
 */
#include "platform/core/DutchFormat.h"

#include "platform/core/Rounding.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace DutchFormat
{

namespace
{

// Digits of a non-negative whole number, with '.' between groups of three when asked.
QString groupedDigits(qint64 whole, bool thousands)
{
    QString digits = QString::number(whole);
    if (!thousands)
        return digits;
    // Inserting from the right keeps the positions still to come valid: "1234567" gets its point
    // at 4, then at 1. Stopping before 0 avoids a leading point on "123".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

qint64 powerOfTen(int n)
{
    // Callers pass at most 15, well within 64 bits; 0 gives 1, so dividing by it leaves the value
    // whole.
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The general form for masks that cannot hold the value: up to 15 significant digits, decimal comma.
QString general(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Also the length of the decimals buffer in applyMask and the highest count Rounding::toScaled
// accepts, so the three must change together.
constexpr int maxMaskDecimals = 15;

// One parsed section of a format. "##,###,##0.00" gives minIntegerDigits 1, both decimal counts 2
// and thousands set.
struct Mask {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0; // '0's before the point (from the first '0' on)
    int minDecimals = 0;      // up to and including the last '0' after the point
    int maxDecimals = 0;      // every '0' and '#' after the point
    bool thousands = false;
    // False for a section of literals alone, which formatFloat shows without any number.
    bool hasDigits = false;
};

Mask parseMask(const QString &section)
{
    Mask m;
    bool afterPoint = false;
    bool seenZeroBeforePoint = false;
    int zerosBeforePoint = 0;
    int decimalPosition = 0;
    bool seenPlaceholder = false;
    QString literal;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Without a closing quote the rest of the section is literal, and i moves to the end;
            // otherwise i lands on the closing quote and the loop steps past it.
            const int end = section.indexOf(c, i + 1);
            const QString text = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenPlaceholder ? m.suffix : m.prefix) += text;
            i = end < 0 ? section.size() : end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // "00-00" therefore shows 42 as "0042-": the '-' leaves the suffix while digits still
            // follow and comes back in front of it after the loop.
            if (!m.suffix.isEmpty()) // a literal between placeholders: keep it after the number
                literal += std::exchange(m.suffix, QString());
            seenPlaceholder = true;
            m.hasDigits = true;
            if (afterPoint) {
                // Counts '0' and '#' alike, so a '0' also fixes every place before it: "0.#0" has
                // minDecimals 2, "0.0#" has 1.
                ++decimalPosition;
                m.maxDecimals = decimalPosition;
                if (c == QLatin1Char('0'))
                    m.minDecimals = decimalPosition;
            } else if (c == QLatin1Char('0')) {
                seenZeroBeforePoint = true;
                ++zerosBeforePoint;
            } else if (seenZeroBeforePoint) {
                ++zerosBeforePoint; // "0#" still shows that position
            }
            continue;
        }
        // Only the first point is the decimal mark; a later one falls through to the literals.
        // Literals after it belong to the suffix, even when no digit came before it.
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            seenPlaceholder = true;
            continue;
        }
        if (c == QLatin1Char(',') && !afterPoint) {
            m.thousands = true;
            continue;
        }
        (seenPlaceholder ? m.suffix : m.prefix) += c;
    }
    m.suffix = literal + m.suffix;
    m.minIntegerDigits = zerosBeforePoint;
    // A double holds no more decimals than this, and the scaled value must fit in 64 bits.
    m.maxDecimals = std::min(m.maxDecimals, maxMaskDecimals);
    m.minDecimals = std::min(m.minDecimals, maxMaskDecimals);
    return m;
}

// The magnitude scaled (non-negative) as the mask shows it, written into one text: the till
// formats two amounts for every line it shows.
QString applyMask(const Mask &m, qint64 scaled, bool negative)
{
    // scaled must have been made with this mask's maxDecimals, or the split falls in the wrong
    // place; a plain 0 suits every mask.
    const qint64 unit = powerOfTen(m.maxDecimals);
    const qint64 whole = scaled / unit;
    const qint64 fraction = scaled % unit;

    QString out;
    out.reserve(1 + m.prefix.size() + 2 * std::max(m.minIntegerDigits, 20) + m.maxDecimals + m.suffix.size());
    if (negative)
        out += QLatin1Char('-');
    out += m.prefix;
    // A mask without '0' before the point shows no integer part for a value below one: "#.00"
    // turns 0.5 into ",50".
    if (whole != 0 || m.minIntegerDigits > 0) {
        char16_t digits[20]; // of whole, the last first
        int count = 0;
        for (qint64 w = whole; w > 0; w /= 10)
            digits[count++] = char16_t(u'0' + w % 10);
        if (count == 0)
            digits[count++] = u'0';
        // Zeros in front up to the mask's integer digits, and '.' between groups of three.
        const int length = std::max(count, m.minIntegerDigits);
        // Padding zeros are grouped like real digits: "000,000" shows 42 as "000.042". The point
        // comes where a multiple of three digits remains, never in front.
        for (int i = 0; i < length; ++i) {
            if (m.thousands && i > 0 && (length - i) % 3 == 0)
                out += QLatin1Char('.');
            const int fromRight = length - 1 - i;
            out += QChar(fromRight < count ? digits[fromRight] : u'0');
        }
    }
    if (m.maxDecimals > 0) {
        char16_t decimals[maxMaskDecimals];
        qint64 f = fraction;
        // Filling from the right keeps the zeros at the front of the fraction: 5 with two decimals
        // becomes "05".
        for (int i = m.maxDecimals - 1; i >= 0; --i, f /= 10)
            decimals[i] = char16_t(u'0' + f % 10);
        int keep = m.maxDecimals;
        // Drops trailing zeros only in places the mask marks with '#'. With "0.0##", 1.5 scales to
        // 1500, the decimals are "500" and "1,5" remains.
        while (keep > m.minDecimals && decimals[keep - 1] == u'0')
            --keep;
        // With no decimals left the comma goes too: "0.##" shows 3 as "3".
        if (keep > 0) {
            out += QLatin1Char(',');
            out.append(reinterpret_cast<const QChar *>(decimals), keep);
        }
    }
    out += m.suffix;
    return out;
}

// Splits at ';' outside quotes.
QStringList splitSections(const QString &format)
{
    // Quotes stay in the sections, since parseMask needs them to recognise literals. The last
    // section is added even when empty, so the list has at least one entry and parseFormat may
    // take the first unchecked.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(' ');
}

} // namespace

QString amount(double v, int decimals, bool thousands)
{
    decimals = qBound(0, decimals, 15);
    const auto scaled = Rounding::toScaled(v, decimals);
    if (!scaled)
        return general(v);
    // The sign is taken from the scaled value, not from v, so -0.004 with two decimals becomes 0
    // and shows no minus.
    const qint64 magnitude = *scaled < 0 ? -*scaled : *scaled;
    const qint64 unit = powerOfTen(decimals);
    // For 1234.5 with two decimals, 123450 splits into 1234 and 50. The remainder needs padding:
    // 105 leaves 5, shown as "05".
    QString text = groupedDigits(magnitude / unit, thousands);
    if (decimals > 0)
        text +=
            QLatin1Char(',') + QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
    return *scaled < 0 ? QLatin1Char('-') + text : text;
}

namespace
{

// A format's masks for positive, negative and zero values.
struct Masks {
    Mask positive;
    // Unset when the section is absent or empty; formatFloat then uses the positive mask.
    std::optional<Mask> negative, zero;
};

Masks parseFormat(const QString &format)
{
    const QStringList sections = splitSections(format);
    auto sectionMask = [&](int index) {
        if (index < sections.size() && !sections.at(index).isEmpty())
            return std::optional<Mask>(parseMask(sections.at(index)));
        return std::optional<Mask>();
    };
    return {parseMask(sections.at(0)), sectionMask(1), sectionMask(2)};
}

// A program uses a handful of formats, and the till formats two amounts for every line it shows:
// each is parsed once per thread.
const Masks &masksOf(const QString &format)
{
    thread_local QHash<QString, Masks> parsed;
    if (const auto it = parsed.constFind(format); it != parsed.constEnd())
        return *it;
    // Bounds the cache if formats keep varying. Clearing or inserting invalidates references
    // handed out earlier, so a caller must finish with its Masks before asking for another format
    // on the same thread.
    if (parsed.size() >= 256)
        parsed.clear();
    return *parsed.insert(format, parseFormat(format));
}

} // namespace

QString formatFloat(const QString &format, double v)
{
    if (format.isEmpty())
        return general(v);
    const Masks &masks = masksOf(format);
    const Mask &positive = masks.positive;
    const std::optional<Mask> &negativeMask = masks.negative;
    const std::optional<Mask> &zeroMask = masks.zero;

    // With "0;(0)", -5 takes the second section and becomes "(5)"; with "0" alone it keeps the
    // first and applyMask adds the minus.
    const Mask &chosen = (v < 0 && negativeMask) ? *negativeMask : positive;
    // A section of literals alone replaces the number, unless v is exactly zero and a zero section
    // is there to show it.
    if (!chosen.hasDigits && !(zeroMask && v == 0))
        return chosen.prefix + chosen.suffix;
    const auto scaled = Rounding::toScaled(v, chosen.maxDecimals);
    if (!scaled)
        return general(v);
    // Tests the rounded value, so 0.004 under a two-decimal mask also gets the zero section.
    if (*scaled == 0 && zeroMask)
        return applyMask(*zeroMask, 0, false);
    if (*scaled == 0 && v < 0 && negativeMask) // rounds to zero: show as positive zero
        return applyMask(positive, 0, false);
    const bool negative = *scaled < 0;
    const qint64 magnitude = negative ? -*scaled : *scaled;
    return applyMask(chosen, magnitude, negative && !negativeMask);
}

std::optional<double> parseAmount(const QString &input)
{
    const QString text = input.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    const QString body = text.mid(pos);
    if (body.isEmpty())
        return std::nullopt;
    // isDigit() also accepts digits of other scripts, hence the ASCII limit. Signs after the first
    // character and inner blanks end here as well.
    for (const QChar c : body)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return std::nullopt;
    if (body.count(QLatin1Char(',')) > 1)
        return std::nullopt;

    QString integerPart;
    QString fractionPart;
    const int comma = body.indexOf(QLatin1Char(','));
    const int points = body.count(QLatin1Char('.'));
    bool groupedInteger = false;
    if (comma >= 0) {
        integerPart = body.left(comma);
        fractionPart = body.mid(comma + 1);
        if (fractionPart.contains(QLatin1Char('.')))
            return std::nullopt;
        groupedInteger = points > 0;
    } else if (points == 1) {
        const int point = body.indexOf(QLatin1Char('.'));
        const int digitsAfter = body.size() - point - 1;
        // "1.250" is grouped and gives 1250, while ".250" has nothing before the point and gives
        // 0.25. "1250.500" counts as grouped too and is refused below for its four-digit first
        // group.
        if (digitsAfter == 3 && point > 0) {
            integerPart = body;
            groupedInteger = true;
        } else {
            integerPart = body.left(point);
            fractionPart = body.mid(point + 1);
        }
    } else {
        integerPart = body;
        groupedInteger = points > 1;
    }

    if (groupedInteger) {
        // The first group holds one to three digits and the others exactly three, so "1.23,50" is
        // refused.
        const QStringList groups = integerPart.split(QLatin1Char('.'));
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (int i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3)
                return std::nullopt;
        integerPart = groups.join(QString());
    }
    // Catches a lone "," or ".", which passed the character check.
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    // Counts typed digits, leading zeros included.
    if (integerPart.size() > 15)
        return std::nullopt;

    // QString::toDouble always reads the C form, whatever the locale.
    bool ok = false;
    // Fills the missing side, so ",5" is read as "0.5" and "5," as "5.0".
    const QString cForm = (integerPart.isEmpty() ? QStringLiteral("0") : integerPart) + QLatin1Char('.') +
                          (fractionPart.isEmpty() ? QStringLiteral("0") : fractionPart);
    const double value = cForm.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

QString date(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> parseDate(const QString &input, const QDate &today)
{
    QString text = input.trimmed();
    // Digits alone fill the date fields' mask "!90/90/0099" from the left: two for the day, two for
    // the month, then two or four for the year, or none for this year ("01032026" is 01-03-2026).
    // An odd count leaves a place of the mask open and is no date.
    const bool digitsOnly =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (digitsOnly && (text.size() == 4 || text.size() == 6 || text.size() == 8)) {
        QString placed = text.left(2) + QLatin1Char('-') + text.mid(2, 2);
        if (text.size() > 4)
            placed += QLatin1Char('-') + text.mid(4);
        text = placed;
    }
    QStringList parts;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (isSeparator(c)) {
            // In "1 - 2" the blank closes the part "1"; the '-' then finds current empty but
            // follows a blank, so it passes. In "1--2" the second '-' follows another '-' and is
            // refused, as is a separator at the start.
            if (current.isEmpty()) {
                // blanks may surround another separator ("1 - 2 - 2026"); anything else doubled is wrong
                if (c != QLatin1Char(' ') && !(i > 0 && text.at(i - 1) == QLatin1Char(' ')))
                    return std::nullopt;
                continue;
            }
            parts << current;
            current.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!current.isEmpty())
        parts << current;
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Also keeps a year-first date such as "2026-03-01" from being read as day and month.
    if (parts.at(0).size() > 2 || parts.at(1).size() > 2)
        return std::nullopt;

    const int day = parts.at(0).toInt();
    const int month = parts.at(1).toInt();
    int year = today.year();
    if (parts.size() == 3) {
        const QString &y = parts.at(2);
        if (y.size() == 4) {
            year = y.toInt();
        } else if (y.size() <= 2) {
            // In 2026 the pivot is 1976: "76" gives 1976 and stays, "75" gives 1975, lies before
            // the pivot and becomes 2075.
            const int pivot = today.year() - 50;
            year = (pivot / 100) * 100 + y.toInt();
            if (year < pivot)
                year += 100;
        } else {
            return std::nullopt;
        }
    }
    // QDate checks the calendar, so 29-02 without a year is accepted only when today's year is a
    // leap year.
    const QDate result(year, month, day);
    if (!result.isValid() || year < 1)
        return std::nullopt;
    return result;
}

QString time(const QTime &t)
{
    if (!t.isValid())
        return {};
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

// Seconds are cut off, not rounded: 23:59:59 gives "23:59".
QString shortTime(const QTime &t)
{
    if (!t.isValid())
        return {};
    return QStringLiteral("%1:%2")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace DutchFormat
