#pragma once

// The counters of the start-up benchmarks: the first run of the process (it
// also loads fonts, styles and plugins) and the process's peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

inline void SetStartCounters(benchmark::State& state, double firstMs)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["first_ms"] = firstMs;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
