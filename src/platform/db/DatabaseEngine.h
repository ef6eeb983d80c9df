#pragma once

// What the files of Database (Database*.cpp) share and nothing else includes: the engines' own
// handles under Qt's drivers and the size of the statement caches.
#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace DatabaseEngine
{

// Prepared statements a connection keeps per cache before it drops them all.
inline constexpr int StatementCacheLimit = 256;

// The engine's own connection under Qt's driver: sqlite3 or PGconn.
template <class Handle> Handle *engineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    Handle *h = handle.isValid() ? *static_cast<Handle *const *>(handle.constData()) : nullptr;
    if (!h)
        throw DatabaseError(QStringLiteral("No engine handle"));
    return h;
}

} // namespace DatabaseEngine
