// The shared pieces of the CIS2 and CIS3 drivers.
#include "generated/higher_drivers/cis2_common.h"

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {
// Position k here must name the same block as value k of GenBlock7, because sizes are looked up
// through this table while callers index F by the enum.
constexpr int kUsed7[7] = {kG9oo, kG9vo, kG9vv, kG9vooo, kG9vvoo, kG9vovo, kG9vvvo};
}  // namespace

int64_t gen_blocks7_doubles(int32_t no, int32_t nv) {
  int64_t size9[kG9Count], total = 0;
  gen_block9_sizes(no, nv, size9);
  for (int k : kUsed7) total += size9[k];
  return total;
}

// The caller's pool must have gen_blocks7_doubles left. The names must follow the GenBlock7 order,
// since each record is read with the size of its position.
void gen_take_blocks7(GenPoolCarver& pool, const char* const names[7], int32_t no, int32_t nv, double* F[7]) {
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  for (int k = 0; k < 7; ++k) F[k] = pool.take(size9[kUsed7[k]]);
  gen_read_blocks7(names, no, nv, F);
}

void gen_read_blocks7(const char* const names[7], int32_t no, int32_t nv, double* const F[7]) {
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  for (int k = 0; k < 7; ++k) gen_read_array(names[k], F[k], size9[kUsed7[k]]);
}

void gen_cis_bordered_zeroth_order(const double* A, double* H, double* V, double* e, int64_t n) {
  const int64_t m = n + 1;
  vec_fill(H, 0.0, m * (m + 1) / 2);
  // Row r of H takes row r - 1 of A shifted one place right, leaving the reference column zero:
  // for r = 3, A[3..5] goes to H[7..9].
  for (int64_t r = 1; r < m; ++r) vec_copy(H + r * (r + 1) / 2 + 1, A + (r - 1) * r / 2, r);
  // The uncoupled reference contributes the eigenvalue 0. Its place in the ascending list depends
  // on the singles, so a negative CIS root comes before it.
  la_jacobi_eigen(H, V, e, static_cast<int32_t>(m), 0);
}

void gen_cis2_closed_sigma(double* sigma, double* x, const GenCis2ClosedBlocks& b, const double* T2, double* U2,
                           double* R2, bool pair_terms, int32_t no, int32_t nv) {
  const int64_t n = int64_t{no} * nv, n2 = n * n;
  const double c0 = x[0];
  double* c = x + 1;
  double* ss = sigma + 1;
  // Changes the caller's vector, so a caller that needs it again must pass a copy.
  vec_scale(c, 0.7071067811865476, n);
  vec_fill(sigma, 0.0, n + 1);
  vec_axpy(ss, b.Fvo, c0, n);
  sigma[0] += gen_r_dot1(b.Fvo, c, no, nv);
  gk_r_ci_r1_t1(ss, c, b.Foo, b.Fvv, b.Rvovo, b.Rvvoo, no, nv);
  vec_copy(R2, b.Rvvoo, n2);
  vec_scale(R2, c0, n2);
  gk_r_ci_r2_t1(R2, c, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  gk_r_amp_t2_solve(U2, R2, b.Foo, b.Fvv, no, nv);
  sigma[0] += gen_r_dot2(b.Rvvoo, U2, no, nv);
  gk_r_ci_r1_t2(ss, U2, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  // T2 is read in this branch alone. Swapping it with Rvvoo at half weight each treats both
  // factors alike.
  if (pair_terms) {
    gk_r_cc_r1_t1x2(ss, c, T2, b.Rvvoo, 0.5, no, nv);
    gk_r_cc_r1_t1x2(ss, c, b.Rvvoo, T2, 0.5, no, nv);
  }
}

// Scales everything gathered in the singles part, so it must run once, after the last addition;
// the reference element keeps its value.
void gen_cis2_closed_sigma_finish(double* sigma, int32_t no, int32_t nv) {
  vec_scale(sigma + 1, 1.4142135623730951, int64_t{no} * nv);
}

// With beta 0 the old H is replaced; a nonzero beta lets callers accumulate, as a difference of
// two projections does.
void gen_cis_project(const double* V, const double* S, double* H, int64_t m, double alpha, double beta) {
  const int32_t mi = static_cast<int32_t>(m);
  la_multiply_blocked(V, S, H, mi, mi, mi, -1, 1, 0, alpha, beta);
}

// ie = n is valid because the reference adds one root: n = 9 allows 0 to 9.
void gen_cis2_check_state(const char* label, int32_t ie, int64_t n) {
  if (ie < 0 || ie > n)
    run_fatal_stop_printf("%s: the selected state %d is out of range: there are %lld states (0 to %lld)\n", label,
                          ie, static_cast<long long>(n + 1), static_cast<long long>(n));
}

}  // namespace kelvane
