// Speed of the three-variable fits of the NDDO parameter derivation: one
// fixed-exponent slice fit on the derivation's 20 x 50 slice with 9 x 9
// basis functions (the inner step of every Newton pass), and the staged fit
// of one smooth synthetic function on a 20 x 50 x 50 grid, and the whole
// three-centre step of a hydrogen-like triple.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "nddo/tests/nddo_species_util.h"
#include "nddo/three_centre_fit.h"
#include "nddo/three_variable_fit.h"
#include "nddo/triple_grids.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)pool;
}

struct Grid {
  int32_t Mt, Ms, Mr;
  std::vector<NddoPointTriple> p;
  std::vector<double> w, t, wt, s, ws, r, wr, v;
  Grid(int32_t mt, int32_t ms, int32_t mr) : Mt(mt), Ms(ms), Mr(mr), p(size_t(mt) * ms * mr) {
    w.resize(p.size()), v.resize(p.size());
    t.resize(Mt), wt.resize(Mt), s.resize(Ms), ws.resize(Ms), r.resize(Mr), wr.resize(Mr);
    nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(),
                              25.0, 3, Mt, Ms, Mr);
    for (int32_t ir = 0; ir < Mr; ++ir)
      for (int32_t is = 0; is < Ms; ++is)
        for (int32_t it = 0; it < Mt; ++it)
          v[(ir * Ms + is) * Mt + it] = std::exp(-(1.4 * s[is] + 0.9 * r[ir])) * (1 + 0.3 * t[it]) / (1 + 0.1 * s[is]);
  }
};

void BM_TwoVariableSliceFit(benchmark::State& state) {
  ensure_pool();
  const Grid g(20, 50, 1);
  std::vector<double> c(81);
  double e = 0.0, grad = 0.0;
  for (auto _ : state) {
    nddo_fit_two_variable_coefficients(&e, &grad, c.data(), g.v.data(), g.w.data(), g.t.data(), g.s.data(), 0.8, 20,
                                       50, 9, 9);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_TwoVariableSliceFit)->Unit(benchmark::kMillisecond);

void BM_StagedFitOneFunction(benchmark::State& state) {
  ensure_pool();
  const Grid g(20, 50, 50);
  std::vector<double> c(729);
  for (auto _ : state) {
    double ex[2] = {1.0, 1.0};
    int32_t nt, ns, nr;
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    nddo_fit_function3_staged(ex, c.data(), g.v.data(), g.w.data(), g.t.data(), g.s.data(), g.r.data(), &nt, &ns, &nr,
                              20, 50, 50, 9, 9, 9, 0, 1.0, 1.0, 1e-6, 1e-4);
    std::fclose(stdout);
    stdout = keep;
    benchmark::DoNotOptimize(c.data());
  }
}
BENCHMARK(BM_StagedFitOneFunction)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole three-centre step of a hydrogen-like triple (one parameter):
// 50,000 potential blocks and one staged fit.
void BM_ThreeCentreStepHydrogenTriple(benchmark::State& state) {
  ensure_pool();
  auto h = species_test::make_species({0, -1, {{0.6}}, {{1.0}}, {{0.0}}, {1}});
  h->atom = 1;
  auto triple = std::make_unique<NddoTriple>();
  for (auto _ : state) {
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    nddo_fit_three_centre(h.get(), h.get(), h.get(), triple.get(), 1e-4, 0);
    std::fclose(stdout);
    stdout = keep;
    benchmark::DoNotOptimize(triple->list[0][0].c[0]);
  }
}
BENCHMARK(BM_ThreeCentreStepHydrogenTriple)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
