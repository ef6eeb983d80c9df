/*
 * Converts values between what a field holds in the program, what SQLite or PostgreSQL stores, and
 * the text of a file from another program. fromDb is the centre: it passes a value that
 * hasProgramType accepts and otherwise parses it with the lenient readers in the unnamed
 * namespace. toDb runs fromDb first and then writes the engine's form; bindable picks a field type
 * from the value's own type and may hand over to toDb. fromText has stricter readers, which refuse
 * text where fromDb would settle for NULL or 0. fold and foldExpression share one letter list,
 * built at first use, so both fold alike.
 */
#include "platform/db/DbValue.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace
{
// The date of a text that starts "yyyy-MM-dd", as SQLite holds dates: read at once, since a long
// selection reads one per row; invalid for any other text.
QDate isoDatePrefix(const QString &text)
{
    // Longer text passes too: of "2024-03-05 10:15:00" the first ten characters give the date and
    // the rest is not looked at.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    // The year, month and day start at positions 0, 5 and 8, just past the hyphens tested above.
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    // An impossible date such as 2024-02-30 comes out invalid here, so the caller needs no test of
    // its own for it.
    return QDate(parts[0], parts[1], parts[2]);
}

// Digits of a whole number 0 <= n < 10^width, with leading zeros.
void putDigits(char16_t *at, int n, int width)
{
    // Fills from the right, as n % 10 gives the last digit first: 7 in width 2 writes '7' and then
    // '0', giving "07". A larger n would lose its leading digits.
    for (int i = width - 1; i >= 0; --i, n /= 10)
        at[i] = char16_t(u'0' + n % 10);
}

// A date as QDate::toString(Qt::ISODate) and a time as QTime::toString("HH:mm:ss.zzz") write them,
// without their format's parsing: the till binds a line's date and time with every line it writes.
QString isoDateText(QDate date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Four digits hold the years 1 to 9999. An invalid date also comes this way, since getDate
    // then sets the year to 0.
    if (y < 1 || y > 9999)
        return date.toString(Qt::ISODate);
    // The text starts with undefined content, so the steps below must fill all ten positions: 0-3
    // year, 4 hyphen, 5-6 month, 7 hyphen, 8-9 day.
    QString text(10, Qt::Uninitialized);
    char16_t *at = reinterpret_cast<char16_t *>(text.data());
    putDigits(at, y, 4);
    at[4] = u'-';
    putDigits(at + 5, m, 2);
    at[7] = u'-';
    putDigits(at + 8, d, 2);
    return text;
}

QString timeText(QTime time)
{
    // The parts of an invalid time are -1, which putDigits cannot write.
    if (!time.isValid())
        return time.toString(QStringLiteral("HH:mm:ss.zzz"));
    // Twelve positions, again all to be filled: two digits each for hour, minute and second, three
    // for the milliseconds, and the three signs between them.
    QString text(12, Qt::Uninitialized);
    char16_t *at = reinterpret_cast<char16_t *>(text.data());
    putDigits(at, time.hour(), 2);
    at[2] = u':';
    putDigits(at + 3, time.minute(), 2);
    at[5] = u':';
    putDigits(at + 6, time.second(), 2);
    at[8] = u'.';
    putDigits(at + 9, time.msec(), 3);
    return text;
}

// Tries the cheap and exact ways first and the text patterns last; the result is an invalid date
// when none fits, which fromDb turns into NULL.
QDate parseDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QString) {
        // The type test above makes this cast valid; it reads the variant's own string without
        // copying it.
        const QDate d = isoDatePrefix(*static_cast<const QString *>(v.constData()));
        if (d.isValid())
            return d;
    }
    const QString s = v.toString().trimmed();
    // Cutting at ten characters drops a time behind the date. The Dutch patterns below get the
    // whole text, so they match a date alone.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd-MM-yyyy"));
    // Takes days and months without a leading zero, such as 5-3-2024.
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d-M-yyyy"));
    return d;
}

QTime parseTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    // Reads a time with or without milliseconds; an unreadable text leaves the result invalid.
    QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return t;
}

QDateTime parseDateTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date without a time counts as the first moment of that day in local time.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // The patterns are tried in turn until one gives a valid moment, the Dutch day-first form
    // last.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    return dt;
}

// Reads text in Dutch or C notation. A comma decides: with one, dots are thousands separators, so
// "1.234,50" gives 1234.5; without one, a dot is the decimal point, so "1.234" gives 1.234. Text
// that is no number gives 0.
double parseNumber(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.remove(u' ');
        if (s.contains(u','))
            s = s.remove(u'.').replace(u',', u'.');
        return s.toDouble();
    }
    return v.toDouble();
}

void refuseNul(const QString &text)
{
    if (text.contains(QChar(0)))
        throw DatabaseError(
            QStringLiteral("Een tekst bevat een NUL-teken (code 0) en kan niet worden "
                           "opgeslagen. Haal dat teken uit de tekst en probeer het opnieuw."));
}

struct Folding {
    char16_t letter;
    QString base;
};

// The letters with diacritics of Windows-1252 and the base letters they fold to.
const std::vector<Folding> &foldings()
{
    // Built at the first call and then unchanged. The order matters as well as the content,
    // because foldExpression picks letters by their position in this list.
    static const std::vector<Folding> list = [] {
        std::vector<Folding> out;
        // These letters have no Unicode decomposition into a base letter and a mark, so their base
        // is spelled out, for some of them in two letters.
        const QHash<char16_t, QString> special = {
            {u'Æ', QStringLiteral("ae")}, {u'æ', QStringLiteral("ae")}, {u'Œ', QStringLiteral("oe")},
            {u'œ', QStringLiteral("oe")}, {u'ß', QStringLiteral("ss")}, {u'Ø', QStringLiteral("o")},
            {u'ø', QStringLiteral("o")},  {u'Ð', QStringLiteral("d")},  {u'ð', QStringLiteral("d")},
            {u'Þ', QStringLiteral("th")}, {u'þ', QStringLiteral("th")}};
        std::vector<char16_t> letters;
        // The range from À to ÿ holds two signs that are no letters, × (0xD7) and ÷ (0xF7); they
        // are left out. That makes 62 letters, and the seven beyond 0xFF added below bring the
        // list to 69.
        for (char16_t c = 0xC0; c <= 0xFF; ++c)
            if (c != 0xD7 && c != 0xF7)
                letters.push_back(c);
        for (char16_t c : {u'Š', u'š', u'Ž', u'ž', u'Ÿ', u'Œ', u'œ'})
            letters.push_back(c);
        for (char16_t c : letters) {
            QString base = special.value(c);
            if (base.isEmpty()) {
                // The decomposition of É is E followed by a combining accent; its first character
                // in lower case gives "e".
                const QString d = QChar(c).decomposition();
                base = (d.isEmpty() ? QString(QChar(c)) : d.left(1)).toLower();
            }
            out.push_back({c, base});
        }
        return out;
    }();
    return list;
}
// Reads text of plain digits (1 to 4 of them) without allocating.
bool digitsValue(QStringView text, int &value)
{
    // Four digits at most keep the value within 9999, so the sum cannot overflow. The value counts
    // for the caller only when the result is true.
    if (text.isEmpty() || text.size() > 4)
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

std::optional<QDate> dateFromText(QStringView text, const DbValue::TextFormat &format)
{
    // The text must hold exactly two separators: "5-3" and "5-3-2024-1" are both refused before a
    // part is read.
    const qsizetype first = text.indexOf(format.dateSeparator);
    const qsizetype second = first < 0 ? -1 : text.indexOf(format.dateSeparator, first + 1);
    if (second < 0 || text.indexOf(format.dateSeparator, second + 1) >= 0)
        return std::nullopt;
    const QStringView parts[3] = {text.first(first), text.sliced(first + 1, second - first - 1),
                                  text.sliced(second + 1)};
    int numbers[3];
    for (int i = 0; i < 3; ++i)
        if (!digitsValue(parts[i], numbers[i]))
            return std::nullopt;
    using Order = DbValue::TextFormat::DateOrder;
    // Positions of the parts by order: day-month-year has them at 0, 1, 2; month-day-year has the
    // month at 0 and the day at 1; year-month-day has the year at 0 and the day at 2.
    const int yearAt = format.dateOrder == Order::YearMonthDay ? 0 : 2;
    const int monthAt = format.dateOrder == Order::MonthDayYear ? 0 : 1;
    const int dayAt = format.dateOrder == Order::DayMonthYear ? 0 : format.dateOrder == Order::MonthDayYear ? 1 : 2;
    int year = numbers[yearAt];
    // The length of the text decides, not the number: "24" gets a century, "0024" stays the year
    // 24.
    if (parts[yearAt].size() <= 2) {
        // The window is the hundred years that start fifty years ago. If today's year is 2025, it
        // starts at 1975 and the century at 1900: "80" gives 1980, while "24" gives 1924, which
        // lies before 1975 and so becomes 2024.
        const int firstYear = QDate::currentDate().year() - 50;
        year = firstYear - firstYear % 100 + year;
        if (year < firstYear)
            year += 100;
    }
    const QDate d(year, numbers[monthAt], numbers[dayAt]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Reads an optional minus, then an optional "$" for hexadecimal, then digits: "-$1F" gives -(1 *
// 16 + 15) = -31. A sign or "$" without digits is refused, as are blanks and a plus.
std::optional<qint64> wholeFromText(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    QStringView digits = negative ? text.sliced(1) : text;
    const bool hex = digits.startsWith(u'$');
    if (hex)
        digits = digits.sliced(1);
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : digits) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        v = v * (hex ? 16 : 10) + d;
    }
    return negative ? -v : v;
}

// A number in C notation with the file's decimal separator, without allocating.
std::optional<double> numberFromText(QStringView text, QChar decimalSeparator)
{
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    qsizetype n = 0;
    for (QChar c : text) {
        // The separator is tested before the dot is refused, so a file whose separator is the dot
        // works too. With a comma, "1.234,5" is refused at its dot.
        if (c == decimalSeparator)
            buffer[n++] = '.';
        else if (c == u'.' || c.unicode() > 0x7F || c == u'+' || c.isSpace())
            return std::nullopt;
        else
            buffer[n++] = char(c.unicode());
    }
    double v = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, v);
    // Reading must reach the end, so "12x" is refused, and the value must be finite, as from_chars
    // also accepts "inf" and "nan".
    if (error != std::errc() || end != buffer + n || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

namespace DbValue
{

bool hasProgramType(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return false; // NULL reads as an invalid value, whatever type the driver gave it
    // The match is exact: an Int is not yet the LongLong that whole-number fields hold, so fromDb
    // widens it.
    const int type = value.metaType().id();
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return type == QMetaType::QString;
    case FieldType::Number:
        return type == QMetaType::Double;
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return type == QMetaType::LongLong;
    case FieldType::Date:
        return type == QMetaType::QDate;
    case FieldType::Time:
        return type == QMetaType::QTime;
    case FieldType::Timestamp:
        return type == QMetaType::QDateTime;
    case FieldType::Logical:
        return type == QMetaType::Bool;
    }
    return false;
}

std::optional<QVariant> fromText(const FieldDef &def, const QString &text, const TextFormat &format)
{
    // Both text types return before the trimming and the test for empty text below: a blank text
    // gives a text field an empty string, and the other types a NULL.
    if (def.type == FieldType::Memo)
        return QVariant(text);
    if (def.type == FieldType::String) {
        // A text field keeps its leading blanks and, as the old engine's did, no trailing ones.
        qsizetype end = text.size();
        // Drops blanks alone; a tab or line end at the end stays.
        while (end > 0 && text[end - 1] == u' ')
            --end;
        return QVariant(end == text.size() ? text : text.left(end));
    }
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::Number:
        if (const std::optional<double> v = numberFromText(t, format.decimalSeparator))
            return *v;
        return std::nullopt;
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const std::optional<qint64> v = wholeFromText(t);
        // The lower bound is one further from zero than the upper: a short integer runs from
        // -32768 to 32767.
        const qint64 limit = def.type == FieldType::Short ? 32767 : 2147483647;
        if (!v || *v > limit || *v < -limit - 1)
            return std::nullopt;
        return *v;
    }
    case FieldType::Date:
        if (const std::optional<QDate> d = dateFromText(t, format))
            return *d;
        return std::nullopt;
    case FieldType::Time: {
        QTime tm = QTime::fromString(t.toString(), QStringLiteral("H:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t.toString(), QStringLiteral("H:mm"));
        if (!tm.isValid())
            return std::nullopt;
        return tm;
    }
    case FieldType::Timestamp: {
        const QString ts = t.toString();
        const QString datePart = ts.section(u' ', 0, 0);
        // Everything after the first blank is the time; trimming allows for several blanks between
        // date and time.
        const QString timePart = ts.section(u' ', 1).trimmed();
        const std::optional<QDate> d = dateFromText(datePart, format);
        if (!d)
            return std::nullopt;
        if (timePart.isEmpty())
            return d->startOfDay();
        // Reads the time by the rules of a time field. The text is not empty here, so a result
        // holds a real time and not NULL.
        const std::optional<QVariant> tm = fromText(FieldDef::time(QString()), timePart, format);
        if (!tm)
            return std::nullopt;
        return QDateTime(*d, tm->toTime());
    }
    case FieldType::Logical: {
        const QString s = t.toString().toLower();
        if (s == u"1" || s == u"true" || s == u"t" || s == u"ja" || s == u"j" || s == u"yes" || s == u"y")
            return true;
        if (s == u"0" || s == u"false" || s == u"f" || s == u"nee" || s == u"n" || s == u"no")
            return false;
        return std::nullopt;
    }
    default:
        return QVariant(t.toString());
    }
}

QVariant fromDb(const FieldDef &def, const QVariant &value)
{
    // Most work ends here when the driver already delivers the right type; a NULL fails this test
    // and is caught by the next.
    if (hasProgramType(def, value))
        return value;
    if (value.isNull())
        return {};
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Number:
        return parseNumber(value);
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        // Whole numbers skip the way through double, which holds them exactly only up to 2^53.
        if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int)
            return value.toLongLong();
        // Rounds halves away from zero: "2,5" gives 3 and "-2,5" gives -3.
        return static_cast<qint64>(std::llround(parseNumber(value)));
    case FieldType::Date: {
        // An unreadable date becomes NULL rather than an invalid QDate inside a variant, so
        // callers can rely on isNull. Times and moments below do the same.
        const QDate d = parseDate(value);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = parseTime(value);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Timestamp: {
        const QDateTime dt = parseDateTime(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Logical: {
        // Text has its own list because QVariant's toBool takes nearly all text for true, "n" and
        // "f" included. Text outside the list reads as false.
        if (value.metaType().id() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            return s == u"1" || s == u"true" || s == u"t" || s == u"j" || s == u"ja" || s == u"y";
        }
        return value.toBool();
    }
    }
    return value;
}

QVariant toDb(const FieldDef &def, const QVariant &value, bool postgres)
{
    // Brings the value to the field's type first, so the conversions below can count on a QDate,
    // QTime or bool.
    const QVariant v = fromDb(def, value);
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    // A moment is stored as the local wall-clock time, on both engines. Qt's PostgreSQL driver
    // would send it in UTC but read it back as local time, shifting it by the offset between the
    // workstation's and the server's time zones; as text the server stores it as it stands.
    if (def.type == FieldType::Timestamp)
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (postgres)
        return v;
    // Only SQLite gets this far; it has no date, time or boolean type of its own.
    switch (def.type) {
    case FieldType::Date:
        return isoDateText(v.toDate());
    case FieldType::Time:
        return timeText(v.toTime());
    case FieldType::Logical:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QVariant bindable(const QVariant &value, bool postgres)
{
    if (value.isNull())
        return value;
    // The value's own type stands in for the field. The definitions made here have an empty name,
    // as toDb looks at nothing but their type.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        refuseNul(value.toString());
        return value;
    case QMetaType::QDate:
        return toDb(FieldDef::date(QString()), value, postgres);
    case QMetaType::QTime:
        return toDb(FieldDef::time(QString()), value, postgres);
    case QMetaType::QDateTime:
        return toDb(FieldDef::timestamp(QString()), value, postgres);
    case QMetaType::Bool:
        return toDb(FieldDef::logical(QString()), value, postgres);
    default:
        return value;
    }
}

FieldType typeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Number;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::Timestamp;
    case QMetaType::Bool:
        return FieldType::Logical;
    // Unlisted types, text among them, become Memo, which fromText passes on unchanged.
    default:
        return FieldType::Memo;
    }
}

QString fold(const QString &text)
{
    // A map by letter, made once from the list, saves searching the list for each character.
    static const QHash<char16_t, QString> map = [] {
        QHash<char16_t, QString> m;
        for (const Folding &f : foldings())
            m.insert(f.letter, f.base);
        return m;
    }();
    QString out;
    // The size is a first estimate: the result can be longer, as "ß" becomes "ss".
    out.reserve(text.size());
    for (QChar ch : text) {
        // Letters A-Z lie 32 below their lower case. Other characters below 0xC0 are not in the
        // list and skip the look-up; an unlisted one above it stays as it is.
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            out += QChar(c + 32);
        else if (c < 0xC0)
            out += ch;
        else if (const auto it = map.constFind(c); it != map.constEnd())
            out += *it;
        else
            out += ch;
    }
    return out;
}

int foldingCount()
{
    return int(foldings().size());
}

QString foldExpression(const QString &columnSql, bool postgres, int first, int count)
{
    // A negative count means up to the end of the list, and a count that runs past the end is cut
    // off there.
    const int end = count < 0 ? foldingCount() : std::min(foldingCount(), first + count);
    QString e = columnSql;
    // The step that starts at 0 also lowers A-Z; a later step adds replacements alone, so a
    // folding in steps needs the first one as well.
    if (first == 0)
        e = postgres ? QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')")
                           .arg(columnSql)
                     : QStringLiteral("lower(%1)").arg(columnSql);
    // Each round wraps the expression so far: on SQLite, two letters from 0 over a column x give
    // replace(replace(lower(x), 'À', 'a'), 'Á', 'a'). The three texts go into one arg call, so a
    // %2 or %3 inside the expression is not taken for a place to fill.
    for (int i = first; i < end; ++i)
        e = QStringLiteral("replace(%1, '%2', '%3')")
                .arg(e, QString(QChar(foldings()[i].letter)), foldings()[i].base);
    return e;
}

} // namespace DbValue
