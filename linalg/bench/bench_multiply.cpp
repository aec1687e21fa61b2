// Speed of the blocked multiply: 1024 x 1024 x 1024 in the common storage
// codes.  Reports millions of multiply-adds per second as "MMA/s".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"

namespace {

void run(benchmark::State& state, int32_t code_a, int32_t code_b) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> a(static_cast<size_t>(n) * n), b(a.size()), c(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  }
  for (auto _ : state) {
    kelvane::la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, code_a, code_b, -1, 1.0,
                                 0.0);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  const double mad = static_cast<double>(n) * n * n;
  state.counters["MMA/s"] =
      benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MultiplyAsWritten(benchmark::State& state) { run(state, -1, -1); }
void BM_MultiplyTransposed(benchmark::State& state) { run(state, 1, 1); }
void BM_MultiplyAsWrittenPortableKernel(benchmark::State& state) {
  kelvane::la_multiply_select_kernel(1);
  run(state, -1, -1);
  kelvane::la_multiply_select_kernel(0);
}

// The packed symmetric product summed in twice the precision (the fit
// solve with an inverse metric), one vector of n = 600.
void BM_PackedTimesVectorCompensated(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> a(static_cast<size_t>(n) * (n + 1) / 2), x(n), y(n);
  for (size_t i = 0; i < a.size(); ++i) a[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (int32_t i = 0; i < n; ++i) x[i] = 1.0 / static_cast<double>(i % 89 + 2);
  for (auto _ : state) {
    kelvane::vec_packed_times_vectors_compensated(a.data(), x.data(), y.data(), n, 1);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(n) * n * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PackedTimesVectorCompensated)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyAsWritten)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyTransposed)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyAsWrittenPortableKernel)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The 64 x 64 C block copies of the multiply (storage code -1, a power-of-two
// column stride): read into the block buffer and written back.
void BM_BlockCopyTransposed(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> m(static_cast<size_t>(n) * n, 1.0), block(64 * 64);
  for (auto _ : state) {
    for (int32_t j0 = 0; j0 < n; j0 += 64)
      for (int32_t i0 = 0; i0 < n; i0 += 64) {
        kelvane::vec_block_copy(m.data(), block.data(), n, n, -1, i0, j0, 64, 64, 1);
        kelvane::vec_block_copy(m.data(), block.data(), n, n, -1, i0, j0, 64, 64, 0);
      }
    benchmark::DoNotOptimize(m.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * n * n * 8);
}

BENCHMARK(BM_BlockCopyTransposed)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
