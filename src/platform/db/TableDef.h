#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class FieldType { String, Number, Short, Integer, Date, Time, Timestamp, Logical, Memo, AutoInc };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters, for String fields
    QString displayFormat; // e.g. "0.00"; used by grids and Field::displayText()

    static FieldDef text(const QString &name, int size) { return {name, FieldType::String, size, {}}; }
    static FieldDef number(const QString &name, const QString &format = {})
    {
        return {name, FieldType::Number, 0, format};
    }
    static FieldDef shortInt(const QString &name) { return {name, FieldType::Short, 0, {}}; }
    static FieldDef integer(const QString &name) { return {name, FieldType::Integer, 0, {}}; }
    static FieldDef date(const QString &name) { return {name, FieldType::Date, 0, {}}; }
    static FieldDef time(const QString &name) { return {name, FieldType::Time, 0, {}}; }
    static FieldDef timestamp(const QString &name) { return {name, FieldType::Timestamp, 0, {}}; }
    static FieldDef logical(const QString &name) { return {name, FieldType::Logical, 0, {}}; }
    static FieldDef memo(const QString &name) { return {name, FieldType::Memo, 0, {}}; }
    static FieldDef autoInc(const QString &name) { return {name, FieldType::AutoInc, 0, {}}; }

    bool isText() const { return type == FieldType::String || type == FieldType::Memo; }
    bool isWholeNumber() const
    {
        return type == FieldType::Short || type == FieldType::Integer || type == FieldType::AutoInc;
    }
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool caseInsensitive = false;
    bool unique = false;
    // On UPPER() of its text fields: serves a key matched whatever its case,
    // UPPER("ArtikelNr") = UPPER(?), which neither the raw nor the folded column can.
    bool upperCase = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QStringList primaryKey; // empty: the layer adds a hidden row number as key
    QList<IndexDef> indexes;
    // Made when a shop's data folder is set up, never at start-up: the program uses the table only
    // where it exists.
    bool optional = false;

    int fieldIndex(const QString &fieldName) const; // case-insensitive; -1 when absent
    const FieldDef *field(const QString &fieldName) const;
    const IndexDef *index(const QString &indexName) const;
    TableDef renamed(const QString &newName) const
    {
        TableDef copy = *this;
        copy.name = newName;
        return copy;
    }
};

// The column that keys a table declared without primary key.
inline const QString &hiddenKeyName()
{
    static const QString name = QStringLiteral("__row");
    return name;
}

// Case-insensitive indexes order by a folded copy of their text fields (DbValue::fold), a column
// the engine computes itself from built-in functions, so the stock sqlite3 tool can read, check
// and even write the file.
QString foldedColumnName(const QString &fieldName);
QStringList foldedFields(const TableDef &def); // text fields of case-insensitive indexes

// Each subsystem declares its tables once; forms and Database find them by name.
namespace TableDefs
{
void add(const TableDef &def);             // replaces a definition of the same name
const TableDef *find(const QString &name); // case-insensitive; nullptr when unknown
QList<TableDef> all();
} // namespace TableDefs
