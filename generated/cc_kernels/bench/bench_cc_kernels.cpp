// Coupled-cluster term kernels beside la_multiply_blocked's rate at 1024^3
// in the same run: seconds per call and multiply-adds per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

std::vector<double> values(int64_t n, uint64_t seed) {
  std::vector<double> x(n);
  for (int64_t k = 0; k < n; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    x[k] = static_cast<double>(seed >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  return x;
}

void ensure_pool() {
  static bool made = (kelvane::mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)made;
}

void BM_la_multiply_blocked_1024(benchmark::State& state) {
  const int32_t n = 1024;
  const std::vector<double> A = values(int64_t{n} * n, 1), B = values(int64_t{n} * n, 2);
  std::vector<double> C(int64_t{n} * n);
  for (auto _ : state) kelvane::la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  state.counters["madds/s"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_la_multiply_blocked_1024)->Unit(benchmark::kMillisecond);

// Trilinear doubles terms: W (No^4 Nv^2), the ring intermediates (No^3 Nv^3
// each) and the output pass (No^3 Nv^3 ring sums, No^4 Nv^2 ladder).
template <void (*Kernel)(double*, const double*, const double*, const double*, double, int32_t, int32_t), int Rings>
void BM_cc_r2_x2y2(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const double no = No, nv = Nv;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  const std::vector<double> X2 = values(n, 3), Z2 = values(n, 4);
  std::vector<double> R2(n, 0.0);
  for (auto _ : state) Kernel(R2.data(), X2.data(), X2.data(), Z2.data(), 1.0, No, Nv);
  const double madds = 2 * no * no * no * no * nv * nv + Rings * no * no * no * nv * nv * nv;
  state.counters["madds/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cc_r2_x2y2<kelvane::gk_s_cc_r2_x2y2, 5>)->Args({20, 120})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_cc_r2_x2y2<kelvane::gk_r_cc_r2_x2y2, 11>)->Args({10, 80})->Iterations(1)->Unit(benchmark::kSecond);

// Doubles terms with one singles factor: the Rvvvo ring (No^3 Nv^3) and Zv
// (No^3 Nv^3) steps lead, the Rvooo steps cost No^4 Nv^2.
template <void (*Kernel)(double*, const double*, const double*, const double*, const double*, const double*, double,
                         int32_t, int32_t),
          int Rings>
void BM_cc_r2_t1x2(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const double no = No, nv = Nv;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  const std::vector<double> T1 = values(int64_t{No} * Nv, 3), X2 = values(n, 4), Fvo = values(int64_t{No} * Nv, 5);
  const std::vector<double> Rvooo = values(int64_t{No} * No * No * Nv, 6), Rvvvo = values(int64_t{Nv} * Nv * Nv * No, 7);
  std::vector<double> R2(n, 0.0);
  for (auto _ : state)
    Kernel(R2.data(), T1.data(), X2.data(), Fvo.data(), Rvooo.data(), Rvvvo.data(), 1.0, No, Nv);
  const double madds = Rings * no * no * no * nv * nv * nv + 6 * no * no * no * no * nv * nv;
  state.counters["madds/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cc_r2_t1x2<kelvane::gk_s_cc_r2_t1x2, 6>)->Args({20, 120})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_cc_r2_t1x2<kelvane::gk_r_cc_r2_t1x2, 9>)->Args({10, 80})->Iterations(1)->Unit(benchmark::kSecond);

// The unrestricted member at equal alpha and beta counts (the spin blocks of
// the spin-orbital case No = 2 Noa, Nv = 2 Nva): per spin-count cubes, 26
// No^3 Nv^3 steps (W rings and Zv) and about 26 No^4 Nv^2 (Zo, Y and the
// Rvooo output terms).
void BM_u_cc_r2_t1x2(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const double no = No, nv = Nv;
  const int64_t o = No, v = Nv, n2 = o * o * v * v, n1 = o * v, nvooo = v * o * o * o, nvvvo = v * v * v * o;
  const std::vector<double> T1a = values(n1, 3), T1b = values(n1, 13), Xaa = values(n2, 4), Xbb = values(n2, 14),
                            Xab = values(n2, 24), Fa = values(n1, 5), Fb = values(n1, 15);
  std::vector<std::vector<double>> vooo, vvvo;
  for (uint64_t k = 0; k < 4; ++k) vooo.push_back(values(nvooo, 30 + k)), vvvo.push_back(values(nvvvo, 40 + k));
  std::vector<double> Raa(n2, 0.0), Rbb(n2, 0.0), Rab(n2, 0.0);
  for (auto _ : state)
    kelvane::gk_u_cc_r2_t1x2(Raa.data(), Rbb.data(), Rab.data(), T1a.data(), T1b.data(), Xaa.data(), Xbb.data(),
                             Xab.data(), Fa.data(), Fb.data(), vooo[0].data(), vooo[1].data(), vooo[2].data(),
                             vooo[3].data(), vvvo[0].data(), vvvo[1].data(), vvvo[2].data(), vvvo[3].data(), 1.0, No, No,
                             Nv, Nv);
  const double madds = 26 * no * no * no * nv * nv * nv + 26 * no * no * no * no * nv * nv;
  state.counters["madds/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_u_cc_r2_t1x2)->Args({10, 60})->Iterations(1)->Unit(benchmark::kSecond);

// Fourth power of the singles: the per-pair two-step contractions, No^3 Nv^2
// and No^4 Nv each (six of the first kind, four of the second, in S).
template <void (*Kernel)(double*, const double*, const double*, const double*, double, int32_t, int32_t)>
void BM_cc_r2_t1pow(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const double no = No, nv = Nv;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  const std::vector<double> T = values(int64_t{No} * Nv, 3), U = values(int64_t{No} * Nv, 4), V = values(n, 5);
  std::vector<double> R2(n, 0.0);
  for (auto _ : state) Kernel(R2.data(), T.data(), U.data(), V.data(), 1.0, No, Nv);
  const double madds = 8 * no * no * no * nv * nv + 6 * no * no * no * no * nv;
  state.counters["madds/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cc_r2_t1pow<kelvane::gk_s_cc_r2_t1pow>)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cc_r2_t1pow<kelvane::gk_r_cc_r2_t1pow>)->Args({10, 80})->Unit(benchmark::kMillisecond);

// Singles terms with three singles factors: building W (No^3 Nv^2, twice per
// pass) and the per-pair step (No^3 Nv^2 + No^4 Nv) lead.
template <void (*Kernel)(double*, const double*, const double*, const double*, const double*, double, int32_t,
                         int32_t)>
void BM_cc_r1_t1t1x2y2(benchmark::State& state) {
  ensure_pool();
  const int32_t No = static_cast<int32_t>(state.range(0)), Nv = static_cast<int32_t>(state.range(1));
  const double no = No, nv = Nv;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  const std::vector<double> T1 = values(int64_t{No} * Nv, 3), U1 = values(int64_t{No} * Nv, 4);
  const std::vector<double> X2 = values(n, 5), Y2 = values(n, 6);
  std::vector<double> R1(int64_t{No} * Nv, 0.0);
  for (auto _ : state) Kernel(R1.data(), T1.data(), U1.data(), X2.data(), Y2.data(), 1.0, No, Nv);
  const double madds = 2 * (2 * no * no * no * nv * nv + no * no * no * nv * nv + no * no * no * no * nv);
  state.counters["madds/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cc_r1_t1t1x2y2<kelvane::gk_s_cc_r1_t1t1x2y2>)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cc_r1_t1t1x2y2<kelvane::gk_r_cc_r1_t1t1x2y2>)->Args({10, 80})->Unit(benchmark::kMillisecond);

}  // namespace
