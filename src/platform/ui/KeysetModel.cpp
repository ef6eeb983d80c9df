/*
 * Pages through a query by comparing order values instead of counting rows. past() and beyond()
 * turn a row's order values into a condition, and read() builds and runs the SELECT. readFirst(),
 * readLast() and readFrom() replace the rows held; fetchMore() and fetchBefore() extend them at
 * either end and need at least one row to start from. m_rows and m_shown run in parallel, so they
 * change together between the model's begin and end calls.
 */
#include "platform/ui/KeysetModel.h"

#include <algorithm>

KeysetModel::KeysetModel(Database &db, Selection selection, QList<Column> columns, Texts texts, QObject *parent)
    : RowWindowModel(parent), m_db(db), m_selection(std::move(selection)), m_columns(std::move(columns)),
      m_texts(std::move(texts))
{
}

// Rows past the values of the terms [term, terms) going forward, or before them going back; at
// them too unless strict. NULL sorts before every value.
KeysetModel::Sql KeysetModel::past(const SqlRow &values, int term, int terms, bool forward, bool strict) const
{
    // Handles one term and recurses for the rest. Going forward, strict, from a = 5 and b = 7,
    // neither nullable, the result is "a > ? OR (a = ? AND (b > ?))" with 5, 5, 7: further along
    // on this term, or level on it and past on the others.
    const OrderTerm &t = m_selection.order[term];
    const QString &e = t.expression;
    const QVariant &v = values[term];
    if (term == terms - 1) {
        // The last term alone is one range: no OR with a false arm, which would keep an engine
        // from reading the range in the order's index.
        if (v.isNull()) {
            // NULL is the lowest value: going forward every row is at or after it, and going back
            // no row lies before it.
            if (forward)
                return {strict ? e + QStringLiteral(" IS NOT NULL") : QStringLiteral("1=1"), {}};
            return {strict ? QStringLiteral("1=0") : e + QStringLiteral(" IS NULL"), {}};
        }
        if (forward)
            return {e + (strict ? QStringLiteral(" > ?") : QStringLiteral(" >= ?")), {v}};
        const QString below = e + (strict ? QStringLiteral(" < ?") : QStringLiteral(" <= ?"));
        // A comparison with NULL is never true in SQL, so the NULL rows, which sort before v, have
        // to be let in by name.
        return {t.nullable ? QStringLiteral("(%1 IS NULL OR %2)").arg(e, below) : below, {v}};
    }
    const Sql rest = past(values, term + 1, terms, forward, strict);
    Sql further, equal;
    if (v.isNull()) {
        // Going back from NULL leaves further empty: nothing sorts lower, and only the rows level
        // on this term remain.
        if (forward)
            further = {e + QStringLiteral(" IS NOT NULL"), {}};
        equal = {e + QStringLiteral(" IS NULL"), {}};
    } else {
        further = {forward ? e + QStringLiteral(" > ?")
                  : t.nullable ? QStringLiteral("(%1 IS NULL OR %1 < ?)").arg(e)
                               : e + QStringLiteral(" < ?"),
                  {v}};
        equal = {e + QStringLiteral(" = ?"), {v}};
    }
    // The parameters are joined in the order their question marks appear in the text; swapping the
    // arms means swapping these too.
    Sql out{QStringLiteral("%1 AND (%2)").arg(equal.text, rest.text), equal.params + rest.params};
    if (!further.text.isEmpty())
        out = {QStringLiteral("%1 OR (%2)").arg(further.text, out.text), further.params + out.params};
    return out;
}

KeysetModel::Sql KeysetModel::beyond(const SqlRow &values, bool forward, bool strict) const
{
    // Fewer values than terms compare on the leading terms only. No values give an empty
    // condition, which read() takes as no restriction.
    const int terms = std::min<int>(values.size(), m_selection.order.size());
    if (terms == 0)
        return {};
    Sql out = past(values, 0, terms, forward, strict);
    // Over more terms, a bound on the first as well: an index on it reads from there on.
    if (terms > 1 && !values[0].isNull()) {
        // Each row past the values meets this bound too, so it removes none. For 5 and 7 as above:
        // "a >= ? AND (a > ? OR (a = ? AND (b > ?)))" with 5, 5, 5, 7.
        const OrderTerm &t = m_selection.order[0];
        const QString bound = forward ? t.expression + QStringLiteral(" >= ?")
                              : t.nullable ? QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(t.expression)
                                           : t.expression + QStringLiteral(" <= ?");
        out = {bound + QStringLiteral(" AND (") + out.text + u')', QVariantList{values[0]} + out.params};
    }
    return out;
}

SqlRow KeysetModel::orderOf(const SqlRow &row) const
{
    // read() selects the order's expressions after the columns, so the tail of a row is its place
    // in the order.
    return row.mid(m_selection.columns.size());
}

QList<SqlRow> KeysetModel::read(const Sql &condition, bool descending, int limit) const
{
    QStringList selected = m_selection.columns;
    QStringList order;
    for (const OrderTerm &t : m_selection.order) {
        selected << t.expression;
        QString term = t.expression + (descending ? QStringLiteral(" DESC") : QString());
        // PostgreSQL sorts NULL last unless told; SQLite sorts it first, as wanted.
        if (t.nullable && m_db.isPostgres())
            term += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        order << term;
    }
    QStringList where;
    QVariantList params;
    // The brackets keep an OR inside either condition from reaching past the AND that joins them.
    // The selection's parameters go first, as its text does.
    if (!m_selection.where.isEmpty()) {
        where << u'(' + m_selection.where + u')';
        params = m_selection.params;
    }
    if (!condition.text.isEmpty()) {
        where << u'(' + condition.text + u')';
        params += condition.params;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), m_selection.from);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(order.join(QStringLiteral(", "))).arg(limit);
    QList<SqlRow> rows = m_db.selectWindow(sql, params);
    // Reading backwards makes LIMIT keep the rows nearest the bound. With keys 1 to 100, a limit
    // of 64 and a bound below 90, the query yields 89 down to 26, turned here into 26 up to 89.
    if (descending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

QList<QStringList> KeysetModel::textsOf(const QList<SqlRow> &rows) const
{
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const SqlRow &row : rows)
        texts.append(m_texts(row));
    return texts;
}

void KeysetModel::replaceRows(QList<SqlRow> rows, bool less, bool more)
{
    // The texts are made before the reset begins, so the callback runs while the model is still
    // whole.
    QList<QStringList> shown = textsOf(rows);
    beginResetModel();
    m_rows = std::move(rows);
    m_shown = std::move(shown);
    m_less = less;
    m_more = more;
    endResetModel();
}

void KeysetModel::readFirst()
{
    QList<SqlRow> rows = read({}, false, WindowRows);
    // A full window only means that more may follow. If the list has exactly 64 rows, the next
    // fetch finds nothing and clears the flag.
    const bool more = rows.size() == WindowRows;
    replaceRows(std::move(rows), false, more);
}

void KeysetModel::readLast()
{
    QList<SqlRow> rows = read({}, true, WindowRows);
    const bool less = rows.size() == WindowRows;
    replaceRows(std::move(rows), less, false);
}

int KeysetModel::readFrom(const QVariantList &orderValues)
{
    // Not strict, so a row equal to the values given is itself found.
    QList<SqlRow> rows = read(beyond(SqlRow(orderValues.begin(), orderValues.end()), true, false), false, WindowRows);
    if (rows.isEmpty()) {
        readLast();
        return -1;
    }
    const bool more = rows.size() == WindowRows;
    const SqlRow first = orderOf(rows.first());
    // Strict, so that the row found is not read a second time.
    QList<SqlRow> before = read(beyond(first, false, true), true, WindowRows);
    const bool less = before.size() == WindowRows;
    // The row found comes right after those before it: with 10 rows before, it is row 10.
    const int at = before.size();
    replaceRows(before + rows, less, more);
    return at;
}

int KeysetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int KeysetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant KeysetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size() || index.column() >= m_columns.size())
        return {};
    const Column &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // value() gives an empty text when the callback returned fewer texts than there are
        // columns.
        return m_shown[index.row()].value(index.column());
    case Qt::TextAlignmentRole:
        if (column.rightAligned)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (column.foreground.style() != Qt::NoBrush)
            return column.foreground;
        return {};
    default:
        return {};
    }
}

QVariant KeysetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? QVariant(m_columns[section].heading) : QVariant();
    // Numbers the rows held, not the whole list: after fetchBefore() the same record has a higher
    // number.
    return section + 1;
}

bool KeysetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void KeysetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more || m_rows.isEmpty())
        return;
    const SqlRow last = orderOf(m_rows.last());
    QList<SqlRow> rows = read(beyond(last, true, true), false, WindowRows);
    // Set before the insert is announced, so that a view asking canFetchMore() in response gets
    // the new answer.
    m_more = rows.size() == WindowRows;
    if (rows.isEmpty())
        return;
    QList<QStringList> shown = textsOf(rows);
    // The last index is inclusive: 64 rows held and 10 read give 64 to 73.
    beginInsertRows({}, m_rows.size(), m_rows.size() + rows.size() - 1);
    m_rows += rows;
    m_shown += shown;
    endInsertRows();
}

bool KeysetModel::canFetchBefore() const
{
    return m_less;
}

int KeysetModel::fetchBefore()
{
    if (!m_less || m_rows.isEmpty())
        return 0;
    const SqlRow first = orderOf(m_rows.first());
    QList<SqlRow> rows = read(beyond(first, false, true), true, WindowRows);
    m_less = rows.size() == WindowRows;
    if (rows.isEmpty())
        return 0;
    QList<QStringList> shown = textsOf(rows);
    const int added = rows.size();
    beginInsertRows({}, 0, added - 1);
    m_rows = rows + m_rows;
    m_shown = shown + m_shown;
    endInsertRows();
    // Rows already held have moved down by this many, which a caller keeping row numbers must add.
    return added;
}
