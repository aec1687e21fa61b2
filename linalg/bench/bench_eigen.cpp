// Speed of the symmetric eigensolver's bisection stage: every eigenvalue of
// a random 400 x 400 tridiagonal matrix (the size of a small CAS-SCF CI
// matrix), one index at a time and all of them in vector lanes; and of
// inverse iteration on a spectrum that is one cluster (as the CAS-SCF CI
// matrices give it), pipelined and one vector at a time.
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

void BM_TridiagonalEigenvalueOneByOne(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Tridiagonal t(n);
  for (auto _ : state) {
    for (int32_t k = 0; k < n; ++k)
      t.w[k] = kelvane::la_tridiagonal_eigenvalue(t.d.data(), t.e.data(), n, k);
    benchmark::DoNotOptimize(t.w.data());
  }
}

void BM_TridiagonalEigenvaluesInLanes(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Tridiagonal t(n);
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

BENCHMARK(BM_TridiagonalEigenvalueOneByOne)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TridiagonalEigenvaluesInLanes)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
