// Speed of one closed-shell CCSD residual call and one CCSD response call
// at No = 10, Nv = 100 on random records (one node, no (vv|vv) record: the
// particle-particle ladder is the AO-driven call of its own), next to the
// blocked multiply on a 1024 x 1024 x 1024 product.  "MMA/s" counts the
// multiply-adds of the products of order No^3 Nv^3 (eleven of them in the
// residual, the ring-type products and the vvvo-intermediate), which
// dominate the call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/residuals/residuals.h"
#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 10, kNv = 100;

void fill(const char* name, int64_t n, int32_t seed, double scale) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = scale * (1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02);
  rec_write(name, 0, v.data(), 8 * n);
}

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{512} << 20, 0);
  rec_open_store("", -1100);
  const int64_t o = kNo, v = kNv;
  ten_size_record("ci.eo", kNo, 1, 0, 0, 1);
  ten_size_record("ci.ev", kNv, 1, 0, 0, 1);
  std::vector<double> eo(kNo), ev(kNv);
  for (int32_t i = 0; i < kNo; ++i) eo[i] = -1.0 - 0.1 * i;
  for (int32_t a = 0; a < kNv; ++a) ev[a] = 0.2 + 0.05 * a;
  rec_write("ci.eo", 0, eo.data(), 8 * kNo);
  rec_write("ci.ev", 0, ev.data(), 8 * kNv);
  for (const char* r : {"ci.Fvo", "ci.Tvo", "ci.Zvo", "ci.Gvo", "ci.Qvo"}) {
    ten_size_record(r, kNv, kNo, 0, 0, 1);
    fill(r, v * o, r[4], 0.01);
  }
  ten_size_record("ci.Qoo", kNo, kNo, 0, 0, 1);
  ten_size_record("ci.Qvv", kNv, kNv, 0, 0, 1);
  ten_size_record("ci.Roooo", kNo, kNo, kNo, kNo, 1);
  fill("ci.Roooo", o * o * o * o, 3, 0.1);
  ten_size_record("ci.Qoooo", kNo, kNo, kNo, kNo, 1);
  for (const char* r : {"ci.Rvooo", "ci.Qvooo"}) {
    ten_size_record(r, kNv, kNo, kNo, kNo, 1);
    fill(r, v * o * o * o, 5, 0.1);
  }
  for (const char* r : {"ci.Rvvoo", "ci.Rvovo", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo"}) {
    ten_size_record(r, kNv, kNv, kNo, kNo, 1);
    fill(r, v * v * o * o, r[4] + r[5], 0.05);
  }
  ten_size_record("ci.Rvvvo", kNv, kNv, kNv, kNo, 1);
  fill("ci.Rvvvo", v * v * v * o, 11, 0.1);
}

void report(benchmark::State& state, double mad) {
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

const double kRing = static_cast<double>(kNo) * kNo * kNo * kNv * kNv * kNv;

void BM_CcsdResidual(benchmark::State& state) {
  setup();
  for (auto _ : state)
    cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", nullptr,
                     "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                     "ci.Qvvoo", "ci.Avvoo", kNo, kNv);
  report(state, 11 * kRing);
}

// The response call: 21 products of order No^3 Nv^3.
void BM_CcsdResponseResidual(benchmark::State& state) {
  setup();
  for (auto _ : state)
    cc_residual_ccsd_response("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                              nullptr, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo",
                              "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", kNo, kNv);
  report(state, 21 * kRing);
}

void BM_Multiply1024(benchmark::State& state) {
  const int32_t n = 1024;
  std::vector<double> a(int64_t{n} * n, 0.5), b(int64_t{n} * n, 0.25), c(int64_t{n} * n, 0.0);
  for (auto _ : state) la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  report(state, static_cast<double>(n) * n * n);
}

}  // namespace

BENCHMARK(BM_CcsdResidual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcsdResponseResidual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply1024)->Unit(benchmark::kMillisecond);
