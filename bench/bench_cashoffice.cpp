// The cash office over a year of three tills on SQLite (30,000 receipts, 90,000 lines).
#include "BenchTillYear.h"
#include "MedianReporter.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace
{

Database &db()
{
    return *BenchTillYear::instance().db;
}

// The year's receipts with their lines in date order, stepped through bare.
void BM_YearReceiptsBare(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery query(db().connection());
        query.setForwardOnly(true);
        query.exec(QStringLiteral(
            "SELECT H.*, R.* FROM \"Kassahfd\" H LEFT JOIN \"Kassargl\" R ON R.\"Bonnummer\" = "
            "H.\"Bonnummer\" ORDER BY H.\"Datum\", H.\"Bonnummer\", R.\"Bonregel\""));
        qint64 rows = 0;
        while (query.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_YearReceiptsBare)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchTillYear::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
