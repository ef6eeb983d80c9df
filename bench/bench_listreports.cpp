// The list reports of the sales lines and the workshop over the shop data set's year 2025
// (ShopReports.h: 100,000 sales documents, two in five repair notes), on SQLite and on PostgreSQL:
// BM_PartsOverview, BM_LabourOverview, BM_VatOverview and BM_RepairHistory select each report over
// the whole year, lay it out and draw it to PDF, at 50 pages a second or more on wall time (counter
// pages_per_s). BM_VatSelection (the invoices of the year with their three kinds of lines) and
// BM_PartsSelection (the parts overview's lines, read as the report reads them), selected and stepped
// through, should each take at most 1.5 times their Bare twin, which sends the same statements through the
// engine's C API; each pair runs in interleaved repetitions and the summary gives their medians and
// ranges.
#include "BareSelection.h"
#include "Interleaved.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "ShopReports.h"
#include "reports/OnwFBtw.h"
#include "reports/OnwHiRep.h"
#include "reports/OnwVrkOn.h"
#include "reports/OnwVrkWz.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;
const QDate FirstDay = ShopReports::FirstDay;
const QDate LastDay = ShopReports::LastDay;

SalesReportSelection salesYear()
{
    SalesReportSelection s = ShopReports::salesPeriod();
    s.shownKinds = SalesReportSelection::Particulier | SalesReportSelection::Doorlevering;
    return s;
}

VatOverviewSelection vatYear()
{
    return {QStringLiteral("01-01-2025"),
            QStringLiteral("31-12-2025"),
            FirstDay,
            LastDay,
            true,
            true,
            true,
            21,
            9};
}

RepairListSelection repairYear()
{
    return {QStringLiteral("01-01-2025"),
            QStringLiteral("31-12-2025"),
            FirstDay,
            LastDay,
            false,
            true};
}

template <bool Postgres, class Make> void report(benchmark::State &state, Make make)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (db)
        layOutAndDraw(state, [&] { return make(*db); });
}

template <bool Postgres> void partsOverview(benchmark::State &state)
{
    report<Postgres>(state, [](Database &db) {
        return std::make_unique<TVerkoopOverzichtOnderdelenQuickReport>(db, salesYear());
    });
}

template <bool Postgres> void labourOverview(benchmark::State &state)
{
    report<Postgres>(state, [](Database &db) {
        return std::make_unique<TVerkoopOverzichtWerkzaamhedenQuickReport>(db, salesYear());
    });
}

template <bool Postgres> void vatOverview(benchmark::State &state)
{
    report<Postgres>(state,
                     [](Database &db) { return std::make_unique<TFactuurBtwOverzichtQuickReport>(db, vatYear()); });
}

template <bool Postgres> void repairHistory(benchmark::State &state)
{
    report<Postgres>(state, [](Database &db) {
        return std::make_unique<THistorischOverzichtReparatiesQuickReport>(db, repairYear());
    });
}

template <bool Postgres> void registerReports()
{
    const std::string engine = ShopReports::engineName(Postgres);
    const std::pair<const char *, void (*)(benchmark::State &)> reports[] = {
        {"BM_PartsOverview/", partsOverview<Postgres>},
        {"BM_LabourOverview/", labourOverview<Postgres>},
        {"BM_VatOverview/", vatOverview<Postgres>},
        {"BM_RepairHistory/", repairHistory<Postgres>}};
    for (const auto &[name, run] : reports)
        benchmark::RegisterBenchmark((name + engine).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
}

qint64 stepThrough(DocumentLines &lines, Query &documents)
{
    qint64 values = 0;
    const QStringList columns = lines.fieldNames();
    for (documents.first(); !documents.eof(); documents.next())
        for (lines.of(documents.field(QStringLiteral("Nummer")).value()); !lines.eof(); lines.next())
            for (const QString &column : columns)
                values += lines.value(column).isNull() ? 0 : 1;
    return values;
}

void vatSelection(Database &db)
{
    // The report selects its invoices and lines as it is made.
    TFactuurBtwOverzichtQuickReport report(db, vatYear());
    qint64 values = stepThrough(report.FactuurQuery);
    for (DocumentLines *lines :
         {report.TweewielerLines.get(), report.OnderdeelLines.get(), report.WerkplaatsLines.get()})
        values += stepThrough(*lines, report.FactuurQuery);
    benchmark::DoNotOptimize(values);
}

void partsSelection(Database &db)
{
    QueryRows rows;
    selectSoldLines(rows, db, SoldLines::Parts, salesYear());
    benchmark::DoNotOptimize(stepThrough(rows));
}

// The statements of a selection, to be sent again bare: the query's own (which the statement
// observer does not see) and those the run sends through the database.
Interleaved::Statements statementsOf(Database &db, const QString &querySql, const QVariantList &queryParams,
                                     const std::function<void()> &run)
{
    Interleaved::Statements statements{{querySql, queryParams}};
    for (const auto &statement : Interleaved::record(db, run))
        statements.push_back(statement);
    return statements;
}

Interleaved::Statements vatStatements(Database &db)
{
    const TFactuurBtwOverzichtQuickReport report(db, vatYear());
    return statementsOf(db, report.FactuurQuery.sql(), {FirstDay, LastDay.addDays(1)},
                        [&db] { TFactuurBtwOverzichtQuickReport lines(db, vatYear()); });
}

Interleaved::Statements partsStatements(Database &db)
{
    Query rows(db);
    prepareSoldLines(rows, db, SoldLines::Parts, salesYear());
    using F = SalesLineFilter;
    const F filter(db, salesYear(), F::upTo(F::Private) | F::step(F::Supply) | F::step(F::Group) | F::step(F::Subgroup),
                   F::PrivateSales::PAndRepairNotes);
    return statementsOf(db, rows.sql(), filter.params(), [] {});
}

template <bool Postgres, void (*Run)(Database &)> void layerSide(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    for (auto _ : state)
        Run(*db);
}

// The statements are recorded and prepared before the timing, as the layer keeps its own.
template <bool Postgres, Interleaved::Statements (*Statements)(Database &)> void bareSide(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    const Interleaved::Statements statements = Statements(*db);
    Interleaved::Replay replay(*db, statements);
    for (auto _ : state)
        benchmark::DoNotOptimize(replay.run());
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv,
        [] {
            ShopDataSet::database(false);
            ShopDataSet::database(true);
            registerReports<false>();
            registerReports<true>();
        },
        {{"BM_VatSelection/SQLite", layerSide<false, vatSelection>, "BM_VatSelectionBare/SQLite",
          bareSide<false, vatStatements>, 1.5},
         {"BM_PartsSelection/SQLite", layerSide<false, partsSelection>, "BM_PartsSelectionBare/SQLite",
          bareSide<false, partsStatements>, 1.5},
         {"BM_VatSelection/PostgreSQL", layerSide<true, vatSelection>, "BM_VatSelectionBare/PostgreSQL",
          bareSide<true, vatStatements>, 1.5},
         {"BM_PartsSelection/PostgreSQL", layerSide<true, partsSelection>, "BM_PartsSelectionBare/PostgreSQL",
          bareSide<true, partsStatements>, 1.5}},
        Repetitions, [] { ShopDataSet::close(); });
}
