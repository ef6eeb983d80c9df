#pragma once

// The main of a benchmark program that makes widgets: off screen unless the environment names a
// platform, one application object for the whole run, the caller's set-up before the benchmarks and
// its summary after them; the runs go to the reporter given, else to the console. An argument that
// is no benchmark flag is refused; the exit status says whether a figure was over its limit.
#include "BenchLimits.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The console's lines, and the limits the runs carry: a run that lays out pages (counter
// pages_per_s) should reach 50 a second, one that sets the counter limit_ms should take at most
// that many milliseconds of wall time an iteration, and a counter <x>_limit_ms holds the counter
// <x>_ms. A benchmark run in repetitions ("<name>#<n>") is held to the median of its repetitions.
class LimitReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            std::string name = r.run_name.function_name;
            name = name.substr(0, name.rfind('#'));
            if (const auto pages = r.counters.find("pages_per_s"); pages != r.counters.end())
                m_pages[name].push_back(pages->second);
            for (const auto &[counter, value] : r.counters) {
                const std::string suffix = "limit_ms";
                if (counter.size() < suffix.size() ||
                    counter.compare(counter.size() - suffix.size(), suffix.size(), suffix) != 0)
                    continue;
                // "limit_ms" holds the wall time, "commit_limit_ms" the counter commit_ms.
                const std::string figure = counter.substr(0, counter.size() - suffix.size());
                const auto measured = r.counters.find(figure + "ms");
                if (!figure.empty() && measured == r.counters.end())
                    continue;
                const std::string key =
                    figure.empty() ? name : name + " " + figure.substr(0, figure.size() - 1);
                m_limitMs[key] = value;
                m_ms[key].push_back(figure.empty() ? r.real_accumulated_time / double(r.iterations) * 1e3
                                                   : double(measured->second));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Each figure beside its limit (BenchLimits).
    void checkLimits() const
    {
        if (m_pages.empty() && m_ms.empty())
            return;
        std::printf("\nlimits (medians of the repetitions):\n");
        for (const auto &[name, values] : m_pages)
            BenchLimits::atLeast(name + " pages/s", medianOf(values), BenchLimits::PagesPerSecond, "");
        for (const auto &[name, values] : m_ms)
            BenchLimits::atMost(name + " ms", medianOf(values), m_limitMs.at(name), " ms");
    }

private:
    static double medianOf(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> m_pages, m_ms;
    std::map<std::string, double> m_limitMs;
};

// benchmark::Initialize, and false (the usage line printed) when an argument is left that it does
// not know.
inline bool initializeBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return BenchLimits::onlyBenchmarkFlags(argc, argv);
}

inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &setUp = {},
                               const std::function<void()> &afterRun = {}, LimitReporter *reporter = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    if (setUp)
        setUp();
    LimitReporter console;
    if (!reporter)
        reporter = &console;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    if (afterRun)
        afterRun();
    reporter->checkLimits();
    return BenchLimits::verdict();
}
