// THERMOSTAT's history repulsion with 1,000 stored structures of a 13-atom
// cluster (the 6-12 argon cluster of the thermostat runs): one superposition
// per stored structure inside the window, per step.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"
#include "runtime/runtime.h"

namespace {

constexpr int kAtoms = 13, kSlots = 1000;

void BM_HistoryRepulsion(benchmark::State& state) {
  static bool pool = false;
  if (!pool) kelvane::mem_hook(nullptr, 64LL << 20, 0), pool = true;
  // Its " t=" lines go nowhere.
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  kelvane::vec_random_uniform(5);
  const int n = 3 * kAtoms;
  std::vector<double> x(n), ring(static_cast<size_t>(kSlots) * n), ring_s(kSlots), g(n);
  for (double& v : x) v = 4.0 * kelvane::vec_random_uniform(0) - 2.0;
  for (int t = 0; t < kSlots; ++t) {
    for (int i = 0; i < n; ++i) ring[t * n + i] = x[i] + 0.3 * (kelvane::vec_random_uniform(0) - 0.5);
    ring_s[t] = 0.03125 * t;
  }
  const double s = 0.03125 * kSlots;
  for (auto _ : state) {
    double e = 0.0;
    kelvane::dyn_history_repulsion(&e, g.data(), x.data(), ring.data(), ring_s.data(), s, 40.0, 1.0, 2.0, 0.1,
                                   1.0, n, kSlots, 0);
    benchmark::DoNotOptimize(e);
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved), close(null);
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HistoryRepulsion)->Unit(benchmark::kMillisecond);

}  // namespace
