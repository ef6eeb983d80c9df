#pragma once

// The reporter of the benchmarks that alternate the layer's runs with bare ones: repetitions are
// registered as "<name>#<n>", and the summary takes the median of each name over them.
#include "BenchMain.h"

#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

// Collects the wall time per iteration of every repetition, for the medians of the summary.
class MedianReporter : public LimitReporter
{
public:
    std::map<std::string, std::vector<double>> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred) {
                std::string name = r.run_name.function_name;
                times[name.substr(0, name.rfind('#'))].push_back(r.GetAdjustedRealTime());
            }
        LimitReporter::ReportRuns(runs);
    }
    double median(const std::string &name) const
    {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    // The lowest and highest time of the name's repetitions (-1 when none ran).
    std::pair<double, double> range(const std::string &name) const
    {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty())
            return {-1, -1};
        const auto [low, high] = std::minmax_element(it->second.begin(), it->second.end());
        return {*low, *high};
    }
};

// Registers the layer's benchmark and its bare baseline alternately, so both see the same load.
inline void registerInterleaved(const std::string &layer, void (*layerRun)(benchmark::State &),
                                const std::string &bare, void (*bareRun)(benchmark::State &), int repetitions)
{
    for (int rep = 1; rep <= repetitions; ++rep) {
        const std::string suffix = "#" + std::to_string(rep);
        benchmark::RegisterBenchmark((layer + suffix).c_str(), layerRun)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
        benchmark::RegisterBenchmark((bare + suffix).c_str(), bareRun)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
}

// Prints the medians of the pair and their ratio, when both ran, and holds the ratio to limit
// when one is given.
inline void printMedianRatio(const MedianReporter &reporter, const std::string &layer,
                             const std::string &bare, int repetitions, double limit = 0)
{
    const double l = reporter.median(layer), b = reporter.median(bare);
    const auto [lLow, lHigh] = reporter.range(layer);
    const auto [bLow, bHigh] = reporter.range(bare);
    if (l < 0 || b <= 0)
        return;
    std::printf(
        "\n%s: medians (min-max) of %d interleaved repetitions: layer %.1f ms (%.1f-%.1f), bare %.1f ms "
        "(%.1f-%.1f), ratio %.2f\n",
        layer.c_str(), repetitions, l, lLow, lHigh, b, bLow, bHigh, l / b);
    if (limit > 0)
        BenchLimits::atMost(layer + " / " + bare, l / b, limit, " x");
}

// A benchmark of the layer and its bare baseline, registered under these names.
struct InterleavedPair {
    std::string layer;
    void (*layerRun)(benchmark::State &);
    std::string bare;
    void (*bareRun)(benchmark::State &);
    double limit = 0; // the largest ratio of the medians allowed; 0 for none
};

// The main of a benchmark of interleaved pairs: the caller's set-up, every pair registered and run,
// then each pair's medians and ratio, then the caller's end (while the application still lives).
inline int runInterleavedPairs(int argc, char **argv, const std::function<void()> &setUp,
                               const std::vector<InterleavedPair> &pairs, int repetitions,
                               const std::function<void()> &atEnd = {})
{
    MedianReporter reporter;
    return runWidgetBenchmarks(
        argc, argv,
        [&] {
            if (setUp)
                setUp();
            for (const InterleavedPair &p : pairs)
                registerInterleaved(p.layer, p.layerRun, p.bare, p.bareRun, repetitions);
        },
        [&] {
            for (const InterleavedPair &p : pairs)
                printMedianRatio(reporter, p.layer, p.bare, repetitions, p.limit);
            if (atEnd)
                atEnd();
        },
        &reporter);
}
