// Speed of the exact fixed-point sums of the claimed direct builds: one
// chunk's Coulomb and exchange accumulators (two sets of n^2 values, n the
// functions of caffeine in cc-pVDZ and of larger molecules) added to the
// totals, in values per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runtime/msg_chunks.h"

namespace {

using namespace kelvane;

void BM_ExactAdd(benchmark::State& state) {
  const int64_t n = 2 * state.range(0) * state.range(0);
  std::vector<double> x(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) x[i] = static_cast<double>((i * 7919) % 1009) / 1009.0 - 0.5;
  std::vector<double> totals(static_cast<size_t>(3 * n), 0.0);
  for (auto _ : state) {
    bool ok = exact_add(totals.data(), x.data(), n);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.counters["values"] = benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ExactAdd)->Arg(246)->Arg(500);
