// Timings of the magnetic-field derivative kernels of overlap and kinetic
// energy (three blocks per atom pair), beside the plain kernels' figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/basis_builder.h"
#include "integrals/one_electron/magnetic.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::build;

using MagKernel = void (*)(const double*, const double*, const AtomBasis*, const AtomBasis*, double*, double);

void run_magnetic(benchmark::State& state, std::unique_ptr<testing_basis::OwnedBasis> owned, MagKernel kernel,
                  double threshold) {
  // The static flag limits the mem_hook call to the first entry, although the benchmark library
  // may enter this function several times while it settles the iteration count.
  static bool pool = false;
  if (!pool) mem_hook(nullptr, 64 << 20, 0);
  pool = true;
  const AtomBasis* b = &owned->block;
  const double A[3] = {0, 0, 0}, B[3] = {0.3, -0.8, 2.4};
  // Holds three nfunc x nfunc blocks, one per field component, and is reused by every iteration so
  // that no allocation is timed.
  std::vector<double> out(3 * b->nfunc * b->nfunc);
  for (auto _ : state) {
    kernel(A, B, b, b, out.data(), threshold);
    benchmark::DoNotOptimize(out[0]);
  }
}

// One two-primitive s shell and single-primitive shells with l = 3, 5 and 7 give 1 + 7 + 11 + 15 =
// 34 spherical functions.
std::unique_ptr<testing_basis::OwnedBasis> high_l() {
  return build({{0, {0.5, 2.0}, {0.5, 0.5}}, {3, {0.8}, {1.0}}, {5, {1.1}, {1.0}}, {7, {1.3}, {1.0}}});
}

void BM_OverlapMagneticCarbonPair(benchmark::State& s) {
  run_magnetic(s, testing_basis::carbon_dzp(), oei_kernel_overlap_magnetic, 1e-12);
}
void BM_KineticMagneticCarbonPair(benchmark::State& s) {
  run_magnetic(s, testing_basis::carbon_dzp(), oei_kernel_kinetic_magnetic, 1e-12);
}
// The threshold is 0.0 here and 1e-12 for the carbon pair, so the two sets of timings differ in
// more than angular momentum.
void BM_OverlapMagneticHighL(benchmark::State& s) { run_magnetic(s, high_l(), oei_kernel_overlap_magnetic, 0.0); }
void BM_KineticMagneticHighL(benchmark::State& s) { run_magnetic(s, high_l(), oei_kernel_kinetic_magnetic, 0.0); }
BENCHMARK(BM_OverlapMagneticCarbonPair);
BENCHMARK(BM_KineticMagneticCarbonPair);
BENCHMARK(BM_OverlapMagneticHighL);
BENCHMARK(BM_KineticMagneticHighL);

}  // namespace
}  // namespace kelvane
