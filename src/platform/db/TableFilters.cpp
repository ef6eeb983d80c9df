// Which rows the cursor reads and in what order: its active index, its range, its filters and its
// master link.
#include "platform/db/Table.h"

#include <QScopedValueRollback>

// After a change of index: the rows in the new order, on the record that was current.
void Table::reorderOn(const std::optional<SqlRow> &current)
{
    // On a closed table only the index settings change; there are no rows to read again.
    if (!isActive())
        return;
    buildOrder();
    // This starts over at the first row of the new order, so going back to the earlier record has
    // to come after it.
    afterChange();
    if (current)
        gotoRow(*current);
}

void Table::setIndexName(const QString &name)
{
    // Taken before the index changes, so that reorderOn can return to this record. Name and field
    // list exclude each other: setting one clears the other, here and in setIndexFields.
    const std::optional<SqlRow> current = currentRow();
    m_indexName = name;
    m_indexFieldNames.clear();
    reorderOn(current);
}

void Table::setIndexFields(const QStringList &fields)
{
    const std::optional<SqlRow> current = currentRow();
    m_indexName.clear();
    m_indexFieldNames = fields;
    reorderOn(current);
}

QStringList Table::indexFields() const
{
    QStringList names;
    for (int i = 0; i < m_indexLength && i < m_order.size(); ++i) {
        const Column &col = m_cols[m_order[i].column];
        // A folded column is reported as the text field it was made from, so callers see declared
        // names: an order on the folded copy of Name gives Name.
        names << m_cols[col.foldOf >= 0 ? col.foldOf : m_order[i].column].def.name;
    }
    return names;
}

// Shared last step of the range, filter and link setters: settles a pending edit, reads from the
// first row again and tells the views. On a closed table the new settings are just kept.
void Table::afterChange()
{
    if (!isActive())
        return;
    if (m_state != State::Browse)
        checkBrowseMode();
    startOver();
    emit dataReset();
}

void Table::startOver()
{
    // The flag is set only while first() runs and returns to its earlier value even if the read
    // throws.
    const QScopedValueRollback startingOver(m_startingOver, true);
    first();
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    afterChange();
}

void Table::cancelRange()
{
    m_rangeStart.reset();
    m_rangeEnd.reset();
    afterChange();
}

int Table::filterColumn(const QString &field)
{
    // Columns are prepared on demand, so filters can be set before the table is opened.
    if (m_cols.isEmpty())
        prepareColumns();
    const int c = findField(field);
    if (c < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return c;
}

// Filters add up: a second one on the same field joins the first instead of replacing it.
void Table::addFilter(const QString &field, FilterOp op, const QVariant &value)
{
    const int c = filterColumn(field);
    m_filters.append({c, op, value});
    afterChange();
}

// Replaces an earlier prefix on the same column, so typing "A" and then "Ab" leaves one filter.
// Contains filters on that column stay.
void Table::setPrefixFilter(const QString &field, const QString &prefix, bool caseInsensitive)
{
    const int c = filterColumn(field);
    m_prefixFilters.erase(std::remove_if(m_prefixFilters.begin(), m_prefixFilters.end(),
                                         [c](const PrefixFilter &p) { return p.column == c && !p.anywhere; }),
                          m_prefixFilters.end());
    m_prefixFilters.append({c, prefix, caseInsensitive});
    afterChange();
}

void Table::addContainsFilter(const QString &field, const QString &text, bool caseInsensitive)
{
    const int c = filterColumn(field);
    m_prefixFilters.append({c, text, caseInsensitive, true});
    afterChange();
}

void Table::removeFilters(const QString &field)
{
    const int c = filterColumn(field);
    m_filters.erase(
        std::remove_if(m_filters.begin(), m_filters.end(), [c](const Filter &f) { return f.column == c; }),
        m_filters.end());
    m_prefixFilters.erase(std::remove_if(m_prefixFilters.begin(), m_prefixFilters.end(),
                                         [c](const PrefixFilter &p) { return p.column == c; }),
                          m_prefixFilters.end());
    afterChange();
}

void Table::setPrefixFilters(const QList<QPair<QString, QString>> &prefixes, bool caseInsensitive,
                             const QString &indexName)
{
    if (m_cols.isEmpty())
        prepareColumns();
    // A new order and new filters are one read: the rows start over in the new order.
    if (!indexName.isEmpty() && indexName != m_indexName) {
        m_indexName = indexName;
        m_indexFieldNames.clear();
        // Only the order is rebuilt here; the single read comes from afterChange below. Unlike
        // setIndexName, this does not return to the record that was current.
        if (isActive())
            buildOrder();
    }
    // Collected aside first, so an unknown field throws while the old filters are still in place.
    QVector<PrefixFilter> filters;
    for (const auto &[field, prefix] : prefixes) {
        const int c = findField(field);
        if (c < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
        filters.append({c, prefix, caseInsensitive});
    }
    // The new prefixes replace all filters, including value and contains filters on other fields.
    m_filters.clear();
    m_prefixFilters = filters;
    afterChange();
}

void Table::clearFilters()
{
    m_filters.clear();
    m_prefixFilters.clear();
    afterChange();
}

void Table::setMasterLink(Table *master, const QList<QPair<QString, QString>> &links)
{
    // Drops the old link first, so the former master's moves no longer reach this table and its
    // column pairs do not mix with the new ones.
    clearMasterLink();
    if (m_cols.isEmpty())
        prepareColumns();
    m_master = master;
    m_masterLinkFields = links;
    for (const auto &[detailField, masterField] : links)
        m_masterLinks.append({ensureColumn(detailField), masterField});
    if (master)
        m_masterConnection = connect(master, &Dataset::recordChanged, this, &Table::masterMoved);
    afterChange();
}

// Forgets the link without reading again; the rows held stay until something else causes a read.
void Table::clearMasterLink()
{
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_masterConnection = {};
    m_master = nullptr;
    m_masterLinks.clear();
    m_masterLinkFields.clear();
}

void Table::masterMoved()
{
    // While a row is being edited or inserted the master's move is ignored, so the pending buffer
    // is not disturbed.
    if (isActive() && m_state == State::Browse) {
        startOver();
        emit dataReset();
    }
}
