#pragma once

#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct ConnectionSettings {
    enum class Driver { SQLite, PostgreSQL };
    Driver driver = Driver::SQLite;
    QString dataFolder; // SQLite: the database file rovena.sqlite lives here
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString schema;         // PostgreSQL: created when missing and put first on the search path
    bool localShare = true; // several workstations on one SQLite file: rollback journal, no WAL
    // A workstation waits this long for another one's write (SQLite) or lock (PostgreSQL) before it
    // gives up; a sale that waits a little is better than one that fails, a till that hangs worse.
    int busyTimeoutMs = 30000;

    static ConnectionSettings sqlite(const QString &dataFolder);
    // "host=..;port=..;database=..;user=.." as used by the test environment
    static ConnectionSettings postgres(const QString &connectString);
};

struct sqlite3_stmt;
class QSqlRecord;

using SqlRow = QVector<QVariant>;
using FieldValues = QList<QPair<QString, QVariant>>;

class Transaction;

class Database
{
public:
    explicit Database(const ConnectionSettings &settings); // throws DatabaseError
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The program's own connection: alias settings from the engine settings file.
    static std::unique_ptr<Database> openAlias(const QString &alias = QStringLiteral("Rovena"));

    void close();
    bool isOpen() const;
    bool isPostgres() const { return m_settings.driver == ConnectionSettings::Driver::PostgreSQL; }
    const ConnectionSettings &settings() const { return m_settings; }
    QString dataFolder() const { return m_settings.dataFolder; }
    QSqlDatabase connection() const;

    // PostgreSQL: the connection to the server is lost (ConnectionLost) when the server restarts or
    // goes away, and the first statement after it, outside a transaction, opens a new one with the
    // session's settings and the scratch tables again (empty), the prepared statements dropped.
    // This number goes up each time a new connection took the lost one's place: a window whose
    // state lived in the old session (rows of a scratch table) compares it with the number it read
    // before, and reloads.
    quint64 connectionGeneration() const { return m_generation; }
    // A connection found lost is replaced, or ConnectionLost raised: inside a transaction, which
    // went with the old connection, and while the server cannot be reached. Every statement of the
    // layer starts here; a statement prepared on connection() itself (Query) calls it first.
    void ensureConnected();
    // Held while a statement runs: marks a write outside a transaction, which commits as it runs,
    // so that a connection lost meanwhile leaves it unknown whether it was saved. exec() and
    // select() run under one, and so does a statement prepared on connection() itself (Query).
    class OwnCommit
    {
    public:
        OwnCommit(Database &db, const QString &sql);
        ~OwnCommit();
        OwnCommit(const OwnCommit &) = delete;
        OwnCommit &operator=(const OwnCommit &) = delete;

    private:
        Database &m_db;
        bool m_was;
    };
    // Session state of a caller that a new connection must have again (a session lock): step runs
    // on every new connection after the layer's own settings. An empty step removes owner's.
    void setSessionStep(const void *owner, std::function<void()> step);
    // Tests: told when the layer finds the connection lost, before ConnectionLost is raised.
    void setConnectionLossObserver(std::function<void()> observer) { m_lossObserver = std::move(observer); }

    static QString quoteIdentifier(const QString &identifier);
    // The statement with its '?' parameters numbered $1, $2, ... as libpq takes them (and QtSql's
    // driver prepares them); a '?' in a quoted text or name is none.
    static QString numberedParameters(const QString &sql);

    // Bound-parameter helpers; they throw KeyViolation / DatabaseError.
    int exec(const QString &sql, const QVariantList &params = {});
    QList<SqlRow> select(const QString &sql, const QVariantList &params = {});
    QVariant selectValue(const QString &sql, const QVariantList &params = {});
    // A reading statement (SELECT) of a table's window, with exactly the rows and values select()
    // gives, straight on the connection's sqlite3 or libpq handle: that spares QtSql's copies of
    // every row (and on PostgreSQL its round of the client library per row). Other statements,
    // parameters or result types QtSql's driver treats otherwise, and a PostgreSQL connection
    // still handing out another result go through select().
    // On PostgreSQL the server plans a kept statement for the values of each run while that plan
    // looks cheaper than its plan for any value; a window whose text serves values of every kind
    // (a look-up's narrowing: its first letters match tens of thousands of rows, later ones a
    // few) then never settles, and is planned again at every run. WindowPlan::Generic runs it by
    // the plan made once for any value.
    enum class WindowPlan { ServerChooses, Generic };
    QList<SqlRow> selectWindow(const QString &sql, const QVariantList &params = {},
                               WindowPlan plan = WindowPlan::ServerChooses);
    // The rows select() gives, read as selectWindow() reads them and handed to `row` one at a
    // time in one SqlRow, which `row` may keep by moving it away; `columns` is told the result's
    // columns first, named and typed as QtSql's record of the statement has them. `row` may run
    // other statements on this connection; on PostgreSQL the whole result is held while it runs
    // (a result too long for that is read with forEachRow).
    void selectRows(const QString &sql, const QVariantList &params, const std::function<void(SqlRow &)> &row,
                    const std::function<void(const QSqlRecord &)> &columns = {});
    // Steps through the rows of a reading statement and hands each to `row`, in one SqlRow that
    // is reused, so a long result is never held whole (PostgreSQL reads it through a cursor, a
    // batch at a time); the values are read as selectRows() reads them. `row` may run other
    // statements on this connection. Outside a transaction the read and what `row` writes are one
    // transaction: committed after the last row, undone whole when the read or `row` fails.
    void forEachRow(const QString &sql, const QVariantList &params,
                    const std::function<void(const SqlRow &)> &row);
    // The rows forEachRow() gives, with the same values, types and errors, for a `row` that runs
    // no statement meanwhile: PostgreSQL is sent the statement itself, without a cursor, and hands
    // its rows over one at a time as the server makes them, so that the server plans it as the
    // whole read it is (a cursor's plan aims at its first rows and takes no parallel workers). A
    // statement `row` runs on this connection throws DatabaseError, on both engines; when `row`
    // throws, the rest of the result is dropped and the connection is free for the next
    // statement. On SQLite it steps through the rows as forEachRow() does.
    void streamRows(const QString &sql, const QVariantList &params,
                    const std::function<void(const SqlRow &)> &row);

    // Table definitions and tables
    const TableDef *tableDef(const QString &name) const; // scratch tables first, then TableDefs
    bool tableExists(const QString &name);
    // Whether the table has the field, as the engine's catalogue tells it; asked once per
    // connection (again after the structures changed under it): a table made by an earlier
    // version may lack a field declared since, until the user updates the tables.
    bool columnExists(const QString &table, const QString &field);
    void createTable(const TableDef &def); // when missing
    void createTable(const QString &registeredName);
    void dropTable(const QString &name);
    // The secondary indexes of a definition, on a table made without them.
    void createIndexes(const TableDef &def);
    // After the structures changed under the connection: statements are prepared again and
    // tables looked up again.
    void forgetPreparedStatements();
    // Scratch tables are temporary tables of this connection: no other connection sees them.
    void createScratchTable(const TableDef &def);
    void dropScratchTable(const QString &name);

    // Adds 1 to a counter field and returns the new value in one atomic step. Without a
    // condition it works on the table's first row; a missing row is created with value 1.
    qint64 nextNumber(const QString &table, const QString &field, const FieldValues &where = {});

    Transaction transaction();
    int transactionDepth() const { return m_txDepth; }
    // Runs work in a transaction of its own and commits it. When the server breaks it off for a
    // deadlock or a serialisation failure (TransactionConflict), everything is undone and work runs
    // once more; a second conflict raises. work must leave nothing behind outside the database
    // when it throws (give back a number it took, for one), since it may run twice. Inside the
    // caller's transaction work simply runs in it: only the outermost step can be run again.
    void runTransaction(const std::function<void()> &work);
    // Appended to a SELECT whose rows the transaction goes on to change from what it read: takes
    // their row locks on PostgreSQL (" FOR UPDATE"); empty on SQLite, whose write transaction holds
    // the whole database.
    QString forUpdate() const;

    // Dialect helpers used by Table, Query and the model.
    QString columnType(const FieldDef &def, bool primaryKeyAlone) const;
    // The case- and accent-blind form of a column in a statement (DbValue::fold).
    QString foldSql(const QString &columnSql) const;
    // The lowest text above every text that starts with prefix.
    static QString prefixUpperBound(const QString &prefix);
    QVariant toDb(const FieldDef &def, const QVariant &value) const;
    static QVariant fromDb(const FieldDef &def, const QVariant &value);
    [[noreturn]] void raise(const class QSqlError &error) const;
    void throwStorageFault(const QString &code, const QString &engineText) const;

    // A writing statement that returns rows (UPDATE ... RETURNING, an insert returning its key):
    // on SQLite it runs in a transaction of its own, see select().
    bool needsOwnTransaction(const QString &sql) const;
    // Reads every row of an executed statement and finishes it; a failure while stepping raises.
    // columns: the statement's column count when known, else it is asked for.
    QList<SqlRow> readRows(QSqlQuery &query, int columns = -1) const;

    // Tests watch the statements run with bound parameters (which, and how many).
    using StatementObserver = std::function<void(const QString &sql, const QVariantList &params)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    // The Dutch message for a connection that failed: what to do, then the engine's own text
    // (without server, port or user names) on a second line.
    static QString connectionFailure(bool postgres, const QString &engineText);

private:
    friend class Transaction;
    struct Statement {
        QSqlQuery query;
        int columns = -1; // known after its first run
    };
    Statement &prepared(const QString &sql);
    Statement &run(const QString &sql, const QVariantList &params);
    void stepRows(const QString &sql, const QVariantList &params,
                  const std::function<void(const SqlRow &)> &row);
    void fetchRows(const QString &sql, const QVariantList &params,
                   const std::function<void(const SqlRow &)> &row);
    bool fetchRowsDirect(const QString &cursor, const QString &fetch,
                         const std::function<void(const SqlRow &)> &row);
    // select() through QtSql's driver; record, when given, is told the result's columns.
    QList<SqlRow> selectThroughQtSql(const QString &sql, const QVariantList &params, QSqlRecord *record);
    bool streamRowsPostgres(const QString &sql, const QVariantList &params,
                            const std::function<void(const SqlRow &)> &row);
    // Throws while streamRows() hands a row over: the connection is still sending that result.
    void refuseWhileStreaming() const;
    bool stepDirect(const QString &sql, const QVariantList &params, const std::function<void(SqlRow &)> &row,
                    const std::function<void(const QSqlRecord &)> &columns);
    std::optional<int> execDirect(const QString &sql, const QVariantList &params);
    void declareCursor(const QString &name, const QString &sql, const QVariantList &params);
    void begin(bool deferred = false);
    void commit();
    void rollback();
    void openConnection(QSqlDatabase &db);
    // What Database() sets on a new PostgreSQL session, the first time and after a lost connection.
    void setUpSession();
    void renewConnection();
    // The error on a connection to the server that was lost: marks it for renewal, tells it and
    // raises ConnectionLost.
    [[noreturn]] void connectionLost(const QString &engineText, const QString &code) const;
    void makeScratchTable(const TableDef &def);
    void forgetStatements();
    sqlite3_stmt *directStatement(const QString &sql);
    void selectRowsDirect(const QString &sql, const QVariantList &params,
                          const std::function<void(SqlRow &)> &row,
                          const std::function<void(const QSqlRecord &)> &columns, bool planEachRun,
                          WindowPlan plan = WindowPlan::ServerChooses);
    bool selectRowsPostgres(const QString &sql, const QVariantList &params,
                            const std::function<void(SqlRow &)> &row,
                            const std::function<void(const QSqlRecord &)> &columns, bool planEachRun,
                            WindowPlan plan);
    QByteArray directStatementPostgres(const QString &sql, int params);
    void registerFoldFunction();

    // A statement's text with its hash, worked out once: a read on the till looks its statement
    // up, takes it out while it steps and puts it back, and hashing the text each time costs it
    // more than the engine's own work on a short statement.
    struct StatementText {
        explicit StatementText(const QString &text) : text(text), hash(qHash(text)) {}
        QString text;
        size_t hash;
        bool operator==(const StatementText &other) const { return hash == other.hash && text == other.text; }
        struct Hash {
            size_t operator()(const StatementText &key) const noexcept { return key.hash; }
        };
    };

    ConnectionSettings m_settings;
    QString m_connectionName;
    std::unordered_map<QString, Statement> m_statements;
    // selectRows' statements (nullptr or an empty name: through QtSql); a statement stepping is
    // out of the cache until its last row
    std::unordered_map<StatementText, sqlite3_stmt *, StatementText::Hash> m_direct;
    std::unordered_map<QString, QByteArray> m_directPostgres;
    QSet<QString> m_existingTables; // upper-cased names this connection has seen exist
    QHash<QString, bool> m_knownColumns; // upper-cased "table.field" -> whether it is there
    StatementObserver m_observer;
    QHash<QString, TableDef> m_scratch; // upper-cased name -> definition
    int m_txDepth = 0;
    int m_cursorCount = 0; // names the cursors, which nest when `row` reads through one too
    bool m_streaming = false; // streamRows' `row` runs
    // The server's connection was found lost: the next statement outside a transaction opens a new one.
    mutable bool m_lost = false;
    // A statement that commits runs (COMMIT, a write outside a transaction): a loss then leaves it
    // unknown whether it was saved.
    bool m_committing = false;
    quint64 m_generation = 0;
    std::vector<std::pair<const void *, std::function<void()>>> m_sessionSteps;
    std::function<void()> m_lossObserver;
};

// Scoped transaction: commit() makes it stick; leaving the scope without commit (an
// exception included) rolls it back. Nested scopes become savepoints.
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(Transaction &&other) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();
    void rollback();

private:
    friend class Database;
    struct Deferred {
    };
    // SQLite takes the write lock at the first write, not at the start: a read that writes
    // nothing holds up no other workstation's write.
    Transaction(Database &db, Deferred);

    Database *m_db;
    bool m_done = false;
};
