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

void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// Multiply-adds of the forward transformation with all sets of N orbitals.
double forward_madds(double n) { return n * n * n * n * n * 4.0; }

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
  const int32_t flags = static_cast<int32_t>(state.range(1)), N = f.N;
  for (auto _ : state) {
    oo_transform_four_index(f.block.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(), N, N, N, N,
                            N, flags, 0);
    benchmark::DoNotOptimize(f.block.data());
  }
  set_rate(state, forward_madds(N) * ((flags & 1) != 0 ? 1.75 : 1.0));
}
BENCHMARK(BM_transform_four_index)->Args({60, 2})->Args({60, 1})->Unit(benchmark::kMillisecond);

void BM_backtransform_four_index(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  const int32_t N = f.N;
  for (auto _ : state) {
    oo_backtransform_four_index(f.G.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(), N, N, N, N,
                                N, 2);
    benchmark::DoNotOptimize(f.V.data());
  }
  set_rate(state, forward_madds(N));
}
BENCHMARK(BM_backtransform_four_index)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_four_index_gradient(benchmark::State& state) {
  Full f(static_cast<int32_t>(state.range(0)));
  const int32_t N = f.N;
  for (auto _ : state) {
    oo_build_four_index_gradient(f.G.data(), f.V.data(), f.C.data(), f.C.data(), f.C.data(), f.C.data(),
                                 f.dC.data(), f.dC.data(), f.dC.data(), f.dC.data(), N, N, N, N, N, 2);
    benchmark::DoNotOptimize(f.dC.data());
  }
  set_rate(state, 4.0 * forward_madds(N));
}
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
  set_rate(state, 2.0 * n2 * n2);
}
BENCHMARK(BM_coulomb_exchange)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
