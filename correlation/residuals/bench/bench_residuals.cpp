// Speed of one closed-shell CCSD residual call and one CCSD response call
// at No = 10, Nv = 100 on random records (one node, no (vv|vv) record: the
// particle-particle ladder is the AO-driven call of its own), next to the
// blocked multiply on a 1024 x 1024 x 1024 product.  "MMA/s" counts the
// multiply-adds of the products of order No^3 Nv^3 (eleven of them in the
// residual, the ring-type products and the vvvo-intermediate), which
// dominate the call.  Arg 1 takes the linear ring terms in products of their
// own, arg 2 in the quadratic block's (three such products fewer); both are
// counted with the products of arg 1, so that the rates compare as times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/residuals/bench/ccsd_bench_records.h"
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using namespace kelvane::ccsd_bench;

void report(benchmark::State& state, double mad) {
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

const double kRing = static_cast<double>(kNo) * kNo * kNo * kNv * kNv * kNv;

void BM_CcsdResidual(benchmark::State& state) {
  setup();
  cc_select_linear_rings(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", nullptr,
                     "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                     "ci.Qvvoo", "ci.Avvoo", kNo, kNv);
  cc_select_linear_rings(0);
  report(state, 11 * kRing);
}

// The response call: 21 products of order No^3 Nv^3.
void BM_CcsdResponseResidual(benchmark::State& state) {
  setup();
  cc_select_linear_rings(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                              nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo",
                              "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", kNo, kNv);
  cc_select_linear_rings(0);
  report(state, 21 * kRing);
}

// The response call with the intermediates of (Rvvoo, T2) and (Rvvvo, T1,
// T2) formed once before the passes, as the response iterations take it; counted as the
// whole call above, so that the rates compare the two courses.
void BM_CcsdResponseResidualKept(benchmark::State& state) {
  setup();
  cc_select_linear_rings(static_cast<int32_t>(state.range(0)));
  ResponseKept kept{"k.ring_pair", "k.ring", "k.oo", "k.vv", "k.oooo", 0.0, "k.vooo"};
  for (const char* r : {kept.ring_pair, kept.ring}) ten_size_record(r, kNv, kNv, kNo, kNo, 1);
  ten_size_record(kept.oo, kNo, kNo, 0, 0, 1);
  ten_size_record(kept.vv, kNv, kNv, 0, 0, 1);
  ten_size_record(kept.oooo, kNo, kNo, kNo, kNo, 1);
  ten_size_record(kept.vooo, kNv, kNo, kNo, kNo, 1);
  cc_doubles_quadratic_keep("ci.Rvvoo", "ci.Tvvoo", &kept, kNo, kNv);
  cc_ccsd_response_keep("ci.Rvvvo", "ci.Tvo", "ci.Tvvoo", "ci.Avvoo", kept, kNo, kNv);
  for (auto _ : state)
    cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                              nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo",
                              "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", kNo, kNv,
                              &kept);
  cc_select_linear_rings(0);
  report(state, 21 * kRing);
  for (const char* r : {kept.vooo, kept.oooo, kept.vv, kept.oo, kept.ring, kept.ring_pair}) rec_free(r);
}

void BM_Multiply1024(benchmark::State& state) {
  const int32_t n = 1024;
  std::vector<double> a(int64_t{n} * n, 0.5), b(int64_t{n} * n, 0.25), c(int64_t{n} * n, 0.0);
  for (auto _ : state) la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  report(state, static_cast<double>(n) * n * n);
}

}  // namespace

BENCHMARK(BM_CcsdResidual)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcsdResponseResidual)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcsdResponseResidualKept)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply1024)->Unit(benchmark::kMillisecond);
