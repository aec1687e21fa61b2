// Speed of the C6 pair sums of theory DFT_N4: V_i += sum_j K_ij U_j over all
// n(n-1)/2 point pairs (damping order 4), without and with the explicit
// pair gradient. Points: a cloud of a few bohr, so that both the damped and
// the undamped kernel occur. Reported as pairs per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dft/kohn_sham/dft_n4_c6.h"

namespace {

struct Cloud {
  int64_t n;
  std::vector<double> x, y, z, U, V, g;
  std::vector<int32_t> atom;
  explicit Cloud(int64_t size) : n(size), x(size), y(size), z(size), U(size), V(size), g(3 * 20), atom(size) {
    for (int64_t i = 0; i < n; ++i) {
      atom[i] = static_cast<int32_t>(i % 20);
      x[i] = 6.0 * std::sin(0.37 * i) + 0.5 * atom[i];
      y[i] = 5.0 * std::cos(0.53 * i + 1);
      z[i] = 4.0 * std::sin(0.71 * i + 2);
      U[i] = 1e-3 * (1 + std::cos(1.3 * i));
    }
  }
};

void BM_C6PairSum(benchmark::State& state) {
  Cloud c(state.range(0));
  for (auto _ : state) {
    std::fill(c.V.begin(), c.V.end(), 0.0);
    kelvane::dft_c6_pair_sum(c.V.data(), c.U.data(), c.x.data(), c.y.data(), c.z.data(), 1.0, c.n);
    benchmark::DoNotOptimize(c.V.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(c.n) * (c.n - 1) / 2 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_C6PairSum)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_C6PairSumGradient(benchmark::State& state) {
  Cloud c(state.range(0));
  for (auto _ : state) {
    std::fill(c.V.begin(), c.V.end(), 0.0);
    kelvane::dft_c6_pair_sum_gradient(c.V.data(), c.g.data(), c.U.data(), c.x.data(), c.y.data(), c.z.data(),
                                      c.atom.data(), 1.0, c.n);
    benchmark::DoNotOptimize(c.V.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(c.n) * (c.n - 1) / 2 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_C6PairSumGradient)->Arg(4000)->Unit(benchmark::kMillisecond);

// The kernel applied to 3N = 60 columns in one pass (the nuclear-derivative
// and response drivers).
void BM_C6PairSumMulti(benchmark::State& state) {
  Cloud c(state.range(0));
  const int32_t m = 60;
  std::vector<double> U(c.n * m), V(c.n * m);
  for (int64_t k = 0; k < c.n * m; ++k) U[k] = 1e-3 * std::cos(0.1 * k);
  for (auto _ : state) {
    std::fill(V.begin(), V.end(), 0.0);
    kelvane::dft_c6_pair_sum_multi(V.data(), U.data(), c.x.data(), c.y.data(), c.z.data(), 1.0, c.n, m);
    benchmark::DoNotOptimize(V.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(c.n) * (c.n - 1) / 2 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_C6PairSumMulti)->Arg(4000)->Unit(benchmark::kMillisecond);

// The explicit dV/dX and pair Hessian (20 atoms).
void BM_C6PairSumHessian(benchmark::State& state) {
  Cloud c(state.range(0));
  const int64_t n3 = 60;
  std::vector<double> dV(c.n * n3), H(n3 * (n3 + 1) / 2);
  for (auto _ : state) {
    std::fill(c.V.begin(), c.V.end(), 0.0);
    std::fill(dV.begin(), dV.end(), 0.0);
    kelvane::dft_c6_pair_sum_hessian(c.V.data(), dV.data(), H.data(), c.U.data(), c.x.data(), c.y.data(), c.z.data(),
                                     c.atom.data(), 1.0, c.n, 20);
    benchmark::DoNotOptimize(H.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(c.n) * (c.n - 1) / 2 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_C6PairSumHessian)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
