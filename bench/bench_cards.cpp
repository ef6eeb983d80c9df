// The service and warranty card of a sale, laid out for 200 scratch rows of the demo shop: one page
// each, the layouts looked up as each card prints. It should lay out 50 pages a second or more (on
// wall time); each layout runs five times, in turn with its own statements run bare.
#include "BenchDemoShop.h"
#include "Interleaved.h"
#include "platform/db/Table.h"
#include "sales/CardLayouts.h"
#include "sales/OnwInkVk.h"
#include "sales/SaleScratch.h"
#include "sales/onwservg.h"

#include <QDate>
#include <QApplication>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

struct Layout {
    std::string name;
    std::function<size_t()> prepare; // lays the cards out, giving their pages
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    BenchDemoShop::instance();
    Database &db = *RovenaDataModule->RovenaDataBase;
    Table &rows = *scratch().TempTabel;
    const std::vector<Layout> layouts = {
        {"service and warranty cards",
         [&] {
             TServiceGarantieQuickReport report(db, rows, {1, QDate(2026, 1, 31)});
             report.ServiceLayoutNaam = CardLayouts::names(db, false).value(0);
             report.GarantieLayoutNaam = CardLayouts::names(db, true).value(0);
             return report.prepare()->pages.size();
         }},
        {"purchase declarations",
         [&] {
             TInkoopVerklaringQuickReport report(db, rows, 1, QDate(2026, 1, 31));
             return report.prepare()->pages.size();
         }},
    };
    // The floor of each layout: the statements it ran, recorded once and run again bare through QtSql.
    std::vector<Interleaved::Pair> pairs;
    std::vector<std::vector<double>> rates(layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        const Layout &layout = layouts[i];
        size_t pages = 0;
        const auto statements = std::make_shared<Interleaved::Statements>(
            Interleaved::record(db, [&] { pages = layout.prepare(); }));
        pairs.push_back({layout.name + QStringLiteral(", %1 pages").arg(pages).toStdString(),
                         [&layout, &rates, i] {
                             size_t made = 0;
                             const double s = Interleaved::seconds([&] { made = layout.prepare(); });
                             rates[i].push_back(made / s);
                             return s;
                         },
                         [&db, statements] { return Interleaved::seconds([&] { Interleaved::replayReads(db, *statements); }); },
                         "its reads bare"});
    }
    Interleaved::run("card layouts", pairs);
    for (size_t i = 0; i < layouts.size(); ++i) {
        const Interleaved::Spread r = Interleaved::spread(rates[i]);
        std::printf("%-48s %7.1f pages/s on wall time (%.1f-%.1f)\n", layouts[i].name.c_str(), r.median,
                    r.low, r.high);
        BenchLimits::atLeast(layouts[i].name + " pages/s", r.median, BenchLimits::PagesPerSecond, "");
    }
    return BenchLimits::verdict();
}
