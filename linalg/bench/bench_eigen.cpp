// Speed of the symmetric eigensolver's bisection stage: every eigenvalue of
// a 400 x 400 tridiagonal matrix (the size of a small CAS-SCF CI matrix),
// random or with repeated values, one index at a time and all of them with
// shared intervals in vector lanes; and of
// inverse iteration on a spectrum that is one cluster (as the CAS-SCF CI
// matrices give it), pipelined and one vector at a time; and the whole
// symmetric solver and its reduction and back-transformation against their
// one-step-at-a-time references.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace {

struct Tridiagonal {
  std::vector<double> d, e, w;
  explicit Tridiagonal(int32_t n) : d(n), e(n, 0.0), w(n) {
    static bool pool = false;  // the bisection takes its scratch from the pool
    if (!pool) kelvane::mem_hook(nullptr, int64_t(16) << 20, 0);
    pool = true;
    uint64_t s = 12345;
    auto next = [&] {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(s >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    };
    for (int32_t i = 0; i < n; ++i) {
      d[i] = next();
      if (i > 0) e[i] = next();
    }
  }
};

// range(1): 0 random elements; 1 three diagonal values repeated over weak
// couplings (eigenvalues in three tight groups, whose searches share most
// of their intervals).
void repeated_values(Tridiagonal& t, int64_t kind) {
  if (kind == 0) return;
  const int32_t n = static_cast<int32_t>(t.d.size());
  for (int32_t i = 0; i < n; ++i) {
    t.d[i] = static_cast<double>(i % 3);
    if (i > 0) t.e[i] *= 1e-9;
  }
}

void BM_TridiagonalEigenvalueOneByOne(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Tridiagonal t(n);
  repeated_values(t, state.range(1));
  for (auto _ : state) {
    for (int32_t k = 0; k < n; ++k)
      t.w[k] = kelvane::la_tridiagonal_eigenvalue(t.d.data(), t.e.data(), n, k);
    benchmark::DoNotOptimize(t.w.data());
  }
}

void BM_TridiagonalEigenvaluesInLanes(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Tridiagonal t(n);
  repeated_values(t, state.range(1));
  for (auto _ : state) {
    kelvane::la_tridiagonal_eigenvalues(t.d.data(), t.e.data(), n, t.w.data());
    benchmark::DoNotOptimize(t.w.data());
  }
}

// All n eigenvectors of a tridiagonal matrix whose eigenvalues but one form
// a single cluster (a first diagonal element of 50 over elements of order
// 1e-2): range(1) 1 for the one-vector-at-a-time reference.
void BM_InverseIterationCluster(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Tridiagonal t(n);
  for (int32_t i = 0; i < n; ++i) t.d[i] *= 1e-2, t.e[i] *= 1e-2;
  t.d[0] = 50.0;
  kelvane::la_tridiagonal_eigenvalues(t.d.data(), t.e.data(), n, t.w.data());
  std::vector<double> V(static_cast<size_t>(n) * n);
  const auto solve = state.range(1) != 0 ? kelvane::la_tridiagonal_eigenvectors_reference
                                         : kelvane::la_tridiagonal_eigenvectors;
  for (auto _ : state) {
    solve(t.d.data(), t.e.data(), t.w.data(), V.data(), n, n, n);
    benchmark::DoNotOptimize(V.data());
  }
}
BENCHMARK(BM_InverseIterationCluster)->ArgsProduct({{400, 1200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseIterationCluster)->Args({3136, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

// Packed symmetric matrices: range(2) 0 random elements in (-1, 1); 1 a
// CI-like matrix, 50 on the diagonal over elements of 1e-3, whose whole
// spectrum is one cluster of the tridiagonal stage.
std::vector<double> packed_matrix(int32_t n, bool ci) {
  Tridiagonal pool(1);  // the stages take their scratch from the pool
  uint64_t s = 2024;
  std::vector<double> A(static_cast<size_t>(n) * (n + 1) / 2);
  for (int32_t i = 0, k = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      const double x = static_cast<double>(s >> 11) * (2.0 / 9007199254740992.0) - 1.0;
      A[k] = ci ? 1e-3 * x + (i == j ? 50.0 : 0.0) : x;
    }
  return A;
}

// range(1): 0 the whole solver, 1 the reduction, 2 the back-transformation
// of all n rows; range(3) 1 for the reference of the same, 2 for the
// reduction's pass one row at a time.
void BM_SymmetricSolverStage(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), stage = static_cast<int32_t>(state.range(1));
  const bool reference = state.range(3) != 0;
  const std::vector<double> A = packed_matrix(n, state.range(2) != 0);
  std::vector<double> work = A, d(n), t(n), e(n), V(static_cast<size_t>(n) * n, 0.5);
  kelvane::la_tridiagonalize_reference(work.data(), d.data(), t.data(), n);
  const std::vector<double> reduced = work;
  for (auto _ : state) {
    if (stage == 2) {
      (reference ? kelvane::la_back_transform_reference : kelvane::la_back_transform)(reduced.data(), V.data(), n,
                                                                                     n, 1);
    } else {
      state.PauseTiming();
      work = A;
      state.ResumeTiming();
      if (stage == 0)
        (reference ? kelvane::la_eigen_symmetric_reference : kelvane::la_eigen_symmetric)(work.data(), V.data(),
                                                                                         e.data(), n);
      else if (state.range(3) == 2)
        kelvane::la_tridiagonalize_rows_reference(work.data(), d.data(), t.data(), n);
      else
        (reference ? kelvane::la_tridiagonalize_reference : kelvane::la_tridiagonalize)(work.data(), d.data(),
                                                                                       t.data(), n);
    }
    benchmark::DoNotOptimize(V.data());
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_SymmetricSolverStage)
    ->ArgsProduct({{400, 1200}, {0, 1, 2}, {0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymmetricSolverStage)
    ->ArgsProduct({{400, 1200}, {0}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymmetricSolverStage)
    ->ArgsProduct({{400, 1200}, {1}, {0, 1}, {2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymmetricSolverStage)
    ->ArgsProduct({{3136}, {1, 2}, {0}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymmetricSolverStage)
    ->ArgsProduct({{3136}, {0}, {1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TridiagonalEigenvalueOneByOne)->ArgsProduct({{400}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TridiagonalEigenvaluesInLanes)->ArgsProduct({{400, 1200}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
