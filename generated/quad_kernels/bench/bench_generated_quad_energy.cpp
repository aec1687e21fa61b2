// The quadruples energy of the eighth-power MP4 path on random doubles at
// No = 6, Nv = 14 spin orbitals, beside the blocked matrix multiply of the
// same run. Counter "Mmadd/s": million multiply-adds per second (36 products
// per index tuple).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "generated/quad_kernels/quad_kernels.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Times a blocked multiply of 400 x 400 matrices and the quadruples energy kernel, each reporting
// a rate from its own operation count. Fixed seeds give both the same inputs on every run with the
// same library. Inputs are filled before the timed loop, and the energy benchmark then overwrites
// the orbital diagonals to keep the kernel's divisions well defined.
std::vector<double> random_array(int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

void BM_multiply_blocked(benchmark::State& state) {
  const int32_t n = 400;
  std::vector<double> A = random_array(int64_t{n} * n, 1), B = random_array(int64_t{n} * n, 2),
                      C(static_cast<size_t>(n) * n);
  mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
  // One iteration counts 400^3 = 64 million multiply-adds.
  state.counters["Mmadd/s"] = benchmark::Counter(1e-6 * n * n * n * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_multiply_blocked)->Unit(benchmark::kMillisecond);

void BM_s_quad_energy(benchmark::State& state) {
  const int32_t No = 6, Nv = 14;
  const int64_t n = int64_t{Nv} * Nv * No * No;
  std::vector<double> X = random_array(n, 3), Y = random_array(n, 4);
  std::vector<double> Foo = random_array(No * No, 5), Fvv = random_array(Nv * Nv, 6);
  // The kernel divides by four Foo diagonals minus four Fvv diagonals. These values make that -8
  // for every tuple, where random ones could come close to zero.
  for (int i = 0; i < No; ++i) Foo[i * (No + 1)] = -1.0;
  for (int a = 0; a < Nv; ++a) Fvv[a * (Nv + 1)] = 1.0;
  double e = 0.0;
  for (auto _ : state) {
    gk_s_quad_energy(X.data(), Y.data(), Foo.data(), Fvv.data(), &e, No, Nv);
    benchmark::DoNotOptimize(e);
  }
  // 6^4 * 14^4 = 49787136 tuples, so about 1792 million products per iteration; the division and
  // the denominator sums are not counted.
  const double tuples = double(No) * No * No * No * Nv * Nv * Nv * Nv;
  state.counters["Mmadd/s"] =
      benchmark::Counter(1e-6 * 36 * tuples * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_s_quad_energy)->Unit(benchmark::kMillisecond);

}  // namespace
