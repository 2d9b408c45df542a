// The counters the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

// Counter name: the time per item when each iteration handles items of them, shown with its
// prefix (120n = 120 ns). It should stay flat as the item count grows.
inline void SetTimePerItem(benchmark::State& state, const char* name, int items) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
