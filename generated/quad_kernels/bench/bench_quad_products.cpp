// Doubles terms of three doubles arrays through the Hamiltonian at No = 10,
// Nv = 16 spin orbitals, beside BM_multiply_blocked of the same run. Counter
// "Mmadd/s": million multiply-adds per second over the leading steps (the
// Nv^6 VV, the No^6 OO and the seven No^2 Nv^4 steps).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/quad_kernels/quad_products.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

std::vector<double> pseudo_random(int64_t n, uint64_t seed) {
  std::vector<double> x(static_cast<size_t>(n));
  for (double& t : x) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    t = static_cast<double>(seed >> 11) * (0.2 / 9007199254740992.0) - 0.1;
  }
  return x;
}

void BM_s_quad_r2_x2y2_h(benchmark::State& state) {
  const int32_t No = 10, Nv = 16;
  const int64_t o = No, v = Nv, n4 = o * o * v * v;
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const std::vector<double> T2 = pseudo_random(n4, 1), X2 = pseudo_random(n4, 2), Y2 = pseudo_random(n4, 3);
  const std::vector<double> Foo = pseudo_random(o * o, 4), Fvv = pseudo_random(v * v, 5);
  const std::vector<double> Roooo = pseudo_random(o * o * o * o, 6), Rvovo = pseudo_random(n4, 7);
  const std::vector<double> Rvvvv = pseudo_random(v * v * v * v, 8);
  std::vector<double> R2(n4, 0.0);
  for (auto _ : state) {
    kelvane::gk_s_quad_r2_x2y2_h(R2.data(), T2.data(), X2.data(), Y2.data(), Foo.data(), Fvv.data(), Roooo.data(),
                                 Rvovo.data(), Rvvvv.data(), 0.5, No, Nv);
    benchmark::DoNotOptimize(R2.data());
  }
  const double madds = double(v * v * v) * double(v * v * v) + double(o * o * o) * double(o * o * o) +
                       7.0 * double(o * o) * double(v * v * v * v);
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_s_quad_r2_x2y2_h)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The overlap terms and the doubles-triples products at the same size; the
// counts are the K step and K terms (No^3 Nv^3) and the Dv, Do steps and the
// five dearest output terms (No^3 Nv^4 + No^4 Nv^3 each, about seven in all).
void BM_s_quad_r2_overlaps(benchmark::State& state) {
  const bool triples = state.range(0) != 0;
  const int32_t No = 10, Nv = 16;
  const int64_t o = No, v = Nv, n4 = o * o * v * v;
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const std::vector<double> X2 = pseudo_random(n4, 1), Y2 = pseudo_random(n4, 2), Z2 = pseudo_random(n4, 3);
  const std::vector<double> X3 = triples ? pseudo_random(n4 * o * v, 4) : std::vector<double>();
  const std::vector<double> Fvo = pseudo_random(o * v, 5), Rvooo = pseudo_random(v * o * o * o, 6);
  const std::vector<double> Rvvvo = pseudo_random(v * v * v * o, 7);
  std::vector<double> R2(n4, 0.0);
  for (auto _ : state) {
    if (triples)
      kelvane::gk_s_quad_r2_x2x3_h(R2.data(), X2.data(), X3.data(), Fvo.data(), Rvooo.data(), Rvvvo.data(), 1.0, No,
                                   Nv);
    else
      kelvane::gk_s_quad_r2_x2y2z2(R2.data(), X2.data(), Y2.data(), Z2.data(), 0.5, No, Nv);
    benchmark::DoNotOptimize(R2.data());
  }
  const double madds = triples ? 7.0 * double(o * o * o) * double(v * v * v) * double(o + v)
                               : 3.0 * double(o * o * o) * double(v * v * v) + 2.0 * double(o * o * o * o) * double(v * v);
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_s_quad_r2_overlaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The blocked multiply at 1024 x 1024 x 1024, the rate the products above are
// measured against.
void BM_multiply_blocked_1024(benchmark::State& state) { kelvane::bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
