#pragma once
// The spread of a benchmark's timed laps, as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

/// Sets `<prefix>p50_ms` and `<prefix>p99_ms` from `times` (seconds).
inline void SetSpread(benchmark::State& state, std::vector<double> times,
                      const std::string& prefix) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * times.size()))]; };
  state.counters[prefix + "p50_ms"] = at(0.50) * 1e3;
  state.counters[prefix + "p99_ms"] = at(0.99) * 1e3;
}
