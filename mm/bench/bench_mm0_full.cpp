// Speed of the full MM0 model and of the node-parallel path: MM0_N2 energy
// and gradient of a water-like liquid (10^3, 10^4, 10^5 atoms, one node),
// the bare Coulomb block of 128 x 128 atoms (pair terms per second), the
// full model's gradient and Hessian at 50, 100 and 200 atoms, and the
// multipole-tree sum at 3,000 and 30,000 charges.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_parallel.h"
#include "mm/mm0_topology.h"
#include "mm/mm0_tree.h"
#include "molecule/cell_lists.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The static local makes the mem_hook call run once, on the first use, however many models are
// built later; the comma expression drops the hook's result and stores true.
void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 30, 0), true); (void)pool; }

// H and O with charges, O-H bonds of value 1 with a variant row, H-O-H
// angles ("ec" and "qc"), screened Coulomb and sech pair terms.
std::unique_ptr<Mm0Data> water_model() {
  ensure_pool();
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = std::tmpfile();
  // The model goes through the data-group reader as text in a temporary file, which std::fclose
  // also deletes. Type H is listed before O, and BM_Mm0ParallelTermsOnly relies on that order when
  // it numbers the types by hand.
  std::fputs("$mm0data\nmodel eq 2 nv 2 vmm 2\ntype\n H = @1\n O = @8\n"
             "atom { cq q0 uq vq a0 r0 c6 }\n H 0.3 0.4 0.1 0.6 1.6 3.0 0.5\n O 0.5 -0.8 0.3 0.7 1.3 4.0 1.2\n"
             "bond { ro ar b0 b1 b2 roo aoo rq0 aq0 q0r hq0r biqr bjqr }\n"
             " H 0 H 2.8 1.0 0.01 0.0 0.0 1.5 0.8 2.0 0.5 0.0 0.1 9 9\n"
             " O 0 H 3.5 1.0 0.02 0.0 0.0 1.8 0.8 2.0 0.5 0.05 0.2 9 9\n"
             " O 0 O 5.0 1.0 0.03 0.0 0.0 2.8 0.8 2.0 0.5 0.0 0.1 9 9\n"
             " O 1 H 1.8 1.2 -0.2 0.05 0.01 1.8 0.9 1.8 0.7 0.1 0.3 9 9\n"
             "ec { h0s h1s h2s h3s h0rrs h1rrs h2rrs h3rrs }\n H 1 O 1 H 0.01 0.02 0.05 0.0 0.0 0.0 0.0 0.0\n"
             "qc { q0s q1s q2s q3s q0rrs q1rrs q2rrs q3rrs dqs biqc bkqc bjqc }\n"
             " H 1 O 1 H 0.01 0.02 0.0 0.0 0.0 0.0 0.0 0.0 0.0 9 9 9\n$end\n",
             f);
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  return d;
}

// Water molecules on a jittered cubic lattice of spacing 5.8 bohr (liquid
// density), each an O with two H bonded (value 1).
struct Liquid {
  // Counts atoms, not molecules. x has 3 n entries; partners and values have two slots per atom,
  // and an unused slot holds partner -1 with value 0.
  int32_t n = 0;
  std::vector<double> x;
  std::vector<int32_t> z, partners, values;
};

// The fixed seed repeats the same coordinates in every run, so timings compare like with like. The
// grid side is the rounded-up cube root of the count: 86 molecules take side 5 and fill 86 of its
// 125 sites, the last one at (0, 2, 3).
Liquid liquid(int32_t molecules) {
  Liquid l;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  const int32_t side = static_cast<int32_t>(std::ceil(std::cbrt(static_cast<double>(molecules))));
  for (int32_t m = 0; m < molecules; ++m) {
    const double o[3] = {5.8 * (m % side) + u(rng), 5.8 * ((m / side) % side) + u(rng), 5.8 * (m / side / side) + u(rng)};
    const int32_t O = l.n;
    // Both O-H distances are sqrt(1.43^2 + 1.1^2) = 1.80 bohr, next to the ro of 1.8 in the O 1 H
    // row; the noise added below is at most 0.03 per coordinate.
    const double h[2][3] = {{1.43, 1.1, 0.0}, {-1.43, 1.1, 0.0}};
    l.z.push_back(8);
    for (double c : o) l.x.push_back(c);
    l.partners.insert(l.partners.end(), {O + 1, O + 2});
    l.values.insert(l.values.end(), {1, 1});
    for (const auto& hh : h) {
      l.z.push_back(1);
      for (int k = 0; k < 3; ++k) l.x.push_back(o[k] + hh[k] + 0.1 * u(rng));
      l.partners.insert(l.partners.end(), {O, -1});
      l.values.insert(l.values.end(), {1, 0});
    }
    l.n += 3;
  }
  return l;
}

void BM_Mm0ParallelLiquid(benchmark::State& state) {
  // Built on the first call and shared by the later sizes, so reading the set stays outside the
  // timed loop.
  static const auto d = water_model();
  const Liquid l = liquid(static_cast<int32_t>(state.range(0)) / 3);
  std::vector<double> g(3 * l.n);
  double e = 0.0;
  for (auto _ : state) {
    mm0_evaluate_parallel(&e, g.data(), l.x.data(), l.z.data(), nullptr, l.partners.data(), l.values.data(), d.get(),
                          2, l.n, 1);
    benchmark::DoNotOptimize(e);
  }
  // The library multiplies l.n by the iteration count, divides by the measured time and inverts,
  // which leaves seconds per atom: 999 atoms in 2 ms give about 2.0e-6.
  state.counters["us_per_atom"] =
      benchmark::Counter(l.n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mm0ParallelLiquid)->Arg(999)->Arg(9999)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1);

// The node-parallel terms without the quadratic Coulomb sum: pair lists,
// bonded and short-range terms and charge flows.
void BM_Mm0ParallelTermsOnly(benchmark::State& state) {
  static const auto d = water_model();
  const Liquid l = liquid(static_cast<int32_t>(state.range(0)) / 3);
  std::vector<double> g(3 * l.n), q(l.n, 0.1), V(l.n, 0.0);
  std::vector<int32_t> types(l.n), offsets(l.n + 1), poff(l.n + 1);
  for (int32_t i = 0; i < l.n; ++i) types[i] = l.z[i] == 1 ? 0 : 1;
  for (auto _ : state) {
    // The call with null arrays yields the entry count m that sizes bonds, and the second call
    // fills it: partners in the first m entries, values in the next m. List building is inside the
    // loop and so counts in the reported time.
    const int32_t m = mm0_build_bond_csr(nullptr, nullptr, offsets.data(), nullptr, l.partners.data(), l.values.data(),
                                         2, l.n);
    std::vector<int32_t> bonds(2 * m);
    mm0_build_bond_csr(bonds.data(), bonds.data() + m, offsets.data(), nullptr, l.partners.data(), l.values.data(), 2,
                       l.n);
    std::vector<double> radii(l.n);
    for (int32_t i = 0; i < l.n; ++i) radii[i] = 0.5 * d->atom[types[i]][23];
    const int32_t p = mm_build_pair_lists(nullptr, poff.data(), l.x.data(), radii.data(), l.n, 0);
    // The extra entry keeps data() non-null when no pair is found, because a null list is how the
    // counting call above is made.
    std::vector<int32_t> pairs(p + 1);
    mm_build_pair_lists(pairs.data(), poff.data(), l.x.data(), radii.data(), l.n, 0);
    mm0_exclude_from_csr(pairs.data(), poff.data(), l.partners.data(), 2, l.n);
    // Only raw pointers go in, so the vectors must outlive the lists and keep their size while the
    // terms below use them.
    const Mm0ParLists lists{bonds.data(), bonds.data() + m, offsets.data(), pairs.data(), poff.data()};
    double e = 0.0;
    mm0_par_pair_terms(&e, g.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_angle_terms(&e, g.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_torsion_terms(&e, g.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    // The flow routines are called twice: here with q and no gradient, ahead of the Coulomb
    // corrections that take q, and again after the corrections with V and g. Moving either pair of
    // calls across the corrections would change what they work on.
    mm0_par_pair_charge_flow(q.data(), nullptr, l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_angle_charge_flow(q.data(), nullptr, l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_coulomb_corrections(&e, g.data(), V.data(), q.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_pair_charge_flow(V.data(), g.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    mm0_par_angle_charge_flow(V.data(), g.data(), l.x.data(), types.data(), lists, d.get(), l.n);
    benchmark::DoNotOptimize(e);
  }
  state.counters["us_per_atom"] =
      benchmark::Counter(l.n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mm0ParallelTermsOnly)->Arg(999)->Arg(9999)->Arg(99999)->Unit(benchmark::kMillisecond);

void BM_Mm0CoulombBlockPair(benchmark::State& state) {
  const Liquid l = liquid(86);  // 258 atoms: two blocks of 128
  std::vector<double> q(l.n, 0.2), g(3 * l.n), V(l.n);
  double e = 0.0;
  for (auto _ : state) {
    // The blocks are atoms 0 to 127 and 128 to 255, hence offsets of 128 in q and V and of 3 * 128
    // in x and g; the last two of the 258 atoms stay out.
    mm0_coulomb_block_pair(&e, g.data(), g.data() + 3 * 128, V.data(), V.data() + 128, l.x.data(), l.x.data() + 3 * 128,
                           q.data(), q.data() + 128, 128, 128);
    benchmark::DoNotOptimize(e);
  }
  state.counters["pairs_per_s"] = benchmark::Counter(128.0 * 128.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mm0CoulombBlockPair);

void BM_Mm0FullModel(benchmark::State& state) {
  static const auto d = water_model();
  const Liquid l = liquid(static_cast<int32_t>(state.range(0)) / 3);
  const bool hessian = state.range(1) != 0;
  const int64_t n3 = 3 * l.n;
  // H is a packed triangle: 51 atoms give n3 = 153 and 153 * 154 / 2 = 11781 entries. Without the
  // Hessian it is a one-entry dummy that is not passed on.
  std::vector<double> g(n3), H(hessian ? n3 * (n3 + 1) / 2 : 1), dx(3 * n3);
  double e = 0.0, mu[3], polar[6];
  for (auto _ : state) {
    mm0_evaluate(&e, mu, g.data(), hessian ? polar : nullptr, hessian ? dx.data() : nullptr,
                 hessian ? H.data() : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 l.x.data(), l.z.data(), nullptr, l.partners.data(), l.values.data(), d.get(), 0, 2, l.n, 0, 0);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_Mm0FullModel)
    ->Args({51, 0})->Args({99, 0})->Args({201, 0})->Args({51, 1})->Args({99, 1})->Args({201, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Mm0TreeSum(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // One group of three charges per 5.8^3 cubic bohr, the density of the water lattice: 3000
  // charges give an edge of 5.8 * 10 = 58 bohr.
  const double box = 5.8 * std::cbrt(n / 3.0);
  std::vector<double> q(n), x(3 * n), g(3 * n);
  for (int32_t i = 0; i < n; ++i) {
    q[i] = u(rng) - 0.5;
    for (int k = 0; k < 3; ++k) x[3 * i + k] = box * u(rng);
  }
  for (auto _ : state) {
    const double e = mm0_tree_coulomb_sum(g.data(), q.data(), x.data(), n);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_Mm0TreeSum)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
