// Speed of the unrestricted orbital-optimised CC02C stages at N = 24 and 48
// (random orthonormal orbitals, Nc = 1, Noa = 4, Nob = 3): the energy and
// gradient stage of one joint-loop iteration, one response iteration (the
// transposed product on blocks formed once per loop), the whole product
// stage with its transformations for both flags, the density stage, and
// the transformations alone for the share they take; beside the blocked
// matrix multiply of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/un/un_stages.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using bench_support::random_array;

// These fix the occupied counts for each benchmark here, and the virtual counts follow from N: N =
// 24 leaves 24 - 1 - 4 = 19 alpha and 24 - 1 - 3 = 20 beta virtuals. N must stay above 5, or the
// alpha virtual blocks come out empty or with a negative size.
constexpr int32_t kNc = 1, kNoa = 4, kNob = 3;

void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// One system of N functions: H, V, orthonormal orbitals of both spins,
// amplitudes, a multiplier set and a residual set.
struct System {
  int32_t N;
  // Length in doubles of one whole set of nine blocks; T, Z and R each have this length and share
  // one layout.
  int64_t set;
  std::vector<double> H, V, Ca, Cb, T, Z, R, F, D, P;
  // Start of block k (0 to 8) in T, Z or R. H, V, F, D and P do not follow these offsets and must
  // not be passed here.
  double* at(std::vector<double>& v, int k) const { return v.data() + offsets[k]; }
  // Ten entries for nine blocks: block k spans offsets[k] to offsets[k + 1], and the last entry is
  // the total.
  int64_t offsets[10];
  explicit System(int32_t n) : N(n) {
    static bool made = false;
    // Each benchmark call builds a new System, and the library may call a function several times
    // per size, so the static flag limits this set-up to the first System of the process.
    if (!made) mem_hook(nullptr, int64_t{1} << 30, 0);
    made = true;
    const int64_t n2 = int64_t{N} * N;
    H = random_array(n2, 1);
    // V and P hold N^4 doubles each: at N = 48 that is 5308416 values, about 42 MB apiece, so they
    // dominate the memory of a System.
    V = random_array(n2 * n2, 2);
    Ca.assign(n2, 0.0);
    // The identity is an orthonormal start, with function p of orbital p at p * N + p; the
    // rotations below then mix the orbitals.
    for (int64_t p = 0; p < N; ++p) Ca[p * N + p] = 1.0;
    Cb = Ca;
    const std::vector<double> K = random_array(n2, 3), L = random_array(n2, 4);
    // Orbitals are contiguous runs of N values, so adding 4 * N points at the fifth one: the first
    // 4 are rotated against the other N - 4. Beta splits after 3 and uses its own array L, which
    // makes the two spins differ.
    oo_rotate_orbital_pairs(Ca.data(), Ca.data() + 4 * int64_t{N}, K.data(), N, 4, N - 4);
    oo_rotate_orbital_pairs(Cb.data(), Cb.data() + 3 * int64_t{N}, L.data(), N, 3, N - 3);
    const int64_t c = kNc, oa = kNoa, ob = kNob, va = N - kNc - kNoa, vb = N - kNc - kNob;
    // Blocks 0 to 5 are the pair blocks and 6 to 8 the doubles: alpha-alpha, beta-beta,
    // alpha-beta. The calls below pick blocks by these numbers, so a change of order here must be
    // carried to each of them.
    const int64_t sizes[9] = {c * oa, c * ob, c * va, c * vb, oa * va, ob * vb, va * va * oa * oa, vb * vb * ob * ob,
                              va * vb * oa * ob};
    offsets[0] = 0;
    // Running sum. For N = 24 the sizes 4, 3, 19, 20, 76, 60 put block 6 at 182; then 5776, 3600
    // and 4560 give 5958, 9558 and a set of 14118.
    for (int k = 0; k < 9; ++k) offsets[k + 1] = offsets[k] + sizes[k];
    set = offsets[9];
    T = random_array(set, 5);
    Z = random_array(set, 6);
    R.assign(set, 0.0);
    // Room for six square blocks back to back: two of the core, then occupied alpha and beta, then
    // virtual alpha and beta.
    F.assign(2 * c * c + oa * oa + ob * ob + va * va + vb * vb, 0.0);
    D.assign(n2, 0.0);
    P.assign(n2 * n2, 0.0);
  }
};

void BM_un_energy_gradient(benchmark::State& state) {
  System s(static_cast<int32_t>(state.range(0)));
  const int64_t c = kNc, oa = kNoa, ob = kNob, va = s.N - c - oa;
  double* F = s.F.data();
  double E0 = 0, E2 = 0;
  for (auto _ : state) {
    // Only the doubles of T go in, while all nine blocks of R are passed. The six F pointers step
    // through the squares in storage order; for N = 24 they start at 0, 1, 2, 18, 27 and 388 of
    // 788 values.
    oo_un_energy_gradient(s.H.data(), s.V.data(), s.Ca.data(), s.Cb.data(), s.at(s.T, 6), s.at(s.T, 7),
                          s.at(s.T, 8), &E0, &E2, s.at(s.R, 0), s.at(s.R, 1), s.at(s.R, 2), s.at(s.R, 3),
                          s.at(s.R, 4), s.at(s.R, 5), s.at(s.R, 6), s.at(s.R, 7), s.at(s.R, 8), F, F + c * c,
                          F + 2 * c * c, F + 2 * c * c + oa * oa, F + 2 * c * c + oa * oa + ob * ob,
                          F + 2 * c * c + oa * oa + ob * ob + va * va, s.N, kNc, kNoa, kNob);
    benchmark::DoNotOptimize(s.R.data());
  }
}
BENCHMARK(BM_un_energy_gradient)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// The orbital blocks of a stage alone: its share of the stage's time.
void transform_only(benchmark::State& state, const char* const* names, int32_t count) {
  System s(static_cast<int32_t>(state.range(0)));
  const UnSpaces sp = oo_un_spaces(s.Ca.data(), s.Cb.data(), s.N, kNc, kNoa, kNob);
  // Buffer and pointer table are allocated ahead of the loop, so the timing covers forming the
  // blocks and not the allocation here. The count must match the name list, since it sizes both.
  std::vector<double> out(static_cast<size_t>(oo_un_blocks_size(names, count, sp)));
  std::vector<double*> b(count);
  for (auto _ : state) {
    oo_un_form_blocks(out.data(), b.data(), names, count, sp, s.H.data(), s.V.data());
    benchmark::DoNotOptimize(out.data());
  }
}
void BM_un_energy_gradient_transforms(benchmark::State& state) { transform_only(state, kUnEnergyGradientBlocks, 61); }
BENCHMARK(BM_un_energy_gradient_transforms)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);
void BM_un_product_transforms(benchmark::State& state) { transform_only(state, kUnProductBlocks, 93); }
BENCHMARK(BM_un_product_transforms)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void product_stage(benchmark::State& state, int32_t flag) {
  System s(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Takes H, V and the orbitals on each call, so the transformations are inside the timed
    // region, unlike in BM_un_response_iteration. That benchmark also passes flag 1, so its time
    // compares with the flag 1 run of this stage.
    oo_un_response_product(s.H.data(), s.V.data(), s.Ca.data(), s.Cb.data(), s.at(s.T, 6), s.at(s.T, 7),
                           s.at(s.T, 8), s.at(s.R, 0), s.at(s.R, 1), s.at(s.R, 2), s.at(s.R, 3), s.at(s.R, 4),
                           s.at(s.R, 5), s.at(s.R, 6), s.at(s.R, 7), s.at(s.R, 8), s.at(s.Z, 0), s.at(s.Z, 1),
                           s.at(s.Z, 2), s.at(s.Z, 3), s.at(s.Z, 4), s.at(s.Z, 5), s.at(s.Z, 6), s.at(s.Z, 7),
                           s.at(s.Z, 8), s.N, kNc, kNoa, kNob, flag);
    benchmark::DoNotOptimize(s.R.data());
  }
}
void BM_un_product_stage_flag1(benchmark::State& state) { product_stage(state, 1); }
BENCHMARK(BM_un_product_stage_flag1)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);
void BM_un_product_stage_flag0(benchmark::State& state) { product_stage(state, 0); }
BENCHMARK(BM_un_product_stage_flag0)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// One response iteration of the solver: the transposed product on blocks
// formed once for the loop.
void BM_un_response_iteration(benchmark::State& state) {
  System s(static_cast<int32_t>(state.range(0)));
  const UnSpaces sp = oo_un_spaces(s.Ca.data(), s.Cb.data(), s.N, kNc, kNoa, kNob);
  std::vector<double> blocks(static_cast<size_t>(oo_un_blocks_size(kUnProductBlocks, 93, sp)));
  // One pointer per name in kUnProductBlocks. The product call receives this table without the
  // names, so the order of that list is what ties a pointer to its block; the 93 here and in the
  // two calls must change together.
  double* b[93];
  // Done before the loop and therefore untimed. The blocks depend on H, V and the orbitals, none
  // of which change between iterations, so one forming serves them all.
  oo_un_form_blocks(blocks.data(), b, kUnProductBlocks, 93, sp, s.H.data(), s.V.data());
  for (auto _ : state) {
    oo_un_product_with_blocks(b, s.at(s.T, 6), s.at(s.T, 7), s.at(s.T, 8), s.at(s.R, 0), s.at(s.R, 1),
                              s.at(s.R, 2), s.at(s.R, 3), s.at(s.R, 4), s.at(s.R, 5), s.at(s.R, 6), s.at(s.R, 7),
                              s.at(s.R, 8), s.at(s.Z, 0), s.at(s.Z, 1), s.at(s.Z, 2), s.at(s.Z, 3), s.at(s.Z, 4),
                              s.at(s.Z, 5), s.at(s.Z, 6), s.at(s.Z, 7), s.at(s.Z, 8), s.N, kNc, kNoa, kNob, 1);
    benchmark::DoNotOptimize(s.R.data());
  }
}
BENCHMARK(BM_un_response_iteration)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_un_densities(benchmark::State& state) {
  System s(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Needs neither H nor V: the inputs are the orbitals, the doubles of T and the full set Z. D
    // has N^2 and P N^4 values, so going from N = 24 to 48 makes P 16 times larger.
    oo_un_densities(s.D.data(), s.P.data(), s.Ca.data(), s.Cb.data(), s.at(s.T, 6), s.at(s.T, 7), s.at(s.T, 8),
                    s.at(s.Z, 0), s.at(s.Z, 1), s.at(s.Z, 2), s.at(s.Z, 3), s.at(s.Z, 4), s.at(s.Z, 5),
                    s.at(s.Z, 6), s.at(s.Z, 7), s.at(s.Z, 8), s.N, kNc, kNoa, kNob);
    benchmark::DoNotOptimize(s.P.data());
  }
}
BENCHMARK(BM_un_densities)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
