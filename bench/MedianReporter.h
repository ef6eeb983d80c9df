#pragma once

// The reporter of the benchmarks that alternate the layer's runs with bare ones: repetitions are
// registered as "<name>#<n>", and the summary takes the median of each name over them.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Collects the wall time per iteration of every repetition, for the medians of the summary.
class MedianReporter : public benchmark::ConsoleReporter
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
        ConsoleReporter::ReportRuns(runs);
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
};
