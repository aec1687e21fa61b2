// Speed of the third atom's potential on the four o/v blocks of a pair at
// one geometry, the inner kernel of the three-centre derivation (50,000
// geometries per triple): the four blocks in one pass against four calls
// of the per-block routine, on the shipped set's species, for the heaviest
// triple (O, O | O), a mixed one (H, O | C) and the lightest (H, H | H).
#include <benchmark/benchmark.h>

#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/tests/shipped_species_util.h"
#include "nddo/third_atom_classes.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)pool;
}

// A, B on the z axis 2.4 bohr apart, C off the axis.
const double kCentres[9] = {0.0, 0.0, 1.2, 0.0, 0.0, -1.2, 2.1, 0.0, 0.7};

void run(benchmark::State& state, bool together) {
  ensure_pool();
  const int32_t za = static_cast<int32_t>(state.range(0)), zb = static_cast<int32_t>(state.range(1)),
                zc = static_cast<int32_t>(state.range(2));
  const NddoSpecies *a = species_test::shipped_species(za), *b = species_test::shipped_species(zb),
                    *c = species_test::shipped_species(zc);
  if (!a || !b || !c) {
    state.SkipWithError("the shipped NDDO set could not be read");
    return;
  }
  std::vector<double> out(4 * kNddoClassBlockStride);
  const double* x = kCentres;
  for (auto _ : state) {
    if (together) {
      nddo_third_atom_potential_classes(out.data(), x, x + 3, x + 6, a, b, c, 1.0);
    } else {
      for (int32_t k = 0; k < 4; ++k)
        nddo_third_atom_potential_block(out.data() + k * kNddoClassBlockStride, x, x + 3, x + 6, a, b, c, 1.0, k & 1,
                                        k >> 1, 0);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_ThirdAtomFourClassesTogether(benchmark::State& state) { run(state, true); }
void BM_ThirdAtomFourClassesPerBlock(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ThirdAtomFourClassesTogether)->Args({8, 8, 8})->Args({1, 8, 6})->Args({1, 1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirdAtomFourClassesPerBlock)->Args({8, 8, 8})->Args({1, 8, 6})->Args({1, 1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
