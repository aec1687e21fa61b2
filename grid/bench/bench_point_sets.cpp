// The point kernels of the exchange-correlation response over several
// perturbed densities: the densities and the matrix updates of S sets at
// one point, one set at a time (the single-set kernels over S packed
// matrices one after another) against all sets at once (the sets
// interleaved element by element), with K significant functions of 200
// spread over the matrix as at a grid point of a molecule; range(0) = K,
// range(1) = S, range(2) = 0 local (LDA), 1 gradient (GGA). Reports
// "set points/s", one set's density and matrix update at one point.
#include <benchmark/benchmark.h>

#include <vector>

#include "grid/tests/filled_values.h"
#include "grid/xc_dm_points.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr int32_t kFunctions = 200;

struct PointCase {
  int32_t K, S, h;
  bool gradient;
  int64_t M = static_cast<int64_t>(kFunctions) * (kFunctions + 1) / 2;
  std::vector<double> values, D, Dsets, V, u, records;
  std::vector<int32_t> index;
  explicit PointCase(const benchmark::State& state)
      : K(static_cast<int32_t>(state.range(0))), S(static_cast<int32_t>(state.range(1))),
        h(state.range(2) != 0 ? 4 : 1), gradient(state.range(2) != 0) {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, int64_t{64} << 20, 0);
    pool = true;
    values = filled(int64_t{K} * h, 3);
    D = filled(S * M, 5);
    Dsets.resize(S * M);
    for (int32_t s = 0; s < S; ++s)
      for (int64_t e = 0; e < M; ++e) Dsets[e * S + s] = D[s * M + e];
    V.assign(S * M, 0.0);
    u = filled(8 * S, 7);
    records.assign(8 * S, 0.0);
    // spread evenly over the functions, increasing: the gaps of a point's
    // significant functions
    for (int32_t i = 0; i < K; ++i) index.push_back(i * kFunctions / K);
  }
};

void BM_PointResponseOneSetAtATime(benchmark::State& state) {
  PointCase c(state);
  for (auto _ : state) {
    for (int32_t s = 0; s < c.S; ++s) {
      (c.gradient ? grid_point_density_gradient : grid_point_density)(c.records.data() + 8 * s, c.D.data() + s * c.M,
                                                                      c.values.data(), c.index.data(), c.h, c.K);
      (c.gradient ? grid_point_matrix_gradient : grid_point_matrix)(c.V.data() + s * c.M, c.u.data() + 8 * s,
                                                                    c.values.data(), c.index.data(), 1e-3, c.h, c.K);
    }
    benchmark::DoNotOptimize(c.V.data());
  }
  state.counters["set points/s"] = benchmark::Counter(c.S, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PointResponseSets(benchmark::State& state) {
  PointCase c(state);
  for (auto _ : state) {
    grid_point_density_sets(c.records.data(), c.Dsets.data(), c.S, c.values.data(), c.index.data(), c.h, c.K,
                            c.gradient);
    grid_point_matrix_sets(c.V.data(), c.S, c.u.data(), c.values.data(), c.index.data(), 1e-3, c.h, c.K,
                           c.gradient);
    benchmark::DoNotOptimize(c.V.data());
  }
  state.counters["set points/s"] = benchmark::Counter(c.S, benchmark::Counter::kIsIterationInvariantRate);
}

void shapes(benchmark::internal::Benchmark* b) { b->ArgsProduct({{60, 120}, {1, 8, 36}, {0, 1}}); }
BENCHMARK(BM_PointResponseOneSetAtATime)->Apply(shapes);
BENCHMARK(BM_PointResponseSets)->Apply(shapes);

}  // namespace
}  // namespace kelvane
