// Timings of the overlap and kinetic-energy atom-pair kernels.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/basis_builder.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::build;

// A double-zeta-with-polarisation carbon-like atom: 3 s, 2 p, 1 d shells over
// 9 s and 4 p primitives (the s primitives shared by the s shells).
std::unique_ptr<testing_basis::OwnedBasis> carbon() {
  const std::vector<double> se = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215, 0.1596};
  const std::vector<double> pe = {9.439, 2.002, 0.5456, 0.1517};
  return build({{0, se, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204, -0.003191}},
                {0, se, {-0.000146, -0.001154, -0.005725, -0.023312, -0.063955, -0.149981, -0.127262, 0.544529, 0.580496}},
                {0, {0.1596}, {1.0}},
                {1, pe, {0.038109, 0.20948, 0.508557, 0.468842}},
                {1, {0.1517}, {1.0}},
                {2, {0.55}, {1.0}}});
}

std::unique_ptr<testing_basis::OwnedBasis> high_l() {
  return build({{0, {0.5, 2.0}, {0.5, 0.5}}, {3, {0.8}, {1.0}}, {5, {1.1}, {1.0}}, {7, {1.3}, {1.0}}});
}

void ensure_pool() {
  static bool created = false;
  if (!created) mem_hook(nullptr, 64 << 20, 0);
  created = true;
}

// Times one kernel on a pair of copies of the same atom 2.6 bohr apart.
void run_pair(benchmark::State& state, const AtomBasis* b, bool kinetic, double threshold) {
  ensure_pool();
  const double A[3] = {0, 0, 0}, B[3] = {0.3, -0.8, 2.4};
  std::vector<double> out(b->nfunc * b->nfunc);
  for (auto _ : state) {
    if (kinetic)
      oei_kernel_kinetic(A, B, b, b, out.data(), threshold);
    else
      oei_kernel_overlap(out.data(), b, b, A, B, threshold);
    benchmark::DoNotOptimize(out[0]);
  }
}

void BM_OverlapCarbonPair(benchmark::State& state) { run_pair(state, &carbon()->block, false, 1e-12); }
void BM_KineticCarbonPair(benchmark::State& state) { run_pair(state, &carbon()->block, true, 1e-12); }
void BM_OverlapHighL(benchmark::State& state) { run_pair(state, &high_l()->block, false, 0.0); }
void BM_KineticHighL(benchmark::State& state) { run_pair(state, &high_l()->block, true, 0.0); }
BENCHMARK(BM_OverlapCarbonPair);
BENCHMARK(BM_KineticCarbonPair);
BENCHMARK(BM_OverlapHighL);
BENCHMARK(BM_KineticHighL);

}  // namespace
}  // namespace kelvane
