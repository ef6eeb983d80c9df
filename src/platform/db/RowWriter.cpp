#include "platform/db/RowWriter.h"

#include "platform/core/Money.h"

#include <QStringList>

namespace RowWriter
{

namespace
{

const TableDef &definition(Database &db, const QString &table)
{
    const TableDef *def = db.tableDef(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    return *def;
}

const FieldDef &fieldOf(const TableDef &def, const QString &field)
{
    const FieldDef *f = def.field(field);
    if (!f)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return *f;
}

// "a = ? AND b = ?" with its parameters appended.
QString conditions(Database &db, const TableDef &def, const FieldValues &where, QVariantList &params)
{
    QStringList parts;
    for (const auto &[name, value] : where) {
        const FieldDef &f = fieldOf(def, name);
        parts << Database::quoteIdentifier(f.name) + QStringLiteral(" = ?");
        params << db.toDb(f, stored(f, value));
    }
    return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
}

} // namespace

QVariant stored(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return value;
    if (def.type == FieldType::Number)
        return Money::round(value.toDouble());
    if (def.type == FieldType::String && def.size > 0) {
        const QString text = value.toString();
        return text.size() > def.size ? text.left(def.size) : text;
    }
    return value;
}

QString column(Database &db, const QString &table, const QString &field)
{
    return Database::quoteIdentifier(fieldOf(definition(db, table), field).name);
}

void insert(Database &db, const QString &table, const FieldValues &values)
{
    const TableDef &def = definition(db, table);
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[name, value] : values) {
        const FieldDef &f = fieldOf(def, name);
        columns << Database::quoteIdentifier(f.name);
        marks << QStringLiteral("?");
        params << db.toDb(f, stored(f, value));
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Database::quoteIdentifier(def.name), columns.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            params);
}

int update(Database &db, const QString &table, const FieldValues &values, const FieldValues &where)
{
    const TableDef &def = definition(db, table);
    QStringList sets;
    QVariantList params;
    for (const auto &[name, value] : values) {
        const FieldDef &f = fieldOf(def, name);
        sets << Database::quoteIdentifier(f.name) + QStringLiteral(" = ?");
        params << db.toDb(f, stored(f, value));
    }
    if (sets.isEmpty())
        return 0;
    const QString condition = conditions(db, def, where, params);
    return db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(Database::quoteIdentifier(def.name), sets.join(QStringLiteral(", ")), condition),
                   params);
}

int remove(Database &db, const QString &table, const FieldValues &where)
{
    const TableDef &def = definition(db, table);
    QVariantList params;
    const QString condition = conditions(db, def, where, params);
    return db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(Database::quoteIdentifier(def.name), condition),
        params);
}

bool exists(Database &db, const QString &table, const FieldValues &where)
{
    const TableDef &def = definition(db, table);
    QVariantList params;
    const QString condition = conditions(db, def, where, params);
    return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                          .arg(Database::quoteIdentifier(def.name), condition),
                      params)
                .isEmpty();
}

} // namespace RowWriter
