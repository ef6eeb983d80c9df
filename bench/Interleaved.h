#pragma once

// Runs that take seconds each, measured against a baseline doing the same work bare: the two
// alternate, run after run, so that a busy moment of a shared machine falls on both, and the
// summary gives the medians, the ranges and the ratio of each pair. Times are wall-clock seconds.
#include "BenchCApi.h"
#include "BenchLimits.h"
#include "Spread.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Interleaved
{

constexpr int Repetitions = 5;

using ::Spread;
using ::spread;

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
    double atMostSeconds = 0; // the layer's median is held to it; 0 for no limit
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
            std::printf("%-48s run %d: %9.4f s, %s %9.4f s, ratio %6.2f\n", pairs[i].name.c_str(), rep + 1, l,
                        pairs[i].baselineName.c_str(), b, l / b);
            std::fflush(stdout);
        }
    std::printf("\n%s: medians (ranges) of %d interleaved runs\n", what, repetitions);
    std::printf("%-48s %25s %25s %18s\n", "step", "layer (s)", "baseline (s)", "ratio");
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Spread l = spread(layer[i]), b = spread(base[i]), r = spread(ratio[i]);
        std::printf("%-48s %8.4f (%.4f-%.4f) %8.4f (%.4f-%.4f) %6.2f (%.2f-%.2f)  [%s]\n", pairs[i].name.c_str(),
                    l.median, l.low, l.high, b.median, b.low, b.high, r.median, r.low, r.high,
                    pairs[i].baselineName.c_str());
    }
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].atMostSeconds > 0)
            BenchLimits::atMost(pairs[i].name + " s", spread(layer[i]).median, pairs[i].atMostSeconds, " s");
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

// The statements of a record sent again through the engine's C API (BenchCApi.h): the reading
// ones, or all of them in their order, each text prepared once as the replay is made (as the
// layer's statement cache keeps it) and every value of every row read. A statement the engine
// refuses throws, as the layer's would: a bare side never skips a read it could not make. The
// record must outlive the replay.
class Replay
{
public:
    enum class What { Reads, All };

    Replay(Database &db, const Statements &statements, What what = What::Reads)
    {
        for (const auto &[sql, params] : statements) {
            if (what == What::Reads && !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            auto it = m_prepared.find(sql);
            if (it == m_prepared.end())
                it = m_prepared.emplace(sql, std::make_unique<CApiStatement>(db, sql)).first;
            m_steps.push_back({it->second.get(), &params});
        }
    }

    // Sends every statement once; returns the rows read.
    qint64 run()
    {
        qint64 rows = 0;
        for (const auto &[statement, params] : m_steps)
            rows += statement->run(*params);
        return rows;
    }

private:
    std::map<QString, std::unique_ptr<CApiStatement>> m_prepared;
    std::vector<std::pair<CApiStatement *, const QVariantList *>> m_steps;
};

// The reading statements of the record, prepared and sent through the engine's C API.
inline void replayReads(Database &db, const Statements &statements)
{
    Replay(db, statements).run();
}

} // namespace Interleaved
