// The list reports of the sales lines and the workshop over a busy shop's year on SQLite (about
// 60,000 part lines, 13,000 labour lines and 6,700 repair notes): BM_PartsOverview,
// BM_LabourOverview, BM_VatOverview and BM_RepairHistory lay each report out over the whole year,
// at 50 pages a second or more (counter pages_per_s). BM_VatSelection (the invoices of the year
// with their three kinds of lines) and BM_PartsSelection (the parts overview's lines), selected and
// stepped through the query layer, should each take at most twice their Bare twin, which sends the
// same statements through QtSql; each pair runs in interleaved repetitions and the summary gives
// their medians.
#include "BareSelection.h"
#include "BenchSalesYear.h"
#include "Interleaved.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "reports/OnwFBtw.h"
#include "reports/OnwHiRep.h"
#include "reports/OnwVrkOn.h"
#include "reports/OnwVrkWz.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;
const QDate LastDay{2025, 12, 31};

Database &db()
{
    return *BenchSalesYear::instance().db;
}

SalesReportSelection salesYear()
{
    SalesReportSelection s = BenchSalesYear::salesPeriod();
    s.shownKinds = SalesReportSelection::Particulier | SalesReportSelection::Doorlevering;
    return s;
}

VatOverviewSelection vatYear()
{
    return {QStringLiteral("01-01-2025"),
            QStringLiteral("31-12-2025"),
            BenchSalesYear::FirstDay,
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
            BenchSalesYear::FirstDay,
            LastDay,
            false,
            true};
}

void BM_PartsOverview(benchmark::State &state)
{
    layOutAndDraw(state, [] { return std::make_unique<TVerkoopOverzichtOnderdelenQuickReport>(db(), salesYear()); });
}
BENCHMARK(BM_PartsOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_LabourOverview(benchmark::State &state)
{
    layOutAndDraw(state,
           [] { return std::make_unique<TVerkoopOverzichtWerkzaamhedenQuickReport>(db(), salesYear()); });
}
BENCHMARK(BM_LabourOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_VatOverview(benchmark::State &state)
{
    layOutAndDraw(state, [] { return std::make_unique<TFactuurBtwOverzichtQuickReport>(db(), vatYear()); });
}
BENCHMARK(BM_VatOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_RepairHistory(benchmark::State &state)
{
    layOutAndDraw(state,
           [] { return std::make_unique<THistorischOverzichtReparatiesQuickReport>(db(), repairYear()); });
}
BENCHMARK(BM_RepairHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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

void vatSelection()
{
    // The report selects its invoices and lines as it is made.
    TFactuurBtwOverzichtQuickReport report(db(), vatYear());
    qint64 values = stepThrough(report.FactuurQuery);
    for (DocumentLines *lines :
         {report.TweewielerLines.get(), report.OnderdeelLines.get(), report.WerkplaatsLines.get()})
        values += stepThrough(*lines, report.FactuurQuery);
    benchmark::DoNotOptimize(values);
}

void partsSelection()
{
    Query rows(db());
    selectSoldLines(rows, db(), SoldLines::Parts, salesYear());
    benchmark::DoNotOptimize(stepThrough(rows));
}

// The dates bound as the database layer binds them on SQLite.
QVariantList bound(QVariantList params)
{
    for (QVariant &value : params)
        if (value.typeId() == QMetaType::QDate)
            value = value.toDate().toString(Qt::ISODate);
    return params;
}

// The statements of a selection, to be sent again bare: the query's own (which the statement
// observer does not see) and those the run sends through the database.
Interleaved::Statements statementsOf(const QString &querySql, const QVariantList &queryParams, void (*run)())
{
    Interleaved::Statements statements{{querySql, bound(queryParams)}};
    for (const auto &[sql, params] : Interleaved::record(db(), run))
        statements.push_back({sql, bound(params)});
    return statements;
}

const Interleaved::Statements &vatStatements()
{
    static const Interleaved::Statements statements = [] {
        const TFactuurBtwOverzichtQuickReport report(db(), vatYear());
        return statementsOf(report.FactuurQuery.sql(), {BenchSalesYear::FirstDay, LastDay.addDays(1)},
                            [] { TFactuurBtwOverzichtQuickReport lines(db(), vatYear()); });
    }();
    return statements;
}

const Interleaved::Statements &partsStatements()
{
    static const Interleaved::Statements statements = [] {
        Query rows(db());
        selectSoldLines(rows, db(), SoldLines::Parts, salesYear());
        using F = SalesLineFilter;
        const F filter(db(), salesYear(),
                       F::upTo(F::Private) | F::step(F::Supply) | F::step(F::Group) | F::step(F::Subgroup),
                       F::PrivateSales::PAndRepairNotes);
        return statementsOf(rows.sql(), filter.params(), [] {});
    }();
    return statements;
}

void BM_VatSelection(benchmark::State &state)
{
    for (auto _ : state)
        vatSelection();
}

void BM_VatSelectionBare(benchmark::State &state)
{
    const Interleaved::Statements &statements = vatStatements();
    for (auto _ : state)
        Interleaved::replayReads(db(), statements);
}

void BM_PartsSelection(benchmark::State &state)
{
    for (auto _ : state)
        partsSelection();
}

void BM_PartsSelectionBare(benchmark::State &state)
{
    const Interleaved::Statements &statements = partsStatements();
    for (auto _ : state)
        Interleaved::replayReads(db(), statements);
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv, [] { BenchSalesYear::instance(); },
        {{"BM_VatSelection", BM_VatSelection, "BM_VatSelectionBare", BM_VatSelectionBare},
         {"BM_PartsSelection", BM_PartsSelection, "BM_PartsSelectionBare", BM_PartsSelectionBare}},
        Repetitions);
}
