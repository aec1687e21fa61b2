// Throughput of the magnetic shell-quartet kernel (six field-derivative
// blocks per contracted integral) on the carbon-like centres of the plain
// quartet benchmark, reported as contracted integrals per second; compare
// with BM_ShellQuartet of the same classes.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/magnetic_quartets.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::Shell;

// Contracts three s, two p, one d and one f shell; these counts per l set the size of each quartet
// class below.
std::unique_ptr<testing_basis::OwnedBasis> carbon_like_magnetic() {
  const std::vector<double> s = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215};
  return testing_basis::build(
      {Shell{0, s, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204}},
       Shell{0, s, {-0.000146, -0.001154, -0.005725, -0.023312, -0.063955, -0.149981, -0.127262, 0.544529}},
       Shell{0, {0.1596}, {1.0}}, Shell{1, {9.439, 2.002, 0.5456}, {0.038109, 0.20948, 0.508557}},
       Shell{1, {0.1517}, {1.0}}, Shell{2, {0.55}, {1.0}}, Shell{3, {0.76}, {1.0}}});
}

void BM_ShellQuartetMagnetic(benchmark::State& state) {
  // The library enters this function repeatedly, for several classes and trial runs, so the static
  // flag keeps the 256 MiB pool set up only once per process.
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{256} << 20, 0);
  pool = true;
  int l[4];
  for (int k = 0; k < 4; ++k) l[k] = static_cast<int>(state.range(k));
  const auto basis = carbon_like_magnetic();
  const AtomBasis* b = &basis->block;
  const double centre[4][3] = {{0, 0, 0}, {2.6, 0.2, -0.3}, {-1.1, 2.4, 0.4}, {0.9, -1.5, 2.2}};
  // Slots are addressed by l of the second centre times 10 plus l of the first, hence 100 entries.
  PrimitivePair* bra[100];
  PrimitivePair* ket[100];
  int32_t nb[100], nk[100];
  eri_atom_shell_pair_primitives(bra, nb, b, b, centre[0], centre[1], 1, 4, 1e-14);
  // Fills the records that the preceding call listed, so it has to follow it and precede the
  // quartet kernel.
  eri_atom_shell_pair_hermite_magnetic(bra, nb, b, b, centre[0], centre[1]);
  eri_atom_shell_pair_primitives(ket, nk, b, b, centre[2], centre[3], 1, 4, 1e-14);
  eri_atom_shell_pair_hermite_magnetic(ket, nk, b, b, centre[2], centre[3]);
  int64_t integrals = 1;
  // For class (2,1,2,0) this gives 5*6*5*3 = 450 contracted integrals, and out then holds 6*450 =
  // 2700 values.
  for (int k = 0; k < 4; ++k) integrals *= b->shells_per_l[l[k]] * (2 * l[k] + 1);
  std::vector<double> out(6 * integrals);
  // Class (2,1,2,0) picks bra slot 12 and ket slot 2.
  const int ib = l[1] * 10 + l[0], ik = l[3] * 10 + l[2];
  for (auto _ : state) {
    eri_shell_quartet_magnetic(out.data(), bra[ib], ket[ik], b, b, b, b, nb[ib], nk[ik], l[0], l[1], l[2], l[3],
                               1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  // The count is per iteration; the flag scales it by the iterations run and divides by time. The
  // six field blocks are not counted, which keeps the rate comparable with the plain kernel.
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(integrals), benchmark::Counter::kIsIterationInvariantRate);
  // Each set of lists is handed back through its entry 0 alone.
  mem_release(ket[0]);
  mem_release(bra[0]);
}
BENCHMARK(BM_ShellQuartetMagnetic)
    ->Args({0, 0, 0, 0})
    ->Args({1, 1, 1, 1})
    ->Args({2, 2, 2, 2})
    ->Args({1, 0, 1, 0})
    ->Args({2, 1, 2, 0})
    ->Args({2, 2, 1, 1});

}  // namespace
}  // namespace kelvane
