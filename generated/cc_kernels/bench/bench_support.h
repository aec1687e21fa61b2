// Helpers of the kernel benchmarks: random arrays in [-1, 1) from a seed and
// the matrix-multiply rate that the kernels are measured against in the
// same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane::bench_support {

inline std::vector<double> random_array(int64_t n, uint64_t seed) {
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    v = static_cast<double>(seed >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  return x;
}

// n x n times n x n, multiply-adds per second.
inline void multiply_blocked_rate(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> A = random_array(int64_t{n} * n, 4), B = random_array(int64_t{n} * n, 5);
  std::vector<double> C(static_cast<size_t>(n) * n);
  mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
  state.counters["madds"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace kelvane::bench_support
