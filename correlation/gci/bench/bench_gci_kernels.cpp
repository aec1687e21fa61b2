// Speed of the one-electron block kernels of the general CI sigma build on
// slices of water cc-pVDZ's shape (m = 15 and 32 external orbitals, c = 8
// internal orbitals), beside the gathers that cut the blocks once per sigma.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_kernels.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_runtime() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{1} << 28, 0);
  ready = true;
}

struct Setup {
  int c = 8, m;
  ci_oracle::Integrals x;
  std::vector<double> fov, fvv, jov, kov, jvv, kvv, y, xs, y1, x1;
  explicit Setup(int m_) : m(m_), x(ci_oracle::random_integrals(8 + m_, 3)) {
    fov.resize(c * m);
    fvv.resize(m * m);
    jov.resize(c * c * m);
    kov.resize(c * c * m);
    jvv.resize(c * m * m);
    kvv.resize(c * m * m);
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

const int32_t kLs[] = {0, 1, 2, 3}, kLo[] = {0, 1, 4, 5};

void apply_fock_square(benchmark::State& state) {
  ensure_runtime();
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    gci_apply_fock_square(s.y.data(), s.xs.data(), s.fvv.data(), s.jvv.data(), s.kvv.data(), kLs, kLo, 4, 4, s.c, s.m);
    benchmark::DoNotOptimize(s.y.data());
  }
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
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}

BENCHMARK(apply_fock_square)->Arg(15)->Arg(32);
BENCHMARK(couple_fock_vector_triangle)->Arg(15)->Arg(32);
BENCHMARK(gather_exchange_block)->Arg(15)->Arg(32);

}  // namespace
