/*
 * Gives access to a dataset's fields by name or index and reads their values as a wanted type or
 * as text. A Field holds just the dataset's pointer and an index and asks the dataset again at
 * each reading, so it follows the current record and must not outlive the dataset. The typed
 * readers turn NULL into a neutral value; asString and displayText share formatValue.
 */
#include "platform/db/Field.h"

#include "platform/db/Database.h"
#include "platform/core/DutchFormat.h"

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
    // The names come in index order, so a position in this list is also valid for field(int).
    QStringList names;
    for (int i = 0; i < fieldCount(); ++i)
        names << fieldDef(i).name;
    return names;
}

namespace
{

QString plainNumber(double v)
{
    return DutchFormat::formatFloat(QString(), v);
}

} // namespace

// The display format counts for number and whole-number fields, and only when asked for:
// displayText asks, asString does not.
QString Field::formatValue(const FieldDef &def, const QVariant &value, bool useDisplayFormat)
{
    if (value.isNull())
        return {};
    switch (def.type) {
    case FieldType::Number:
        if (useDisplayFormat && !def.displayFormat.isEmpty())
            return DutchFormat::formatFloat(def.displayFormat, value.toDouble());
        return plainNumber(value.toDouble());
    case FieldType::Date:
        return DutchFormat::date(value.toDate());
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
            return DutchFormat::formatFloat(def.displayFormat, value.toDouble());
        // Without a display format the whole number is written directly, not by way of a double.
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
    // A value beyond the range of int does not survive this cast; asLargeInt keeps it.
    return static_cast<int>(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Numbers and text are rounded to the nearest whole number, halves away from zero: 2.5 gives
    // 3.
    if (def().type == FieldType::Number || def().isText())
        return static_cast<qint64>(std::llround(asFloat()));
    return v.toLongLong();
}

QDate Field::asDate() const
{
    // The temporary definition asks for a date whatever the field's own type is; the time, moment
    // and logical readers work the same way.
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
