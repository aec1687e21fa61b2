// The closed-shell CCSD response (multiplier) residual: the transposed
// CCSD Jacobian at (T1, T2) applied to (Z1, Z2), added to the right-hand
// side that the caller placed in (G1, G2).  The term list is the
// term-by-term derivative of the CCSD residual.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

void cc_residual_ccsd_response(const char* eo, const char* ev, const char* Fvo,
                               const char* Roooo, const char* Rvooo, const char* Rvvoo,
                               const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                               const char* T1, const char* T2, const char* Z1, const char* Z2,
                               const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                               const char* Qvo, const char* Qoooo, const char* Qvooo,
                               const char* Qvvoo, const char* Avvoo, const char* Bvvoo,
                               int32_t No, int32_t Nv) {
  const bool master = run_state.master != 0;
  const double one = 1.0;
  // Scalars formed on the master; the combinations take the master's value.
  auto trace = [&](double factor) {
    double t = 0.0;
    ten_trace_replicated(Qoo, &t, No);
    return master ? factor * t : t;
  };

  // -(<Z|T>) times the integral right-hand side, then the CISD terms on Z.
  double r1 = 0.0, r2 = 0.0;
  ten_dot_replicated_slots(Z1, T1, &r1, 0, 0, 1, Nv, No);
  ten_dot_vvoo_slots(Z2, T2, &r2, 0, 0, 1, No, Nv);
  const double c0 = -(r1 + r2);
  ten_combine_replicated_slots(G1, Fvo, &c0, 1.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(G2, Rvvoo, &c0, 1.0, 0, 0, 1, No, Nv, 0);
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, Z1, Z2, G1, G2, No, Nv);
  ten_apply_denominator_vvoo(G2, Z2, eo, ev, 1.0, 1.0, No, Nv, 1);
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, Z2, G2, No, Nv);

  // A = T2 - (2/3) T1 T1 and the singles energy-type terms.
  ten_combine_vvoo_slots(Avvoo, T2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Avvoo, T1, T1, -1.0 / 3.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(Avvoo, Z1, Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvooo_abik_abjk(Rvvoo, Avvoo, Qoo, 1.0, 0.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(Rvvoo, Avvoo, Qvv, 1.0, 0.0, No, Nv);
  const double c1 = trace(1.0);
  ten_combine_replicated_slots(G1, Z1, &c1, 1.0, 0, 0, 1, Nv, No);
  ten_contract_vvo_ci_ca(G1, Qvv, Z1, -1.0, No, Nv, -1);
  ten_contract_voo_ak_ki(G1, Qoo, Z1, -1.0, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(Rvvoo, Qvo, G1, 1.0, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(Rvvoo, T1, Qvo, 1.0, 0.0, No, Nv, -2);

  // The doubles-to-singles collection B, first part.
  ten_contract_voo_ai_aj(Qoo, T1, Z1, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(Qvv, T1, Z1, 1.0, 0.0, No, Nv);
  const double c2 = trace(2.0);
  ten_combine_vvoo_slots(Bvvoo, Rvvoo, &c2, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Bvvoo, Z1, Qvo, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(Bvvoo, Rvvoo, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(Bvvoo, Rvvoo, Qoo, -2.0, 1.0, No, Nv, 1);

  // Singles terms through Qvvoo, Qvooo, Qoooo and their traces.
  ten_contract_vvoooo_abkl_abij(Qoooo, Z2, Avvoo, 2.0, 0.0, No, Nv, 1);
  ten_contract_vvvooo_acik_cbkj_pair(Qvvoo, Z2, Avvoo, 1.0, 0.0, No, Nv, 2);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 1.0, 0.0, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(Qvvoo, Fvo, G1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_abcj_cbij(Rvvvo, Qvvoo, G1, 1.0, No, Nv, 2);
  ten_contract_vvooo_bjik_abjk(Rvooo, Qvvoo, G1, 1.0, No, Nv);
  ten_contract_vvooo_bjki_abjk(Rvooo, Qvvoo, G1, -2.0, No, Nv);
  ten_contract_vvvooo_acik_cbkj(Qvvoo, Z2, Avvoo, 1.0, 0.0, No, Nv, 1, -1, -1);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 2.0, 1.0, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, 1);
  const double c3 = trace(0.5);
  ten_combine_replicated_slots(G1, Fvo, &c3, 1.0, 0, 0, 1, Nv, No);
  ten_contract_vvo_ci_ca(G1, Qvv, Fvo, -0.5, No, Nv, -1);
  ten_contract_voo_ak_ki(G1, Qoo, Fvo, -0.5, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(Qvvoo, Fvo, G1, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_abcj_cbij(Rvvvo, Qvvoo, G1, -1.0, No, Nv, -2);
  ten_contract_vvooo_bjik_abjk(Rvooo, Qvvoo, G1, 2.0, No, Nv);
  ten_contract_vvooo_bjki_abjk(Rvooo, Qvvoo, G1, -1.0, No, Nv);
  ten_contract_vvvo_cabi_bc(Rvvvo, Qvv, G1, 0.5, No, Nv);
  ten_contract_vooo_akij_kj(Rvooo, Qoo, G1, -0.5, No, Nv);
  ten_contract_voooo_ajkl_ijkl(Rvooo, Qoooo, G1, 0.5, No, Nv);
  ten_contract_vvvooo_bcak_bcij(Qvooo, Rvvvo, Avvoo, 2.0, No, Nv);
  ten_trace_vooo_ajij(Qvooo, Qvo, No, Nv);
  ten_contract_vvoo_abij_bj(Z2, Qvo, G1, 0.5, 1.0, No, Nv, -2);
  ten_contract_vvooo_bijk_bajk(Qvooo, Z2, G1, -0.5, 1.0, No, Nv);
  ten_contract_vvooo_bijk_bajk(Rvooo, Avvoo, Qvo, 2.0, 0.0, No, Nv);
  ten_contract_vvoo_abij_bj(Z2, Qvo, G1, -0.5, 1.0, No, Nv, -2);
  ten_contract_vvooo_acjk_ci(Qvooo, Z2, T1, 1.0, 0.0, No, Nv, 1);
  ten_trace_vooo_ajij(Qvooo, Qvo, No, Nv);

  // B, second part: the terms with one factor T1 or Z1.
  ten_contract_voo_ai_aj(Qoo, T1, Fvo, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(Qvv, T1, Fvo, 1.0, 0.0, No, Nv);
  const double c4 = trace(2.0);
  ten_combine_vvoo_slots(Bvvoo, Z2, &c4, 1.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Bvvoo, Fvo, Qvo, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(Bvvoo, Z2, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(Bvvoo, Z2, Qoo, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_akij_bk(Bvvoo, Rvooo, Qvo, -2.0, No, Nv);
  ten_contract_vvvoo_abcj_ci(Bvvoo, Rvvvo, Qvo, 2.0, No, Nv);
  ten_contract_vvoooo_alik_bkjl(Bvvoo, Rvooo, Qvooo, -4.0, No, Nv, 1, 1, 1);
  ten_contract_vvoooo_alik_bkjl(Bvvoo, Rvooo, Qvooo, 2.0, No, Nv, -1, 1, 1);
  ten_contract_vvoooo_alik_bkjl(Bvvoo, Rvooo, Qvooo, 2.0, No, Nv, 1, -1, 1);
  ten_contract_vvoooo_alik_bkjl(Bvvoo, Rvooo, Qvooo, 2.0, No, Nv, -1, -1, -1);
  ten_contract_vvvooo_abck_ckij(Bvvoo, Rvvvo, Qvooo, -2.0, No, Nv);
  ten_contract_voooo_cjkl_ci(Qoooo, Rvooo, T1, 1.0, No, Nv);
  ten_trace_oooo_ikjk(Qoooo, Qoo, No, -1);
  ten_contract_vvoooo_klij_abkl(Bvvoo, Qoooo, Z2, 2.0, No, Nv);
  ten_contract_vvooo_abkj_ki(Bvvoo, Z2, Qoo, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, T1, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, -1.0, 0.0, No, Nv, -1);
  ten_contract_vvvooo_caki_cbkj(Bvvoo, Qvvoo, Z2, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, T1, No, Nv, -1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(Bvvoo, Z2, Qvv, 2.0, 1.0, No, Nv, -1);
  ten_contract_vvvooo_caki_cbkj(Bvvoo, Qvvoo, Z2, -2.0, 1.0, No, Nv, 1, -1, 1);
  ten_contract_vvvooo_caki_cbkj(Bvvoo, Qvvoo, Z2, -2.0, 1.0, No, Nv, -1, -1, -1);
  ten_combine_vvoo_slots(G2, Bvvoo, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_symmetrize_vvoo_baji(Bvvoo, No, Nv, 0);
  ten_contract_vvoo_abij_bj(Bvvoo, T1, G1, -2.0 / 3.0, 1.0, No, Nv, -2);

  // The quadratic T2 terms differentiated, as in the CCD response.
  double c5 = 0.0, c6 = 0.0;
  cc_doubles_quadratic_terms(Z2, T2, Rvvoo, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, &c5);
  cc_doubles_trace_terms(Rvvoo, G2, Qoo, Qvv, c5, No, Nv);
  ten_contract_vvoooo_abkl_abij(Qoooo, Z2, T2, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(G2, Qoooo, Rvvoo, No, Nv);
  cc_doubles_quadratic_terms(Rvvoo, T2, Z2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, &c6);
  cc_doubles_trace_terms(Z2, G2, Qoo, Qvv, c6, No, Nv);
  ten_contract_vvoooo_abkl_abij(Qoooo, Rvvoo, T2, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(G2, Qoooo, Z2, No, Nv);

  // Two T1 on one (vv|oo) integral, differentiated: once with Z2 in the
  // place of the integral, once with Z2 in the place of the amplitudes.
  const char* pairs[2][2] = {{Z2, Rvvoo}, {Rvvoo, Z2}};
  for (const auto& p : pairs) {
    ten_contract_vvoooo_cdkl_ci_dj(Qoooo, p[0], T1, T1, No, Nv, 0);
    ten_trace_oooo_ikjk(Qoooo, Qoo, No, 1);
    ten_contract_voo_ak_ki(Qvo, Qoo, T1, -2.0, 0.0, No, Nv, -1);
    const double c = trace(2.0);
    ten_combine_replicated_slots(Qvo, T1, &c, 1.0, 0, 0, 1, Nv, No);
    ten_contract_vvoo_abij_bj(p[1], Qvo, G1, -1.0, 1.0, No, Nv, -2);
    ten_contract_vvoo_abij_bj(p[1], T1, Qvo, -2.0, 0.0, No, Nv, -2);
    ten_contract_voo_ak_ki(G1, Qoo, Qvo, -1.0, 1.0, No, Nv, 1);
    ten_contract_vvooo_acjk_ci(Qvooo, p[1], T1, 1.0, 0.0, No, Nv, -2);
    ten_contract_voooo_ajkl_klij(Qvooo, Qoooo, G1, -2.0, No, Nv);
  }
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

}  // namespace kelvane
