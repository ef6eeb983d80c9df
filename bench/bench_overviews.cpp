// The stock and sales overviews over large tables: the parts stock list over 100,000 articles and
// the trade-in overview over 100,000 two-wheeler lines (50,000 trade-ins and the 50,000 sales of
// those bikes). Each should lay out 50 pages a second or more; the counter pages_per_s says how
// many it does. The rows are read from the tables as the report runs, so that is timed too.
#include "BenchMain.h"
#include "app/Modules.h"
#include "platform/db/Database.h"
#include "sales/OnwInr.h"
#include "stock/OnwVrrOn.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

struct Shop {
    static constexpr int Articles = 100000;
    static constexpr int Bikes = 50000; // each traded in once and sold once
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Shop()
    {
        declareModules();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        for (const char *table : {"ARTIKEL", "GROEP", "SUBGROEP", "RGL2WIEL", "FACTUUR", "KLANT", "MERKEN"})
            db->createTable(QString::fromLatin1(table));
        Transaction tx(*db);
        for (int a = 0; a < Articles; ++a)
            db->exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Barcode\", "
                                    "\"Voorraad\", \"VerkPrys\", \"Inkoopprijs1\", \"VerkoopTeller1\", \"SubGroep\", "
                                    "\"Groep\") VALUES (?, 'JUN', ?, ?, ?, ?, ?, ?, 1, 1)"),
                     {QStringLiteral("A%1").arg(a, 6, 10, QLatin1Char('0')), QStringLiteral("Artikel %1").arg(a),
                      QStringLiteral("87%1").arg(a, 10, 10, QLatin1Char('0')), a % 40 - 1, 1.5 + a % 100,
                      1.0 + a % 50, 50 + a % 900});
        for (int k = 1; k <= 1000; ++k)
            db->exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\") VALUES (?, ?, ?)"),
                     {k, QStringLiteral("Klant %1").arg(k), QStringLiteral("Plaats %1").arg(k % 50)});
        const QDate start(2025, 1, 1);
        for (int b = 0; b < Bikes; ++b) {
            const QString frame = QStringLiteral("FR%1").arg(b, 8, 10, QLatin1Char('0'));
            const int tradeIn = 2 * b + 1, sale = 2 * b + 2;
            const QDate taken = start.addDays(b % 300);
            for (const auto &[number, date, status] :
                 {std::tuple{tradeIn, taken, 1}, std::tuple{sale, taken.addDays(30), 1}})
                db->exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", "
                                        "\"Status\") VALUES (?, ?, ?, ?, ?)"),
                         {number, 1 + number % 1000, date, date, status});
            for (const auto &[number, soort, prys] :
                 {std::tuple{tradeIn, "Inruil", -300.0}, std::tuple{sale, "Gebruikt", 500.0 + b % 200}})
                db->exec(QStringLiteral("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"Merk\", \"Type\", "
                                        "\"ArtikelSoort\", \"Prys\", \"InkoopPrys\", \"FrameNr\", \"Kenteken\") "
                                        "VALUES (?, 1, 1, 'Stadsfiets', ?, ?, 300, ?, '')"),
                         {number, QString::fromLatin1(soort), prys, frame});
        }
        tx.commit();
    }
    static Shop &instance()
    {
        static Shop shop;
        return shop;
    }
};

void BM_PartsStockList(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    size_t pages = 0;
    for (auto _ : state) {
        TVoorraadOnderdelenQuickReport report(*shop.db, PartsListSelection{});
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartsStockList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_TradeInOverview(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    size_t pages = 0;
    for (auto _ : state) {
        TInruilOverzichtQuickReport report(*shop.db, {QDate(2025, 1, 1), QDate(2026, 12, 31), "Verkoopdatum"}, 21);
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TradeInOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
