#pragma once

// The minimum, median and maximum of a run's samples; -1 each when there are none.
#include <algorithm>
#include <vector>

struct Spread {
    double low = -1, median = -1, high = -1;
};

inline Spread spread(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}
