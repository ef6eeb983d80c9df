#pragma once

// Runs that take seconds each, measured against a baseline doing the same work bare: the two
// alternate, run after run, so that a busy moment of a shared machine falls on both, and the
// summary gives the medians, the ranges and the ratio of each pair. Times are wall-clock seconds.
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Interleaved
{

constexpr int Repetitions = 5;

struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return {m, v.front(), v.back()};
}

inline double seconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// A step of the layer and its baseline; either returns its own seconds (so set-up between runs
// stays out of the figure), or -1 to be timed whole.
struct Pair {
    std::string name;
    std::function<double()> layer, baseline;
    std::string baselineName = "bare";
};

// Runs every pair, each repetition taking every pair in turn, and prints each run and the summary.
inline void run(const char *what, const std::vector<Pair> &pairs, int repetitions = Repetitions)
{
    std::vector<std::vector<double>> layer(pairs.size()), base(pairs.size()), ratio(pairs.size());
    const auto timed = [](const std::function<double()> &f) {
        double own = -1;
        const double whole = seconds([&] { own = f(); });
        return own >= 0 ? own : whole;
    };
    for (int rep = 0; rep < repetitions; ++rep)
        for (size_t i = 0; i < pairs.size(); ++i) {
            const double l = timed(pairs[i].layer), b = timed(pairs[i].baseline);
            layer[i].push_back(l);
            base[i].push_back(b);
            ratio[i].push_back(l / b);
            std::printf("%-48s run %d: %9.3f s, %s %9.3f s, ratio %6.2f\n", pairs[i].name.c_str(), rep + 1, l,
                        pairs[i].baselineName.c_str(), b, l / b);
            std::fflush(stdout);
        }
    std::printf("\n%s: medians (ranges) of %d interleaved runs\n", what, repetitions);
    std::printf("%-48s %22s %22s %18s\n", "step", "layer (s)", "baseline (s)", "ratio");
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Spread l = spread(layer[i]), b = spread(base[i]), r = spread(ratio[i]);
        std::printf("%-48s %8.3f (%.3f-%.3f) %8.3f (%.3f-%.3f) %6.2f (%.2f-%.2f)  [%s]\n", pairs[i].name.c_str(),
                    l.median, l.low, l.high, b.median, b.low, b.high, r.median, r.low, r.high,
                    pairs[i].baselineName.c_str());
    }
    std::fflush(stdout);
}

// The statements a run of the layer sends, recorded once: the baseline sends them again bare.
using Statements = std::vector<std::pair<QString, QVariantList>>;

inline Statements record(Database &db, const std::function<void()> &run)
{
    Statements out;
    db.setStatementObserver([&out](const QString &sql, const QVariantList &params) { out.push_back({sql, params}); });
    run();
    db.setStatementObserver({});
    return out;
}

// The reading statements of the record, each prepared through QtSql and every value read.
inline void replayReads(Database &db, const Statements &statements)
{
    for (const auto &[sql, params] : statements) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            continue;
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        q.exec();
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c).toString());
        q.finish();
    }
}

} // namespace Interleaved
