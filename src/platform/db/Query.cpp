/*
 * Runs one SQL statement with bound values and either keeps the rows for a cursor to walk or hands
 * them to a callback. open() and read() both close the previous result, then go through
 * runStatement, which settles the column definitions, converts values and picks how the rows are
 * fetched. exec() takes the prepared path without any of that and leaves the dataset inactive. The
 * cursor is m_pos with m_bof and m_eof, which the navigation methods keep in step with m_rows.
 */
#include "platform/db/Query.h"

#include "platform/db/DbValue.h"

#include <QRegularExpression>
#include <optional>

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

Query::Query(Database &db, QObject *parent) : Dataset(parent), m_db(&db) {}

// Drops the old bindings with the old text, so values must be bound after this call. Tables given
// to setSourceTables stay in force.
void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    clearBindings();
}

void Query::bindValue(const QString &name, const QVariant &value)
{
    // "id" and ":id" become the same key, so binding either again replaces the value instead of
    // adding a second one.
    const QString key = name.startsWith(u':') ? name : u':' + name;
    for (auto &[n, v] : m_named)
        if (n == key) {
            v = value;
            return;
        }
    m_named.append({key, value});
}

void Query::addBindValue(const QVariant &value)
{
    m_positional.append(value);
}

void Query::clearBindings()
{
    m_named.clear();
    m_positional.clear();
}

namespace
{
// The tables a statement reads from, as named after FROM and JOIN.
QStringList sourceTablesOf(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\"(?:[^\"]|\"\")+\"|[A-Za-z_0-9]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        QString name = it.next().captured(1);
        // Quoted names lose their outer quotes and doubled inner ones: "my ""old"" table" becomes
        // my "old" table.
        if (name.startsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        names << name;
    }
    return names;
}
} // namespace

void Query::setSourceTables(const QStringList &tables)
{
    m_sourceTables = tables;
}

// The first table in order that has the column wins. The copy takes the result's spelling of the
// name, so findField matches what the statement returned.
std::optional<FieldDef> Query::tableField(const QString &column) const
{
    const QStringList tables = m_sourceTables.isEmpty() ? sourceTablesOf(m_sql) : m_sourceTables;
    for (const QString &table : tables)
        if (const TableDef *def = m_db->tableDef(table))
            if (const FieldDef *f = def->field(column)) {
                FieldDef out = *f;
                out.name = column;
                return out;
            }
    return std::nullopt;
}

QSqlQuery Query::prepareStatement()
{
    m_db->ensureConnected();
    QSqlQuery q(m_db->connection());
    // Must be set before the statement is executed to have effect.
    q.setForwardOnly(true);
    if (!q.prepare(m_sql))
        m_db->raise(q.lastError());
    for (const auto &[name, value] : m_named)
        q.bindValue(name, DbValue::bindable(value, m_db->isPostgres()));
    for (int i = 0; i < m_positional.size(); ++i)
        q.bindValue(i, DbValue::bindable(m_positional[i], m_db->isPostgres()));
    return q;
}

// Reads the result, each row typed (a column a table defines reads as that field does through a
// Table) and handed to `row`.
void Query::runStatement(const std::function<void(SqlRow &)> &row)
{
    // Filled by describe and read by typed for each row, so describe has to run before the first
    // row arrives.
    QVector<FieldDef> defs;
    QVector<int> defined;
    const auto describe = [&](const QSqlRecord &record) {
        for (int c = 0; c < record.count(); ++c) {
            const std::optional<FieldDef> def = tableField(record.fieldName(c));
            defs.append(def.value_or(
                FieldDef{record.fieldName(c), DbValue::typeOf(record.field(c).metaType()), 0, {}}));
            if (def)
                defined.append(c);
        }
        m_defs = defs;
    };
    const auto typed = [&](SqlRow &values) {
        // Most values already are of their field's type: left as they are, not copied over.
        for (int c : defined)
            if (QVariant &value = values[c]; !DbValue::hasProgramType(defs[c], value))
                value = DbValue::fromDb(defs[c], value);
        row(values);
    };
    try {
        // A single named value sends the whole statement through readNamed; one without bindings
        // goes to selectRows.
        if (m_named.isEmpty())
            m_db->selectRows(m_sql, m_positional, typed, describe);
        else
            readNamed(describe, typed);
    } catch (...) {
        m_defs.clear(); // a query that failed to open has no columns
        throw;
    }
}

// Named parameters go through QtSql's driver, which binds them by name.
void Query::readNamed(const std::function<void(const QSqlRecord &)> &describe,
                      const std::function<void(SqlRow &)> &row)
{
    std::optional<Transaction> own;
    if (m_db->needsOwnTransaction(m_sql))
        own.emplace(*m_db);
    QSqlQuery q = prepareStatement();
    if (!q.exec())
        m_db->raise(q.lastError());
    describe(q.record());
    QList<SqlRow> rows = m_db->readRows(q);
    // Commits once all rows are in memory, so the callbacks below run after this transaction has
    // ended.
    if (own)
        own->commit();
    for (SqlRow &values : rows)
        row(values);
}

void Query::open()
{
    close();
    // Collected apart from m_rows, so a failure midway leaves the query closed and empty.
    QList<SqlRow> rows;
    runStatement([&rows](SqlRow &row) { rows.append(std::move(row)); });
    m_rows = std::move(rows);
    m_active = true;
    emit stateChanged();
    first();
    emit dataReset();
}

void Query::read(const std::function<void(SqlRow &)> &row)
{
    close();
    runStatement(row);
    m_active = true;
    emit stateChanged();
    // With no rows held, this sets m_pos to -1 and both end flags to true, though the query is
    // active and its columns are known.
    first();
    emit dataReset();
}

int Query::exec()
{
    close();
    QSqlQuery q = prepareStatement();
    const Database::OwnCommit commits(*m_db, m_sql);
    if (!q.exec())
        m_db->raise(q.lastError());
    // Taken before finish() releases the statement; QtSql gives -1 when the count cannot be
    // determined.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Query::close()
{
    if (!m_active)
        return;
    m_active = false;
    m_rows.clear();
    m_defs.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    emit stateChanged();
    emit dataReset();
}

void Query::first()
{
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit recordChanged();
}

void Query::last()
{
    m_pos = m_rows.size() - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    emit recordChanged();
}

void Query::next()
{
    // On the last of 3 rows, 2 + 1 >= 3 sets only m_eof: m_pos stays at 2, fieldValue still reads
    // that row, and no recordChanged is emitted.
    if (m_pos + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = m_eof = false;
    emit recordChanged();
}

void Query::prior()
{
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_bof = m_eof = false;
    emit recordChanged();
}

int Query::findField(const QString &name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::fieldValue(int index) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows[m_pos].value(index);
}

void Query::setFieldValue(int, const QVariant &)
{
    throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}
