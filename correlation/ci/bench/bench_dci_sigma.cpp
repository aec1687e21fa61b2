// Speed of one whole determinant-CI sigma vector over the block kernels:
// random integrals of water 6-31G's shape (13 orbitals, 5 alpha and 5 beta
// electrons), excitation levels up to K = 4 (149,661 determinants) and
// K = 10 (the full CI, 1,656,369). Reports seconds per sigma and
// contributions (one multiply-add into sigma; a run counts its length) per
// second, split into the run steps and the per-element steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/dci_one_level.h"
#include "correlation/ci/dci_same_block.h"
#include "correlation/ci/dci_shift.h"
#include "correlation/ci/dci_two_level.h"
#include "correlation/ci/tests/dci_whole_sigma.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using namespace kelvane::dci_test;

// Counts the contributions of the same loops.
struct CountTerms {
  mutable int64_t element = 0, run = 0;
  int64_t NP = 0;
  void one(int, uint32_t, double, int64_t, int64_t) const { ++element; }
  void two(int, uint32_t, uint32_t, double, int64_t, int64_t) const { ++element; }
  void run_one(int, uint32_t, double, int64_t, int64_t) const { run += NP; }
  void run_two(int, uint32_t, uint32_t, double, int64_t, int64_t) const { run += NP; }
};

void count(const BlockSpace& sp, int64_t* element, int64_t* run) {
  CountTerms t;
  each_pair(sp, [&](int da, int db, const BlockSpace::Block&, const BlockSpace::Block& c, int ka, int kb) {
    using namespace dci;
    const int R = std::max(std::max(ka, kb) + 1, 1);
    Frame fr(kNa, kNb, kN, R, 200);
    t.NP = int64_t{fr.table().count(kN - kNa, c.a)} * fr.table().count(kN - kNb, c.b);
    if (da == 0 && db == 0) same_block_loops(t, fr, carve_same_block(fr.sets(), ka, kb), kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == -1) shift_down_loops(t, fr, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == 1) shift_up_loops(t, fr, kNa, kNb, kN, ka, kb);
    else if (db == 0 && std::abs(da) == 1) one_level_loops<true>(t, fr, kNa, kNb, kN, ka, kb);
    else if (da == 0 && std::abs(db) == 1) one_level_loops<false>(t, fr, kNa, kNb, kN, ka, kb);
    else if (db == 0) two_level_same_spin_loops<true>(t, fr, kNa, kNb, kN, ka, kb);
    else if (da == 0) two_level_same_spin_loops<false>(t, fr, kNa, kNb, kN, ka, kb);
    else two_level_both_loops(t, fr, kNa, kNb, kN, ka, kb);
    fr.finish();
  });
  *element = t.element;
  *run = t.run;
}

void BM_WholeSigma(benchmark::State& state) {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{1} << 26, 0);
    pool = true;
  }
  const BlockSpace sp(static_cast<int>(state.range(0)));
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 1);
  const dci_test::ReferenceFock f = dci_test::reference_fock(x, kNa, kNb);
  std::vector<double> C(sp.total), sigma(sp.total, 0.0);
  ci_oracle::Random g(3);
  for (double& c : C) c = g.next();
  for (auto _ : state) {
    whole_sigma(sp, sigma.data(), C.data(), f.Fa.data(), f.Fb.data(), x.v.data());
    benchmark::DoNotOptimize(sigma.data());
  }
  int64_t element = 0, run = 0;
  count(sp, &element, &run);
  state.counters["determinants"] = static_cast<double>(sp.total);
  state.counters["element_contributions"] = static_cast<double>(element);
  state.counters["run_contributions"] = static_cast<double>(run);
  state.counters["contributions/s"] =
      benchmark::Counter(static_cast<double>(element + run), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_WholeSigma)->Arg(4)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
