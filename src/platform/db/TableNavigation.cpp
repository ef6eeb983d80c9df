// Moving the cursor: the windows of rows it holds and reads on at either end, first, last, next,
// prior, starting over, and the searches that find a record by key or by value.
#include "platform/db/Table.h"

#include "platform/db/SqlName.h"

#include <algorithm>

// A long run of Next (or Prior) reads ever larger windows, up to MaxWindowSize rows, so that
// walking a large table costs few statements; any jump starts small again.
int Table::grownWindow(int &run)
{
    // Run 0 gives WindowSize rows, run 1 twice as many, run 3 eight times as many, until
    // MaxWindowSize caps it. The shift count stops at 8, so it does not grow along with a long
    // run.
    const int size = std::min(WindowSize << std::min(run, 8), MaxWindowSize);
    ++run;
    return size;
}

void Table::setWindow(QList<SqlRow> rows, int pos, bool atStart, bool atEnd)
{
    // Both runs drop to zero here, so next() and prior() put their own run back after the call.
    // The other direction's run stays zero, which makes turning round start small.
    m_forwardRun = m_backwardRun = 0;
    m_rows = std::move(rows);
    // An empty window has position -1 whatever pos says; refresh() relies on that.
    m_pos = m_rows.isEmpty() ? -1 : pos;
    m_atStart = atStart;
    m_atEnd = atEnd;
}

// Leaving the record posts it when a field was changed and drops an untouched one, as
// the old engine did before every move.
void Table::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end())
        post();
    else
        cancel();
}

void Table::first()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    QList<SqlRow> rows = fetchForward(nullptr, false, m_windowSize);
    // A short window proves the end was reached, a full one proves nothing: with exactly
    // m_windowSize rows atEnd stays false, and the next() past the last row finds out by fetching
    // nothing. The size has to be taken before the rows are moved away.
    const bool atEnd = rows.size() < m_windowSize;
    setWindow(std::move(rows), 0, true, atEnd);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit recordChanged();
}

void Table::last()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    QList<SqlRow> rows = fetchBackward(nullptr, false, m_windowSize);
    const bool atStart = rows.size() < m_windowSize;
    const int pos = rows.size() - 1;
    setWindow(std::move(rows), pos, atStart, true);
    m_eof = true;
    m_bof = m_rows.isEmpty();
    emit recordChanged();
}

// Steps inside the window while it can and otherwise reads on from the key of its last row. At the
// end the cursor stays where it is, m_eof is set and recordChanged is not emitted.
void Table::next()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    if (m_pos + 1 < m_rows.size()) {
        ++m_pos;
    } else if (m_atEnd) {
        m_eof = true;
        return;
    } else {
        const SqlRow key = orderValues(m_rows.last());
        const int size = grownWindow(m_forwardRun);
        QList<SqlRow> rows = fetchForward(&key, true, size);
        // The old window is kept, so the cursor stays on the last record; m_atEnd spares the next
        // call the query.
        if (rows.isEmpty()) {
            m_atEnd = true;
            m_eof = true;
            return;
        }
        const bool atEnd = rows.size() < size;
        const int run = m_forwardRun;
        // atStart is false because the row that supplied the key lies before this window.
        setWindow(std::move(rows), 0, false, atEnd);
        m_forwardRun = run;
    }
    m_bof = m_eof = false;
    emit recordChanged();
}

void Table::prior()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    if (m_rows.isEmpty()) {
        m_bof = true;
        return;
    }
    if (m_pos > 0) {
        --m_pos;
    } else if (m_atStart) {
        m_bof = true;
        return;
    } else {
        const SqlRow key = orderValues(m_rows.first());
        const int size = grownWindow(m_backwardRun);
        QList<SqlRow> rows = fetchBackward(&key, true, size);
        if (rows.isEmpty()) {
            m_atStart = true;
            m_bof = true;
            return;
        }
        const bool atStart = rows.size() < size;
        // The new window ends just before the old one began, so the cursor goes to its last row.
        const int pos = rows.size() - 1;
        const int run = m_backwardRun;
        setWindow(std::move(rows), pos, atStart, false);
        m_backwardRun = run;
    }
    m_bof = m_eof = false;
    emit recordChanged();
}

// Returns the distance really covered, negative when moving back. With three records after the
// current one, moveBy(5) returns 3 and leaves m_eof set; the step that runs into the end is not
// counted.
int Table::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !m_eof) {
        next();
        if (!m_eof)
            ++moved, --distance;
    }
    while (distance < 0 && !m_bof) {
        prior();
        if (!m_bof)
            --moved, ++distance;
    }
    return moved;
}

bool Table::isEmpty() const
{
    // A record being inserted counts, although the window may hold no row yet.
    if (m_state == State::Insert)
        return false;
    return m_rows.isEmpty();
}

int Table::recordCount()
{
    requireActive();
    const Sql where = baseCondition();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(m_def.name));
    if (!where.text.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    return m_db->selectValue(sql, where.params).toInt();
}

// Starts the window at the first row at or after the key. When no such row exists last() takes
// over, including its signal. Rows may precede the key, so atStart is false and prior() asks the
// database.
void Table::loadFrom(const SqlRow &orderKey, int)
{
    QList<SqlRow> rows = fetchForward(&orderKey, false, m_windowSize);
    if (rows.isEmpty()) {
        last();
        return;
    }
    const bool atEnd = rows.size() < m_windowSize;
    setWindow(std::move(rows), 0, false, atEnd);
    m_bof = m_eof = false;
    emit recordChanged();
}

bool Table::reloadAtFirst(const Sql &where)
{
    const QList<SqlRow> rows = query(where, false, 1);
    // Nothing found leaves the window, the cursor and its flags as they were.
    if (rows.isEmpty())
        return false;
    reloadAround(rows.first());
    return true;
}

void Table::reloadAround(const SqlRow &row)
{
    // The found row alone is the window: moving from it reads the next window from its key.
    setWindow({row}, 0, false, false);
    m_bof = m_eof = false;
    emit recordChanged();
}

void Table::refresh()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    // The record is found again by its order values, not by its position. If it is gone, the
    // cursor lands on the one after it, or on the last record when none follows.
    if (m_pos >= 0)
        loadFrom(orderValues(m_rows[m_pos]));
    else
        first();
    emit dataReset();
}

// ---- searching ---------------------------------------------------------------------------

bool Table::findKey(const QVariantList &values)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    // Fewer values than the index has columns search on the leading columns; surplus values are
    // ignored.
    const int n = std::min<int>(values.size(), m_indexLength);
    Sql where;
    for (int i = 0; i < n; ++i) {
        const OrderColumn &oc = m_order[i];
        const FieldDef &def = m_cols[oc.column].def;
        const QVariant v = orderValueIn(i, values[i]);
        // In SQL "= NULL" is never true, so a null value needs its own test.
        if (v.isNull())
            where.add({expr(oc) + QStringLiteral(" IS NULL"), {}});
        else
            where.add({expr(oc) + QStringLiteral(" = ?"), {m_db->toDb(def, v)}});
    }
    return reloadAtFirst(where);
}

void Table::findNearest(const QVariantList &values)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    const int n = std::min<int>(values.size(), m_indexLength);
    if (n == 0) {
        first();
        return;
    }
    SqlRow key(n);
    for (int i = 0; i < n; ++i)
        key[i] = orderValueIn(i, values[i]);
    // With ascending keys 10, 20 and 30, searching for 15 lands on 20 and searching for 40 lands
    // on 30, through the fallback in loadFrom().
    loadFrom(key);
}

bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    Sql where;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = findField(fields[i]);
        if (c < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(fields[i]));
        const FieldDef &def = m_cols[c].def;
        // value(i) gives an invalid QVariant past the end of the list, so a field without a value
        // is searched as null.
        const QVariant v = convertIn(def, values.value(i));
        QString e = q(def.name);
        // Empty text matches both NULL and ''. With partialKey an empty, non-null text goes to
        // textCondition instead.
        if (v.isNull() || (def.isText() && v.toString().isEmpty() && !options.partialKey)) {
            where.add({def.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(e)
                                    : e + QStringLiteral(" IS NULL"),
                       {}});
            continue;
        }
        if (def.isText()) {
            where.add(textCondition(c, v.toString(), options.caseInsensitive, options.partialKey));
        } else {
            where.add({e + QStringLiteral(" = ?"), {m_db->toDb(def, v)}});
        }
    }
    return reloadAtFirst(where);
}
