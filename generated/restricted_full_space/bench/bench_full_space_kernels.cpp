// The full-space kernels beside the blocked matrix multiply of the same run:
// the four-index transformation, its adjoint and its coefficient gradient
// over all N orbitals at N = 60, and the Coulomb and exchange builds.
// Counter "Mmadd/s": million multiply-adds per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench_support::random_array;
using bench_support::set_rate;

// The four-index and Coulomb-exchange benchmarks draw their arrays from one Full object built
// before timing starts, and pass its single coefficient matrix wherever a kernel takes several.
// Their rates derive from N^5 or N^4 counts kept beside the loops. The last benchmark instead lays
// out a complete set of amplitude blocks in flat vectors and runs one residual followed by a fixed
// number of Jacobian products, reporting time alone.
void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// Multiply-adds of the forward transformation with all sets of N orbitals.
double forward_madds(double n) { return n * n * n * n * n * 4.0; }

// Owns the arrays of one run; block and dC start at zero, the others are random. At N = 60 each
// four-index array has 12960000 doubles, about 104 MB, and there are three of them. The sizes are
// formed in 64 bits, as N^4 leaves the 32-bit range from N = 216 on.
struct Full {
  int32_t N;
  std::vector<double> V, C, block, G, dC;
  explicit Full(int32_t n)
      : N(n),
        V(random_array(int64_t{n} * n * n * n, 1)),
        C(random_array(int64_t{n} * n, 2)),
        block(static_cast<size_t>(int64_t{n} * n * n * n)),
        G(random_array(int64_t{n} * n * n * n, 3)),
        dC(static_cast<size_t>(int64_t{n} * n)) {
    mem_hook(nullptr, int64_t{1200} << 20, 0);
  }
};

void BM_transform_four_index(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  // The second benchmark argument is handed to the kernel as its flags and also selects the count
  // used for the rate.
  const int32_t flags = static_cast<int32_t>(state.range(1)), N = f.N;
  for (auto _ : state) {
    oo_transform_four_index(f.block.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(), N, N, N, N,
                            N, flags, 0);
    benchmark::DoNotOptimize(f.block.data());
  }
  // If the lowest flag bit is set, the count is 1.75 times the plain one. At N = 60 flags 2 give
  // 3110400000 and flags 1 give 5443200000.
  set_rate(state, forward_madds(N) * ((flags & 1) != 0 ? 1.75 : 1.0));
}
BENCHMARK(BM_transform_four_index)->Args({60, 2})->Args({60, 1})->Unit(benchmark::kMillisecond);

void BM_backtransform_four_index(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  const int32_t N = f.N;
  for (auto _ : state) {
    oo_backtransform_four_index(f.G.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(), N, N, N, N,
                                N, 2);
    // V is the array kept alive here, with G as the other four-index operand, so V does not keep
    // its initial random values as a reference.
    benchmark::DoNotOptimize(f.V.data());
  }
  set_rate(state, forward_madds(N));
}
BENCHMARK(BM_backtransform_four_index)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_four_index_gradient(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  const int32_t N = f.N;
  for (auto _ : state) {
    // One dC serves as all four gradient arguments, so its contents cannot be read as separate
    // gradients; the run is for timing.
    oo_build_four_index_gradient(f.G.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(),
                                 f.dC.data(), f.dC.data(), f.dC.data(), f.dC.data(), N, N, N, N, N, 2);
    benchmark::DoNotOptimize(f.dC.data());
  }
  set_rate(state, 4.0 * forward_madds(N));
}
// N is 30 here: the N^5 count is 32 times smaller than at 60, and with the factor 4 one iteration
// counts 388800000.
BENCHMARK(BM_four_index_gradient)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_coulomb_exchange(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  const int32_t N = f.N;
  std::vector<double> F(static_cast<size_t>(N) * N);
  for (auto _ : state) {
    oo_build_coulomb(F.data(), f.C.data(), f.V.data(), 1.0, N);
    oo_build_exchange(F.data(), f.C.data(), f.V.data(), 1.0, N);
    benchmark::DoNotOptimize(F.data());
  }
  const double n2 = double(N) * N;
  // N^4 for each of the two builds, 25920000 together at N = 60.
  set_rate(state, 2.0 * n2 * n2);
}
BENCHMARK(BM_coulomb_exchange)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

// One CC0D macro-iteration at the size of water in cc-pVDZ (N = 24, one
// core, four occupied): the residual and sixteen Jacobian products, on
// model arrays. Time per iteration is the figure to watch.
#include "generated/restricted_full_space/full_space_cc02.h"

namespace {

void BM_cc0d_macro_iteration(benchmark::State& state) {
  const int32_t N = 24, Nc = 1, No = 4, Nv = N - Nc - No;
  // The amplitude vector joins four blocks: 4 + 19 + 76 + 5776 = 5875 elements for Nv = 19.
  const int64_t n = N, ov = int64_t{No} * Nv, t2 = ov * ov, nb = int64_t{Nc} * No + int64_t{Nc} * Nv + ov + t2;
  std::vector<double> H = random_array(n * n, 5), V = random_array(n * n * n * n, 6), C(n * n, 0.0);
  // Unit coefficients, so each orbital is one basis function.
  for (int64_t p = 0; p < n; ++p) C[p * n + p] = 1.0;
  std::vector<double> T2 = random_array(t2, 7), R(nb), r(nb), X = random_array(nb, 8), F(3 * n * n);
  mem_hook(nullptr, int64_t{256} << 20, 0);
  for (auto _ : state) {
    double E0 = 0.0, E2 = 0.0;
    // The residual blocks lie one after another in R, starting at 0, 4, 23 and 99. F likewise
    // holds three N x N matrices in a row.
    double* q = R.data();
    oo_build_cc0d_residual(H.data(), V.data(), C.data(), T2.data(), &E0, &E2, q, q + Nc * No, q + Nc * (No + Nv),
                           q + Nc * (No + Nv) + ov, F.data(), F.data() + n * n, F.data() + 2 * n * n, N, Nc, No);
    // Each product uses the same X and T2 and overwrites no input of the next, so the number of
    // products is fixed and does not depend on convergence.
    for (int32_t k = 0; k < 16; ++k) {
      double* s = r.data();
      // X is split at the same offsets as the result; a change to the block order has to be made
      // in both.
      const double* x = X.data();
      oo_apply_cc0d_jacobian(H.data(), V.data(), C.data(), T2.data(), s, s + Nc * No, s + Nc * (No + Nv),
                             s + Nc * (No + Nv) + ov, x, x + Nc * No, x + Nc * (No + Nv), x + Nc * (No + Nv) + ov,
                             N, Nc, No);
    }
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_cc0d_macro_iteration)->Unit(benchmark::kMillisecond);

}  // namespace
