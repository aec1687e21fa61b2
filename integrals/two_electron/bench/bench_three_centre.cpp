// Throughput of the three-centre shell-triple kernel (integrals per second)
// for a carbon-like orbital atom pair and a fitting atom with s to g shells.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/three_centre.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::build;

// Uncontracted even-tempered fitting shells up to g.
std::unique_ptr<testing_basis::OwnedBasis> fitting() {
  std::vector<testing_basis::Shell> shells;
  const int per_l[5] = {8, 5, 4, 3, 1};
  // Gives 21 shells with 73 functions (8 + 15 + 20 + 21 + 9). Within one l the exponents grow by
  // 2.7 a step, the s shells from 0.15 to about 157. The factor 1 + 0.13 l stays below 2.7 (1.52
  // for g), so no two l share an exponent.
  for (int l = 0; l <= 4; ++l)
    for (int k = 0; k < per_l[l]; ++k) shells.push_back({l, {0.15 * std::pow(2.7, k) * (1 + 0.13 * l)}, {1.0}});
  return build(shells);
}

// The static flag lets mem_hook run once per process, although the benchmark body is entered at
// least once for each argument.
void ensure_pool() {
  static bool created = false;
  if (!created) mem_hook(nullptr, int64_t{256} << 20, 0);
  created = true;
}

// All shell triples of one orbital atom pair and one fitting atom.
void BM_ThreeCentreShellTriples(benchmark::State& state) {
  ensure_pool();
  auto orb = testing_basis::carbon_dzp();
  auto fit = fitting();
  const AtomBasis* b = &orb->block;
  const AtomBasis* f = &fit->block;
  const double A[3] = {0, 0, 0}, B[3] = {0.3, -0.8, 2.4}, C[3] = {1.1, 0.5, 0.9};
  // Argument 0 runs with a zero threshold, argument 1 with 1e-12; the same value goes to the pair
  // lists and to the kernel.
  const double threshold = state.range(0) ? 1e-12 : 0.0;
  struct Group {
    PrimitivePair* pairs;
    int32_t np;
    int la, lb;
  };
  std::vector<Group> groups;
  // Blocks go back to the pool in stack order, so the release of the earliest one at the end also
  // gives back every later pair list and the fitting lists.
  PrimitivePair* first_block = nullptr;
  for (int lb = 0; lb <= b->lmax; ++lb)
    for (int la = 0; la <= b->lmax; ++la) {
      Group g{nullptr, 0, la, lb};
      eri_shell_pair_primitives(&g.pairs, &g.np, b, b, A, B, la, lb, 0, 1, threshold);
      // A class without surviving pairs never becomes a group, so it is neither timed nor counted
      // below.
      if (!g.pairs) continue;
      if (!first_block) first_block = g.pairs;
      eri_shell_pair_hermite(g.pairs, b, b, A, B, g.np, la, lb);
      groups.push_back(g);
    }
  std::vector<PrimitivePair*> fl(f->lmax + 1);
  std::vector<int32_t> nf(f->lmax + 1);
  for (int l = 0; l <= f->lmax; ++l) {
    eri_fit_shell_list(&fl[l], &nf[l], f, C, l, 1);
    eri_fit_shell_hermite(fl[l], nf[l], f, C, l);
  }
  std::vector<double> out(1 << 20);
  double integrals = 0;
  // Nominal count per iteration: shells times spherical components, whatever the kernel screens
  // away. A p, s pair class with the fitting d shells has 3 x 1 x 5 = 15 components for each shell
  // triple, and there are four such d shells.
  for (const Group& g : groups)
    for (int l = 0; l <= f->lmax; ++l)
      integrals += double(b->shells_per_l[g.la]) * b->shells_per_l[g.lb] * f->shells_per_l[l] * (2 * g.la + 1) *
                   (2 * g.lb + 1) * (2 * l + 1);
  for (auto _ : state) {
    for (const Group& g : groups)
      for (int l = 0; l <= f->lmax; ++l) {
        eri_three_centre_shell_triple(out.data(), fl[l], g.pairs, f, b, b, nf[l], g.np, l, g.la, g.lb, threshold);
        benchmark::DoNotOptimize(out[0]);
      }
  }
  state.counters["integrals/s"] = benchmark::Counter(integrals, benchmark::Counter::kIsIterationInvariantRate);
  mem_release(first_block);
}
BENCHMARK(BM_ThreeCentreShellTriples)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
