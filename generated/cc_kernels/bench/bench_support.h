// Helpers of the kernel benchmarks: random arrays in [-1, 1) from a seed and
// the matrix-multiply rate that the kernels are measured against in the
// same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/quad_kernels/signed_fill.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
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

// A random antisymmetric spin-orbital array of rank r (1 to 4).
inline std::vector<double> antisymmetric_array(int r, int no, int nv, uint64_t seed) {
  int64_t n = 1;
  for (int k = 0; k < r; ++k) n *= int64_t{no} * nv;
  std::vector<double> x = random_array(n, seed);
  if (r == 2) gk_signed_fill_array_r2(x.data(), no, nv, false);
  if (r == 3) gk_signed_fill_array_r3(x.data(), no, nv, false);
  if (r == 4) gk_signed_fill_array_r4(x.data(), no, nv, false);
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

// vec_copy over range(0) doubles, elements per second: the rate that the
// fill kernels' writes are measured against in the same run.
inline void vec_copy_rate(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<double> x = random_array(n, 6);
  std::vector<double> y(static_cast<size_t>(n));
  for (auto _ : state) {
    vec_copy(y.data(), x.data(), n);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["elements/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

// C(n + k - 1, k) when repeats are allowed, C(n, k) when not: the canonical
// index sets of one class.
inline double canonical_sets(int64_t n, int k, bool strict) {
  double c = 1.0;
  const int64_t top = strict ? n : n + k - 1;
  for (int t = 0; t < k; ++t) c = c * double(top - t) / double(t + 1);
  return c;
}

}  // namespace kelvane::bench_support
