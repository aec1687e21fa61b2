// Speed of the split-part complex product of the spinor codes against the
// blocked real multiply of the same order. Reports millions of complex
// multiply-adds per second ("CMA/s", four real multiplications each) and,
// for the real product, real multiply-adds per second ("MMA/s").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "relativistic/kohn_sham/complex_matrix.h"

namespace {

void BM_ComplexProduct(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  kelvane::ComplexMatrix a(n, n), b(n, n);
  for (size_t i = 0; i < a.re.size(); ++i) {
    a.re[i] = 1.0 / static_cast<double>(i % 97 + 1);
    a.im[i] = 1.0 / static_cast<double>(i % 83 + 3);
    b.re[i] = 1.0 / static_cast<double>(i % 89 + 2);
    b.im[i] = 1.0 / static_cast<double>(i % 79 + 5);
  }
  for (auto _ : state) {
    kelvane::ComplexMatrix c = kelvane::cm_multiply(a, 'N', b, 'N');
    benchmark::DoNotOptimize(c.re.data());
    benchmark::ClobberMemory();
  }
  state.counters["CMA/s"] = benchmark::Counter(static_cast<double>(n) * n * n * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RealProduct(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> a(static_cast<size_t>(n) * n), b(a.size()), c(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  }
  for (auto _ : state) {
    kelvane::la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] = benchmark::Counter(static_cast<double>(n) * n * n * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ComplexProduct)->Arg(96)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealProduct)->Arg(96)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
