// Table layer against bare prepared SQL through the same driver, on a table of 1,000,000
// rows with a composite key and a case-insensitive name index. Run: build/bench/bench_table
// (PostgreSQL too when ROVENA_TEST_PG is set). The summary at the end gives each layer
// figure as a ratio to the bare engine in the same run.
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/Table.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace
{

constexpr int Rows = 1000000;
const QStringList NarrowingSteps = {"K", "Ka", "Kab", "Kab1"};

TableDef benchDef(const QString &name)
{
    TableDef def;
    def.name = name;
    def.fields = {FieldDef::text("LevKey", 3), FieldDef::text("ArtikelNr", 15), FieldDef::text("Naam", 30),
                  FieldDef::number("Prijs", "0.00")};
    def.primaryKey = {"LevKey", "ArtikelNr"};
    def.indexes = {{"NaamIdx", {"Naam"}, true, false}};
    return def;
}

struct Engine {
    QString label;
    std::unique_ptr<Database> db;
};

std::map<QString, Engine> &engines()
{
    static std::map<QString, Engine> e;
    return e;
}

void fill(Database &db)
{
    TableDefs::add(benchDef("BENCH"));
    TableDefs::add(benchDef("BENCHAPP"));
    db.createTable(benchDef("BENCH"));
    db.createTable(benchDef("BENCHAPP"));
    if (db.selectValue("SELECT COUNT(*) FROM \"BENCH\"").toInt() == Rows)
        return;
    std::fprintf(stderr, "filling %d rows...\n", Rows);
    if (db.isPostgres()) {
        db.exec(
            QString(
                "INSERT INTO \"BENCH\" SELECT 'L' || lpad((i % 100)::text, 2, '0'), 'A' || lpad(i::text, 7, "
                "'0'), chr(65 + (i * 7) % 26) || chr(97 + (i / 26 * 3) % 26) || chr(97 + (i / 676) % 26) || "
                "' "
                "' || i, (i % 1000) / 10.0 FROM generate_series(0, %1) i")
                .arg(Rows - 1));
        db.exec("ANALYZE \"BENCH\"");
    } else {
        Transaction tx(db);
        db.exec(
            QString(
                "INSERT INTO \"BENCH\" WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE "
                "i < %1) SELECT printf('L%02d', i % 100), printf('A%07d', i), char(65 + (i * 7) % 26) || "
                "char(97 + (i / 26 * 3) % 26) || char(97 + (i / 676) % 26) || ' ' || i, (i % 1000) / 10.0 "
                "FROM s")
                .arg(Rows - 1));
        tx.commit();
        db.exec("ANALYZE");
    }
}

Database &dbOf(const benchmark::State &, const QString &engine)
{
    return *engines().at(engine).db;
}

QSqlQuery bare(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

const QString Cols = "\"LevKey\", \"ArtikelNr\", \"Naam\", \"Prijs\"";

// ---- open and read the first screen --------------------------------------------------------
void layerFirstScreen(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    for (auto _ : state) {
        Table t(db, "BENCH");
        t.open();
        for (int i = 0; i < 30 && !t.eof(); ++i, t.next())
            benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareFirstScreen(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    QSqlQuery q = bare(db, "SELECT " + Cols + " FROM \"BENCH\" ORDER BY \"LevKey\", \"ArtikelNr\" LIMIT 30");
    for (auto _ : state) {
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- narrowing by prefix on the name index, one typed letter per iteration ---------------
void layerNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    Table t(db, "BENCH");
    t.setIndexName("NaamIdx");
    t.open();
    int step = 0;
    for (auto _ : state) {
        t.setPrefixFilter("Naam", NarrowingSteps[step++ % NarrowingSteps.size()], true);
        for (int i = 0; i < 30 && !t.eof(); ++i, t.next())
            benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareNarrowing(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    // The bare engine on the same index: the folded copy of the name, ordered then by the key.
    const QString folded = Database::quoteIdentifier(foldedColumnName("Naam"));
    QSqlQuery q = bare(db, QString("SELECT %1 FROM \"BENCH\" WHERE %2 >= ? AND %2 < ? ORDER BY %2%3, "
                                   "\"LevKey\", \"ArtikelNr\" LIMIT 30")
                               .arg(Cols, folded, db.isPostgres() ? QString(" NULLS FIRST") : QString()));
    int step = 0;
    for (auto _ : state) {
        const QString prefix = DbValue::fold(NarrowingSteps[step++ % NarrowingSteps.size()]);
        q.bindValue(0, prefix);
        q.bindValue(1, Database::prefixUpperBound(prefix));
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- locate by key -----------------------------------------------------------------------
QPair<QString, QString> randomKey()
{
    const int i = QRandomGenerator::global()->bounded(Rows);
    return {QString("L%1").arg(i % 100, 2, 10, QChar('0')), QString("A%1").arg(i, 7, 10, QChar('0'))};
}
void layerLocate(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    Table t(db, "BENCH");
    t.open();
    for (auto _ : state) {
        const auto [lev, art] = randomKey();
        if (!t.locate({"LevKey", "ArtikelNr"}, {lev, art}))
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareLocate(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    QSqlQuery q = bare(db, "SELECT " + Cols + " FROM \"BENCH\" WHERE \"LevKey\" = ? AND \"ArtikelNr\" = ?");
    for (auto _ : state) {
        const auto [lev, art] = randomKey();
        q.bindValue(0, lev);
        q.bindValue(1, art);
        q.exec();
        if (!q.next())
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- Next through 10,000 rows -------------------------------------------------------------
void layerNext(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    Table t(db, "BENCH");
    t.open();
    for (auto _ : state) {
        t.findNearest({"L50"});
        for (int i = 0; i < 10000; ++i, t.next())
            benchmark::DoNotOptimize(t.field("Naam").asString());
    }
}
void bareNext(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    QSqlQuery q =
        bare(db, "SELECT " + Cols +
                     " FROM \"BENCH\" WHERE \"LevKey\" >= ? ORDER BY \"LevKey\", \"ArtikelNr\" LIMIT 10000");
    for (auto _ : state) {
        q.bindValue(0, "L50");
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(2).toString());
        q.finish();
    }
}

// ---- 100,000 appends in one transaction ---------------------------------------------------
constexpr int Appends = 100000;
void layerAppend(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    Table t(db, "BENCHAPP");
    t.open();
    for (auto _ : state) {
        Transaction tx(db);
        for (int i = 0; i < Appends; ++i) {
            t.append();
            t.field("LevKey").setValue(QString("L%1").arg(i % 100, 2, 10, QChar('0')));
            t.field("ArtikelNr").setValue(QString("A%1").arg(i, 7, 10, QChar('0')));
            t.field("Naam").setValue(QString("Naam %1").arg(i));
            t.field("Prijs").setValue(i / 10.0);
            t.post();
        }
        tx.commit();
        state.PauseTiming();
        db.exec("DELETE FROM \"BENCHAPP\"");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Appends);
}
void bareAppend(benchmark::State &state, QString engine)
{
    Database &db = dbOf(state, engine);
    for (auto _ : state) {
        Transaction tx(db);
        QSqlQuery q = bare(db, "INSERT INTO \"BENCHAPP\" (" + Cols + ") VALUES (?, ?, ?, ?)");
        for (int i = 0; i < Appends; ++i) {
            q.bindValue(0, QString("L%1").arg(i % 100, 2, 10, QChar('0')));
            q.bindValue(1, QString("A%1").arg(i, 7, 10, QChar('0')));
            q.bindValue(2, QString("Naam %1").arg(i));
            q.bindValue(3, i / 10.0);
            q.exec();
        }
        q.finish();
        tx.commit();
        state.PauseTiming();
        db.exec("DELETE FROM \"BENCHAPP\"");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Appends);
}

// Collects real time per iteration to print the layer / bare ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    {
        Engine e{"SQLite", std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()))};
        fill(*e.db);
        engines()["SQLite"] = std::move(e);
    }
    if (!qEnvironmentVariableIsEmpty("ROVENA_TEST_PG")) {
        ConnectionSettings s = ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_TEST_PG"));
        s.schema = "bench";
        Engine e{"PostgreSQL", std::make_unique<Database>(s)};
        fill(*e.db);
        engines()["PostgreSQL"] = std::move(e);
    }
    const std::vector<std::pair<
        std::string, std::pair<void (*)(benchmark::State &, QString), void (*)(benchmark::State &, QString)>>>
        pairs = {{"FirstScreen30", {layerFirstScreen, bareFirstScreen}},
                 {"NarrowPerLetter", {layerNarrowing, bareNarrowing}},
                 {"LocateByKey", {layerLocate, bareLocate}},
                 {"Next10000", {layerNext, bareNext}},
                 {"Append100000", {layerAppend, bareAppend}}};
    for (const auto &[engine, e] : engines())
        for (const auto &[name, fns] : pairs) {
            const std::string base = engine.toStdString() + "/" + name;
            auto *l = benchmark::RegisterBenchmark((base + "/layer").c_str(), fns.first, engine);
            auto *b = benchmark::RegisterBenchmark((base + "/bare").c_str(), fns.second, engine);
            for (auto *bm : {l, b}) {
                bm->Unit(benchmark::kMicrosecond);
                if (name == "Append100000")
                    bm->Iterations(2);
            }
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-36s %12s %12s %8s\n", "operation", "layer (us)", "bare (us)", "ratio");
    for (const auto &[engine, e] : engines())
        for (const auto &[name, fns] : pairs) {
            const std::string base = engine.toStdString() + "/" + name;
            const auto l = reporter.times.find(base + "/layer"), b = reporter.times.find(base + "/bare");
            if (l != reporter.times.end() && b != reporter.times.end())
                std::printf("%-36s %12.1f %12.1f %8.2f\n", base.c_str(), l->second, b->second,
                            l->second / b->second);
        }
    benchmark::Shutdown();
    return 0;
}
