#pragma once

#include "platform/db/Database.h"

#include <QString>

// Row writes on a declared table by field name, with the values stored as a post through a
// table cursor would store them: text cut to the field's size, and amounts (number fields)
// rounded to whole cents. Field names are checked against the table's definition before they
// reach a statement. Each runs as one statement inside the caller's transaction, if any.
namespace RowWriter
{
void insert(Database &db, const QString &table, const FieldValues &values);
// Sets fields on the rows matching every condition; returns the rows changed.
int update(Database &db, const QString &table, const FieldValues &values, const FieldValues &where);
int remove(Database &db, const QString &table, const FieldValues &where);
bool exists(Database &db, const QString &table, const FieldValues &where);
// The value as it is stored in that field (cut or rounded as above).
QVariant stored(const FieldDef &def, const QVariant &value);
// The quoted name of a declared field; throws DatabaseError for a name the table lacks.
QString column(Database &db, const QString &table, const QString &field);
} // namespace RowWriter
