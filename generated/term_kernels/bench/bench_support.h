// Shared pieces of the term-kernel benchmarks: reproducible random arrays
// and the multiply-add rate counter "Mmadd/s".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kelvane::bench {

inline std::vector<double> random_array(int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

// Million multiply-adds per second, from the count of one call.
inline void set_rate(benchmark::State& state, double madds) {
  state.counters["Mmadd/s"] =
      benchmark::Counter(madds * 1e-6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace kelvane::bench
