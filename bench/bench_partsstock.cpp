// The parts stock: opening the article form on the demo shop, offscreen (it should stay under
// 100 ms), and laying out the stock-mutation report over 100,000 journal rows of 2,000 articles (it
// should reach 50 pages a second; the counter pages_per_s says how many it does).
#include "BenchDemoShop.h"
#include "BenchMain.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "stock/OndArt.h"
#include "stock/OnwVoMut.h"
#include "stock/StockModule.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

void BM_OpenPartsForm(benchmark::State &state)
{
    BenchDemoShop::instance();
    for (auto _ : state) {
        auto form = ModalForms::create<TOnderhoudVoorraadArtikelenForm>();
        form->show();
        QApplication::processEvents();
        form->close();
    }
    state.counters["limit_ms"] = 100;
}
BENCHMARK(BM_OpenPartsForm)->Unit(benchmark::kMillisecond);

// 2,000 articles with 50 mutations each.
struct Journal {
    static constexpr int Articles = 2000;
    static constexpr int RowsPerArticle = 50;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Journal()
    {
        StockModule::declare();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(QStringLiteral("ARTIKEL"));
        db->createTable(QStringLiteral("VoMut"));
        Table articles(*db, QStringLiteral("ARTIKEL"));
        Table journal(*db, QStringLiteral("VoMut"));
        articles.open();
        journal.open();
        Transaction tx(*db);
        const QDate start(2026, 1, 1);
        for (int a = 0; a < Articles; ++a) {
            const QString code = QStringLiteral("A%1").arg(a, 6, 10, QLatin1Char('0'));
            articles.insert();
            articles.field(QStringLiteral("Code")).setValue(code);
            articles.field(QStringLiteral("LevKey")).setValue(QStringLiteral("JUN"));
            articles.field(QStringLiteral("Omschryving")).setValue(QStringLiteral("Artikel %1").arg(a));
            articles.field(QStringLiteral("Voorraad")).setValue(a % 40);
            articles.post();
            for (int r = 0; r < RowsPerArticle; ++r) {
                journal.insert();
                journal.field(QStringLiteral("ArtikelCode")).setValue(code);
                journal.field(QStringLiteral("LevKey")).setValue(QStringLiteral("JUN"));
                journal.field(QStringLiteral("Datum")).setValue(start.addDays(r * 7 % 300));
                journal.field(QStringLiteral("Tijd")).setValue(QTime(9 + r % 8, r % 60));
                journal.field(QStringLiteral("Soort"))
                    .setValue(r % 3 ? QStringLiteral("Kassa") : QStringLiteral("Rep.nota "));
                journal.field(QStringLiteral("KassaBonNr")).setValue(1000 + a * RowsPerArticle + r);
                journal.field(QStringLiteral("KassaBonRegel")).setValue(1 + r % 4);
                journal.field(QStringLiteral("Aantal")).setValue(-(1 + r % 3));
                journal.post();
            }
        }
        tx.commit();
    }
};

void BM_StockMutationReport(benchmark::State &state)
{
    static Journal journal;
    size_t pages = 0;
    for (auto _ : state) {
        TVoorraadMutatiesQuickReport report(*journal.db, StockMutationSelection{});
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StockMutationReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
