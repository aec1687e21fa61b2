/*
 * Forms the excited-state row S and the coefficients C for an excitation X over ground-state
 * coefficients T, without storing triples or quadruples. The linear kernels act on C, while the
 * product kernels take the factors of the higher coefficients and contract them directly. The
 * kernels add to S, so it is cleared first, and C2 must be complete before a row reads it.
 */
#include "generated/higher_drivers/ccsd_excited_row.h"

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"

namespace kelvane {

void s_ccsd_excited_row(double* S1, double* S2, double* C1, double* C2, const double* X1,
                        const double* X2, const double* T1, const double* T2, const double* const blk[9],
                        int32_t No, int32_t Nv) {
  const int64_t n1 = int64_t{No} * Nv, n2 = n1 * n1;
  const double *Foo = blk[0], *Fvo = blk[1], *Fvv = blk[2], *Roooo = blk[3], *Rvooo = blk[4], *Rvvoo = blk[5],
               *Rvovo = blk[6], *Rvvvo = blk[7], *Rvvvv = blk[8];
  vec_fill(S1, 0.0, n1);
  vec_fill(S2, 0.0, n2);
  vec_copy(C1, X1, n1);
  vec_copy(C2, X2, n2);
  gk_s_cc_tau_t1t1(C2, T1, X1, 1.0, No, Nv);
  // Singles and doubles of C.
  gk_s_ci_r1_t1(S1, C1, Foo, Fvv, Rvovo, No, Nv);
  gk_s_ci_r1_t2(S1, C2, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t1(S2, C1, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t2(S2, C2, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
  // Triples and quadruples of C through the product kernels.
  gk_s_cc_r1_t1x2(S1, T1, X2, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r1_t1x2(S1, X1, T2, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_t1x2(S2, T1, X2, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);
  gk_s_cc_r2_t1x2(S2, X1, T2, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);
  gk_s_cc_r2_x2y2(S2, T2, C2, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_x2y2(S2, C2, T2, Rvvoo, 1.0, No, Nv);
  // T2 and C2 both carry singles products, so T2 C2 overcounts the quartic singles part of C4;
  // this term takes the excess back.
  gk_s_cc_r2_t1pow(S2, T1, X1, Rvvoo, -1.0 / 3, No, Nv);
  // The reference part, carried back by exp(T).
  const double g0 = vec_dot(Fvo, C1, n1) + 0.25 * vec_dot(Rvvoo, C2, n2);
  vec_axpy(S1, T1, -g0, n1);
  vec_axpy(S2, T2, -g0, n2);
}

}  // namespace kelvane
