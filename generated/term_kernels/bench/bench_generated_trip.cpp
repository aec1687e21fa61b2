// The couplings of the triples with the singles, doubles and triples in the
// spin-orbital flavour at the size of water in a split-valence basis (No =
// 10, Nv = 16 spin orbitals), beside the signed fill of a whole triples
// array of that size (the store share of the filled kernels) and the
// blocked matrix multiply of the same run (bench_generated_kernels.cpp).
// Counter "Mmadd/s": million multiply-adds per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 10, kNv = 16;

using bench::random_array;
using bench::set_rate;

struct Blocks {
  const int64_t o = kNo, v = kNv;
  std::vector<double> T1 = random_array(v * o, 1), T2 = random_array(v * v * o * o, 2),
                      T3 = random_array(v * v * v * o * o * o, 3), Fvo = random_array(v * o, 4),
                      Rvvoo = random_array(v * v * o * o, 5), Rvooo = random_array(v * o * o * o, 6),
                      Rvvvo = random_array(v * v * v * o, 7), R1 = std::vector<double>(v * o),
                      R2 = std::vector<double>(v * v * o * o), R3 = std::vector<double>(v * v * v * o * o * o),
                      Foo = random_array(o * o, 8), Fvv = random_array(v * v, 9), Roooo = random_array(o * o * o * o, 10),
                      Rvovo = random_array(v * o * v * o, 11), Rvvvv = random_array(v * v * v * v, 12);
  // Canonical (ordered, coincidences included) triples and doubles.
  double can3 = double(v * (v + 1) * (v + 2) / 6) * double(o * (o + 1) * (o + 2) / 6);
  double can2 = double(v * (v + 1) / 2) * double(o * (o + 1) / 2);
};

Blocks& blocks() {
  static Blocks b;
  return b;
}

// Twin (here and below): the element-loop form that the reference
// arithmetic runs.
template <bool Twin = false>
void BM_s_trip_r3_t1(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    (Twin ? gk_s_trip_r3_t1_reference : gk_s_trip_r3_t1)(b.R3.data(), b.T1.data(), b.Rvvoo.data(), kNo, kNv);
    benchmark::DoNotOptimize(b.R3.data());
  }
  set_rate(state, 9 * b.can3);
}
BENCHMARK(BM_s_trip_r3_t1<>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_s_trip_r3_t1<true>)->Unit(benchmark::kMillisecond);

template <bool Twin = false>
void BM_s_trip_r3_t2(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    (Twin ? gk_s_trip_r3_t2_reference : gk_s_trip_r3_t2)(b.R3.data(), b.T2.data(), b.Fvo.data(), b.Rvooo.data(), b.Rvvvo.data(), kNo, kNv);
    benchmark::DoNotOptimize(b.R3.data());
  }
  set_rate(state, 9 * (1 + kNo + kNv) * b.can3);
}
BENCHMARK(BM_s_trip_r3_t2<>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_s_trip_r3_t2<true>)->Unit(benchmark::kMillisecond);

void BM_s_trip_r1_t3(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    gk_s_trip_r1_t3(b.R1.data(), b.T3.data(), b.Rvvoo.data(), kNo, kNv);
    benchmark::DoNotOptimize(b.R1.data());
  }
  set_rate(state, double(b.T3.size()));
}
BENCHMARK(BM_s_trip_r1_t3)->Unit(benchmark::kMillisecond);

void BM_s_trip_r2_t3(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    gk_s_trip_r2_t3(b.R2.data(), b.T3.data(), b.Fvo.data(), b.Rvooo.data(), b.Rvvvo.data(), kNo, kNv);
    benchmark::DoNotOptimize(b.R2.data());
  }
  set_rate(state, b.can2 * (double(kNv) * kNo + 2.0 * kNv * kNv * kNo + 2.0 * kNv * kNo * kNo));
}
BENCHMARK(BM_s_trip_r2_t3)->Unit(benchmark::kMillisecond);

template <bool Twin = false>
void BM_s_trip_r3_t3(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    (Twin ? gk_s_trip_r3_t3_reference : gk_s_trip_r3_t3)(b.R3.data(), b.T3.data(), b.Foo.data(), b.Fvv.data(), b.Roooo.data(), b.Rvovo.data(),
                    b.Rvvvv.data(), kNo, kNv);
    benchmark::DoNotOptimize(b.R3.data());
  }
  const double o = kNo, v = kNv;
  set_rate(state, b.can3 * (3 * (v + o) + 3 * v * v + 9 * o * v + 3 * o * o));
}
BENCHMARK(BM_s_trip_r3_t3<>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_s_trip_r3_t3<true>)->Unit(benchmark::kMillisecond);

// The stores alone: one signed fill of every canonical triple.
void BM_signed_fill_r3(benchmark::State& state) {
  Blocks& b = blocks();
  for (auto _ : state) {
    gk_signed_fill_array_r3(b.R3.data(), kNo, kNv, false);
    benchmark::DoNotOptimize(b.R3.data());
  }
}
BENCHMARK(BM_signed_fill_r3)->Unit(benchmark::kMillisecond);

}  // namespace
