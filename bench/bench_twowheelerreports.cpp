// The two-wheeler reports over a busy shop's year on SQLite (about 8,300 two-wheeler lines), with
// 20,000 bikes in stock: BM_PostcodeDetails lays the postcode list of the whole year out and
// BM_SpecimenList the list of every bike, each at 50 pages a second or more (counter pages_per_s).
// BM_TurnoverStatistics, the whole calculation of the statistics over the year, should take 1 s or
// less. BM_PostcodeSelection (the postcode lines of the shop data set's year, ShopDataSet.h,
// selected into the rows the postcode reports read) should take at most 1.5 times
// BM_PostcodeSelectionBare (the same statement stepped through the engine's C API), on SQLite and on
// PostgreSQL; each pair runs in interleaved repetitions and the summary gives their medians and
// ranges.
#include "BareSelection.h"
#include "BenchSalesYear.h"
#include "MedianReporter.h"
#include "ShopReports.h"
#include "platform/db/Query.h"
#include "reports/OmzStat.h"
#include "reports/OnwSpec.h"
#include "reports/OnwVrkPc.h"
#include "reports/PostcodeSales.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;
constexpr int Specimens = 20000;

Database &db()
{
    return *BenchSalesYear::instance().db;
}

SalesReportSelection wholeYear()
{
    SalesReportSelection s = BenchSalesYear::salesPeriod();
    s.gebruiktIngenomen = true;
    return s;
}

// The bikes in stock: 400 articles of 20 brands, 50 bikes each; and the places of the postcodes.
void fillStock()
{
    Transaction tx(db());
    for (int a = 0; a < 400; ++a)
        db().exec(
            QStringLiteral("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Merk\", \"Type\", "
                           "\"Uitvoering\", \"Verkoopprys\") VALUES (?, 'GAZ', ?, 'Type', 'Dames', 999)"),
            {QStringLiteral("F%1").arg(a), 1 + a % 20});
    for (int i = 0; i < Specimens; ++i)
        db().exec(
            QStringLiteral("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", "
                           "\"Locatie\", \"Datum\", \"Inkoopprys\", \"Afdruk\") VALUES (?, 'GAZ', ?, ?, "
                           "'Magazijn', ?, 612.5, 'N')"),
            {QStringLiteral("F%1").arg(i % 400), i / 400 + 1, QStringLiteral("FR%1").arg(i),
             QDate(2025, 1, 1).addDays(i % 365)});
    for (int p = 1000; p < 10000; p += 7)
        db().exec(QStringLiteral("INSERT INTO \"PLAATS\" (\"Postcode\", \"Plaats\") VALUES (?, ?)"),
                  {p, QStringLiteral("Plaats %1").arg(p)});
    tx.commit();
}

void BM_PostcodeDetails(benchmark::State &state)
{
    size_t pages = 0;
    for (auto _ : state) {
        TVerkoopOverzichtPerPostcodeQuickReport report(
            db(), wholeYear(), postcodeDetailRows(selectPostcodeLines(db(), wholeYear())));
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostcodeDetails)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SpecimenList(benchmark::State &state)
{
    size_t pages = 0;
    for (auto _ : state) {
        TSpecificatiesQuickReport report(db(), SpecimenSelection{false, {}, {}, {}, false});
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpecimenList)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TurnoverStatistics(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(countTurnover(db(), wholeYear(), 21).verkoop.cents());
    state.counters["limit_ms"] = 1000;
}
BENCHMARK(BM_TurnoverStatistics)->Unit(benchmark::kMillisecond)->Iterations(3);

SalesReportSelection shopYear()
{
    SalesReportSelection s = ShopReports::salesPeriod();
    s.gebruiktIngenomen = true;
    return s;
}

template <bool Postgres> void selection(benchmark::State &state)
{
    Database *shop = ShopReports::shopOrSkip(state, Postgres);
    if (!shop)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(selectPostcodeLines(*shop, shopYear()).size());
}

template <bool Postgres> void selectionBare(benchmark::State &state)
{
    Database *shop = ShopReports::shopOrSkip(state, Postgres);
    if (!shop)
        return;
    Query statement(*shop);
    selectPostcodeLines(statement, *shop, shopYear());
    stepSalesLinesBare(state, *shop, statement, shopYear());
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv,
        [] {
            BenchSalesYear::instance();
            fillStock();
            ShopDataSet::database(false);
            ShopDataSet::database(true);
        },
        {{"BM_PostcodeSelection/SQLite", selection<false>, "BM_PostcodeSelectionBare/SQLite",
          selectionBare<false>, 1.5},
         {"BM_PostcodeSelection/PostgreSQL", selection<true>, "BM_PostcodeSelectionBare/PostgreSQL",
          selectionBare<true>, 1.5}},
        Repetitions, [] { ShopDataSet::close(); });
}
