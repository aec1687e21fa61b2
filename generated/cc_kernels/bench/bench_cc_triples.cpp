// The CCSDT triples terms at No = 8, Nv = 24 beside la_multiply_blocked and
// vec_copy over an array of the triples size in the same run: seconds per
// call, canonical elements per second and output elements written per
// second (to compare with vec_copy's elements per second); the closed-shell
// SCCSD term and the explicit singles powers at doubles sizes, and the
// spin-orbital CI doubles kernel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/term_kernels/term_kernels.h"

namespace {

using kelvane::bench_support::canonical_sets;
using kelvane::bench_support::random_array;
const auto antisymmetric = kelvane::bench_support::antisymmetric_array;

// The inputs of the triples kernels at No, Nv (with fock, those of the
// triples-triples term too).
struct TriplesInputs {
  std::vector<double> t1, x2, y2, t3, fvo, rvooo, rvvvo, rvvoo, foo, fvv, roooo, rvovo, rvvvv;
  TriplesInputs(int32_t no, int32_t nv, bool fock) {
    const int64_t ov = int64_t{no} * nv, oo = int64_t{no} * no, vv = int64_t{nv} * nv;
    t1 = random_array(ov, 1), x2 = antisymmetric(2, no, nv, 2), y2 = antisymmetric(2, no, nv, 3);
    t3 = antisymmetric(3, no, nv, 4), fvo = random_array(ov, 5), rvooo = random_array(ov * oo, 6);
    rvvvo = random_array(ov * vv, 7), rvvoo = antisymmetric(2, no, nv, 8);
    if (!fock) return;
    foo = random_array(oo, 9), fvv = random_array(vv, 10), roooo = random_array(oo * oo, 11);
    rvovo = random_array(ov * ov, 12), rvvvv = random_array(vv * vv, 13);
  }
};

// Which kernel: 0 x2y2, 1 t1t3, 2 x2y3, 3 the doubles from singles times
// triples (canonical doubles elements); Twin: its element-loop twin (the
// reference arithmetic's form) rather than the kernel; Split: under the
// closed-shell spin split (half of each class alpha), as CCSDT calls it.
template <int Which, bool Twin = false, bool Split = false>
void BM_trip(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const int64_t ov = int64_t{no} * nv;
  const TriplesInputs in(no, nv, false);
  const auto& [t1, x2, y2, t3, fvo, rvooo, rvvvo, rvvoo, foo, fvv, roooo, rvovo, rvvvv] = in;
  std::vector<double> r(Which == 3 ? ov * ov : ov * ov * ov, 0.0);
  if (Split) kelvane::gk_declare_spin_split(no / 2, nv / 2);
  for (auto _ : state) {
    if (Which == 0)
      (Twin ? kelvane::gk_s_trip_r3_x2y2_reference : kelvane::gk_s_trip_r3_x2y2)(
          r.data(), x2.data(), y2.data(), fvo.data(), rvooo.data(), rvvvo.data(), 0.5, no, nv);
    if (Which == 1)
      (Twin ? kelvane::gk_s_trip_r3_t1t3_reference : kelvane::gk_s_trip_r3_t1t3)(
          r.data(), t1.data(), t3.data(), fvo.data(), rvooo.data(), rvvvo.data(), 1.0, no, nv);
    if (Which == 2)
      (Twin ? kelvane::gk_s_trip_r3_x2y3_reference : kelvane::gk_s_trip_r3_x2y3)(r.data(), x2.data(), t3.data(),
                                                                                rvvoo.data(), no, nv);
    if (Which == 3)
      (Twin ? kelvane::gk_s_trip_r2_t1t3_reference : kelvane::gk_s_trip_r2_t1t3)(r.data(), t1.data(), t3.data(),
                                                                                rvvoo.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(r.data());
  }
  kelvane::gk_clear_spin_split();
  const int rank = Which == 3 ? 2 : 3;
  const bool strict = Which != 3;
  state.counters["canonical/s"] =
      benchmark::Counter(canonical_sets(nv, rank, strict) * canonical_sets(no, rank, strict),
                         benchmark::Counter::kIsIterationInvariantRate);
  state.counters["elements/s"] = benchmark::Counter(double(r.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The triples kernels as the CCSDT residual of the default arithmetic calls
// them, under the closed-shell spin split: 0 x2y2, 1 t1t3, 2 x2y3, 3
// r3_t3; Packed: into the packed residual (its Ms-conserving canonical
// elements one after another) rather than the whole array (unfilled form).
template <int Which, bool Packed>
void BM_trip_residual(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const int64_t ov = int64_t{no} * nv;
  const TriplesInputs in(no, nv, true);
  const auto& [t1, x2, y2, t3, fvo, rvooo, rvvvo, rvvoo, foo, fvv, roooo, rvovo, rvvvv] = in;
  kelvane::gk_declare_spin_split(no / 2, nv / 2);
  std::vector<double> r(Packed ? kelvane::gk_triples_packed_count(no, nv) : ov * ov * ov, 0.0);
  for (auto _ : state) {
    if (Which == 0)
      (Packed ? kelvane::gk_s_trip_r3_x2y2_packed : kelvane::gk_s_trip_r3_x2y2_unfilled)(
          r.data(), x2.data(), y2.data(), fvo.data(), rvooo.data(), rvvvo.data(), 0.5, no, nv);
    if (Which == 1)
      (Packed ? kelvane::gk_s_trip_r3_t1t3_packed : kelvane::gk_s_trip_r3_t1t3_unfilled)(
          r.data(), t1.data(), t3.data(), fvo.data(), rvooo.data(), rvvvo.data(), 1.0, no, nv);
    if (Which == 2)
      (Packed ? kelvane::gk_s_trip_r3_x2y3_packed : kelvane::gk_s_trip_r3_x2y3_unfilled)(
          r.data(), x2.data(), t3.data(), rvvoo.data(), no, nv);
    if (Which == 3)
      (Packed ? kelvane::gk_s_trip_r3_t3_packed : kelvane::gk_s_trip_r3_t3_unfilled)(
          r.data(), t3.data(), foo.data(), fvv.data(), roooo.data(), rvovo.data(), rvvvv.data(), no, nv);
    benchmark::DoNotOptimize(r.data());
  }
  kelvane::gk_clear_spin_split();
  state.counters["canonical/s"] = benchmark::Counter(canonical_sets(nv, 3, true) * canonical_sets(no, 3, true),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// Which kernel: 0 SCCSD term (No^4 Nv^2 per step), 1 two singles factors,
// 2 three singles factors, 3 two singles and a doubles array; doubles
// elements added per second.
template <int Which>
void BM_doubles(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  kelvane::mem_hook(nullptr, int64_t{512} << 20, 0);
  const int64_t ov = int64_t{no} * nv, oo = int64_t{no} * no, vv = int64_t{nv} * nv;
  const std::vector<double> x1 = random_array(ov, 1), y1 = random_array(ov, 2), t2 = antisymmetric(2, no, nv, 3),
                            foo = random_array(oo, 4), fvv = random_array(vv, 5), fvo = random_array(ov, 6),
                            roooo = random_array(oo * oo, 7), rvooo = random_array(ov * oo, 8),
                            rvvoo = antisymmetric(2, no, nv, 9), rvovo = random_array(ov * ov, 10),
                            rvvvo = random_array(ov * vv, 11), rvvvv = random_array(vv * vv, 12);
  std::vector<double> r1(ov, 0.0), r2(ov * ov, 0.0);
  for (auto _ : state) {
    if (Which == 0) kelvane::gk_r_cc_r12_t1t1t2t2(r1.data(), r2.data(), x1.data(), t2.data(), rvvoo.data(), 0.5, no, nv);
    if (Which == 1)
      kelvane::gk_s_cc_r2_t1t1(r2.data(), x1.data(), y1.data(), foo.data(), fvv.data(), roooo.data(), rvovo.data(),
                               rvvvv.data(), 0.5, no, nv);
    if (Which == 2)
      kelvane::gk_s_cc_r2_t1t1t1(r2.data(), x1.data(), y1.data(), fvo.data(), rvooo.data(), rvvvo.data(), 1.0 / 6, no, nv);
    if (Which == 3) kelvane::gk_s_cc_r2_t1t1x2(r2.data(), x1.data(), y1.data(), t2.data(), rvvoo.data(), 0.5, no, nv);
    benchmark::DoNotOptimize(r2.data());
  }
  state.counters["elements/s"] = benchmark::Counter(double(r2.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The spin-orbital CI doubles kernel (the linear doubles terms of every
// spin-orbital amplitude and CI driver): 0 the kernel, 1 the kernel under
// the closed-shell spin split (as CCSDT calls it), 2 its element-loop twin
// (the reference arithmetic's form); doubles elements per second.
template <int Form>
void BM_ci_doubles(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const int64_t ov = int64_t{no} * nv, oo = int64_t{no} * no, vv = int64_t{nv} * nv;
  const std::vector<double> t2 = antisymmetric(2, no, nv, 3), foo = random_array(oo, 4), fvv = random_array(vv, 5),
                            roooo = random_array(oo * oo, 7), rvovo = random_array(ov * ov, 10),
                            rvvvv = random_array(vv * vv, 12);
  std::vector<double> r2(ov * ov, 0.0);
  if (Form == 1) kelvane::gk_declare_spin_split(no / 2, nv / 2);
  for (auto _ : state) {
    (Form == 2 ? kelvane::gk_s_ci_r2_t2_reference : kelvane::gk_s_ci_r2_t2)(
        r2.data(), t2.data(), foo.data(), fvv.data(), roooo.data(), rvovo.data(), rvvvv.data(), no, nv);
    benchmark::DoNotOptimize(r2.data());
  }
  kelvane::gk_clear_spin_split();
  state.counters["elements/s"] = benchmark::Counter(double(r2.size()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(kelvane::bench_support::vec_copy_rate)->Arg(int64_t{8 * 24} * (8 * 24) * (8 * 24))->Unit(benchmark::kMillisecond);
// water in 6-31G, all electrons (No = 10, Nv = 16), and No = 8, Nv = 24
BENCHMARK(BM_trip<0>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<1>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<2>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<3>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<1, false, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<2, false, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<3, false, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<0, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<1, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<2, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip<3, true>)->Args({10, 16})->Args({8, 24})->Unit(benchmark::kSecond);
// water in cc-pVDZ, all electrons (No = 10, Nv = 38)
BENCHMARK(BM_trip_residual<0, false>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<0, true>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<1, false>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<1, true>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<2, false>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<2, true>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<3, false>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_trip_residual<3, true>)->Args({10, 38})->Unit(benchmark::kSecond);
BENCHMARK(BM_doubles<0>)->Args({10, 80})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_doubles<1>)->Args({10, 60})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_doubles<2>)->Args({10, 60})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_doubles<3>)->Args({10, 60})->Unit(benchmark::kMillisecond);
// water in 6-31G and in cc-pVDZ, all electrons
BENCHMARK(BM_ci_doubles<0>)->Args({10, 16})->Args({10, 38})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ci_doubles<1>)->Args({10, 16})->Args({10, 38})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ci_doubles<2>)->Args({10, 16})->Args({10, 38})->Unit(benchmark::kMillisecond);
