// Speed of the spin-orbital CC02 steps at the size of water 6-31G over spin
// orbitals (N = 26, No = 10, Nv = 16): one energy-and-residual step of the
// orbital loop (its Fock build and three blocks), the multiplier right-hand
// side, one transposed Jacobian product as a step (nine blocks and the
// kernel) and as the multiplier loop runs it (blocks formed once before the
// loop, the kernel alone per iteration), beside the blocked matrix multiply
// of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/sn/sn_cc02.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using bench_support::random_array;

constexpr int32_t kN = 26, kNo = 10, kNv = kN - kNo;

void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

struct System {
  std::vector<double> H, V, C, T, R1, R2, Foo, Fvv;
  System()
      : H(random_array(int64_t{kN} * kN, 1)),
        V(random_array(int64_t{kN} * kN * kN * kN, 2)),
        C(random_array(int64_t{kN} * kN, 3)),
        T(random_array(int64_t{kNv} * kNv * kNo * kNo, 4)),
        R1(int64_t{kNv} * kNo),
        R2(T.size()),
        Foo(int64_t{kNo} * kNo),
        Fvv(int64_t{kNv} * kNv) {
    static bool made = false;
    if (!made) mem_hook(nullptr, int64_t{256} << 20, 0);
    made = true;
  }
};

void BM_sn_cc02_energy_residuals(benchmark::State& state) {
  System s;
  double E0 = 0, E2 = 0;
  for (auto _ : state) {
    oo_sn_cc02_energy_residuals(s.H.data(), s.V.data(), s.C.data(), s.T.data(), &E0, &E2, s.R1.data(),
                                s.R2.data(), s.Foo.data(), s.Fvv.data(), kN, kNo);
    benchmark::DoNotOptimize(s.R2.data());
  }
}
BENCHMARK(BM_sn_cc02_energy_residuals)->Unit(benchmark::kMillisecond);

void BM_sn_cc02_lambda_rhs(benchmark::State& state) {
  System s;
  for (auto _ : state) {
    oo_sn_cc02_lambda_rhs(s.H.data(), s.V.data(), s.C.data(), s.T.data(), s.R1.data(), s.R2.data(), kN, kNo);
    benchmark::DoNotOptimize(s.R2.data());
  }
}
BENCHMARK(BM_sn_cc02_lambda_rhs)->Unit(benchmark::kMillisecond);

void BM_sn_cc02_jacobian_transposed(benchmark::State& state) {
  System s;
  const std::vector<double> Z1 = random_array(int64_t{kNv} * kNo, 5), Z2 = random_array(s.T.size(), 6);
  for (auto _ : state) {
    oo_sn_cc02_jacobian_product(s.H.data(), s.V.data(), s.C.data(), s.T.data(), s.R1.data(), s.R2.data(),
                                Z1.data(), Z2.data(), kN, kNo, 1);
    benchmark::DoNotOptimize(s.R2.data());
  }
}
BENCHMARK(BM_sn_cc02_jacobian_transposed)->Unit(benchmark::kMillisecond);

// One multiplier iteration: the product on the blocks of the loop.
void BM_sn_cc02_multiplier_iteration(benchmark::State& state) {
  System s;
  const std::vector<double> Z1 = random_array(int64_t{kNv} * kNo, 5), Z2 = random_array(s.T.size(), 6);
  const Cc02Blocks b = oo_sn_cc02_orbital_blocks(s.H.data(), s.V.data(), s.C.data(), kN, kNo, true);
  for (auto _ : state) {
    oo_sn_cc02_jacobian_on_blocks(b, s.T.data(), s.R1.data(), s.R2.data(), Z1.data(), Z2.data(), kNo, kNv, 1);
    benchmark::DoNotOptimize(s.R2.data());
  }
  mem_release(b.hoo);
}
BENCHMARK(BM_sn_cc02_multiplier_iteration)->Unit(benchmark::kMillisecond);

}  // namespace
