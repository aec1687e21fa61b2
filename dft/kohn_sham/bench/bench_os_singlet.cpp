// Speed of the master-side steps of the open-shell singlet SCF: the orbital
// gradient (with and without the semicanonical pass) and the rotations,
// for n basis functions and 20 core orbitals.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dft/kohn_sham/os_singlet.h"
#include "runtime/runtime.h"

namespace {

struct Case {
  int32_t n, c = 20;
  std::vector<double> C, e, F, g, z, x;
  explicit Case(int32_t size) : n(size) {
    // The eigensolver takes its work space from the memory pool.
    static const bool pool = (kelvane::mem_hook(nullptr, int64_t{64} << 20, 0), true);
    (void)pool;
    const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
    C.resize(static_cast<size_t>(n) * n);
    for (size_t i = 0; i < C.size(); ++i) C[i] = (i % static_cast<size_t>(n + 1) == 0 ? 1.0 : 0.0) + 1e-3 / (i % 37 + 1);
    e.assign(n, 0.0);
    F.resize(4 * np);
    for (size_t i = 0; i < F.size(); ++i) F[i] = 1.0 / static_cast<double>(i % 101 + 1);
    const int32_t v = n - c - 2, h = c * v + 2 * c + 2 * v + 1;
    g.resize(h);
    z.resize(h);
    x.assign(h, 1e-3);
  }
};

void BM_OsSingletOrbitalGradient(benchmark::State& state) {
  Case k(static_cast<int32_t>(state.range(0)));
  const int32_t semicanonical = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvane::dft_os_singlet_orbital_gradient(k.g.data(), k.z.data(), k.C.data(), k.e.data(),
                                                                      k.F.data(), k.n, k.c, semicanonical));
    benchmark::ClobberMemory();
  }
}

void BM_OsSingletRotateOrbitals(benchmark::State& state) {
  Case k(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    kelvane::dft_os_singlet_rotate_orbitals(k.x.data(), k.C.data(), k.n, k.c);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_OsSingletOrbitalGradient)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OsSingletRotateOrbitals)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
