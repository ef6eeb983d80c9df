#include "platform/db/TableModel.h"

#include <algorithm>

TableModel::TableModel(Table &table, QList<ModelColumn> columns, QObject *parent)
    : RowWindowModel(parent), m_table(&table), m_columns(std::move(columns))
{
    connect(m_table, &Dataset::dataReset, this, &TableModel::reload);
    connect(m_table, &Dataset::stateChanged, this, [this] {
        if (!m_table->isActive() || m_resolved.isEmpty())
            reload();
    });
    reload();
}

QVector<TableModel::Resolved> TableModel::resolve() const
{
    QVector<Resolved> resolved;
    if (!m_table->isActive())
        return resolved;
    if (m_columns.isEmpty())
        for (int i = 0; i < m_table->fieldCount(); ++i)
            resolved.append({i, m_table->fieldDef(i).name, m_table->fieldDef(i)});
    for (const ModelColumn &c : m_columns) {
        const int i = m_table->findField(c.field);
        if (i < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(c.field));
        FieldDef def = m_table->fieldDef(i);
        if (!c.displayFormat.isEmpty())
            def.displayFormat = c.displayFormat;
        resolved.append({i, c.label.isEmpty() ? def.name : c.label, def});
    }
    return resolved;
}

void TableModel::reload()
{
    // Everything that can fail comes before the rows change: a view never stays in a reset that
    // did not end.
    QList<SqlRow> rows;
    bool more = false;
    bool atEnd = false;
    // The table has mostly just read its first window (a narrowing, a new range): take those rows
    // instead of reading them again.
    if (const QList<SqlRow> *window = m_table->firstWindow(atEnd)) {
        rows = *window;
        more = !atEnd;
    } else if (m_table->isActive()) {
        rows = m_table->fetchRows(nullptr, FetchSize);
        more = rows.size() == FetchSize;
    }
    setRows(std::move(rows), more, false);
}

void TableModel::setRows(QList<SqlRow> rows, bool more, bool less)
{
    // The columns are found by name once per layout of the table's columns, not at every narrowing.
    const bool layoutKept =
        m_table->isActive() && !m_resolved.isEmpty() && m_resolvedVersion == m_table->columnsVersion();
    QVector<Resolved> resolved = layoutKept ? m_resolved : resolve();
    const int version = m_table->isActive() ? m_table->columnsVersion() : -1;
    const bool sameColumns = layoutKept || (!m_resolved.isEmpty() && resolved.size() == m_resolved.size() &&
                                            std::equal(resolved.begin(), resolved.end(), m_resolved.begin(),
                                                       [](const Resolved &a, const Resolved &b) {
                                                           return a.field == b.field && a.label == b.label;
                                                       }));
    m_reloading = true;
    m_resolvedVersion = version;
    m_more = more;
    m_less = less;
    m_lookedUp.clear();
    if (!sameColumns) {
        beginResetModel();
        m_resolved = std::move(resolved);
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // Rows that read as they did keep their cells: a narrowing often leaves most shown rows as
        // they were, and the view repaints and re-reads only the rows that changed.
        const int before = m_rows.size(), after = rows.size();
        const int common = std::min(before, after);
        int firstChanged = 0, lastChanged = common - 1;
        while (firstChanged < common && sameRow(m_rows[firstChanged], rows[firstChanged]))
            ++firstChanged;
        while (lastChanged >= firstChanged && sameRow(m_rows[lastChanged], rows[lastChanged]))
            --lastChanged;
        if (after < before) {
            beginRemoveRows({}, after, before - 1);
            m_rows = std::move(rows);
            endRemoveRows();
        } else if (after > before) {
            beginInsertRows({}, before, after - 1);
            m_rows = std::move(rows);
            endInsertRows();
        } else {
            m_rows = std::move(rows);
        }
        if (firstChanged <= lastChanged)
            emit dataChanged(index(firstChanged, 0), index(lastChanged, m_resolved.size() - 1));
    }
    m_reloading = false;
    emit reloaded();
}

namespace
{
// Equal and of the same type: 1 and 1.0 compare equal but show differently. The types a window
// mostly holds are compared as themselves, cheaper than QVariant's comparison.
bool sameCell(const QVariant &a, const QVariant &b)
{
    const QMetaType type = a.metaType();
    const bool null = a.isNull();
    if (type != b.metaType() || null != b.isNull())
        return false;
    if (null)
        return true;
    switch (type.id()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) ==
               *static_cast<const qlonglong *>(b.constData());
    case QMetaType::Double:
        return *static_cast<const double *>(a.constData()) == *static_cast<const double *>(b.constData());
    default:
        return a == b;
    }
}
} // namespace

bool TableModel::sameRow(const SqlRow &a, const SqlRow &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameCell(a[i], b[i]))
            return false;
    return true;
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_resolved.size();
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_resolved.size())
        return {};
    const Resolved &c = m_resolved[index.column()];
    const QVariant v = m_rows[index.row()].value(c.field);
    const bool lookup = m_lookups.contains(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (lookup)
            return lookedUp(index.column(), v);
        return Field::formatValue(c.def, v, true);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        if (!lookup && (c.def.type == FieldType::Number || c.def.isWholeNumber()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

void TableModel::setLookup(int column, Table *lookupTable, const QString &resultField)
{
    m_lookups.insert(column, {lookupTable, resultField});
    m_lookedUp.clear();
    if (!m_rows.isEmpty() && column < m_resolved.size())
        emit dataChanged(index(0, column), index(m_rows.size() - 1, column));
}

QString TableModel::lookedUp(int column, const QVariant &key) const
{
    if (key.isNull())
        return {};
    const QPair<int, QString> cacheKey{column, key.toString()};
    if (auto found = m_lookedUp.constFind(cacheKey); found != m_lookedUp.constEnd())
        return *found;
    const Lookup lookup = m_lookups.value(column);
    QString text;
    if (lookup.table && lookup.table->isActive() && lookup.table->findKey({key}))
        text = lookup.table->field(lookup.resultField).asString();
    m_lookedUp.insert(cacheKey, text);
    return text;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_resolved.size() ? QVariant(m_resolved[section].label) : QVariant();
    return section + 1;
}

bool TableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void TableModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more || m_rows.isEmpty())
        return;
    const SqlRow last = m_rows.last();
    QList<SqlRow> rows = m_table->fetchRows(&last, FetchSize);
    m_more = rows.size() == FetchSize;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + rows.size() - 1);
    m_rows += rows;
    endInsertRows();
}

int TableModel::currentRow() const
{
    const std::optional<SqlRow> current = m_table->currentRow();
    if (!current)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_table->sameRecord(m_rows[i], *current))
            return i;
    return -1;
}

bool TableModel::canFetchBefore() const
{
    return m_less;
}

int TableModel::fetchBefore()
{
    if (!m_less || m_rows.isEmpty())
        return 0;
    QList<SqlRow> rows = m_table->fetchRowsBefore(m_rows.first(), FetchSize);
    m_less = rows.size() == FetchSize;
    if (rows.isEmpty())
        return 0;
    const int added = rows.size();
    beginInsertRows({}, 0, added - 1);
    m_rows = rows + m_rows;
    endInsertRows();
    return added;
}

int TableModel::bringCurrentRow()
{
    int row = currentRow();
    const std::optional<SqlRow> current = m_table->currentRow();
    if (row >= 0 || !current)
        return row;
    // Back at its first rows (the navigator's first): those rows are read already.
    bool atEnd = false;
    if (m_table->firstWindow(atEnd)) {
        reload();
        return currentRow();
    }
    // A step past either end of the rows held (the arrow keys, the navigator): the next window
    // brings it, and the rows the user scrolled through stay.
    if (m_more) {
        fetchMore();
        if ((row = currentRow()) >= 0)
            return row;
    }
    if (m_less) {
        fetchBefore();
        if ((row = currentRow()) >= 0)
            return row;
    }
    // Far away (the last record, a record found by key): a window either side of it, from its
    // key, so the cost does not grow with the rows between.
    const int window = std::max(m_table->windowSize(), 2);
    QList<SqlRow> rows = m_table->fetchRowsBefore(*current, window);
    const bool less = rows.size() == window;
    row = rows.size();
    rows.append(*current);
    const QList<SqlRow> after = m_table->fetchRows(&*current, window);
    rows += after;
    setRows(std::move(rows), after.size() == window, less);
    return row;
}

bool TableModel::selectRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    return m_table->gotoRow(m_rows[row]);
}
