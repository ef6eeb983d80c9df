#pragma once

#include "platform/db/Table.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "stock/StockCount.h"

// The stocktaking overview over the list StockCount::buildList made: per article its supplier key,
// number, description, count, stock and difference, in key order; an article neither counted nor in
// stock is left out. Landscape, on the printer of "DiversenPrinter".
class StockCountReport : public Report
{
public:
    StockCountReport(Database &db, const StockCount::Kind &kind, const QString &reportTitle,
                     const QString &options);

    Table TempTable;
    // Whether any line prints: the report is not printed when none does.
    bool hasLines();

private:
    TableDataSource m_rows;
};
