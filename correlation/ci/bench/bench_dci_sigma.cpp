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
#include "correlation/ci/tests/dci_test_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int kNa = 5, kNb = 5, kN = 13;

struct Space {
  struct Block {
    int a, b;
    int64_t offset, size;
  };
  std::vector<Block> blocks;
  int64_t total = 0;
  explicit Space(int K) {
    for (int t = 0; t <= K; ++t)
      for (int b = 0; b <= t; ++b) {
        const int64_t size = dci_test::block_size(kNa, kNb, kN, t - b, b);
        if (size == 0) continue;
        blocks.push_back({t - b, b, total, size});
        total += size;
      }
  }
};

// Calls `visit(class da, db, sigma block, C block, ka, kb)` for every block
// pair the Hamiltonian couples, as the sigma driver visits them.
template <class Visit>
void each_pair(const Space& sp, Visit&& visit) {
  for (const Space::Block& c : sp.blocks)
    for (const Space::Block& s : sp.blocks) {
      const int da = s.a - c.a, db = s.b - c.b;
      if (std::abs(da) + std::abs(db) > 2 || (da * db > 0 && (std::abs(da) > 1)) ||
          (da == 2 && db != 0) || (db == 2 && da != 0))
        continue;
      if ((da == 1 && db == -1) || (da == -1 && db == 1) || (da == 0 && db == 0)) {
        visit(da, db, s, c, c.a, c.b);
      } else if (da + db < 0 || (da < 0 && db <= 0)) {
        visit(da, db, s, c, c.a, c.b);  // down: the levels of the C block
      } else {
        visit(da, db, s, c, s.a, s.b);  // up: the levels of the sigma block
      }
    }
}

void whole_sigma(const Space& sp, double* sigma, const double* C, const double* Fa, const double* Fb,
                 const double* V) {
  each_pair(sp, [&](int da, int db, const Space::Block& s, const Space::Block& c, int ka, int kb) {
    double* o = sigma + s.offset;
    const double* i = C + c.offset;
    if (da == 0 && db == 0) dci_sigma_same_block(o, i, Fa, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == -1) dci_sigma_shift_down(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == 1) dci_sigma_shift_up(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == 0) dci_sigma_alpha_down(o, i, Fa, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == 0) dci_sigma_alpha_up(o, i, Fa, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == -1) dci_sigma_beta_down(o, i, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == 1) dci_sigma_beta_up(o, i, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == -2 && db == 0) dci_sigma_alpha_down2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 2 && db == 0) dci_sigma_alpha_up2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == -2) dci_sigma_beta_down2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == 2) dci_sigma_beta_up2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == -1) dci_sigma_both_down(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == 1) dci_sigma_both_up(o, i, V, kNa, kNb, kN, ka, kb);
  });
}

// Counts the contributions of the same loops.
struct CountTerms {
  mutable int64_t element = 0, run = 0;
  int64_t NP = 0;
  void one(int, uint32_t, double, int64_t, int64_t) const { ++element; }
  void two(int, uint32_t, uint32_t, double, int64_t, int64_t) const { ++element; }
  void run_one(int, uint32_t, double, int64_t, int64_t) const { run += NP; }
  void run_two(int, uint32_t, uint32_t, double, int64_t, int64_t) const { run += NP; }
};

void count(const Space& sp, int64_t* element, int64_t* run) {
  CountTerms t;
  each_pair(sp, [&](int da, int db, const Space::Block&, const Space::Block& c, int ka, int kb) {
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
  const Space sp(static_cast<int>(state.range(0)));
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 1);
  const dci_test::ReferenceFock f = dci_test::reference_fock(x, kNa, kNb);
  std::vector<double> C(sp.total), sigma(sp.total, 0.0);
  ci_oracle::Random g(3);
  for (double& c : C) c = g.next();
  int64_t element = 0, run = 0;
  count(sp, &element, &run);
  for (auto _ : state) {
    whole_sigma(sp, sigma.data(), C.data(), f.Fa.data(), f.Fb.data(), x.v.data());
    benchmark::DoNotOptimize(sigma.data());
  }
  state.counters["determinants"] = static_cast<double>(sp.total);
  state.counters["element_contributions"] = static_cast<double>(element);
  state.counters["run_contributions"] = static_cast<double>(run);
  state.counters["contributions/s"] =
      benchmark::Counter(static_cast<double>(element + run), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_WholeSigma)->Arg(4)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
