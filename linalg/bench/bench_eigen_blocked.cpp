// Speed of the full symmetric eigensolvers on a random matrix of the size of
// the CAS(6,6) CI matrix and larger: the Householder-bisection solver
// against the one with the blocked back-transformation, and the stages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/eigen_blocked.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

std::vector<double> random_packed(int32_t n) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t(512) << 20, 0);
  pool = true;
  uint64_t s = 2024;
  std::vector<double> A(static_cast<size_t>(n) * (n + 1) / 2);
  for (double& x : A) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    x = static_cast<double>(s >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  return A;
}

template <void (*Solve)(double*, double*, double*, int32_t)>
void BM_EigenSymmetric(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> A = random_packed(n);
  std::vector<double> work, V(static_cast<size_t>(n) * n), e(n);
  for (auto _ : state) {
    state.PauseTiming();
    work = A;
    state.ResumeTiming();
    Solve(work.data(), V.data(), e.data(), n);
    benchmark::DoNotOptimize(V.data());
  }
}

void BM_EigenStages(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), stage = static_cast<int32_t>(state.range(1));
  std::vector<double> A = random_packed(n), d(n), t(n), w(n), V(static_cast<size_t>(n) * n);
  std::vector<double> R = A;
  la_tridiagonalize(R.data(), d.data(), t.data(), n);
  for (auto _ : state) {
    if (stage == 0) {
      state.PauseTiming();
      std::vector<double> work = A;
      state.ResumeTiming();
      la_tridiagonalize(work.data(), d.data(), t.data(), n);
    } else if (stage == 1) {
      la_tridiagonal_eigen(d.data(), t.data(), w.data(), V.data(), n);
    } else if (stage == 2) {
      la_back_transform_blocked(R.data(), V.data(), n, n);
    } else {
      la_back_transform(R.data(), V.data(), n, n, 1);
    }
    benchmark::DoNotOptimize(V.data());
  }
}

}  // namespace

BENCHMARK_TEMPLATE(BM_EigenSymmetric, kelvane::la_eigen_symmetric)->Arg(400)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EigenSymmetric, kelvane::la_eigen_symmetric_blocked)->Arg(400)->Arg(1200)->Unit(benchmark::kMillisecond);
// Stages: 0 reduction, 1 bisection and inverse iteration, 2 blocked
// back-transformation, 3 one vector at a time.
BENCHMARK(BM_EigenStages)->ArgsProduct({{400, 800, 1200}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
