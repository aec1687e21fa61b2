// E2DIPOLE's dispersion tensor and sum over (nocc nvirt)^2 pair pairs, sized
// as a 20-atom molecule in cc-pVDZ (ten carbon and ten hydrogen atoms: 190
// functions, 35 occupied orbitals of which 10 core, so 25 active occupied and
// 155 virtual). Reports pair pairs per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "properties/excitations.h"
#include "runtime/runtime.h"

namespace {

struct PairSet {
  int32_t nocc = 25, nvirt = 155;
  std::vector<double> mu, eo, ev;
  PairSet() {
    const int64_t n = static_cast<int64_t>(nocc) * nvirt;
    mu.resize(3 * n);
    for (int64_t k = 0; k < 3 * n; ++k) mu[k] = std::sin(0.37 * static_cast<double>(k));
    for (int32_t i = 0; i < nocc; ++i) eo.push_back(-1.5 + 0.04 * i);
    for (int32_t a = 0; a < nvirt; ++a) ev.push_back(0.1 + 0.05 * a);
    static bool pool = false;
    if (!pool) {
      kelvane::mem_hook(nullptr, 64LL << 20, 0);
      pool = true;
    }
  }
  double pair_pairs() const {
    const double n = static_cast<double>(nocc) * nvirt;
    return n * n;
  }
};

void BM_DispersionTensor(benchmark::State& state) {
  PairSet s;
  double M[81];
  for (auto _ : state) {
    kelvane::prop_dispersion_tensor(M, s.mu.data(), s.mu.data(), s.eo.data(), s.ev.data(), s.eo.data(), s.ev.data(),
                                    s.nocc, s.nvirt, s.nocc, s.nvirt);
    benchmark::DoNotOptimize(M);
  }
  state.counters["pairs/s"] = benchmark::Counter(s.pair_pairs(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DispersionSum(benchmark::State& state) {
  PairSet s;
  for (auto _ : state) {
    double E = kelvane::prop_dispersion_sum(s.mu.data(), s.mu.data(), s.eo.data(), s.ev.data(), s.eo.data(),
                                            s.ev.data(), s.nocc, s.nvirt, s.nocc, s.nvirt);
    benchmark::DoNotOptimize(E);
  }
  state.counters["pairs/s"] = benchmark::Counter(s.pair_pairs(), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_DispersionTensor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispersionSum)->Unit(benchmark::kMillisecond);

}  // namespace
