// Timing of the three-centre atom-triple block on the compact lists and of
// its fitting-parameter derivatives: a carbon-like atom pair (3s2p1d over
// 9s4p1d primitives) with a fitting atom of s to f shells.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/pair_lists_test_support.h"
#include "integrals/two_electron/atom_triple.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_lists_shell.h"

namespace kelvane {
namespace {

using pair_test::make_basis;

// Three s shells share the tail of one exponent list: s[6], s[7] and s[8] are 2.797, 0.5215 and
// 0.1596, so 0.1596 enters all three contractions. With 2l+1 functions per shell the block has 3 +
// 2*3 + 5 = 14 functions.
std::unique_ptr<pair_test::OwnedBasis> carbon() {
  const std::vector<double> s = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215, 0.1596};
  return make_basis({{0, s, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204, -0.003191}},
                     {0, {s[6], s[7], s[8]}, {-0.1, 0.5, 0.6}},
                     {0, {s[8]}, {1.0}},
                     {1, {9.439, 2.002, 0.5456, 0.1517}, {0.038109, 0.20948, 0.508557, 0.468842}},
                     {1, {0.1517}, {1.0}},
                     {2, {0.55}, {1.0}}});
}

// Ten uncontracted shells, 4 + 3*3 + 2*5 + 7 = 30 functions, so the timed block holds 14*14*30 =
// 5880 values.
std::unique_ptr<pair_test::OwnedBasis> fitting() {
  return make_basis({{0, {40.0}, {1.0}}, {0, {10.0}, {1.0}}, {0, {2.5}, {1.0}}, {0, {0.6}, {1.0}},
                     {1, {8.0}, {1.0}}, {1, {1.6}, {1.0}}, {1, {0.4}, {1.0}},
                     {2, {4.0}, {1.0}}, {2, {0.9}, {1.0}}, {3, {1.2}, {1.0}}});
}

void BM_AtomTriple(benchmark::State& state) {
  pair_test::ensure_pool();
  auto c = carbon(), f = fitting();
  const double A[3] = {0, 0, 0}, B[3] = {0, 1.4, 2.1}, F[3] = {1.5, -0.4, 0.8};
  PrimitivePair *pairs, *fit;
  int32_t count;
  // Both lists are built once, ahead of the loop, so the timing covers the kernels alone.
  eri_atom_pair_primitives_compact(&pairs, &count, A, B, &c->block, &c->block, 1e-14);
  eri_fit_atom_primitives_compact(&fit, F, &f->block);
  // The 0.1 fill matters only in gradient mode, where this buffer is passed as the weights W; the
  // block kernel clears it first.
  std::vector<double> out(c->block.nfunc * c->block.nfunc * f->block.nfunc, 0.1);
  // The gradient kernel adds to these and nothing resets them between iterations, so they end up
  // holding a sum over iterations, not one gradient.
  std::vector<double> ge(f->block.nprim), gc(f->block.nprim * f->block.nshell);
  const bool gradient = state.range(0) != 0;
  for (auto _ : state) {
    if (gradient)
      eri_fit_basis_parameter_gradient(ge.data(), gc.data(), out.data(), fit, pairs, count, &f->block, &c->block,
                                       &c->block);
    else
      eri_three_centre_atom_triple(out.data(), fit, pairs, count, &f->block, &c->block, &c->block);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pairs"] = count;
  mem_release(fit);
  mem_release(pairs);
}
// Argument 0 times the integral block, 1 the parameter derivatives.
BENCHMARK(BM_AtomTriple)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvane
