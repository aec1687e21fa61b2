// Speed of the quartet kernels of the four-index transformation: one block
// of shells (p p | d d) or (d d | d d) against a batch of o orbitals.
// Reports millions of multiply-adds per second as "MMA/s" (four per value
// and batch orbital).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/transform.h"

namespace {

void run(benchmark::State& state, bool back) {
  const int32_t o = static_cast<int32_t>(state.range(0)), s = static_cast<int32_t>(state.range(1));
  const int32_t u = static_cast<int32_t>(state.range(2));
  const int32_t na = s, nb = s, nc = u, nd = u;
  const int64_t nv = int64_t{na} * nb * nc * nd;
  std::vector<double> V(nv), C(4 * 5 * o + 1), T(4 * nv * o);
  for (size_t i = 0; i < V.size(); ++i) V[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (size_t i = 0; i < C.size(); ++i) C[i] = 1.0 / static_cast<double>(i % 89 + 2);
  for (size_t i = 0; i < T.size(); ++i) T[i] = 1.0 / static_cast<double>(i % 83 + 3);
  double* t = T.data();
  const double* c = C.data();
  for (auto _ : state) {
    if (back)
      kelvane::corr_quartet_back_transform(V.data(), c, c + 5 * o, c + 10 * o, c + 15 * o, t, t + nv * o,
                                           t + 2 * nv * o, t + 3 * nv * o, na, nb, nc, nd, o);
    else
      kelvane::corr_quartet_half_transform(V.data(), c, c + 5 * o, c + 10 * o, c + 15 * o, t, t + nv * o,
                                           t + 2 * nv * o, t + 3 * nv * o, na, nb, nc, nd, o);
    benchmark::DoNotOptimize(t);
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(4.0 * nv * o * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QuartetHalfTransform(benchmark::State& state) { run(state, false); }
void BM_QuartetBackTransform(benchmark::State& state) { run(state, true); }

// Arguments: batch, sizes of the first two shells, sizes of the last two.
BENCHMARK(BM_QuartetHalfTransform)->Args({16, 1, 1})->Args({16, 3, 3})->Args({16, 3, 5})->Args({16, 5, 5})->Args({24, 3, 3})->Args({64, 5, 5});
BENCHMARK(BM_QuartetBackTransform)->Args({16, 1, 1})->Args({16, 3, 3})->Args({16, 3, 5})->Args({16, 5, 5})->Args({24, 3, 3})->Args({64, 5, 5});

}  // namespace
