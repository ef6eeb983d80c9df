// Reads straight through sqlite3 and libpq (selectRows, selectWindow and forEachRow's batches), and
// the dropping of every prepared statement of the connection, QtSql's and these.
//
// QtSql's drivers copy every row several times (SQLite: its row cache, the text as UTF-16 made by
// the engine, the value handed out; PostgreSQL: a result of the client library per row), which
// costs a window little and a report's selection more than the engine's own work. The statements
// below read the same values off the same connection, in the same transaction: every value as the
// driver gives it, parameters bound as it binds them.
#include "platform/db/Database.h"

#include "platform/db/DatabaseEngine.h"
#include "platform/db/DbValue.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <atomic>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sqlite3.h>
#include <vector>

using DatabaseEngine::bindLikeQtSql;
using DatabaseEngine::boundAsNull;
using DatabaseEngine::engineHandle;
using DatabaseEngine::StatementCacheLimit;

QString DatabaseEngine::sqliteMessage(sqlite3 *handle)
{
    return QString(static_cast<const QChar *>(sqlite3_errmsg16(handle)));
}

bool DatabaseEngine::bindLikeQtSql(sqlite3_stmt *stmt, int i, const QVariant &v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(stmt, i) == SQLITE_OK;
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
        // ASCII text goes as the UTF-8 it is, which the engine stores without converting it (the
        // same bytes as from UTF-16); other text as QtSql's driver binds it.
        if (QtPrivate::isAscii(text)) {
            QVarLengthArray<char, 256> bytes(text.size());
            const QChar *from = text.constData();
            for (qsizetype c = 0; c < text.size(); ++c)
                bytes[c] = char(from[c].unicode());
            return sqlite3_bind_text(stmt, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        return sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, i, v.toInt()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, i, v.toDouble()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, i, v.toLongLong()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    default:
        return false;
    }
}

namespace
{
// Whether no byte has its high bit set, eight at a time: a report reads every text this way.
bool isAscii(const unsigned char *text, int bytes)
{
    int i = 0;
    for (; i + 8 <= bytes; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < bytes; ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

// The values a long read made of the previous row's text, per column: a report's rows repeat
// much of it from row to row (an invoice's customer and date on each of its lines), and a value
// made from the same bytes is the same, so it is shared instead of made again.
class RepeatedText
{
public:
    explicit RepeatedText(int columns) : m_last(size_t(columns)) {}
    // The value of `column` for these bytes: the previous row's when its bytes were the same,
    // otherwise make(), remembered for the next row. The bytes are kept before make() runs, which
    // may free them (SQLite's UTF-16 of a text replaces its UTF-8).
    template <class Make> const QVariant &value(int column, const char *bytes, int length, Make make)
    {
        Last &last = m_last[size_t(column)];
        if (!last.made || std::string_view(last.bytes) != std::string_view(bytes, size_t(length))) {
            last.made = false;
            last.bytes.assign(bytes, size_t(length));
            last.value = make();
            last.made = true;
        }
        return last.value;
    }

private:
    struct Last {
        std::string bytes;
        QVariant value;
        bool made = false;
    };
    std::vector<Last> m_last;
};

// A column's value as QtSql's driver reads it: integer qlonglong, real double, blob QByteArray,
// NULL a null QString, text QString. ASCII text is taken as the engine stores it; other text goes
// through the engine's own UTF-16, as the driver's does, so that even bytes that are no UTF-8
// read the same.
QVariant columnLikeQtSql(sqlite3_stmt *stmt, int c, RepeatedText *repeated = nullptr)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, c));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                   sqlite3_column_bytes(stmt, c)));
    default:
        break;
    }
    const auto *text = sqlite3_column_text(stmt, c);
    const int bytes = sqlite3_column_bytes(stmt, c);
    const auto make = [&] {
        if (isAscii(text, bytes))
            return QVariant(QString::fromLatin1(reinterpret_cast<const char *>(text), bytes));
        return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(stmt, c)),
                                sqlite3_column_bytes16(stmt, c) / int(sizeof(QChar))));
    };
    if (repeated)
        return repeated->value(c, reinterpret_cast<const char *>(text), bytes, make);
    return make();
}

// PostgreSQL's type numbers that QtSql's driver reads as something other than text.
enum PgType : Oid {
    PgBool = 16,
    PgBytea = 17,
    PgInt8 = 20,
    PgInt2 = 21,
    PgInt4 = 23,
    PgFloat4 = 700,
    PgFloat8 = 701,
    PgDate = 1082,
};

// Whether a result column of that type is read here as QtSql's driver reads it. The driver's
// own readings of moments, times, numerics and byte arrays (and its few other numeric types) are
// left to it.
bool readHere(Oid type)
{
    switch (type) {
    case PgBool:
    case PgInt8:
    case PgInt2:
    case PgInt4:
    case PgFloat4:
    case PgFloat8:
    case PgDate:
        return true;
    case PgBytea:
    case 24:   // regproc
    case 28:   // xid
    case 29:   // cid
    case 702:  // abstime
    case 703:  // reltime
    case 1083: // time
    case 1114: // timestamp
    case 1184: // timestamptz
    case 1266: // timetz
    case 1700: // numeric
    case 2278: // read as a whole number by the driver
        return false;
    default:
        return true; // text of every kind
    }
}

QMetaType pgMetaType(Oid type)
{
    switch (type) {
    case PgBool:
        return QMetaType::fromType<bool>();
    case PgInt8:
        return QMetaType::fromType<qlonglong>();
    case PgInt2:
    case PgInt4:
        return QMetaType::fromType<int>();
    case PgFloat4:
    case PgFloat8:
        return QMetaType::fromType<double>();
    case PgDate:
        return QMetaType::fromType<QDate>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// A value as QtSql's driver reads it from the text the server sends: NULL of the column's type,
// a bool from "t", int8 as qulonglong unless negative, int2 and int4 as int, floats as double
// (the server's words for the non-numbers included), a date in ISO form, anything else as text.
QVariant pgValueLikeQtSql(const PGresult *result, int row, int column, Oid type, RepeatedText *repeated = nullptr)
{
    if (PQgetisnull(result, row, column))
        return QVariant(pgMetaType(type), nullptr);
    const char *value = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
    case PgBool:
        return QVariant(value[0] == 't');
    case PgInt8:
        if (value[0] == '-')
            return QByteArray::fromRawData(value, length).toLongLong();
        return QByteArray::fromRawData(value, length).toULongLong();
    case PgInt2:
    case PgInt4:
        return atoi(value);
    case PgFloat4:
    case PgFloat8: {
        bool ok = false;
        const double number = QByteArray::fromRawData(value, length).toDouble(&ok);
        if (ok)
            return number;
        if (qstricmp(value, "NaN") == 0)
            return qQNaN();
        if (qstricmp(value, "Infinity") == 0)
            return qInf();
        if (qstricmp(value, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    case PgDate: {
        const auto make = [&] { return QVariant(QDate::fromString(QString::fromLatin1(value, length), Qt::ISODate)); };
        return repeated ? repeated->value(column, value, length, make) : make();
    }
    default: {
        const auto make = [&] { return QVariant(QString::fromUtf8(value, length)); };
        return repeated ? repeated->value(column, value, length, make) : make();
    }
    }
}

PGconn *pgHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()) // a connection of QtSql's PostgreSQL driver, whose handle is its PGconn*
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

std::atomic<int> pgStatementCounter{0};

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A statement the server refused, as QtSql's driver reports it.
QSqlError pgStatementError(PGconn *pg, const PGresult *result)
{
    const QString code =
        result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"),
                     QString::fromUtf8(PQerrorMessage(pg)) + QStringLiteral("(%1)").arg(code),
                     QSqlError::StatementError, code);
}

// An EXECUTE run by its statement's generic plan: the mode is set around it in the same query
// string, so that it holds for this run alone. Its rows, or the first error: the server runs
// nothing after that, and the failed transaction takes the SET back with it.
PgResult executeGeneric(PGconn *pg, const QByteArray &execute)
{
    const QByteArray text =
        "SET plan_cache_mode = force_generic_plan; " + execute + "; RESET plan_cache_mode";
    // What QtSql's last statement left is dropped first, as PQexec drops it.
    while (PGresult *left = PQgetResult(pg))
        PQclear(left);
    if (!PQsendQuery(pg, text.constData()))
        return PgResult(PQmakeEmptyPGresult(pg, PGRES_FATAL_ERROR), PQclear);
    PgResult kept(nullptr, PQclear);
    while (PGresult *next = PQgetResult(pg)) {
        PgResult r(next, PQclear);
        if (!kept || PQresultStatus(kept.get()) == PGRES_COMMAND_OK)
            kept = std::move(r);
    }
    return kept;
}

// The result's columns as QtSql's driver names and types them.
QSqlRecord pgRecord(const PGresult *result)
{
    QSqlRecord record;
    for (int c = 0; c < PQnfields(result); ++c)
        record.append(QSqlField(QString::fromUtf8(PQfname(result, c)), pgMetaType(PQftype(result, c))));
    return record;
}

// The type QtSql's driver gives a result column: by the column's declared type, else by the first
// row's value, and none without a row.
QMetaType sqliteColumnType(sqlite3_stmt *stmt, int c, bool rowRead)
{
    const QString declared =
        QString(static_cast<const QChar *>(sqlite3_column_decltype16(stmt, c))).toLower();
    if (!declared.isEmpty()) {
        if (declared == u"integer" || declared == u"int")
            return QMetaType::fromType<int>();
        if (declared == u"double" || declared == u"float" || declared == u"real" ||
            declared.startsWith(u"numeric"))
            return QMetaType::fromType<double>();
        if (declared == u"blob")
            return QMetaType::fromType<QByteArray>();
        if (declared == u"boolean" || declared == u"bool")
            return QMetaType::fromType<bool>();
        return QMetaType::fromType<QString>();
    }
    switch (rowRead ? sqlite3_column_type(stmt, c) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return QMetaType::fromType<int>();
    case SQLITE_FLOAT:
        return QMetaType::fromType<double>();
    case SQLITE_BLOB:
        return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT:
        return QMetaType::fromType<QString>();
    default:
        return QMetaType();
    }
}

QSqlRecord sqliteRecord(sqlite3_stmt *stmt, bool rowRead)
{
    QSqlRecord record;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        record.append(
            QSqlField(QString(static_cast<const QChar *>(sqlite3_column_name16(stmt, c))).remove(u'"'),
                      sqliteColumnType(stmt, c, rowRead)));
    return record;
}

// Only a SELECT goes the engine's own road: other statements that return rows (a write with
// RETURNING) need what select() does around them.
bool isReading(const QString &sql)
{
    const QStringView statement = QStringView(sql).trimmed();
    return statement.startsWith(u"SELECT", Qt::CaseInsensitive) &&
           (statement.size() == 6 || (!statement[6].isLetterOrNumber() && statement[6] != u'_'));
}

// A row handed to a handler that may have moved it away: the next row needs it whole again.
inline void makeWhole(SqlRow &row, int columns)
{
    if (row.size() != columns)
        row.resize(columns);
}
} // namespace

void Database::forgetStatements()
{
    m_statements.clear();
    for (auto &entry : m_direct)
        sqlite3_finalize(entry.second);
    m_direct.clear();
    PGconn *pg = m_directPostgres.empty() || m_connectionName.isEmpty() ? nullptr : pgHandle(connection());
    const auto status = pg ? PQtransactionStatus(pg) : PQTRANS_UNKNOWN;
    // In a failed transaction the server refuses DEALLOCATE; the names are never used again.
    if (status == PQTRANS_IDLE || status == PQTRANS_INTRANS)
        for (const auto &entry : m_directPostgres)
            if (!entry.second.isEmpty())
                PQclear(PQexec(pg, ("DEALLOCATE " + entry.second).constData()));
    m_directPostgres.clear();
}

// The name of the server's prepared statement for that text, prepared as QtSql's driver prepares
// it; empty when a result column is of a type QtSql reads in its own way, or the parameters do not
// match. Not kept when the server refuses it, so that select() gives QtSql's error for it.
QByteArray Database::directStatementPostgres(const QString &sql, int params)
{
    if (auto it = m_directPostgres.find(sql); it != m_directPostgres.end())
        return it->second;
    if (m_directPostgres.size() >= StatementCacheLimit)
        forgetStatements();
    PGconn *pg = pgHandle(connection());
    const QByteArray name = "rovena_window_" + QByteArray::number(++pgStatementCounter);
    PGresult *prepared =
        PQexec(pg, ("PREPARE " + name + " AS " + numberedParameters(sql).toUtf8()).constData());
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok)
        return {};
    PGresult *described = PQdescribePrepared(pg, name.constData());
    bool usable = PQresultStatus(described) == PGRES_COMMAND_OK && PQnparams(described) == params;
    for (int c = 0; usable && c < PQnfields(described); ++c)
        usable = readHere(PQftype(described, c));
    PQclear(described);
    if (!usable)
        PQclear(PQexec(pg, ("DEALLOCATE " + name).constData()));
    return m_directPostgres.emplace(sql, usable ? name : QByteArray()).first->second;
}

// QtSql's driver runs a prepared statement as EXECUTE with its parameters written out as literals
// and then takes the rows one result at a time; the same EXECUTE text here, with the rows taken in
// one result, gives the same rows and the same errors. False, with nothing run, when the statement
// is one for QtSql's road. With planEachRun the server's statement is dropped once it has run, so
// that the next run is planned for its own values again.
bool Database::selectRowsPostgres(const QString &sql, const QVariantList &params,
                                  const std::function<void(SqlRow &)> &row,
                                  const std::function<void(const QSqlRecord &)> &columns, bool planEachRun,
                                  WindowPlan plan)
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    PGconn *pg = pgHandle(connection());
    // Every QtSql statement has been read to its end (forEachRow reads its cursor a whole batch at
    // a time), and what the client library may still hold of it is dropped by the next command, as
    // QtSql's next statement would drop it.
    if (!pg)
        return false;
    const QByteArray name = directStatementPostgres(sql, int(params.size()));
    if (name.isEmpty())
        return false;
    QString text = QStringLiteral("EXECUTE ") + QString::fromLatin1(name);
    if (!params.isEmpty()) {
        QStringList literals;
        for (const QVariant &p : params) {
            const QVariant v = DbValue::bindable(p, true);
            QSqlField field;
            field.setMetaType(v.metaType());
            if (boundAsNull(v))
                field.clear();
            else
                field.setValue(v);
            literals << connection().driver()->formatValue(field);
        }
        text += QStringLiteral(" (") + literals.join(QStringLiteral(", ")) + u')';
    }
    if (m_observer)
        m_observer(sql, params);
    const PgResult result = plan == WindowPlan::Generic && !planEachRun
                                ? executeGeneric(pg, text.toUtf8())
                                : PgResult(PQexec(pg, text.toUtf8().constData()), PQclear);
    if (planEachRun) {
        // Before `row` runs, which may send the same text again. In a transaction the failed
        // statement broke off, the server refuses DEALLOCATE; the name is never used again.
        m_directPostgres.erase(sql);
        const auto status = PQtransactionStatus(pg);
        if (status == PQTRANS_IDLE || status == PQTRANS_INTRANS)
            PQclear(PQexec(pg, ("DEALLOCATE " + name).constData()));
    }
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        raise(pgStatementError(pg, result.get()));
    const int count = PQnfields(result.get()), rows = PQntuples(result.get());
    QVarLengthArray<Oid, 32> types(count);
    for (int c = 0; c < count; ++c)
        types[c] = PQftype(result.get(), c);
    if (columns)
        columns(pgRecord(result.get()));
    SqlRow values(count);
    RepeatedText repeated(count);
    for (int r = 0; r < rows; ++r) {
        makeWhole(values, count);
        for (int c = 0; c < count; ++c)
            values[c] = pgValueLikeQtSql(result.get(), r, c, types[c], &repeated);
        row(values);
    }
    return true;
}

// The rows of a cursor declared on the connection, FETCH by FETCH through libpq, when every column
// is of a type read here; false, with nothing read, otherwise.
bool Database::fetchRowsDirect(const QString &cursor, const QString &fetch,
                               const std::function<void(const SqlRow &)> &row)
{
    PGconn *pg = engineHandle<PGconn>(connection());
    const PgResult described(PQdescribePortal(pg, cursor.toLatin1().constData()), PQclear);
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        return false;
    const int count = PQnfields(described.get());
    QVarLengthArray<Oid, 32> types(count);
    for (int c = 0; c < count; ++c)
        if (!readHere(types[c] = PQftype(described.get(), c)))
            return false;
    const QByteArray command = fetch.toLatin1();
    SqlRow values(count);
    RepeatedText repeated(count);
    int rows;
    do {
        // The whole batch is in before `row` runs, so `row` finds the connection free.
        const PgResult batch(PQexec(pg, command.constData()), PQclear);
        if (PQresultStatus(batch.get()) != PGRES_TUPLES_OK)
            raise(pgStatementError(pg, batch.get()));
        rows = PQntuples(batch.get());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < count; ++c)
                values[c] = pgValueLikeQtSql(batch.get(), r, c, types[c], &repeated);
            row(values);
        }
    } while (rows == DatabaseEngine::CursorBatch);
    return true;
}

namespace
{
// What is left of a result nobody reads any more. Outside a transaction the server is told to stop,
// which ends only the statement's own transaction; in the caller's, which a cancelled statement
// would break off, the rest is read and dropped, as a closed cursor leaves that transaction going.
void dropRest(PGconn *pg, bool cancel)
{
    if (cancel)
        if (PGcancel *request = PQgetCancel(pg)) {
            // When it fails, the rest is read as in a transaction.
            char error[256];
            PQcancel(request, error, int(sizeof error));
            PQfreeCancel(request);
        }
    while (PGresult *rest = PQgetResult(pg))
        PQclear(rest);
}
} // namespace

// The statement as the unnamed one of the connection, described, then run and its rows read as
// the server sends them (libpq's single-row mode), each value as fetchRowsDirect() reads it.
// False, with nothing run, when it is no SELECT or a column is of a type QtSql reads in its own
// way: forEachRow's cursor reads those. A statement refused here is refused by the cursor too,
// with the same text and code. A WITH statement that gives rows is read here too, also one whose
// WITH writes (UPDATE ... RETURNING), which no cursor may hold.
bool Database::streamRowsPostgres(const QString &sql, const QVariantList &params,
                                  const std::function<void(const SqlRow &)> &row)
{
    const QStringView statement = QStringView(sql).trimmed();
    const bool with = statement.startsWith(u"WITH", Qt::CaseInsensitive) && statement.size() > 4 &&
                      statement[4].isSpace();
    if (!with && !isReading(sql))
        return false;
    PGconn *pg = engineHandle<PGconn>(connection());
    // What the client library still holds of an earlier statement is dropped, as PQexec drops it.
    while (PGresult *left = PQgetResult(pg))
        PQclear(left);
    // Without the caller's transaction the rest is cancelled when `row` throws.
    const bool cancelRest = m_txDepth == 0;
    // A WITH may write, and the server has often ended and committed the statement before its
    // first row is handed over: outside the caller's transaction it runs in one of its own, so
    // that a `row` that throws leaves nothing of it. Begun before the statement is prepared, as
    // BEGIN would drop the unnamed statement.
    std::optional<Transaction> own;
    if (with && m_txDepth == 0)
        own.emplace(*this);
    const DatabaseEngine::PgParameters bound(params);
    const PgResult prepared(
        PQprepare(pg, "", numberedParameters(sql).toUtf8().constData(), bound.count(), nullptr), PQclear);
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        if (m_observer)
            m_observer(sql, params);
        raise(pgStatementError(pg, prepared.get()));
    }
    const PgResult described(PQdescribePrepared(pg, ""), PQclear);
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        raise(pgStatementError(pg, described.get()));
    const int count = PQnfields(described.get());
    if (with && count == 0)
        return false;
    QVarLengthArray<Oid, 32> types(count);
    for (int c = 0; c < count; ++c)
        if (!readHere(types[c] = PQftype(described.get(), c)))
            return false;
    if (m_observer)
        m_observer(sql, params);
    if (!PQsendQueryPrepared(pg, "", bound.count(), bound.values.data(), nullptr, nullptr, 0))
        raise(pgStatementError(pg, nullptr));
    // Without it (it cannot fail right after the send) the rows come in one result instead.
    PQsetSingleRowMode(pg);
    std::optional<QSqlError> failure;
    SqlRow values(count);
    RepeatedText repeated(count);
    try {
        while (PGresult *next = PQgetResult(pg)) {
            const PgResult result(next, PQclear);
            const ExecStatusType status = PQresultStatus(next);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
                // The connection's text is this error's until the end of the result is read.
                if (!failure)
                    failure = pgStatementError(pg, next);
                continue;
            }
            for (int r = 0; !failure && r < PQntuples(next); ++r) {
                for (int c = 0; c < count; ++c)
                    values[c] = pgValueLikeQtSql(next, r, c, types[c], &repeated);
                row(values);
            }
        }
    } catch (...) {
        dropRest(pg, cancelRest);
        throw;
    }
    if (failure)
        raise(*failure);
    if (own)
        own->commit();
    return true;
}

// The statement for that text, prepared; nullptr when the engine refuses it or it holds more
// than one statement (which is remembered), so that select() gives QtSql's error for it.
sqlite3_stmt *Database::directStatement(const QString &sql)
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    sqlite3 *handle = engineHandle<sqlite3>(connection());
    sqlite3_stmt *stmt = nullptr;
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &stmt, &tail) !=
            SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return nullptr; // select() reports it; a table made later is found on the next call
    }
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty()) {
        sqlite3_finalize(stmt);
        if (m_direct.size() >= StatementCacheLimit)
            forgetStatements();
        m_direct.emplace(StatementText(sql), nullptr);
        return nullptr;
    }
    return stmt;
}

// A reading statement stepped straight through sqlite3; false, with nothing run, when the statement
// or a parameter is one for QtSql's road. The prepared statement is kept for the next call, but out
// of the cache while it steps, so that `row` may run the same text again.
bool Database::stepDirect(const QString &sql, const QVariantList &params,
                          const std::function<void(SqlRow &)> &row,
                          const std::function<void(const QSqlRecord &)> &columns)
{
    refuseWhileStreaming();
    if (!isReading(sql))
        return false;
    const StatementText key(sql);
    sqlite3_stmt *stmt = nullptr;
    // Taken out of the cache with its node, which goes back as it is: no allocation per statement.
    decltype(m_direct)::node_type node;
    if (auto it = m_direct.find(key); it != m_direct.end()) {
        if (!it->second)
            return false;
        stmt = it->second;
        node = m_direct.extract(it);
    } else if (!(stmt = directStatement(sql))) {
        return false;
    }
    // Reset on every way out, as a statement left stepping holds the engine's read lock, and kept
    // unless the text was prepared again meanwhile or the connection has gone.
    struct GiveBack {
        Database &db;
        const StatementText &key;
        sqlite3_stmt *stmt;
        decltype(m_direct)::node_type &node;
        ~GiveBack()
        {
            sqlite3_reset(stmt);
            if (db.isOpen() && !db.m_direct.contains(key)) {
                if (db.m_direct.size() >= StatementCacheLimit)
                    db.forgetStatements();
                if (node)
                    db.m_direct.insert(std::move(node));
                else
                    db.m_direct.emplace(key, stmt);
            } else {
                sqlite3_finalize(stmt);
            }
        }
    } giveBack{*this, key, stmt, node};
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        return false;
    sqlite3_clear_bindings(stmt);
    for (int i = 0; i < params.size(); ++i)
        if (!bindLikeQtSql(stmt, i + 1, DbValue::bindable(params[i], false)))
            return false;
    if (m_observer)
        m_observer(sql, params);
    const int count = sqlite3_column_count(stmt);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (columns)
            columns(sqliteRecord(stmt, rc == SQLITE_ROW));
        SqlRow values(count);
        RepeatedText repeated(count);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            makeWhole(values, count);
            for (int c = 0; c < count; ++c)
                values[c] = columnLikeQtSql(stmt, c, &repeated);
            row(values);
        }
    }
    if (rc != SQLITE_DONE) {
        // As the driver reports it: the generic error's own code comes from the reset.
        sqlite3 *handle = sqlite3_db_handle(stmt);
        if (rc == SQLITE_ERROR)
            rc = sqlite3_reset(stmt);
        raise(QSqlError(QStringLiteral("Unable to fetch row"), DatabaseEngine::sqliteMessage(handle),
                        QSqlError::ConnectionError, QString::number(rc)));
    }
    return true;
}

void Database::selectRows(const QString &sql, const QVariantList &params,
                          const std::function<void(SqlRow &)> &row,
                          const std::function<void(const QSqlRecord &)> &columns)
{
    // A long read is planned for its values on every run: PostgreSQL's plan of a prepared
    // statement turns generic after five runs, planned for no values in particular, and a year's
    // selection then reads as if it held a few hundred rows (a nested loop over an index where a
    // hash join would do). Preparing again costs a window more than it gains, a long read nothing.
    selectRowsDirect(sql, params, row, columns, true);
}

void Database::selectRowsDirect(const QString &sql, const QVariantList &params,
                                const std::function<void(SqlRow &)> &row,
                                const std::function<void(const QSqlRecord &)> &columns, bool planEachRun,
                                WindowPlan plan)
{
    ensureConnected();
    if (isPostgres() ? isReading(sql) && selectRowsPostgres(sql, params, row, columns, planEachRun, plan)
                     : stepDirect(sql, params, row, columns))
        return;
    QSqlRecord record;
    QList<SqlRow> rows = selectThroughQtSql(sql, params, columns ? &record : nullptr);
    if (columns)
        columns(record);
    for (SqlRow &r : rows)
        row(r);
}

QList<SqlRow> Database::selectWindow(const QString &sql, const QVariantList &params, WindowPlan plan)
{
    QList<SqlRow> rows;
    selectRowsDirect(
        sql, params, [&rows](SqlRow &row) { rows.append(std::move(row)); }, {}, false, plan);
    return rows;
}

// A writing statement run straight through sqlite3, in the caller's transaction or on its own: the
// rows it changed, or nothing, with nothing run, when the statement or a parameter is one for
// QtSql's road. The prepared statement is kept for the next call.
std::optional<int> Database::execDirect(const QString &sql, const QVariantList &params)
{
    refuseWhileStreaming();
    const StatementText key(sql);
    sqlite3_stmt *stmt = nullptr;
    decltype(m_direct)::node_type node; // as in stepDirect
    if (auto it = m_direct.find(key); it != m_direct.end()) {
        if (!it->second)
            return std::nullopt;
        stmt = it->second;
        node = m_direct.extract(it);
    } else if (!(stmt = directStatement(sql))) {
        return std::nullopt;
    }
    const auto giveBack = qScopeGuard([&] {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (isOpen() && !m_direct.contains(key)) {
            if (m_direct.size() >= StatementCacheLimit)
                forgetStatements();
            if (node)
                m_direct.insert(std::move(node));
            else
                m_direct.emplace(key, stmt);
        } else {
            sqlite3_finalize(stmt);
        }
    });
    // One that returns rows (RETURNING) is read through select().
    if (sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) != 0 ||
        sqlite3_bind_parameter_count(stmt) != params.size())
        return std::nullopt;
    for (int i = 0; i < params.size(); ++i)
        if (!bindLikeQtSql(stmt, i + 1, DbValue::bindable(params[i], false)))
            return std::nullopt;
    if (m_observer)
        m_observer(sql, params);
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    sqlite3 *handle = sqlite3_db_handle(stmt);
    if (rc != SQLITE_DONE) {
        // As the driver reports it: the generic error's own code comes from the reset.
        if (rc == SQLITE_ERROR)
            rc = sqlite3_reset(stmt);
        raise(QSqlError(QStringLiteral("Unable to fetch row"), DatabaseEngine::sqliteMessage(handle),
                        QSqlError::ConnectionError, QString::number(rc)));
    }
    return sqlite3_changes(handle);
}
