// Speed of the QM model integral kernels: the two-centre block engine by
// degree and derivative order, the two-centre two-electron block and the
// one-centre tensor of limit 3.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "qmmodel/onecentre_eri.h"
#include "qmmodel/twocentre_block.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The first two fields cycle with periods 7 and 5, so their combination repeats after 35 entries.
std::vector<QmPairFunction> entries(int n) {
  std::vector<QmPairFunction> e(n);
  for (int i = 0; i < n; ++i)
    e[i] = QmPairFunction{0.8 + 0.01 * (i % 7), 0.5 - 0.01 * (i % 5), 0.05, 0.01, 0.0, 0, 1};
  return e;
}

// The centres differ in all three coordinates, by 0.7, 1.5 and -1.5, so the pair is not aligned
// with an axis.
const double kXa[3] = {0.4, 1.3, -0.7}, kXb[3] = {-0.3, -0.2, 0.8};

// The static initialiser calls the hook once per process, however many benchmarks or argument sets
// come through here; the comma operator discards its result.
void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
  (void)pool;
}

// Arguments: l (la = lb), order.
void BM_TwoCentreBlock(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0)), order = static_cast<int>(state.range(1));
  auto e = entries(200);
  const double ex[8] = {1.1, 0.9, 0.8, 1.2, 1.3, 0.7, 0.9, 1.1};
  std::vector<double> out(6 * 256);
  for (auto _ : state) {
    qm_build_twocentre_block(out.data(), kXa, kXb, e.data(), ex, ex, nullptr, 0.0, l, l, 1, 1, order);
    benchmark::DoNotOptimize(out.data());
    // Makes the written block count as observed, so the compiler cannot drop the stores of an
    // iteration.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwoCentreBlock)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

// Argument: the limit of all four positions (no flags), order 0.
void BM_TwoCentreEriBlock(benchmark::State& state) {
  // Done ahead of the timed loop, which keeps the pool set-up out of the measurement.
  ensure_pool();
  const int l = static_cast<int>(state.range(0));
  auto e = entries(4000);
  std::vector<double> w(64, 1.0);
  std::vector<double> out(qm_twocentre_eri_block_size(l, l, l, l, 0, 0));
  for (auto _ : state) {
    qm_build_twocentre_eri_block(out.data(), kXa, kXb, e.data(), nullptr, nullptr, nullptr, nullptr, w.data(),
                                 w.data(), 0.0, l, l, l, l, 0, 0, 1, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwoCentreEriBlock)->Arg(1)->Arg(2);

void BM_OneCentreEriTensor(benchmark::State& state) {
  ensure_pool();
  const int l = static_cast<int>(state.range(0));
  // P counts the function pairs i >= j, and the output holds the packed triangle over those pairs:
  // l = 3 gives n = 16, P = 136 and 136 * 137 / 2 = 9316 values.
  const int64_t n = (l + 1) * (l + 1), P = n * (n + 1) / 2;
  std::vector<double> params(4000, 0.3), out(P * (P + 1) / 2);
  for (auto _ : state) {
    qm_build_onecentre_eri_tensor(out.data(), params.data(), l, l, l, l, 0, 0, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneCentreEriTensor)->Arg(3);

}  // namespace
