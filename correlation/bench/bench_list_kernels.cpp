// The scatter of integral blocks into the exchange-pattern pair sets, the AO
// ladder's inner loop (eight element-wise vector updates per integral).
// Reports millions of multiply-adds per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "correlation/list_kernels.h"
#include "linalg/matrix.h"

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
// quartets included. Range 0 the scatter's form: 1 the element-wise updates
// (the reference), 2 and 3 the blocked products plain and in AVX2; range 1
// the pair matrices (78 as above; 24, 120 and 300 make sets of 1, 5 and
// 12.5 MB, the last the size of benzene's in cc-pVDZ).
void BM_BlockScatterPass(benchmark::State& state) {
  if (!kelvane::corr_block_scatter_select_form(static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("form not available");
    return;
  }
  const auto count = static_cast<int32_t>(state.range(1));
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
  kelvane::corr_block_scatter_select_form(0);
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(work) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BlockScatterPass)
    ->Args({1, 78})
    ->Args({2, 78})
    ->Args({3, 78})
    ->Args({1, 120})
    ->Args({3, 120})
    ->Args({3, 24})
    ->Args({1, 300})
    ->Args({3, 300})
    ->Unit(benchmark::kMillisecond);

// The shells of the water trimer in cc-pVDZ and the first element of each
// shell pair's block (pairs I outer, J inner, as the sets hold them).
struct TrimerPairs {
  std::vector<int32_t> size;
  std::vector<int32_t> offset;
  int32_t total = 0;
};

TrimerPairs trimer_pairs() {
  TrimerPairs t;
  for (int atom = 0; atom < 3; ++atom) {
    for (int32_t s : {1, 1, 1, 3, 3, 5}) t.size.push_back(s);
    for (int h = 0; h < 2; ++h)
      for (int32_t s : {1, 1, 3}) t.size.push_back(s);
  }
  const int32_t ns = static_cast<int32_t>(t.size.size());
  t.offset.resize(static_cast<size_t>(ns) * ns + 1);
  for (int32_t p = 0; p < ns; ++p)
    for (int32_t q = 0; q < ns; ++q) {
      t.offset[p * ns + q] = t.total;
      t.total += t.size[p] * t.size[q];
    }
  t.offset[static_cast<size_t>(ns) * ns] = t.total;
  return t;
}

// f(I, J, K, L, ids) for every unique quartet of ns shells (I >= J, K >= L,
// (IJ) >= (KL)), ids its eight pair blocks (L,J), (J,L), (L,I), (I,L),
// (K,J), (J,K), (K,I), (I,K) as P ns + Q.
template <class F>
void each_unique_quartet(int32_t ns, F f) {
  for (int32_t I = 0; I < ns; ++I)
    for (int32_t J = 0; J <= I; ++J)
      for (int32_t K = 0; K <= I; ++K)
        for (int32_t L = 0; L <= (K == I ? J : K); ++L) {
          const int32_t ids[8] = {L * ns + J, J * ns + L, L * ns + I, I * ns + L,
                                  K * ns + J, J * ns + K, K * ns + I, I * ns + K};
          f(I, J, K, L, ids);
        }
}

// The same pass as dense products: panels of at most `room` doubles
// (range 0; 1 << 23 the standard 64 MB; 14 M all) of the upper part of the
// symmetric pair-blocked operator, filled from every unique quartet, each
// multiplied into the 78 pair matrices by its rows and by its columns. The
// rate counts the scatter's multiply-adds, so that it compares with
// BM_BlockScatterPass; "multiply s" is the products' part of the time.
void BM_DensePanelPass(benchmark::State& state) {
  const int32_t count = 78;
  const TrimerPairs t = trimer_pairs();
  const int32_t ns = static_cast<int32_t>(t.size.size());
  const int64_t nn = t.total, room = state.range(0), np = int64_t{ns} * ns;
  std::vector<double> in(nn * count, 0.5), out(nn * count, 0.25), values(625), panel(room);
  std::vector<int64_t> origin(np), width(np);
  for (size_t v = 0; v < values.size(); ++v) values[v] = 1.0 / static_cast<double>(v % 13 + 2);
  const std::vector<int32_t>& size = t.size;
  int64_t work = 0;
  double multiplying = 0;
  for (auto _ : state) {
    work = 0;
    for (int64_t p0 = 0, p1 = 0; p0 < np; p0 = p1) {
      int64_t used = 0;
      p1 = kelvane::corr_panel_layout(t.offset.data(), np, p0, room, origin.data(), width.data(), &used);
      std::fill(panel.begin(), panel.begin() + used, 0.0);
      each_unique_quartet(ns, [&](int32_t I, int32_t J, int32_t K, int32_t L, const int32_t* ids) {
        int64_t starts[8];
        for (int e = 0; e < 8; ++e) starts[e] = t.offset[ids[e]];
        kelvane::corr_block_fill_panel(values.data(), starts, ids, size[J], size[I], size[L], size[K], panel.data(),
                                       origin.data(), width.data());
        if (p0 == 0) work += 8 * int64_t{size[I]} * size[J] * size[K] * size[L] * count;
      });
      const auto start = std::chrono::steady_clock::now();
      kelvane::corr_panel_multiply(panel.data(), t.offset.data(), p0, p1, origin.data(), width.data(), in.data(),
                                   out.data(), count);
      multiplying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(work) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["multiply s"] = benchmark::Counter(multiplying, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_DensePanelPass)->Arg(int64_t{1} << 23)->Arg(14000000)->Unit(benchmark::kMillisecond);

// The same pass split into the symmetric and antisymmetric parts: the 78
// pair matrices split, panels of G+ and G- side by side in at most `room`
// doubles (range 0; 1 << 23 the standard, 14 M all), filled from every
// unique quartet and multiplied, the results joined. Range 1: the matrices
// with an antisymmetric part (78 all; 66 those of 12 occupied orbitals'
// pairs j <= i without the 12 diagonal ones). The rate counts the
// scatter's multiply-adds as above; "multiply s" is the products' part.
void BM_SplitPanelPass(benchmark::State& state) {
  const int32_t count = 78, minus_count = static_cast<int32_t>(state.range(1));
  const TrimerPairs t = trimer_pairs();
  const int32_t ns = static_cast<int32_t>(t.size.size());
  const int64_t room = state.range(0), np = int64_t{ns} * (ns + 1) / 2;
  std::vector<int32_t> reduced(np + 1);
  kelvane::corr_split_offsets(t.size.data(), ns, reduced.data());
  const int64_t nn = t.total, nr = reduced[np];
  std::vector<double> in(nn * count, 0.5), out(nn * count, 0.25), values(625), panel(room),
      work(nr * (3 * count + minus_count));
  std::vector<int64_t> origin(np), width(np);
  for (size_t v = 0; v < values.size(); ++v) values[v] = 1.0 / static_cast<double>(v % 13 + 2);
  for (int64_t e = 0; e < nn * count; ++e) in[e] += 1e-3 * static_cast<double>(e % 17);
  const std::vector<int32_t>& size = t.size;
  int64_t work_done = 0;
  double multiplying = 0;
  for (auto _ : state) {
    work_done = 0;
    double* xp = work.data();
    double* xm = xp + nr * count;
    double* zp = xm + nr * minus_count;
    double* zm = zp + nr * count;
    kelvane::corr_split_sets(in.data(), t.offset.data(), size.data(), ns, reduced.data(), xp, xm, count,
                             minus_count);
    std::fill(zp, zp + nr * (count + minus_count), 0.0);
    for (int64_t p0 = 0, p1 = 0; p0 < np; p0 = p1) {
      int64_t used = 0;
      p1 = kelvane::corr_panel_layout(reduced.data(), np, p0, room / 2, origin.data(), width.data(), &used);
      std::fill(panel.begin(), panel.begin() + 2 * used, 0.0);
      double* minus = minus_count > 0 ? panel.data() + used : nullptr;
      each_unique_quartet(ns, [&](int32_t I, int32_t J, int32_t K, int32_t L, const int32_t*) {
        const int32_t shells[4] = {J, I, L, K};
        kelvane::corr_block_fill_split_panels(values.data(), shells, size[J], size[I], size[L], size[K],
                                              reduced.data(), panel.data(), minus, origin.data(), width.data());
        if (p0 == 0) work_done += 8 * int64_t{size[I]} * size[J] * size[K] * size[L] * count;
      });
      const auto start = std::chrono::steady_clock::now();
      kelvane::corr_panel_multiply(panel.data(), reduced.data(), p0, p1, origin.data(), width.data(), xp, zp, count);
      if (minus_count > 0)
        kelvane::corr_panel_multiply(minus, reduced.data(), p0, p1, origin.data(), width.data(), xm, zm,
                                     minus_count);
      multiplying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    kelvane::corr_join_sets(zp, zm, t.offset.data(), size.data(), ns, reduced.data(), out.data(), count,
                            minus_count);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(work_done) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["multiply s"] = benchmark::Counter(multiplying, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SplitPanelPass)
    ->Args({int64_t{1} << 23, 78})
    ->Args({int64_t{1} << 23, 66})
    ->Args({14000000, 78})
    ->Args({14000000, 66})
    ->Unit(benchmark::kMillisecond);

// The split panels' fill alone: every unique quartet of the water trimer in
// cc-pVDZ (range 0 = 0) or of benzene in 6-31G (s and p shells only, range
// 0 = 1) into the whole of G+ and G- (range 1 = 1) or G+ alone (0, the
// diagonal pairs' batch); the rate counts the values added.
void BM_SplitPanelFill(benchmark::State& state) {
  TrimerPairs t = trimer_pairs();
  if (state.range(0) == 1) {
    t.size.clear();
    for (int atom = 0; atom < 6; ++atom)
      for (int32_t s : {1, 1, 3, 1, 3}) t.size.push_back(s);
    for (int atom = 0; atom < 6; ++atom)
      for (int32_t s : {1, 1}) t.size.push_back(s);
  }
  const bool both = state.range(1) != 0;
  const auto ns = static_cast<int32_t>(t.size.size());
  const int64_t np = int64_t{ns} * (ns + 1) / 2;
  std::vector<int32_t> reduced(np + 1);
  kelvane::corr_split_offsets(t.size.data(), ns, reduced.data());
  const int64_t nr = reduced[np];
  std::vector<int64_t> origin(np), width(np);
  int64_t used = 0;
  kelvane::corr_panel_layout(reduced.data(), np, 0, 2 * nr * nr, origin.data(), width.data(), &used);
  std::vector<double> panel(2 * used, 0.0), values(625);
  for (size_t v = 0; v < values.size(); ++v) values[v] = 1.0 / static_cast<double>(v % 13 + 2);
  const std::vector<int32_t>& size = t.size;
  int64_t added = 0;
  for (auto _ : state) {
    added = 0;
    each_unique_quartet(ns, [&](int32_t I, int32_t J, int32_t K, int32_t L, const int32_t*) {
      const int32_t shells[4] = {J, I, L, K};
      kelvane::corr_block_fill_split_panels(values.data(), shells, size[J], size[I], size[L], size[K],
                                            reduced.data(), panel.data(), both ? panel.data() + used : nullptr,
                                            origin.data(), width.data());
      added += 8 * int64_t{size[I]} * size[J] * size[K] * size[L];
    });
    benchmark::DoNotOptimize(panel.data());
    benchmark::ClobberMemory();
  }
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(added), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SplitPanelFill)->Args({0, 1})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

// The blocked multiply alone at the dense pass's shape (the whole operator
// times 78 pair matrices) and at 1024^3, for the rate of the multiply in the
// same run.
void BM_PanelMultiply(benchmark::State& state) {
  const int32_t m = static_cast<int32_t>(state.range(0)), k = static_cast<int32_t>(state.range(1)),
                n = static_cast<int32_t>(state.range(2));
  std::vector<double> A(int64_t{m} * k, 0.3), B(int64_t{k} * n, 0.5), C(int64_t{m} * n, 0.0);
  for (auto _ : state) {
    kelvane::la_multiply_blocked(A.data(), B.data(), C.data(), m, k, n, -1, -1, -1, 1.0, 1.0);
    benchmark::DoNotOptimize(C.data());
  }
  state.counters["MMA/s"] = benchmark::Counter(double{1e-6} * m * k * n, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PanelMultiply)->Args({5184, 5184, 78})->Args({1024, 1024, 1024})->Unit(benchmark::kMillisecond);

}  // namespace
