/*
 * Keeps one list of Table pointers for the whole program, guarded by a mutex, so that the tables
 * of a database can be reopened or closed together. The list does not own the tables.
 */
#include "platform/db/LiveTables.h"

#include "platform/db/Table.h"

#include <QMutex>

namespace
{
QMutex &mutex()
{
    static QMutex m;
    return m;
}
QList<Table *> &registry()
{
    static QList<Table *> tables;
    return tables;
}
} // namespace

namespace LiveTables
{

void add(Table *table)
{
    QMutexLocker lock(&mutex());
    registry().append(table);
}

void remove(Table *table)
{
    QMutexLocker lock(&mutex());
    registry().removeOne(table);
}

QList<Table *> of(const Database &db)
{
    QMutexLocker lock(&mutex());
    // Returns a copy, so reopen and closeAll work through it with the mutex released.
    QList<Table *> out;
    for (Table *t : registry())
        if (&t->database() == &db)
            out.append(t);
    return out;
}

void reopen(Database &db)
{
    db.forgetPreparedStatements();
    for (Table *t : of(db)) {
        // Tables that are closed, or in the middle of an edit or insert, are left as they are.
        if (t->state() != Table::State::Browse)
            continue;
        t->close();
        try {
            t->open();
        } catch (const DatabaseError &) {
            // A table the change took away stays closed; its form says so when it is used.
        }
    }
}

void closeAll(Database &db)
{
    for (Table *t : of(db)) {
        if (t->state() == Table::State::Edit || t->state() == Table::State::Insert)
            t->cancel();
        t->close();
    }
}

} // namespace LiveTables
