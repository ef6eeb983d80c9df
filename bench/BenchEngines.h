#pragma once

// One database per engine for the whole run of a benchmark that compares the layer with bare
// statements: SQLite in a temporary folder, and PostgreSQL when ROVENA_TEST_PG is set, in a schema of
// its own that closeBenchEngines() removes at the end. The summary gives each measured rate as a share
// of the bare statements of the same run.
#include "BenchCApi.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

inline std::map<bool, std::unique_ptr<Database>> &benchEngines()
{
    static std::map<bool, std::unique_ptr<Database>> engines;
    return engines;
}

// The engine's database, made on first use and given its tables by setUp; nullptr for PostgreSQL
// without a server.
inline Database *benchEngine(bool postgres, const QString &schemaPrefix, const std::function<void(Database &)> &setUp)
{
    auto it = benchEngines().find(postgres);
    if (it != benchEngines().end())
        return it->second.get();
    static QTemporaryDir dir;
    ConnectionSettings s;
    if (postgres) {
        const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
        if (pg.isEmpty())
            return nullptr;
        s = ConnectionSettings::postgres(pg);
        s.schema = QStringLiteral("%1_%2").arg(schemaPrefix).arg(QRandomGenerator::global()->generate(), 0, 16);
    } else {
        s = ConnectionSettings::sqlite(dir.path());
    }
    auto db = std::make_unique<Database>(s);
    setUp(*db);
    return (benchEngines()[postgres] = std::move(db)).get();
}

// The benchmark's database; nullptr, the benchmark skipped, for PostgreSQL without a server.
inline Database *engineOrSkip(benchmark::State &state, Database *db)
{
    if (!db)
        state.SkipWithError("no PostgreSQL server (ROVENA_TEST_PG)");
    return db;
}

// Drops the PostgreSQL schema and closes both databases while the application still lives.
inline void closeBenchEngines()
{
    auto it = benchEngines().find(true);
    if (it != benchEngines().end() && it->second)
        it->second->exec(
            QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(it->second->settings().schema)));
    benchEngines().clear();
    std::fflush(stdout);
}

// The bare side: one statement through the engine's C API (BenchCApi.h), prepared once and sent
// once per row with values(row) as its parameters, all in one transaction; returns seconds.
template <class Rows, class Values>
double bareStatements(Database &db, const QString &sql, const Rows &rows, Values values)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    {
        CApiStatement statement(db, sql);
        for (const auto &row : rows)
            statement.run(values(row));
    }
    tx.commit();
    return timer.nsecsElapsed() / 1e9;
}

// Measured rate / bare rate, by the name the summary shows.
inline std::map<std::string, double> &benchRatios()
{
    static std::map<std::string, double> r;
    return r;
}

// The counters of a run over rows rows per iteration, and its line of the summary.
inline void reportRates(benchmark::State &state, double rows, double measuredSeconds, double bareSeconds,
                        const char *measuredCounter, const std::string &summaryName)
{
    const double n = double(state.iterations()) * rows;
    state.counters[measuredCounter] = n / measuredSeconds;
    state.counters["bare_rows_per_s"] = n / bareSeconds;
    state.counters["ratio"] = bareSeconds / measuredSeconds;
    benchRatios()[summaryName] = bareSeconds / measuredSeconds;
}

// The lowest and highest share of single iterations, by the name the summary shows, for the
// benchmarks that time each iteration beside its own bare run.
inline std::map<std::string, std::pair<double, double>> &benchRatioRanges()
{
    static std::map<std::string, std::pair<double, double>> r;
    return r;
}

inline void printBenchRatios(const char *what)
{
    std::printf("\n%s as a share of one statement per row through the engine's C API (same run):\n", what);
    for (const auto &[name, ratio] : benchRatios()) {
        std::printf("  %-34s %5.1f %%", name.c_str(), ratio * 100);
        const auto range = benchRatioRanges().find(name);
        if (range != benchRatioRanges().end())
            std::printf("  (iterations %.1f-%.1f %%)", range->second.first * 100, range->second.second * 100);
        std::printf("\n");
    }
}

// A query of the whole numbers 1 to n in a column g, on either engine: the rows a benchmark fills from.
inline QString benchNumberSeries(const Database &db, int n)
{
    return db.isPostgres() ? QStringLiteral("SELECT g FROM generate_series(1, %1) g").arg(n)
                           : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                            "SELECT g FROM s")
                                 .arg(n);
}
