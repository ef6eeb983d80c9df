/*
 * Compares a table's structure in the engine's catalogue with the one its definition gives, and
 * changes the table where they differ. read and expected both yield a Structure, and plain
 * equality of the two decides, so both sides must spell types, index entries and column order
 * alike. A difference in spelling alone would make needsUpgrade ask for work on a sound table.
 * upgrade takes the same two structures and either replaces single indexes or hands over to
 * rebuild, which copies the rows through a second table under a working name.
 */
#include "platform/db/SchemaUpgrade.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"

#include <QHash>

#include <algorithm>

namespace
{

// Prefix of the working table that rebuild fills. rebuild drops the table of that name before it
// starts, so no lasting table may use the prefix.
const QString NewPrefix = QStringLiteral("rovena_new_");

// Index names carry the name of the table they were made on; the comparison leaves it out.
QString indexEntry(const QString &table, QString name, bool unique, const QStringList &fields)
{
    const QString prefix = table + u'_';
    // A unique index Lev_Key on table Lev with the field LevKey becomes "Key:u:LevKey". A name
    // without the prefix stays whole. Without this cut the same index would compare as different
    // on a table of another name.
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        name = name.mid(prefix.size());
    return QStringLiteral("%1:%2:%3").arg(name, unique ? QStringLiteral("u") : QStringLiteral("-"),
                                          fields.join(u','));
}

// The columns of an index as its statement wrote them: an expression (UPPER("LevKey")) has no
// column name in the catalogue, only in the statement the engine keeps.
QStringList writtenIndexColumns(Database &db, const QString &index, const QString &schema)
{
    // An index the engine made itself for a constraint has a null statement. That reads as an
    // empty text here, finds no bracket and gives an empty list.
    const QString sql =
        db.selectValue(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND name = ?").arg(q(schema)),
                       {index})
            .toString();
    // The column list opens at the first bracket after ON; searching from there passes over the
    // index's own name.
    const int on = sql.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive);
    const int open = on < 0 ? -1 : sql.indexOf(u'(', on);
    const int close = sql.lastIndexOf(u')');
    QStringList columns;
    if (open < 0 || close <= open)
        return columns;
    QString current;
    // Only a comma outside brackets and quotes parts two columns: UPPER("LevKey"), "Nr" gives two,
    // while the comma within COALESCE("A", "B") is met at depth 1 and stays in its column.
    int depth = 0;
    QChar quote;
    for (const QChar c : QStringView(sql).mid(open + 1, close - open - 1)) {
        // Inside quotes, brackets and commas are plain text. A doubled quote closes and reopens at
        // once, so it needs no case of its own.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            columns << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last column has no comma after it to add it to the list.
    columns << current.trimmed();
    return columns;
}

// names: each index entry's name in the engine, for the indexes dropped in place.
SchemaUpgrade::Structure readSqlite(Database &db, const QString &table, const QString &schema,
                                    QHash<QString, QString> *names = nullptr)
{
    SchemaUpgrade::Structure s;
    QList<QPair<int, QString>> key;
    // table_xinfo lists generated columns too, which table_info leaves out; its hidden value is 2
    // or 3 for those. pk is the column's place in the primary key counted from 1, or 0 outside the
    // key.
    for (const SqlRow &r : db.select(QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?, ?)"),
                                     {table, schema})) {
        s.columns.append({r[0].toString(), r[1].toString().toUpper(), r[3].toInt() >= 2});
        if (r[2].toInt() > 0)
            key.append({r[2].toInt(), r[0].toString()});
    }
    if (s.columns.isEmpty())
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(table));
    // Puts the key in key order, which may differ from table order: with A at place 2 and B at
    // place 1 the key is B, A.
    std::sort(key.begin(), key.end());
    for (const auto &k : key)
        s.primaryKey << k.second;
    for (const SqlRow &ix :
         db.select(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?, ?)"), {table, schema})) {
        // The index behind the primary key is already told by primaryKey; listing it would give an
        // entry that expected never makes.
        if (ix[2].toString() == u"pk")
            continue;
        QStringList fields;
        bool expression = false;
        for (const SqlRow &c :
             db.select(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"), {ix[0], schema})) {
            // The engine gives a null name for an expression, which leaves an empty field here to
            // be filled from the statement.
            expression = expression || c[0].isNull();
            fields << c[0].toString();
        }
        if (expression) {
            const QStringList written = writtenIndexColumns(db, ix[0].toString(), schema);
            // Both lists run in index order, so the places match. Plain columns keep the
            // catalogue's name, since the statement's text has them quoted and would not compare
            // equal.
            for (int i = 0; i < fields.size(); ++i)
                if (fields[i].isEmpty())
                    fields[i] = written.value(i);
        }
        s.indexes << indexEntry(table, ix[0].toString(), ix[1].toInt() != 0, fields);
        // Must come before the sort below: until then last() is the entry just added.
        if (names)
            names->insert(s.indexes.last(), ix[0].toString());
    }
    // The catalogue's order of indexes means nothing; sorted lists let equality look at the
    // contents alone.
    s.indexes.sort();
    return s;
}

SchemaUpgrade::Structure readPostgres(Database &db, const QString &qualified, const QString &table,
                                      QHash<QString, QString> *names = nullptr)
{
    // to_regclass gives null for a missing table where a cast to regclass would raise an error and
    // spoil the caller's transaction. It reads its argument as an identifier, so the name comes in
    // quoted to keep its capitals.
    const QVariant oid = db.selectValue(QStringLiteral("SELECT to_regclass(?)::oid"), {qualified});
    if (oid.isNull())
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(table));
    SchemaUpgrade::Structure s;
    // Dropped columns stay in pg_attribute and system columns have numbers below 1; both are left
    // out. format_type adds the size, so a text of 30 reads CHARACTER VARYING(30), and an identity
    // column ends in IDENTITY, as catalogueType spells them.
    for (const SqlRow &r : db.select(QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) || "
                                                    "CASE WHEN attidentity <> '' THEN ' identity' ELSE '' END, "
                                                    "attgenerated <> '' FROM pg_attribute WHERE attrelid = ? "
                                                    "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                                     {oid}))
        s.columns.append({r[0].toString(), r[1].toString().toUpper(), r[2].toBool()});
    // An expression column (UPPER("LevKey")) has no attribute: the engine's text of it. Where
    // empty values sort counts too, since only an index that sorts them as the statement does
    // serves its order.
    const QString fieldsOf = QStringLiteral(
        "array_to_string(ARRAY(SELECT COALESCE(a.attname, pg_get_indexdef(i.indexrelid, k.o::int, true)) || "
        "CASE WHEN (i.indoption[k.o - 1] & 2) <> 0 THEN ' NULLS FIRST' ELSE '' END "
        "FROM unnest(i.indkey) WITH ORDINALITY AS k(n, o) "
        "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n ORDER BY k.o), ',')");
    for (const SqlRow &r : db.select(QStringLiteral("SELECT c.relname, i.indisunique, i.indisprimary, %1 FROM "
                                                    "pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE "
                                                    "i.indrelid = ?")
                                         .arg(fieldsOf),
                                     {oid})) {
        // A comma within an expression is split here as well, but indexEntry joins the parts with
        // the same comma, so the entry keeps its text.
        const QStringList fields = r[3].toString().split(u',', Qt::SkipEmptyParts);
        if (r[2].toBool())
            s.primaryKey = fields;
        else {
            s.indexes << indexEntry(table, r[0].toString(), r[1].toBool(), fields);
            if (names)
                names->insert(s.indexes.last(), r[0].toString());
        }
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
    // The checks run while the column list is put together, before a row is copied, so that the
    // message can name the field and the number of rows.
    const QString c = q(column);
    if (to.type == FieldType::String && to.size > 0) {
        // Measures the value as text, whatever its old type: the number 1234 does not fit a text
        // field of size 3. A null has no length and is not counted.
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
            // SQLite types each value, not the column, and its CAST turns a text such as 'abc'
            // into 0 without an error. Texts that are blank or hold a character outside the
            // pattern are therefore counted first: '12a' is refused, '12.5' is not. Nulls are no
            // text and stay null.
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
    // Identity belongs to the column and is no part of a type that CAST can name.
    if (to.type == FieldType::AutoInc)
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(c);
    // PostgreSQL's CAST fails the whole statement on a text that does not convert, so no count is
    // needed beforehand.
    return QStringLiteral("CAST(%1 AS %2)").arg(c, db.columnType(to, false));
}

// The catalogue's spelling of the column types Database::columnType declares.
QString catalogueType(bool pg, const FieldDef &f)
{
    switch (f.type) {
    case FieldType::String:
        // PostgreSQL accepts no length below 1. SQLite keeps no size here, so a change of size
        // alone does not show as a difference there.
        return pg ? QStringLiteral("CHARACTER VARYING(%1)").arg(qMax(f.size, 1)) : QStringLiteral("TEXT");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    case FieldType::Number:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case FieldType::Short:
        return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::AutoInc:
        return pg ? QStringLiteral("INTEGER IDENTITY") : QStringLiteral("INTEGER");
    case FieldType::Date:
        // SQLite has no date, time or boolean type of its own; those fields are plain TEXT or
        // INTEGER columns there.
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case FieldType::Time:
        return pg ? QStringLiteral("TIME WITHOUT TIME ZONE") : QStringLiteral("TEXT");
    case FieldType::Timestamp:
        return pg ? QStringLiteral("TIMESTAMP WITHOUT TIME ZONE") : QStringLiteral("TEXT");
    case FieldType::Logical:
        return pg ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

// A column name as PostgreSQL writes it back in an index expression: quoted unless plain lower case.
QString pgDeparsed(const QString &name)
{
    // levkey stays as it is; LevKey and 2nd get quotes.
    bool plain = !name.isEmpty() && !name.front().isDigit();
    for (const QChar c : name)
        plain = plain && ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_');
    return plain ? name : q(name);
}

// PostgreSQL keeps at most 63 bytes of a name.
QString engineName(bool pg, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    if (!pg || utf8.size() <= 63)
        return name;
    // Steps back to the start of a character, so none is cut in half. With 62 plain letters and
    // then an é of two bytes, byte 63 is the second half of the é; n goes to 62 and the é is left
    // off whole.
    qsizetype n = 63;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return QString::fromUtf8(utf8.left(n));
}

} // namespace

namespace SchemaUpgrade
{

Structure read(Database &db, const QString &table)
{
    return db.isPostgres() ? readPostgres(db, q(table), table) : readSqlite(db, table, QStringLiteral("main"));
}

namespace
{
// As read, but also fills names. An entry has lost the table's prefix, so the index to drop cannot
// be named from the entry alone.
Structure readWithIndexNames(Database &db, const QString &table, QHash<QString, QString> &names)
{
    return db.isPostgres() ? readPostgres(db, q(table), table, &names)
                           : readSqlite(db, table, QStringLiteral("main"), &names);
}
} // namespace

// Column order counts in the comparison: the hidden key first, then the fields, then the folded
// copies.
Structure expected(Database &db, const TableDef &def)
{
    const bool pg = db.isPostgres();
    Structure s;
    // A table without a primary key gets a hidden numbered column as its key.
    if (def.primaryKey.isEmpty()) {
        s.columns.append({hiddenKeyName(), pg ? QStringLiteral("BIGINT IDENTITY") : QStringLiteral("INTEGER"), false});
        s.primaryKey << hiddenKeyName();
    }
    for (const FieldDef &f : def.fields)
        s.columns.append({f.name, catalogueType(pg, f), false});
    for (const QString &name : foldedFields(def)) {
        if (pg) {
            s.columns.append({foldedColumnName(name), QStringLiteral("TEXT"), true});
            continue;
        }
        // On SQLite the folding is spread over several columns, and the last one carries the plain
        // name. With 60 foldings and a step of 25 the loop runs at 0, 25 and 50 and gives the name
        // with 1, the name with 2, and the name itself.
        for (int first = 0; first < DbValue::foldingCount(); first += DbValue::FoldStep) {
            const bool last = first + DbValue::FoldStep >= DbValue::foldingCount();
            s.columns.append({last ? foldedColumnName(name)
                                   : foldedColumnName(name) + QString::number(first / DbValue::FoldStep + 1),
                              QStringLiteral("TEXT"), true});
        }
    }
    // Takes the field's own spelling, since the key may be declared in other capitals and the
    // comparison minds case.
    for (const QString &k : def.primaryKey)
        s.primaryKey << (def.field(k) ? def.field(k)->name : k);

    const QStringList keyCols = s.primaryKey;
    for (const IndexDef &ix : def.indexes) {
        QStringList fields;
        QStringList used;
        for (const QString &name : ix.fields) {
            const FieldDef *f = def.field(name);
            if (!f)
                throw DatabaseError(QStringLiteral("Unknown field %1 in index %2").arg(name, ix.name));
            const bool folded = ix.caseInsensitive && f->isText();
            QString part = folded ? foldedColumnName(f->name) : f->name;
            // upper takes text, so PostgreSQL writes the cast of a varchar column back into the
            // expression: upper("LevKey"::text). A memo or a folded copy is text already and shows
            // no cast. SQLite keeps the expression as the statement wrote it.
            if (ix.upperCase && f->isText()) {
                if (!pg)
                    part = QStringLiteral("UPPER(%1)").arg(q(part));
                else
                    part = QStringLiteral("upper(%1%2)")
                               .arg(pgDeparsed(part), !folded && f->type == FieldType::String ? u"::text" : u"");
            }
            // A primary key column holds no nulls, so its null order is left at the default.
            if (pg && !keyCols.contains(f->name, Qt::CaseInsensitive))
                part += QStringLiteral(" NULLS FIRST");
            fields << part;
            used << f->name;
        }
        // The rest of the key follows the fields of an index that is not unique: with key Nr, an
        // index on Datum holds Datum,Nr. In a unique index the added key would make each entry
        // distinct and the rule would refuse nothing.
        if (!ix.unique)
            for (const QString &k : keyCols)
                if (!used.contains(k, Qt::CaseInsensitive))
                    fields << k;
        // Cut with the table's name in front, as the engine cuts it, and only then stripped of
        // that name by indexEntry.
        s.indexes << indexEntry(def.name, engineName(pg, def.name + u'_' + ix.name), ix.unique, fields);
    }
    s.indexes.sort();
    return s;
}

bool needsUpgrade(Database &db, const TableDef &def)
{
    if (!db.tableExists(def.name))
        return true;
    const Structure actual = read(db, def.name);
    return !(actual == expected(db, def));
}

// Counts references in both directions, from this table and to it.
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

void upgrade(Database &db, const TableDef &def)
{
    QHash<QString, QString> names;
    const Structure actual = readWithIndexNames(db, def.name, names);
    const Structure wanted = expected(db, def);
    // Lists compare in order, so a column that only moved leads to a rebuild too.
    if (actual.columns != wanted.columns || actual.primaryKey != wanted.primaryKey) {
        rebuild(db, def);
        return;
    }
    // Only the indexes differ: a table of a million rows keeps them where they are.
    for (const QString &entry : actual.indexes)
        if (!wanted.indexes.contains(entry))
            db.exec(QStringLiteral("DROP INDEX %1").arg(q(names.value(entry))));
    // A copy of the definition that keeps only the indexes still to be made.
    TableDef missing = def;
    missing.indexes.clear();
    for (const IndexDef &ix : def.indexes) {
        // The colon ends the name, so Datum does not match the entry of DatumNr.
        const QString prefix = ix.name + u':';
        const auto declared = std::find_if(wanted.indexes.cbegin(), wanted.indexes.cend(),
                                           [&](const QString &e) { return e.startsWith(prefix, Qt::CaseInsensitive); });
        // A changed index comes here as well: its old entry was dropped above, which freed the
        // name, and its new entry is not among the actual ones.
        if (declared == wanted.indexes.cend() || !actual.indexes.contains(*declared))
            missing.indexes.append(ix);
    }
    db.createIndexes(missing);
    db.forgetPreparedStatements();
}

void rebuild(Database &db, const TableDef &def)
{
    // Read before anything changes; a missing table ends the rebuild here.
    const Structure old = read(db, def.name);
    const QString newName = NewPrefix + def.name;
    db.dropTable(newName);
    // Made whole, for the folded copies its case-blind indexes need; the indexes themselves are
    // made again once the rows are in, under the table's own name.
    db.createTable(def.renamed(newName));
    // Renaming a table does not rename its indexes, so these would keep the working name and
    // indexEntry would no longer match them.
    for (const IndexDef &ix : def.indexes)
        db.exec(QStringLiteral("DROP INDEX %1").arg(q(newName + u'_' + ix.name)));

    // The two lists pair by position: each new column with the expression that fills it.
    QStringList into, from;
    for (const Column &c : old.columns) {
        // The engine computes generated columns and refuses values for them.
        if (c.generated)
            continue;
        // A column the definition no longer has is left behind with its values. A field new in the
        // definition is not named in the INSERT and gets the column's default.
        const FieldDef *f = def.field(c.name);
        if (!f)
            continue;
        into << q(f->name);
        from << converted(db, def.name, c.name, *f);
    }
    // With no field in common the statement would have empty lists, which is no valid SQL; the new
    // table then stays empty.
    if (!into.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(q(newName), into.join(u", "), from.join(u", "), q(def.name)));
    // The old table has to go first: it holds the name the new one takes, and its indexes hold the
    // names createIndexes uses.
    db.dropTable(def.name);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(newName), q(def.name)));
    db.forgetPreparedStatements();
    // Rows that break a unique index come to light here, after the copy.
    db.createIndexes(def);
    if (db.isPostgres()) {
        // Rows moved with their numbers: the number generator goes on after the highest.
        QStringList generated;
        for (const FieldDef &f : def.fields)
            if (f.type == FieldType::AutoInc)
                generated << f.name;
        if (def.primaryKey.isEmpty())
            generated << hiddenKeyName();
        // The third argument false makes the given number the next one handed out: 42 after a
        // highest of 41, and 1 for an empty table. pg_get_serial_sequence reads the table as an
        // identifier, hence quoted, but the column as literal text, hence bare.
        for (const QString &col : generated)
            db.select(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) "
                                     "FROM %2")
                          .arg(q(col), q(def.name)),
                      {q(def.name), col});
    }
}

} // namespace SchemaUpgrade
