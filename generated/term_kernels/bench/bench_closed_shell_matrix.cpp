// Closed-shell doubles operators through the blocked multiply. The _mm
// benchmark times, in the same run, the kernel and the seven products it
// hands to la_multiply_blocked (same shapes, same operands), and reports the
// share of the kernel's time spent in them and both multiply-add rates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using kelvane::la_multiply_blocked;

// Each step is a linear congruential update that wraps modulo 2^64. The shift keeps the top 53
// bits, which a double holds exactly, and the scaling maps them to [-1, 1): a shifted value of 0
// gives -1 and 2^52 gives 0. The same n and seed give the same array in every run.
std::vector<double> values(int64_t n, uint64_t seed) {
  std::vector<double> x(n);
  for (int64_t k = 0; k < n; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    x[k] = static_cast<double>(seed >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  return x;
}

// The comma expression makes the static's initialiser call mem_hook on the first entry only. The
// benchmark library may enter a benchmark function several times, for more iterations or other
// arguments, and later entries skip the call.
void ensure_pool() {
  static bool made = (kelvane::mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)made;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_r_ci_r2_t2_mm(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const int64_t no = No, nv = Nv, n4 = no * no * nv * nv;
  const std::vector<double> T2 = values(n4, 1), Foo = values(no * no, 2), Fvv = values(nv * nv, 3);
  const std::vector<double> Roooo = values(no * no * no * no, 4), Rvovo = values(n4, 5), Rvvoo = values(n4, 6);
  const std::vector<double> Rvvvv = values(nv * nv * nv * nv, 7);
  std::vector<double> R2(n4, 0.0), W(n4), P(n4);
  // For No = 10, Nv = 80 these are nov = 800, op = 55 pairs i <= j and vp = 3240 pairs a <= b, so
  // the two ladders run over about half of the No^2 or Nv^2 columns.
  const int32_t nov = No * Nv, op = No * (No + 1) / 2, vp = Nv * (Nv + 1) / 2;
  const double madds = 2.0 * nv * nv * no * no * (nv + no) + 3.0 * double(nov) * nov * nov +
                       double(nv) * nv * nv * nv * op + double(no) * no * no * no * vp;
  double kernel = 0.0, products = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    kelvane::gk_r_ci_r2_t2_mm(R2.data(), T2.data(), Foo.data(), Fvv.data(), Roooo.data(), Rvovo.data(),
                              Rvvoo.data(), Rvvvv.data(), No, Nv);
    kernel += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    // The last argument decides what happens to W: 0.0 overwrites it, 1.0 in the next call adds to
    // it. W and P have n4 elements, enough for the largest shape used here.
    la_multiply_blocked(Fvv.data(), T2.data(), W.data(), Nv, Nv, Nv * No * No, 1, 1, 1, 1.0, 0.0);
    la_multiply_blocked(T2.data(), Foo.data(), W.data(), Nv * Nv * No, No, No, 1, 1, 1, -1.0, 1.0);
    for (int k = 0; k < 3; ++k)
      la_multiply_blocked(Rvvoo.data(), T2.data(), W.data(), nov, nov, nov, -1, 1, 1, 1.0, 0.0);
    la_multiply_blocked(Rvvvv.data(), T2.data(), W.data(), Nv * Nv, Nv * Nv, op, -1, 1, 1, 1.0, 0.0);
    la_multiply_blocked(Roooo.data(), P.data(), W.data(), No * No, No * No, vp, -1, 1, 1, 1.0, 0.0);
    products += seconds_since(t0);
    benchmark::DoNotOptimize(R2.data());
    benchmark::DoNotOptimize(W.data());
  }
  const double n = static_cast<double>(state.iterations());
  // The library's own time covers the kernel and the separate products together, so the counters
  // divide by the two sums kept here. The share compares two separate timings and can therefore
  // pass 1.
  state.counters["kernel_Mmadd_per_s"] = madds * n / kernel * 1e-6;
  state.counters["multiply_Mmadd_per_s"] = madds * n / products * 1e-6;
  state.counters["share_in_multiply"] = products / kernel;
}
BENCHMARK(BM_r_ci_r2_t2_mm)->Args({10, 80})->Args({5, 19})->Unit(benchmark::kMillisecond);

void BM_r_lmp2_r2_pao(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const int64_t no = No, nv = Nv, n4 = no * no * nv * nv;
  const std::vector<double> T2 = values(n4, 1), Foo = values(no * no, 2), Fvv = values(nv * nv, 3),
                            Svv = values(nv * nv, 4);
  std::vector<double> R2(n4, 0.0);
  for (auto _ : state) {
    kelvane::gk_r_lmp2_r2_pao(R2.data(), T2.data(), Foo.data(), Fvv.data(), Svv.data(), No, Nv);
    benchmark::DoNotOptimize(R2.data());
  }
  // For No = 10, Nv = 80 this is 100 * (3072000 + 128000) = 3.2e8 multiply-adds per iteration.
  const double madds = double(no) * no * (6.0 * nv * nv * nv + 2.0 * no * nv * nv);
  state.counters["Mmadd_per_s"] =
      benchmark::Counter(madds * 1e-6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_r_lmp2_r2_pao)->Args({10, 80})->Unit(benchmark::kMillisecond);

}  // namespace
