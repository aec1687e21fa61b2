// Speed of the symmetric eigensolver's bisection stage: every eigenvalue of
// a random 400 x 400 tridiagonal matrix (the size of a small CAS-SCF CI
// matrix), one index at a time and all of them in vector lanes.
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

BENCHMARK(BM_TridiagonalEigenvalueOneByOne)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TridiagonalEigenvaluesInLanes)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
