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
