// Speed of the local MP2 pair-block kernels on a synthetic pair list (24
// occupied orbitals, 240 virtual orbitals, overlapping domains of 40) and of
// the sorted forward chain on dense synthetic three-index records. Reports
// millions of multiply-adds per second as "MMA/s" where the kernel is a
// multiply, to be set against la_multiply_blocked's rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ri/ri_local_mp2.h"
#include "ri/ri_local_tools.h"
#include "ri/ri_sorted.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void put(const char* name, const void* data, int64_t bytes) {
  if (rec_exists(name)) rec_free(name);
  rec_allocate(name, bytes);
  rec_write(name, 0, data, bytes);
}

constexpr int32_t kNo = 24, kNv = 240, kDomain = 40;

// The pair list, the Fock blocks and a filled pair record "Xb"; returns the
// multiply-adds of one virtual coupling (2 n^3 per block).
double make_pair_records() {
  static double made = 0;
  if (made > 0) return made;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -1024);
  std::vector<int32_t> count(kNo, kDomain), domain(int64_t{kNo} * kNv, -1);
  for (int32_t i = 0; i < kNo; ++i) {
    std::vector<int32_t> d;
    for (int32_t k = 0; k < kDomain; ++k) d.push_back((8 * i + k) % kNv);
    std::sort(d.begin(), d.end());
    std::copy(d.begin(), d.end(), domain.begin() + int64_t{i} * kNv);
  }
  std::vector<int32_t> w{kNo, kNo, kNv};
  for (int32_t j = 0; j < kNo; ++j) w.push_back(j);
  w.insert(w.end(), count.begin(), count.end());
  w.insert(w.end(), domain.begin(), domain.end());
  std::vector<int32_t> D(2 * kNv);
  int32_t offset = 0;
  double mma = 0;
  w.push_back(0);
  for (int32_t p = 0; p < kNo; ++p)
    for (int32_t i = 0; i < kNo; ++i) {
      const int32_t n = ri_merge_index_lists(D.data(), domain.data() + int64_t{i} * kNv,
                                             domain.data() + int64_t{p} * kNv, kDomain, kDomain);
      offset += n * n;
      mma += 2.0 * n * n * n;
      w.push_back(offset);
    }
  put("Innoo", w.data(), 4 * int64_t(w.size()));
  std::vector<double> fo(kNo * (kNo + 1) / 2, 0.01), fv(kNv * (kNv + 1) / 2, 0.001);
  for (int32_t i = 0; i < kNo; ++i) fo[i * (i + 3) / 2] = -1.0 - 0.01 * i;
  for (int32_t a = 0; a < kNv; ++a) fv[a * (a + 3) / 2] = 0.5 + 0.01 * a;
  put("Foo", fo.data(), 8 * int64_t(fo.size()));
  put("Fvv", fv.data(), 8 * int64_t(fv.size()));
  std::vector<double> x(offset);
  for (int32_t k = 0; k < offset; ++k) x[k] = 1.0 / double(k % 97 + 3);
  put("Xb", x.data(), 8 * int64_t(x.size()));
  put("Yb", x.data(), 8 * int64_t(x.size()));
  made = mma;
  return mma;
}

void BM_PairVirtualCoupling(benchmark::State& state) {
  const double mma = make_pair_records();
  for (auto _ : state) ri_pair_virtual_coupling("Yb", "Xb", "Innoo", "Fvv");
  state.counters["MMA/s"] = benchmark::Counter(mma * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PairVirtualCoupling)->Unit(benchmark::kMillisecond);

void BM_PairOccupiedCoupling(benchmark::State& state) {
  make_pair_records();
  for (auto _ : state) ri_pair_occupied_coupling("Yb", "Xb", "Innoo", "Foo", 1e-8);
}
BENCHMARK(BM_PairOccupiedCoupling)->Unit(benchmark::kMillisecond);

void BM_PairPreconditionAndDot(benchmark::State& state) {
  make_pair_records();
  double dot = 0;
  for (auto _ : state) {
    ri_pair_precondition("Yb", "Xb", "Innoo", "Foo", "Fvv", 1.0, 0.0);
    ri_pair_dot("Xb", "Yb", "Innoo", &dot);
  }
  benchmark::DoNotOptimize(dot);
}
BENCHMARK(BM_PairPreconditionAndDot)->Unit(benchmark::kMillisecond);

void BM_PairSymmetrize(benchmark::State& state) {
  make_pair_records();
  for (auto _ : state) ri_pair_symmetrize("Yb", "Innoo");
}
BENCHMARK(BM_PairSymmetrize)->Unit(benchmark::kMillisecond);

}  // namespace
