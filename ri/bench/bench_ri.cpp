// Speed of the fitted exchange build and of the RI-MP2 pair loop on dense
// synthetic three-index records (every shell pairs with every shell and
// every fitting shell). Reports millions of multiply-adds per second as
// "MMA/s", to be set against la_multiply_blocked's 1024^3 rate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "ri/ri_mp2_contractions.h"
#include "ri/ri_mp2_pairs.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void put(const char* name, const void* data, int64_t bytes) {
  if (rec_exists(name)) rec_free(name);
  rec_allocate(name, bytes);
  rec_write(name, 0, data, bytes);
}

// ns1 shells of 5 functions, ns2 fitting shells of 5, all lists full; a
// metric that is the identity plus small terms (its "inverse" only needs to
// be a packed matrix for the timing), nmo orbitals.
void make_records(int32_t ns1, int32_t ns2) {
  static bool ready = false;
  if (!ready) {
    mem_hook(nullptr, int64_t{1} << 30, 0);
    ready = true;
  }
  rec_open_store("/tmp", -1024);
  const int32_t N = 5 * ns1, M = 5 * ns2;
  std::vector<int32_t> w{ns1, ns2};
  for (int32_t s = 0; s <= ns1; ++s) w.push_back(5 * s);
  for (int32_t s = 0; s <= ns2; ++s) w.push_back(5 * s);
  w.push_back(ns1);
  for (int32_t s = 0; s < ns1; ++s) w.push_back(s);
  for (int32_t s = 0; s < ns1; ++s) {
    w.push_back(ns1);
    for (int32_t p = 0; p < ns1; ++p) w.push_back(p);
    w.push_back(ns2);
    for (int32_t f = 0; f < ns2; ++f) w.push_back(f);
  }
  put("IMNN", w.data(), 4 * int64_t(w.size()));
  std::vector<double> v(int64_t{N} * N * M);
  for (size_t k = 0; k < v.size(); ++k) v[k] = 1.0 / double(k % 113 + 3);
  put("VMNN", v.data(), 8 * int64_t(v.size()));
  std::vector<double> vm(int64_t{M} * (M + 1) / 2, 0.001);
  for (int64_t r = 0; r < M; ++r) vm[r * (r + 1) / 2 + r] = 1.0;
  put("VMM", vm.data(), 8 * int64_t(vm.size()));
  std::vector<double> c(int64_t{N} * N);
  for (size_t k = 0; k < c.size(); ++k) c[k] = 1.0 / double(k % 71 + 2);
  put("Ca", c.data(), 8 * int64_t(c.size()));
}

void BM_ExchangeColumns(benchmark::State& state) {
  const int32_t ns1 = 40, ns2 = 120, nocc = 40, N = 5 * ns1, M = 5 * ns2;
  make_records(ns1, ns2);
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  for (auto _ : state) ri_exchange_mo_columns("FK", "Ca", "Vmno", "VMM", nocc, nocc, 0);
  // T = C^T X, (T F) F^T and Q -= W X^T per orbital, the factor F once.
  const double mad = double(nocc) * (2.0 * nocc * N * M + 2.0 * nocc * M * M) + double(M) * M * M / 3;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExchangeMatrix(benchmark::State& state) {
  const int32_t ns1 = 40, ns2 = 120, nocc = 40, N = 5 * ns1, M = 5 * ns2;
  make_records(ns1, ns2);
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  for (auto _ : state) ri_exchange_matrix("K", "Vmno", "VMM", nocc, 0);
  const double mad = double(nocc) * (double(N) * M * M + double(N) * N * M) + double(M) * M * M / 3;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mp2PairLoop(benchmark::State& state) {
  const int32_t ns1 = 34, ns2 = 100, No = 20, N = 5 * ns1, M = 5 * ns2, nv = N - No;
  make_records(ns1, ns2);
  std::vector<double> e(N);
  for (int32_t k = 0; k < N; ++k) e[k] = k < No ? -1.0 - 0.01 * k : 0.5 + 0.01 * k;
  put("ea", e.data(), 8 * int64_t{N});
  rec_allocate("PMM", 8 * int64_t{M} * (M + 1) / 2);
  rec_allocate("ri.pa", 8 * int64_t{N});
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, No, 1);
  ri_transform_mno_to_mvo("ri.Rmva", "Vmno", "Ca", No, No, nv);
  for (auto _ : state) {
    double eo = 0, es = 0;
    ri_mp2_pair_loop_a("ri.Rmva", "ri.Pmva", "ri.Qmva", "VMM", "PMM", "ea", "ri.pa", &eo, &es, 0, No, nv, M);
    benchmark::DoNotOptimize(eo);
    state.PauseTiming();
    rec_free("ri.Pmva");
    state.ResumeTiming();
  }
  const double mad = double(No) * No * 2.0 * nv * nv * M;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// The stored-integral column kernels of the RI-MP2 response: (m|no) with
// (m|n n') into orbital columns, plain and after the local inverse metric.
void BM_ContractMnoWithMnn(benchmark::State& state) {
  const int32_t ns1 = 40, ns2 = 120, nocc = 40, N = 5 * ns1, M = 5 * ns2;
  make_records(ns1, ns2);
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  rec_allocate("Y", 8 * int64_t{N} * N);
  std::vector<double> zero(int64_t{N} * N, 0.0);
  rec_write("Y", 0, zero.data(), 8 * int64_t{N} * N);
  for (auto _ : state) ri_contract_mno_with_mnn("Vmno", "IMNN", "VMNN", "Y", 0, nocc);
  const double mad = double(nocc) * N * N * M;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FittedExchangeColumnsStored(benchmark::State& state) {
  const int32_t ns1 = 40, ns2 = 120, nocc = 40, N = 5 * ns1, M = 5 * ns2;
  make_records(ns1, ns2);
  ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Ca", 0, nocc, 1);
  rec_allocate("F", 8 * int64_t{N} * N);
  for (auto _ : state) ri_fitted_exchange_columns_stored("F", "IMNN", "VMNN", "Vmno", "VMM", 0, nocc);
  const double mad = double(nocc) * N * (double(N) * M + double(M) * M);
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// The Coulomb gradient density over the stored integrals: two streaming
// passes (read, then write) over N N M doubles; "GB/s" counts both.
void BM_CoulombGradientDensityStored(benchmark::State& state) {
  const int32_t ns1 = 40, ns2 = 120, N = 5 * ns1, M = 5 * ns2;
  make_records(ns1, ns2);
  const int64_t nn = int64_t{N} * (N + 1) / 2;
  std::vector<double> d(nn);
  for (int64_t k = 0; k < nn; ++k) d[k] = 1.0 / double(k % 37 + 5);
  put("Da", d.data(), 8 * nn);
  put("Db", d.data(), 8 * nn);
  rec_allocate("PMM", 8 * int64_t{M} * (M + 1) / 2);
  rec_allocate("WMNN", 8 * int64_t{N} * N * M);
  for (auto _ : state) ri_coulomb_gradient_density_stored("Da", "Db", "IMNN", "WMNN", "VMNN", "PMM", "VMM", 0);
  const double bytes = 2.0 * 8.0 * N * N * M;
  state.counters["GB/s"] = benchmark::Counter(bytes * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}

// The pivoted Cholesky factor of the inverse metric that the exchange
// builders form in every call: M^3 / 6 multiply-adds and as many again for
// the check that it gives the matrix back.
void BM_InverseMetricFactor(benchmark::State& state) {
  const int32_t M = 600;
  make_records(1, M / 5);
  std::vector<double> F(int64_t{M} * M);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ri_read_inverse_metric_factor(F.data(), "VMM", M));
    benchmark::ClobberMemory();
  }
  const double mad = double(M) * M * M / 3;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// The same factor where the inversion by eigenvalue cut kept the metric's
// scaled eigenvectors for the record: a check of the record against the
// kept inverse and a transposed copy, M^2.
void BM_InverseMetricFactorKept(benchmark::State& state) {
  const int32_t M = 600;
  make_records(1, M / 5);
  intd_invert_fit_metric("VMM", "VMM", M, 1e-12, 0);
  std::vector<double> F(int64_t{M} * M);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ri_read_inverse_metric_factor(F.data(), "VMM", M));
    benchmark::ClobberMemory();
  }
  state.counters["GB/s"] =
      benchmark::Counter(8.0 * 1.5 * M * M * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_InverseMetricFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InverseMetricFactorKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContractMnoWithMnn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FittedExchangeColumnsStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoulombGradientDensityStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp2PairLoop)->Unit(benchmark::kMillisecond);

}  // namespace
