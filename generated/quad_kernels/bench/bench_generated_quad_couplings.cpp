// One spin-orbital CISDTQ sigma's quadruples couplings at No = 10, Nv = 4
// and at No = Nv = 8 spin orbitals, each kernel on its own, beside the
// strict signed fill of a whole quadruples array of that size (the store
// share of the kernels linear in the triples and quadruples) and the
// blocked matrix multiply of the same run (bench_generated_quad_energy.cpp).
// Counter "Mmadd/s": million multiply-adds per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/bench/bench_support.h"

namespace {

using namespace kelvane;
using bench::random_array;
using bench::set_rate;

// Times each coupling kernel on random inputs of one of two sizes, picked by the benchmark
// argument. The arrays and the index-tuple counts are built together, once per size, and shared by
// the benchmarks of that size. Each benchmark loops over its kernel alone and then turns a tuple
// count times the multiply-adds per tuple into a rate. The result arrays start at zero and are not
// reset between iterations or benchmarks.
struct Arrays {
  int32_t No, Nv;
  std::vector<double> T2, T3, T4, R2, R3, R4, Fvo, Foo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv;
  double strict4 = 0, loose4 = 0, loose3 = 0, loose2 = 0;
  Arrays(int32_t no, int32_t nv) : No(no), Nv(nv) {
    const int64_t o = no, v = nv, vo = v * o;
    // T4 dominates the memory: 40^4 = 2.56 million doubles at the first size, 64^4 = 16.8 million,
    // or 128 MiB, at the second.
    T2 = random_array(vo * vo, 1), T3 = random_array(vo * vo * vo, 2), T4 = random_array(vo * vo * vo * vo, 3);
    R2.assign(T2.size(), 0.0), R3.assign(T3.size(), 0.0), R4.assign(T4.size(), 0.0);
    Fvo = random_array(vo, 4), Foo = random_array(o * o, 5), Fvv = random_array(v * v, 6);
    Roooo = random_array(o * o * o * o, 7), Rvooo = random_array(v * o * o * o, 8), Rvvoo = random_array(vo * vo, 9);
    Rvovo = random_array(vo * vo, 10), Rvvvo = random_array(v * v * v * o, 11), Rvvvv = random_array(v * v * v * v, 12);
    auto choose = [](double n, int k) {
      double c = 1;
      for (int t = 0; t < k; ++t) c = c * (n - t) / (t + 1);
      return c;
    };
    // Strictly ordered tuples: C(10, 4) * C(4, 4) = 210 at the first size, 70 * 70 = 4900 at the
    // second.
    strict4 = choose(o, 4) * choose(v, 4);
    // The loose counts are of ordered tuples that may repeat an index, C(n + k - 1, k) per space:
    // here 715 * 35 = 25025 at the first size.
    loose4 = choose(o + 3, 4) * choose(v + 3, 4);
    loose3 = choose(o + 2, 3) * choose(v + 2, 3);
    loose2 = choose(o + 1, 2) * choose(v + 1, 2);
  }
};

// Built on first use and kept until the program ends, so setup stays out of the timed loops and a
// filtered run allocates only the size it needs. Argument 0 picks No = 10, Nv = 4; any other value
// picks 8 and 8.
Arrays& arrays(int64_t which) {
  static std::unique_ptr<Arrays> small, square;
  auto& a = which == 0 ? small : square;
  if (!a) a = std::make_unique<Arrays>(which == 0 ? 10 : 8, which == 0 ? 4 : 8);
  return *a;
}

void BM_s_quad_r4_t4(benchmark::State& state) {
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_s_quad_r4_t4(x.R4.data(), x.T4.data(), x.Foo.data(), x.Fvv.data(), x.Roooo.data(), x.Rvovo.data(),
                    x.Rvvvv.data(), x.No, x.Nv);
    benchmark::DoNotOptimize(x.R4.data());
  }
  const double o = x.No, v = x.Nv;
  // At No = 10, Nv = 4 the bracket is 56 + 96 + 600 + 640 = 1392 per strict quadruple, 292320 for
  // the 210 of them.
  set_rate(state, x.strict4 * (4 * (o + v) + 6 * v * v + 6 * o * o + 16 * o * v));
}
BENCHMARK(BM_s_quad_r4_t4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_s_quad_r4_t3(benchmark::State& state) {
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_s_quad_r4_t3(x.R4.data(), x.T3.data(), x.Fvo.data(), x.Rvooo.data(), x.Rvvvo.data(), x.No, x.Nv);
    benchmark::DoNotOptimize(x.R4.data());
  }
  // Per strict quadruple 16 + 24 * 14 = 352 at the first size.
  set_rate(state, x.strict4 * (16 + 24.0 * (x.No + x.Nv)));
}
BENCHMARK(BM_s_quad_r4_t3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_s_quad_r4_t2(benchmark::State& state) {
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_s_quad_r4_t2(x.R4.data(), x.T2.data(), x.Rvvoo.data(), x.No, x.Nv);
    benchmark::DoNotOptimize(x.R4.data());
  }
  // There are 6 * 6 = 36 ways to split four occupied and four virtual indices into pairs; this
  // count uses the loose tuples.
  set_rate(state, x.loose4 * 36);
}
BENCHMARK(BM_s_quad_r4_t2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_s_quad_r3_t4(benchmark::State& state) {
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_s_quad_r3_t4(x.R3.data(), x.T4.data(), x.Fvo.data(), x.Rvooo.data(), x.Rvvvo.data(), x.No, x.Nv);
    benchmark::DoNotOptimize(x.R3.data());
  }
  const double o = x.No, v = x.Nv;
  // At the first size 40 + 480 + 1200 = 1720 for each of the 4400 loose triples.
  set_rate(state, x.loose3 * (o * v + 3 * o * v * v + 3 * o * o * v));
}
BENCHMARK(BM_s_quad_r3_t4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_s_quad_r2_t4(benchmark::State& state) {
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_s_quad_r2_t4(x.R2.data(), x.T4.data(), x.Rvvoo.data(), x.No, x.Nv);
    benchmark::DoNotOptimize(x.R2.data());
  }
  const double o = x.No, v = x.Nv;
  // Each of the 550 loose doubles at the first size sums over o * o * v * v = 1600 elements.
  set_rate(state, x.loose2 * o * o * v * v);
}
BENCHMARK(BM_s_quad_r2_t4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The stores alone: the strict fill of every canonical quadruple.
void BM_signed_fill_r4_strict(benchmark::State& state) {
  // No rate is set, as a fill has no multiply-adds to count; compare its time with the kernels
  // that write R4.
  Arrays& x = arrays(state.range(0));
  for (auto _ : state) {
    gk_signed_fill_array_r4(x.R4.data(), x.No, x.Nv, true);
    benchmark::DoNotOptimize(x.R4.data());
  }
}
BENCHMARK(BM_signed_fill_r4_strict)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
