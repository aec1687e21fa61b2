// The four-virtual record kernels of the kept-space CI doubles program on
// records of random values at the size of a small molecule with a kept
// space: 60 basis functions, 8 correlated occupied orbitals, 24 kept
// virtuals (one node).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "correlation/ocid_records.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Times five kernels that make or use records with four virtual indices. Each benchmark first
// calls inputs(), which fills the shared store once, then loops over one kernel that finds its
// operands by record name. Records stay in the store between benchmarks, so a benchmark's starting
// data doesn't depend on which ones were selected to run. nocc is one more than no, so the two are
// not interchangeable in the calls.
constexpr int32_t N = 60, nocc = 9, no = 8, nv = 24;

// A fixed seed repeats the same values on each run; record sizes are in bytes, hence 8 * n.
void random_record(const char* name, int64_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  rec_allocate(name, 8 * n);
  rec_write(name, 0, v.data(), 8 * n);
}

// The input records, made once and kept for all benchmarks.
void inputs() {
  static bool done = false;
  if (done) return;
  done = true;
  basis_test::store_megabytes() = 160;
  basis_test::ensure_runtime();
  const int64_t NN = int64_t{N} * N, vv = int64_t{nv} * nv;
  random_record("Ca", NN, 1);
  random_record("Ynop", NN, 2);
  random_record("C1p", NN, 3);
  random_record("Y1p", NN, 4);
  random_record("Rnvnvpq", vv * NN, 5);
  // One triangle of the function pairs, (3600 + 60) / 2 = 1830, against the full 3600 in Rnvnvpq.
  random_record("Rnnvvpq", vv * (NN + N) / 2, 6);
  random_record("Tvovopq", int64_t{no} * no * vv, 7);
  random_record("Svovopq", int64_t{no} * no * vv, 8);
  random_record("Gvovopq", int64_t{no} * no * vv, 9);
  rec_allocate("Pvvvvpq", 8 * vv * vv);
  // These two calls read the random records, so they come last: Rvvvvpq serves the ladder, Pvvvvpq
  // the back transform and the Lagrangian response.
  corr_doubles_integrals_vvvv("Rvvvvpq", "Rnvnvpq", "Ca", N, nocc, nv);
  corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
}

void BM_OcidIntegralsVvvv(benchmark::State& state) {
  inputs();
  for (auto _ : state) {
    corr_doubles_integrals_vvvv("Xvvvvpq", "Rnvnvpq", "Ca", N, nocc, nv);
    // Freed in the timed loop, so the measured time includes it.
    rec_free("Xvvvvpq");
  }
}
BENCHMARK(BM_OcidIntegralsVvvv)->Unit(benchmark::kMillisecond);

void BM_OcidLadderVirtual(benchmark::State& state) {
  inputs();
  for (auto _ : state) corr_doubles_ladder_virtual("Gvovopq", "Tvovopq", "Rvvvvpq", no, nv);
}
BENCHMARK(BM_OcidLadderVirtual)->Unit(benchmark::kMillisecond);

void BM_OcidDensityVirtual(benchmark::State& state) {
  inputs();
  for (auto _ : state) corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
}
BENCHMARK(BM_OcidDensityVirtual)->Unit(benchmark::kMillisecond);

void BM_OcidDensityBackTransform(benchmark::State& state) {
  inputs();
  for (auto _ : state) {
    corr_doubles_density_virtual_back_transform("Pvvvvpq", "Pnvnvpq", "Rnvnvpq", "Ca", "Ynop", N, nocc, nv);
    rec_free("Pnvnvpq");
  }
}
BENCHMARK(BM_OcidDensityBackTransform)->Unit(benchmark::kMillisecond);

void BM_OcidLagrangianResponseVirtual(benchmark::State& state) {
  inputs();
  for (auto _ : state)
    corr_ovs_lagrangian_response_virtual("Pvvvvpq", "Rnvnvpq", "Rnnvvpq", "C1p", "Y1p", N, nocc, nv);
}
BENCHMARK(BM_OcidLagrangianResponseVirtual)->Unit(benchmark::kMillisecond);

}  // namespace
