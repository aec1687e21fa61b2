// Timing of the integral-direct Coulomb matrix from primitive-pair lists:
// hexane-like C6H14 (20 atoms) in double-zeta-with-polarisation shells built
// by hand (carbon 3s2p1d over 9s4p1d primitives, hydrogen 2s1p over 4s1p).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../tests/test_pair_driver.h"
#include "integrals/primitives/hermite.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace pair_testing;

std::unique_ptr<OwnedBasis> hydrogen() {
  return build({{0, {13.01, 1.962, 0.4446, 0.122}, {0.019685, 0.137977, 0.478148, 0.50124}},
                {0, {0.122}, {1.0}},
                {1, {0.727}, {1.0}}});
}

// Zigzag carbon chain (C-C 2.90 bohr) with two hydrogens per carbon out of
// the plane and one more at each end (C-H about 2.08 bohr).
std::vector<Atom> hexane(const AtomBasis* c, const AtomBasis* h) {
  std::vector<Atom> atoms;
  for (int k = 0; k < 6; ++k) {
    const double x = 2.42 * k, y = (k % 2) * 1.6, s = k % 2 ? 1.0 : -1.0;
    atoms.push_back({c, {x, y, 0}});
    atoms.push_back({h, {x, y + 1.2 * s, 1.7}});
    atoms.push_back({h, {x, y + 1.2 * s, -1.7}});
    if (k == 0) atoms.push_back({h, {x - 2.0, y, 0}});
    if (k == 5) atoms.push_back({h, {x + 2.0, y, 0}});
  }
  return atoms;
}

void BM_CoulombMatrixHexane(benchmark::State& state) {
  mem_hook(nullptr, int64_t{512} << 20, 0);
  auto C = testing_basis::carbon_dzp();
  auto H = hydrogen();
  const std::vector<Atom> atoms = hexane(&C->block, &H->block);
  const int n = function_offsets(atoms).back();
  const std::vector<double> D = symmetric_matrix(n, 17);
  const double threshold = std::pow(10.0, -static_cast<double>(state.range(0)));
  double e = 0;
  for (auto _ : state) {
    const std::vector<double> J = coulomb_matrix(atoms, D, threshold);
    e = trace_product(D, J);
    benchmark::DoNotOptimize(e);
  }
  state.counters["atoms"] = static_cast<double>(atoms.size());
  state.counters["functions"] = n;
  state.counters["energy"] = e;
}
BENCHMARK(BM_CoulombMatrixHexane)->Arg(10)->Arg(12)->Unit(benchmark::kSecond)->Iterations(1);

// One call of the list-pair kernel on two carbon-carbon lists 2.6 bohr apart
// (both directions, threshold 1e-12), with one and with four density sets:
// the one-pair-at-a-time reference (form -2), the reference arithmetic's
// batched kernel (-1) and the default arithmetic's lane kernel, plain (0)
// and in AVX2 (1) and AVX-512 vectors (2). Items: record pairs.
void BM_PairListCoulombCarbonPairs(benchmark::State& state) {
  mem_hook(nullptr, int64_t{512} << 20, 0);
  const int form = static_cast<int>(state.range(0)), sets = static_cast<int>(state.range(1));
  auto C = testing_basis::carbon_dzp();
  const Atom a{&C->block, {0, 0, 0}}, b{&C->block, {2.6, 0, 0}}, c{&C->block, {1.3, 2.2, 0.4}},
      d{&C->block, {-1.1, 1.9, -0.6}};
  PairListHandle P = density_list(a, b, nullptr, 0.0, 0, sets, sets), Q = density_list(c, d, nullptr, 0.0, 0, sets, sets);
  for (PairListHandle* h : {&P, &Q})
    for (int k = 0; k < h->count; ++k) {
      const int64_t n = sets * static_cast<int64_t>(prim_hermite_length(h->list[k].max_order));
      for (int64_t t = 0; t < n; ++t) h->list[k].first_area[t] = std::sin(0.3 * t + k);
    }
  for (auto _ : state) {
    if (form == -2)
      eri_pair_list_coulomb_reference(P.list, Q.list, P.count, Q.count, sets, 0, 1e-12);
    else
      eri_pair_list_coulomb_form(form, P.list, Q.list, P.count, Q.count, sets, 0, 1e-12);
    benchmark::DoNotOptimize(P.list[0].second_area[0]);
  }
  state.SetItemsProcessed(state.iterations() * P.count * Q.count);
  release(Q);
  release(P);
}
BENCHMARK(BM_PairListCoulombCarbonPairs)->ArgsProduct({{-2, -1, 0, 1, 2}, {1, 4}});

}  // namespace
}  // namespace kelvane
