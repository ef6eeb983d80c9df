#pragma once

// What every benchmark program does with its command line and its limits: an argument it does not
// know is refused with a usage line, each figure held to a limit is printed beside it, and the exit
// status says whether one was over.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace BenchLimits
{

// What a report's layout should reach on wall time.
constexpr double PagesPerSecond = 50;

inline std::vector<std::string> &missedFigures()
{
    static std::vector<std::string> missed;
    return missed;
}

inline int &checkedFigures()
{
    static int checked = 0;
    return checked;
}

// Prints the figure beside its limit and keeps it when it is over.
inline bool check(const std::string &name, double value, bool within, const char *limit)
{
    std::printf("%-60s %10.3f  %-16s %s\n", name.c_str(), value, limit, within ? "ok" : "MISSED");
    ++checkedFigures();
    if (!within)
        missedFigures().push_back(name);
    return within;
}

inline bool atMost(const std::string &name, double value, double limit, const char *unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "(<= %g%s)", limit, unit);
    return check(name, value, value <= limit, text);
}

inline bool atLeast(const std::string &name, double value, double limit, const char *unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "(>= %g%s)", limit, unit);
    return check(name, value, value >= limit, text);
}

// Records a figure the caller printed and compared itself.
inline void checked(const std::string &name, bool within)
{
    ++checkedFigures();
    if (!within)
        missedFigures().push_back(name);
}

// The verdict line and the exit status of the program: 1 when a figure was over its limit.
inline int verdict()
{
    if (checkedFigures() == 0) {
        std::printf("\nno figure with a limit was measured\n");
        return 0;
    }
    if (missedFigures().empty()) {
        std::printf("\nevery figure within its limit\n");
        return 0;
    }
    std::printf("\n%zu figures missed their limit:", missedFigures().size());
    for (const std::string &name : missedFigures())
        std::printf(" %s", name.c_str());
    std::printf("\n");
    return 1;
}

// Whether every argument after the program's name is one of known; otherwise the usage line goes
// to stderr and the caller exits with 2.
inline bool argumentsKnown(int argc, char **argv, const std::vector<std::string> &known, const char *usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::find(known.begin(), known.end(), argv[i]) == known.end()) {
            std::fprintf(stderr, "%s: unknown argument '%s'\nusage: %s %s\n", argv[0], argv[i], argv[0],
                         usage);
            return false;
        }
    return true;
}

// What is left after Google Benchmark took its own flags: nothing, or the usage line and false.
inline bool onlyBenchmarkFlags(int argc, char **argv)
{
    return argumentsKnown(argc, argv, {}, "[--benchmark_filter=REGEX] [other --benchmark_ flags]");
}

} // namespace BenchLimits
