#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportDataSource.h"

#include <QHash>
#include <QList>
#include <QStringList>

class Database;

// The lines of every document a report prints, read in one statement and handed out per document
// to a sub-detail band: the statement's first column is the document number, its rows come in
// document and line order, and `columns` names its columns for the band's fields.
//   DocumentLines parts(db, "SELECT R.FactuurNr, R.Omschrijving, R.Prys FROM ... ORDER BY 1, R.VolgNr",
//                       params, {"FactuurNr", "Omschrijving", "Prys"});
//   band.subDetailSource = [&](const ReportContext &c) { return parts.of(c.value("Nummer")); };
class DocumentLines : public ReportDataSource
{
public:
    DocumentLines(Database &db, const QString &sql, const QVariantList &params, QStringList columns);

    // The document's lines, from the first; no lines for a document the statement did not read.
    DocumentLines *of(const QVariant &number);
    int lineCount() const { return static_cast<int>(m_rows.size()); }

    void first() override { m_row = m_begin; }
    void next() override
    {
        if (m_row < m_end)
            ++m_row;
    }
    bool eof() const override { return m_row >= m_end; }
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override { return m_columns; }

private:
    QStringList m_columns;
    QList<SqlRow> m_rows;
    QHash<qint64, QPair<int, int>> m_documents; // number: first row and the row after the last
    int m_begin = 0, m_end = 0, m_row = 0;
};
