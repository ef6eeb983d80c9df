#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A PostgreSQL dump read before it is loaded. A dump is a list of SQL texts that pg_restore hands
// on as they stand, whatever their entry says it is: a table's entry can carry a function or a
// trigger, or end the restore's transaction. So both the table of contents and the script made
// from it must hold only what a backup of this program's tables holds.
namespace DumpCheck
{

// The entries of `pg_restore --list` that are not the schema's declared tables, their rows,
// indexes, key constraints, sequences and comments, each in words.
QStringList foreignInList(const QString &list, const QString &schema);

// The statements of the script (`pg_restore --file`) that are not of the forms pg_dump writes for
// those: settings of the session, the tables, sequences, indexes and keys of the schema, their
// rows (COPY ... FROM stdin), the sequences' values and comments. Anything else (a function, a
// trigger, a rule, a view, a default or check that computes, a COMMIT, a psql command other than
// \restrict and \unrestrict) is listed, shortened.
QStringList foreignInScript(const QByteArray &script, const QString &schema);

} // namespace DumpCheck
