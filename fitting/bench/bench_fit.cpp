// The Gauss-Newton matrix J^T W J of the fit as a blocked packed update over
// the residual rows, and one whole iteration of a 200-molecule,
// 100-parameter synthetic fit (one process; the library probe family
// "parametrisation_speed" times it on more).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "fitting/engine.h"
#include "fitting/objective.h"
#include "fitting/tests/fit_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void BM_PackedGram(benchmark::State& state) {
  const int64_t rows = state.range(0);
  const int32_t n = static_cast<int32_t>(state.range(1));
  std::vector<double> a(rows * n), b(rows * n), h(static_cast<size_t>(n) * (n + 1) / 2);
  for (size_t k = 0; k < a.size(); ++k) {
    a[k] = std::sin(0.37 * k);
    b[k] = std::cos(0.11 * k);
  }
  for (auto _ : state) {
    std::fill(h.begin(), h.end(), 0.0);
    par_packed_gram_add(h.data(), a.data(), b.data(), rows, n);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * rows * n * (n + 1) / 2);
}
BENCHMARK(BM_PackedGram)->Args({2800, 100})->Args({20000, 40});

void no_writer(FitRun&, const char*) {}

void BM_FitIteration(benchmark::State& state) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
  fit_support::SyntheticFit fit(200, 100);
  FitOptions o;
  o.print = -2;
  o.iter[0] = 1;
  // The fit's lines go to /dev/null while it runs.
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state) {
    std::vector<double> p = fit.start;
    par_optimize_fit(fit.run, p.data(), fit.reference.data(), o, no_writer, "imdata");
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
}
BENCHMARK(BM_FitIteration)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
