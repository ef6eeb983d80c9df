// Counters and transactions: nextNumber's one-step counter, transactions and their savepoints,
// runTransaction's second run after a conflict, and the scoped Transaction.
#include "platform/db/Database.h"
#include "platform/db/DatabaseEngine.h"

#include <QScopeGuard>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <libpq-fe.h>
#include <thread>

namespace
{

// Before a transaction broken off for a conflict runs again: the one let through is woken by then.
constexpr std::chrono::milliseconds RetryPause{50};

} // namespace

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
        // PostgreSQL answers COMMIT of a transaction an error broke off by rolling it back, without
        // an error: the caller would take its work for saved.
        if (isPostgres())
            if (PGconn *pg = DatabaseEngine::engineHandle<PGconn>(connection());
                PQtransactionStatus(pg) == PQTRANS_INERROR) {
                rollback();
                throw DatabaseError(QStringLiteral("De transactie is door een eerdere fout afgebroken; er is "
                                                   "niets van opgeslagen."));
            }
        try {
            // A connection lost on the way leaves it unknown whether the server saved it; one
            // found lost before it is sent (exec's ensureConnected) saved nothing.
            m_committing = true;
            const auto done = qScopeGuard([this] { m_committing = false; });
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
    m_knownColumns.clear();
    // The server dropped the transaction with a lost connection.
    if (isPostgres()) {
        PGconn *pg =
            DatabaseEngine::engineHandleOrNull<PGconn>(QSqlDatabase::database(m_connectionName, false));
        if (m_lost || !pg || PQstatus(pg) == CONNECTION_BAD)
            return;
    }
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
        // outermost step can run again. A savepoint keeps what a scoped Transaction gives a step
        // inside another: a failure undoes this step's writes alone.
        Transaction savepoint(*this);
        work();
        savepoint.commit();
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
