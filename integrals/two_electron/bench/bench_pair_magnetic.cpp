// Timing of the magnetic potential blocks of one atom pair against the plain
// potential block: a C-C pair in double-zeta-with-polarisation shells (3s2p1d
// over 9s4p1d primitives) in the field of one point charge, and the moment
// kernels with several points served by one pair list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/test_pair_driver.h"
#include "integrals/two_electron/point_charges.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace pair_testing;

enum Member { kPlain, kField, kOrbital, kShielding };

void BM_PairMagnetic(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  const Member member = static_cast<Member>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  auto C = testing_basis::carbon_dzp();
  const AtomBasis* b = &C->block;
  const double A[3] = {0.0, 0.0, 0.0}, B[3] = {2.42, 1.6, 0.3};
  std::vector<double> pos(3 * points), zeta(points, 0.0), q(points, 1.0);
  for (int k = 0; k < points; ++k) pos[3 * k] = 0.7 * k, pos[3 * k + 1] = -0.4, pos[3 * k + 2] = 1.1;
  const int extra[4] = {0, 1, 2, 3}, blocks[4] = {1, 3, 3, 9};
  std::vector<double> out(static_cast<size_t>(blocks[member]) * points * b->nfunc * b->nfunc);
  for (auto _ : state) {
    PairListHandle h;
    eri_atom_pair_primitives(&h.list, &h.count, A, B, b, b, extra[member], 0, points, 1e-12);
    eri_point_charges_to_pairs(h.list, pos.data(), zeta.data(), q.data(), h.count, points, 1);
    switch (member) {
      case kPlain: eri_pair_potential_matrix(h.list, nullptr, A, B, b, b, out.data(), h.count, points); break;
      case kField: eri_pair_potential_field_derivative(h.list, A, B, b, b, out.data(), h.count, points); break;
      case kOrbital: eri_pair_potential_orbital_moment(h.list, A, B, b, b, out.data(), h.count, points); break;
      case kShielding: eri_pair_potential_shielding(h.list, A, B, b, b, out.data(), h.count, points); break;
    }
    release(h);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PairMagnetic)
    ->ArgNames({"member", "points"})
    ->Args({kPlain, 1})
    ->Args({kField, 1})
    ->Args({kOrbital, 1})
    ->Args({kShielding, 1})
    ->Args({kOrbital, 3})
    ->Args({kShielding, 3})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvane
