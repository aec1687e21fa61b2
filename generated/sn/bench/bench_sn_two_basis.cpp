// Speed of the spin-orbital two-basis methods at the sizes of water
// cc-pVDZ with the oxygen 1s frozen (N = 48, Nc 2, No 8, Nv = Nu = 38):
// the set-up's antisymmetrised four-index blocks (done once per run), one
// CCSD pass of the inner-space terms and one CCD pass, and the dual
// virtuals, beside the blocked matrix multiply of the same run.
// Counter "Mmadd/s": million multiply-adds per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/sn/sn_full_space.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using bench_support::random_array;

// The three orbital ranges have to fill the basis, 2 + 8 + 38 = 48, because the set-up benchmark
// reads its virtual rows from row kNc + kNo to the end of a 48-row matrix.
constexpr int32_t kN = 48, kNc = 2, kNo = 8, kNv = 38, kNu = 38;

void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// Google Benchmark may enter a benchmark function several times while it settles the iteration
// count, and several benchmarks here call this, so the static flag limits mem_hook to one call per
// process.
void pool() {
  static bool made = false;
  if (!made) mem_hook(nullptr, int64_t{512} << 20, 0);
  made = true;
}

// The blocks of the CCSD&MP2 set-up: vvoo, oooo, uuuu, uouo, uuoo, uooo, uuuo.
void BM_sn_setup_blocks(benchmark::State& state) {
  pool();
  const int64_t N = kN;
  const std::vector<double> V = random_array(N * N * N * N, 1), C = random_array(N * N, 2);
  // Orbitals are rows of N doubles in the order core, occupied, virtual: Co starts at 2 * 48 = 96
  // and Cv at 96 + 8 * 48 = 480, which leaves 1824 = 38 * 48 doubles for the virtual rows.
  const double* Co = C.data() + kNc * N;
  const double* Cv = Co + kNo * N;
  // Sized for the largest block, uuuu with 38^4 = 2085136 doubles, so that one buffer serves all
  // seven.
  std::vector<double> out(static_cast<size_t>(int64_t{kNu} * kNu * kNu * kNu));
  struct Block {
    const double *c1, *c2, *c3, *c4;
    int32_t m1, m2, m3, m4;
  };
  // With kNu equal to kNv the vvoo and uuoo entries are the same transform; both stay in the list,
  // so that work is timed twice per iteration.
  const Block blocks[] = {{Cv, Cv, Co, Co, kNv, kNv, kNo, kNo}, {Co, Co, Co, Co, kNo, kNo, kNo, kNo},
                          {Cv, Cv, Cv, Cv, kNu, kNu, kNu, kNu}, {Cv, Co, Cv, Co, kNu, kNo, kNu, kNo},
                          {Cv, Cv, Co, Co, kNu, kNu, kNo, kNo}, {Cv, Co, Co, Co, kNu, kNo, kNo, kNo},
                          {Cv, Cv, Cv, Co, kNu, kNu, kNu, kNo}};
  for (auto _ : state) {
    for (const Block& b : blocks)
      oo_transform_four_index(out.data(), V.data(), b.c1, b.c2, b.c3, b.c4, kN, b.m1, b.m2, b.m3, b.m4, 1, 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_sn_setup_blocks)->Unit(benchmark::kMillisecond);

// Operands of both inner passes, built before the timed loop. The random blocks carry no
// permutational symmetry, so only their sizes are meaningful, not the numbers computed from them.
struct Inner {
  std::vector<double> R1, R2u, tau, T1, T2u, Foo, Fuu, Fuo, Roooo, Ruouo, Ruooo, Ruuuo, Ruuuu, Ruuoo;
  Inner() {
    const int64_t o = kNo, u = kNu;
    // These three start at zero, since resize value-initialises new elements.
    R1.resize(u * o), R2u.resize(u * u * o * o), tau.resize(u * u * o * o);
    T1 = random_array(u * o, 3), T2u = random_array(u * u * o * o, 4), Foo = random_array(o * o, 5);
    Fuu = random_array(u * u, 6), Fuo = random_array(u * o, 7), Roooo = random_array(o * o * o * o, 8);
    Ruouo = random_array(u * o * u * o, 9), Ruooo = random_array(u * o * o * o, 10);
    Ruuuo = random_array(u * u * u * o, 11), Ruuuu = random_array(u * u * u * u, 12);
    Ruuoo = random_array(u * u * o * o, 13);
  }
};

void BM_sn_ccsd_inner_pass(benchmark::State& state) {
  pool();
  Inner a;
  for (auto _ : state) {
    // The arrays are not reset between iterations, so each pass starts from whatever the previous
    // one left in them.
    benchmark::DoNotOptimize(oo_sn_ccsd_inner_terms(a.R1.data(), a.R2u.data(), a.tau.data(), a.T1.data(),
                                                    a.T2u.data(), a.Foo.data(), a.Fuu.data(), a.Fuo.data(),
                                                    a.Roooo.data(), a.Ruouo.data(), a.Ruooo.data(), a.Ruuuo.data(),
                                                    a.Ruuuu.data(), a.Ruuoo.data(), kNo, kNu));
  }
}
BENCHMARK(BM_sn_ccsd_inner_pass)->Unit(benchmark::kMillisecond);

void BM_sn_ccd_inner_pass(benchmark::State& state) {
  pool();
  Inner a;
  for (auto _ : state) {
    oo_sn_ccd_inner_terms(a.R2u.data(), a.T2u.data(), a.Roooo.data(), a.Ruouo.data(), a.Ruuuu.data(),
                          a.Ruuoo.data(), kNo, kNu);
    benchmark::DoNotOptimize(a.R2u.data());
  }
}
BENCHMARK(BM_sn_ccd_inner_pass)->Unit(benchmark::kMillisecond);

void BM_sn_dual_virtuals(benchmark::State& state) {
  pool();
  const int64_t N = kN;
  std::vector<double> C(N * N, 0.0), F = random_array(N * N, 14), S(N * N, 0.0), Cv(N * kNv), ev(kNv);
  // Unit orbitals and a unit overlap satisfy C S C^T = 1.
  for (int64_t p = 0; p < N; ++p) C[p * N + p] = S[p * N + p] = 1.0;
  // Mirrors the lower triangle of the random matrix to make F symmetric: for p = 2, q = 1, element
  // 50 takes the value of element 97.
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q < p; ++q) F[q * N + p] = F[p * N + q];
  for (auto _ : state) {
    // Both bases are the same here, hence S and kN passed twice; 48 - 10 occupied rows leave the
    // 38 virtuals for which Cv and ev are sized.
    oo_build_dual_virtuals(Cv.data(), ev.data(), C.data(), F.data(), S.data(), S.data(), kN, kN, kNc + kNo);
    benchmark::DoNotOptimize(Cv.data());
  }
}
BENCHMARK(BM_sn_dual_virtuals)->Unit(benchmark::kMillisecond);

}  // namespace
