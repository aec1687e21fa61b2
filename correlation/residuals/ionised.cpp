// Sigma vectors of the ionised states (one electron removed from the
// closed-shell reference): the product of the configuration-interaction
// Hamiltonian's ionisation block, measured from the reference energy, with
// a vector of an occupied part Xo(i) and a two-hole-one-particle part
// Xvoo(a,j,i) (CISDI), and the coupled-cluster variant on top of converged
// CCSD amplitudes (CCSDI).
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "runtime/runtime.h"

namespace kelvane {

void cc_residual_cisdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Xo,
                       const char* Xvoo, const char* Go, const char* Gvoo, int32_t No,
                       int32_t Nv) {
  // The one-hole block: diagonal and couplings to the voo part.
  ten_apply_diagonal_vector(Go, Xo, eo, 0.0, 1.0, No, 1);
  ten_contract_voo_aji_aj(Xvoo, Fvo, Go, 1.0, 1.0, No, Nv);
  ten_contract_vooo_ajk_aijk(Xvoo, Rvooo, Go, -1.0, No, Nv);
  // The voo block: couplings to the one-hole part, diagonal, hole-hole and
  // particle-hole interactions.
  ten_product_voo_aj_i(Gvoo, Fvo, Xo, 1.0, 0.0, No, Nv);
  ten_contract_vooo_akji_k(Gvoo, Rvooo, Xo, -1.0, 1.0, No, Nv);
  ten_apply_denominator_voo(Gvoo, Xvoo, eo, ev, 1.0, 1.0, No, Nv, 1);
  ten_contract_voooo_ijkl_akl(Gvoo, Roooo, Xvoo, No, Nv);
  ten_contract_vvooo_acik_ckj(Gvoo, Rvvoo, Xvoo, No, Nv);
  ten_contract_vvooo_ackj_cik(Gvoo, Rvovo, Xvoo, No, Nv);
  ten_contract_vvooo_acki_ckj(Gvoo, Rvovo, Xvoo, No, Nv);
}

void cc_residual_ccsdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                       const char* T1, const char* T2, const char* Xo, const char* Xvoo,
                       const char* Go, const char* Gvoo, const char* Avvoo, const char* Qo,
                       const char* Qv, const char* Qoo, const char* Qvv, const char* Qvo,
                       const char* Qvvoo, int32_t No, int32_t Nv) {
  (void)Qv;
  const double one = 1.0;
  cc_residual_cisdi(eo, ev, Fvo, Roooo, Rvooo, Rvvoo, Rvovo, Xo, Xvoo, Go, Gvoo, No, Nv);
  // The one-hole part through T1: q(a) in the first Nv doubles of Qvv.
  ten_contract_vvoo_bkj_bakj(Xvoo, Rvvoo, Qvv, -1.0, No, Nv);
  ten_contract_vo_ai_a(T1, Qvv, Go, 1.0, No, Nv);
  ten_contract_vvoo_abij_bj(Rvvoo, T1, Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_voo_aji_aj(Xvoo, Qvo, Go, 1.0, 1.0, No, Nv);
  // A = T2 - 2 T1 T1: the correlation-energy shift and the vvo term.
  ten_combine_vvoo_slots(Avvoo, T2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Avvoo, T1, T1, -1.0, 1.0, No, Nv, 1);
  double s = 0.0;
  ten_dot_vvoo_slots(Avvoo, Rvvoo, &s, 0, 0, 1, No, Nv);
  ten_combine_replicated_slots(Go, Xo, &s, 1.0, 0, 0, 1, No, 1);
  ten_contract_vvoo_abji_i(Qvvoo, Rvvoo, Xo, -1.0, No, Nv);
  ten_contract_vvoo_abij_abi(Avvoo, Qvvoo, Go, 1.0, No, Nv);
  // The voo part dressed by the Fock block and T1.
  ten_contract_voo_aji_aj(Xvoo, Fvo, Qo, 1.0, 0.0, No, Nv);
  ten_contract_voo_ai_aj(Qoo, Fvo, T1, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(Qvv, Fvo, T1, 1.0, 0.0, No, Nv);
  double t = 0.0;
  ten_trace_replicated(Qoo, &t, No);
  if (run_state.master) t *= 2.0;
  ten_combine_voo_slots(Gvoo, Xvoo, &t, 1.0, 0, 0, 1, No, Nv);
  ten_product_voo_aj_i(Gvoo, T1, Qo, 1.0, 1.0, No, Nv);
  ten_contract_vooo_akj_ki(Gvoo, Xvoo, Qoo, -1.0, 1.0, No, Nv);
  ten_contract_vooo_aik_kj(Gvoo, Xvoo, Qoo, -1.0, 1.0, No, Nv);
  ten_contract_vvoo_cij_ca(Gvoo, Xvoo, Qvv, -1.0, 1.0, No, Nv);
  // The (vv|vo) integrals dressed by T1.
  ten_contract_vvvo_acbi_ci(Rvvvo, T1, Qvv, No, Nv);
  ten_print_record_blocks(Qvv, Nv, 1, Nv, 1);
  ten_contract_vvoo_cij_ca(Gvoo, Xvoo, Qvv, 1.0, 1.0, No, Nv);
  // The (vv|vo) integrals with the voo part: the particle-hole couplings
  // whose hole is dressed by T1. Q(a,b,i) = sum_cj (cb|aj) X(c,i,j) gives
  // Gvoo(a,j,i) -= sum_b Q(b,a,j) T1(b,i); the second Q gives the Coulomb
  // and exchange pieces Gvoo(a,j,i) += sum_b Q(b,a,i) T1(b,j).
  ten_contract_vvvoo_cabj_cij(Rvvvo, Xvoo, Qvvoo, No, Nv, 0);
  ten_print_record_blocks(Qvvoo, Nv, 1, Nv, No);
  ten_contract_vvo_bai_bj(Gvoo, Qvvoo, T1, -1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cabj_cij(Rvvvo, Xvoo, Qvvoo, No, Nv, 2);
  ten_print_record_blocks(Qvvoo, Nv, 1, Nv, No);
  ten_contract_vvo_bai_bj(Gvoo, Qvvoo, T1, 1.0, 1.0, No, Nv, 0);
}

void cc_density_cisdi(const char* Xo, const char* Xvoo, const char* d_oo, const char* d_vo,
                      const char* d_vv, const char* G_oooo, const char* G_vvoo1,
                      const char* G_vvoo2, int32_t No, int32_t Nv) {
  ten_product_oo_i_j(d_oo, Xo, Xo, -1.0, No);
  ten_contract_voo_aij_j(d_vo, Xvoo, Xo, 2.0, No, Nv);
  ten_contract_vooo_akj_aki(d_oo, Xvoo, Xvoo, -1.0, No, Nv);
  ten_contract_vvoo_bkj_akj(d_vv, Xvoo, Xvoo, 1.0, No, Nv);
  ten_contract_voooo_ckl_cij(G_oooo, Xvoo, Xvoo, 1.0, No, Nv);
  ten_contract_vvooo_ajk_bik(G_vvoo1, Xvoo, Xvoo, -1.0, No, Nv);
  ten_contract_vvooo_bjk_aik(G_vvoo2, Xvoo, Xvoo, 1.0, No, Nv);
}

}  // namespace kelvane
