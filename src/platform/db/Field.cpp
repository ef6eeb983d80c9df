#include "Field.h"

#include "Database.h"

#include <QRegularExpression>
#include <cmath>

Field Dataset::field(const QString &name)
{
    const int i = findField(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, i);
}

Field Dataset::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index out of range"));
    return Field(this, index);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < fieldCount(); ++i)
        names << fieldDef(i).name;
    return names;
}

namespace
{

QString withDecimalComma(double v, int decimals, bool thousands)
{
    QString s = QString::number(std::abs(v), 'f', decimals);
    QString intPart = s.section(u'.', 0, 0);
    const QString frac = s.contains(u'.') ? s.section(u'.', 1) : QString();
    if (thousands)
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u'.');
    QString out = intPart;
    if (!frac.isEmpty())
        out += u',' + frac;
    const bool negative = v < 0 && out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? u'-' + out : out;
}

// Display formats of the kind "0.00", "#,##0.00" or "0": decimals after the point,
// thousands separators when the format has a comma.
QString formatNumber(const QString &format, double v)
{
    const QString f = format.section(u';', 0, 0);
    const int point = f.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < f.size() && (f[i] == u'0' || f[i] == u'#'); ++i)
            ++decimals;
    return withDecimalComma(v, decimals, f.contains(u','));
}

QString plainNumber(double v)
{
    QString s = QString::number(v, 'g', 15);
    if (s.contains(u'e'))
        s = QString::number(v, 'f', 6);
    return s.replace(u'.', u',');
}

} // namespace

QString Field::formatValue(const FieldDef &def, const QVariant &value, bool useDisplayFormat)
{
    if (value.isNull())
        return {};
    switch (def.type) {
    case FieldType::Number:
        if (useDisplayFormat && !def.displayFormat.isEmpty())
            return formatNumber(def.displayFormat, value.toDouble());
        return plainNumber(value.toDouble());
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Timestamp:
        return value.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    case FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (useDisplayFormat && !def.displayFormat.isEmpty())
            return formatNumber(def.displayFormat, value.toDouble());
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

QString Field::asString() const
{
    return formatValue(def(), value(), false);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (def().isText())
        return Database::fromDb(FieldDef::number(QString()), v).toDouble();
    return v.toDouble();
}

int Field::asInteger() const
{
    return static_cast<int>(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (def().type == FieldType::Number || def().isText())
        return static_cast<qint64>(std::llround(asFloat()));
    return v.toLongLong();
}

QDate Field::asDate() const
{
    const QVariant v = Database::fromDb(FieldDef::date(QString()), value());
    return v.isNull() ? QDate() : v.toDate();
}

QTime Field::asTime() const
{
    const QVariant v = Database::fromDb(FieldDef::time(QString()), value());
    return v.isNull() ? QTime() : v.toTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = Database::fromDb(FieldDef::timestamp(QString()), value());
    return v.isNull() ? QDateTime() : v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = Database::fromDb(FieldDef::logical(QString()), value());
    return !v.isNull() && v.toBool();
}

QString Field::displayText() const
{
    return formatValue(def(), value(), true);
}
