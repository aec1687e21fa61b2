// Speed of the MMA pair sums and of the Coulomb tensor kernels.
// MMA: energy and gradient of cubic lattices (spacing r0 for p7, 0.6 r0 for
// r52) displaced randomly by up to 0.1 r0; "ns/atom" should stay about
// constant with the cell lists (n = 1) and grow linearly for all pairs (n = 2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "mm/coulomb_tensor.h"
#include "mm/mma.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true); (void)pool; }

// Site i splits into grid coordinates with x running fastest: for side 10, i = 123 becomes (3, 2,
// 1). The displacement of up to 0.1 per coordinate does not scale with the spacing, and the fixed
// seed repeats the same lattice in every run.
std::vector<double> lattice(int32_t n, double spacing) {
  const int32_t side = static_cast<int32_t>(std::ceil(std::cbrt(static_cast<double>(n))));
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  std::vector<double> x;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c[3] = {i % side, (i / side) % side, i / (side * side)};
    for (int k = 0; k < 3; ++k) x.push_back(c[k] * spacing + u(rng));
  }
  return x;
}

// Family 1 selects p7 and any other value r52; mode 1 takes the cell-list sum and any other value
// the sum over all pairs.
void run_mma(benchmark::State& state, int32_t family, int32_t mode) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(state.range(0));
  MmaData d{};
  for (int32_t& q : d.q) q = -1;
  d.q[0] = 2;
  d.species_count = 1;
  d.family = family;
  d.n = mode;
  d.pairs[0].r0 = 1.0;
  d.pairs[0].u = 1.0;
  // The set-up calls come after r0 and u are stored in the pair they are given.
  if (family == 1) mm_mma_set_up_p7(&d.pairs[0], 50.0, 7.0);
  else mm_mma_set_up_r52(&d.pairs[0]);
  const std::vector<double> x = lattice(n, family == 1 ? 1.0 : 0.6);
  std::vector<int32_t> species(n, 0);
  std::vector<double> g(3 * static_cast<size_t>(n));
  double e = 0.0;
  const MmaPairFunction fn = mm_mma_pair_function(family);
  for (auto _ : state) {
    if (mode == 1) mm_mma_sum_pairs_linear(&e, g.data(), x.data(), species.data(), &d, fn, n);
    else mm_mma_sum_all_pairs(&e, g.data(), x.data(), species.data(), &d, fn, n);
    benchmark::DoNotOptimize(e);
    // DoNotOptimize covers e alone; this makes the compiler treat the gradient written to g as
    // observed too.
    benchmark::ClobberMemory();
  }
  // With n * 1e-9 as the value, the inverted rate reads in nanoseconds: 1000 atoms in 1 ms give
  // 1e-3 / 1e-6 = 1000.
  state.counters["ns/atom"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MmaP7Cells(benchmark::State& s) { run_mma(s, 1, 1); }
void BM_MmaR52Cells(benchmark::State& s) { run_mma(s, 0, 1); }
void BM_MmaP7AllPairs(benchmark::State& s) { run_mma(s, 1, 2); }
void BM_MmaR52AllPairs(benchmark::State& s) { run_mma(s, 0, 2); }

BENCHMARK(BM_MmaP7Cells)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MmaR52Cells)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The all-pairs runs end at 10^4 atoms, already 49,995,000 pairs; 10^5 atoms would take about a
// hundred times as many.
BENCHMARK(BM_MmaP7AllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MmaR52AllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One multipole interaction with first and second derivatives.
void BM_MultipoleInteractionSh(benchmark::State& state) {
  const int32_t l = static_cast<int32_t>(state.range(0));
  double R[3] = {0.9, -1.3, 0.4};
  // Room for the ten blocks of order 2 at l = 3, each of 7 * 7 = 49 values.
  double out[10 * 49];
  for (auto _ : state) {
    // The tiny shift changes the input on each pass, so the compiler cannot compute the result
    // once and reuse it.
    R[0] += 1e-12;
    mm0_build_multipole_interaction_sh(out, R, l, l, 2);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_MultipoleInteractionSh)->DenseRange(0, 3);

// The tensor of order n alone.
void BM_CoulombTensor(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  double R[3] = {0.9, -1.3, 0.4}, D[9], T[729];
  for (auto _ : state) {
    R[0] += 1e-12;
    mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], n);
    mm0_build_coulomb_tensor(T, D, R, n);
    benchmark::DoNotOptimize(T);
  }
}
BENCHMARK(BM_CoulombTensor)->Arg(4)->Arg(8);

}  // namespace
