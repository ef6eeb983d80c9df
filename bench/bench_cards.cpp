// The service and warranty card of a sale, laid out for 200 scratch rows of the demo shop: one page
// each, the layouts looked up as each card prints. It should lay out 50 pages a second or more; the
// counter pages_per_s says how many it does.
#include "BenchDemoShop.h"
#include "BenchMain.h"
#include "platform/db/Table.h"
#include "sales/CardLayouts.h"
#include "sales/OnwInkVk.h"
#include "sales/SaleScratch.h"
#include "sales/onwservg.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int Cards = 200;

// The demo's sold bike in the scratch table, and as many more rows of it as there are cards.
SaleScratchTable &scratch()
{
    static std::unique_ptr<SaleScratchTable> table = [] {
        Database &db = *RovenaDataModule->RovenaDataBase;
        const QList<SqlRow> bike = db.select(QStringLiteral(
            "SELECT \"FactuurNr\", \"VolgNr\" FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" = 'Nieuw' ORDER BY 1, 2"));
        auto made = std::make_unique<SaleScratchTable>(db);
        made->AanmakenTempTabel();
        made->fill(bike.value(0).value(0).toInt(), bike.value(0).value(1).toInt(), 1);
        Table &row = *made->TempTabel;
        const QStringList fields = row.fieldNames();
        row.first();
        QVariantList values;
        for (const QString &field : fields)
            values << row.field(field).value();
        for (int card = 2; card <= Cards; ++card) {
            row.append();
            for (int i = 0; i < fields.size(); ++i)
                row.field(fields[i]).setValue(values[i]);
            row.field(QStringLiteral("FactuurNr")).setValue(card);
            row.post();
        }
        return made;
    }();
    return *table;
}

void BM_ServiceWarrantyCards(benchmark::State &state)
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    Table &rows = *scratch().TempTabel;
    size_t pages = 0;
    for (auto _ : state) {
        TServiceGarantieQuickReport report(db, rows, {1, QDate(2026, 1, 31)});
        report.ServiceLayoutNaam = CardLayouts::names(db, false).value(0);
        report.GarantieLayoutNaam = CardLayouts::names(db, true).value(0);
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServiceWarrantyCards)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PurchaseDeclarations(benchmark::State &state)
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    Table &rows = *scratch().TempTabel;
    size_t pages = 0;
    for (auto _ : state) {
        TInkoopVerklaringQuickReport report(db, rows, 1, QDate(2026, 1, 31));
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PurchaseDeclarations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { BenchDemoShop::instance(); });
}
