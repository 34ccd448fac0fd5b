// The machine's monotonic clock in nanoseconds: what the window host's waits and its present
// timings, and the benchmarks, measure with. It never goes back when the wall clock is set.
#pragma once

#include <chrono>
#include <cstdint>

inline int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
