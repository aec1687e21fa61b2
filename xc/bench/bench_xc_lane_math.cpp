// Speed of the elementary functions of the functional's lanes: arguments
// per second of the library's function (/0), the lanes' own form in
// baseline registers (/1) and in AVX2 registers (/2), for exp, log, cbrt
// and atan over the arguments the kernels see.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "xc/xc_lane_math.h"

namespace {

using kelvane::xc::Lanes;

enum Fn { kExp, kLog, kCbrt, kAtan };

[[gnu::always_inline]] inline void own(Fn f, const double* x, double* y, int n) {
  for (int i = 0; i + 4 <= n; i += 4) {
    Lanes v;
    std::memcpy(&v, x + i, sizeof v);
    switch (f) {
      case kExp: v = kelvane::xc::lane_exp(v); break;
      case kLog: v = kelvane::xc::lane_log(v); break;
      case kCbrt: v = kelvane::xc::lane_cbrt(v); break;
      default: v = kelvane::xc::lane_atan(v); break;
    }
    std::memcpy(y + i, &v, sizeof v);
  }
}
void own_plain(Fn f, const double* x, double* y, int n) { own(f, x, y, n); }
[[gnu::target("avx2")]] void own_avx2(Fn f, const double* x, double* y, int n) { own(f, x, y, n); }

void library(Fn f, const double* x, double* y, int n) {
  for (int i = 0; i < n; ++i) {
    switch (f) {
      case kExp: y[i] = std::exp(x[i]); break;
      case kLog: y[i] = std::log(x[i]); break;
      case kCbrt: y[i] = std::cbrt(x[i]); break;
      default: y[i] = std::atan(x[i]); break;
    }
  }
}

void run(benchmark::State& state, Fn f) {
  const int n = 4096;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    const double u = (i + 0.5) / n;
    // exp: LYP's and PBE's arguments; log, cbrt: densities and radii; atan: VWN's
    x[i] = f == kExp ? -40 * u : (f == kAtan ? 2 * u : std::exp(-30 + 35 * u));
  }
  const int form = static_cast<int>(state.range(0));
  if (form == 2 && !__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  for (auto _ : state) {
    if (form == 0) library(f, x.data(), y.data(), n);
    if (form == 1) own_plain(f, x.data(), y.data(), n);
    if (form == 2) own_avx2(f, x.data(), y.data(), n);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.counters["args/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LaneExp(benchmark::State& s) { run(s, kExp); }
void BM_LaneLog(benchmark::State& s) { run(s, kLog); }
void BM_LaneCbrt(benchmark::State& s) { run(s, kCbrt); }
void BM_LaneAtan(benchmark::State& s) { run(s, kAtan); }
BENCHMARK(BM_LaneExp)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneLog)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneCbrt)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneAtan)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
