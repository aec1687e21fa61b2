// One pass of the closed-shell CCD (matrix-product kernels) and CCSD drivers
// at the size of the water trimer in cc-pVDZ with the oxygen 1s frozen
// (No = 12, Nv = 57), split into the kernels' share and the drivers' own
// passes over the arrays (copies, axpy, dots, symmetrisation, Jacobi step,
// DIIS rows), beside la_multiply_blocked's rate in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 12, kNv = 57;

std::vector<double> values(int64_t n, uint64_t seed, double scale) {
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    v = scale * (static_cast<double>(seed >> 11) * (2.0 / 9007199254740992.0) - 1.0);
  }
  return x;
}

void ensure_pool() {
  static bool made = (mem_hook(nullptr, int64_t{1} << 31, 0), true);
  (void)made;
}

// Gapped Fock blocks and small random integrals and amplitudes.
struct Arrays {
  int64_t o = kNo, v = kNv, m = o * o * v * v, n1 = o * v;
  std::vector<double> Foo = values(o * o, 1, 0.01), Fvo = values(n1, 2, 0.01), Fvv = values(v * v, 3, 0.01);
  std::vector<double> Roooo = values(o * o * o * o, 4, 0.1), Rvooo = values(v * o * o * o, 5, 0.1);
  std::vector<double> Rvvoo = values(m, 6, 0.1), Rvovo = values(m, 7, 0.1), Rvvvo = values(v * v * v * o, 8, 0.1);
  std::vector<double> Rvvvv = values(v * v * v * v, 9, 0.1);
  std::vector<double> T1 = values(n1, 10, 0.01), T2 = values(m, 11, 0.01), R1 = std::vector<double>(n1);
  std::vector<double> R2 = std::vector<double>(m), X2 = std::vector<double>(m);
  Arrays() {
    for (int64_t i = 0; i < o; ++i) Foo[i * (o + 1)] = -1.0 - 0.05 * i;
    for (int64_t a = 0; a < v; ++a) Fvv[a * (v + 1)] = 0.5 + 0.05 * a;
  }
};

Arrays& arrays() {
  static Arrays a;
  return a;
}

void BM_la_multiply_blocked_1024(benchmark::State& state) {
  const int32_t n = 1024;
  const std::vector<double> A = values(int64_t{n} * n, 1, 1.0), B = values(int64_t{n} * n, 2, 1.0);
  std::vector<double> C(int64_t{n} * n);
  for (auto _ : state) la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  state.counters["madds/s"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_la_multiply_blocked_1024)->Unit(benchmark::kMillisecond);

// CCD_MM, the kernels of one amplitude pass.
void BM_r_ccd_mm_pass_kernels(benchmark::State& state) {
  ensure_pool();
  Arrays& a = arrays();
  for (auto _ : state) {
    gk_r_ci_r2_t2_mm(a.R2.data(), a.T2.data(), a.Foo.data(), a.Fvv.data(), a.Roooo.data(), a.Rvovo.data(),
                     a.Rvvoo.data(), a.Rvvvv.data(), kNo, kNv);
    gk_r_cc_r2_x2y2_mm(a.R2.data(), a.T2.data(), a.T2.data(), a.Rvvoo.data(), 1.0, kNo, kNv);
  }
}
BENCHMARK(BM_r_ccd_mm_pass_kernels)->Unit(benchmark::kMillisecond);

// CCD, the driver's own operations of one amplitude pass with a full DIIS
// history (six stored pairs).
void BM_r_ccd_pass_own(benchmark::State& state) {
  ensure_pool();
  Arrays& a = arrays();
  std::vector<double> history(gen_r2_diis_doubles(a.m));
  GenR2Diis diis;
  gen_r2_diis_start(diis, history.data(), kNo, kNv);
  std::vector<double> T = a.T2, R(a.m);
  for (int k = 0; k < GenR2Diis::kSlots; ++k) {
    R = values(a.m, 20 + k, 1e-3);
    gen_r2_diis_step(diis, T.data(), R.data());
  }
  for (auto _ : state) {
    vec_copy(R.data(), a.Rvvoo.data(), a.m);
    gk_r_amp_t2_symmetrize(R.data(), kNo, kNv);
    const double E = gen_r2_form(a.Rvvoo.data(), T.data(), kNo, kNv);
    vec_axpy(R.data(), T.data(), -E, a.m);
    benchmark::DoNotOptimize(gen_r2_form(T.data(), T.data(), kNo, kNv) + gen_r2_form(R.data(), R.data(), kNo, kNv));
    vec_scale(R.data(), 1e-3, a.m);
    gen_r2_diis_step(diis, T.data(), R.data());
    gk_r_amp_t2_update(T.data(), R.data(), a.Foo.data(), a.Fvv.data(), 0.0, kNo, kNv);
    gk_r_amp_t2_symmetrize(T.data(), kNo, kNv);
  }
}
BENCHMARK(BM_r_ccd_pass_own)->Unit(benchmark::kMillisecond);

// CCSD, the kernels of one amplitude pass, the linear and the quadratic
// doubles terms element-wise or (`products`) by matrix products as the
// driver calls them.
void ccsd_pass_kernels(benchmark::State& state, bool products) {
  ensure_pool();
  Arrays& a = arrays();
  double *R1 = a.R1.data(), *R2 = a.R2.data();
  const double *T1 = a.T1.data(), *T2 = a.T2.data(), *X2 = a.X2.data();
  for (auto _ : state) {
    gk_r_ci_r1_t1(R1, T1, a.Foo.data(), a.Fvv.data(), a.Rvovo.data(), a.Rvvoo.data(), kNo, kNv);
    gk_r_ci_r1_t2(R1, T2, a.Fvo.data(), a.Rvooo.data(), a.Rvvvo.data(), kNo, kNv);
    gk_r_ci_r2_t1(R2, T1, a.Fvo.data(), a.Rvooo.data(), a.Rvvvo.data(), kNo, kNv);
    (products ? gk_r_ci_r2_t2_mm : gk_r_ci_r2_t2)(R2, T2, a.Foo.data(), a.Fvv.data(), a.Roooo.data(),
                                                  a.Rvovo.data(), a.Rvvoo.data(), a.Rvvvv.data(), kNo, kNv);
    gk_r_cc_r1_t1x2(R1, T1, X2, a.Rvvoo.data(), 1.0, kNo, kNv);
    gk_r_cc_r2_t1x2(R2, T1, X2, a.Fvo.data(), a.Rvooo.data(), a.Rvvvo.data(), 1.0, kNo, kNv);
    (products ? gk_r_cc_r2_x2y2_mm : gk_r_cc_r2_x2y2)(R2, T2, T2, a.Rvvoo.data(), 1.0, kNo, kNv);
    gk_r_cc_r2_t1pow(R2, T1, T1, a.Rvvoo.data(), -1.0 / 12.0, kNo, kNv);
  }
}
void BM_r_ccsd_pass_kernels(benchmark::State& state) { ccsd_pass_kernels(state, false); }
BENCHMARK(BM_r_ccsd_pass_kernels)->Unit(benchmark::kMillisecond);
void BM_r_ccsd_pass_kernels_mm(benchmark::State& state) { ccsd_pass_kernels(state, true); }
BENCHMARK(BM_r_ccsd_pass_kernels_mm)->Unit(benchmark::kMillisecond);

// CCSD, the driver's own operations of one pass: the residual start, tau,
// the six products of the energy and the norms, the shift, symmetrisation
// and the Jacobi steps.
void BM_r_ccsd_pass_own(benchmark::State& state) {
  ensure_pool();
  Arrays& a = arrays();
  std::vector<double> T1 = a.T1, T2 = a.T2;
  const int64_t n1 = a.n1, m = a.m;
  for (auto _ : state) {
    vec_copy(a.R1.data(), a.Fvo.data(), n1);
    vec_copy(a.R2.data(), a.Rvvoo.data(), m);
    vec_copy(a.X2.data(), T2.data(), m);
    gk_r_cc_tau_t1t1(a.X2.data(), T1.data(), T1.data(), -1.0 / 3.0, kNo, kNv);
    double s = 0.0;
    for (const double* x : {T2.data(), a.Rvvoo.data(), a.R2.data()}) s += gen_r2_form(x, T2.data(), kNo, kNv);
    s += gen_r2_form(a.R2.data(), a.R2.data(), kNo, kNv);
    benchmark::DoNotOptimize(s);
    vec_axpy(a.R1.data(), T1.data(), -1e-3, n1);
    vec_axpy(a.R2.data(), T2.data(), -1e-3, m);
    gk_r_amp_t2_symmetrize(a.R2.data(), kNo, kNv);
    vec_scale(a.R2.data(), 1e-3, m);
    gk_r_amp_t1_update(T1.data(), a.R1.data(), a.Foo.data(), a.Fvv.data(), 0.0, kNo, kNv);
    gk_r_amp_t2_update(T2.data(), a.R2.data(), a.Foo.data(), a.Fvv.data(), 0.0, kNo, kNv);
  }
}
BENCHMARK(BM_r_ccsd_pass_own)->Unit(benchmark::kMillisecond);

}  // namespace
