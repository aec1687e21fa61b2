// The pair sums of the six-dimensional dispersion integral (PRINT VDW) over
// a grid-sized cloud of points; reports point pairs per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "properties/dispersion_6d.h"

namespace {

void BM_C6PairSums(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<double> x(n), y(n), z(n), s(n), a(n);
  for (int64_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    x[i] = 4.0 * std::sin(0.37 * t);
    y[i] = 4.0 * std::sin(0.53 * t + 1.0);
    z[i] = 4.0 * std::sin(0.71 * t + 2.0);
    s[i] = 0.01 + 0.5 * (1.0 + std::sin(1.3 * t));
    a[i] = 1e-3 * (1.0 + std::cos(0.9 * t));
  }
  for (auto _ : state) {
    double c6 = 0, e6 = 0;
    kelvane::prop_c6_pair_sums(x.data(), y.data(), z.data(), s.data(), a.data(), n, 0, 1, &c6, &e6);
    benchmark::DoNotOptimize(c6);
    benchmark::DoNotOptimize(e6);
  }
  state.counters["pairs/s"] = benchmark::Counter(0.5 * static_cast<double>(n) * static_cast<double>(n - 1),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_C6PairSums)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
