/*
 * Decides which objects in a database the program did not make, going by the table definitions and
 * the way the program names its indexes. On SQLite, foreign reads the catalogue rows and
 * foreignInSqlite judges them one by one; on PostgreSQL the whole judgement is a single query
 * built by postgresQuery, whose rows come back as finished phrases. Both ways give Dutch phrases
 * of the same form, and an empty list means that nothing foreign was found. refusal turns such a
 * list into the message for the user.
 */
#include "platform/db/OwnObjects.h"

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

namespace OwnObjects
{

namespace
{
// A table rebuilt by the table upgrade keeps the names its rebuild gave its key's index.
const QString RebuiltPrefix = QStringLiteral("rovena_new_");

// Runs of white space count as one space, so a statement written with two spaces between CREATE
// and TABLE still matches. The space that ends words makes the match stop at a whole keyword.
bool startsWithSqlKeywords(const QString &sql, const QString &words)
{
    return sql.simplified().startsWith(words, Qt::CaseInsensitive);
}

// Makes an SQL string constant by doubling each quote inside it: O'Neil becomes 'O''Neil'.
QString literal(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}
} // namespace

QStringList foreignInSqlite(const QList<SqliteEntry> &master)
{
    QStringList found;
    for (const SqliteEntry &e : master) {
        const QString type = e.type.toLower();
        if (type == u"table") {
            // The engine's own: the counters of AUTOINCREMENT keys and the planner's statistics.
            if (e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0 ||
                e.name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive))
                continue;
            // A declared name alone is not enough: a virtual table's statement begins with CREATE
            // VIRTUAL TABLE, so one that bears a declared table's name is listed too.
            if (!TableDefs::find(e.name) || !startsWithSqlKeywords(e.sql, QStringLiteral("CREATE TABLE ")))
                found << QStringLiteral("tabel \"%1\"").arg(e.name);
        } else if (type == u"index") {
            const TableDef *def = TableDefs::find(e.table);
            // SQLite makes these itself for PRIMARY KEY and UNIQUE constraints and keeps no SQL
            // for them, so they are accepted without the statement check below.
            const bool engines = e.name.startsWith(QLatin1String("sqlite_autoindex_"), Qt::CaseInsensitive);
            // For a table KLANT both KLANT_NAAM and rovena_new_KLANT_NAAM pass; KLANTNAAM does
            // not, for want of the underscore.
            const bool named =
                def && (e.name.startsWith(def->name + u'_', Qt::CaseInsensitive) ||
                        e.name.startsWith(RebuiltPrefix + def->name + u'_', Qt::CaseInsensitive));
            const bool plain = startsWithSqlKeywords(e.sql, QStringLiteral("CREATE INDEX ")) ||
                               startsWithSqlKeywords(e.sql, QStringLiteral("CREATE UNIQUE INDEX "));
            if (!def || !(engines || (named && plain)))
                found << QStringLiteral("index \"%1\" op tabel %2").arg(e.name, e.table);
        } else if (type == u"trigger") {
            found << QStringLiteral("trigger \"%1\" op tabel %2").arg(e.name, e.table);
        } else {
            // Views end up here with every other type, so a kind of entry not known above is
            // listed and not passed over.
            found << QStringLiteral("%1 \"%2\"").arg(type, e.name);
        }
    }
    return found;
}

// schemaSql goes into the text as it stands, so it must be a complete SQL expression: a function
// call, or a literal already quoted. Left out are the rules that make up a view, PostgreSQL's
// internal triggers and the row types of tables, since these come with objects that are judged by
// themselves. Index names are compared with starts_with because in LIKE an underscore would match
// any character.
QString postgresQuery(const QString &schemaSql)
{
    QStringList declared;
    // Both sides are compared in upper case, so a table stored as klant matches the definition
    // KLANT.
    for (const TableDef &def : TableDefs::all())
        declared << literal(def.name.toUpper());
    // own: the schema's tables that a definition declares, with the prefixes their indexes' names take.
    return QStringLiteral(
               "WITH n AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = %1), "
               "own AS (SELECT c.oid, c.relname FROM pg_catalog.pg_class c JOIN n ON c.relnamespace = n.oid "
               "  WHERE c.relkind IN ('r', 'p') "
               "  AND pg_catalog.upper(c.relname) = ANY (ARRAY[%2]::pg_catalog.text[])) "
               // functions, less those of an extension (the extension is named)
               "SELECT 'functie \"' || p.proname || '\"' "
               "  FROM pg_catalog.pg_proc p JOIN n ON p.pronamespace = n.oid "
               "  WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d "
               "    WHERE d.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.objid = p.oid "
               "    AND d.deptype = 'e') "
               "UNION ALL SELECT 'trigger \"' || t.tgname || '\" op tabel ' || c.relname "
               "  FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
               "  JOIN n ON c.relnamespace = n.oid WHERE NOT t.tgisinternal "
               "UNION ALL SELECT 'regel \"' || r.rulename || '\" op tabel ' || c.relname "
               "  FROM pg_catalog.pg_rewrite r JOIN pg_catalog.pg_class c ON c.oid = r.ev_class "
               "  JOIN n ON c.relnamespace = n.oid WHERE c.relkind NOT IN ('v', 'm') "
               "UNION ALL SELECT 'view \"' || c.relname || '\"' "
               "  FROM pg_catalog.pg_class c JOIN n ON c.relnamespace = n.oid WHERE c.relkind IN ('v', 'm') "
               "UNION ALL SELECT 'extensie \"' || e.extname || '\"' "
               "  FROM pg_catalog.pg_extension e JOIN n ON e.extnamespace = n.oid "
               "UNION ALL SELECT 'type \"' || y.typname || '\"' "
               "  FROM pg_catalog.pg_type y JOIN n ON y.typnamespace = n.oid "
               "  WHERE y.typtype IN ('d', 'e', 'r', 'm') "
               "UNION ALL SELECT CASE c.relkind WHEN 'c' THEN 'type \"' "
               "  WHEN 'f' THEN 'tabel van een andere server \"' ELSE 'tabel \"' END || c.relname || '\"' "
               "  FROM pg_catalog.pg_class c JOIN n ON c.relnamespace = n.oid "
               "  WHERE c.relkind IN ('r', 'p', 'f', 'c') AND c.oid NOT IN (SELECT oid FROM own) "
               // indexes: of a declared table, named after it
               "UNION ALL SELECT 'index \"' || c.relname || '\" op tabel ' || t.relname "
               "  FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
               "  JOIN pg_catalog.pg_class t ON t.oid = i.indrelid JOIN n ON c.relnamespace = n.oid "
               "  WHERE NOT EXISTS (SELECT 1 FROM own o WHERE o.oid = i.indrelid "
               "    AND (pg_catalog.starts_with(c.relname, o.relname || '_') "
               "    OR pg_catalog.starts_with(c.relname, '%3' || o.relname || '_'))) "
               // sequences: a declared table's identity columns
               "UNION ALL SELECT 'reeks \"' || c.relname || '\"' "
               "  FROM pg_catalog.pg_class c JOIN n ON c.relnamespace = n.oid "
               "  WHERE c.relkind = 'S' AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d "
               "    WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.objid = c.oid "
               "    AND d.deptype IN ('a', 'i') AND d.refobjid IN (SELECT oid FROM own))")
        .arg(schemaSql, declared.join(u", "), RebuiltPrefix);
}

QStringList foreign(Database &db)
{
    QStringList found;
    if (db.isPostgres()) {
        for (const SqlRow &row : db.select(postgresQuery(QStringLiteral("pg_catalog.current_schema()"))))
            found << row.value(0).toString();
        return found;
    }
    QList<SqliteEntry> master;
    // The columns stand in the order of SqliteEntry's members, which are filled by position: the
    // two must change together.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
        master.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                       row.value(3).toString()});
    return foreignInSqlite(master);
}

QString refusal(const QString &whose, const QStringList &found, const QString &notDone)
{
    // With seven objects found the text names five and ends with "en nog 2"; with five or fewer
    // that tail is left out.
    constexpr int Shown = 5;
    QString list = found.mid(0, Shown).join(QStringLiteral(", "));
    if (found.size() > Shown)
        list += QStringLiteral(" en nog %1").arg(found.size() - Shown);
    // The names come from the database that is refused. One arg call for all three values keeps a
    // name that itself contains a place marker from being filled in.
    return QStringLiteral(
               "%1 bevat wat dit programma niet maakt: %2. Zoiets kan bij het gewone werk ongemerkt "
               "gegevens veranderen; %3")
        .arg(whose, list, notDone);
}

} // namespace OwnObjects
