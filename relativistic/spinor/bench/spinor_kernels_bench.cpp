// Speed of the kernels of the Dirac-Coulomb Hartree-Fock and MP2 codes on a
// (dd|dd) block of spinor functions (10 per shell): the two-electron matrix,
// the separable pair density, the transformation of the last index and its
// back transformation (batch of 8 spinors innermost); and the MP2 pair work of
// one occupied spinor (water cc-pVDZ sizes: n = 48, 8 active, 38 virtual);
// the in-place complex products of the MP2, RI-MP2 and fitted-exchange codes
// on square matrices (split, interleaved, and the sums along interleaved
// columns of A^T and B) against the blocked real multiply of the linear
// algebra library at the same order. Rates in millions of complex
// multiply-adds per second ("CMA/s", four real multiplications each) and,
// for the real product, real multiply-adds per second ("MMA/s").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_mp2.h"
#include "relativistic/spinor/spinor_products.h"

namespace {

constexpr int32_t kShell = 10, kN = 40, kBatch = 8;

std::vector<double> values(size_t count, int seed) {
  std::vector<double> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = 1.0 / static_cast<double>((i * 7 + seed) % 97 + 1) - 0.02;
  return v;
}

constexpr int64_t kPositions = static_cast<int64_t>(kShell) * kShell * kShell * kShell;

void BM_TwoElectronKernel(benchmark::State& state) {
  const std::vector<double> v = values(4 * kPositions, 1), X = values(2 * kN * kN, 2);
  std::vector<double> A(2 * kN * kN, 0.0);
  for (auto _ : state) {
    kelvane::dc_block_two_electron_kernel(v.data(), X.data(), A.data(), kN, 0, 10, 20, 30, kShell, kShell, kShell,
                                          kShell);
    benchmark::DoNotOptimize(A.data());
  }
  state.counters["CMA/s"] = benchmark::Counter(8e-6 * kPositions, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PairDensityKernel(benchmark::State& state) {
  std::vector<double> v = values(4 * kPositions, 1);
  const std::vector<double> D1 = values(2 * kN * kN, 2), D2 = values(2 * kN * kN, 3);
  for (auto _ : state) {
    kelvane::dc_block_pair_density_kernel(v.data(), D1.data(), D2.data(), kN, 0, 10, 20, 30, kShell, kShell, kShell,
                                          kShell);
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["CMA/s"] = benchmark::Counter(8e-6 * kPositions, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_HalfTransformKernel(benchmark::State& state) {
  const std::vector<double> v = values(4 * kPositions, 1), C = values(2 * kN * kBatch, 2);
  std::vector<double> P(static_cast<size_t>(2) * kN * kN * kN * kBatch, 0.0);
  for (auto _ : state) {
    kelvane::dc_block_half_transform_kernel(v.data(), C.data(), P.data(), kN, kBatch, 0, 10, 20, 30, kShell, kShell,
                                            kShell, kShell);
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["CMA/s"] =
      benchmark::Counter(8e-6 * kPositions * kBatch, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BackTransformKernel(benchmark::State& state) {
  std::vector<double> v = values(4 * kPositions, 1);
  const std::vector<double> C = values(2 * kN * kBatch, 2), U = values(static_cast<size_t>(2) * kN * kN * kN * kBatch, 3);
  for (auto _ : state) {
    kelvane::dc_block_back_transform_kernel(v.data(), C.data(), U.data(), kN, kBatch, 0, 10, 20, 30, kShell, kShell,
                                            kShell, kShell);
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["CMA/s"] =
      benchmark::Counter(8e-6 * kPositions * kBatch, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mp2PairKernel(benchmark::State& state) {
  const int32_t n = 48, nc = 2, no = 8, nv = n - nc - no;
  const int64_t n3 = static_cast<int64_t>(n) * n * n;
  const std::vector<double> R0 = values(2 * n3, 1), C = values(2 * n * n, 2);
  std::vector<double> e(n), Y(2 * n * n, 0.0), po(n, 0.0);
  for (int32_t p = 0; p < n; ++p) e[p] = p < nc + no ? -1.0 - 0.1 * p : 0.2 + 0.05 * p;
  std::vector<double> R = R0;
  for (auto _ : state) {
    R = R0;
    benchmark::DoNotOptimize(kelvane::dc_mp2_pair_kernel(R.data(), C.data(), e.data(), Y.data(), po.data(), n, nc,
                                                         no, 3));
  }
  const double work = 3.0 * n3 * no + no * (2.0 * n * n * nv + 3.0 * n * nv * nv);
  state.counters["CMA/s"] = benchmark::Counter(1e-6 * work, benchmark::Counter::kIsIterationInvariantRate);
}

// C = A B with operands as the spinor codes hold them: 0 split parts, 1
// interleaved, 2 interleaved with the contraction along the columns of A^T.
void BM_ComplexProductInPlace(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), layout = static_cast<int32_t>(state.range(1));
  const size_t count = static_cast<size_t>(n) * n;
  const std::vector<double> a = values(2 * count, 1), b = values(2 * count, 2);
  std::vector<double> c(2 * count);
  using namespace kelvane;
  const DcComplexOperand A = layout == 0   ? dc_split(a.data(), a.data() + count, n)
                             : layout == 1 ? dc_interleaved(a.data(), n)
                                           : dc_transposed(dc_interleaved(a.data(), n));
  const DcComplexOperand B = layout == 0 ? dc_split(b.data(), b.data() + count, n) : dc_interleaved(b.data(), n);
  const DcComplexTarget C =
      layout == 0 ? dc_split_target(c.data(), c.data() + count, n) : dc_interleaved_target(c.data(), n);
  for (auto _ : state) {
    dc_complex_multiply(n, n, n, 1.0, A, B, false, C);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.counters["CMA/s"] = benchmark::Counter(1e-6 * n * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RealProductBlocked(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> a = values(static_cast<size_t>(n) * n, 1), b = values(a.size(), 2);
  std::vector<double> c(a.size());
  for (auto _ : state) {
    kelvane::la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] = benchmark::Counter(1e-6 * n * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_TwoElectronKernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairDensityKernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfTransformKernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackTransformKernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mp2PairKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexProductInPlace)
    ->ArgsProduct({{48, 96, 256}, {0, 1, 2}})
    ->ArgNames({"n", "layout"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealProductBlocked)->Arg(48)->Arg(96)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
