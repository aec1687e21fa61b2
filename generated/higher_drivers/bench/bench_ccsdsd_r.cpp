// Closed-shell CCSDSD per right-vector pass on random blocks at No = 5,
// Nv = 20 and No = 10, Nv = 50: "ms/pass" of one pass as the driver runs it
// (sigma, Rayleigh quotient and residual, DIIS step over a full history of
// sixteen pairs, Jacobi steps, normalisation), "ms/sigma" of the right sigma
// alone, "ms/left" of the left sigma and "outside" = the share of a pass
// spent outside the sigma (the driver's own vector work). Read beside
// BM_multiply_blocked_1024 of the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "generated/higher_drivers/bench/bench_higher.h"
#include "generated/higher_drivers/ccsdsd_r.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/state_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using Vec = std::vector<double>;

template <class Call>
double ms_of(Call&& call) {
  const auto t0 = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_r_ccsdsd_right_pass(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, K = n1 + n2;
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  Vec blocks[kG9Count];
  for (int k = 0; k < kG9Count; ++k) {
    blocks[k] = bench_support::random_array(size9[k], 11 + k);
    for (double& x : blocks[k]) x *= 0.05;
  }
  for (int i = 0; i < no; ++i) blocks[kG9oo][i + int64_t{no} * i] = -1.0 - 0.1 * i;
  for (int a = 0; a < nv; ++a) blocks[kG9vv][a + int64_t{nv} * a] = 0.5 + 0.05 * a;
  Vec T1 = bench_support::random_array(n1, 3), C2 = bench_support::random_array(n2, 4);
  for (double& x : T1) x *= 0.01;
  for (double& x : C2) x *= 0.01;
  gk_r_amp_t2_symmetrize(C2.data(), no, nv);
  const RExcitedBlocks b{blocks[kG9oo].data(),   blocks[kG9vo].data(),   blocks[kG9vv].data(),
                         blocks[kG9oooo].data(), blocks[kG9vooo].data(), blocks[kG9vvoo].data(),
                         blocks[kG9vovo].data(), blocks[kG9vvvo].data(), blocks[kG9vvvv].data(),
                         T1.data(),              C2.data(),              no,
                         nv};
  Vec X = bench_support::random_array(K, 5), R(K), W2(n2);
  gk_r_amp_t2_symmetrize(X.data() + n1, no, nv);
  // The history and the kernels' scratch.
  mem_hook(nullptr, (StateDiis::doubles(16, K) + 16 * n2) * 8 + (int64_t{64} << 20), 0);
  auto dot = [&](const double* x, const double* y) {
    return gen_r_dot1(x, y, no, nv) + gen_r_dot2(x + n1, y + n1, no, nv);
  };
  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(16, K), "CCSDSD");
  StateDiis diis(sub, 16, K);
  double E = 0.0;
  auto pass = [&](int32_t p) {
    r_ee_right_sigma(b, X.data(), R.data(), W2.data());
    residual_step(X.data(), R.data(), K, dot, p, &E);
    diis.step(X.data(), R.data(), dot, "w: ");
    gk_r_amp_t1_update(X.data(), R.data(), b.Foo, b.Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(X.data() + n1, R.data() + n1, b.Foo, b.Fvv, 0.0, no, nv);
    vec_scale(X.data(), std::sqrt(1.0 / dot(X.data(), X.data())), K);
  };
  // Fill the history so that every timed pass pays for sixteen pairs.
  bench_higher::count_printed([&] {
    for (int32_t p = 0; p < 16; ++p) pass(p);
  }, "w:");
  double pass_ms = 0.0;
  for (auto _ : state) pass_ms += bench_higher::timed_lines([&] { pass(16); }, "w:").ms;
  pass_ms /= static_cast<double>(state.iterations());
  double sigma_ms = 0.0, left_ms = 0.0;
  for (int k = 0; k < 3; ++k) {
    sigma_ms += ms_of([&] { r_ee_right_sigma(b, X.data(), R.data(), W2.data()); }) / 3;
    left_ms += ms_of([&] { r_ee_left_sigma(b, X.data(), R.data(), W2.data()); }) / 3;
  }
  benchmark::DoNotOptimize(R.data());
  gen_frame_release(sub);
  state.counters["ms/pass"] = pass_ms;
  state.counters["ms/sigma"] = sigma_ms;
  state.counters["ms/left"] = left_ms;
  state.counters["outside"] = pass_ms > 0.0 ? 1.0 - sigma_ms / pass_ms : 0.0;
}
BENCHMARK(BM_r_ccsdsd_right_pass)->Args({5, 20})->Args({10, 50})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_multiply_blocked_1024(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
