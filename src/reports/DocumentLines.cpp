#include "reports/DocumentLines.h"

DocumentLines::DocumentLines(Database &db, const QString &sql, const QVariantList &params,
                             QStringList columns)
    : m_columns(std::move(columns)), m_rows(db.select(sql, params))
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const qint64 number = m_rows[i].value(0).toLongLong();
        auto found = m_documents.find(number);
        if (found == m_documents.end())
            m_documents.insert(number, {i, i + 1});
        else
            found->second = i + 1;
    }
}

DocumentLines *DocumentLines::of(const QVariant &number)
{
    const QPair<int, int> range = m_documents.value(number.toLongLong(), {0, 0});
    m_begin = m_row = range.first;
    m_end = range.second;
    return this;
}

QVariant DocumentLines::value(const QString &field) const
{
    if (m_row >= m_end)
        return {};
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(field, Qt::CaseInsensitive) == 0)
            return m_rows[m_row].value(c);
    return {};
}
