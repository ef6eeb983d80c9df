#pragma once

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDataSource.h"

// A report over a Table or a Query: the report moves the cursor itself (first, next), in the
// cursor's own order, range and filter.
template <class Cursor> class CursorDataSource : public ReportDataSource
{
public:
    explicit CursorDataSource(Cursor &cursor) : m_cursor(cursor) {}

    void first() override { m_cursor.first(); }
    void next() override { m_cursor.next(); }
    bool eof() const override { return m_cursor.eof(); }
    QVariant value(const QString &field) const override
    {
        const int index = m_cursor.findField(field);
        return index < 0 ? QVariant() : m_cursor.fieldValue(index);
    }
    QStringList fieldNames() const override { return m_cursor.fieldNames(); }
    int recordCount() const override { return m_cursor.recordCount(); }

private:
    Cursor &m_cursor;
};

using TableDataSource = CursorDataSource<Table>;
using QueryDataSource = CursorDataSource<Query>;

// A report over the rows of a query read once (Query::read): each row is handed over as the engine
// reads it and its values go into one block, row after row, so that a long selection keeps no row
// list and makes no allocation per row. Names, values and their types as the query gives them.
class QueryRows : public ReportDataSource
{
public:
    // The query's rows, its statement and values as set; the rows read before go.
    void read(Query &query);

    void first() override { m_row = 0; }
    void next() override
    {
        if (m_row < m_count)
            ++m_row;
    }
    bool eof() const override { return m_row >= m_count; }
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override { return m_names; }
    int recordCount() const override { return int(m_count); }

    // The column of that name, ignoring case; -1 when there is none.
    int findField(const QString &name) const;
    // A value of the current row.
    const QVariant &fieldValue(int column) const { return m_values[m_row * m_names.size() + column]; }

private:
    QStringList m_names;
    QVector<QVariant> m_values;
    qsizetype m_row = 0, m_count = 0;
};
