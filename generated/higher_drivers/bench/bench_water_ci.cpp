// The CI ladder on water at the reference geometry (all electrons
// correlated, SCF to 1e-10, blocks of the converged orbitals in an
// in-memory store): spin-orbital CISD, CISDT and CCSDT in 6-31G and CISDTQ
// with four states in STO-3G. Counters: "dE" = the total energy minus the
// value of independent programs (Eh; 0 for CISDTQ's lowest root beside its
// peer), "iterations" and "ms/iteration" of the solve; for CISDT also
// "ms/sigma" of the nine kernels of one sigma vector alone and "outside" =
// the share of an iteration spent outside them (block reads, record
// traffic, subspace products, collapse). Read beside BM_multiply_blocked of
// the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/higher_drivers/bench/bench_higher.h"
#include "generated/higher_drivers/ccsdt.h"
#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/higher_drivers/cisdtq.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/mo_block_set.h"
#include "scf/tests/gradient_test_support.h"

namespace {

using namespace kelvane;

const char* const kNames[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                               "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};
const char* const kDensities[9] = {"ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo",
                                   "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv"};

// Energies of independent programs for this geometry, all electrons.
constexpr double kCisd631g = -76.11405820575202, kCisdt631g = -76.11504186792547,
                 kCcsdt631g = -76.120396049313470, kCisdtqSto3g = -75.01240365895917;

struct Water {
  std::string library;
  double escf = 0.0;
  MoBlockSet b;
};

std::vector<double>* block(MoBlockSet& b, int k) {
  std::vector<double>* const v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  return v[k];
}

// Water in `library`: a fresh store holding the nine spin-orbital blocks,
// the SCF energy and a copy of the blocks. The restricted SCF fills the
// alpha records only, which serve both spins.
const Water& water(const char* library) {
  static Water w;
  if (w.library == library) return w;
  w.library = library;
  basis_test::store_megabytes() = 1536;
  gradient_test::System sys;
  sys.load({{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}}, 1,
           library);
  mem_hook(nullptr, int64_t{3} << 30, 0);
  w.escf = sys.scf(5, 5, 1);
  w.b.no = 10, w.b.nv = 2 * sys.n - 10;
  int64_t sizes[9];
  const int64_t o = w.b.no, v = w.b.nv;
  const int64_t s[9] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, v * v * o * o, v * o * v * o, v * v * v * o,
                        v * v * v * v};
  std::memcpy(sizes, s, sizeof sizes);
  for (int k = 0; k < 9; ++k) rec_allocate(kNames[k], 8 * sizes[k]);
  testing_support::printed([&] {
    gen_prepare_blocks_spin_orbital(kNames[0], kNames[1], kNames[2], kNames[3], kNames[4], kNames[5], kNames[6],
                                    kNames[7], kNames[8], "Ca", "Ca", "Fa", "Fa", "VNNNN", sys.n, 0, 5, 5);
  });
  for (int k = 0; k < 9; ++k) {
    block(w.b, k)->resize(sizes[k]);
    rec_read(kNames[k], 0, block(w.b, k)->data(), 8 * sizes[k]);
  }
  return w;
}

void report(benchmark::State& state, double energy, double peer, const bench_higher::TimedLines& t) {
  state.counters["dE"] = energy - peer;
  state.counters["iterations"] = t.lines;
  state.counters["ms/iteration"] = t.lines > 0 ? t.ms / t.lines : 0.0;
}

void BM_water_631g_s_cisd(benchmark::State& state) {
  const Water& w = water("6-31g.bas");
  double e = 0.0;
  bench_higher::TimedLines t;
  for (auto _ : state)
    t = bench_higher::timed_lines([&] { gen_s_cisd(kNames, kDensities, &e, w.b.no, w.b.nv); }, " E =");
  report(state, w.escf + e, kCisd631g, t);
}
BENCHMARK(BM_water_631g_s_cisd)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_water_631g_s_cisdt(benchmark::State& state) {
  const Water& w = water("6-31g.bas");
  const double sigma_ms = bench_higher::s_cisdt_sigma_ms(w.b, 2);
  double e = 0.0;
  bench_higher::TimedLines t;
  for (auto _ : state) t = bench_higher::timed_lines([&] { gen_s_cisdt(kNames, &e, w.b.no, w.b.nv, 1, 0); }, " g:");
  report(state, w.escf + e, kCisdt631g, t);
  const double per_iteration = t.lines > 0 ? t.ms / t.lines : 0.0;
  state.counters["ms/sigma"] = sigma_ms;
  // One state: one new vector, so one sigma, per iteration.
  state.counters["outside"] = per_iteration > 0.0 ? 1.0 - sigma_ms / per_iteration : 0.0;
}
BENCHMARK(BM_water_631g_s_cisdt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_water_631g_s_ccsdt(benchmark::State& state) {
  const Water& w = water("6-31g.bas");
  double e = 0.0;
  bench_higher::TimedLines t;
  // closed shell: half of each class alpha, as the front end declares it
  const int32_t noa = w.b.no / 2, nva = w.b.nv / 2;
  for (auto _ : state)
    t = bench_higher::timed_lines([&] { gen_s_ccsdt(kNames, &e, w.b.no, w.b.nv, noa, nva); }, " E=");
  report(state, w.escf + e, kCcsdt631g, t);
}
BENCHMARK(BM_water_631g_s_ccsdt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_water_sto3g_s_cisdtq_four_states(benchmark::State& state) {
  const Water& w = water("sto-3g.bas");
  double e = 0.0;
  bench_higher::TimedLines t;
  for (auto _ : state)
    t = bench_higher::timed_lines([&] { gen_s_cisdtq(kNames, &e, w.b.no, w.b.nv, 4, 0); }, " g:");
  report(state, w.escf + e, kCisdtqSto3g, t);
}
BENCHMARK(BM_water_sto3g_s_cisdtq_four_states)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_multiply_blocked_1024(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
