// Speed of the point evaluation of the functional: points per second of
// xc_evaluate for local, gradient-corrected and hybrid functionals, orders 1
// to 3, closed shell (one record for both spins) and open shell.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "xc/functional.h"
#include "xc/xc_evaluate.h"

namespace {

using kelvane::FunctionalDescriptor;
using kelvane::XcPointDensity;

FunctionalDescriptor descriptor(const char* name) {
  FunctionalDescriptor d;
  std::memset(&d, 0, sizeof d);
  d.density_floor = kelvane::kFunctionalDensityFloor;
  kelvane::xc_parse_functional(&d, name);
  const bool becke = d.exchange_kind == 3 || d.exchange_kind == 6;
  d.zero[0] = becke ? 1.52587890625e-05 : 7.62939453125e-06;
  d.zero[1] = becke ? 0.0001220703125 : 6.103515625e-05;
  return d;
}

// Densities spread over the range of a molecular grid, from the tails
// (where the regularisation acts) to the cores.
std::vector<XcPointDensity> points(int n, double shift) {
  std::vector<XcPointDensity> p(n);
  for (int i = 0; i < n; ++i) {
    const double rho = std::exp(-9.0 + 12.0 * (i + shift) / n);
    p[i] = {rho, 0.7 * rho * std::sin(i), 0.5 * rho * std::cos(1.3 * i), 0.3 * rho};
  }
  return p;
}

void run(benchmark::State& state, const char* name, bool closed) {
  const int order = static_cast<int>(state.range(0));
  const FunctionalDescriptor f = descriptor(name);
  const int n = 4096;
  const std::vector<XcPointDensity> a = points(n, 0), b = points(n, 0.37);
  double ex, ec, d1a[4], d1b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      kelvane::xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &a[i],
                           closed ? &a[i] : &b[i], &f, order);
      sum += ex + ec + d1a[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

// Order 1 over blocks of 64 points as the energy driver calls it:
// xc_evaluate point by point (/0/...) against xc_evaluate_points (/1/...),
// with the default regularisation (.../0) or that of the four-index SCF
// (.../1, 2^-24 and no two-spin scale), where most points are left alone
// by it and go through lanes.
void run_points(benchmark::State& state, const char* name, bool closed) {
  FunctionalDescriptor f = descriptor(name);
  if (state.range(1) == 1) f.zero[0] = 5.960464477539063e-08, f.zero[1] = 0;
  const int n = 4096, block = 64;
  const std::vector<XcPointDensity> a = points(n, 0), b = points(n, 0.37);
  std::vector<double> d(8 * n), ex(block), ec(block), v(8 * block);
  for (int i = 0; i < n; ++i) {
    std::memcpy(&d[8 * i], &a[i], sizeof a[i]);
    std::memcpy(&d[8 * i + 4], &b[i], sizeof b[i]);
  }
  double sum = 0;
  for (auto _ : state) {
    for (int p0 = 0; p0 < n; p0 += block) {
      if (state.range(0) == 1) {
        kelvane::xc_evaluate_points(ex.data(), ec.data(), v.data(), &d[8 * p0], block, closed ? 1 : 0, &f);
      } else {
        for (int p = 0; p < block; ++p) {
          const auto* x = reinterpret_cast<const XcPointDensity*>(&d[8 * (p0 + p)]);
          kelvane::xc_evaluate(&ex[p], &ec[p], &v[8 * p], &v[8 * p + 4], nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, x, closed ? x : x + 1, &f, 1);
        }
      }
      for (int p = 0; p < block; ++p) sum += ex[p] + ec[p] + v[8 * p];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

#define XC_POINTS_BENCH(NAME, LABEL)                                                          \
  void BM_Points_##LABEL##_closed(benchmark::State& s) { run_points(s, NAME, true); }         \
  void BM_Points_##LABEL##_open(benchmark::State& s) { run_points(s, NAME, false); }          \
  BENCHMARK(BM_Points_##LABEL##_closed)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_Points_##LABEL##_open)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

XC_POINTS_BENCH("S", S)
XC_POINTS_BENCH("PBE", PBE)
XC_POINTS_BENCH("B3LYP", B3LYP)

#define XC_BENCH(NAME, LABEL)                                                         \
  void BM_##LABEL##_closed(benchmark::State& s) { run(s, NAME, true); }               \
  void BM_##LABEL##_open(benchmark::State& s) { run(s, NAME, false); }                \
  BENCHMARK(BM_##LABEL##_closed)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_##LABEL##_open)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

XC_BENCH("S", S)
XC_BENCH("VWN", VWN)
XC_BENCH("PBE", PBE)
XC_BENCH("BLYP", BLYP)
XC_BENCH("B3LYP", B3LYP)

}  // namespace
