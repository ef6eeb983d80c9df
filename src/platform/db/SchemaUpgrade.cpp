#include "platform/db/SchemaUpgrade.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"

#include <algorithm>

namespace
{

const QString ProbeName = QStringLiteral("rovena_probe");
const QString NewPrefix = QStringLiteral("rovena_new_");

// Index names carry the name of the table they were made on; the comparison leaves it out.
QString indexEntry(const QString &table, QString name, bool unique, const QStringList &fields)
{
    const QString prefix = table + u'_';
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        name = name.mid(prefix.size());
    return QStringLiteral("%1:%2:%3").arg(name, unique ? QStringLiteral("u") : QStringLiteral("-"),
                                          fields.join(u','));
}

SchemaUpgrade::Structure readSqlite(Database &db, const QString &table, const QString &schema)
{
    SchemaUpgrade::Structure s;
    QList<QPair<int, QString>> key;
    for (const SqlRow &r : db.select(QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?, ?)"),
                                     {table, schema})) {
        s.columns.append({r[0].toString(), r[1].toString().toUpper(), r[3].toInt() >= 2});
        if (r[2].toInt() > 0)
            key.append({r[2].toInt(), r[0].toString()});
    }
    if (s.columns.isEmpty())
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(table));
    std::sort(key.begin(), key.end());
    for (const auto &k : key)
        s.primaryKey << k.second;
    for (const SqlRow &ix :
         db.select(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?, ?)"), {table, schema})) {
        if (ix[2].toString() == u"pk")
            continue;
        QStringList fields;
        for (const SqlRow &c :
             db.select(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"), {ix[0], schema}))
            fields << c[0].toString();
        s.indexes << indexEntry(table, ix[0].toString(), ix[1].toInt() != 0, fields);
    }
    s.indexes.sort();
    return s;
}

SchemaUpgrade::Structure readPostgres(Database &db, const QString &qualified, const QString &table)
{
    const QVariant oid = db.selectValue(QStringLiteral("SELECT to_regclass(?)::oid"), {qualified});
    if (oid.isNull())
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(table));
    SchemaUpgrade::Structure s;
    for (const SqlRow &r : db.select(QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) || "
                                                    "CASE WHEN attidentity <> '' THEN ' identity' ELSE '' END, "
                                                    "attgenerated <> '' FROM pg_attribute WHERE attrelid = ? "
                                                    "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                                     {oid}))
        s.columns.append({r[0].toString(), r[1].toString().toUpper(), r[2].toBool()});
    const QString fieldsOf = QStringLiteral(
        "array_to_string(ARRAY(SELECT a.attname FROM unnest(i.indkey) WITH ORDINALITY AS k(n, o) "
        "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n ORDER BY k.o), ',')");
    for (const SqlRow &r : db.select(QStringLiteral("SELECT c.relname, i.indisunique, i.indisprimary, %1 FROM "
                                                    "pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE "
                                                    "i.indrelid = ?")
                                         .arg(fieldsOf),
                                     {oid})) {
        const QStringList fields = r[3].toString().split(u',', Qt::SkipEmptyParts);
        if (r[2].toBool())
            s.primaryKey = fields;
        else
            s.indexes << indexEntry(table, r[0].toString(), r[1].toBool(), fields);
    }
    s.indexes.sort();
    return s;
}

bool wholeNumber(FieldType t)
{
    return t == FieldType::Short || t == FieldType::Integer || t == FieldType::AutoInc;
}

// The value of an old column as the new field takes it. A text that is no number does not
// convert; neither does a text longer than the new field.
QString converted(Database &db, const QString &oldTable, const QString &column, const FieldDef &to)
{
    const QString c = q(column);
    if (to.type == FieldType::String && to.size > 0) {
        const int tooLong = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(CAST(%2 AS TEXT)) > ?")
                                               .arg(q(oldTable), c),
                                           {to.size})
                                .toInt();
        if (tooLong > 0)
            throw DatabaseError(QStringLiteral("Veld %1: %2 waarde(n) langer dan %3 tekens")
                                    .arg(to.name)
                                    .arg(tooLong)
                                    .arg(to.size));
    }
    if (!db.isPostgres()) {
        if (to.type == FieldType::Number || wholeNumber(to.type)) {
            const int bad = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE typeof(%2) = 'text' AND "
                                                          "(TRIM(%2) = '' OR TRIM(%2) GLOB '*[^0-9.eE+-]*')")
                                               .arg(q(oldTable), c))
                                .toInt();
            if (bad > 0)
                throw DatabaseError(
                    QStringLiteral("Veld %1: %2 waarde(n) zijn geen getal").arg(to.name).arg(bad));
            return QStringLiteral("CAST(%1 AS %2)").arg(c, wholeNumber(to.type) ? u"INTEGER" : u"REAL");
        }
        if (to.isText())
            return QStringLiteral("CAST(%1 AS TEXT)").arg(c);
        return c;
    }
    if (to.isText())
        return QStringLiteral("CAST(%1 AS TEXT)").arg(c); // the column's own size checks the length
    if (to.type == FieldType::AutoInc)
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(c);
    return QStringLiteral("CAST(%1 AS %2)").arg(c, db.columnType(to, false));
}

} // namespace

namespace SchemaUpgrade
{

Structure read(Database &db, const QString &table)
{
    return db.isPostgres() ? readPostgres(db, q(table), table) : readSqlite(db, table, QStringLiteral("main"));
}

Structure expected(Database &db, const TableDef &def)
{
    TableDef probe = def.renamed(ProbeName);
    db.createScratchTable(probe);
    Structure s;
    try {
        s = db.isPostgres() ? readPostgres(db, QStringLiteral("pg_temp.") + q(ProbeName), ProbeName)
                            : readSqlite(db, ProbeName, QStringLiteral("temp"));
    } catch (...) {
        db.dropScratchTable(ProbeName);
        throw;
    }
    db.dropScratchTable(ProbeName);
    return s;
}

bool needsUpgrade(Database &db, const TableDef &def)
{
    if (!db.tableExists(def.name))
        return true;
    const Structure actual = read(db, def.name);
    return !(actual == expected(db, def));
}

bool hasForeignKeys(Database &db, const QString &table)
{
    if (db.isPostgres())
        return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' AND "
                                             "(conrelid = to_regclass(?) OR confrelid = to_regclass(?))"),
                              {q(table), q(table)})
                   .toInt() > 0;
    // A table that others refer to counts as well: rebuilding it would leave their references
    // pointing at a dropped table, which PostgreSQL refuses and SQLite allows without a word.
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                                         "WHERE m.type = 'table' AND (m.name = ? COLLATE NOCASE OR "
                                         "f.\"table\" = ? COLLATE NOCASE)"),
                          {table, table})
               .toInt() > 0;
}

void rebuild(Database &db, const TableDef &def)
{
    const Structure old = read(db, def.name);
    const QString newName = NewPrefix + def.name;
    db.dropTable(newName);
    // Made whole, for the folded copies its case-blind indexes need; the indexes themselves are
    // made again once the rows are in, under the table's own name.
    db.createTable(def.renamed(newName));
    for (const IndexDef &ix : def.indexes)
        db.exec(QStringLiteral("DROP INDEX %1").arg(q(newName + u'_' + ix.name)));

    QStringList into, from;
    for (const Column &c : old.columns) {
        if (c.generated)
            continue;
        const FieldDef *f = def.field(c.name);
        if (!f)
            continue;
        into << q(f->name);
        from << converted(db, def.name, c.name, *f);
    }
    if (!into.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(q(newName), into.join(u", "), from.join(u", "), q(def.name)));
    db.dropTable(def.name);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(newName), q(def.name)));
    db.forgetPreparedStatements();
    db.createIndexes(def);
    if (db.isPostgres()) {
        // Rows moved with their numbers: the number generator goes on after the highest.
        QStringList generated;
        for (const FieldDef &f : def.fields)
            if (f.type == FieldType::AutoInc)
                generated << f.name;
        if (def.primaryKey.isEmpty())
            generated << hiddenKeyName();
        for (const QString &col : generated)
            db.select(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) "
                                     "FROM %2")
                          .arg(q(col), q(def.name)),
                      {q(def.name), col});
    }
}

} // namespace SchemaUpgrade
