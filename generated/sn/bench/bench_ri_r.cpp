// Speed of the fitted-integral test path's column products at water
// cc-pVDZ sizes (M 116, N 24, No 5, Nv 19) on random arrays: seconds per CIS
// column and per CIS2 column, beside the matrix-multiply rate of the same run.
// The counters are the multiply-adds of the products each column makes
// (small Fock and orbital-level terms left out), per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/sn/ri_r.h"

namespace {

using kelvane::bench_support::random_array;

struct Arrays {
  int32_t M = 116, N = 24, No = 5, Nv = 19;
  std::vector<double> C, F, R, A, x, sigma;
  Arrays() {
    C = random_array(int64_t{N} * N, 1);
    F = random_array(int64_t{N} * N, 2);
    R = random_array(int64_t{N} * N * M, 3);
    A = random_array(int64_t{M} * M, 4);
    for (int32_t p = 0; p < N; ++p) F[int64_t{p} * N + p] += 4.0 * (p < No ? -1.0 : 1.0);
    x = random_array(int64_t{No} * Nv, 5);
    sigma.assign(x.size(), 0.0);
    kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  }
  const double* Co() const { return C.data(); }
  const double* Cv() const { return C.data() + int64_t{No} * N; }
};

// The CIS product: fitted Coulomb term, then per occupied orbital the
// exchange half transforms and the metric contraction.
double cis_madds(const Arrays& a) {
  const double M = a.M, N = a.N, o = a.No, v = a.Nv;
  const double coulomb = 2 * N * N * M + M * M + o * N * v + N * N * o;
  const double exchange = o * (2 * N * N * M + 2 * o * N * M + o * M * M);
  return coulomb + exchange + 2 * o * v * (o + v) + o * N * v;
}

// The two second-order kernels: transforms, the metric contraction of the
// (ia|m) block, and per pair of occupied orbitals the Nv x Nv x M products.
double cis2_madds(const Arrays& a) {
  const double M = a.M, N = a.N, o = a.No, v = a.Nv, vm = v * M;
  const double ov = o * v, pairs = o * o;
  const double transforms = o * N * N * M + ov * N * M, metric = ov * M * M;
  const double second = transforms + metric + pairs * (7 * v * v * M + o * vm) + 2 * ov * M + o * (o * vm + o * vm);
  const double coupling = transforms + o * o * N * M + v * N * N * M + v * v * N * M + metric +
                          o * (v * vm + v * M * o) + pairs * (3 * v * v * M + vm + v * vm + o * vm);
  return cis_madds(a) + second + coupling;
}

void BM_CisColumn(benchmark::State& state) {
  Arrays a;
  for (auto _ : state) {
    kelvane::oo_ri_r_cis_sigma(a.sigma.data(), a.x.data(), a.Co(), a.Cv(), a.F.data(), a.R.data(), a.A.data(), a.M,
                               a.N, a.No, a.Nv);
    benchmark::DoNotOptimize(a.sigma.data());
  }
  state.counters["madds"] = benchmark::Counter(cis_madds(a), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Cis2Column(benchmark::State& state) {
  Arrays a;
  double s0 = 0.0;
  for (auto _ : state) {
    kelvane::oo_ri_r_cis_sigma(a.sigma.data(), a.x.data(), a.Co(), a.Cv(), a.F.data(), a.R.data(), a.A.data(), a.M,
                               a.N, a.No, a.Nv);
    kelvane::oo_ri_r_cis2_doubles_coupling(&s0, a.sigma.data(), 0.5, a.x.data(), a.Co(), a.Cv(), a.F.data(),
                                           a.R.data(), a.A.data(), a.M, a.N, a.No, a.Nv);
    kelvane::oo_ri_r_cis2_second_order(a.sigma.data(), a.x.data(), a.Co(), a.Cv(), a.F.data(), a.R.data(),
                                       a.A.data(), a.M, a.N, a.No, a.Nv);
    benchmark::DoNotOptimize(a.sigma.data());
  }
  state.counters["madds"] = benchmark::Counter(cis2_madds(a), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_CisColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cis2Column)->Unit(benchmark::kMillisecond);
BENCHMARK(kelvane::bench_support::multiply_blocked_rate)->Arg(1024)->Unit(benchmark::kMillisecond);
