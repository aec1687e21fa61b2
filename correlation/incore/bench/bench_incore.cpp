// Speed of the in-core program's hot loops on synthetic arrays of the sizes
// of real cases: the Coulomb/exchange pass over the stored integrals
// (reported as stored integrals per second), the spin-orbital
// transformation, the RI-MP2 pair loop and the UCI(n) sigma build.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "correlation/incore/incore.h"
#include "correlation/incore/uci/uci.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

void ensure_pool() {
  static bool ready = (kelvane::mem_hook(nullptr, int64_t{12} << 30, 0), true);
  (void)ready;
}

std::vector<double> values(int64_t count, unsigned seed) {
  std::vector<double> v(count);
  unsigned x = seed;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

// Standard output goes to /dev/null while it lives (the routines print).
struct Quiet {
  int saved;
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// One restricted J/K pass; n = 96 is (H2O)4 in cc-pVDZ.
void BM_InCoreJkPass(benchmark::State& state) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int64_t m = tri(n);
  const std::vector<double> G = values(tri(m), 3), D = values(m, 5);
  std::vector<double> J(m), K(m);
  for (auto _ : state) {
    kelvane::icci_build_jk_restricted(J.data(), K.data(), D.data(), G.data(), n);
    benchmark::DoNotOptimize(J.data());
    benchmark::ClobberMemory();
  }
  state.counters["integrals/s"] =
      benchmark::Counter(static_cast<double>(tri(m)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InCoreJkPass)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);

// One first-index sweep (one orbital).
void BM_InCoreFirstIndex(benchmark::State& state) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int64_t m = tri(n);
  const std::vector<double> G = values(tri(m), 7), C = values(n, 9);
  std::vector<double> U(n * m);
  for (auto _ : state) {
    kelvane::icci_transform_first_index(U.data(), C.data(), G.data(), n, 1);
    benchmark::DoNotOptimize(U.data());
  }
  state.counters["integrals/s"] =
      benchmark::Counter(static_cast<double>(tri(m)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InCoreFirstIndex)->Arg(58)->Arg(96)->Unit(benchmark::kMillisecond);

// The spin-orbital transformation of water (5 alpha, 5 beta electrons, no
// frozen core); n = 58 is cc-pVTZ.
void BM_InCoreSpinOrbitalTransform(benchmark::State& state) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(state.range(0)), Na = 5, Nb = 5;
  const int64_t m = tri(n);
  const std::vector<double> G = values(tri(m), 11), H = values(m, 13), Ca = values(int64_t{n} * n, 15),
                            Cb = values(int64_t{n} * n, 17);
  const int32_t No = Na + Nb, Nv = 2 * n - Na - Nb;
  int64_t sizes[9], total = 0;
  kelvane::icci_spin_orbital_sizes(sizes, No, Nv);
  for (int64_t s : sizes) total += s;
  std::vector<double> block(total);
  double* a[9];
  a[0] = block.data();
  for (int k = 1; k < 9; ++k) a[k] = a[k - 1] + sizes[k - 1];
  Quiet quiet;
  for (auto _ : state) {
    double E = 0;
    kelvane::icci_transform_spin_orbital(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], Ca.data(),
                                         Cb.data(), H.data(), G.data(), 0, Na, Nb, n);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_InCoreSpinOrbitalTransform)->Arg(24)->Arg(58)->Unit(benchmark::kMillisecond)->Iterations(1);

// The RI-MP2 pair loop (Q_i T_j^T products) against the 1024^3 multiply.
void BM_InCoreRiMp2(benchmark::State& state) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(state.range(0)), nocc = static_cast<int32_t>(state.range(1));
  const int32_t nfit = static_cast<int32_t>(state.range(2)), nv = n - nocc;
  const int64_t m = tri(n);
  const std::vector<double> B = values(m * nfit, 19), V = values(tri(nfit), 21), C = values(int64_t{n} * n, 23);
  std::vector<double> e(n);
  for (int i = 0; i < n; ++i) e[i] = i < nocc ? -1.0 - i : 1.0 + i;
  Quiet quiet;
  for (auto _ : state) {
    double E = 0;
    kelvane::icci_ri_mp2_energy(B.data(), V.data(), C.data(), e.data(), &E, n, nocc, nfit);
    benchmark::DoNotOptimize(E);
  }
  const double pairs = 0.5 * nocc * (nocc + 1);
  state.counters["pair GFLOP/s"] = benchmark::Counter(2.0 * pairs * nv * nv * nfit * 1e-9,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InCoreRiMp2)->Args({96, 20, 400})->Args({200, 40, 800})->Unit(benchmark::kMillisecond);

void BM_Multiply1024(benchmark::State& state) {
  const int32_t n = 1024;
  const std::vector<double> A = values(int64_t{n} * n, 25), B = values(int64_t{n} * n, 27);
  std::vector<double> C(int64_t{n} * n);
  for (auto _ : state) {
    kelvane::la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, -1, 1, -1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
  state.counters["GFLOP/s"] = benchmark::Counter(2.0 * n * n * n * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Multiply1024)->Unit(benchmark::kMillisecond);

// UCI(n) sigma build: H times one whole vector of the full CI of water in
// 6-31G (5 + 5 occupied and 8 + 8 virtual orbitals, levels up to 10,
// 1,656,369 determinants). Every determinant of a full CI couples to 1 +
// 2 x 40 singles + 2 x 280 same-spin and 1600 alpha-beta doubles: 2241
// matrix elements, the contributions counted.
void BM_UciSigmaBuild(benchmark::State& state) {
  using namespace kelvane;
  ensure_pool();
  const int32_t no = 5, nv = 8, nact = 13, L = static_cast<int32_t>(state.range(0)), n = L;
  const int64_t o = nact * (nact + 1) / 2;
  auto Ha = values(o, 1), Hb = values(o, 2), Raa = values(o * (o + 1) / 2, 3),
       Rbb = values(o * (o + 1) / 2, 4), Rab = values(o * o, 5);
  const UciIntegrals R{Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data()};
  std::vector<int64_t> c(3 * (n + 1)), start((n + 1) * (n + 1));
  const int64_t NK = icci_uci_counts(c.data(), c.data() + n + 1, c.data() + 2 * (n + 1), no, no, nv, nv, n);
  icci_uci_block_offsets(start.data(), no, no, nv, nv, n);
  auto b = values(NK, 6);
  std::vector<double> s(NK);
  for (auto _ : state) {
    icci_uci_sigma_build(b.data(), s.data(), L, R, no, no, nv, nv, start.data(), n);
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["determinants"] = static_cast<double>(NK);
  if (L == 10)
    state.counters["contributions/s"] =
        benchmark::Counter(static_cast<double>(NK) * 2241.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UciSigmaBuild)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
