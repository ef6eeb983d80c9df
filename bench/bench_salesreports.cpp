// The sales reports over a busy shop's year on SQLite (about 8,300 two-wheeler lines):
// BM_TwoWheelerOverview lays the sales overview of the whole year out, at 50 pages a second or
// more (counter pages_per_s). BM_TwoWheelerSelection (the overview's lines, selected and stepped
// through the query layer) should take at most twice BM_TwoWheelerSelectionBare (the same statement
// stepped through bare); the two run in interleaved repetitions and the summary gives their
// medians. BM_SalesGraph, the whole run of the graph over the year with its chart, should take 1 s
// or less.
#include "BareSelection.h"
#include "BenchSalesYear.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "reports/OnwGrafTw.h"
#include "reports/OnwVerkTw.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{

constexpr int Repetitions = 5;

Database &db()
{
    return *BenchSalesYear::instance().db;
}

TwoWheelerSalesOverviewSelection wholeYear()
{
    TwoWheelerSalesOverviewSelection s;
    s.sales = BenchSalesYear::salesPeriod();
    s.sales.gebruiktIngenomen = true;
    s.klantGegevens = true;
    return s;
}

void BM_TwoWheelerOverview(benchmark::State &state)
{
    layOutAndDraw(state, [] { return std::make_unique<TVerkoopOverzichtTweeWielersQuickReport>(db(), wholeYear()); });
}
BENCHMARK(BM_TwoWheelerOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SalesGraph(benchmark::State &state)
{
    for (auto _ : state) {
        TVerkoopGrafiekTweeWielersQuickReport report(db(), wholeYear().sales, SalesGraphKind::Staaf,
                                                     SalesGraphBasis::Omzet);
        benchmark::DoNotOptimize(report.prepare()->pages.size());
    }
}
BENCHMARK(BM_SalesGraph)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void selection(benchmark::State &state)
{
    for (auto _ : state) {
        Query rows(db());
        selectTwoWheelerSalesLines(rows, db(), wholeYear());
        benchmark::DoNotOptimize(stepThrough(rows));
    }
}

void selectionBare(benchmark::State &state)
{
    Query statement(db());
    selectTwoWheelerSalesLines(statement, db(), wholeYear());
    BenchSalesYear::stepSalesLinesBare(state, db(), statement, wholeYear().sales);
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv, [] { BenchSalesYear::instance(); },
        {{"BM_TwoWheelerSelection", selection, "BM_TwoWheelerSelectionBare", selectionBare}}, Repetitions);
}
