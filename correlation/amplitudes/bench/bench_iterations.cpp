// Speed of the closed-shell CCSD amplitude iteration at No = 10, Nv = 100
// on random records (one node, the AO-free builder without a (vv|vv)
// record): three passes of the iteration (two with a DIIS store,
// extrapolation and step) next to three residual calls alone.  The
// difference is the iteration's own work (scalar products, shift, history
// store, overlap row, extrapolation, step, the first-order amplitudes),
// in the reference scheme (argument 1) and the quick one (2, whose history
// holds the preconditioned steps: one more pass over G a store).
// The printed iteration lines go to standard output with the results; use
// --benchmark_out to keep the figures apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/bench/ccsd_bench_records.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using namespace kelvane::ccsd_bench;

constexpr int32_t kPasses = 3;

void BM_CcsdResidualCalls(benchmark::State& state) {
  setup();
  for (auto _ : state)
    for (int32_t k = 0; k < kPasses; ++k)
      cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                       nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo",
                       "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", kNo, kNv);
}

void BM_CcsdIterationPasses(benchmark::State& state) {
  setup();
  AmplitudeIterationSettings s;
  s.No = kNo;
  s.Nv = kNv;
  s.iterations = kPasses;
  s.depth = 8;
  s.threshold = 0.0;
  cc_select_ccsd_scheme(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) cc_iterate_closed(ClosedAmplitudeMethod::kCcsd, nullptr, "", "", 0, 0, 0, s);
  cc_select_ccsd_scheme(0);
}

}  // namespace

BENCHMARK(BM_CcsdResidualCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcsdIterationPasses)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
