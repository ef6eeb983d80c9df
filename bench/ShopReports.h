#pragma once

// The report benchmarks' shop: the kept shop data set (ShopDataSet.h, the demo shop plus a real
// shop's year 2025) on SQLite and, with ROVENA_TEST_PG set, on PostgreSQL. A benchmark is
// registered once per engine, named ".../SQLite" or ".../PostgreSQL", and skipped on PostgreSQL
// without a server.
#include "BareSelection.h"
#include "ShopDataSet.h"
#include "reports/SalesLineFilter.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <string>

namespace ShopReports
{

inline const QDate FirstDay = ShopDataSet::FirstDay;
inline const QDate LastDay = ShopDataSet::LastDay;

inline std::string engineName(bool postgres)
{
    return postgres ? "PostgreSQL" : "SQLite";
}

// The kept data set of the engine; nullptr, the benchmark skipped, without a PostgreSQL server.
inline Database *shopOrSkip(benchmark::State &state, bool postgres)
{
    Database *db = ShopDataSet::database(postgres);
    if (!db)
        state.SkipWithError("no PostgreSQL server (ROVENA_TEST_PG)");
    return db;
}

// The year of the data set's documents as a sales report's period, typed as its form shows it.
inline SalesReportSelection salesPeriod()
{
    SalesReportSelection s;
    s.from = FirstDay;
    s.to = LastDay;
    s.fromText = QStringLiteral("01-01-2025");
    s.toText = QStringLiteral("31-12-2025");
    return s;
}

} // namespace ShopReports
