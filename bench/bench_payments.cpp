// The payment overview over 10,000 invoices of 1,000 customers, a third paid in full, a third in
// part and a third not at all, listing all of them: it should lay out 50 pages a second or more;
// the counter pages_per_s says how many it does. The rows are read as the report runs, so that is
// timed too. Also the open-invoice look-up over those invoices.
#include "BenchMain.h"
#include "app/Modules.h"
#include "platform/db/Database.h"
#include "sales/OnwBet.h"
#include "sales/ZknFacOp.h"

#include <QApplication>

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

struct Shop {
    static constexpr int Invoices = 10000;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Shop()
    {
        declareModules();
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        for (const char *table : {"FACTUUR", "KLANT", "BETAAL"})
            db->createTable(QString::fromLatin1(table));
        Transaction tx(*db);
        for (int k = 1; k <= 1000; ++k)
            db->exec(
                QStringLiteral(
                    "INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", "
                    "\"Pc\", \"Plaats\", \"Telefoon\") VALUES (?, 'Piet', ?, 'Dorpsstraat', ?, "
                    "'9712AB', ?, '050-5551234')"),
                {k, QStringLiteral("Klant %1").arg(k), k % 200, QStringLiteral("Plaats %1").arg(k % 50)});
        const QDate start(2025, 1, 1);
        for (int i = 1; i <= Invoices; ++i) {
            const double bedrag = 100 + i % 900 + 0.25;
            db->exec(QStringLiteral(
                         "INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Status\", "
                         "\"Bedrag\", \"Korting_Arbeid\", \"Korting_Materiaal\", \"Korting_Tweewielers\") "
                         "VALUES (?, ?, ?, 1, ?, ?, 0, 0)"),
                     {i, 1 + i % 1000, start.addDays(i % 700), bedrag, i % 5});
            if (i % 3 != 0)
                db->exec(QStringLiteral("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Datum\", \"Bedrag\", "
                                        "\"Betaalwijze\") VALUES (?, ?, ?, 'Pin')"),
                         {i, start.addDays(i % 700), i % 3 == 1 ? bedrag : bedrag / 2});
        }
        tx.commit();
    }
    static Shop &instance()
    {
        static Shop shop;
        return shop;
    }
};

void BM_PaymentOverview(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    size_t pages = 0;
    for (auto _ : state) {
        TBetalingsOverzichtQuickReport report(*shop.db, {QDate(1980, 1, 1), QDate(2026, 12, 31), false});
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaymentOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The till's open-invoice look-up over the same invoices, from creating it to its first showing.
void BM_OpenInvoiceLookUp(benchmark::State &state)
{
    Shop &shop = Shop::instance();
    for (auto _ : state) {
        TZoekenFactuurOpenForm form(*shop.db);
        form.show();
        QApplication::processEvents();
        form.close();
    }
}
BENCHMARK(BM_OpenInvoiceLookUp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
