// The sales reports over the shop data set's year 2025 (ShopReports.h: about 20,000 two-wheeler
// lines among 100,000 sales documents), on SQLite and on PostgreSQL: BM_TwoWheelerOverview selects
// the sales overview of the whole year, lays it out and draws it to PDF, at 50 pages a second or more
// on wall time (counter pages_per_s). BM_TwoWheelerSelection (the overview's lines, selected and
// stepped through the query layer) should take at most twice BM_TwoWheelerSelectionBare (the same
// statement through the engine's C API); the two run in interleaved repetitions and the summary
// gives their medians and ranges. BM_SalesGraph, the whole run of the graph over the year with its
// chart, should take 1 s or less.
#include "BareSelection.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "ShopReports.h"
#include "reports/OnwGrafTw.h"
#include "reports/OnwVerkTw.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{

constexpr int Repetitions = 5;

TwoWheelerSalesOverviewSelection wholeYear()
{
    TwoWheelerSalesOverviewSelection s;
    s.sales = ShopReports::salesPeriod();
    s.sales.gebruiktIngenomen = true;
    s.klantGegevens = true;
    return s;
}

template <bool Postgres> void overview(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    layOutAndDraw(state, [db] { return std::make_unique<TVerkoopOverzichtTweeWielersQuickReport>(*db, wholeYear()); });
}

template <bool Postgres> void salesGraph(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    for (auto _ : state) {
        TVerkoopGrafiekTweeWielersQuickReport report(*db, wholeYear().sales, SalesGraphKind::Staaf,
                                                     SalesGraphBasis::Omzet);
        benchmark::DoNotOptimize(report.prepare()->pages.size());
    }
    state.counters["limit_ms"] = 1000;
}

template <bool Postgres> void selection(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    for (auto _ : state) {
        Query rows(*db);
        selectTwoWheelerSalesLines(rows, *db, wholeYear());
        benchmark::DoNotOptimize(stepThrough(rows));
    }
}

template <bool Postgres> void selectionBare(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    Query statement(*db);
    selectTwoWheelerSalesLines(statement, *db, wholeYear());
    stepSalesLinesBare(state, *db, statement, wholeYear().sales);
}

template <bool Postgres> void registerReports()
{
    const std::string engine = ShopReports::engineName(Postgres);
    benchmark::RegisterBenchmark(("BM_TwoWheelerOverview/" + engine).c_str(), overview<Postgres>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_SalesGraph/" + engine).c_str(), salesGraph<Postgres>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv,
        [] {
            ShopDataSet::database(false);
            ShopDataSet::database(true);
            registerReports<false>();
            registerReports<true>();
        },
        {{"BM_TwoWheelerSelection/SQLite", selection<false>, "BM_TwoWheelerSelectionBare/SQLite",
          selectionBare<false>, 2},
         {"BM_TwoWheelerSelection/PostgreSQL", selection<true>, "BM_TwoWheelerSelectionBare/PostgreSQL",
          selectionBare<true>, 2}},
        Repetitions, [] { ShopDataSet::close(); });
}
