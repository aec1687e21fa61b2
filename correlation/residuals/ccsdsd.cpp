// The CCSD Jacobian products of the closed-shell excited-state method: the
// doubles start of the right vector, the right product J U and the left
// product V J, at the converged CCSD amplitudes.  The terms without T are
// the CISD-like couplings; the terms with T are the derivatives of the CCSD
// residual's groups, each group once with the vector in the place of the
// singles and once in the place of the doubles.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// G1, G2 := the Jacobian terms without T applied to (X1, X2); the stored
// ladder only with Rvvvv.  The same in both products.
void linear_terms(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                  const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                  const char* Rvvvv, const char* X1, const char* X2, const char* G1,
                  const char* G2, int32_t No, int32_t Nv) {
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, X1, X2, G1, G2, No, Nv, 0.0);
  ten_apply_denominator_vvoo(G2, X2, eo, ev, 1.0, 1.0, No, Nv, 1);
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, X2, G2, No, Nv);
}

// A := T2 - 2 T1 T1.
void form_a(const char* T1, const char* T2, const char* A, int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_combine_vvoo_slots(A, T2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(A, T1, T1, -1.0, 1.0, No, Nv, 1);
}

}  // namespace

void cc_residual_ccsdsd_guess(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                              const char* U1, const char* G2, int32_t No, int32_t Nv) {
  ten_product_vvoo_ai_bj(G2, Fvo, U1, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvvoo_abcj_ci(G2, Rvvvo, U1, 2.0, No, Nv);
  ten_contract_vvooo_akij_bk(G2, Rvooo, U1, -2.0, No, Nv);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

void cc_residual_ccsdsd_right(const char* eo, const char* ev, const char* Fvo,
                              const char* Roooo, const char* Rvooo, const char* Rvvoo,
                              const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                              const char* T1, const char* T2, const char* U1, const char* U2,
                              const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                              const char* Qvo, const char* Qoooo, const char* Qvooo,
                              const char* Qvvoo, const char* Avvoo, int32_t No, int32_t Nv) {
  linear_terms(eo, ev, Fvo, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv, U1, U2, G1, G2, No, Nv);
  form_a(T1, T2, Avvoo, No, Nv);

  // Energy-type singles terms: (A, U1), then (U2, T1).
  cc_singles_trace_terms(Rvvoo, Avvoo, U1, G1, Qoo, Qvv, Qvo, No, Nv);
  cc_singles_trace_terms(Rvvoo, U2, T1, G1, Qoo, Qvv, Qvo, No, Nv);
  // Doubles dressed by one singles factor: A by U1, then U2 by T1.
  cc_singles_dressed_terms(Fvo, Rvooo, Rvvvo, Avvoo, U1, G2, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                           No, Nv);
  cc_singles_dressed_terms(Fvo, Rvooo, Rvvvo, U2, T1, G2, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                           No, Nv);
  // Bilinear in T2 and U2: intermediates of T2 applied to U2 and of U2
  // applied to T2.
  cc_doubles_quadratic_block(T2, Rvvoo, U2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  cc_doubles_quadratic_block(U2, Rvvoo, T2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);

  // Two T1 on one (vv|oo) integral, differentiated.
  cc_two_singles_linear_terms(Rvvoo, T1, U1, G2, Qoo, Qvo, Qoooo, No, Nv);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

void cc_residual_ccsdsd_left(const char* eo, const char* ev, const char* Fvo,
                             const char* Roooo, const char* Rvooo, const char* Rvvoo,
                             const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                             const char* T1, const char* T2, const char* V1, const char* V2,
                             const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                             const char* Qvo, const char* Qoooo, const char* Qvooo,
                             const char* Qvvoo, const char* Avvoo, int32_t No, int32_t Nv) {
  linear_terms(eo, ev, Fvo, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv, V1, V2, G1, G2, No, Nv);
  form_a(T1, T2, Avvoo, No, Nv);
  cc_left_energy_terms(Fvo, Rvvoo, T1, V1, Avvoo, G1, 1.0, G2, 1.0, Qoo, Qvv, Qvo, No, Nv);
  cc_left_singles_terms(Fvo, Rvooo, Rvvvo, T1, V2, Avvoo, G1, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                        No, Nv);
  cc_left_doubles_terms(Fvo, Rvooo, Rvvvo, T1, V2, G2, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo, No, Nv);
  cc_doubles_quadratic_block(Rvvoo, T2, V2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  cc_doubles_quadratic_block(V2, T2, Rvvoo, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  cc_left_two_singles_terms(Rvvoo, T1, V2, G1, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

}  // namespace kelvane
