/*
 * Reads the lines of many documents at once and serves them one document at a time through a
 * single shared cursor. The constructor indexes the rows by document number; of() then moves the
 * cursor to one document's range.
 */
#include "reports/DocumentLines.h"

#include "platform/db/DbValue.h"

DocumentLines::DocumentLines(Database &db, const QString &sql, const QVariantList &params,
                             QStringList columns)
    : m_columns(std::move(columns))
{
    db.selectRows(sql, params, [this](SqlRow &row) {
        const int i = static_cast<int>(m_rows.size());
        const qint64 number = DbValue::wholeOf(row.value(0));
        auto found = m_documents.find(number);
        // Rows of one document must be adjacent, as only a first and an end index are kept:
        // numbers 7, 7, 9 give 7 the range 0 to 2 and 9 the range 2 to 3, ends excluded.
        if (found == m_documents.end())
            m_documents.insert(number, {i, i + 1});
        else
            found->second = i + 1;
        m_rows.append(std::move(row));
    });
}

DocumentLines *DocumentLines::of(const QVariant &number)
{
    // An unknown number gets the empty range 0 to 0, so eof() holds at once.
    const QPair<int, int> range = m_documents.value(number.toLongLong(), {0, 0});
    m_begin = m_row = range.first;
    m_end = range.second;
    return this;
}

QVariant DocumentLines::value(const QString &field) const
{
    if (m_row >= m_end)
        return {};
    // A report asks by the names it was given, mostly as written: that is found at once.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c] == field)
            return m_rows[m_row].value(c);
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(field, Qt::CaseInsensitive) == 0)
            return m_rows[m_row].value(c);
    return {};
}
