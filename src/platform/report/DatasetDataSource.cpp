/*
 * Copies a query's rows into one flat block and finds values by field name: with 3 fields, row 2,
 * column 1 (both from 0) is m_values[7].
 */
#include "platform/report/DatasetDataSource.h"

void QueryRows::read(Query &query)
{
    m_values.clear();
    m_row = m_count = 0;
    query.read([this](SqlRow &row) {
        for (QVariant &value : row)
            m_values.append(std::move(value));
        ++m_count;
    });
    m_names = query.fieldNames();
}

int QueryRows::findField(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant QueryRows::value(const QString &field) const
{
    // eof() is tested too, because fieldValue() indexes the block without a check.
    const int column = findField(field);
    return eof() || column < 0 ? QVariant() : fieldValue(column);
}
