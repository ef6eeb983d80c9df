#pragma once

// What the look-up benchmarks share: layer and bare cases registered in pairs, alternating
// repetition after repetition so that a busy moment of the machine falls on both, and a summary of
// the medians per pair.
#include "MedianReporter.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchLookups
{

// The size of the benchmark tables: 1,000,000 rows unless ROVENA_BENCH_ROWS says otherwise.
inline int rows()
{
    static const int n = qEnvironmentVariableIsEmpty("ROVENA_BENCH_ROWS")
                             ? 1000000
                             : qEnvironmentVariableIntValue("ROVENA_BENCH_ROWS");
    return n;
}

// A statement prepared on the layer's own connection, read forward only.
inline QSqlQuery bare(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

// The rows a grid of that height shows, the last one perhaps in part.
inline int visibleRows(const DataGrid &grid)
{
    const int rowHeight = std::max(1, grid.verticalHeader()->defaultSectionSize());
    return std::max(1, (grid.viewport()->height() + rowHeight - 1) / rowHeight);
}

// The values of the visible cells, as the bare statements read theirs.
inline void readScreen(const QAbstractItemModel &model, int visible)
{
    const int n = std::min(visible, model.rowCount());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.index(r, c).data(Qt::EditRole).toString());
}

// Every value of every row the statement gives.
inline void readBare(QSqlQuery &q)
{
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c).toString());
    q.finish();
}

using BenchFn = void (*)(benchmark::State &, QString);
struct Pair {
    std::string name;
    BenchFn layer, bare; // bare (QtSql) may be null: the layer's time is reported alone
    BenchFn capi = nullptr; // the same statement through the engine's C API
};

// Registers every pair for every engine, repetitions times, with the given options per benchmark.
template <class Options>
void registerPairs(const std::vector<QString> &engines, const std::vector<Pair> &pairs, int repetitions,
                   Options options)
{
    for (int rep = 0; rep < repetitions; ++rep)
        for (const QString &engine : engines)
            for (const Pair &p : pairs) {
                const std::string base = engine.toStdString() + "/" + p.name;
                const std::string suffix = "#" + std::to_string(rep + 1);
                for (auto [kind, fn] :
                     {std::pair{"/layer", p.layer}, std::pair{"/bare", p.bare}, std::pair{"/capi", p.capi}}) {
                    if (!fn)
                        continue;
                    auto *bm = benchmark::RegisterBenchmark((base + kind + suffix).c_str(), fn, engine);
                    bm->Unit(benchmark::kMicrosecond)->UseRealTime();
                    options(p, bm);
                }
            }
}

// The medians are in the unit the pairs were registered with: unit names it.
inline void printSummary(const MedianReporter &reporter, const std::vector<QString> &engines,
                         const std::vector<Pair> &pairs, const char *unit = "us")
{
    const auto heading = [unit](const char *side) { return QStringLiteral("%1 (%2)").arg(QLatin1String(side), QLatin1String(unit)); };
    std::printf("%-44s %11s %11s %11s %9s %9s\n", "operation", qPrintable(heading("layer")),
                qPrintable(heading("QtSql")), qPrintable(heading("C API")), "/ QtSql", "/ C API");
    const auto cell = [](double v) { return v > 0 ? QString::number(v, 'f', 1) : QStringLiteral("-"); };
    for (const QString &engine : engines)
        for (const Pair &p : pairs) {
            const std::string base = engine.toStdString() + "/" + p.name;
            const double l = reporter.median(base + "/layer"), b = reporter.median(base + "/bare"),
                         c = reporter.median(base + "/capi");
            if (l < 0)
                continue;
            std::printf("%-44s %11.1f %11s %11s %9s %9s\n", base.c_str(), l, qPrintable(cell(b)),
                        qPrintable(cell(c)), qPrintable(b > 0 ? QString::number(l / b, 'f', 2) : QStringLiteral("-")),
                        qPrintable(c > 0 ? QString::number(l / c, 'f', 2) : QStringLiteral("-")));
        }
}

} // namespace BenchLookups
