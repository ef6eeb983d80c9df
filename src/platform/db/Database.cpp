// The connection: opening either engine (SQLite's settings, PostgreSQL's schema and lock
// timeout), the Dutch message for a connection that fails, closing, and the engine's errors as
// exceptions. The statements are in DatabaseStatements.cpp, the direct window reads in
// DatabaseWindows.cpp, the tables in DatabaseSchema.cpp, counters and transactions in
// DatabaseTransactions.cpp.
#include "platform/db/Database.h"

#include "platform/db/AliasSettings.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/DatabaseEngine.h"
#include "platform/db/DbValue.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/StorageFaults.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>
#include <cerrno>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

using DatabaseEngine::engineHandle;

namespace
{

std::atomic<int> connectionCounter{0};

// A new connection in place of a lost one gives up after this long: a server that is still down
// fails the step at once instead of hanging the till (libpq counts at least 2 seconds).
constexpr int RenewalTimeoutSeconds = 3;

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

// file: the SQLite database, named when another program holds it. The engine's text, English,
// goes to the log only (connectFailed).
QString failureText(bool postgres, const QString &engineText, const QString &file)
{
    const QString t = engineText.toLower();
    QString advice;
    if (postgres && (t.contains(u"the database system is starting up") ||
                     t.contains(u"the database system is shutting down") ||
                     t.contains(u"the database system is in recovery mode") ||
                     t.contains(u"the database system is not yet accepting connections")))
        advice =
            QStringLiteral("De databaseserver wordt op dit moment gestopt of opnieuw gestart. Probeer het "
                           "over een ogenblik opnieuw.");
    else if (!postgres && (t.contains(u"database is locked") || t.contains(u"database table is locked")))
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
    return advice;
}

DatabaseError connectFailed(bool postgres, const QString &engineText, const QString &file,
                            const QString &code)
{
    qWarning("no connection to the database (%s): %s", qPrintable(code), qPrintable(engineText));
    return DatabaseError(failureText(postgres, engineText, file), code);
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
        } catch (const LockTimeout &e) {
            close(); // another program holds the file: failureText names it
            throw connectFailed(false, e.engineText(), file, e.nativeCode());
        } catch (const DatabaseError &e) {
            close();
            throw connectFailed(false, e.message(), file, e.nativeCode());
        }
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user); // the password comes from libpq's own password file
        openConnection(db);
        if (!settings.schema.isEmpty())
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quoteIdentifier(settings.schema)));
        setUpSession();
    }
}

void Database::setUpSession()
{
    exec(QStringLiteral("SET client_min_messages TO warning"));
    // A lock another workstation holds is waited for as long as on SQLite, then the statement
    // fails instead of hanging the till.
    exec(QStringLiteral("SET lock_timeout = %1").arg(m_settings.busyTimeoutMs));
    if (!m_settings.schema.isEmpty())
        exec(QStringLiteral("SET search_path TO %1").arg(quoteIdentifier(m_settings.schema)));
}

// ---- a lost connection to the server -----------------------------------------------------

void Database::ensureConnected()
{
    if (!isPostgres() || m_connectionName.isEmpty() || m_streaming)
        return;
    if (!m_lost) {
        PGconn *pg =
            DatabaseEngine::engineHandleOrNull<PGconn>(QSqlDatabase::database(m_connectionName, false));
        // Between statements, a connection the server ended meanwhile (a restart) has the server's
        // last words and the end of the stream waiting: reading them shows it bad before the next
        // statement is sent, so a COMMIT is not sent to a server known gone. (Reading ahead leaves
        // what QtSql's driver has still to take of its last statement as it was.)
        for (int i = 0; pg && i < 2 && PQstatus(pg) == CONNECTION_OK; ++i)
            PQconsumeInput(pg);
        if (pg && PQstatus(pg) != CONNECTION_BAD)
            return;
        m_lost = true;
        qWarning("the connection to the database server was lost: %s",
                 qPrintable(pg ? cleanMessage(QString::fromUtf8(PQerrorMessage(pg))) : QString()));
        if (m_lossObserver) {
            const std::function<void()> observer = m_lossObserver; // it may replace itself
            observer();
        }
    }
    // The transaction went with the old connection: nothing of it can be saved any more.
    if (m_txDepth > 0)
        throw ConnectionLost(ConnectionLost::Outcome::NotSaved);
    renewConnection();
}

void Database::renewConnection()
{
    // What was prepared lives on the old connection only.
    m_statements.clear();
    m_directPostgres.clear();
    m_existingTables.clear();
    m_knownColumns.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.close();
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(RenewalTimeoutSeconds));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const QString text = engineText(e);
        qWarning("no new connection to the database server: %s", qPrintable(text));
        throw ConnectionLost(ConnectionLost::Outcome::NotSaved, text, e.nativeErrorCode());
    }
    m_lost = false;
    try {
        setUpSession();
        for (const TableDef &def : std::as_const(m_scratch))
            makeScratchTable(def);
        const auto steps = m_sessionSteps; // a step may change the list
        for (const auto &step : steps)
            step.second();
    } catch (...) {
        m_lost = true; // tried again at the next statement
        throw;
    }
    ++m_generation;
    qWarning("a new connection to the database server took the lost one's place");
}

void Database::connectionLost(const QString &engineText, const QString &code) const
{
    m_lost = true;
    qWarning("the connection to the database server was lost%s (%s): %s",
             m_committing ? " while a commit was under way" : "", qPrintable(code), qPrintable(engineText));
    if (m_lossObserver) {
        const std::function<void()> observer = m_lossObserver; // it may replace itself
        observer();
    }
    throw ConnectionLost(m_committing ? ConnectionLost::Outcome::Unknown : ConnectionLost::Outcome::NotSaved,
                         engineText, code);
}

void Database::setSessionStep(const void *owner, std::function<void()> step)
{
    std::erase_if(m_sessionSteps, [owner](const auto &entry) { return entry.first == owner; });
    if (step)
        m_sessionSteps.emplace_back(owner, std::move(step));
}

std::optional<bool> lookAfterLostCommit(Database &db, const std::function<bool()> &isThere)
{
    if (db.transactionDepth() > 0)
        return std::nullopt; // the caller's transaction is gone: its commit tells
    try {
        return isThere();
    } catch (const ConnectionLost &) {
        return std::nullopt;
    }
}

void writeFindingOutLostCommit(Database &db, const std::function<void()> &write,
                               const std::function<bool()> &isThere, const QString &unknown)
{
    try {
        write();
    } catch (const ConnectionLost &lost) {
        if (lost.outcome() != ConnectionLost::Outcome::Unknown)
            throw;
        const std::optional<bool> saved = lookAfterLostCommit(db, isThere);
        qWarning("a commit whose answer was lost %s", !saved   ? "cannot be looked after yet"
                                                      : *saved ? "was saved"
                                                               : "was not saved");
        if (saved == true)
            return;
        if (saved == false)
            throw ConnectionLost(ConnectionLost::Outcome::NotSaved, lost.engineText(), lost.nativeCode());
        throw ConnectionLost::told(lost, ConnectionLost::Outcome::Unknown, unknown);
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
    throw connectFailed(isPostgres(), engineText(e), file, e.nativeErrorCode());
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
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

// Every statement through QtSql or on the engine's own handle starts here (or at a statement
// kept from before, which checks the same).
QSqlDatabase Database::connection() const
{
    refuseWhileStreaming();
    return QSqlDatabase::database(m_connectionName, false);
}

QString Database::quoteIdentifier(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString Database::numberedParameters(const QString &sql)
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

// A full or damaged disk under the database, told in Dutch; the engine's text goes to the log.
void Database::throwStorageFault(const QString &code, const QString &engineText) const
{
    const QString folder = isPostgres() ? QString() : m_settings.dataFolder;
    bool numeric = false;
    const int primary = isPostgres() ? 0 : code.toInt(&numeric) & 0xff;
    // A write the system cut short for room is SQLite's I/O error when nothing of it went.
    const bool ioFull = numeric && primary == SQLITE_IOERR && !m_connectionName.isEmpty() && [&] {
        sqlite3 *handle =
            DatabaseEngine::engineHandleOrNull<sqlite3>(QSqlDatabase::database(m_connectionName, false));
        const int system = handle ? sqlite3_system_errno(handle) : 0;
        return FaultText::isDiskFull(system) || system == EFBIG;
    }();
    if (code == u"53100" || (numeric && primary == SQLITE_FULL) || ioFull) {
        qWarning("disk full under the database (%s): %s", qPrintable(code), qPrintable(engineText));
        throw DiskFull(folder, code);
    }
    if (code == u"XX001" || code == u"XX002" ||
        (numeric && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB))) {
        qWarning("database damaged (%s): %s", qPrintable(code), qPrintable(engineText));
        throw DamagedDatabase(folder, code);
    }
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
    if (isPostgres()) {
        // The server went (a restart, a crash, a connection cut): the transaction is gone.
        const bool goneCode =
            code.startsWith(u"08") || code == u"57P01" || code == u"57P02" || code == u"57P03";
        PGconn *pg =
            m_connectionName.isEmpty()
                ? nullptr
                : DatabaseEngine::engineHandleOrNull<PGconn>(QSqlDatabase::database(m_connectionName, false));
        if (goneCode || (pg && PQstatus(pg) == CONNECTION_BAD))
            connectionLost(cleanMessage(text), code);
    }
    // SQLite's busy, extended codes included (its low byte is the primary code).
    bool numeric = false;
    const int sqliteCode = isPostgres() ? 0 : code.toInt(&numeric);
    if (code == u"55P03" || (numeric && (sqliteCode & 0xff) == SQLITE_BUSY)) {
        qWarning("lock wait ran out (%s): %s", qPrintable(code), qPrintable(cleanMessage(text)));
        throw LockTimeout(cleanMessage(text), code);
    }
    throwStorageFault(code, cleanMessage(text));
    throw DatabaseError(cleanMessage(text), code);
}
