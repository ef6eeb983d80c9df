#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"
#include "reports/InvoicePosting.h"

#include <QDate>

// What the overviews of both posting targets share: A4 landscape on the printer of
// DiversenPrinter, a line per taken invoice line, a footer per invoice and the totals, with the
// trial or definitive run named at the bottom. It lays out from the list worked out before and
// keeps no state of its own, so laying it out again (a second preview, a print from the preview)
// prints the same and never writes.
class PostingOverviewReport : public Report
{
public:
    PostingOverviewReport(const char *reportName, const QString &reportTitle, const QVector<InvoicePosting::Line> &lines,
                          const QDate &upTo, bool trial);

private:
    RecordListDataSource m_rows;
};
