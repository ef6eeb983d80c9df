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
    s.sales.from = BenchSalesYear::FirstDay;
    s.sales.to = QDate(2025, 12, 31);
    s.sales.fromText = QStringLiteral("01-01-2025");
    s.sales.toText = QStringLiteral("31-12-2025");
    s.sales.gebruiktIngenomen = true;
    s.klantGegevens = true;
    return s;
}

void BM_TwoWheelerOverview(benchmark::State &state)
{
    size_t pages = 0;
    for (auto _ : state) {
        TVerkoopOverzichtTweeWielersQuickReport report(db(), wholeYear());
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoWheelerOverview)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SalesGraph(benchmark::State &state)
{
    for (auto _ : state) {
        TVerkoopGrafiekTweeWielersQuickReport report(db(), wholeYear().sales, SalesGraphKind::Staaf,
                                                     SalesGraphBasis::Omzet);
        benchmark::DoNotOptimize(report.prepare()->pages.size());
    }
}
BENCHMARK(BM_SalesGraph)->Unit(benchmark::kMillisecond)->Iterations(3);

void selection(benchmark::State &state)
{
    for (auto _ : state) {
        Query rows(db());
        selectTwoWheelerSalesLines(rows, db(), wholeYear());
        qint64 values = 0;
        const int columns = rows.fieldNames().size();
        for (rows.first(); !rows.eof(); rows.next())
            for (int c = 0; c < columns; ++c)
                values += rows.fieldValue(c).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(values);
    }
}

void selectionBare(benchmark::State &state)
{
    Query statement(db());
    selectTwoWheelerSalesLines(statement, db(), wholeYear());
    const QString sql = statement.sql();
    const int columns = statement.fieldNames().size();
    const SalesLineFilter filter(db(), wholeYear().sales, SalesLineFilter::upTo(SalesLineFilter::Type),
                                 SalesLineFilter::PrivateSales::PAndRepairNotes);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepBare(db(), sql, filter.params(), columns));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSalesYear::instance();
    registerInterleaved("BM_TwoWheelerSelection", selection, "BM_TwoWheelerSelectionBare", selectionBare,
                        Repetitions);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printMedianRatio(reporter, "BM_TwoWheelerSelection", "BM_TwoWheelerSelectionBare", Repetitions);
    benchmark::Shutdown();
    return 0;
}
