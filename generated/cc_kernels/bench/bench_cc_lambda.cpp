// Speed of the left-hand terms on random arrays (spin orbitals at No 20,
// Nv 120; closed shell at No 10, Nv 80), next to the matrix-multiply rate of
// the same run; the trilinear doubles terms by matrix products.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"

namespace {

using kelvane::bench_support::random_array;

// The singles-weight terms; range(2) picks the flavour (0 spin orbitals,
// 1 closed shell). Multiply-adds: the Goo and Gvv builds and the four
// contractions of the doubles pass, No^2 Nv^2 (No + Nv) each.
void BM_LambdaSinglesTerms(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const std::vector<double> T1 = random_array(n1, 1), X1 = random_array(n1, 2), T2 = random_array(n2, 3),
                            V = random_array(n2, 4);
  std::vector<double> R1(static_cast<size_t>(n1)), R2(static_cast<size_t>(n2));
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    if (state.range(2) == 0)
      kelvane::gk_s_cc_r12_t1t2x1(R1.data(), R2.data(), T1.data(), T2.data(), X1.data(), V.data(), 1.0, no, nv);
    else
      kelvane::gk_r_cc_r12_t1t2x1(R1.data(), R2.data(), T1.data(), T2.data(), X1.data(), V.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(R2.data());
  }
  const double o = no, v = nv;
  state.counters["madds"] =
      benchmark::Counter(3 * o * o * v * v * (o + v), benchmark::Counter::kIsIterationInvariantRate);
}

// The doubles-weight terms; range(2) picks the flavour. Multiply-adds of the
// No^3 Nv^3 steps (the M builds, the U and J contractions of the doubles
// passes) and the No^4 Nv^2 ones (Q, the K pass).
void BM_LambdaDoublesTerms(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const std::vector<double> T1 = random_array(n1, 1), X2 = random_array(n2, 2), T2 = random_array(n2, 3),
                            F = random_array(n1, 4), A = random_array(n1 * no * no, 5), B = random_array(n1 * nv * nv, 6);
  std::vector<double> R1(static_cast<size_t>(n1)), R2(static_cast<size_t>(n2));
  kelvane::mem_hook(nullptr, int64_t{1} << 30, 0);
  for (auto _ : state) {
    if (state.range(2) == 0)
      kelvane::gk_s_cc_r12_t1t2x2(R1.data(), R2.data(), T1.data(), T2.data(), X2.data(), F.data(), A.data(), B.data(), 1.0,
                                  no, nv);
    else
      kelvane::gk_r_cc_r12_t1t2x2(R1.data(), R2.data(), T1.data(), T2.data(), X2.data(), F.data(), A.data(), B.data(), 1.0,
                                  no, nv);
    benchmark::DoNotOptimize(R2.data());
  }
  const double o = no, v = nv, flavour = state.range(2) == 0 ? 1.0 : 2.0;
  state.counters["madds"] = benchmark::Counter(
      flavour * (7 * o * o * o * v * v * v + 3 * o * o * o * o * v * v), benchmark::Counter::kIsIterationInvariantRate);
}

// The closed-shell trilinear doubles terms by matrix products; multiply-adds
// of the two No^4 Nv^2 and six (No Nv)^3 products.
void BM_TrilinearByMatrixProducts(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n2 = int64_t{nv} * nv * no * no;
  const std::vector<double> X = random_array(n2, 1), Y = random_array(n2, 2), Z = random_array(n2, 3);
  std::vector<double> R(static_cast<size_t>(n2));
  kelvane::mem_hook(nullptr, int64_t{1} << 30, 0);
  for (auto _ : state) {
    kelvane::gk_r_cc_r2_x2y2_mm(R.data(), X.data(), Y.data(), Z.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(R.data());
  }
  const double o = no, v = nv;
  state.counters["madds"] = benchmark::Counter(2 * o * o * o * o * v * v + 6 * o * o * o * v * v * v,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

// The spin-orbital trilinear doubles terms (water cc-pVDZ: No 10, Nv 38) by
// matrix products (range 2 = 1) and by the loop form with its per-slice
// products (0); multiply-adds of the matrix-product form's two No^4 Nv^2
// and two (No Nv)^3 products.
void BM_SpinOrbitalTrilinear(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n2 = int64_t{nv} * nv * no * no;
  const std::vector<double> X = random_array(n2, 1), Z = random_array(n2, 3);
  const std::vector<double> Y = kelvane::bench_support::antisymmetric_array(2, no, nv, 2);
  std::vector<double> R(static_cast<size_t>(n2));
  kelvane::mem_hook(nullptr, int64_t{1} << 30, 0);
  for (auto _ : state) {
    (state.range(2) ? kelvane::gk_s_cc_r2_x2y2_mm : kelvane::gk_s_cc_r2_x2y2)(R.data(), X.data(), Y.data(), Z.data(),
                                                                            1.0, no, nv);
    benchmark::DoNotOptimize(R.data());
  }
  const double o = no, v = nv;
  state.counters["madds"] = benchmark::Counter(2 * o * o * o * o * v * v + 2 * o * o * o * v * v * v,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(kelvane::bench_support::multiply_blocked_rate)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LambdaSinglesTerms)->Args({20, 120, 0})->Args({10, 80, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrilinearByMatrixProducts)->Args({10, 80})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinOrbitalTrilinear)->Args({10, 38, 1})->Args({10, 38, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LambdaDoublesTerms)->Args({10, 60, 0})->Args({20, 120, 0})->Args({10, 80, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
