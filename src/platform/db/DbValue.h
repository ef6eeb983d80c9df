#pragma once

#include "platform/db/TableDef.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// The one place where values cross between the program and the engines: what a field holds in
// the program (QDate, bool, double, ...), what each engine stores, and the case- and accent-blind
// form that look-ups compare. Table, Query and TableModel all convert through here.
namespace DbValue
{
// A stored or typed value as the field's type in the program; NULL stays NULL, and a value that
// already has the field's type passes unchanged.
QVariant fromDb(const FieldDef &def, const QVariant &value);
// Whether value is not NULL and already of the type the program holds for the field.
bool hasProgramType(const FieldDef &def, const QVariant &value);
// A value as the engine stores it for that field (dates, times and logicals as text and 0/1 on
// SQLite, moments as local wall-clock text on both).
QVariant toDb(const FieldDef &def, const QVariant &value, bool postgres);
// A bound value without a field (a query parameter): dates, times, moments and logicals are
// stored as toDb stores them, so a parameter compares with what the tables hold. Throws
// DatabaseError for text with a NUL character, which no engine keeps whole.
QVariant bindable(const QVariant &value, bool postgres);
// A whole number or a number as a value holds it: read straight from an integer or a double,
// through QVariant's general conversion (some hundreds of instructions) only otherwise, for
// code that reads many rows.
inline qint64 wholeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    default:
        return value.toLongLong();
    }
}
inline double numberOf(const QVariant &value)
{
    return value.typeId() == QMetaType::Double ? *static_cast<const double *>(value.constData()) : value.toDouble();
}
// How a text file from another program writes numbers and dates.
struct TextFormat {
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
    QChar decimalSeparator = u',';
    QChar dateSeparator = u'-';
    DateOrder dateOrder = DateOrder::DayMonthYear;
};
// A field's value from such text: text fields take it without trailing blanks, memos exactly, other
// types read it trimmed, and
// empty text is NULL. Numbers have no thousands separators; whole numbers starting with "$" are
// hexadecimal; a year of one or two digits falls in the fifty years around today's. nullopt when
// the text is no value of the field's type (letters in a number, 30 February, a short integer
// beyond its range).
std::optional<QVariant> fromText(const FieldDef &def, const QString &text, const TextFormat &format);
// The field type for a column that no table definition describes, from the driver's type.
FieldType typeOf(QMetaType type);

// Case- and accent-blind form of a text: A-Z to lower case and the letters with diacritics of
// Western European text (the Windows-1252 letters) to their base letters ("É" -> "e", "ß" -> "ss").
QString fold(const QString &text);
// The same folding as an SQL expression over a column, built from functions every engine and
// the stock sqlite3 tool have: A-Z to lower case (SQLite's lower(), which stops at Z; on PostgreSQL
// translate(), as its lower() follows the server's locale and would lower "Ł" as well), then one
// replace() per letter, for the letters [first, first + count) of foldingCount(). SQLite's parser
// takes some twenty nested calls, so there the folding is written in steps of FoldStep letters.
int foldingCount();
constexpr int FoldStep = 16;
QString foldExpression(const QString &columnSql, bool postgres, int first = 0, int count = -1);
} // namespace DbValue
