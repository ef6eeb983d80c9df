#pragma once

#include <QList>

class Database;
class Table;

// Every Table that exists, in the order it was made: the lock monitor lists them, and a table
// upgrade reopens the open ones on the new structures.
namespace LiveTables
{
QList<Table *> of(const Database &db);
// Closes and opens again every open table of db in browse state, and drops the connection's
// prepared statements, so the program goes on with structures changed under it.
void reopen(Database &db);
void closeAll(Database &db);

// Kept by Table itself.
void add(Table *table);
void remove(Table *table);
} // namespace LiveTables
