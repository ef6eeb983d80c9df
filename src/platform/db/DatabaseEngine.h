#pragma once

// What the files of Database (Database*.cpp) share and nothing else includes: the engines' own
// handles under Qt's drivers and the size of the statement caches.
#include "platform/db/DbError.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace DatabaseEngine
{

// Prepared statements a connection keeps per cache before it drops them all.
inline constexpr int StatementCacheLimit = 256;

// Rows a PostgreSQL cursor hands over at a time (forEachRow): few round trips, and little held.
inline constexpr int CursorBatch = 500;

// QtSql's rule for a parameter that goes as NULL: a null variant, a null text or byte array, an
// invalid date or time.
inline bool boundAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

// Parameters as libpq's text values (after DbValue::bindable), which the server reads as the types
// the statement gives them; NULL as a null pointer.
struct PgParameters {
    explicit PgParameters(const QVariantList &params);
    int count() const { return int(values.size()); }
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
};

// Binds a parameter (after DbValue::bindable) as QtSql's SQLite driver binds it; false, with
// nothing bound, for a type left to the driver.
bool bindLikeQtSql(sqlite3_stmt *stmt, int i, const QVariant &v);

// The engine's message for the last failure on the connection, as QtSql's driver gives it.
QString sqliteMessage(sqlite3 *handle);

// The engine's own connection under Qt's driver: sqlite3 or PGconn.
template <class Handle> Handle *engineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    Handle *h = handle.isValid() ? *static_cast<Handle *const *>(handle.constData()) : nullptr;
    if (!h)
        throw DatabaseError(QStringLiteral("No engine handle"));
    return h;
}

// The same, or nullptr when the driver holds none.
template <class Handle> Handle *engineHandleOrNull(const QSqlDatabase &db)
{
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    return handle.isValid() ? *static_cast<Handle *const *>(handle.constData()) : nullptr;
}

} // namespace DatabaseEngine
