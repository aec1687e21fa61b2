// The two callbacks of the zeroth-order operator optimisation at the size
// of the water dimer in cc-pVDZ with the oxygen 1s frozen (No = 8, Nv = 38),
// beside la_multiply_blocked's rate in the same run: one energy and
// gradient (two amplitude solves, one application of the doubles operator)
// and one Hessian product (four solves, two applications), of which an
// iteration needs No (No + 1)/2. The values are random: the work does not
// depend on them. The energy callback prints its four lines per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/drivers/perturbation.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 8, kNv = 38;

struct Operator {
  int64_t o = kNo, v = kNv, m = o * o * v * v;
  std::vector<double> Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Goo, Gvv, dVoo, dVvv;
  Operator() {
    Foo = bench_support::random_array(o * o, 1), Fvv = bench_support::random_array(v * v, 2);
    Roooo = bench_support::random_array(o * o * o * o, 3), Rvvoo = bench_support::random_array(m, 4);
    Rvovo = bench_support::random_array(m, 5), Rvvvv = bench_support::random_array(v * v * v * v, 6);
    for (std::vector<double>* x : {&Foo, &Fvv})  // symmetric, with a gap
      for (int64_t n = x == &Foo ? o : v, p = 0; p < n; ++p)
        for (int64_t q = 0; q < p; ++q) (*x)[p + n * q] = (*x)[q + n * p];
    for (int64_t i = 0; i < o; ++i) Foo[i * (o + 1)] = -1.0 - 0.05 * i;
    for (int64_t a = 0; a < v; ++a) Fvv[a * (v + 1)] = 0.5 + 0.05 * a;
    Goo.assign(o * o, 0.0), Gvv.assign(v * v, 0.0), dVoo.assign(o * o, 0.0), dVvv.assign(v * v, 0.0);
    dVoo[1] = dVoo[o] = 0.5;
    mem_hook(nullptr, int64_t{1} << 30, 0);
  }
};

Operator& op() {
  static Operator x;
  return x;
}

BENCHMARK(bench_support::multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_r_mmp2_energy_gradient(benchmark::State& state) {
  Operator& x = op();
  double e = 0.0;
  for (auto _ : state)
    gen_r_mmp2_energy_gradient(x.Foo.data(), x.Fvv.data(), x.Roooo.data(), x.Rvvoo.data(), x.Rvovo.data(),
                               x.Rvvvv.data(), x.Foo.data(), x.Fvv.data(), x.Goo.data(), x.Gvv.data(), &e, kNo, kNv);
  benchmark::DoNotOptimize(e);
}
BENCHMARK(BM_r_mmp2_energy_gradient)->Unit(benchmark::kMillisecond);

void BM_r_mmp2_hessian_product(benchmark::State& state) {
  Operator& x = op();
  for (auto _ : state)
    gen_r_mmp2_hessian_product(x.Foo.data(), x.Fvv.data(), x.Roooo.data(), x.Rvvoo.data(), x.Rvovo.data(),
                               x.Rvvvv.data(), x.Foo.data(), x.Fvv.data(), x.dVoo.data(), x.dVvv.data(),
                               x.Goo.data(), x.Gvv.data(), kNo, kNv);
}
BENCHMARK(BM_r_mmp2_hessian_product)->Unit(benchmark::kMillisecond);

}  // namespace
