// Timings of the probe-overlap kernels (value, gradient, Hessian) on one atom.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/basis_builder.h"
#include "integrals/one_electron/probe_overlaps.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Kernel = void (*)(double*, const double*, const double*, const double*, const double*, const AtomBasis*,
                        int32_t, double);

// The rows argument must match what the kernel writes per basis function, because it alone sizes
// the output: 1 for values, 3 for gradients, 6 for Hessians.
void run_probe(benchmark::State& state, Kernel kernel, int rows) {
  static bool created = false;
  if (!created) mem_hook(nullptr, 64 << 20, 0);
  created = true;
  const AtomBasis* b = &testing_basis::carbon_dzp()->block;
  // The one-element arrays a and c agree with the count of 1 passed to the kernel below.
  const double P[3] = {0.3, -0.8, 1.4}, B[3] = {0, 0, 0}, a[1] = {1.7}, c[1] = {1.0};
  std::vector<double> out(rows * b->nfunc);
  for (auto _ : state) {
    kernel(out.data(), P, B, a, c, b, 1, 1e-16);
    benchmark::DoNotOptimize(out[0]);
  }
}

void BM_ProbeOverlapCarbon(benchmark::State& s) { run_probe(s, oei_probe_overlap_vector, 1); }
void BM_ProbeOverlapGradientCarbon(benchmark::State& s) { run_probe(s, oei_probe_overlap_vector_deriv, 3); }
// Six rows suffice for the nine second derivatives because the Hessian is symmetric.
void BM_ProbeOverlapHessianCarbon(benchmark::State& s) { run_probe(s, oei_probe_overlap_vector_deriv2, 6); }
BENCHMARK(BM_ProbeOverlapCarbon);
BENCHMARK(BM_ProbeOverlapGradientCarbon);
BENCHMARK(BM_ProbeOverlapHessianCarbon);

}  // namespace
}  // namespace kelvane
