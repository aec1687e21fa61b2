// The closed-shell singles-and-doubles residuals: the first-order doubles
// with linear singles couplings ("CC2"), CISD and CCSD.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

// Builds the singles residual G1 and the doubles residual G2 as a fixed sequence of contraction
// kernels on named records. The CC2, CISD and CCSD entry points seed G1 from Fvo and G2 from
// Rvvoo, add the shared singles couplings on top, and symmetrize G2 as their last step. In
// between, CCSD adds the terms nonlinear in the amplitudes: the trace terms finish G1, then the
// dressed, quadratic and two-singles terms go to G2 alone. The Q records are scratch that the
// helpers overwrite again and again, so an intermediate lives only until the next write and the
// order of calls matters.
void cc_singles_coupling_terms(const char* eo, const char* ev, const char* Fvo,
                               const char* Rvooo, const char* Rvvoo, const char* Rvovo,
                               const char* Rvvvo, const char* T1, const char* T2, const char* G1,
                               const char* G2, int32_t No, int32_t Nv, double beta) {
  ten_apply_denominator_vo(G1, T1, eo, ev, beta, 1.0, No, Nv, 1);
  // The direct and exchange parts of the spin-summed coupling are split over two calls, with
  // weights 2 on Rvvoo and -1 on Rvovo.
  ten_contract_vvoo_abij_bj(Rvvoo, T1, G1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(Rvovo, T1, G1, -1.0, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(T2, Fvo, G1, 1.0, 1.0, No, Nv, -2);
  ten_contract_vvooo_bijk_bajk(Rvooo, T2, G1, -1.0, 1.0, No, Nv);
  ten_contract_vvvoo_bcaj_bcij(Rvvvo, T2, G1, No, Nv);
  // This is the first update of G2 here and the only one that takes beta; the two below add on
  // top. Moved after them, a beta other than 1 would rescale their terms too.
  ten_product_vvoo_ai_bj(G2, Fvo, T1, 1.0, beta, No, Nv, 1);
  ten_contract_vvvoo_abcj_ci(G2, Rvvvo, T1, 2.0, No, Nv);
  ten_contract_vvooo_akij_bk(G2, Rvooo, T1, -2.0, No, Nv);
}

// Qoo, Qvv and Qvo are written with factor 0.0 on their old content, so they need no clearing,
// while G1 is added to and must already hold its earlier terms. CCSD passes Avvoo as X2, so A has
// to be complete before this call.
void cc_singles_trace_terms(const char* Rvvoo, const char* X2, const char* Y1, const char* G1,
                            const char* Qoo, const char* Qvv, const char* Qvo, int32_t No,
                            int32_t Nv) {
  ten_contract_vvooo_abik_abjk(Rvvoo, X2, Qoo, 1.0, 0.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(Rvvoo, X2, Qvv, 1.0, 0.0, No, Nv);
  ten_contract_vvoo_abij_bj(Rvvoo, Y1, Qvo, 1.0, 0.0, No, Nv, -2);
  // The trace of Qoo is the full contraction of Rvvoo with X2, one number that scales Y1.
  double s1 = 0.0;
  ten_trace_replicated(Qoo, &s1, No);
  ten_combine_replicated_slots(G1, Y1, &s1, 1.0, 0, 0, 1, Nv, No);
  ten_contract_vvo_ci_ca(G1, Qvv, Y1, -1.0, No, Nv, 1);
  ten_contract_voo_ak_ki(G1, Qoo, Y1, -1.0, 1.0, No, Nv, 1);
  // Qvo still holds Rvvoo contracted with Y1, so nothing between its contraction and this line may
  // use it as scratch.
  ten_contract_vvoo_abij_bj(X2, Qvo, G1, 1.0, 1.0, No, Nv, -2);
}

// Adds to G2 only. With kept_ring set, the two ring products with X2 are left to the caller: the
// first dressed intermediate is copied to kept_ring and the second is still in Qvvoo on return.
// With a null kept_ring both rings are added here.
void cc_singles_dressed_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                              const char* X2, const char* Y1, const char* G2, const char* Qoo,
                              const char* Qvv, const char* Qvo, const char* Qoooo,
                              const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv,
                              const char* kept_ring) {
  // Fock-dressed terms.
  ten_contract_vvoo_abij_bj(X2, Fvo, Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvo_ai_bi(Qvv, Fvo, Y1, 1.0, 0.0, No, Nv);
  ten_contract_voo_ai_aj(Qoo, Fvo, Y1, 1.0, 0.0, No, Nv);
  double s2 = 0.0;
  ten_trace_replicated(Qoo, &s2, No);
  if (run_state.master) s2 *= 2.0;
  ten_combine_vvoo_slots(G2, X2, &s2, 1.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(G2, Qvo, Y1, 1.0, 1.0, No, Nv, 1);
  // Needs Qvv as the product of Fvo and Y1, so it must precede the trace that overwrites Qvv
  // below.
  ten_contract_vvvoo_cbij_ca(G2, X2, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(G2, X2, Qoo, -2.0, 1.0, No, Nv, 1);

  // (vv|vo) dressed by Y1, contracted with X2.
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, Y1, No, Nv, 1);
  // Qvv is built in two steps, replaced here with weight -1 and extended below with weight 2:
  // traces of 0.3 and 0.5 give -0.3 + 1.0 = 0.7.
  ten_trace_vvoo_abii(Qvvoo, Qvv, -1.0, 0.0, No, Nv, -1);
  // The first intermediate must be copied or contracted now, because the next contraction reuses
  // Qvvoo.
  if (kept_ring != nullptr)
    ten_copy_record(kept_ring, Qvvoo, Nv, Nv, No, No);
  else
    ten_contract_vvvooo_acik_cbkj(G2, Qvvoo, X2, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, Y1, No, Nv, -1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, -1);
  if (kept_ring == nullptr) ten_contract_vvvooo_acik_cbkj_pair(G2, Qvvoo, X2, -2.0, 1.0, No, Nv, 1);
  // Both traces are taken whether or not the rings are deferred, so this term does not depend on
  // kept_ring.
  ten_contract_vvvoo_cbij_ca(G2, X2, Qvv, 2.0, 1.0, No, Nv, 1);

  // One Y1 on a (vo|oo) or (vv|vo) integral.
  ten_contract_vvvooo_bcak_bcij(Qvooo, Rvvvo, X2, 1.0, No, Nv);
  // Qvooo is used twice, here and in the trace into Qvo, before the ring of Rvooo with X2 replaces
  // it.
  ten_contract_vvooo_akij_bk(G2, Qvooo, Y1, -2.0, No, Nv);
  ten_trace_vooo_ajij(Qvooo, Qvo, No, Nv);
  ten_product_vvoo_ai_bj(G2, Qvo, Y1, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_bijk_bajk(Rvooo, X2, Qvo, -1.0, 0.0, No, Nv);
  ten_product_vvoo_ai_bj(G2, Qvo, Y1, 1.0, 1.0, No, Nv, 1);
  ten_contract_vooo_ckji_cj(Rvooo, Y1, Qoo, No, Nv);
  ten_contract_vvooo_abkj_ki(G2, X2, Qoo, -2.0, 1.0, No, Nv, 1);
  ten_contract_voooo_cjkl_ci(Qoooo, Rvooo, Y1, 2.0, No, Nv);
  ten_contract_vvoooo_ijkl_abkl(G2, Qoooo, X2, No, Nv);
  ten_contract_vvoooo_bikl_bajl(Qvooo, Rvooo, X2, No, Nv);
  // Each vooo ring is contracted with Y1 before the next one reuses Qvooo.
  ten_contract_vvooo_akij_bk(G2, Qvooo, Y1, 2.0, No, Nv);
  // The exchange vooo ring contracts the integral (bl|kj), X(b,j,l,k); with
  // (bk|jl), X(b,j,k,l), the CCSD residual stays non-zero at the exact CCSD
  // amplitudes.
  ten_contract_vvoooo_bjlk_abil(Qvooo, Rvooo, X2, No, Nv);
  ten_contract_vvooo_akij_bk(G2, Qvooo, Y1, 2.0, No, Nv);
}

// W1 enters only through Qoooo. Qoo, its trace and Qvo all derive from that record, so the choice
// of W1 and swap reaches each term added to G2.
void cc_two_singles_terms(const char* Rvvoo, const char* T1, const char* W1, int32_t swap,
                          const char* G2, const char* Qoo, const char* Qvo, const char* Qoooo,
                          int32_t No, int32_t Nv) {
  ten_contract_vvoooo_cdkl_ci_dj(Qoooo, Rvvoo, T1, W1, No, Nv, swap);
  ten_trace_oooo_ikjk(Qoooo, Qoo, No, 1);
  double s4 = 0.0;
  ten_trace_replicated(Qoo, &s4, No);
  ten_product_vvoo_ai_bj(G2, T1, T1, -s4, 1.0, No, Nv, 1);
  ten_contract_voo_ak_ki(Qvo, Qoo, T1, 1.0, 0.0, No, Nv, -1);
  ten_product_vvoo_ai_bj(G2, Qvo, T1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_ak_bl(G2, Qoooo, T1, T1, -2.0, No, Nv, 0);
}

// Applies the product rule to cc_two_singles_terms: each term contains U1 once, first in the outer
// pair of amplitudes, then, through the final call, in the inner pair held by Qoooo. G2 is not
// symmetrized here.
void cc_two_singles_linear_terms(const char* P, const char* T1, const char* U1, const char* G2,
                                 const char* Qoo, const char* Qvo, const char* Qoooo, int32_t No,
                                 int32_t Nv) {
  ten_contract_vvoooo_cdkl_ci_dj(Qoooo, P, T1, T1, No, Nv, 0);
  ten_trace_oooo_ikjk(Qoooo, Qoo, No, 1);
  double t = 0.0;
  ten_trace_replicated(Qoo, &t, No);
  // Replacing either outer T1 doubles the weight: -s4 becomes -2t, and below -2 becomes -4. The
  // Qvo term instead appears twice with weight 2, once for each place of U1.
  ten_product_vvoo_ai_bj(G2, T1, U1, -2.0 * t, 1.0, No, Nv, 1);
  ten_contract_voo_ak_ki(Qvo, Qoo, T1, 1.0, 0.0, No, Nv, -1);
  ten_product_vvoo_ai_bj(G2, Qvo, U1, 2.0, 1.0, No, Nv, 1);
  ten_contract_voo_ak_ki(Qvo, Qoo, U1, 1.0, 0.0, No, Nv, -1);
  ten_product_vvoo_ai_bj(G2, Qvo, T1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_ak_bl(G2, Qoooo, T1, U1, -4.0, No, Nv, 0);
  // Must come last, since it rebuilds Qoooo and Qoo with U1 inside.
  cc_two_singles_terms(P, T1, U1, 1, G2, Qoo, Qvo, Qoooo, No, Nv);
}

void cc_residual_cc2(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                     const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                     const char* T1, const char* T2, const char* G1, const char* G2,
                     const char* Qoo, const char* Qvv, const char* Qvo, const char* Avvoo,
                     double* energy, int32_t No, int32_t Nv) {
  double s1 = 0.0, s2 = 0.0;
  ten_dot_replicated_slots(T1, Fvo, &s1, 0, 0, 1, Nv, No);
  ten_dot_vvoo_slots(T2, Rvvoo, &s2, 0, 0, 1, No, Nv);
  // s2 serves only the energy, which the master alone stores; other ranks leave *energy untouched.
  if (run_state.master) *energy = s1 + s2;
  const double one = 1.0, minus_s1 = -s1;
  ten_combine_replicated_slots(G1, Fvo, &one, 0.0, 0, 0, 1, Nv, No);
  ten_combine_replicated_slots(G1, T1, &minus_s1, 1.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(G2, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, T1, T2, G1, G2, No, Nv);
  ten_apply_denominator_vvoo(G2, T2, eo, ev, 1.0, 1.0, No, Nv, 1);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

// c scales only the source terms Fvo and Rvvoo, and the rest is linear in T1 or T2, so the result
// is linear in (c, T1, T2) together. With c = 0 only the action on T1 and T2 remains.
void cc_residual_cisd(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T1, const char* T2, const char* G1,
                      const char* G2, double c, int32_t No, int32_t Nv) {
  ten_combine_replicated_slots(G1, Fvo, &c, 0.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(G2, Rvvoo, &c, 0.0, 0, 0, 1, No, Nv, 0);
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, T1, T2, G1, G2, No, Nv);
  ten_apply_denominator_vvoo(G2, T2, eo, ev, 1.0, 1.0, No, Nv, 1);
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T2, G2, No, Nv);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

// Tells whether a record can be afforded for the Kvvoo argument of cc_residual_ccsd: fusing must
// be on and every node must have room for the ring plus 64 doubles.
bool cc_ccsd_can_join_dressed_rings(int32_t No, int32_t Nv) {
  return cc_fuse_linear_rings() && tensor::every_node_has_room(ten_ring_singles_doubles(No, Nv) + 64);
}

// Overwrites G1 and G2. Kvvoo may be null, and is ignored when fusing is off; the dressed rings
// are then formed one by one.
void cc_residual_ccsd(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T1, const char* T2, const char* G1,
                      const char* G2, const char* Qoo, const char* Qvv, const char* Qvo,
                      const char* Qoooo, const char* Qvooo, const char* Qvvoo, const char* Avvoo,
                      int32_t No, int32_t Nv, const char* Kvvoo) {
  const double one = 1.0;
  // The CISD terms.
  ten_combine_replicated_slots(G1, Fvo, &one, 0.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(G2, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, T1, T2, G1, G2, No, Nv);
  ten_apply_denominator_vvoo(G2, T2, eo, ev, 1.0, 1.0, No, Nv, 1);
  const bool fuse = cc_fuse_linear_rings();
  LinearRings linear{Rvvoo, Rvovo};
  // With fusing on, the linear rings are left out here because the joined quadratic block adds
  // them; both choices must follow the same flag or the rings are lost or counted twice.
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T2, G2, No, Nv, !fuse);

  // A = T2 - (2/3) T1 T1 and the energy-type intermediates.
  ten_combine_vvoo_slots(Avvoo, T2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Avvoo, T1, T1, -1.0 / 3.0, 1.0, No, Nv, 1);
  cc_singles_trace_terms(Rvvoo, Avvoo, T1, G1, Qoo, Qvv, Qvo, No, Nv);
  // With the linear rings and a record for it, the rings of the dressed
  // (vv|vo) intermediates with A join the quadratic block's with T2 (their
  // T1 T1 part in the cheap rings of the singles): three ring products
  // fewer.  The block then takes Avvoo as its scratch, Qvvoo holding the
  // second dressed intermediate.
  const char* kept = fuse ? Kvvoo : nullptr;
  cc_singles_dressed_terms(Fvo, Rvooo, Rvvvo, Avvoo, T1, G2, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                           No, Nv, kept);
  // The block's scratch: Avvoo when Qvvoo holds the second dressed
  // intermediate.
  const char* block_scratch = Qvvoo;
  if (kept != nullptr) {
    // The joined block contracts the dressed rings with T2, not A, so the T1 T1 part of A is added
    // here: 2 * (-2/3) = -4/3 for the first ring and -2 * (-2/3) = 4/3 for the second.
    ten_contract_vvvooo_acik_ck_bj(G2, kept, T1, -4.0 / 3.0, 1.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_ck_bj_pair(G2, Qvvoo, T1, 4.0 / 3.0, 1.0, No, Nv, 1);
    linear.first_extra = kept;
    linear.second_extra = Qvvoo;
    // From here on Avvoo no longer counts as A, so any term that needs A belongs above.
    block_scratch = Avvoo;
  }

  // Quadratic in T2, as in CCD (with the linear rings of T2).
  if (fuse)
    cc_doubles_quadratic_block_joined(T2, Rvvoo, G2, Qoo, Qvv, Qoooo, block_scratch, No, Nv, linear);
  else
    cc_doubles_quadratic_block(T2, Rvvoo, T2, G2, Qoo, Qvv, Qoooo, block_scratch, No, Nv);

  // Two T1 on one (vv|oo) integral.
  cc_two_singles_terms(Rvvoo, T1, T1, 0, G2, Qoo, Qvo, Qoooo, No, Nv);
  // Several terms above dress only one of the pairs (a,i) and (b,j), so this must follow the last
  // addition to G2.
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

}  // namespace kelvane
