// Posting half a year of the shop data set (ShopDataSet.h: about 49,000 invoices of 2025 with their
// booking rows) to the bookkeeping, on SQLite and on PostgreSQL, each on a copy of its own that the
// run drops at its end: BM_PostingAdm and BM_PostingLbx select the lines, work out the target, mark
// the rows and write the ADM file or the two Paradox tables in one unit; each should take at most
// twice BM_PostingSelectionBare (the posting's statement through the engine's C API), and so should
// BM_PostingSelection (the lines as the posting reads them). The four run in interleaved
// repetitions and the summary gives their medians and ranges and each one's ratio to the bare
// selection. BM_PostingOverview selects the overview of a month, lays it out and draws it to PDF, at
// 50 pages a second or more on wall time (counter pages_per_s).
#include "BareSelection.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "ShopReports.h"
#include "reports/AdmFile.h"
#include "reports/InvoicePosting.h"
#include "reports/LbxTables.h"
#include "reports/OnwDBADM.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int Repetitions = 5;
const QDate HalfYear{2025, 6, 30};
const QDate FirstMonth{2025, 1, 31};

// The copies the posting marks, one per engine, made on first use.
struct Copy {
    ConnectionSettings settings;
    std::unique_ptr<Database> db;
};

std::map<bool, Copy> &copies()
{
    static std::map<bool, Copy> c;
    return c;
}

QTemporaryDir &copyFolder()
{
    static QTemporaryDir dir(QDir(ShopDataSet::Detail::sqliteFolder()).absoluteFilePath(QStringLiteral("../copy-XXXXXX")));
    return dir;
}

Database *copyOrSkip(benchmark::State &state, bool postgres)
{
    auto it = copies().find(postgres);
    if (it == copies().end()) {
        Copy copy;
        if (ShopDataSet::settings(postgres)) {
            copy.settings = ShopDataSet::copyOf(postgres, copyFolder().path(), QStringLiteral("bench_posting"));
            copy.db = std::make_unique<Database>(copy.settings);
        }
        it = copies().emplace(postgres, std::move(copy)).first;
    }
    if (!it->second.db)
        state.SkipWithError("no PostgreSQL server (ROVENA_TEST_PG)");
    return it->second.db.get();
}

void dropCopies()
{
    for (auto &[postgres, copy] : copies())
        if (copy.db) {
            copy.db.reset();
            ShopDataSet::dropCopy(copy.settings);
        }
    copies().clear();
    ShopDataSet::close();
}

QTemporaryDir &outDir()
{
    static QTemporaryDir dir;
    return dir;
}

void unmark(Database &db)
{
    db.exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'"));
}

void post(benchmark::State &state, bool postgres, const std::function<std::unique_ptr<PostingTarget>()> &target)
{
    Database *db = copyOrSkip(state, postgres);
    if (!db)
        return;
    qint64 invoices = 0;
    // Where the time goes, per posting: the selection, the target worked out, the marks and the
    // target written and put in place.
    double selectMs = 0, prepareMs = 0, commitMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        unmark(*db);
        for (const QString &name : QDir(outDir().path()).entryList(QDir::Files))
            QFile::remove(QDir(outDir().path()).filePath(name));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*db, HalfYear);
        selectMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        std::unique_ptr<PostingTarget> t = target();
        t->prepare(lines);
        prepareMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        PostingRun{}.commit(*db, lines, HalfYear, *t);
        commitMs += double(clock.nsecsElapsed()) / 1e6;
        invoices = InvoicePosting::invoices(lines).size();
    }
    state.counters["invoices"] = double(invoices);
    const double runs = double(state.iterations());
    state.counters["select_ms"] = selectMs / runs;
    state.counters["prepare_ms"] = prepareMs / runs;
    state.counters["commit_ms"] = commitMs / runs;
}

template <bool Postgres> void postingAdm(benchmark::State &state)
{
    post(state, Postgres, [] {
        return std::make_unique<AdmFile>(
            AdmFile::Settings{QDir(outDir().path()).filePath(QStringLiteral("REGEL.ASC")), {}, {}});
    });
}

template <bool Postgres> void postingLbx(benchmark::State &state)
{
    post(state, Postgres, [] {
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

template <bool Postgres> void postingOverview(benchmark::State &state)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    unmark(*db);
    layOutAndDraw(state, [db] {
        return std::make_unique<TDoorboekingADMOverzichtQuickReport>(InvoicePosting::select(*db, FirstMonth),
                                                                     FirstMonth, true);
    });
}

// The posting benchmarks leave the half year marked: the selection starts from unposted rows.
template <bool Postgres> void selection(benchmark::State &state)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    unmark(*db);
    for (auto _ : state)
        benchmark::DoNotOptimize(InvoicePosting::select(*db, HalfYear).size());
}

template <bool Postgres> void selectionBare(benchmark::State &state)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    unmark(*db);
    const InvoicePosting::Statement statement = InvoicePosting::selection(HalfYear);
    CApiStatement bare(*db, statement.sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepBare(bare, statement.params));
}

template <bool Postgres> void registerOverview()
{
    benchmark::RegisterBenchmark(("BM_PostingOverview/" + ShopReports::engineName(Postgres)).c_str(),
                                 postingOverview<Postgres>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
}

using Run = void (*)(benchmark::State &);

// The runs measured against the bare selection of their engine, in the order each repetition runs them.
struct Measured {
    std::string name;
    Run run;
};
template <bool Postgres> std::vector<Measured> measured()
{
    const std::string engine = "/" + ShopReports::engineName(Postgres);
    return {{"BM_PostingAdm" + engine, postingAdm<Postgres>},
            {"BM_PostingLbx" + engine, postingLbx<Postgres>},
            {"BM_PostingSelection" + engine, selection<Postgres>},
            {"BM_PostingSelectionBare" + engine, selectionBare<Postgres>}};
}

template <bool Postgres> void registerInterleavedRuns()
{
    for (int rep = 1; rep <= Repetitions; ++rep)
        for (const Measured &m : measured<Postgres>())
            benchmark::RegisterBenchmark((m.name + "#" + std::to_string(rep)).c_str(), m.run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
}

template <bool Postgres> void printRatios(const MedianReporter &reporter)
{
    const std::vector<Measured> runs = measured<Postgres>();
    const std::string &bare = runs.back().name;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        printMedianRatio(reporter, runs[i].name, bare, Repetitions);
}

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    return runWidgetBenchmarks(
        argc, argv,
        [] {
            registerInterleavedRuns<false>();
            registerInterleavedRuns<true>();
            registerOverview<false>();
            registerOverview<true>();
        },
        [&reporter] {
            printRatios<false>(reporter);
            printRatios<true>(reporter);
            dropCopies();
        },
        &reporter);
}
