// The dense dot tiles of the blocked energy driver at the block shapes of
// benzene cc-pVDZ B3LYP (on average 86 significant functions and 47 points
// per block): the density products D_sub Phi (Kb x np, rows of Kp) and the
// lower triangle of the matrix update (Kb x Kb, rows of npp points).
// Reports multiply-adds per second as "madd/s". Also the density records
// of a gradient functional from the products (80 of 86 functions per point,
// 47 points): arg 1 the records kernel, 0 the sums one point and one
// component at a time as the driver took them before. The fused products of
// the default arithmetic at the same shapes: the density products Phi D_sub
// (np x Kp) and the matrix update Phi^T R (Kb x Kp); arg 2 selects the
// vector (0) or the plain (1) form, arg 3 of the matrix update Phi^T
// itself (0) or read from Phi's rows (1: the driver's form, no transposed
// copy of Phi per block).
#include <benchmark/benchmark.h>

#include <vector>

#include "grid/grid_dense_dots.h"
#include "grid/tests/filled_values.h"
#include "grid/xc_dm_walk.h"

namespace kelvane {
namespace {

// Args: Kb, np.
void BM_GridDenseDotsDensity(benchmark::State& state) {
  const int32_t Kb = static_cast<int32_t>(state.range(0)), np = static_cast<int32_t>(state.range(1));
  const int32_t Kp = (Kb + 3) & ~3;
  const std::vector<double> d = filled(int64_t{Kb} * Kp, 3u), phi = filled(int64_t{np} * Kp, 5u);
  std::vector<double> q(int64_t{np} * Kb);
  for (auto _ : state) {
    grid_dense_dots(d.data(), Kp, phi.data(), Kp, q.data(), Kb, Kb, np, Kp, false);
    benchmark::DoNotOptimize(q.data());
  }
  state.counters["madd/s"] = benchmark::Counter(double(Kb) * np * Kp, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GridDenseDotsLower(benchmark::State& state) {
  const int32_t Kb = static_cast<int32_t>(state.range(0)), np = static_cast<int32_t>(state.range(1));
  const int32_t npp = (np + 3) & ~3;
  const std::vector<double> a = filled(int64_t{Kb} * npp, 3u), r = filled(int64_t{Kb} * npp, 5u);
  std::vector<double> m(int64_t{Kb} * Kb);
  for (auto _ : state) {
    grid_dense_dots_lower(a.data(), npp, r.data(), npp, m.data(), Kb, Kb, npp, false);
    grid_dense_dots_lower(r.data(), npp, a.data(), npp, m.data(), Kb, Kb, npp);
    benchmark::DoNotOptimize(m.data());
  }
  state.counters["madd/s"] =
      benchmark::Counter(double(Kb) * (Kb + 1) * npp, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GridGradientRecords(benchmark::State& state) {
  const int32_t Kb = 86, np = 47, K = 80;
  std::vector<int32_t> offsets(np + 1), at(int64_t{np} * K);
  for (int32_t p = 0; p <= np; ++p) offsets[p] = p * K;
  for (int32_t p = 0; p < np; ++p)
    for (int32_t k = 0; k < K; ++k) at[int64_t{p} * K + k] = k + (k * 3 + p) % (Kb - K + 1) / 6;
  const std::vector<double> values = filled(4 * int64_t{np} * K, 3u), Q = filled(int64_t{np} * Kb, 5u);
  std::vector<double> records(16 * np);
  for (auto _ : state) {
    if (state.range(0)) {
      grid_block_gradient_records(records.data(), Q.data(), Kb, values.data(), at.data(), offsets.data(), np);
    } else {
      for (int32_t p = 0; p < np; ++p) {
        double r0 = 0, rx = 0, ry = 0, rz = 0;
        for (int32_t k = offsets[p]; k < offsets[p + 1]; ++k) {
          const double q = Q[int64_t{p} * Kb + at[k]];
          const double* f = values.data() + 4 * int64_t{k};
          r0 += f[0] * q;
          rx += f[1] * q;
          ry += f[2] * q;
          rz += f[3] * q;
        }
        double* out = records.data() + 16 * p;
        out[0] = r0, out[1] = 2.0 * rx, out[2] = 2.0 * ry, out[3] = 2.0 * rz;
      }
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["madd/s"] = benchmark::Counter(4.0 * np * K, benchmark::Counter::kIsIterationInvariantRate);
}

// Args: Kb, np, plain.
void BM_GridFmaProductsDensity(benchmark::State& state) {
  const int32_t Kb = static_cast<int32_t>(state.range(0)), np = static_cast<int32_t>(state.range(1));
  const int32_t Kp = (Kb + 3) & ~3;
  const std::vector<double> d = filled(int64_t{Kb} * Kp, 3u), phi = filled(int64_t{np} * Kp, 5u);
  std::vector<double> q(int64_t{np} * Kp);
  const auto products = state.range(2) ? grid_fma_products_plain : grid_fma_products;
  for (auto _ : state) {
    products(phi.data(), Kp, d.data(), Kp, q.data(), Kp, np, Kp, Kb, false, kProductsFull);
    benchmark::DoNotOptimize(q.data());
  }
  state.counters["madd/s"] = benchmark::Counter(double(Kb) * np * Kp, benchmark::Counter::kIsIterationInvariantRate);
}

// Args: Kb, np, plain, Phi^T read from Phi's rows.
void BM_GridFmaProductsMatrix(benchmark::State& state) {
  const int32_t Kb = static_cast<int32_t>(state.range(0)), np = static_cast<int32_t>(state.range(1));
  const int32_t Kp = (Kb + 3) & ~3, npp = (np + 3) & ~3;
  const bool rows = state.range(3) != 0;
  // Phi^T (Kb x npp) or Phi (np x Kp).
  const std::vector<double> a = filled(rows ? int64_t{np} * Kp : int64_t{Kb} * npp, 3u),
                            r = filled(int64_t{np} * Kp, 5u);
  std::vector<double> m(int64_t{Kb} * Kp);
  const auto products = rows ? (state.range(2) ? grid_fma_products_at_plain : grid_fma_products_at)
                             : (state.range(2) ? grid_fma_products_plain : grid_fma_products);
  for (auto _ : state) {
    products(a.data(), rows ? Kp : npp, r.data(), Kp, m.data(), Kp, Kb, Kp, np, false, kProductsFull);
    benchmark::DoNotOptimize(m.data());
  }
  state.counters["madd/s"] = benchmark::Counter(double(Kb) * Kp * np, benchmark::Counter::kIsIterationInvariantRate);
}

// The density products of one form (0 plain, 1 AVX2, 2 AVX-512) on the
// blocks of benzene cc-pVDZ (about 86 functions over 47 points). Args: Kb,
// np, form.
void BM_GridFmaProductsForm(benchmark::State& state) {
  const int32_t Kb = static_cast<int32_t>(state.range(0)), np = static_cast<int32_t>(state.range(1));
  const int32_t form = static_cast<int32_t>(state.range(2));
  const int32_t Kp = (Kb + 3) & ~3;
  const std::vector<double> d = filled(int64_t{Kb} * Kp, 3u), phi = filled(int64_t{np} * Kp, 5u);
  std::vector<double> q(int64_t{np} * Kp);
  for (auto _ : state) {
    if (!grid_fma_products_form(form, false, phi.data(), Kp, d.data(), Kp, q.data(), Kp, np, Kp, Kb, false,
                                kProductsFull)) {
      state.SkipWithError("this processor lacks the form's extension");
      break;
    }
    benchmark::DoNotOptimize(q.data());
  }
  state.counters["madd/s"] = benchmark::Counter(double(Kb) * np * Kp, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_GridFmaProductsForm)->Args({86, 47, 1})->Args({86, 47, 2})->Args({114, 64, 1})->Args({114, 64, 2});
BENCHMARK(BM_GridFmaProductsDensity)->Args({86, 47, 0})->Args({114, 64, 0})->Args({40, 64, 0})->Args({86, 47, 1});
BENCHMARK(BM_GridFmaProductsMatrix)
    ->Args({86, 47, 0, 0})
    ->Args({114, 64, 0, 0})
    ->Args({40, 64, 0, 0})
    ->Args({86, 47, 1, 0})
    ->Args({86, 47, 0, 1})
    ->Args({114, 64, 0, 1})
    ->Args({40, 64, 0, 1})
    ->Args({86, 47, 1, 1});
BENCHMARK(BM_GridDenseDotsDensity)->Args({86, 47})->Args({114, 64})->Args({40, 64})->Args({24, 24})->Args({400, 12});
BENCHMARK(BM_GridDenseDotsLower)->Args({86, 47})->Args({114, 64})->Args({40, 64});
BENCHMARK(BM_GridGradientRecords)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kelvane
