#pragma once

#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>

class Database;

// A table's structure as the engine's own catalogue tells it, and the migration of a table to the
// structure its definition in the program gives.
namespace SchemaUpgrade
{

struct Column {
    QString name;
    QString type; // as the catalogue spells it, size included where the engine keeps one
    bool generated = false;
    bool operator==(const Column &) const = default;
};

struct Structure {
    QList<Column> columns;    // in table order
    QStringList primaryKey;   // in key order
    QStringList indexes;      // "name:unique:field,field", sorted; the name without the table's
    bool operator==(const Structure &) const = default;
};

// Throws DatabaseError when the table does not exist.
Structure read(Database &db, const QString &table);
// The structure a definition gives on this engine, as the catalogue would tell it of a table made
// from it (computed; nothing is made).
Structure expected(Database &db, const TableDef &def);
// Missing, or its structure differs from the definition.
bool needsUpgrade(Database &db, const TableDef &def);
bool hasForeignKeys(Database &db, const QString &table);

// Brings an existing table to its definition. When only its secondary indexes differ, those that
// differ are dropped and the declared ones missing are made, on the rows where they are; otherwise
// the table is rebuilt. Runs in the caller's transaction; throws as rebuild does.
void upgrade(Database &db, const TableDef &def);

// Rebuilds an existing table on its definition: a new table, the fields it shares with the old
// one (by name, ignoring case) moved over, the old one dropped, the new one renamed and indexed.
// Runs in the caller's transaction. Throws DatabaseError (KeyViolation for rows that would share
// a key) with the reason when a row does not fit; the caller rolls back.
void rebuild(Database &db, const TableDef &def);

} // namespace SchemaUpgrade
