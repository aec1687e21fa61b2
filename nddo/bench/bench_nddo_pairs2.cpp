// Speed of the two-electron pair step of the NDDO parameter derivation: the
// 55 classes of an (s, p o + s v) x (s o + s v) pair, scanned over 80
// distances and fitted (tolerance 1e-4).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "nddo/nddo_data.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/two_electron_pair_fit.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void BM_TwoElectronPairStep(benchmark::State& state) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)pool;
  auto p = species_test::make_species({1, 0, {{0.4, 1.3}, {0.35, 1.1}}, {{0.6, 0.5}, {0.6, 0.5}}, {{1.0, -0.7}, {0.0}},
                                       {2, 1}});
  auto y = species_test::make_species({0, 0, {{0.3, 1.6}}, {{0.6, 0.5}}, {{1.0, -0.7}}, {1}});
  p->atom = 5;
  y->atom = 7;
  auto pair = std::make_unique<NddoPair>();
  std::memset(pair.get(), 0, sizeof(NddoPair));
  for (auto _ : state) {
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    nddo_fit_two_electron_pairs(p.get(), y.get(), pair.get(), nullptr, 1e-4);
    std::fclose(stdout);
    stdout = keep;
    benchmark::DoNotOptimize(pair->functions[0].c[0]);
  }
}
BENCHMARK(BM_TwoElectronPairStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
