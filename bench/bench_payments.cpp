// On the shop data set (ShopDataSet.h: 100,000 sales documents of 2025, of the invoices one in twenty
// unpaid and one in twenty paid in part), SQLite and, with ROVENA_TEST_PG set, PostgreSQL:
//   - the payment overview over the whole year, listing every invoice: it should lay out 50 pages a
//     second or more; the counter pages_per_s says how many it does. The rows are read as the report
//     runs, so that is timed too;
//   - the till's open-invoice look-up over those invoices, from creating it to its first showing,
//     the first invoice chosen with Enter, until it has closed (at most 100 ms); five repetitions,
//     the summary gives the median, min and max.
#include "MedianReporter.h"
#include "ShopDataSet.h"
#include "sales/OnwBet.h"
#include "sales/ZknFacOp.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace
{

constexpr int Repetitions = 5;

std::map<QString, std::unique_ptr<Database>> &engines()
{
    static std::map<QString, std::unique_ptr<Database>> e;
    return e;
}

void BM_PaymentOverview(benchmark::State &state, QString engine)
{
    Database &db = *engines().at(engine);
    size_t pages = 0;
    for (auto _ : state) {
        TBetalingsOverzichtQuickReport report(db, {ShopDataSet::FirstDay, ShopDataSet::LastDay, false});
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

void BM_OpenInvoiceLookUp(benchmark::State &state, QString engine)
{
    Database &db = *engines().at(engine);
    for (auto _ : state) {
        TZoekenFactuurOpenForm form(db);
        form.show();
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && form.isAncestorOf(focus) ? focus : &form, Qt::Key_Return);
        QApplication::processEvents();
        form.close();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    declareModules();
    // Both only read: they run on the kept data set itself.
    engines()[QStringLiteral("SQLite")] = std::make_unique<Database>(*ShopDataSet::settings(false));
    if (const auto pg = ShopDataSet::settings(true))
        engines()[QStringLiteral("PostgreSQL")] = std::make_unique<Database>(*pg);
    for (int rep = 1; rep <= Repetitions; ++rep)
        for (const auto &[engine, db] : engines()) {
            const std::string e = engine.toStdString(), suffix = "#" + std::to_string(rep);
            benchmark::RegisterBenchmark((e + "/OpenInvoiceLookUp" + suffix).c_str(), BM_OpenInvoiceLookUp, engine)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(5);
        }
    for (const auto &[engine, db] : engines())
        benchmark::RegisterBenchmark((engine.toStdString() + "/PaymentOverview").c_str(), BM_PaymentOverview,
                                     engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nthe open-invoice look-up: open, choose with Enter, close (ms; %d repetitions of 5)\n", Repetitions);
    for (const auto &[engine, db] : engines()) {
        const auto it = reporter.times.find(engine.toStdString() + "/OpenInvoiceLookUp");
        if (it == reporter.times.end())
            continue;
        const auto [low, high] = std::minmax_element(it->second.begin(), it->second.end());
        const double median = reporter.median(it->first);
        std::printf("%-32s median %8.2f  min %8.2f  max %8.2f\n", it->first.c_str(), median, *low, *high);
        BenchLimits::atMost(it->first + " ms", median, 100, " ms");
    }
    reporter.checkLimits();
    benchmark::Shutdown();
    engines().clear();
    ShopDataSet::close();
    return BenchLimits::verdict();
}
