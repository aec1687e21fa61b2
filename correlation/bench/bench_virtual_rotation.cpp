// The virtual-space rotation kernels on records of a random model (5
// occupied, 10 kept and 105 discarded virtuals, 120 basis functions): the
// first-order Lagrangian rows (the pass over the doubles records), one whole
// Hessian product (first-order orbitals, Lagrangian rows, product), the
// gradient, the block canonicalisation and the rotation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/doubles_records.h"
#include "correlation/virtual_rotation.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/runtime.h"
#include "scf/tests/scf_test_support.h"

namespace {

using namespace kelvane;

// Times the steps of a rotation between kept and discarded virtuals on a synthetic model. Each
// benchmark calls model_records() before its timed loop, so it starts from the same values
// whatever ran before. Orbitals are ordered occupied, kept, discarded: 0 to 4, 5 to 14 and 15 to
// 119.
constexpr int32_t kNo = 5, kNv = 10, kNu = 105, kN = kNo + kNv + kNu;

void put(const char* name, const std::vector<double>& v) {
  rec_allocate(name, 8 * static_cast<int64_t>(v.size()));
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// A fresh store with the model's records and the step records.
void model_records() {
  fock_test::ensure_runtime();
  const int64_t NN = int64_t{kN} * kN, d = int64_t{kN} * (kN + 1) / 2, m = kNo + kNv;
  std::vector<double> C(NN, 0.0), e(kN);
  for (int32_t p = 0; p < kN; ++p) {
    C[int64_t{p} * kN + p] = 1.0;
    // Occupied levels run from -1.0 to -0.8 and virtual ones from 0.3 to 2.58, which leaves a gap
    // of 1.1.
    e[p] = p < kNo ? -1.0 + 0.05 * p : 0.3 + 0.02 * (p - kNo);
  }
  std::vector<double> F = scf_test::random_values(d, 3);
  // In the packed triangle the diagonal of row p is element p(p + 1)/2 + p, so p = 2 gives 5. The
  // off-diagonals stay random, so ea holds the diagonal of Fa, not its eigenvalues.
  for (int32_t p = 0; p < kN; ++p) F[int64_t{p} * (p + 1) / 2 + p] = e[p];
  put("Ca", C);
  put("ea", e);
  put("Fa", F);
  std::vector<double> D = scf_test::random_values(m * (m + 1) / 2, 5);
  // Only the kept virtuals get a set diagonal, from 0.015 at p = 5 to 0.024 at p = 14.
  for (int32_t p = kNo; p < m; ++p) D[int64_t{p} * (p + 1) / 2 + p] = 0.01 + 0.001 * p;
  put("Dbench", D);
  put("Ynop", scf_test::random_values(NN, 7));
  put("Pvovopq", scf_test::random_values(corr_doubles_record(kNo, kNo, kNv).doubles(), 11));
  put("Rnonopq", scf_test::random_values(int64_t{kNo} * kNo * NN, 13));
  corr_ovs_declare_step_records(kNv, kNu, kN);
  // X1uv has no put() of its own, so the declaration has to come first.
  rec_write("X1uv", 0, scf_test::random_values(int64_t{kNv} * kNu, 17).data(), 8 * int64_t{kNv} * kNu);
}

void BM_OvsLagrangianResponse(benchmark::State& state) {
  model_records();
  // C1p is built once outside the loop, so only the Lagrangian rows are timed here.
  corr_ovs_orbital_response("X1uv", "C1p", "Ca", 0, kNo, kNv, kN);
  for (auto _ : state)
    corr_ovs_lagrangian_response("Pvovopq", nullptr, "Rnonopq", nullptr, "C1p", "Y1p", kN, 0, kNo, kNv);
}
BENCHMARK(BM_OvsLagrangianResponse)->Unit(benchmark::kMillisecond);

void BM_OvsHessianProduct(benchmark::State& state) {
  model_records();
  for (auto _ : state) {
    // The order matters: this call makes C1p, the next reads it to make Y1p, and the product takes
    // both.
    corr_ovs_orbital_response("X1uv", "C1p", "Ca", 0, kNo, kNv, kN);
    corr_ovs_lagrangian_response("Pvovopq", nullptr, "Rnonopq", nullptr, "C1p", "Y1p", kN, 0, kNo, kNv);
    corr_ovs_hessian_product("Y1uv", "Ynop", "Y1p", "Ca", "C1p", "Dbench", "Fa", 0, kNo, kNv, kN);
  }
}
BENCHMARK(BM_OvsHessianProduct)->Unit(benchmark::kMillisecond);

void BM_OvsGradient(benchmark::State& state) {
  model_records();
  double g = 0;
  for (auto _ : state) {
    corr_ovs_gradient("Guv", "Ynop", "Ca", "Dbench", "Fa", &g, kNo, kNv, kN);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_OvsGradient)->Unit(benchmark::kMillisecond);

void BM_OvsCanonicalize(benchmark::State& state) {
  model_records();
  for (auto _ : state) corr_ovs_canonicalize_virtuals("Ca", "ea", "Fa", kNo, kNv, kN, 0);
}
BENCHMARK(BM_OvsCanonicalize)->Unit(benchmark::kMillisecond);

void BM_OvsRotate(benchmark::State& state) {
  model_records();
  std::vector<double> x = scf_test::random_values(int64_t{kNv} * kNu, 19);
  // Scales the step to a thousandth of the random values; the loop uses this one step record
  // throughout.
  for (double& v : x) v *= 1e-3;
  rec_write("Xuv", 0, x.data(), 8 * static_cast<int64_t>(x.size()));
  for (auto _ : state) corr_ovs_rotate("Xuv", "Ca", kNo, kNv, kN);
}
BENCHMARK(BM_OvsRotate)->Unit(benchmark::kMillisecond);

}  // namespace
