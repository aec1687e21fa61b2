// The CCSDT triples terms at No = 8, Nv = 24 beside la_multiply_blocked and
// vec_copy over an array of the triples size in the same run: seconds per
// call, canonical elements per second and output elements written per
// second (to compare with vec_copy's elements per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/cc_kernels/cc_kernels.h"

namespace {

using kelvane::bench_support::canonical_sets;
using kelvane::bench_support::random_array;
const auto antisymmetric = kelvane::bench_support::antisymmetric_array;

// Which kernel: 0 x2y2, 1 t1t3, 2 x2y3, 3 the doubles from singles times
// triples (canonical doubles elements).
template <int Which>
void BM_trip(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const int64_t ov = int64_t{no} * nv;
  const std::vector<double> t1 = random_array(ov, 1), x2 = antisymmetric(2, no, nv, 2), y2 = antisymmetric(2, no, nv, 3),
                            t3 = antisymmetric(3, no, nv, 4), fvo = random_array(ov, 5),
                            rvooo = random_array(ov * no * no, 6), rvvvo = random_array(ov * nv * nv, 7),
                            rvvoo = antisymmetric(2, no, nv, 8);
  std::vector<double> r(Which == 3 ? ov * ov : ov * ov * ov, 0.0);
  for (auto _ : state) {
    if (Which == 0)
      kelvane::gk_s_trip_r3_x2y2(r.data(), x2.data(), y2.data(), fvo.data(), rvooo.data(), rvvvo.data(), 0.5, no, nv);
    if (Which == 1)
      kelvane::gk_s_trip_r3_t1t3(r.data(), t1.data(), t3.data(), fvo.data(), rvooo.data(), rvvvo.data(), 1.0, no, nv);
    if (Which == 2) kelvane::gk_s_trip_r3_x2y3(r.data(), x2.data(), t3.data(), rvvoo.data(), no, nv);
    if (Which == 3) kelvane::gk_s_trip_r2_t1t3(r.data(), t1.data(), t3.data(), rvvoo.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(r.data());
  }
  const int rank = Which == 3 ? 2 : 3;
  const bool strict = Which != 3;
  state.counters["canonical/s"] =
      benchmark::Counter(canonical_sets(nv, rank, strict) * canonical_sets(no, rank, strict),
                         benchmark::Counter::kIsIterationInvariantRate);
  state.counters["elements/s"] = benchmark::Counter(double(r.size()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(kelvane::bench_support::vec_copy_rate)->Arg(int64_t{8 * 24} * (8 * 24) * (8 * 24))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_trip<0>)->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<1>)->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<2>)->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<3>)->Args({8, 24})->Unit(benchmark::kSecond);
