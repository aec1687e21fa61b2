// Speed of the closed-shell CI of at most four excitations by the projected
// string sigma, in the shape of water in 6-31G with the oxygen 1s frozen (4
// alpha and 4 beta electrons in 12 orbitals: 55,325 of the 245,025
// determinants kept) on random integrals of molecular shape: one sigma
// vector (arg 0 the exchange-symmetric sigma the solver takes, arg 1 the
// plain one) and the whole ground-state solve to a residual of 1e-9.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/dci_truncated.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kElectrons = 4, kOrbitals = 12, kLevel = 4;

void ensure_runtime() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{1} << 28, 0);
  rec_open_store("", -64);
  ready = true;
}

void BM_TruncatedSigmaWater631GFrozenCore(benchmark::State& state) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kOrbitals, 17);
  const DciTruncatedSpace s = dci_truncated_space(kElectrons, kOrbitals, kLevel);
  const int64_t m = s.size();
  std::vector<double> c(m), y(m), xf(s.full_size()), yf(s.full_size());
  ci_oracle::Random r(5);
  for (double& z : c) z = r.next();
  // Symmetric under the exchange of the spins: determinant (ia, ib) takes
  // the value of (ib, ia) where that comes first.
  std::vector<double> full(s.full_size(), 0.0);
  for (int64_t i = 0; i < m; ++i) full[s.determinant[i]] = c[i];
  for (int64_t i = 0; i < m; ++i) {
    const int64_t I = s.determinant[i], J = (I % s.strings) * s.strings + I / s.strings;
    c[i] = I <= J ? full[I] : full[J];
  }
  const bool exchange = state.range(0) == 0;
  for (auto _ : state) {
    dci_truncated_sigma(s, y.data(), c.data(), x.h.data(), x.v.data(), xf.data(), yf.data(), exchange);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["sigma/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["determinants"] = static_cast<double>(m);
}

void BM_TruncatedGroundStateWater631GFrozenCore(benchmark::State& state) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kOrbitals, 17);
  const DciTruncatedSpace s = dci_truncated_space(kElectrons, kOrbitals, kLevel);
  std::vector<double> work(dci_truncated_work_doubles(s));
  int32_t iterations = 0;
  for (auto _ : state) {
    const DciTruncatedResult r = dci_truncated_ground_state(s, x.h.data(), x.v.data(), 1e-9, 200, work.data());
    iterations = r.iterations;
    benchmark::DoNotOptimize(r.energy);
  }
  state.counters["iterations"] = iterations;
}

}  // namespace

BENCHMARK(BM_TruncatedSigmaWater631GFrozenCore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TruncatedGroundStateWater631GFrozenCore)->Unit(benchmark::kMillisecond);
