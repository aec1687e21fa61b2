// Speed of the spin-orbital CC02C at the size of water cc-pVDZ over spin
// orbitals with the O 1s core (N = 48, Nc = 2, No = 8, Nv = 38): one pass of
// the orbital loop (the residual step: six one-electron and thirteen
// four-index blocks and the kernel), the four-index transforms of that pass
// alone, the twenty-six blocks the multiplier loop forms once, and one
// multiplier iteration (the transposed product on those blocks), beside the
// blocked matrix multiply of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/sn/sn_cc02c.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using bench_support::random_array;

constexpr int32_t kN = 48, kNc = 2, kNo = 8, kNv = kN - kNc - kNo;
constexpr int64_t kOc = int64_t{kNo} * kNc, kVc = int64_t{kNv} * kNc, kVo = int64_t{kNv} * kNo,
                  kD2 = int64_t{kNv} * kNv * kNo * kNo;

void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

struct System {
  std::vector<double> H, V, C, T, G, F;
  System()
      : H(random_array(int64_t{kN} * kN, 1)),
        V(random_array(int64_t{kN} * kN * kN * kN, 2)),
        C(random_array(int64_t{kN} * kN, 3)),
        T(random_array(kD2, 4)),
        G(kOc + kVc + kVo + kD2),
        F(int64_t{kNc} * kNc + int64_t{kNo} * kNo + int64_t{kNv} * kNv) {
    static bool made = false;
    if (!made) mem_hook(nullptr, int64_t{512} << 20, 0);
    made = true;
  }
};

void BM_sn_cc02c_pass(benchmark::State& state) {
  System s;
  double E0 = 0, E2 = 0;
  double* G = s.G.data();
  double* F = s.F.data();
  for (auto _ : state) {
    oo_build_cc02c_residuals(s.H.data(), s.V.data(), s.C.data(), s.T.data(), &E0, &E2, G, G + kOc, G + kOc + kVc,
                             G + kOc + kVc + kVo, F, F + kNc * kNc, F + kNc * kNc + kNo * kNo, kN, kNc, kNo);
    benchmark::DoNotOptimize(G);
  }
}
BENCHMARK(BM_sn_cc02c_pass)->Unit(benchmark::kMillisecond);

// The thirteen four-index transforms of one pass, without the kernel.
void BM_sn_cc02c_pass_transforms(benchmark::State& state) {
  System s;
  const char* blocks[13] = {"cccc", "occc", "vccc", "ococ", "vcoc", "vcvc", "oooc",
                            "vooc", "oooo", "vooo", "vovo", "vvoo", "vvvo"};
  const int32_t sizes[3] = {kNc, kNo, kNv};
  const double* rows[3] = {s.C.data(), s.C.data() + int64_t{kN} * kNc, s.C.data() + int64_t{kN} * (kNc + kNo)};
  auto at = [](char c) { return c == 'c' ? 0 : c == 'o' ? 1 : 2; };
  std::vector<double> out(int64_t{kNv} * kNv * kNv * kNo);
  for (auto _ : state) {
    for (const char* b : blocks) {
      const int w = at(b[0]), x = at(b[1]), y = at(b[2]), z = at(b[3]);
      oo_transform_four_index(out.data(), s.V.data(), rows[w], rows[x], rows[y], rows[z], kN, sizes[w], sizes[x],
                              sizes[y], sizes[z], 1, 0);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_sn_cc02c_pass_transforms)->Unit(benchmark::kMillisecond);

// The blocks of the multiplier loop, formed once per loop.
void BM_sn_cc02c_multiplier_blocks(benchmark::State& state) {
  System s;
  for (auto _ : state) {
    const Cc02cBlocks b = oo_cc02c_jacobian_blocks(s.H.data(), s.V.data(), s.C.data(), kN, kNc, kNo);
    benchmark::DoNotOptimize(b.g[19]);
    mem_release(b.h[0]);
  }
}
BENCHMARK(BM_sn_cc02c_multiplier_blocks)->Unit(benchmark::kMillisecond);

void BM_sn_cc02c_multiplier_iteration(benchmark::State& state) {
  System s;
  const std::vector<double> Z = random_array(kOc + kVc + kVo + kD2, 5);
  const Cc02cBlocks b = oo_cc02c_jacobian_blocks(s.H.data(), s.V.data(), s.C.data(), kN, kNc, kNo);
  double* Y = s.G.data();
  const double* z = Z.data();
  for (auto _ : state) {
    oo_cc02c_jacobian_on_blocks(b, s.T.data(), Y, Y + kOc, Y + kOc + kVc, Y + kOc + kVc + kVo, z, z + kOc,
                                z + kOc + kVc, z + kOc + kVc + kVo, kNc, kNo, kNv, 1);
    benchmark::DoNotOptimize(Y);
  }
  mem_release(b.h[0]);
}
BENCHMARK(BM_sn_cc02c_multiplier_iteration)->Unit(benchmark::kMillisecond);

// The same product without a core at the size of the CC02 benchmark (water
// 6-31G over spin orbitals, N = 26, No = 10), where it equals the CC02
// transposed product: its cost beside BM_sn_cc02_multiplier_iteration.
void BM_sn_cc02c_multiplier_iteration_no_core(benchmark::State& state) {
  constexpr int32_t N = 26, No = 10, Nv = N - No;
  const int64_t vo = int64_t{Nv} * No, d2 = vo * vo;
  System s;
  const std::vector<double> Z = random_array(vo + d2, 5), T = random_array(d2, 4);
  const Cc02cBlocks b = oo_cc02c_jacobian_blocks(s.H.data(), s.V.data(), s.C.data(), N, 0, No);
  std::vector<double> Y(vo + d2);
  for (auto _ : state) {
    oo_cc02c_jacobian_on_blocks(b, T.data(), Y.data(), Y.data(), Y.data(), Y.data() + vo, Z.data(), Z.data(),
                                Z.data(), Z.data() + vo, 0, No, Nv, 1);
    benchmark::DoNotOptimize(Y.data());
  }
  mem_release(b.h[0]);
}
BENCHMARK(BM_sn_cc02c_multiplier_iteration_no_core)->Unit(benchmark::kMillisecond);

}  // namespace
