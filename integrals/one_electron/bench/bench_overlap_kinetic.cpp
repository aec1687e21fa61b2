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

std::unique_ptr<testing_basis::OwnedBasis> high_l() {
  return build({{0, {0.5, 2.0}, {0.5, 0.5}}, {3, {0.8}, {1.0}}, {5, {1.1}, {1.0}}, {7, {1.3}, {1.0}}});
}

// The static flag makes repeated calls harmless: the hook runs on the first call, and later
// benchmarks reuse what it set up.
void ensure_pool() {
  static bool created = false;
  if (!created) mem_hook(nullptr, 64 << 20, 0);
  created = true;
}

// Times one kernel on a pair of copies of the same atom 2.6 bohr apart.
void run_pair(benchmark::State& state, const AtomBasis* b, bool kinetic, double threshold) {
  // Must stay ahead of the timing loop, so that the set-up cost is not measured.
  ensure_pool();
  const double A[3] = {0, 0, 0}, B[3] = {0.3, -0.8, 2.4};
  std::vector<double> out(b->nfunc * b->nfunc);
  for (auto _ : state) {
    // The two kernels take their arguments in different orders, so a flag picks the call instead
    // of a shared function pointer; it has the same value in every iteration.
    if (kinetic)
      oei_kernel_kinetic(A, B, b, b, out.data(), threshold);
    else
      oei_kernel_overlap(out.data(), b, b, A, B, threshold);
    benchmark::DoNotOptimize(out[0]);
  }
}

// The temporary owner of the basis lives until the whole call expression ends, so the block
// pointer stays valid throughout run_pair.
void BM_OverlapCarbonPair(benchmark::State& state) { run_pair(state, &testing_basis::carbon_dzp()->block, false, 1e-12); }
void BM_KineticCarbonPair(benchmark::State& state) { run_pair(state, &testing_basis::carbon_dzp()->block, true, 1e-12); }
void BM_OverlapHighL(benchmark::State& state) { run_pair(state, &high_l()->block, false, 0.0); }
void BM_KineticHighL(benchmark::State& state) { run_pair(state, &high_l()->block, true, 0.0); }
BENCHMARK(BM_OverlapCarbonPair);
BENCHMARK(BM_KineticCarbonPair);
BENCHMARK(BM_OverlapHighL);
BENCHMARK(BM_KineticHighL);

}  // namespace
}  // namespace kelvane
