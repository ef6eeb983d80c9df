// The parts stocktaking: laying out the overview of count, stock and difference over 100,000
// articles, half of them counted (it should reach 50 pages a second; the counter pages_per_s says
// how many it does), and making its list from the articles and the counts.
#include "BenchMain.h"
#include "platform/db/Database.h"
#include "stock/OnwVrOnO.h"
#include "stock/StockCount.h"
#include "stock/StockModule.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// Both benchmarks share this shop. The folder is declared before the database, so the database is
// destroyed first and its files are still there while it closes.
struct Shop {
    static constexpr int Articles = 100000;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Shop()
    {
        StockModule::declare();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(QStringLiteral("ARTIKEL"));
        db->createTable(QStringLiteral("ARTVO"));
        Transaction tx(*db);
        // Article 42 gets code A000042 and stock 2 (42 % 40). As an even number it also gets a
        // count, 5 (42 % 37), so most counted articles show a difference. The counts carry the
        // supplier key as 'jun' against 'JUN' in the articles, so the two meet only where case is
        // ignored.
        for (int a = 0; a < Articles; ++a) {
            const QString code = QStringLiteral("A%1").arg(a, 6, 10, QLatin1Char('0'));
            db->exec(QStringLiteral(
                         "INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Voorraad\") "
                         "VALUES (?, 'JUN', ?, ?)"),
                     {code, QStringLiteral("Artikel %1").arg(a), a % 40});
            if (a % 2 == 0)
                db->exec(
                    QStringLiteral(
                        "INSERT INTO \"ARTVO\" (\"Code\", \"LevKey\", \"Voorraad\") VALUES (?, 'jun', ?)"),
                    {code, a % 37});
        }
        tx.commit();
        // The overview needs a list to lay out, even when a filter leaves BM_PartsCountList out.
        StockCount::buildList(*db, StockCount::parts());
    }
};

Shop &shop()
{
    static Shop instance;
    return instance;
}

void BM_PartsCountOverview(benchmark::State &state)
{
    // The first call fills the database, so it stays outside the timed loop.
    Database &db = *shop().db;
    size_t pages = 0;
    for (auto _ : state) {
        TVoorraadOnderdelenOpnameQuickReport report(db, true);
        pages += report.prepare()->pages.size();
    }
    // The pages of all iterations are added up, and kIsRate divides them by the elapsed time,
    // which is wall time because of UseRealTime.
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartsCountOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PartsCountList(benchmark::State &state)
{
    Database &db = *shop().db;
    for (auto _ : state)
        StockCount::buildList(db, StockCount::parts());
}
BENCHMARK(BM_PartsCountList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
