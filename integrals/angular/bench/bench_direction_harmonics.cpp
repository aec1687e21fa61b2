// Timings of the spherical harmonics of one direction (values, and values
// with first and second derivatives) up to degree 9.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/angular/direction_harmonics.h"

namespace kelvane {
namespace {

void BM_DirectionHarmonics(benchmark::State& state) {
  const int lmax = static_cast<int>(state.range(0)), order = static_cast<int>(state.range(1));
  std::vector<double> a[10];
  for (auto& v : a) v.assign((lmax + 1) * (lmax + 1), 0.0);
  double x = 0.36, y = -0.48, z = 0.8;
  for (auto _ : state) {
    ang_direction_harmonics(a[0].data(), a[1].data(), a[2].data(), a[3].data(), a[4].data(), a[5].data(),
                            a[6].data(), a[7].data(), a[8].data(), a[9].data(), x, y, z, lmax, order);
    benchmark::DoNotOptimize(a[0][lmax]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectionHarmonics)->Args({9, 0})->Args({9, 2})->Args({20, 0});

}  // namespace
}  // namespace kelvane
