#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// What a database holds beside the program's own tables and indexes. A trigger, a view, a rule or
// a function runs with the shop's ordinary work once it is in (a trigger on KLANT that renames the
// company, one that empties TOEGANG); a backup or a data folder from elsewhere may bring one. The
// restore, the table upgrade and the repair refuse a database that holds anything listed here.
namespace OwnObjects
{

// A row of SQLite's sqlite_master.
struct SqliteEntry {
    QString type;
    QString name;
    QString table;
    QString sql;
};

// The entries that are not the program's, each in words ("trigger \"x\" op tabel KLANT"): a
// trigger or view, a table no definition declares (or a virtual one), an index that is not the
// engine's own or named as the program names a declared table's indexes.
QStringList foreignInSqlite(const QList<SqliteEntry> &master);

// A PostgreSQL query of one text column listing, in the same words, what the schema named by the
// SQL expression schemaSql holds that the program does not make: functions, triggers, rules,
// views, extensions, types, tables no definition declares, indexes and sequences that are not a
// declared table's. Every name in it is qualified with pg_catalog, so it means the same whatever
// the session's search_path.
QString postgresQuery(const QString &schemaSql);

// The foreign objects of the connection's database (its own schema on PostgreSQL).
QStringList foreign(Database &db);

// The refusal, in Dutch: whose database ("De database in de reservekopie") holds the objects
// found (the first few and how many more), and what is therefore not done.
QString refusal(const QString &whose, const QStringList &found, const QString &notDone);

} // namespace OwnObjects
