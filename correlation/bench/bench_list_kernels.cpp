// The scatter of integral blocks into the exchange-pattern pair sets, the AO
// ladder's inner loop (eight element-wise vector updates per integral).
// Reports millions of multiply-adds per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/list_kernels.h"

namespace {

// One quartet of distinct shells (sizes J, I, L, K) over `count` pair
// matrices, every block in cache.
void BM_BlockScatter(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  const int32_t sJ = static_cast<int32_t>(state.range(1)), sI = static_cast<int32_t>(state.range(2)),
                sL = static_cast<int32_t>(state.range(3)), sK = static_cast<int32_t>(state.range(4));
  std::vector<double> values(static_cast<size_t>(sJ) * sI * sL * sK);
  for (size_t v = 0; v < values.size(); ++v) values[v] = 1.0 / static_cast<double>(v % 13 + 2);
  // Eight separate pair blocks per set, each sized for the largest pair.
  const int64_t block = int64_t{5} * 5 * count;
  std::vector<double> in(8 * block, 0.5), out(8 * block, 0.25);
  const double* pin[8];
  double* pout[8];
  for (int e = 0; e < 8; ++e) {
    pin[e] = in.data() + e * block;
    pout[e] = out.data() + e * block;
  }
  for (auto _ : state) {
    kelvane::corr_block_scatter_vectors(values.data(), pin, pout, sJ, sI, sL, sK, count);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] = benchmark::Counter(8.0 * static_cast<double>(values.size()) * count * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void scatter_args(benchmark::internal::Benchmark* b) {
  const int64_t shells[][4] = {{1, 1, 1, 1}, {3, 1, 3, 1}, {3, 3, 3, 3}, {5, 3, 3, 5}, {5, 5, 5, 5}};
  for (const auto& s : shells)
    for (int64_t count : {21, 78, 144}) b->Args({count, s[0], s[1], s[2], s[3]});
}

BENCHMARK(BM_BlockScatter)->Apply(scatter_args)->Unit(benchmark::kMicrosecond);

// A whole pass as the AO ladder makes it: every unique quartet (I J|K L) of
// the 36 shells of the water trimer in cc-pVDZ (72 functions, spherical d),
// sets of 78 pair matrices held by shell pair (3.2 MB each), diagonal
// quartets included.
void BM_BlockScatterPass(benchmark::State& state) {
  const int32_t count = 78;
  std::vector<int32_t> size;
  for (int atom = 0; atom < 3; ++atom) {
    for (int32_t s : {1, 1, 1, 3, 3, 5}) size.push_back(s);
    for (int h = 0; h < 2; ++h)
      for (int32_t s : {1, 1, 3}) size.push_back(s);
  }
  const int32_t ns = static_cast<int32_t>(size.size());
  std::vector<int64_t> offset(static_cast<size_t>(ns) * ns);
  int64_t total = 0;
  for (int32_t p = 0; p < ns; ++p)
    for (int32_t q = 0; q < ns; ++q) {
      offset[p * ns + q] = total;
      total += int64_t{size[p]} * size[q] * count;
    }
  std::vector<double> in(total, 0.5), out(total, 0.25), values(625);
  for (size_t v = 0; v < values.size(); ++v) values[v] = 1.0 / static_cast<double>(v % 13 + 2);
  int64_t work = 0;
  for (auto _ : state) {
    work = 0;
    for (int32_t I = 0; I < ns; ++I)
      for (int32_t J = 0; J <= I; ++J)
        for (int32_t K = 0; K <= I; ++K)
          for (int32_t L = 0; L <= (K == I ? J : K); ++L) {
            const int32_t pairs[8][2] = {{L, J}, {J, L}, {L, I}, {I, L}, {K, J}, {J, K}, {K, I}, {I, K}};
            const double* pin[8];
            double* pout[8];
            for (int e = 0; e < 8; ++e) {
              pin[e] = in.data() + offset[pairs[e][0] * ns + pairs[e][1]];
              pout[e] = out.data() + offset[pairs[e][0] * ns + pairs[e][1]];
            }
            kelvane::corr_block_scatter_vectors(values.data(), pin, pout, size[J], size[I], size[L], size[K], count);
            work += 8 * int64_t{size[I]} * size[J] * size[K] * size[L] * count;
          }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(work) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BlockScatterPass)->Unit(benchmark::kMillisecond);

}  // namespace
