// Editing through the cursor: insert, edit, cancel, post (with the post-error rule's retries),
// delete and emptying the table.
#include "platform/db/Table.h"

#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"

// Starts a blank row in the buffer; nothing reaches the database until post. A pending edit goes
// through checkBrowseMode first, because the buffer is about to be overwritten. Values taken from
// the master are not marked as modified, which does no harm: the insert branch of doPost does not
// consult m_modified.
void Table::insert()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    m_buffer = SqlRow(m_cols.size());
    m_original = SqlRow();
    m_modified = QVector<bool>(m_cols.size(), false);
    // A new detail row belongs to the master's current record.
    if (Table *master = m_master.data(); master && master->isActive())
        for (const auto &[column, masterField] : m_masterLinks)
            m_buffer[column] = convertIn(m_cols[column].def, master->field(masterField).value());
    setState(State::Insert);
    emit recordChanged();
}

void Table::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_pos < 0) {
        insert(); // editing an empty table appends, as the old engine did
        return;
    }
    // Two copies are kept: the buffer takes the changes, while m_original keeps the old key, so
    // doPost can still find the row after a key field was edited.
    m_buffer = m_rows[m_pos];
    m_original = m_rows[m_pos];
    m_modified = QVector<bool>(m_cols.size(), false);
    setState(State::Edit);
}

void Table::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    emit recordChanged();
}

// Matches a row on its key columns, with the values bound as parameters. A NULL would match
// nothing here, since "= NULL" is never true in SQL; doPost therefore turns null key values into
// an empty string or 0.
Table::Sql Table::keyCondition(const SqlRow &row) const
{
    Sql where;
    for (int c : m_keyColumns) {
        const FieldDef &def = m_cols[c].def;
        where.add({q(def.name) + QStringLiteral(" = ?"), {m_db->toDb(def, row[c])}});
    }
    return where;
}

std::optional<SqlRow> Table::rowByKey(const SqlRow &row)
{
    const Sql where = keyCondition(row);
    QList<SqlRow> rows = m_db->select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList(), q(m_def.name), where.text),
        where.params);
    if (rows.isEmpty())
        return std::nullopt;
    SqlRow out = rows.first();
    for (int c = 0; c < out.size(); ++c)
        out[c] = DbValue::fromDb(m_cols[c].def, out[c]);
    return out;
}

// Writes the buffer as one INSERT or UPDATE and makes the result the current record. All changes
// go into the local copy until the statement has succeeded, so an exception leaves the buffer,
// m_original and the state as they were and post can simply call it again.
void Table::doPost()
{
    const QString table = q(m_def.name);
    SqlRow stored = m_buffer;
    if (m_state == State::Insert) {
        // Which columns the statement names, and how: 1 bound value, 2 next free number.
        QByteArray shape(m_cols.size(), '\0');
        QVariantList params;
        bool generated = false;
        for (int c = 0; c < m_cols.size(); ++c) {
            const FieldDef &def = m_cols[c].def;
            const bool isKey = m_keyColumns.contains(c);
            // Hidden columns that are not keys stay out of the statement, and so does the hidden
            // row number, which the engine supplies and RETURNING brings back.
            if ((!m_cols[c].visible && !isKey) || def.name == hiddenKeyName()) {
                generated = generated || def.name == hiddenKeyName();
                continue;
            }
            // A reference into stored, so a default filled in for a null key also shows in the row
            // that becomes current.
            QVariant &v = stored[c];
            if (def.type == FieldType::AutoInc && v.isNull()) {
                generated = true;
                // The engine numbers the column itself on PostgreSQL, or where it is the whole
                // primary key. Elsewhere, as in a two-column key, the statement takes the highest
                // number plus one: 7 gives 8, and an empty table gives 1.
                const bool engineNumbers = m_db->isPostgres() || (m_def.primaryKey.size() == 1 && isKey);
                if (!engineNumbers)
                    shape[c] = 2;
                continue;
            }
            if (isKey && v.isNull())
                v = def.isText() ? QVariant(QString()) : QVariant(0); // key fields are never NULL
            shape[c] = 1;
            params << m_db->toDb(def, v);
        }
        // The text is built once per shape and reused. The shape also settles whether RETURNING is
        // needed: an AutoInc left null shows as 0 or 2 instead of 1, and a hidden row number is
        // there for each insert or for none.
        QString &sql = m_insertSql[shape];
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (int c = 0; c < m_cols.size(); ++c) {
                if (!shape[c])
                    continue;
                cols << q(m_cols[c].def.name);
                marks << (shape[c] == 1 ? QStringLiteral("?")
                                        : QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)")
                                              .arg(q(m_cols[c].def.name), table));
            }
            // A taken key inserts nothing instead of failing: inside a PostgreSQL transaction a
            // failed statement would spoil the whole transaction, and the caller may well retry.
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                                       .arg(table, cols.join(u", "), marks.join(u", "));
            // A number the engine gives comes back with the row, without a second read.
            if (generated)
                sql += QStringLiteral(" RETURNING ") + selectList();
        }
        if (generated) {
            const QList<SqlRow> returned = m_db->select(sql, params);
            if (returned.isEmpty())
                throw KeyViolation();
            stored = returned.first();
        } else if (m_db->exec(sql, params) == 0) {
            throw KeyViolation();
        }
    } else {
        QStringList sets;
        QVariantList params;
        for (int c = 0; c < m_cols.size(); ++c) {
            // Only touched, visible columns are written. If there are none, no statement runs and
            // the original row is kept.
            if (!m_modified.value(c) || !m_cols[c].visible)
                continue;
            QVariant v = m_buffer[c];
            if (m_keyColumns.contains(c) && v.isNull())
                v = m_cols[c].def.isText() ? QVariant(QString()) : QVariant(0);
            sets << q(m_cols[c].def.name) + QStringLiteral(" = ?");
            params << m_db->toDb(m_cols[c].def, v);
        }
        if (!sets.isEmpty()) {
            const Sql where = keyCondition(m_original);
            // A new key may be taken; on PostgreSQL a savepoint keeps an open transaction usable.
            std::optional<Transaction> savepoint;
            if (m_db->isPostgres() && m_db->transactionDepth() > 0)
                savepoint.emplace(*m_db);
            // The parameters follow the order of the marks, SET before WHERE: changing key 5 to 7
            // binds 7 first, then 5 from m_original.
            const int n = m_db->exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(u", "), where.text),
                params + where.params);
            // No row carries the original key any more, so there is nothing to update; the
            // savepoint, if one was opened, is left uncommitted.
            if (n == 0)
                throw DatabaseError(QStringLiteral("Record/Key deleted."));
            if (savepoint)
                savepoint->commit();
            for (int c = 0; c < m_cols.size(); ++c)
                if (m_keyColumns.contains(c) && stored[c].isNull())
                    stored[c] = m_cols[c].def.isText() ? QVariant(QString()) : QVariant(0);
        } else {
            stored = m_original;
        }
    }
    // A row from RETURNING holds values as the engine gives them, so they are converted to the
    // field types, as rowByKey does for its result.
    if (m_state == State::Insert)
        for (int c = 0; c < stored.size(); ++c)
            stored[c] = Database::fromDb(m_cols[c].def, stored[c]);
    refreshFolded(stored);
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    // The posted row is the current record; moving on reads the next window from its key.
    setWindow({stored}, 0, false, false);
    m_bof = m_eof = false;
    emit recordChanged();
    emit dataReset();
}

// Posts the pending row and does nothing in browse state. When doPost fails, the handler decides:
// Retry runs it again with whatever the buffer then holds, Abort replaces the error with
// OperationAborted, and otherwise the error goes on to the caller.
void Table::post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    for (int attempt = 0;; ++attempt) {
        try {
            doPost();
            return;
        } catch (const DatabaseError &error) {
            if (!m_onPostError)
                throw;
            const PostErrorAction action = m_onPostError(*this, error);
            // The limit counts all tries, the first included: were it 3, Retry would be honoured
            // after attempts 0 and 1, and the third failure would be thrown.
            if (action == PostErrorAction::Retry && attempt + 1 < MaxPostRetries)
                continue;
            if (action == PostErrorAction::Abort)
                throw OperationAborted();
            throw;
        }
    }
}

// Deletes the current record and moves to what follows it in the active order, or to the last
// record when nothing follows. A row still being inserted is only dropped, as the database does
// not have it yet.
void Table::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_pos < 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const SqlRow row = m_rows[m_pos];
    const Sql where = keyCondition(row);
    m_db->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(m_def.name), where.text), where.params);
    // The place in the order comes from the copied row, so it can still be searched from although
    // the record is gone.
    const SqlRow key = orderValues(row);
    QList<SqlRow> rows = fetchForward(&key, true, m_windowSize);
    if (rows.isEmpty()) {
        last();
    } else {
        // Fewer rows than asked for means the end was reached: with a window of 50, 20 rows leave
        // nothing to read, while a full 50 leave it open.
        const bool atEnd = rows.size() < m_windowSize;
        setWindow(std::move(rows), 0, false, atEnd);
        m_bof = m_eof = false;
        emit recordChanged();
    }
    emit dataReset();
}

// Deletes every row of the table, not just those the cursor shows: filters, range and master link
// play no part in the statement.
void Table::emptyTable()
{
    requireActive();
    cancel();
    m_db->exec(QStringLiteral("DELETE FROM %1").arg(q(m_def.name)));
    first();
    emit dataReset();
}
