// Posting half a year of a busy shop (about 10,000 invoices, 50,000 lines) to the bookkeeping on
// SQLite: BM_PostingAdm and BM_PostingLbx select the lines, work out the target, mark the rows and
// write the ADM file or the two Paradox tables in one unit; each should take 2 s or less.
// BM_PostingOverview lays the overview of a month out from its selection, at 50 pages a second
// or more (counter pages_per_s). BM_PostingSelection (the lines as the posting reads them) should
// take at most twice BM_PostingSelectionBare (the same statement stepped through bare); the two
// run in interleaved repetitions and the summary gives their medians.
#include "BareSelection.h"
#include "BenchSalesYear.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "reports/AdmFile.h"
#include "reports/InvoicePosting.h"
#include "reports/LbxTables.h"
#include "reports/OnwDBADM.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{

constexpr int Repetitions = 5;
const QDate HalfYear = BenchSalesYear::dayOf(BenchSalesYear::Invoices / 2);
const QDate FirstMonth = QDate(2025, 1, 31);

Database &db()
{
    return *BenchSalesYear::instance().db;
}

QTemporaryDir &outDir()
{
    static QTemporaryDir dir;
    return dir;
}

void unmark()
{
    db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'"));
}

void post(benchmark::State &state, const std::function<std::unique_ptr<PostingTarget>()> &target)
{
    qint64 invoices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        unmark();
        for (const QString &name : QDir(outDir().path()).entryList(QDir::Files))
            QFile::remove(QDir(outDir().path()).filePath(name));
        state.ResumeTiming();
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), HalfYear);
        std::unique_ptr<PostingTarget> t = target();
        t->prepare(lines);
        PostingRun{}.commit(db(), lines, HalfYear, *t);
        invoices = InvoicePosting::invoices(lines).size();
    }
    state.counters["invoices"] = double(invoices);
}

void BM_PostingAdm(benchmark::State &state)
{
    post(state, [] {
        return std::make_unique<AdmFile>(
            AdmFile::Settings{QDir(outDir().path()).filePath(QStringLiteral("REGEL.ASC")), {}, {}});
    });
}
BENCHMARK(BM_PostingAdm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PostingLbx(benchmark::State &state)
{
    post(state, [] {
        LbxTables::Settings s;
        s.folder = outDir().path();
        s.rekBtwHoog = QStringLiteral("19001");
        s.rekBtwLaag = QStringLiteral("19002");
        s.rekDebiteuren = QStringLiteral("13000");
        s.btw1 = 21;
        s.btw2 = 9;
        s.periode = 6;
        s.boekjaar = 2025;
        s.dagboek = 30;
        return std::make_unique<LbxTables>(s);
    });
}
BENCHMARK(BM_PostingLbx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PostingOverview(benchmark::State &state)
{
    unmark();
    layOutAndDraw(state, [] {
        return std::make_unique<TDoorboekingADMOverzichtQuickReport>(InvoicePosting::select(db(), FirstMonth),
                                                                     FirstMonth, true);
    });
}
BENCHMARK(BM_PostingOverview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The posting benchmarks leave the half year marked: the selection starts from unposted rows.
void selection(benchmark::State &state)
{
    unmark();
    for (auto _ : state)
        benchmark::DoNotOptimize(InvoicePosting::select(db(), HalfYear).size());
}

void selectionBare(benchmark::State &state)
{
    unmark();
    const InvoicePosting::Statement statement = InvoicePosting::selection(HalfYear);
    CApiStatement bare(db(), statement.sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepBare(bare, statement.params, 45));
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv,
        [] {
            BenchSalesYear::instance();
            unmark();
        },
        {{"BM_PostingSelection", selection, "BM_PostingSelectionBare", selectionBare}}, Repetitions);
}
