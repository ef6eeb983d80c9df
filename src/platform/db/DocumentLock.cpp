#include "platform/db/DocumentLock.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseEngine.h"
#include "platform/db/SqlName.h"

#include <sqlite3.h>

namespace
{

// Whether the SQLite connection's transaction holds the write lock already (begun immediate, or
// written in): then no other workstation can change the header before the commit.
bool holdsWriteLock(Database &db)
{
    return sqlite3_txn_state(DatabaseEngine::engineHandle<sqlite3>(db.connection()), "main") ==
           SQLITE_TXN_WRITE;
}

} // namespace

namespace DocumentLock
{

std::optional<QVariant> lockHeader(Database &db, const QString &table, const QString &keyField,
                                   const QVariant &key, const QString &statusField)
{
    if (db.transactionDepth() == 0)
        throw DatabaseError(QStringLiteral("A document header is locked inside a transaction only"));
    if (!db.isPostgres() && !holdsWriteLock(db)) {
        // Takes SQLite's write lock also in a transaction begun deferred, before the status is read.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = ?").arg(q(table), q(statusField), q(keyField)),
                {key});
    }
    // Read straight on the engine's handle, in the same transaction: a till locks its receipt on
    // every line.
    const QList<SqlRow> rows = db.selectWindow(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(statusField), q(table), q(keyField)) + db.forUpdate(),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0);
}

} // namespace DocumentLock
