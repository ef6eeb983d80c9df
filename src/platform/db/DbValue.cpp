#include "DbValue.h"

#include "DbError.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
QDate parseDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd-MM-yyyy"));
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
    QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return t;
}

QDateTime parseDateTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    return dt;
}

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
    static const std::vector<Folding> list = [] {
        std::vector<Folding> out;
        const QHash<char16_t, QString> special = {
            {u'Æ', QStringLiteral("ae")}, {u'æ', QStringLiteral("ae")}, {u'Œ', QStringLiteral("oe")},
            {u'œ', QStringLiteral("oe")}, {u'ß', QStringLiteral("ss")}, {u'Ø', QStringLiteral("o")},
            {u'ø', QStringLiteral("o")},  {u'Ð', QStringLiteral("d")},  {u'ð', QStringLiteral("d")},
            {u'Þ', QStringLiteral("th")}, {u'þ', QStringLiteral("th")}};
        std::vector<char16_t> letters;
        for (char16_t c = 0xC0; c <= 0xFF; ++c)
            if (c != 0xD7 && c != 0xF7)
                letters.push_back(c);
        for (char16_t c : {u'Š', u'š', u'Ž', u'ž', u'Ÿ', u'Œ', u'œ'})
            letters.push_back(c);
        for (char16_t c : letters) {
            QString base = special.value(c);
            if (base.isEmpty()) {
                const QString d = QChar(c).decomposition();
                base = (d.isEmpty() ? QString(QChar(c)) : d.left(1)).toLower();
            }
            out.push_back({c, base});
        }
        return out;
    }();
    return list;
}
std::optional<QDate> dateFromText(const QString &text, const DbValue::TextFormat &format)
{
    const QStringList parts = text.split(format.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.size() > 4)
            return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        numbers[i] = p.toInt();
    }
    using Order = DbValue::TextFormat::DateOrder;
    const int yearAt = format.dateOrder == Order::YearMonthDay ? 0 : 2;
    const int monthAt = format.dateOrder == Order::MonthDayYear ? 0 : 1;
    const int dayAt = format.dateOrder == Order::DayMonthYear ? 0 : format.dateOrder == Order::MonthDayYear ? 1 : 2;
    int year = numbers[yearAt];
    if (parts[yearAt].size() <= 2) {
        const int first = QDate::currentDate().year() - 50;
        year = first - first % 100 + year;
        if (year < first)
            year += 100;
    }
    const QDate d(year, numbers[monthAt], numbers[dayAt]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<qint64> wholeFromText(const QString &text)
{
    bool ok = false;
    qint64 v;
    const bool negative = text.startsWith(u'-');
    const QString digits = negative ? text.mid(1) : text;
    if (digits.startsWith(u'$'))
        v = digits.mid(1).toLongLong(&ok, 16);
    else
        v = digits.toLongLong(&ok, 10);
    if (!ok || digits.startsWith(u'+') || digits.startsWith(u'-'))
        return std::nullopt;
    return negative ? -v : v;
}

} // namespace

namespace DbValue
{

std::optional<QVariant> fromText(const FieldDef &def, const QString &text, const TextFormat &format)
{
    if (def.type == FieldType::Memo)
        return QVariant(text);
    if (def.type == FieldType::String) {
        // A text field keeps its leading blanks and, as the old engine's did, no trailing ones.
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ')
            --end;
        return QVariant(text.left(end));
    }
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::Number: {
        QString s = t;
        if (format.decimalSeparator != u'.') {
            if (s.contains(u'.'))
                return std::nullopt;
            s.replace(format.decimalSeparator, u'.');
        }
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const std::optional<qint64> v = wholeFromText(t);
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
        QTime tm = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!tm.isValid())
            return std::nullopt;
        return tm;
    }
    case FieldType::Timestamp: {
        const QString datePart = t.section(u' ', 0, 0);
        const QString timePart = t.section(u' ', 1).trimmed();
        const std::optional<QDate> d = dateFromText(datePart, format);
        if (!d)
            return std::nullopt;
        if (timePart.isEmpty())
            return d->startOfDay();
        const std::optional<QVariant> tm = fromText(FieldDef::time(QString()), timePart, format);
        if (!tm)
            return std::nullopt;
        return QDateTime(*d, tm->toTime());
    }
    case FieldType::Logical: {
        const QString s = t.toLower();
        if (s == u"1" || s == u"true" || s == u"t" || s == u"ja" || s == u"j" || s == u"yes" || s == u"y")
            return true;
        if (s == u"0" || s == u"false" || s == u"f" || s == u"nee" || s == u"n" || s == u"no")
            return false;
        return std::nullopt;
    }
    default:
        return QVariant(t);
    }
}

QVariant fromDb(const FieldDef &def, const QVariant &value)
{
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
        if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int)
            return value.toLongLong();
        return static_cast<qint64>(std::llround(parseNumber(value)));
    case FieldType::Date: {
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
    switch (def.type) {
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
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
    default:
        return FieldType::Memo;
    }
}

QString fold(const QString &text)
{
    static const QHash<char16_t, QString> map = [] {
        QHash<char16_t, QString> m;
        for (const Folding &f : foldings())
            m.insert(f.letter, f.base);
        return m;
    }();
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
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

QString foldExpression(const QString &columnSql, int first, int count)
{
    const int end = count < 0 ? foldingCount() : std::min(foldingCount(), first + count);
    QString e = first == 0 ? QStringLiteral("lower(%1)").arg(columnSql) : columnSql;
    for (int i = first; i < end; ++i)
        e = QStringLiteral("replace(%1, '%2', '%3')")
                .arg(e, QString(QChar(foldings()[i].letter)), foldings()[i].base);
    return e;
}

} // namespace DbValue
