// The customer list ("Klanten overzicht") over 10,000 customers, laid out and dumped as text, by
// number and by postcode (it should reach 50 pages a second; the counter pages_per_s says how
// many it does).
#include "BenchMain.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/onwklan.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// Builds a customer table in a temporary SQLite database, then times preparing the customer list
// report and dumping it as text. The table is filled once and shared by both sort orders, so the
// timed loop covers only the report and its dump. Pages are summed over the iterations and
// reported as a rate.
struct CustomerFile {
    static constexpr int Customers = 10000;
    // Declared before db, so it is destroyed after it: the database is gone before its directory
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    CustomerFile()
    {
        MasterDataModule::declare();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(QStringLiteral("KLANT"));
        const QStringList names{"Jansen", "de Vries", "Bakker", "Visser", "Smit", "de Boer", "Mulder", "Bos"};
        const QStringList places{"Groningen", "Assen", "Zwolle", "Utrecht", "Breda"};
        Table customers(*db, QStringLiteral("KLANT"));
        customers.open();
        // One transaction spans all the inserts, which spares a commit per row.
        Transaction tx(*db);
        for (int n = 1; n <= Customers; ++n) {
            customers.insert();
            customers.field(QStringLiteral("Nummer")).setValue(n);
            customers.field(QStringLiteral("VoorNaam")).setValue(n % 3 ? QStringLiteral("A.B.") : QString());
            customers.field(QStringLiteral("Naam")).setValue(names[n % names.size()]);
            customers.field(QStringLiteral("Straat")).setValue(QStringLiteral("Dorpsstraat"));
            customers.field(QStringLiteral("Hsnr")).setValue(QString::number(n % 200 + 1));
            // The remainder is taken before the addition, giving 1000 to 9998: customer 1 gets
            // 1007AB, customer 1286 gets 1003AB. Postcode order therefore differs from number
            // order, and customers 8999 apart share a postcode.
            customers.field(QStringLiteral("Pc")).setValue(QStringLiteral("%1AB").arg(1000 + n * 7 % 8999));
            customers.field(QStringLiteral("Plaats")).setValue(places[n % places.size()]);
            customers.field(QStringLiteral("Telefoon")).setValue(QStringLiteral("0501234567"));
            customers.field(QStringLiteral("Rekeningnummer")).setValue(QStringLiteral("123456789"));
            customers.post();
        }
        tx.commit();
    }
};

void BM_CustomerList(benchmark::State &state)
{
    // Static, so the first run fills the table before its timing starts and the second run reuses
    // it.
    static CustomerFile file;
    CustomerListSelection selection;
    selection.order = state.range(0) ? CustomerListSelection::Order::Postcode : CustomerListSelection::Order::Number;
    size_t pages = 0;
    for (auto _ : state) {
        TKlantenOverzichtQuickReport report(*file.db, selection);
        const auto document = report.prepare();
        benchmark::DoNotOptimize(reportTextDump(*document));
        pages += document->pages.size();
    }
    // kIsRate divides the total by the elapsed time, which is wall time because of UseRealTime.
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CustomerList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
