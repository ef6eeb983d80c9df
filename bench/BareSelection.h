#pragma once

// The bare and the layer's side of a selection benchmark.
#include "BenchCApi.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/SalesLineFilter.h"

#include <QVariant>

// The baseline of a selection benchmark: the statement through the engine's C API (BenchCApi.h),
// every column of every row read (the first `columns`, or all when it is negative), the parameters
// bound as the layer binds them. Prepare the statement once, outside the loop, as the layer keeps
// its statements; returns the rows.
inline qint64 stepBare(CApiStatement &statement, const QVariantList &params, int columns = -1)
{
    return statement.run(params, -1, columns);
}

// The same for a statement sent once: prepared, then stepped through.
inline qint64 stepBare(Database &db, const QString &sql, const QVariantList &params, int columns = -1)
{
    CApiStatement statement(db, sql);
    return stepBare(statement, params, columns);
}

// The baseline of a selection of sold two-wheeler lines: the statement the report built, stepped
// through the engine's C API with the values of its line filter (every step up to the type, the
// private sales with the repair notes).
inline void stepSalesLinesBare(benchmark::State &state, Database &db, const Query &statement,
                               const SalesReportSelection &sales)
{
    CApiStatement bare(db, statement.sql());
    const int columns = statement.fieldNames().size();
    const SalesLineFilter filter(db, sales, SalesLineFilter::upTo(SalesLineFilter::Type),
                                 SalesLineFilter::PrivateSales::PAndRepairNotes);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepBare(bare, filter.params(), columns));
}

// The layer's side: every value of the rows, as a report reads them.
template <class Rows> qint64 stepThrough(Rows &rows)
{
    qint64 values = 0;
    const int columns = rows.fieldNames().size();
    for (rows.first(); !rows.eof(); rows.next())
        for (int c = 0; c < columns; ++c)
            values += rows.fieldValue(c).isNull() ? 0 : 1;
    return values;
}
