// Posting half a year of the shop data set (ShopDataSet.h: about 49,000 invoices of 2025 with their
// booking rows) to the bookkeeping, on SQLite and on PostgreSQL, each on a copy of its own that the
// run drops at its end: BM_PostingAdm and BM_PostingLbx select the lines, work out the target, mark
// the rows and write the ADM file or the two Paradox tables in one unit; each should take at most
// 1.5 times its floor, BM_PostingFloorAdm or BM_PostingFloorLbx: the bare selection (the posting's
// statement through the engine's C API), the bare marks and the target's bytes written and synced
// through plain system calls, in a row. BM_PostingSelection (the lines as the posting reads them)
// should take at most 1.5 times BM_PostingSelectionBare. All of them run in interleaved
// repetitions; the summary gives their medians and ranges, each one's ratio to the bare selection,
// and the runs' ratios to their floors. BM_PostingMarkBare runs the posting's mark statements bare,
// the floor of its writes to the tables. BM_PostingOverview selects the overview of a month, lays it
// out and draws it to PDF, at 50 pages a second or more on wall time (counter pages_per_s).
// BM_PostingStatements counts the statements one selection and one posting to each target send,
// untimed.
#include "BareSelection.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "ShopReports.h"
#include "reports/AdmFile.h"
#include "reports/InvoicePosting.h"
#include "reports/LbxTables.h"
#include "reports/OnwDBADM.h"
#include "reports/PostingJournal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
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
    static QTemporaryDir dir(
        QDir(ShopDataSet::Detail::sqliteFolder()).absoluteFilePath(QStringLiteral("../copy-XXXXXX")));
    return dir;
}

Database *copyOrSkip(benchmark::State &state, bool postgres)
{
    auto it = copies().find(postgres);
    if (it == copies().end()) {
        Copy copy;
        if (ShopDataSet::settings(postgres)) {
            // The program's tables, which the run's row and the missing tables below are written by.
            declareModules();
            copy.settings =
                ShopDataSet::copyOf(postgres, copyFolder().path(), QStringLiteral("bench_posting"));
            copy.db = std::make_unique<Database>(copy.settings);
            // A data set made before a table was added lacks it, until the program's start makes it.
            for (const TableDef &def : TableDefs::all())
                if (!def.optional)
                    copy.db->createTable(def);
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

// Every run starts from the rows as a shop has them: written once and never posted. On
// PostgreSQL the unmarking leaves a dead version of every row behind, and each run would find the
// table and its indexes grown by the runs before it; the table is rewritten compact, as it is
// when its rows were only ever added.
void unmark(Database &db)
{
    db.exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'"));
    if (db.isPostgres()) {
        db.exec(QStringLiteral("VACUUM FULL \"FACTRGL\""));
        db.exec(QStringLiteral("ANALYZE \"FACTRGL\""));
    }
}

void post(benchmark::State &state, bool postgres,
          const std::function<std::unique_ptr<PostingTarget>()> &target)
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

std::unique_ptr<PostingTarget> admTarget()
{
    return std::make_unique<AdmFile>(
        AdmFile::Settings{QDir(outDir().path()).filePath(QStringLiteral("REGEL.ASC")), {}, {}});
}

std::unique_ptr<PostingTarget> lbxTarget()
{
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
}

template <bool Postgres> void postingAdm(benchmark::State &state)
{
    post(state, Postgres, admTarget);
}

template <bool Postgres> void postingLbx(benchmark::State &state)
{
    post(state, Postgres, lbxTarget);
}

// The statements the layer sends on its connection while this lives: each statement sqlite3
// starts, each Query and Bind message libpq sends (a cursor's every FETCH among them).
class StatementCount
{
public:
    explicit StatementCount(Database &db)
    {
        const QVariant handle = db.connection().driver()->handle();
        if (db.isPostgres()) {
            m_pg = *static_cast<PGconn *const *>(handle.constData());
            m_trace = open_memstream(&m_text, &m_size);
            PQtrace(m_pg, m_trace);
            PQsetTraceFlags(m_pg, PQTRACE_SUPPRESS_TIMESTAMPS);
        } else {
            m_lite = *static_cast<sqlite3 *const *>(handle.constData());
            sqlite3_trace_v2(
                m_lite, SQLITE_TRACE_STMT,
                [](unsigned, void *count, void *, void *) {
                    ++*static_cast<long *>(count);
                    return 0;
                },
                &m_count);
        }
    }
    ~StatementCount() { stop(); }
    StatementCount(const StatementCount &) = delete;
    StatementCount &operator=(const StatementCount &) = delete;

    long stop()
    {
        if (m_lite) {
            sqlite3_trace_v2(m_lite, 0, nullptr, nullptr);
            m_lite = nullptr;
        }
        if (m_pg) {
            PQuntrace(m_pg);
            m_pg = nullptr;
            std::fclose(m_trace);
            // One message a line: "F", its length, its name.
            for (const QByteArray &line : QByteArray::fromRawData(m_text, qsizetype(m_size)).split('\n')) {
                const QList<QByteArray> f = line.split('\t');
                if (f.size() >= 3 && f[0] == "F" && (f[2] == "Query" || f[2] == "Bind"))
                    ++m_count;
            }
            std::free(m_text);
        }
        return m_count;
    }

private:
    PGconn *m_pg = nullptr;
    sqlite3 *m_lite = nullptr;
    FILE *m_trace = nullptr;
    char *m_text = nullptr;
    size_t m_size = 0;
    long m_count = 0;
};

// One posting of each target and the selection alone, untimed, with the statements each sent.
template <bool Postgres> void statements(benchmark::State &state)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    for (auto _ : state) {
        unmark(*db);
        {
            StatementCount count(*db);
            benchmark::DoNotOptimize(InvoicePosting::select(*db, HalfYear).size());
            state.counters["selection"] = double(count.stop());
        }
        using Target = std::unique_ptr<PostingTarget> (*)();
        for (const auto &[name, target] :
             {std::pair<const char *, Target>{"adm", admTarget}, {"lbx", lbxTarget}}) {
            unmark(*db);
            for (const QString &file : QDir(outDir().path()).entryList(QDir::Files))
                QFile::remove(QDir(outDir().path()).filePath(file));
            StatementCount count(*db);
            const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*db, HalfYear);
            std::unique_ptr<PostingTarget> t = target();
            t->prepare(lines);
            PostingRun{}.commit(*db, lines, HalfYear, *t);
            state.counters[name] = double(count.stop());
            state.counters["rows"] = double(lines.size());
        }
    }
}

template <bool Postgres> void registerStatements()
{
    benchmark::RegisterBenchmark(("BM_PostingStatements/" + ShopReports::engineName(Postgres)).c_str(),
                                 statements<Postgres>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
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

// The half year's marks alone as bare statements: the posting's own lock and mark statements with
// their values, through the engine's C API in one transaction; the floor of the marking's writes.
template <bool Postgres> void markBare(benchmark::State &state)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        unmark(*db);
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*db, HalfYear);
        const QList<InvoicePosting::MarkStatement> marks = InvoicePosting::markStatements(Postgres, lines, HalfYear);
        state.ResumeTiming();
        CApiStatement(*db, Postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")).run();
        std::map<QString, std::unique_ptr<CApiStatement>> prepared;
        for (const InvoicePosting::MarkStatement &m : marks) {
            // The list marks only when the range found the rows changed, which they are not here.
            if (m.kind == InvoicePosting::MarkStatement::Kind::MarkList)
                continue;
            std::unique_ptr<CApiStatement> &statement = prepared[m.statement.sql];
            if (!statement)
                statement = std::make_unique<CApiStatement>(*db, m.statement.sql);
            benchmark::DoNotOptimize(statement->run(m.statement.params));
        }
        prepared.clear();
        CApiStatement(*db, QStringLiteral("COMMIT")).run();
    }
}

// A file's bytes as the least a whole-file write costs: to a new file beside it, synced, renamed
// over it and the folder synced.
void writeBare(const QString &path, const QByteArray &bytes)
{
    const QByteArray copy = QFile::encodeName(path + QStringLiteral(".bare"));
    const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot make " + copy.toStdString());
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n <= 0)
            throw std::runtime_error("cannot write " + copy.toStdString());
        at += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 ||
        std::rename(copy.constData(), QFile::encodeName(path).constData()) != 0)
        throw std::runtime_error("cannot finish " + copy.toStdString());
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
}

// The files a posting to the target puts in place, by name with their bytes: written once beside
// a scratch folder's target and read back.
std::vector<std::pair<QString, QByteArray>> targetFiles(PostingTarget &target)
{
    target.lock();
    std::vector<std::pair<QString, QByteArray>> files;
    for (const PostingJournal::File &f : target.writeBeside()) {
        QFile copy(PostingJournal::copyOf(QDir(target.folder()).filePath(f.name)));
        if (!copy.open(QIODevice::ReadOnly))
            continue;
        files.emplace_back(f.name, copy.readAll());
        copy.remove();
    }
    target.release();
    return files;
}

// The floor of a posting: the bare selection, the bare marks (as markBare) and the target's bytes
// written bare (writeBare), one after the other.
template <bool Postgres>
void floorOf(benchmark::State &state, const std::function<std::unique_ptr<PostingTarget>()> &target)
{
    Database *db = copyOrSkip(state, Postgres);
    if (!db)
        return;
    const InvoicePosting::Statement statement = InvoicePosting::selection(HalfYear);
    CApiStatement bare(*db, statement.sql);
    for (auto _ : state) {
        state.PauseTiming();
        unmark(*db);
        for (const QString &name : QDir(outDir().path()).entryList(QDir::Files))
            QFile::remove(QDir(outDir().path()).filePath(name));
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(*db, HalfYear);
        const QList<InvoicePosting::MarkStatement> marks =
            InvoicePosting::markStatements(Postgres, lines, HalfYear);
        std::unique_ptr<PostingTarget> t = target();
        t->prepare(lines);
        const std::vector<std::pair<QString, QByteArray>> files = targetFiles(*t);
        state.ResumeTiming();
        benchmark::DoNotOptimize(stepBare(bare, statement.params));
        CApiStatement(*db, Postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")).run();
        std::map<QString, std::unique_ptr<CApiStatement>> prepared;
        for (const InvoicePosting::MarkStatement &m : marks) {
            if (m.kind == InvoicePosting::MarkStatement::Kind::MarkList)
                continue;
            std::unique_ptr<CApiStatement> &mark = prepared[m.statement.sql];
            if (!mark)
                mark = std::make_unique<CApiStatement>(*db, m.statement.sql);
            benchmark::DoNotOptimize(mark->run(m.statement.params));
        }
        prepared.clear();
        CApiStatement(*db, QStringLiteral("COMMIT")).run();
        for (const auto &[name, bytes] : files)
            writeBare(QDir(outDir().path()).filePath(name), bytes);
    }
}

template <bool Postgres> void floorAdm(benchmark::State &state)
{
    floorOf<Postgres>(state, admTarget);
}

template <bool Postgres> void floorLbx(benchmark::State &state)
{
    floorOf<Postgres>(state, lbxTarget);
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
            {"BM_PostingMarkBare" + engine, markBare<Postgres>},
            {"BM_PostingFloorAdm" + engine, floorAdm<Postgres>},
            {"BM_PostingFloorLbx" + engine, floorLbx<Postgres>},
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

// The most a run may take of its floor, and the selection of its bare statement.
constexpr double FloorLimit = 1.5;
constexpr double SelectionLimit = 1.5;

template <bool Postgres> void printRatios(const MedianReporter &reporter)
{
    const std::vector<Measured> runs = measured<Postgres>();
    const std::string &bare = runs.back().name;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        printMedianRatio(reporter, runs[i].name, bare, Repetitions,
                         runs[i].name.rfind("BM_PostingSelection/", 0) == 0 ? SelectionLimit : 0);
    const double selection = reporter.median(bare);
    if (selection <= 0)
        return;
    const std::string engine = "/" + ShopReports::engineName(Postgres);
    QFile load(QStringLiteral("/proc/loadavg"));
    std::printf("\n%s: each run against its floor and the bare selection (medians; load %s)\n",
                engine.c_str() + 1,
                load.open(QIODevice::ReadOnly) ? load.readLine().trimmed().constData() : "unknown");
    for (const char *target : {"Adm", "Lbx"}) {
        const std::string run = std::string("BM_Posting") + target + engine;
        const std::string floor = std::string("BM_PostingFloor") + target + engine;
        const double r = reporter.median(run), f = reporter.median(floor);
        if (r < 0 || f <= 0)
            continue;
        std::printf(
            "%-32s %9.1f ms, floor %9.1f ms: %5.2f x the floor, %5.2f x the selection (floor %5.2f x)\n",
            run.c_str(), r, f, r / f, r / selection, f / selection);
        BenchLimits::atMost(run + " / floor", r / f, FloorLimit, " x");
    }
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
            registerStatements<false>();
            registerStatements<true>();
        },
        [&reporter] {
            printRatios<false>(reporter);
            printRatios<true>(reporter);
            dropCopies();
        },
        &reporter);
}
