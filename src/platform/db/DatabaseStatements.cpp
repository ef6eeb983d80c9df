// Statements through QtSql: the statement cache, exec and select, and forEachRow's long reads
// (SQLite steps its rows, PostgreSQL reads a server-side cursor a batch at a time).
#include "platform/db/Database.h"

#include "platform/db/DatabaseEngine.h"
#include "platform/db/DbValue.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

using DatabaseEngine::bindLikeQtSql;
using DatabaseEngine::CursorBatch;
using DatabaseEngine::engineHandle;
using DatabaseEngine::StatementCacheLimit;

namespace
{

// From this many values on, a writing statement on SQLite binds them through sqlite3 (exec()).

// A bound value (not NULL) in libpq's text form, which the server reads as the type the statement
// gives the parameter: the forms Qt's driver writes for the same values.
QByteArray parameterText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (qIsNaN(d))
            return "NaN";
        if (qIsInf(d))
            return d < 0 ? "-Infinity" : "Infinity";
        return value.toString().toLatin1();
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

// The value already bound at that place is this one, as the driver would bind it: the same type,
// null alike, and equal (a number to the bit, a text with its null-ness). QtSql keeps a prepared
// statement's values from one run to the next, and binding one anew costs it a formatted name.
bool boundAlike(const QVariant &bound, const QVariant &value)
{
    if (bound.metaType() != value.metaType() || bound.isNull() != value.isNull())
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Double: {
        const double a = *static_cast<const double *>(bound.constData());
        const double b = *static_cast<const double *>(value.constData());
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case QMetaType::QString: {
        const auto &a = *static_cast<const QString *>(bound.constData());
        const auto &b = *static_cast<const QString *>(value.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::QByteArray: {
        const auto &a = *static_cast<const QByteArray *>(bound.constData());
        const auto &b = *static_cast<const QByteArray *>(value.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return bound == value;
    default:
        return false;
    }
}

// A statement that writes rows (whether it returns any is the prepared statement's to say).
bool writesRows(const QString &sql)
{
    const QStringView statement = QStringView(sql).trimmed();
    for (const auto word : {u"INSERT", u"UPDATE", u"DELETE"}) {
        const QStringView w(word);
        if (statement.startsWith(w, Qt::CaseInsensitive) && statement.size() > w.size() &&
            statement[w.size()].isSpace())
            return true;
    }
    return false;
}

// The statements that begin, mark and end the layer's transactions.
bool transactionControl(const QString &sql)
{
    return sql.startsWith(QLatin1String("BEGIN")) || sql == QLatin1String("COMMIT") ||
           sql.startsWith(QLatin1String("SAVEPOINT ")) || sql.startsWith(QLatin1String("RELEASE SAVEPOINT "));
}

} // namespace

Database::Statement &Database::prepared(const QString &sql)
{
    refuseWhileStreaming();
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it->second;
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    if (m_statements.size() >= StatementCacheLimit)
        forgetStatements();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q.lastError());
    return m_statements.emplace(sql, Statement{std::move(q)}).first->second;
}

Database::Statement &Database::run(const QString &sql, const QVariantList &params)
{
    if (m_observer)
        m_observer(sql, params);
    Statement &st = prepared(sql);
    QSqlQuery &q = st.query;
    // A value bound alike on the last run stays (the till writes the same moment and owner on
    // every line); the count taken apart, so that the list is not shared while it changes.
    const qsizetype alreadyBound = q.boundValues().size();
    for (int i = 0; i < params.size(); ++i) {
        QVariant value = DbValue::bindable(params[i], isPostgres());
        if (i < alreadyBound && boundAlike(q.boundValue(i), value))
            continue;
        q.bindValue(i, std::move(value));
    }
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        raise(e);
    }
    return st;
}

Database::OwnCommit::OwnCommit(Database &db, const QString &sql) : m_db(db), m_was(db.m_committing)
{
    if (db.isPostgres() && db.m_txDepth == 0 && writesRows(sql))
        db.m_committing = true;
}

Database::OwnCommit::~OwnCommit()
{
    m_db.m_committing = m_was;
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    ensureConnected();
    const OwnCommit commits(*this, sql);
    if (params.isEmpty() && !isPostgres() && transactionControl(sql)) {
        // Every write begins and ends one: prepared once and stepped straight through sqlite3, as
        // the writes with values are (PostgreSQL prepares none of these), failing as QtSql's driver
        // reports it. Not shown to the statement observer, like the others below.
        const StatementText key(sql);
        auto it = m_direct.find(key);
        if (it == m_direct.end()) {
            sqlite3_stmt *made = directStatement(sql);
            if (m_direct.size() >= StatementCacheLimit)
                forgetStatements();
            it = m_direct.emplace(key, made).first;
        }
        if (sqlite3_stmt *stmt = it->second) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                sqlite3_reset(stmt);
                return 0;
            }
            sqlite3 *handle = sqlite3_db_handle(stmt);
            QString message = DatabaseEngine::sqliteMessage(handle);
            const int reset = sqlite3_reset(stmt);
            if (rc == SQLITE_ERROR) { // the generic error's own code and text come from the reset
                rc = reset;
                message = DatabaseEngine::sqliteMessage(handle);
            }
            raise(QSqlError(QStringLiteral("Unable to fetch row"), message, QSqlError::ConnectionError,
                            QString::number(rc)));
        }
        QSqlQuery &q = prepared(sql).query;
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            q.finish();
            raise(e);
        }
        q.finish();
        return 0;
    }
    if (params.isEmpty() && !sql.contains(u'?')) {
        QSqlQuery q(connection());
        if (!q.exec(sql))
            raise(q.lastError());
        return q.numRowsAffected();
    }
    // Writes with values go straight through sqlite3, as the reads do (stepDirect): QtSql's driver
    // makes a placeholder name for every value it binds, which costs a till line, and a statement of
    // thousands of values (the posting's marks), more than the engine's own work. A statement or
    // value for QtSql's road goes on below, nothing run.
    if (!isPostgres() && writesRows(sql))
        if (const std::optional<int> changed = execDirect(sql, params))
            return *changed;
    QSqlQuery &q = run(sql, params).query;
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

bool Database::needsOwnTransaction(const QString &sql) const
{
    static const QRegularExpression writing(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !isPostgres() && writing.match(sql).hasMatch();
}

QList<SqlRow> Database::readRows(QSqlQuery &q, int columns) const
{
    QList<SqlRow> rows;
    if (columns < 0)
        columns = q.record().count();
    while (q.next()) {
        SqlRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(row);
    }
    // A statement can fail after its rows: SQLite commits a writing statement when its last row
    // has been read, and that commit can be refused.
    const QSqlError error = q.lastError();
    // Finishing releases the engine's read lock at once, so other workstations can write.
    q.finish();
    if (error.type() != QSqlError::NoError)
        raise(error);
    return rows;
}

QList<SqlRow> Database::select(const QString &sql, const QVariantList &params)
{
    return selectThroughQtSql(sql, params, nullptr);
}

QList<SqlRow> Database::selectThroughQtSql(const QString &sql, const QVariantList &params, QSqlRecord *record)
{
    // Without a transaction of its own, an UPDATE ... RETURNING on SQLite hands out its row before
    // the engine commits; a commit refused then (another workstation still reading) undoes the
    // change the caller already holds. In a transaction the write lock is taken first and a
    // failed commit raises before the rows are returned.
    ensureConnected();
    const OwnCommit commits(*this, sql);
    std::optional<Transaction> own;
    if (needsOwnTransaction(sql))
        own.emplace(*this);
    Statement &st = run(sql, params);
    if (record)
        *record = st.query.record();
    if (st.columns < 0)
        st.columns = st.query.record().count();
    QList<SqlRow> rows = readRows(st.query, st.columns);
    if (own)
        own->commit();
    return rows;
}

void Database::forEachRow(const QString &sql, const QVariantList &params,
                          const std::function<void(const SqlRow &)> &row)
{
    ensureConnected();
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    // A cursor lives in a transaction. Outside the caller's, the read and what `row` writes are
    // one of their own on both engines: it commits after the last row, and nothing `row` wrote
    // stands when the read or `row` fails.
    std::optional<Transaction> own;
    if (m_txDepth == 0)
        own.emplace(Transaction(*this, Transaction::Deferred{}));
    if (isPostgres()) {
        if (m_observer)
            m_observer(sql, params);
        fetchRows(sql, params, row);
    } else if (!stepDirect(sql, params, [&row](SqlRow &values) { row(values); }, {})) {
        if (m_observer)
            m_observer(sql, params);
        stepRows(sql, params, row);
    }
    if (own)
        own->commit();
}

void Database::streamRows(const QString &sql, const QVariantList &params,
                          const std::function<void(const SqlRow &)> &row)
{
    refuseWhileStreaming();
    ensureConnected();
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    // Between rows the engine's own steps run; while `row` runs, no statement may.
    const auto handOver = [this, &row](const SqlRow &values) {
        m_streaming = true;
        const auto done = qScopeGuard([this] { m_streaming = false; });
        row(values);
    };
    if (!isPostgres() || !streamRowsPostgres(sql, params, handOver))
        forEachRow(sql, params, handOver);
}

void Database::refuseWhileStreaming() const
{
    if (m_streaming)
        throw DatabaseError(QStringLiteral("A statement was run while the connection was still handing out "
                                           "the rows of a straight read (streamRows)"));
}

void Database::stepRows(const QString &sql, const QVariantList &params,
                        const std::function<void(const SqlRow &)> &row)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q.lastError());
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, DbValue::bindable(params[i], false));
    if (!q.exec())
        raise(q.lastError());
    const int columns = q.record().count();
    SqlRow values(columns);
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            values[c] = q.value(c);
        row(values);
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (error.type() != QSqlError::NoError)
        raise(error);
}

// Qt's driver reads a forward-only result a row at a time off the connection, which then runs no
// other statement until the last row is in; a server-side cursor, read a batch at a time into
// memory, leaves the connection free for `row` between its rows.
void Database::fetchRows(const QString &sql, const QVariantList &params,
                         const std::function<void(const SqlRow &)> &row)
{
    const QString cursor = QStringLiteral("rovena_rows%1").arg(++m_cursorCount);
    declareCursor(cursor, sql, params);
    try {
        const QString fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(CursorBatch).arg(cursor);
        // Through QtSql when a column is of a type it reads in its own way.
        if (!fetchRowsDirect(cursor, fetch, row)) {
            QSqlQuery batch(connection()); // not forward-only: the whole batch arrives before `row` runs
            SqlRow values;
            int columns = -1;
            int rows;
            do {
                if (!batch.exec(fetch))
                    raise(batch.lastError());
                if (columns < 0) {
                    columns = batch.record().count();
                    values.resize(columns);
                }
                for (rows = 0; batch.next(); ++rows) {
                    for (int c = 0; c < columns; ++c)
                        values[c] = batch.value(c);
                    row(values);
                }
            } while (rows == CursorBatch);
        }
    } catch (...) {
        // Fails only in a transaction an error has aborted, whose rollback closes the cursor, or on
        // a lost connection, which took it along.
        if (!m_lost)
            QSqlQuery(connection()).exec(QStringLiteral("CLOSE ") + cursor);
        throw;
    }
    exec(QStringLiteral("CLOSE ") + cursor);
}

DatabaseEngine::PgParameters::PgParameters(const QVariantList &params)
{
    texts.reserve(size_t(params.size()));
    for (const QVariant &param : params) {
        const QVariant value = DbValue::bindable(param, true);
        const bool null = DatabaseEngine::boundAsNull(value);
        texts.push_back(null ? QByteArray() : parameterText(value));
        values.push_back(null ? nullptr : texts.back().constData());
    }
}

// Qt's driver prepares with PREPARE, which takes no DECLARE; libpq binds the parameters itself.
void Database::declareCursor(const QString &name, const QString &sql, const QVariantList &params)
{
    const DatabaseEngine::PgParameters bound(params);
    const QByteArray statement =
        (QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(name) + numberedParameters(sql)).toUtf8();
    PGconn *connection = engineHandle<PGconn>(this->connection());
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(connection, statement.constData(), bound.count(), nullptr, bound.values.data(), nullptr,
                     nullptr, 0),
        PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        raise(QSqlError(QStringLiteral("Unable to declare a cursor"),
                        QString::fromUtf8(PQerrorMessage(connection)), QSqlError::StatementError,
                        QString::fromLatin1(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE))));
}

QVariant Database::selectValue(const QString &sql, const QVariantList &params)
{
    const QList<SqlRow> rows = select(sql, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}
