// Pieces shared by the generated-kernel benchmarks: random arrays, the
// "Mmadd/s" counter and the blocked matrix multiply that every run reports
// beside its kernels.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane::bench_support {

inline std::vector<double> random_array(int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

// Million multiply-adds per second: `madds` per iteration over the time.
inline void set_rate(benchmark::State& state, double madds) {
  state.counters["Mmadd/s"] =
      benchmark::Counter(madds * 1e-6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The blocked multiply of two n x n matrices, n = state.range(0).
inline void multiply_blocked(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> A = random_array(int64_t{n} * n, 1), B = random_array(int64_t{n} * n, 2),
                      C(static_cast<size_t>(n) * n);
  mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
  set_rate(state, double(n) * n * n);
}

}  // namespace kelvane::bench_support

namespace kelvane {
// The short name the term-kernel benchmarks use.
namespace bench = bench_support;
}  // namespace kelvane
