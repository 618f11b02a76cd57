// A series of figures reported as two counters of the benchmark: its median and
// its worst (the largest), named prefix + "median" + suffix and prefix + "worst" + suffix.
// The median is returned too (0 for no figures), for the ratios a bench gives beside it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace zynbench {

inline double ReportMedianWorst(benchmark::State& state, std::vector<double> values, const std::string& prefix,
                                const std::string& suffix)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    state.counters[prefix + "median" + suffix] = median;
    state.counters[prefix + "worst" + suffix] = values.back();
    return median;
}

} // namespace zynbench
