// Speed of the one- and two-electron block kernels of the general CI sigma build on
// slices of water cc-pVDZ's shape (m = 15 and 32 external orbitals, c = 8
// internal orbitals), beside the gathers that cut the blocks once per sigma.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_external_kernels.h"
#include "correlation/gci/gci_kernels.h"
#include "correlation/gci/gci_two_electron_kernels.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The static flag lets mem_hook run once per process, although each benchmark calls this function
// before it touches the library.
void ensure_runtime() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{1} << 28, 0);
  ready = true;
}

// Holds the integrals and the blocks cut from them for one m. Internal orbitals take indexes 0 to
// c - 1 and external ones start at c, so m = 15 means 23 orbitals in all.
struct Setup {
  int c = 8, m;
  ci_oracle::Integrals x;
  std::vector<double> fov, fvv, jov, kov, jvv, kvv, y, xs, y1, x1;
  // The literal 8 has to equal the default of c, because the cuts below address orbitals up to c +
  // m - 1 in x.
  explicit Setup(int m_) : m(m_), x(ci_oracle::random_integrals(8 + m_, 3)) {
    fov.resize(c * m);
    fvv.resize(m * m);
    jov.resize(c * c * m);
    kov.resize(c * c * m);
    jvv.resize(c * m * m);
    kvv.resize(c * m * m);
    // The two offsets choose the block: 0 and c give internal by external, c and c give external
    // by external. The Coulomb and exchange arrays are c times as large as the matching
    // one-electron block, for example 8 * 15 * 15 = 1800 values in jvv.
    gci_cut_one_electron_block(fov.data(), x.h.data(), 0, c, c, m);
    gci_cut_one_electron_block(fvv.data(), x.h.data(), c, c, m, m);
    gci_gather_coulomb_exchange(jov.data(), kov.data(), x.v.data(), c, 0, m, c, c);
    gci_gather_coulomb_exchange(jvv.data(), kvv.data(), x.v.data(), c, c, m, m, c);
    y.assign(m * m, 0.0);
    xs.assign(m * m, 0.5);
    y1.assign(m, 0.0);
    x1.assign(m, 0.25);
  }
};

// Both lists have four entries, all below c = 8; they share 0 and 1 and differ in the other two.
const int32_t kLs[] = {0, 1, 2, 3}, kLo[] = {0, 1, 4, 5};

void apply_fock_square(benchmark::State& state) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    gci_apply_fock_square(s.y.data(), s.xs.data(), s.fvv.data(), s.jvv.data(), s.kvv.data(), kLs, kLo, 4, 4, s.c, s.m);
    // Makes the result count as used, so the compiler cannot drop the kernel's work.
    benchmark::DoNotOptimize(s.y.data());
  }
  // Counts 2 m^3 items per call, which is 6750 for m = 15 and 65536 for m = 32.
  state.SetItemsProcessed(state.iterations() * int64_t{s.m} * s.m * s.m * 2);
}

void couple_fock_vector_triangle(benchmark::State& state) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    gci_couple_fock_vector_triangle(s.y1.data(), s.y.data(), s.x1.data(), s.xs.data(), s.fov.data(), s.jov.data(),
                                    s.kov.data(), kLs, kLo, 2, -1, 4, 4, s.c, s.m);
    benchmark::DoNotOptimize(s.y.data());
  }
  // Items are the pairs of a strict triangle, m (m - 1) / 2, or 105 for m = 15. This rate is
  // therefore not comparable with the m^3 counts of the other kernels.
  state.SetItemsProcessed(state.iterations() * int64_t{s.m} * (s.m - 1) / 2);
}

void gather_exchange_block(benchmark::State& state) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  std::vector<double> block(int64_t{s.c} * s.c * s.m * s.m);
  for (auto _ : state) {
    gci_gather_integral_block(block.data(), s.x.v.data(), s.c, s.c, 0, 0, s.m, s.m, s.c, s.c, 1);
    benchmark::DoNotOptimize(block.data());
  }
  // One item is one entry of the block, 8 * 8 * 15 * 15 = 14400 for m = 15.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}

// The m^3 products of the external-replacement kernels, one pair of
// configurations per call.
void two_electron(benchmark::State& state, int kind) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  const int64_t mm = int64_t{s.m} * s.m;
  // rc and rx have two internal and two external indexes, while rv has one internal and three
  // external and grows as m^3: at m = 32 it takes 8 * 32768 = 262144 doubles. All three are
  // gathered before the loop and stay out of the timing.
  std::vector<double> rc(int64_t{s.c} * s.c * mm), rx(rc.size()), rv(int64_t{s.c} * mm * s.m);
  gci_gather_integral_block(rc.data(), s.x.v.data(), s.c, s.c, 0, 0, s.m, s.m, s.c, s.c, 0);
  gci_gather_integral_block(rx.data(), s.x.v.data(), s.c, s.c, 0, 0, s.m, s.m, s.c, s.c, 1);
  gci_gather_integral_block(rv.data(), s.x.v.data(), s.c, s.c, s.c, 0, s.m, s.m, s.m, s.c, 0);
  // These are m by m, unlike the members of the same names in Setup, which have length m.
  std::vector<double> y1(mm, 0.0), x1(mm, 0.3);
  for (auto _ : state) {
    if (kind == 0) gci_couple_oovv_square_a(y1.data(), s.y.data(), x1.data(), s.xs.data(), rc.data(), rx.data(), 1, 3, -1, s.c, s.m);
    if (kind == 1) gci_couple_oovv_same_triangle(y1.data(), s.y.data(), x1.data(), s.xs.data(), rc.data(), rx.data(), 1, 3, -1, s.c, s.m);
    if (kind == 2) gci_couple_ovvv_vector_square(y1.data(), s.y.data(), x1.data(), s.xs.data(), rv.data(), 2, -1, s.c, s.m);
    benchmark::DoNotOptimize(s.y.data());
  }
  // The triangle kernel is counted as m^3 items and the other two as 4 m^3, so for m = 15 a call
  // adds 3375 or 13500.
  state.SetItemsProcessed(state.iterations() * mm * s.m * (kind == 1 ? 1 : 4));
}
void oovv_square_a(benchmark::State& state) { two_electron(state, 0); }
void oovv_same_triangle(benchmark::State& state) { two_electron(state, 1); }
void ovvv_vector_square(benchmark::State& state) { two_electron(state, 2); }

// The all-external term on a class block of 64 configurations.
void vvvv(benchmark::State& state, bool square) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  const int64_t nconf = 64, mm = int64_t{s.m} * s.m;
  std::vector<double> x(nconf * mm, 0.5), y(nconf * mm, 0.0);
  for (auto _ : state) {
    if (square) gci_apply_vvvv_square(y.data(), x.data(), s.x.v.data(), s.c, s.m, nconf);
    else gci_apply_vvvv_triangle(y.data(), x.data(), s.x.v.data(), s.c, s.m, nconf);
    benchmark::DoNotOptimize(y.data());
  }
  // t is the number of external pairs, and the work is counted as 2 t^2 per configuration. With m
  // = 15, t is 225 for the square and 105 for the triangle, giving 6480000 and 1411200 items per
  // call.
  const int64_t t = square ? mm : int64_t{s.m} * (s.m - 1) / 2;
  state.SetItemsProcessed(state.iterations() * nconf * t * t * 2);
}
void vvvv_square(benchmark::State& state) { vvvv(state, true); }
void vvvv_triangle(benchmark::State& state) { vvvv(state, false); }

// The argument reaches the function as state.range(0) and becomes m.
BENCHMARK(vvvv_square)->Arg(15)->Arg(32);
BENCHMARK(vvvv_triangle)->Arg(15)->Arg(32);
BENCHMARK(oovv_square_a)->Arg(15)->Arg(32);
BENCHMARK(oovv_same_triangle)->Arg(15)->Arg(32);
BENCHMARK(ovvv_vector_square)->Arg(15)->Arg(32);
BENCHMARK(apply_fock_square)->Arg(15)->Arg(32);
BENCHMARK(couple_fock_vector_triangle)->Arg(15)->Arg(32);
BENCHMARK(gather_exchange_block)->Arg(15)->Arg(32);

}  // namespace
