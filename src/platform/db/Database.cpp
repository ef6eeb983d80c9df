#include "platform/db/Database.h"

#include "platform/db/AliasSettings.h"

#include "platform/db/DbValue.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace
{

std::atomic<int> connectionCounter{0};
constexpr int StatementCacheLimit = 256;
// Rows a cursor hands over at a time: few round trips, and little held.
constexpr int CursorBatch = 500;
// Before a transaction broken off for a conflict runs again: the one let through is woken by then.
constexpr std::chrono::milliseconds RetryPause{50};

QString cleanMessage(QString text)
{
    // libpq adds the severity, the statement position and, for a failed connection, the server;
    // keep the engine's statement of the fault.
    text = text.trimmed();
    text.remove(QRegularExpression(QStringLiteral("connection to server (at|on) [^:]*failed:\\s*")));
    text.remove(QRegularExpression(QStringLiteral("^(ERROR|FATAL):\\s+")));
    text = text.section(QRegularExpression(QStringLiteral("\\nLINE \\d+:")), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$")));
    return text.simplified();
}

// A failed log-in names no server, database or user.
QString engineText(const QSqlError &e)
{
    QString text = cleanMessage(e.databaseText().isEmpty() ? e.driverText() : e.databaseText());
    text.replace(QRegularExpression(QStringLiteral("\\s*\"[^\"]*\"")), QString());
    return text;
}

// The engine's own connection under Qt's driver: sqlite3 or PGconn.
template <class Handle> Handle *engineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    Handle *h = handle.isValid() ? *static_cast<Handle *const *>(handle.constData()) : nullptr;
    if (!h)
        throw DatabaseError(QStringLiteral("No engine handle"));
    return h;
}

// libpq numbers its parameters ($1, $2, ... as QtSql's driver prepares them); a '?' in a quoted
// text or name is none.
QString numberedParameters(const QString &sql)
{
    QString numbered;
    numbered.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            numbered += u'$' + QString::number(++n);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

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

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded = DbValue::fold(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}


// file: the SQLite database, named when another program holds it.
QString failureText(bool postgres, const QString &engineText, const QString &file)
{
    const QString t = engineText.toLower();
    QString advice;
    if (!postgres && (t.contains(u"database is locked") || t.contains(u"database table is locked")))
        advice = QStringLiteral("Een andere werkplek of een ander programma houdt de gegevens in %1 bezet. "
                                "Wacht tot het klaar is of sluit het af, en start het programma opnieuw.")
                     .arg(QDir::toNativeSeparators(file.isEmpty() ? QStringLiteral("de gegevensmap") : file));
    else if (!postgres)
        advice = QStringLiteral("De gegevensmap kan niet worden geopend of beschreven. Controleer of de map "
                                "bestaat en of u er schrijfrechten op hebt, en start het programma opnieuw.");
    else if (t.contains(u"no password supplied"))
        advice = QStringLiteral("De databaseserver vraagt een wachtwoord, maar er is geen gegeven. Zet het "
                                "wachtwoord in ~/.pgpass of in de omgevingsvariabele PGPASSWORD (zie de "
                                "README) en start het programma opnieuw.");
    else if (t.contains(u"password authentication failed") || t.contains(u"authentication failed"))
        advice = QStringLiteral("De databaseserver weigert het wachtwoord. Controleer het wachtwoord in "
                                "~/.pgpass of in PGPASSWORD (zie de README) en start het programma opnieuw.");
    else if (t.contains(u"database") && t.contains(u"does not exist"))
        advice = QStringLiteral("De database bestaat niet op de databaseserver. Laat haar aanmaken met het "
                                "gegevensmapprogramma (zie de README) of controleer de databasenaam in de "
                                "instellingen.");
    else if (t.contains(u"could not connect") || t.contains(u"connection refused") ||
             t.contains(u"could not translate host name") || t.contains(u"timeout expired") ||
             t.contains(u"no route to host") || t.contains(u"network is unreachable") ||
             t.contains(u"server closed the connection") || t.contains(u"no such file or directory"))
        advice = QStringLiteral("De databaseserver is niet bereikbaar. Controleer of de server draait en of "
                                "deze werkplek hem via het netwerk kan bereiken, en probeer het opnieuw.");
    else
        advice = QStringLiteral("Er kan geen verbinding met de database worden gemaakt. Controleer de "
                                "instellingen van de database en probeer het opnieuw.");
    return engineText.isEmpty() ? advice : advice + u'\n' + engineText;
}

} // namespace

QString Database::connectionFailure(bool postgres, const QString &engineText)
{
    return failureText(postgres, engineText, QString());
}

ConnectionSettings ConnectionSettings::sqlite(const QString &dataFolder)
{
    ConnectionSettings s;
    s.driver = Driver::SQLite;
    s.dataFolder = dataFolder;
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString &connectString)
{
    ConnectionSettings s;
    s.driver = Driver::PostgreSQL;
    for (const QString &part : connectString.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0).trimmed().toLower();
        const QString value = part.section(u'=', 1).trimmed();
        if (key == u"host")
            s.host = value;
        else if (key == u"port")
            s.port = value.toInt();
        else if (key == u"database" || key == u"dbname")
            s.database = value;
        else if (key == u"user")
            s.user = value;
    }
    return s;
}

Database::Database(const ConnectionSettings &settings) : m_settings(settings)
{
    m_connectionName = QStringLiteral("rovena-db-%1").arg(++connectionCounter);
    if (!isPostgres()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        FilePermissions::makePrivateFolder(settings.dataFolder);
        const QString file = QDir(settings.dataFolder).filePath(QStringLiteral("rovena.sqlite"));
        FilePermissions::createPrivateFile(file); // SQLite's own would be 0644; its journals take its mode
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.busyTimeoutMs));
        openConnection(db);
        try {
            registerFoldFunction();
            // Shared files (several workstations) need the rollback journal: WAL needs shared memory
            // on one machine. FULL makes a commit survive a power cut.
            select(settings.localShare ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                       : QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=FULL"));
            exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
            exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
            // A file the workstation may only read opens without complaint; say so now, not at
            // the first sale.
            if (sqlite3_db_readonly(engineHandle<sqlite3>(connection()), "main") == 1)
                throw DatabaseError(QStringLiteral("attempt to write a readonly database"),
                                    QStringLiteral("8"));
        } catch (const DatabaseError &e) {
            close();
            throw DatabaseError(failureText(false, e.message(), file), e.nativeCode());
        }
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user); // the password comes from libpq's own password file
        openConnection(db);
        exec(QStringLiteral("SET client_min_messages TO warning"));
        // A lock another workstation holds is waited for as long as on SQLite, then the statement
        // fails instead of hanging the till.
        exec(QStringLiteral("SET lock_timeout = %1").arg(settings.busyTimeoutMs));
        if (!settings.schema.isEmpty()) {
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quoteIdentifier(settings.schema)));
            exec(QStringLiteral("SET search_path TO %1").arg(quoteIdentifier(settings.schema)));
        }
    }
}

// For statements only (a case-blind locate on a field without a folded copy): nothing in the
// schema uses it, so the stock sqlite3 tool never needs it.
void Database::registerFoldFunction()
{
    sqlite3_create_function_v2(engineHandle<sqlite3>(connection()), "rovena_fold", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction, nullptr, nullptr,
                               nullptr);
}

void Database::openConnection(QSqlDatabase &db)
{
    if (db.open())
        return;
    const QSqlError e = db.lastError();
    const QString file = isPostgres() ? QString() : db.databaseName();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    throw DatabaseError(failureText(isPostgres(), engineText(e), file), e.nativeErrorCode());
}

Database::~Database()
{
    close();
}

std::unique_ptr<Database> Database::openAlias(const QString &alias)
{
    return std::make_unique<Database>(::aliasSettings(alias));
}

ConnectionSettings aliasSettings(const QString &alias)
{
    std::optional<EngineSettings::Alias> found = EngineSettings::alias(alias);
    if (!found && alias.compare(QLatin1String("Rovena"), Qt::CaseInsensitive) == 0)
        found = EngineSettings::ensureDefaultAlias();
    if (!found)
        throw DatabaseError(QStringLiteral("Unknown database: %1").arg(alias));
    ConnectionSettings s;
    s.driver = found->driver.trimmed().compare(QLatin1String("POSTGRES"), Qt::CaseInsensitive) == 0
                   ? ConnectionSettings::Driver::PostgreSQL
                   : ConnectionSettings::Driver::SQLite;
    s.dataFolder = found->path;
    s.host = found->host;
    s.port = found->port;
    s.database = found->database;
    s.user = found->user;
    // Only a machine that says it shares nothing gets WAL: a data folder on a network share, used by
    // several workstations, needs the rollback journal, also when the setting is missing.
    s.localShare =
        EngineSettings::localShare().trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
    return s;
}

void Database::close()
{
    if (m_connectionName.isEmpty())
        return;
    while (m_txDepth > 0)
        rollback();
    forgetStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool Database::isOpen() const
{
    return !m_connectionName.isEmpty() && connection().isOpen();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString Database::quoteIdentifier(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void Database::raise(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (code == u"1555" || code == u"2067" || code == u"23505")
        throw KeyViolation(code);
    QString text = error.databaseText();
    if (text.trimmed().isEmpty())
        text = error.driverText();
    if (code == u"40P01" || code == u"40001")
        throw TransactionConflict(code);
    throw DatabaseError(cleanMessage(text), code);
}

Database::Statement &Database::prepared(const QString &sql)
{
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
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, DbValue::bindable(params[i], isPostgres()));
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        raise(e);
    }
    return st;
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    if (params.isEmpty() && !sql.contains(u'?')) {
        QSqlQuery q(connection());
        if (!q.exec(sql))
            raise(q.lastError());
        return q.numRowsAffected();
    }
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
    // Without a transaction of its own, an UPDATE ... RETURNING on SQLite hands out its row before
    // the engine commits; a commit refused then (another workstation still reading) undoes the
    // change the caller already holds. In a transaction the write lock is taken first and a
    // failed commit raises before the rows are returned.
    std::optional<Transaction> own;
    if (needsOwnTransaction(sql))
        own.emplace(*this);
    Statement &st = run(sql, params);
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
    if (m_observer)
        m_observer(sql, params);
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    // A cursor lives in a transaction. Outside the caller's, the read and what `row` writes are
    // one of their own on both engines: it commits after the last row, and nothing `row` wrote
    // stands when the read or `row` fails.
    std::optional<Transaction> own;
    if (m_txDepth == 0)
        own.emplace(Transaction(*this, Transaction::Deferred{}));
    if (isPostgres())
        fetchRows(sql, params, row);
    else
        stepRows(sql, params, row);
    if (own)
        own->commit();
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
        QSqlQuery batch(connection()); // not forward-only: the whole batch arrives before `row` runs
        const QString fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(CursorBatch).arg(cursor);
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
    } catch (...) {
        // Fails only in a transaction an error has aborted, whose rollback closes the cursor.
        QSqlQuery(connection()).exec(QStringLiteral("CLOSE ") + cursor);
        throw;
    }
    exec(QStringLiteral("CLOSE ") + cursor);
}

// Qt's driver prepares with PREPARE, which takes no DECLARE; libpq binds the parameters itself.
void Database::declareCursor(const QString &name, const QString &sql, const QVariantList &params)
{
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    texts.reserve(size_t(params.size()));
    for (const QVariant &param : params) {
        const QVariant value = DbValue::bindable(param, true);
        texts.push_back(value.isNull() ? QByteArray() : parameterText(value));
        values.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    const QByteArray statement =
        (QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(name) + numberedParameters(sql)).toUtf8();
    PGconn *connection = engineHandle<PGconn>(this->connection());
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(connection, statement.constData(), int(values.size()), nullptr, values.data(), nullptr,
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

// ---- windows straight through sqlite3 and libpq -------------------------------------------
//
// A window is a few rows, and QtSql's drivers copy each of them several times (SQLite: its row
// cache, the text as UTF-16 made by the engine, the value handed out; PostgreSQL: a result of the
// client library per row). The statements below read the same values off the same connection, in
// the same transaction: every value as the driver gives it, parameters bound as it binds them.

namespace
{
// QtSql's rule for a parameter that goes as NULL: a null variant, a null text or byte array, an
// invalid date or time.
bool boundAsNull(const QVariant &v)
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

// Binds as QtSql's driver does; false for a parameter type this path leaves to it.
bool bindLikeQtSql(sqlite3_stmt *stmt, int i, const QVariant &v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(stmt, i) == SQLITE_OK;
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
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

// A column's value as QtSql's driver reads it: integer qlonglong, real double, blob QByteArray,
// NULL a null QString, text QString. ASCII text is taken as the engine stores it; other text goes
// through the engine's own UTF-16, as the driver's does, so that even bytes that are no UTF-8
// read the same.
QVariant columnLikeQtSql(sqlite3_stmt *stmt, int c)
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
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii)
        return QVariant(QString::fromLatin1(reinterpret_cast<const char *>(text), bytes));
    return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(stmt, c)),
                            sqlite3_column_bytes16(stmt, c) / int(sizeof(QChar))));
}

QString sqliteMessage(sqlite3 *handle)
{
    return QString(static_cast<const QChar *>(sqlite3_errmsg16(handle)));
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
QVariant pgValueLikeQtSql(const PGresult *result, int row, int column, Oid type)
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
    case PgDate:
        return QVariant(QDate::fromString(QString::fromLatin1(value, length), Qt::ISODate));
    default:
        return QString::fromUtf8(value, length);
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
// one result, gives the same rows and the same errors.
QList<SqlRow> Database::selectWindowPostgres(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    PGconn *pg = pgHandle(connection());
    // Every QtSql statement has been read to its end (forEachRow reads its cursor a whole batch at
    // a time), and what the client library may still hold of it is dropped by the next command, as
    // QtSql's next statement would drop it.
    if (!pg)
        return select(sql, params);
    const QByteArray name = directStatementPostgres(sql, int(params.size()));
    if (name.isEmpty())
        return select(sql, params);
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
    PGresult *result = PQexec(pg, text.toUtf8().constData());
    const struct Clear {
        PGresult *result;
        ~Clear() { PQclear(result); }
    } clear{result};
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const QString code =
            result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
        raise(QSqlError(QStringLiteral("QPSQL: Unable to create query"),
                        QString::fromUtf8(PQerrorMessage(pg)) + QStringLiteral("(%1)").arg(code),
                        QSqlError::StatementError, code));
    }
    const int columns = PQnfields(result), count = PQntuples(result);
    QVarLengthArray<Oid, 32> types(columns);
    for (int c = 0; c < columns; ++c)
        types[c] = PQftype(result, c);
    QList<SqlRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        SqlRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = pgValueLikeQtSql(result, r, c, types[c]);
        rows.append(std::move(row));
    }
    return rows;
}

// The statement for that text, prepared once; nullptr when the engine refuses it or it holds more
// than one statement, so that select() gives QtSql's error for it.
sqlite3_stmt *Database::directStatement(const QString &sql)
{
    if (auto it = m_direct.find(sql); it != m_direct.end())
        return it->second;
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    if (m_direct.size() >= StatementCacheLimit)
        forgetStatements();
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
        stmt = nullptr;
    }
    m_direct.emplace(sql, stmt);
    return stmt;
}

QList<SqlRow> Database::selectWindow(const QString &sql, const QVariantList &params)
{
    const QStringView statement = QStringView(sql).trimmed();
    const bool reading =
        statement.startsWith(u"SELECT", Qt::CaseInsensitive) &&
        (statement.size() == 6 || (!statement[6].isLetterOrNumber() && statement[6] != u'_'));
    if (!reading)
        return select(sql, params);
    if (isPostgres())
        return selectWindowPostgres(sql, params);
    sqlite3_stmt *stmt = directStatement(sql);
    if (!stmt || sqlite3_bind_parameter_count(stmt) != params.size())
        return select(sql, params);
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant &p : params)
        bound.append(DbValue::bindable(p, false));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (int i = 0; i < bound.size(); ++i)
        if (!bindLikeQtSql(stmt, i + 1, bound[i]))
            return select(sql, params);
    if (m_observer)
        m_observer(sql, params);
    // Reset on every way out: a statement left stepping holds the engine's read lock.
    struct Reset {
        sqlite3_stmt *stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    const int columns = sqlite3_column_count(stmt);
    QList<SqlRow> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SqlRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = columnLikeQtSql(stmt, c);
        rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // As the driver reports it: the generic error's own code comes from the reset.
        sqlite3 *handle = sqlite3_db_handle(stmt);
        if (rc == SQLITE_ERROR)
            rc = sqlite3_reset(stmt);
        raise(QSqlError(QStringLiteral("Unable to fetch row"), sqliteMessage(handle),
                        QSqlError::ConnectionError, QString::number(rc)));
    }
    return rows;
}

// ---- table definitions -------------------------------------------------------------------

const TableDef *Database::tableDef(const QString &name) const
{
    auto it = m_scratch.constFind(name.toUpper());
    if (it != m_scratch.constEnd())
        return &*it;
    return TableDefs::find(name);
}

// A table once seen stays known to this connection until it drops it: opening a table costs no
// round trip to the server for it.
bool Database::tableExists(const QString &name)
{
    const QString key = name.toUpper();
    if (m_existingTables.contains(key))
        return true;
    const bool exists =
        isPostgres()
            ? selectValue(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {quoteIdentifier(name)}).toBool()
            : selectValue(
                  QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "UNION ALL SELECT name FROM sqlite_temp_master WHERE type = 'table') "
                                 "WHERE name = ? COLLATE NOCASE"),
                  {name})
                      .toInt() > 0;
    if (exists)
        m_existingTables.insert(key);
    return exists;
}

QString Database::columnType(const FieldDef &def, bool primaryKeyAlone) const
{
    const bool pg = isPostgres();
    switch (def.type) {
    case FieldType::String:
        return pg ? QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(qMax(def.size, 1))
                  : QStringLiteral("TEXT");
    case FieldType::Memo:
        return pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
    case FieldType::Number:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case FieldType::Short:
        return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::AutoInc:
        if (pg)
            return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
        return primaryKeyAlone ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                               : QStringLiteral("INTEGER");
    case FieldType::Date:
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case FieldType::Time:
        return pg ? QStringLiteral("TIME") : QStringLiteral("TEXT");
    case FieldType::Timestamp:
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case FieldType::Logical:
        return pg ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString Database::foldSql(const QString &columnSql) const
{
    return isPostgres() ? DbValue::foldExpression(columnSql, true)
                        : QStringLiteral("rovena_fold(%1)").arg(columnSql);
}

QString Database::prefixUpperBound(const QString &prefix)
{
    // Text columns compare code points (binary on SQLite, "C" on PostgreSQL): U+10FFFF is the highest.
    return prefix + QString::fromUcs4(U"\U0010FFFF", 1);
}

QVariant Database::fromDb(const FieldDef &def, const QVariant &value)
{
    return DbValue::fromDb(def, value);
}

QVariant Database::toDb(const FieldDef &def, const QVariant &value) const
{
    return DbValue::toDb(def, value, isPostgres());
}

void Database::createTable(const QString &registeredName)
{
    const TableDef *def = TableDefs::find(registeredName);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(registeredName));
    createTable(*def);
}

namespace
{
QString createStatement(const Database &db, const TableDef &def, bool temporary)
{
    QStringList columns;
    const bool soleAutoKey = def.primaryKey.size() == 1 && def.field(def.primaryKey.first()) &&
                             def.field(def.primaryKey.first())->type == FieldType::AutoInc;
    if (def.primaryKey.isEmpty())
        columns << Database::quoteIdentifier(hiddenKeyName()) +
                       (db.isPostgres()
                            ? QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                            : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const FieldDef &f : def.fields) {
        const bool isKey = def.primaryKey.contains(f.name, Qt::CaseInsensitive);
        QString col = Database::quoteIdentifier(f.name) + u' ' + db.columnType(f, soleAutoKey && isKey);
        if (soleAutoKey && isKey && db.isPostgres())
            col += QStringLiteral(" PRIMARY KEY");
        else if (isKey && f.type != FieldType::AutoInc)
            col += QStringLiteral(" NOT NULL");
        columns << col;
    }
    for (const QString &name : foldedFields(def)) {
        const QString folded = Database::quoteIdentifier(foldedColumnName(name));
        if (db.isPostgres()) {
            columns << folded + QStringLiteral(" TEXT COLLATE \"C\" GENERATED ALWAYS AS (%1) STORED")
                                    .arg(DbValue::foldExpression(Database::quoteIdentifier(name), true));
            continue;
        }
        // Steps the parser can take, each a virtual column over the one before; the last is stored.
        QString input = Database::quoteIdentifier(name);
        for (int first = 0; first < DbValue::foldingCount(); first += DbValue::FoldStep) {
            const bool last = first + DbValue::FoldStep >= DbValue::foldingCount();
            const QString column =
                last ? folded
                     : Database::quoteIdentifier(foldedColumnName(name) +
                                                 QString::number(first / DbValue::FoldStep + 1));
            columns << column + QStringLiteral(" TEXT GENERATED ALWAYS AS (%1) %2")
                                    .arg(DbValue::foldExpression(input, false, first, DbValue::FoldStep),
                                         last ? QStringLiteral("STORED") : QStringLiteral("VIRTUAL"));
            input = column;
        }
    }
    if (!def.primaryKey.isEmpty() && !soleAutoKey) {
        QStringList keys;
        for (const QString &k : def.primaryKey)
            keys << Database::quoteIdentifier(def.field(k) ? def.field(k)->name : k);
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(u", "));
    }
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(), Database::quoteIdentifier(def.name),
             columns.join(u", "));
}

QStringList indexStatements(const Database &db, const TableDef &def, bool temporary)
{
    QStringList out;
    QStringList keyCols;
    for (const QString &k : def.primaryKey)
        keyCols << (def.field(k) ? def.field(k)->name : k);
    if (keyCols.isEmpty())
        keyCols << hiddenKeyName();
    for (const IndexDef &ix : def.indexes) {
        QStringList parts;
        QStringList used;
        for (const QString &name : ix.fields) {
            const FieldDef *f = def.field(name);
            if (!f)
                throw DatabaseError(QStringLiteral("Unknown field %1 in index %2").arg(name, ix.name));
            QString part = Database::quoteIdentifier(
                ix.caseInsensitive && f->isText() ? foldedColumnName(f->name) : f->name);
            if (ix.upperCase && f->isText())
                part = QStringLiteral("UPPER(%1)").arg(part);
            // As Table orders: a field that may be empty sorts its empty values first, a key field
            // is never empty and is ordered plainly, so that the index serves the order.
            if (db.isPostgres() && !keyCols.contains(f->name, Qt::CaseInsensitive))
                part += QStringLiteral(" NULLS FIRST");
            parts << part;
            used << f->name;
        }
        // The key completes the order, so a window can continue after the last row read
        // straight from the index.
        if (!ix.unique)
            for (const QString &k : keyCols)
                if (!used.contains(k, Qt::CaseInsensitive))
                    parts << Database::quoteIdentifier(k);
        QString indexName = def.name + u'_' + ix.name;
        QString target = Database::quoteIdentifier(def.name);
        if (temporary && !db.isPostgres())
            indexName = QStringLiteral("temp.") + Database::quoteIdentifier(indexName);
        else
            indexName = Database::quoteIdentifier(indexName);
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), indexName, target,
                        parts.join(u", "));
    }
    return out;
}
} // namespace

void Database::createTable(const TableDef &def)
{
    if (tableExists(def.name))
        return;
    Transaction tx(*this);
    exec(createStatement(*this, def, false));
    for (const QString &sql : indexStatements(*this, def, false))
        exec(sql);
    tx.commit();
}

void Database::createIndexes(const TableDef &def)
{
    for (const QString &sql : indexStatements(*this, def, false))
        exec(sql);
}

void Database::forgetPreparedStatements()
{
    forgetStatements();
    m_existingTables.clear();
}

void Database::dropTable(const QString &name)
{
    forgetStatements();
    m_existingTables.remove(name.toUpper());
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(name)));
}

void Database::createScratchTable(const TableDef &def)
{
    if (m_scratch.contains(def.name.toUpper()))
        dropScratchTable(def.name);
    exec(createStatement(*this, def, true));
    for (const QString &sql : indexStatements(*this, def, true))
        exec(sql);
    m_scratch.insert(def.name.toUpper(), def);
}

void Database::dropScratchTable(const QString &name)
{
    forgetStatements();
    m_existingTables.remove(name.toUpper());
    exec(isPostgres() ? QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(quoteIdentifier(name))
                      : QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteIdentifier(name)));
    m_scratch.remove(name.toUpper());
}

// ---- counters ----------------------------------------------------------------------------

qint64 Database::nextNumber(const QString &table, const QString &field, const FieldValues &where)
{
    const TableDef *def = tableDef(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    const FieldDef *counter = def->field(field);
    if (!counter)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    const QString t = quoteIdentifier(def->name);
    const QString c = quoteIdentifier(counter->name);

    QStringList conditions;
    QVariantList params;
    for (const auto &[name, value] : where) {
        const FieldDef *f = def->field(name);
        if (!f)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        conditions << quoteIdentifier(f->name) + QStringLiteral(" = ?");
        params << toDb(*f, value);
    }
    QString condition;
    if (conditions.isEmpty()) {
        QStringList keys;
        for (const QString &k : def->primaryKey)
            keys << quoteIdentifier(def->field(k) ? def->field(k)->name : k);
        if (keys.isEmpty())
            keys << quoteIdentifier(hiddenKeyName());
        const QString keyList = keys.join(u", ");
        condition = QStringLiteral("(%1) = (SELECT %1 FROM %2 ORDER BY %1 LIMIT 1)").arg(keyList, t);
    } else {
        condition = conditions.join(QStringLiteral(" AND "));
    }
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 RETURNING %2").arg(t, c, condition);
    QList<SqlRow> rows = select(update, params);
    if (!rows.isEmpty())
        return static_cast<qint64>(std::llround(rows.first().first().toDouble()));

    // No row yet: create it, serialised against other workstations doing the same.
    Transaction tx(*this);
    if (isPostgres())
        exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(t));
    rows = select(update, params);
    qint64 value = 1;
    if (!rows.isEmpty()) {
        value = static_cast<qint64>(std::llround(rows.first().first().toDouble()));
    } else {
        QStringList cols{c};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{toDb(*counter, 1)};
        for (const auto &[name, v] : where) {
            const FieldDef *f = def->field(name);
            cols << quoteIdentifier(f->name);
            marks << QStringLiteral("?");
            values << toDb(*f, v);
        }
        // Key fields not in the condition start empty, as a blank new record would.
        for (const QString &k : def->primaryKey) {
            const FieldDef *f = def->field(k);
            if (!f || f->type == FieldType::AutoInc || cols.contains(quoteIdentifier(f->name)))
                continue;
            cols << quoteIdentifier(f->name);
            marks << QStringLiteral("?");
            values << toDb(*f, f->isText() ? QVariant(QString()) : QVariant(0));
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols.join(u", "), marks.join(u", ")),
             values);
    }
    tx.commit();
    return value;
}

// ---- transactions ------------------------------------------------------------------------

void Database::begin(bool deferred)
{
    if (m_txDepth == 0)
        exec(isPostgres() ? QStringLiteral("BEGIN")
             : deferred   ? QStringLiteral("BEGIN DEFERRED")
                          : QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT rovena_sp%1").arg(m_txDepth));
    ++m_txDepth;
}

void Database::commit()
{
    if (m_txDepth <= 0)
        return;
    if (m_txDepth == 1) {
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (const DatabaseError &) {
            rollback(); // a commit that failed (disk full, busy) must not leave the transaction open
            throw;
        }
        m_txDepth = 0;
    } else {
        exec(QStringLiteral("RELEASE SAVEPOINT rovena_sp%1").arg(m_txDepth - 1));
        --m_txDepth;
    }
}

void Database::rollback()
{
    if (m_txDepth <= 0)
        return;
    --m_txDepth;
    // Statements still holding results would block the rollback on SQLite.
    for (auto &entry : m_statements)
        entry.second.query.finish();
    // A table made in the transaction is gone again.
    m_existingTables.clear();
    if (m_txDepth == 0) {
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT rovena_sp%1").arg(m_txDepth));
        q.exec(QStringLiteral("RELEASE SAVEPOINT rovena_sp%1").arg(m_txDepth));
    }
}

Transaction Database::transaction()
{
    return Transaction(*this);
}

void Database::runTransaction(const std::function<void()> &work)
{
    if (m_txDepth > 0) {
        // Inside the caller's transaction a conflict has aborted the caller's work too: only the
        // outermost step can run again.
        work();
        return;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction tx(*this);
            work();
            tx.commit();
            return;
        } catch (const TransactionConflict &) {
            if (attempt > 0)
                throw;
        }
        // The transaction let through is still to be woken for the rows this one held: run again
        // at once, this one could take them first and meet it in the same circle once more.
        std::this_thread::sleep_for(RetryPause);
    }
}

QString Database::forUpdate() const
{
    // SQLite's write transaction holds the whole database already.
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

Transaction::Transaction(Database &db) : m_db(&db)
{
    db.begin();
}

Transaction::Transaction(Database &db, Deferred) : m_db(&db)
{
    db.begin(true);
}

Transaction::Transaction(Transaction &&other) noexcept : m_db(other.m_db), m_done(other.m_done)
{
    other.m_done = true;
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db->rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_db->commit();
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_db->rollback();
}
