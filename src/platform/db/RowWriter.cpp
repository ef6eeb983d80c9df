#include "platform/db/RowWriter.h"

#include "platform/core/Money.h"
#include "platform/db/DbValue.h"

#include <QStringList>
#include <unordered_map>

namespace
{

// A statement's text depends only on the table, the kind of write and the fields named, so it is
// built once per connection and then found again by those names: the till writes the same line
// many times a minute. An entry remembers where its fields stand in the table's definition; when the
// definition no longer has those names there (a structure upgraded, a scratch table made again),
// the entry is built afresh, and a field the table lost is refused as before.
struct WriterStatements {
    enum class Kind : char { Insert, Update, Remove, Exists };
    struct Entry {
        const Database *db;         // the connection it was built for
        quint64 generation;         // and its server connection (connectionGeneration)
        bool postgres;              // and its engine, so that no engine takes another's text
        Kind kind;
        QString table;              // as the caller named it
        QStringList names;          // the fields as the caller named them: values, then conditions
        const TableDef *def;        // the definition it was built on
        QString defName;            // its name then
        QList<int> positions;       // of those fields in def.fields
        QStringList declared;       // def.fields' names at those positions when it was built
        QString sql;
    };
    std::unordered_multimap<size_t, Entry> entries;
};

// Kept per thread, so that connections of other threads never wait for it. A connection that
// closed may leave entries behind: they are found only by a connection at the same address on the
// same engine, whose text they give alike, and the whole set starts afresh past a limit.
WriterStatements &writerStatements()
{
    thread_local WriterStatements statements;
    constexpr size_t Limit = 1024;
    if (statements.entries.size() >= Limit)
        statements.entries.clear();
    return statements;
}

} // namespace

namespace RowWriter
{

namespace
{

using Statements = WriterStatements;
using Kind = Statements::Kind;

const TableDef &definition(Database &db, const QString &table)
{
    const TableDef *def = db.tableDef(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    return *def;
}

int positionOf(const TableDef &def, const QString &field)
{
    const int i = def.fieldIndex(field);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return i;
}

size_t shapeHash(const Database &db, Kind kind, const QString &table, const FieldValues &values,
                 const FieldValues &where)
{
    size_t h = qHash(table, qHash(quintptr(&db), size_t(kind)));
    for (const auto &[name, value] : values)
        h = qHash(name, h * 31);
    h = qHash(values.size(), h);
    for (const auto &[name, value] : where)
        h = qHash(name, h * 31);
    return h;
}

bool sameShape(const Statements::Entry &e, const Database &db, Kind kind, const QString &table,
               const FieldValues &values, const FieldValues &where)
{
    if (e.db != &db || e.postgres != db.isPostgres() || e.kind != kind || e.names.size() != values.size() + where.size() || e.table != table)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (e.names[i] != values[i].first)
            return false;
    for (qsizetype i = 0; i < where.size(); ++i)
        if (e.names[values.size() + i] != where[i].first)
            return false;
    return true;
}

// The entry still matches the table's definition: the same names at the same places.
bool stillDeclared(const Statements::Entry &e, const TableDef &def)
{
    if (e.def != &def || e.defName != def.name)
        return false;
    for (qsizetype i = 0; i < e.positions.size(); ++i) {
        const int at = e.positions[i];
        if (at >= def.fields.size() || def.fields[at].name != e.declared[i])
            return false;
    }
    return true;
}

// "a = ?, b = ?" or "a = ? AND b = ?" of the fields at positions [from, to).
QString assignments(const TableDef &def, const QList<int> &positions, qsizetype from, qsizetype to,
                    const QString &separator)
{
    QStringList parts;
    for (qsizetype i = from; i < to; ++i)
        parts << Database::quoteIdentifier(def.fields[positions[i]].name) + QStringLiteral(" = ?");
    return parts.join(separator);
}

QString buildSql(Kind kind, const TableDef &def, const QList<int> &positions, qsizetype valueCount)
{
    const QString table = Database::quoteIdentifier(def.name);
    const qsizetype all = positions.size();
    QString condition = assignments(def, positions, valueCount, all, QStringLiteral(" AND "));
    if (condition.isEmpty())
        condition = QStringLiteral("1 = 1");
    switch (kind) {
    case Kind::Insert: {
        QStringList columns, marks;
        for (qsizetype i = 0; i < valueCount; ++i) {
            columns << Database::quoteIdentifier(def.fields[positions[i]].name);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    case Kind::Update:
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table, assignments(def, positions, 0, valueCount, QStringLiteral(", ")), condition);
    case Kind::Remove:
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition);
    case Kind::Exists:
        return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, condition);
    }
    return {};
}

// What Database::toDb gives for the value as stored(): at once for the values a service writes on
// every line (a text, an amount, a whole number), through both otherwise.
QVariant storedForDb(const FieldDef &f, const QVariant &value, bool postgres)
{
    const int type = value.metaType().id();
    switch (f.type) {
    case FieldType::String:
        if (type == QMetaType::QString && !value.isNull()) {
            const QString &text = *static_cast<const QString *>(value.constData());
            return f.size > 0 && text.size() > f.size ? QVariant(text.left(f.size)) : value;
        }
        break;
    case FieldType::Number:
        if ((type == QMetaType::Double || type == QMetaType::Int) && !value.isNull())
            return QVariant(Money::round(value.toDouble()));
        break;
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (type == QMetaType::Int && !value.isNull())
            return QVariant(qlonglong(*static_cast<const int *>(value.constData())));
        if (type == QMetaType::LongLong && !value.isNull())
            return value;
        break;
    default:
        break;
    }
    return DbValue::toDb(f, stored(f, value), postgres);
}

// The statement of that shape with its parameters, values then conditions, as they are stored.
struct Prepared {
    QString sql;
    QVariantList params;
};

Prepared prepare(Database &db, Kind kind, const QString &table, const FieldValues &values,
                 const FieldValues &where = {})
{
    const TableDef &def = definition(db, table);
    Statements &statements = writerStatements();
    const size_t hash = shapeHash(db, kind, table, values, where);
    Statements::Entry *entry = nullptr;
    auto [from, to] = statements.entries.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (sameShape(it->second, db, kind, table, values, where)) {
            entry = &it->second;
            break;
        }
    // Built afresh on a new connection that took a lost one's place, as on a new structure.
    if (!entry || entry->generation != db.connectionGeneration() || !stillDeclared(*entry, def)) {
        Statements::Entry made{
            &db, db.connectionGeneration(), db.isPostgres(), kind, table, {}, &def, def.name, {}, {}, {}};
        for (const auto &[name, value] : values) {
            made.names << name;
            made.positions << positionOf(def, name);
        }
        for (const auto &[name, value] : where) {
            made.names << name;
            made.positions << positionOf(def, name);
        }
        for (const int at : made.positions)
            made.declared << def.fields[at].name;
        made.sql = buildSql(kind, def, made.positions, values.size());
        if (entry)
            *entry = std::move(made);
        else
            entry = &statements.entries.emplace(hash, std::move(made))->second;
    }
    Prepared out{entry->sql, {}};
    out.params.reserve(entry->positions.size());
    qsizetype i = 0;
    const bool postgres = db.isPostgres();
    for (const FieldValues *list : {&values, &where})
        for (const auto &[name, value] : *list)
            out.params << storedForDb(def.fields[entry->positions[i++]], value, postgres);
    return out;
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
    const TableDef &def = definition(db, table);
    return Database::quoteIdentifier(def.fields[positionOf(def, field)].name);
}

void insert(Database &db, const QString &table, const FieldValues &values)
{
    const Prepared statement = prepare(db, Kind::Insert, table, values);
    db.exec(statement.sql, statement.params);
}

int update(Database &db, const QString &table, const FieldValues &values, const FieldValues &where)
{
    if (values.isEmpty()) {
        definition(db, table);
        return 0;
    }
    const Prepared statement = prepare(db, Kind::Update, table, values, where);
    return db.exec(statement.sql, statement.params);
}

int remove(Database &db, const QString &table, const FieldValues &where)
{
    const Prepared statement = prepare(db, Kind::Remove, table, {}, where);
    return db.exec(statement.sql, statement.params);
}

bool exists(Database &db, const QString &table, const FieldValues &where)
{
    const Prepared statement = prepare(db, Kind::Exists, table, {}, where);
    return !db.select(statement.sql, statement.params).isEmpty();
}

} // namespace RowWriter
