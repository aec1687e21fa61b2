// Speed of the spin-orbital CI and CC kernels on synthetic arrays of the
// sizes of real cases: one CI(4) sigma build of water in 6-31G over all Ms
// (No = 10, Nv = 16, 454,961 determinants), the costliest kernel
// (icci_add_level_ovov at level 4) as contributions per second, and the
// residual of one CCD pass of water in cc-pVDZ (No = 10, Nv = 38).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "correlation/incore/incore.h"
#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "runtime/runtime.h"

namespace {

void spin_orbital_pool() {
  static bool ready = (kelvane::mem_hook(nullptr, int64_t{8} << 30, 0), true);
  (void)ready;
}

// The nine arrays of No occupied and Nv virtual spin orbitals, filled with
// uniform values in [-0.5, 0.5).
struct SyntheticArrays {
  std::vector<double> block;
  double* a[9];
  SyntheticArrays(int32_t No, int32_t Nv) {
    int64_t sizes[9], total = 0;
    kelvane::icci_spin_orbital_sizes(sizes, No, Nv);
    for (int64_t s : sizes) total += s;
    block.resize(total);
    std::mt19937_64 gen(2026);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    for (double& x : block) x = u(gen);
    a[0] = block.data();
    for (int k = 1; k < 9; ++k) a[k] = a[k - 1] + sizes[k - 1];
  }
};

void BM_SpinOrbitalCiSigma(benchmark::State& state) {
  spin_orbital_pool();
  const int32_t No = 10, Nv = 16, L = static_cast<int32_t>(state.range(0));
  const SyntheticArrays in(No, Nv);
  const int64_t NT = kelvane::icci_ci_length(No, Nv, L);
  std::vector<double> X(NT, 0.01), S(NT);
  for (auto _ : state) {
    kelvane::icci_ci_sigma(S.data(), X.data(), in.a[0], in.a[1], in.a[2], in.a[3], in.a[4], in.a[5], in.a[6],
                           in.a[7], in.a[8], No, Nv, L);
    benchmark::DoNotOptimize(S.data());
  }
  state.counters["NT"] = static_cast<double>(NT);
}
BENCHMARK(BM_SpinOrbitalCiSigma)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The costliest kernel: about k^2 (No - k + 1)(Nv - k + 1) contributions per
// element of the level-k block.
void BM_SpinOrbitalLevelOvov(benchmark::State& state) {
  spin_orbital_pool();
  const int32_t No = 10, Nv = 16, k = static_cast<int32_t>(state.range(0));
  const SyntheticArrays in(No, Nv);
  const int64_t n = kelvane::icci_binomial(No, k) * kelvane::icci_binomial(Nv, k);
  std::vector<double> x(n, 0.01), t(n, 0.0);
  for (auto _ : state) {
    kelvane::icci_add_level_ovov(t.data(), in.a[5], x.data(), No, Nv, k);
    benchmark::DoNotOptimize(t.data());
  }
  const double contributions = static_cast<double>(n) * k * k * (No - k + 1) * (Nv - k + 1);
  state.counters["contributions/s"] =
      benchmark::Counter(contributions, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpinOrbitalLevelOvov)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The residual of one CCD pass: the five linear doubles kernels, the ladder
// and the quadratic terms.
void BM_SpinOrbitalCcdPass(benchmark::State& state) {
  spin_orbital_pool();
  const int32_t No = 10, Nv = static_cast<int32_t>(state.range(0));
  const SyntheticArrays in(No, Nv);
  const int64_t noo = No * (No - 1) / 2, nvv = Nv * (Nv - 1) / 2, nd = noo * nvv, nov = int64_t{No} * Nv;
  std::vector<double> T(in.a[4], in.a[4] + nd), G(nd), ladder(noo * noo), Z(nov * nov), O(No * No), V(Nv * Nv);
  for (double& x : T) x *= 0.01;
  double cell = 0;
  for (auto _ : state) {
    std::copy(in.a[4], in.a[4] + nd, G.begin());
    kelvane::icci_add_doubles_fvv(G.data(), in.a[1], T.data(), No, Nv);
    kelvane::icci_add_doubles_foo(G.data(), in.a[0], T.data(), No, Nv);
    kelvane::icci_add_doubles_oooo(G.data(), in.a[3], T.data(), No, Nv);
    kelvane::icci_add_doubles_ovov(G.data(), in.a[5], T.data(), No, Nv);
    kelvane::icci_add_doubles_vvvv(G.data(), in.a[6], T.data(), No, Nv);
    kelvane::icci_add_ccd_ladder(G.data(), in.a[4], T.data(), ladder.data(), No, Nv);
    kelvane::icci_add_ccd_quadratic(G.data(), in.a[4], T.data(), Z.data(), O.data(), V.data(), &cell, No, Nv);
    benchmark::DoNotOptimize(G.data());
  }
}
BENCHMARK(BM_SpinOrbitalCcdPass)->Arg(38)->Unit(benchmark::kMillisecond);

}  // namespace
