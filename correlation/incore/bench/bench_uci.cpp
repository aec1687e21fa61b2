// Speed of the UCI(n) sigma build: H times one whole vector of the full CI
// of water in 6-31G (5 + 5 occupied and 8 + 8 virtual orbitals, levels up to
// 10, 1,656,369 determinants) on synthetic integrals. Every determinant of a
// full CI couples to 1 + 2 x 40 singles + 2 x 280 same-spin and 1600
// alpha-beta doubles: 2241 matrix elements, the contributions counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/incore/uci/uci.h"
#include "runtime/runtime.h"

namespace {

void ensure_uci_pool() {
  static bool ready = (kelvane::mem_hook(nullptr, int64_t{4} << 30, 0), true);
  (void)ready;
}

std::vector<double> uci_values(int64_t count, unsigned seed) {
  std::vector<double> v(count);
  unsigned x = seed;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

void BM_UciSigmaBuild(benchmark::State& state) {
  using namespace kelvane;
  ensure_uci_pool();
  const int32_t no = 5, nv = 8, nact = 13, L = static_cast<int32_t>(state.range(0)), n = L;
  const int64_t o = nact * (nact + 1) / 2;
  auto Ha = uci_values(o, 1), Hb = uci_values(o, 2), Raa = uci_values(o * (o + 1) / 2, 3),
       Rbb = uci_values(o * (o + 1) / 2, 4), Rab = uci_values(o * o, 5);
  const UciIntegrals R{Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data()};
  std::vector<int64_t> c(3 * (n + 1)), start((n + 1) * (n + 1));
  const int64_t NK = icci_uci_counts(c.data(), c.data() + n + 1, c.data() + 2 * (n + 1), no, no, nv, nv, n);
  icci_uci_block_offsets(start.data(), no, no, nv, nv, n);
  auto b = uci_values(NK, 6);
  std::vector<double> s(NK);
  for (auto _ : state) {
    icci_uci_sigma_build(b.data(), s.data(), L, R, no, no, nv, nv, start.data(), n);
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["determinants"] = static_cast<double>(NK);
  if (L == 10)
    state.counters["contributions/s"] =
        benchmark::Counter(static_cast<double>(NK) * 2241.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UciSigmaBuild)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
