// The fourth-order partition of a molecule of about 100 functions, split by
// the pieces of the drivers: the linear terms of the residual (singles and
// doubles), the triples energy (the No^3 Nv^3 (No + Nv) step) and the
// quadruples product, for the closed-shell flavour (No = 10, Nv = 80) and
// the alpha/beta flavour (5 + 5 occupied, 60 + 60 virtual, the vvvv blocks
// of three spin pairs held at once), beside la_multiply_blocked's rate in
// the same run. The values are random: the work does not depend on them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/mp4_t3_energy_mm.h"
#include "generated/term_kernels/term_kernels.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using bench_support::random_array;
using bench_support::set_rate;

std::vector<double> values(int64_t n, unsigned seed, double scale) {
  std::vector<double> x = random_array(n, seed);
  for (double& v : x) v *= 10 * scale;
  return x;
}

void ensure_pool() {
  static bool made = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)made;
}

// The blocks of one spin case (or of the closed shell) with gapped Fock
// diagonals; `ab` gives the opposite-spin shapes their own arrays.
struct Blocks {
  int64_t o, v, m, n1;
  std::vector<double> Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv, T1, T2, R1, R2;
  Blocks(int32_t no, int32_t nv, unsigned seed) : o(no), v(nv), m(o * o * v * v), n1(o * v) {
    Foo = values(o * o, seed + 1, 0.01), Fvo = values(n1, seed + 2, 0.01), Fvv = values(v * v, seed + 3, 0.01);
    Roooo = values(o * o * o * o, seed + 4, 0.1), Rvooo = values(v * o * o * o, seed + 5, 0.1);
    Rvvoo = values(m, seed + 6, 0.1), Rvovo = values(m, seed + 7, 0.1), Rvvvo = values(v * v * v * o, seed + 8, 0.1);
    Rvvvv = values(v * v * v * v, seed + 9, 0.1);
    T1 = values(n1, seed + 10, 0.01), T2 = values(m, seed + 11, 0.01);
    R1.assign(n1, 0.0), R2.assign(m, 0.0);
    for (int64_t i = 0; i < o; ++i) Foo[i * (o + 1)] = -1.0 - 0.05 * i;
    for (int64_t a = 0; a < v; ++a) Fvv[a * (v + 1)] = 0.5 + 0.05 * a;
  }
};

constexpr int32_t kNo = 10, kNv = 80, kNoU = 5, kNvU = 60;

Blocks& closed() {
  static Blocks b(kNo, kNv, 0);
  return b;
}

// Same-spin blocks of both spins and the opposite-spin blocks (all shapes
// equal since the counts of the two spins are).
struct UBlocks {
  Blocks a{kNoU, kNvU, 100}, b{kNoU, kNvU, 200}, ab{kNoU, kNvU, 300};
};

UBlocks& open() {
  static UBlocks u;
  return u;
}

BENCHMARK(bench_support::multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_r_mp4_linear_terms(benchmark::State& state) {
  Blocks& b = closed();
  for (auto _ : state) {
    gk_r_ci_r1_t1(b.R1.data(), b.T1.data(), nullptr, nullptr, b.Rvovo.data(), b.Rvvoo.data(), kNo, kNv);
    gk_r_ci_r1_t2(b.R1.data(), b.T2.data(), b.Fvo.data(), b.Rvooo.data(), b.Rvvvo.data(), kNo, kNv);
    gk_r_ci_r2_t1(b.R2.data(), b.T1.data(), b.Fvo.data(), b.Rvooo.data(), b.Rvvvo.data(), kNo, kNv);
    gk_r_ci_r2_t2(b.R2.data(), b.T2.data(), nullptr, nullptr, b.Roooo.data(), b.Rvovo.data(), b.Rvvoo.data(),
                  b.Rvvvv.data(), kNo, kNv);
  }
}
BENCHMARK(BM_r_mp4_linear_terms)->Unit(benchmark::kMillisecond);

// Rates count No^3 Nv^3 (No + Nv) multiply-adds per call (spin orbitals
// for the alpha/beta flavour): the size of the step, not the work a kernel
// does. The element-wise kernel and the one through matrix products (the
// form the closed-shell driver calls).
template <void (*kernel)(const double*, const double*, const double*, const double*, const double*, const double*,
                         const double*, const double*, double*, int32_t, int32_t)>
void BM_r_mp4_triples_energy(benchmark::State& state) {
  ensure_pool();
  Blocks& b = closed();
  double e = 0.0;
  for (auto _ : state)
    kernel(b.T1.data(), b.T2.data(), b.Fvo.data(), b.Foo.data(), b.Fvv.data(), b.Rvvoo.data(), b.Rvooo.data(),
           b.Rvvvo.data(), &e, kNo, kNv);
  benchmark::DoNotOptimize(e);
  const double o = kNo, v = kNv;
  set_rate(state, o * o * o * v * v * v * (o + v));
  // The matrix-product form does ten products per occupied triple i <= j:
  // five Nv^2 x Nv x Nv and five Nv^2 x No x Nv.
  state.counters["products Mmadd/s"] = benchmark::Counter(
      o * o * (o + 1) / 2 * (5 * v * v * v * v + 5 * v * v * v * o) * 1e-6 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_r_mp4_triples_energy<gk_r_mp4_t3_energy>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_r_mp4_triples_energy<gk_r_mp4_t3_energy_mm>)->Unit(benchmark::kMillisecond);

// The spin-orbital flavour (the open-shell S_MP4): element-wise and through
// matrix products, 6 occupied and 30 virtual spin orbitals.
template <void (*kernel)(const double*, const double*, const double*, const double*, const double*, const double*,
                         const double*, const double*, double*, int32_t, int32_t)>
void BM_s_mp4_triples_energy(benchmark::State& state) {
  ensure_pool();
  constexpr int32_t kNoS = 6, kNvS = 30;
  static Blocks b(kNoS, kNvS, 400);
  double e = 0.0;
  for (auto _ : state)
    kernel(b.T1.data(), b.T2.data(), b.Fvo.data(), b.Foo.data(), b.Fvv.data(), b.Rvvoo.data(), b.Rvooo.data(),
           b.Rvvvo.data(), &e, kNoS, kNvS);
  benchmark::DoNotOptimize(e);
  const double o = kNoS, v = kNvS;
  set_rate(state, o * o * o * v * v * v * (o + v));
}
BENCHMARK(BM_s_mp4_triples_energy<gk_s_mp4_t3_energy>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_s_mp4_triples_energy<gk_s_mp4_t3_energy_mm>)->Unit(benchmark::kMillisecond);

void BM_r_mp4_quadruples(benchmark::State& state) {
  ensure_pool();
  Blocks& b = closed();
  for (auto _ : state) gk_r_cc_r2_x2y2(b.R2.data(), b.T2.data(), b.T2.data(), b.Rvvoo.data(), 1.0, kNo, kNv);
}
BENCHMARK(BM_r_mp4_quadruples)->Unit(benchmark::kMillisecond);

void BM_u_mp4_linear_terms(benchmark::State& state) {
  UBlocks& u = open();
  Blocks &a = u.a, &b = u.b, &x = u.ab;
  for (auto _ : state) {
    gk_u_ci_r1_t1(a.R1.data(), b.R1.data(), a.T1.data(), b.T1.data(), nullptr, nullptr, nullptr, nullptr,
                  a.Rvovo.data(), b.Rvovo.data(), x.Rvvoo.data(), kNoU, kNoU, kNvU, kNvU);
    gk_u_ci_r1_t2(a.R1.data(), b.R1.data(), a.T2.data(), b.T2.data(), x.T2.data(), a.Fvo.data(), b.Fvo.data(),
                  a.Rvooo.data(), b.Rvooo.data(), x.Rvooo.data(), x.Rvooo.data(), a.Rvvvo.data(), b.Rvvvo.data(),
                  x.Rvvvo.data(), x.Rvvvo.data(), kNoU, kNoU, kNvU, kNvU);
    gk_u_ci_r2_t1(a.R2.data(), b.R2.data(), x.R2.data(), a.T1.data(), b.T1.data(), a.Fvo.data(), b.Fvo.data(),
                  a.Rvooo.data(), b.Rvooo.data(), x.Rvooo.data(), x.Rvooo.data(), a.Rvvvo.data(), b.Rvvvo.data(),
                  x.Rvvvo.data(), x.Rvvvo.data(), kNoU, kNoU, kNvU, kNvU);
    gk_u_ci_r2_t2(a.R2.data(), b.R2.data(), x.R2.data(), a.T2.data(), b.T2.data(), x.T2.data(), nullptr, nullptr,
                  nullptr, nullptr, a.Roooo.data(), b.Roooo.data(), x.Roooo.data(), a.Rvovo.data(), b.Rvovo.data(),
                  x.Rvovo.data(), x.Rvovo.data(), x.Rvvoo.data(), a.Rvvvv.data(), b.Rvvvv.data(), x.Rvvvv.data(),
                  kNoU, kNoU, kNvU, kNvU);
  }
}
BENCHMARK(BM_u_mp4_linear_terms)->Unit(benchmark::kMillisecond);

// The element-wise kernel and the one through matrix products (the form
// the alpha/beta driver calls).
using UTriples = void (*)(const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, const double*, const double*, double*, int32_t, int32_t,
                          int32_t, int32_t);
template <UTriples kernel>
void BM_u_mp4_triples_energy(benchmark::State& state) {
  ensure_pool();
  UBlocks& u = open();
  Blocks &a = u.a, &b = u.b, &x = u.ab;
  double e = 0.0;
  for (auto _ : state)
    kernel(a.T1.data(), b.T1.data(), a.T2.data(), b.T2.data(), x.T2.data(), a.Fvo.data(), b.Fvo.data(),
           a.Foo.data(), b.Foo.data(), a.Fvv.data(), b.Fvv.data(), a.Rvvoo.data(), b.Rvvoo.data(),
           x.Rvvoo.data(), a.Rvooo.data(), b.Rvooo.data(), x.Rvooo.data(), x.Rvooo.data(), a.Rvvvo.data(),
           b.Rvvvo.data(), x.Rvvvo.data(), x.Rvvvo.data(), &e, kNoU, kNoU, kNvU, kNvU);
  benchmark::DoNotOptimize(e);
  const double o = 2 * kNoU, v = 2 * kNvU;  // spin orbitals
  set_rate(state, o * o * o * v * v * v * (o + v));
  // The matrix-product form: six products per ordered occupied triple of
  // one spin (three Nv^2 x Nv x Nv, three Nv^2 x No x Nv) and ten per triple
  // of each mixed case (five of each shape).
  const double n = kNoU, w = kNvU;
  state.counters["products Mmadd/s"] =
      benchmark::Counter((2 * 3 + 2 * 5) * n * n * n * (w * w * w * w + w * w * w * n) * 1e-6 *
                             static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_u_mp4_triples_energy<gk_u_mp4_t3_energy>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_u_mp4_triples_energy<gk_u_mp4_t3_energy_mm>)->Unit(benchmark::kMillisecond);

void BM_u_mp4_quadruples(benchmark::State& state) {
  ensure_pool();
  UBlocks& u = open();
  Blocks &a = u.a, &b = u.b, &x = u.ab;
  for (auto _ : state)
    gk_u_cc_r2_x2y2(a.R2.data(), b.R2.data(), x.R2.data(), a.T2.data(), b.T2.data(), x.T2.data(), a.T2.data(),
                    b.T2.data(), x.T2.data(), a.Rvvoo.data(), b.Rvvoo.data(), x.Rvvoo.data(), 1.0, kNoU, kNoU, kNvU,
                    kNvU);
}
BENCHMARK(BM_u_mp4_quadruples)->Unit(benchmark::kMillisecond);

}  // namespace
