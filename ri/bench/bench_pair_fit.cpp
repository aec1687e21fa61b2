// Speed of the pair-local fit kernels on a synthetic system: 20 atoms of 10
// orbital and 30 fitting functions, every atom pair listed (N = 200, M = 600),
// 40 occupied orbitals. Reports millions of multiply-adds per second as
// "MMA/s", to be set against la_multiply_blocked's 1024^3 rate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ri/ri_mp2_pairs.h"
#include "ri/ri_pair_fit.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Times four pair-fit kernels, each run by its own benchmark over named records in one record
// store. The setup function builds those records on its first call, and later calls return at
// once, so any benchmark can run alone or first. The half-transformed record "Qb" made there feeds
// the two exchange timings and the energy timing. Each rate comes from a hand-counted number of
// multiply-adds per iteration.
constexpr int32_t kAtoms = 20, kFun = 10, kFit = 30, kOcc = 40;
constexpr int32_t kN = kAtoms * kFun, kM = kAtoms * kFit;

// Frees an existing record of that name first, so a repeated benchmark run can store its input
// again.
void put(const char* name, const void* data, int64_t bytes) {
  if (rec_exists(name)) rec_free(name);
  rec_allocate(name, bytes);
  rec_write(name, 0, data, bytes);
}

void make_records() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -1024);
  ready = true;
  std::vector<int32_t> w{kAtoms, kAtoms};
  for (int32_t a = 0; a <= kAtoms; ++a) w.push_back(kFun * a);
  for (int32_t a = 0; a <= kAtoms; ++a) w.push_back(kFit * a);
  for (int32_t a = 0; a < kAtoms; ++a) w.push_back(a);
  for (int32_t a = 0; a < kAtoms; ++a)
    for (int32_t b = 0; b < kAtoms; ++b) w.push_back(b);
  for (int32_t k = 0; k < 2 * kAtoms; ++k) w.push_back(0);
  put("ICb", w.data(), 4 * int64_t(w.size()));
  const int64_t pair = int64_t{kFun} * kFun * kFit;
  // Each atom has 39 blocks for its 20 partners: two for each of the 19 other atoms and one for
  // itself.
  std::vector<double> c(int64_t{kAtoms} * (2 * kAtoms - 1) * pair);
  for (size_t k = 0; k < c.size(); ++k) c[k] = 1.0 / double(k % 113 + 3);
  put("Cb", c.data(), 8 * int64_t(c.size()));
  const int64_t mm = int64_t{kM} * (kM + 1) / 2;
  std::vector<double> vm(3 * mm, 0.001);
  // Only the third packed triangle gets a unit diagonal; row r ends at r(r+1)/2 + r, so r = 2
  // gives element 5.
  for (int64_t r = 0; r < kM; ++r) vm[2 * mm + r * (r + 1) / 2 + r] = 1.0;
  put("VMb", vm.data(), 8 * int64_t(vm.size()));
  std::vector<double> co(int64_t{kN} * kN);
  for (size_t k = 0; k < co.size(); ++k) co[k] = 1.0 / double(k % 71 + 2);
  put("Cob", co.data(), 8 * int64_t(co.size()));
  // Allocated behind the guard because the library may enter a benchmark function several times.
  rec_allocate("Kb", 8 * int64_t{kN} * (kN + 1) / 2);
  ri_pair_fit_transform_mnn_to_mno("Qb", "ICb", "Cb", "Cob", 0, kOcc);
}

void BM_PairFitTransform(benchmark::State& state) {
  make_records();
  for (auto _ : state) ri_pair_fit_transform_mnn_to_mno("Qb", "ICb", "Cb", "Cob", 0, kOcc);
  // 40 * 200 * 200 * 60 = 96 million per iteration.
  const double mad = double(kOcc) * kN * kN * (2.0 * kFit);
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PairFitExchange(benchmark::State& state) {
  make_records();
  for (auto _ : state) ri_pair_fit_exchange("Kb", "Qb", "VMb", kOcc);
  // The count, 3.84e9, exceeds 32 bits, so the products are formed in double.
  const double mad = double(kOcc) * (double(kN) * kM * kM + double(kN) * kN * kM);
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PairFitRobustExchange(benchmark::State& state) {
  make_records();
  // "Qb" serves as both three-index inputs, so the result matters only for timing.
  for (auto _ : state) ri_pair_fit_robust_exchange("Kb", "Qb", "Qb", "VMb", kOcc);
  const double mad = double(kOcc) * (double(kN) * kM * kM + 2.0 * kN * kN * kM);
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PairFitMp2Energy(benchmark::State& state) {
  make_records();
  const int32_t nv = kN - kOcc;
  ri_transform_mno_to_mvo("Svb", "Qb", "Cob", kOcc, kOcc, nv);
  std::vector<double> e(kN);
  // Occupied energies run from -1.0 to -1.39 and virtual ones from 0.9 to 2.49, which keeps
  // orbital-energy denominators far from zero.
  for (int32_t i = 0; i < kN; ++i) e[i] = i < kOcc ? -1.0 - 0.01 * i : 0.5 + 0.01 * i;
  put("eb", e.data(), 8 * int64_t{kN});
  std::vector<double> zero(kN, 0.0);
  put("pb", zero.data(), 8 * int64_t{kN});
  rec_allocate("PMb", 8 * int64_t{kM} * (kM + 1) / 2);
  double e2 = 0;
  for (auto _ : state) {
    ri_mp2_pair_fit_energy("Svb", "Gb", "Ab", "VMb", "PMb", "eb", "pb", &e2, 0, kOcc, nv, kM);
    // Dropped after every call, within the timed loop, so its cost is part of the rate.
    rec_free("Gb");
  }
  const double mad = double(kOcc) * kOcc * (double(nv) * nv * kM * 2.0);
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  // "PMb" is allocated without an existence check, so it must be gone before this function is
  // entered again.
  for (const char* name : {"PMb", "pb", "eb", "Svb"}) rec_free(name);
}

}  // namespace

BENCHMARK(BM_PairFitTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairFitExchange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairFitRobustExchange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairFitMp2Energy)->Unit(benchmark::kMillisecond);
