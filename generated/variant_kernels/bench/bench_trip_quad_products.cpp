// The triples and quadruples products and their contractions: triples at
// No = 8, Nv = 24 and quadruples at No = Nv = 8, beside la_multiply_blocked
// and vec_copy over arrays of the output sizes in the same run: seconds per
// call, canonical elements per second and output elements written per
// second (to compare with vec_copy's elements per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace {

using kelvane::bench_support::canonical_sets;
using kelvane::bench_support::random_array;
const auto antisymmetric = kelvane::bench_support::antisymmetric_array;

// Which kernel (output rank, strict canonical sets): 0 S triples product
// (3, no), 1 R triples product (3, every element), 2 doubles from triples
// (2, no), 3 singles from triples S, 4 the same R, 5 doubles times doubles
// into quadruples (4, yes), 6 singles times triples into quadruples (4, no),
// 7 doubles from quadruples (2, no).
template <int Which>
void BM_product(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t ov = int64_t{no} * nv;
  const int rank = Which <= 1 ? 3 : Which <= 2 ? 2 : Which <= 4 ? 1 : Which <= 6 ? 4 : 2;
  const std::vector<double> t1 = random_array(ov, 1), t2 = antisymmetric(2, no, nv, 2),
                            t3 = Which >= 2 && Which <= 6 ? antisymmetric(3, no, nv, 3) : std::vector<double>(),
                            x4 = Which == 7 ? antisymmetric(4, no, nv, 4) : std::vector<double>();
  int64_t n = 1;
  for (int k = 0; k < rank; ++k) n *= ov;
  std::vector<double> r(static_cast<size_t>(n), 0.0);
  for (auto _ : state) {
    if (Which == 0) kelvane::gk_s_trip_x3_t1t2(r.data(), t1.data(), t2.data(), 1.0, no, nv);
    if (Which == 1) kelvane::gk_r_trip_x3_t1t2(r.data(), t1.data(), t2.data(), 1.0, no, nv);
    if (Which == 2) kelvane::gk_s_trip_r2_x3t1(r.data(), t1.data(), t3.data(), 1.0, no, nv);
    if (Which == 3) kelvane::gk_s_trip_r1_t3_scaled(r.data(), t2.data(), t3.data(), 1.0, no, nv);
    if (Which == 4) kelvane::gk_r_trip_r1_t3_scaled(r.data(), t2.data(), t3.data(), 1.0, no, nv);
    if (Which == 5) kelvane::gk_s_quad_x4_t2t2(r.data(), t2.data(), t2.data(), 0.5, no, nv);
    if (Which == 6) kelvane::gk_s_quad_x4_t1t3(r.data(), t1.data(), t3.data(), 1.0, no, nv);
    if (Which == 7) kelvane::gk_s_quad_r2_t4_scaled(r.data(), t2.data(), x4.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(r.data());
  }
  const double sets = Which == 1 || Which == 3 || Which == 4
                          ? double(n)
                          : canonical_sets(nv, rank, Which == 5) * canonical_sets(no, rank, Which == 5);
  state.counters["canonical/s"] = benchmark::Counter(sets, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["elements/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(kelvane::bench_support::vec_copy_rate)
    ->Arg(int64_t{8 * 24} * (8 * 24) * (8 * 24))
    ->Arg(int64_t{64} * 64 * 64 * 64)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<0>)->Args({8, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<1>)->Args({8, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<2>)->Args({8, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<3>)->Args({8, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<4>)->Args({8, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<5>)->Args({8, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<6>)->Args({8, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_product<7>)->Args({8, 8})->Unit(benchmark::kMillisecond);
