// Posting half a year of the shop data set (ShopDataSet.h: about 49,000 invoices of 2025 with their
// booking rows) to the bookkeeping, on SQLite and on PostgreSQL, each on a copy of its own that the
// run drops at its end: BM_PostingAdm and BM_PostingLbx select the lines, work out the target, mark
// the rows and write the ADM file or the two Paradox tables in one unit; each should take 2 s or
// less. BM_PostingOverview selects the overview of a month, lays it out and draws it to PDF, at 50
// pages a second or more on wall time (counter pages_per_s). BM_PostingSelection (the lines as the
// posting reads them) should take at most 1.5 times BM_PostingSelectionBare (the same statement
// through the engine's C API); the two run in interleaved repetitions and the summary gives their
// medians and ranges.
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
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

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
    for (auto _ : state) {
        state.PauseTiming();
        unmark(*db);
        for (const QString &name : QDir(outDir().path()).entryList(QDir::Files))
            QFile::remove(QDir(outDir().path()).filePath(name));
        state.ResumeTiming();
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*db, HalfYear);
        std::unique_ptr<PostingTarget> t = target();
        t->prepare(lines);
        PostingRun{}.commit(*db, lines, HalfYear, *t);
        invoices = InvoicePosting::invoices(lines).size();
    }
    state.counters["invoices"] = double(invoices);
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

template <bool Postgres> void registerPostings()
{
    const std::string engine = ShopReports::engineName(Postgres);
    using Run = void (*)(benchmark::State &);
    const std::pair<const char *, Run> postings[] = {{"BM_PostingAdm/", postingAdm<Postgres>},
                                                     {"BM_PostingLbx/", postingLbx<Postgres>}};
    for (const auto &[name, run] : postings)
        benchmark::RegisterBenchmark((name + engine).c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_PostingOverview/" + engine).c_str(), postingOverview<Postgres>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    return runInterleavedPairs(
        argc, argv,
        [] {
            registerPostings<false>();
            registerPostings<true>();
        },
        {{"BM_PostingSelection/SQLite", selection<false>, "BM_PostingSelectionBare/SQLite", selectionBare<false>},
         {"BM_PostingSelection/PostgreSQL", selection<true>, "BM_PostingSelectionBare/PostgreSQL",
          selectionBare<true>}},
        Repetitions, dropCopies);
}
