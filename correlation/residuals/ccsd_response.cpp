// The closed-shell CCSD response (multiplier) residual: the transposed
// CCSD Jacobian at (T1, T2) applied to (Z1, Z2), added to the right-hand
// side that the caller placed in (G1, G2).  The term list is the
// term-by-term derivative of the CCSD residual.  Its groups of terms are
// shared with the left product of the excited-state method.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The trace of Qoo times factor on the master (the combinations take the
// master's value).
double trace_times(const char* Qoo, double factor, int32_t No) {
  double t = 0.0;
  ten_trace_replicated(Qoo, &t, No);
  return run_state.master ? factor * t : t;
}

// A = T2 - (2/3) T1 T1 into Avvoo, A(a,b,i,j) = T2(a,b,i,j) - (2/3)
// T1(a,i) T1(b,j): the product of the singles adds both of its orderings,
// each at -1/3.
void response_doubles_a(const char* T1, const char* T2, const char* Avvoo, int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_combine_vvoo_slots(Avvoo, T2, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(Avvoo, T1, T1, -1.0 / 3.0, 1.0, No, Nv, 1);
}

}  // namespace

void cc_ccsd_response_keep(const char* Rvvvo, const char* T1, const char* T2, const char* Avvoo,
                           const ResponseKept& kept, int32_t No, int32_t Nv) {
  response_doubles_a(T1, T2, Avvoo, No, Nv);
  ten_contract_vvvooo_bcak_bcij(kept.vooo, Rvvvo, Avvoo, 2.0, No, Nv);
}

void cc_left_energy_terms(const char* Fvo, const char* Rvvoo, const char* T1, const char* Z1,
                          const char* A, const char* G1, double beta1, const char* B,
                          double beta, const char* Qoo, const char* Qvv, const char* Qvo,
                          int32_t No, int32_t Nv) {
  ten_contract_vvoo_abij_bj(A, Z1, Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvooo_abik_abjk(Rvvoo, A, Qoo, 1.0, 0.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(Rvvoo, A, Qvv, 1.0, 0.0, No, Nv);
  const double c1 = trace_times(Qoo, 1.0, No);
  ten_combine_replicated_slots(G1, Z1, &c1, beta1, 0, 0, 1, Nv, No);
  ten_contract_vvo_ci_ca(G1, Qvv, Z1, -1.0, No, Nv, -1);
  ten_contract_voo_ak_ki(G1, Qoo, Z1, -1.0, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(Rvvoo, Qvo, G1, 1.0, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(Rvvoo, T1, Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_voo_ai_aj(Qoo, T1, Z1, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(Qvv, T1, Z1, 1.0, 0.0, No, Nv);
  const double c2 = trace_times(Qoo, 2.0, No);
  ten_combine_vvoo_slots(B, Rvvoo, &c2, beta, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(B, Z1, Qvo, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(B, Rvvoo, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(B, Rvvoo, Qoo, -2.0, 1.0, No, Nv, 1);
}

void cc_left_singles_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                           const char* T1, const char* Z2, const char* A, const char* G1,
                           const char* Qoo, const char* Qvv, const char* Qvo, const char* Qoooo,
                           const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv,
                           const char* kept_vooo, const char* first_ring) {
  ten_contract_vvoooo_abkl_abij(Qoooo, Z2, A, 2.0, 0.0, No, Nv, 1);
  // The two ring intermediates of (Z2, A), X1 = pair type 2 and X2 =
  // Z2~ A~ (Z2~(a,c,i,k) = Z2(c,a,i,k), A~(c,b,k,j) = A(b,c,k,j)).  With a
  // record for the first: X2 first, then X1 = (1/2) (2 Z2 - Z2~)(2A - A~)
  // - X2 / 2 in two ring products instead of three.
  const char* X1 = Qvvoo;
  if (first_ring != nullptr) {
    const double minus_half = -0.5;
    ten_contract_vvvooo_acik_cbkj(Qvvoo, Z2, A, 1.0, 0.0, No, Nv, 1, -1, -1);
    ten_contract_vvvooo_acik_cbkj(first_ring, Z2, A, 0.5, 0.0, No, Nv, 1, 2, 2);
    ten_combine_vvoo_slots(first_ring, Qvvoo, &minus_half, 1.0, 0, 0, 1, No, Nv, 0);
    X1 = first_ring;
  } else {
    ten_contract_vvvooo_acik_cbkj_pair(Qvvoo, Z2, A, 1.0, 0.0, No, Nv, 2);
  }
  ten_trace_vvoo_aaij(X1, Qoo, 1.0, 0.0, No, Nv, 1);
  ten_trace_vvoo_abii(X1, Qvv, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(X1, Fvo, G1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_abcj_cbij(Rvvvo, X1, G1, 1.0, No, Nv, 2);
  ten_contract_vvooo_bjik_abjk(Rvooo, X1, G1, 1.0, No, Nv);
  ten_contract_vvooo_bjki_abjk(Rvooo, X1, G1, -2.0, No, Nv);
  if (first_ring == nullptr) ten_contract_vvvooo_acik_cbkj(Qvvoo, Z2, A, 1.0, 0.0, No, Nv, 1, -1, -1);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 2.0, 1.0, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, 1);
  const double c3 = trace_times(Qoo, 0.5, No);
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
  if (kept_vooo != nullptr)
    ten_copy_record(Qvooo, kept_vooo, Nv, No, No, No);
  else
    ten_contract_vvvooo_bcak_bcij(Qvooo, Rvvvo, A, 2.0, No, Nv);
  ten_trace_vooo_ajij(Qvooo, Qvo, No, Nv);
  ten_contract_vvoo_abij_bj(Z2, Qvo, G1, 0.5, 1.0, No, Nv, -2);
  ten_contract_vvooo_bijk_bajk(Qvooo, Z2, G1, -0.5, 1.0, No, Nv);
  ten_contract_vvooo_bijk_bajk(Rvooo, A, Qvo, 2.0, 0.0, No, Nv);
  ten_contract_vvoo_abij_bj(Z2, Qvo, G1, -0.5, 1.0, No, Nv, -2);
  ten_contract_vvooo_acjk_ci(Qvooo, Z2, T1, 1.0, 0.0, No, Nv, 1);
  ten_trace_vooo_ajij(Qvooo, Qvo, No, Nv);
}

namespace {

// The doubles terms up to the two (vv|vo) T1 intermediates contracted with
// Z2 in rings.
void left_doubles_head(const char* Fvo, const char* Rvooo, const char* Rvvvo, const char* T1,
                       const char* Z2, const char* B, const char* Qoo, const char* Qvv,
                       const char* Qvo, const char* Qoooo, const char* Qvooo, int32_t No,
                       int32_t Nv) {
  ten_contract_voo_ai_aj(Qoo, T1, Fvo, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(Qvv, T1, Fvo, 1.0, 0.0, No, Nv);
  const double c4 = trace_times(Qoo, 2.0, No);
  ten_combine_vvoo_slots(B, Z2, &c4, 1.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(B, Fvo, Qvo, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(B, Z2, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(B, Z2, Qoo, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_akij_bk(B, Rvooo, Qvo, -2.0, No, Nv);
  ten_contract_vvvoo_abcj_ci(B, Rvvvo, Qvo, 2.0, No, Nv);
  ten_contract_vvoooo_alik_bkjl(B, Rvooo, Qvooo, -4.0, No, Nv, 1, 1, 1);
  ten_contract_vvoooo_alik_bkjl(B, Rvooo, Qvooo, 2.0, No, Nv, -1, 1, 1);
  ten_contract_vvoooo_alik_bkjl(B, Rvooo, Qvooo, 2.0, No, Nv, 1, -1, 1);
  ten_contract_vvoooo_alik_bkjl(B, Rvooo, Qvooo, 2.0, No, Nv, -1, -1, -1);
  ten_contract_vvvooo_abck_ckij(B, Rvvvo, Qvooo, -2.0, No, Nv);
  ten_contract_voooo_cjkl_ci(Qoooo, Rvooo, T1, 1.0, No, Nv);
  ten_trace_oooo_ikjk(Qoooo, Qoo, No, -1);
  ten_contract_vvoooo_klij_abkl(B, Qoooo, Z2, 2.0, No, Nv);
  ten_contract_vvooo_abkj_ki(B, Z2, Qoo, -2.0, 1.0, No, Nv, 1);
}

}  // namespace

void cc_left_doubles_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                           const char* T1, const char* Z2, const char* B, const char* Qoo,
                           const char* Qvv, const char* Qvo, const char* Qoooo,
                           const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv) {
  left_doubles_head(Fvo, Rvooo, Rvvvo, T1, Z2, B, Qoo, Qvv, Qvo, Qoooo, Qvooo, No, Nv);
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, T1, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, -1.0, 0.0, No, Nv, -1);
  ten_contract_vvvooo_caki_cbkj(B, Qvvoo, Z2, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_contract_vvvoo_cbaj_ci(Qvvoo, Rvvvo, T1, No, Nv, -1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(B, Z2, Qvv, 2.0, 1.0, No, Nv, -1);
  ten_contract_vvvooo_caki_cbkj(B, Qvvoo, Z2, -2.0, 1.0, No, Nv, 1, -1, 1);
  ten_contract_vvvooo_caki_cbkj(B, Qvvoo, Z2, -2.0, 1.0, No, Nv, -1, -1, -1);
}

namespace {

// The folded form of the doubles terms: the two (vv|vo) T1 intermediates
// enter the kept ring intermediates, their traces are kept.
void left_doubles_terms_folded(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                               const char* T1, const char* Z2, const char* B, const char* Qoo,
                               const char* Qvv, const char* Qvo, const char* Qoooo,
                               const char* Qvooo, const ResponseKept& kept, int32_t No,
                               int32_t Nv) {
  left_doubles_head(Fvo, Rvooo, Rvvvo, T1, Z2, B, Qoo, Qvv, Qvo, Qoooo, Qvooo, No, Nv);
  ten_contract_vvvoo_cbij_ca(B, Z2, kept.singles_vv, 2.0, 1.0, No, Nv, -1);
}

// What the three rings of the (vv|vo) T1 intermediates with Z2 would have
// added to the singles through the symmetrised doubles collection,
// -2/3 sum_bj (2 B~(a,b,i,j) - B~(b,a,i,j)) T1(b,j), B~ the pair average:
// -1/3 (2 V1 + 2 V2 - V3 - V4) of each ring in the views of
// ten_ring_views_bj.  The first ring is 2 Xa Z2' (Z2 blocks as 2B - B^T);
// the second pair -2 Xb Z2 and its block transpose -2 (Xb Z2^T)^T, with Xb
// the block transposes of the kept record.
void folded_rings_to_singles(const ResponseKept& kept, const char* Z2, const char* T1,
                             const char* G1, int32_t No, int32_t Nv) {
  const double direct[4] = {2.0, 2.0, -1.0, -1.0}, swapped[4] = {-1.0, -1.0, 2.0, 2.0};
  ten_ring_views_bj(G1, kept.singles_pair, Z2, T1, -2.0 / 3.0, direct, 1, 2, No, Nv);
  ten_ring_views_bj(G1, kept.singles, Z2, T1, 2.0 / 3.0, direct, -1, 1, No, Nv);
  ten_ring_views_bj(G1, kept.singles, Z2, T1, 2.0 / 3.0, swapped, -1, -1, No, Nv);
}

// The quadratic block of (Rvvoo, T2, Z2) from the folded intermediates: two
// ring products with Z2 carry the quadratic, linear and (vv|vo) T1 rings
// (and, merged, those of the first block), the kept intermediates in the
// joined form of cc_doubles_quadratic_block_joined.
void quadratic_block_folded(const ResponseKept& kept, bool merge, const char* W, const char* G, int32_t No,
                            int32_t Nv) {
  ten_contract_vvvooo_acik_cbkj(G, merge ? kept.merged_pair : kept.ring_pair, W, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_contract_vvvooo_acik_cbkj_both(G, merge ? kept.merged : kept.ring, W, 1.0, 2.0, 1.0, No, Nv, 1, -1);
  cc_doubles_trace_terms(W, G, kept.oo, kept.vv, kept.trace, No, Nv);
  ten_contract_vvoooo_ijkl_abkl(G, kept.oooo, W, No, Nv);
}

// The first quadratic block, cc_doubles_quadratic_block(Z2, T2, Rvvoo, G2,
// ...), from the ring intermediates of Z2 and A = T2 - (2/3) T1 T1 that the
// singles terms formed (the first kept in `first`, the second left in
// Qvvoo), in the joined form of cc_doubles_quadratic_block_joined: with
// D = (1/4) (2 Z2 - Z2~)(2 T2 - T2~) and P = (1/2) Z2~ T2~ (formed from
// those of A and the rings of Z2 and (2/3) T1 T1, No^3 Nv^2 work),
//   2 D (2K - K~) + P K~ + 2 (P K~)^ab
// in two ring products instead of three.  Merged, the second block's ring
// products take these terms (their transposes there, Z2, T2 and K being
// pair-symmetric): only the traces are left here.
void quadratic_block_first_folded(const char* first, bool merge, const char* Z2, const char* T1,
                                  const char* T2, const char* Rvvoo, const char* G2,
                                  const char* Qoo, const char* Qvv, const char* Qoooo,
                                  const char* Qvvoo, int32_t No, int32_t Nv) {
  // D of A = first / 2 + Qvvoo / 4.
  const double quarter = 0.25;
  ten_combine_vvoo_slots(first, Qvvoo, &quarter, 0.5, 0, 0, 1, No, Nv, 0);
  ten_contract_vvvooo_acik_ck_bj(first, Z2, T1, 1.0 / 6.0, 1.0, No, Nv, 1, 2, 2);
  ten_contract_vvvooo_acik_ck_bj(Qvvoo, Z2, T1, 1.0 / 3.0, 0.5, No, Nv, 1, -1, -1);
  if (!merge) {
    ten_contract_vvvooo_acik_cbkj(G2, first, Rvvoo, 2.0, 1.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_cbkj_both(G2, Qvvoo, Rvvoo, 1.0, 2.0, 1.0, No, Nv, 1, -1);
  }
  ten_trace_vvoo_abii(first, Qvv, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_aaij(first, Qoo, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 1.5, 1.0, No, Nv, -1);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 1.5, 1.0, No, Nv, -1);
  double s = 0.0;
  ten_trace_replicated(Qoo, &s, No);
  cc_doubles_trace_terms(Rvvoo, G2, Qoo, Qvv, s, No, Nv);
  ten_contract_vvoooo_abkl_abij(Qoooo, Z2, T2, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(G2, Qoooo, Rvvoo, No, Nv);
}

}  // namespace

bool cc_ccsd_response_can_fold(int32_t No, int32_t Nv) {
  if (!cc_fuse_linear_rings()) return false;
  const int64_t vo = int64_t{Nv} * No, vvoo = vo * vo;
  // The views of the rings, and the rings of the singles' product.
  const int64_t views = 2 * vvoo + 6 * vo + vo * No + 128, singles = ten_ring_singles_doubles(No, Nv) + 64;
  return tensor::every_node_has_room(views > singles ? views : singles);
}

void cc_ccsd_response_fold(const char* Rvvoo, const char* Rvovo, const char* Rvvvo, const char* T1,
                           const char* Avvoo, const ResponseKept& kept, int32_t No, int32_t Nv) {
  const double one = 1.0, half = 0.5;
  // The block's own D = P1 + P2 / 2 and P2 (P1, P2 the kept pair form) for
  // the merged intermediates.
  const bool merge = kept.merged_pair != nullptr;
  if (merge) {
    ten_copy_record(kept.merged_pair, kept.ring_pair, Nv, Nv, No, No);
    ten_combine_vvoo_slots(kept.merged_pair, kept.ring, &half, 1.0, 0, 0, 1, No, Nv, 0);
    ten_copy_record(kept.merged, kept.ring, Nv, Nv, No, No);
  }
  // The first intermediate and the pair exchange of it, X(a,c,i,k); then the
  // second, kept as the pair exchange, whose block transposes are X.
  ten_contract_vvvoo_cbaj_ci(Avvoo, Rvvvo, T1, No, Nv, 1);
  ten_trace_vvoo_abii(Avvoo, kept.singles_vv, -1.0, 0.0, No, Nv, -1);
  ten_transpose_vvoo_baji_open(kept.singles_pair, Avvoo, 0.0, 1.0, No, No, Nv, Nv);
  ten_contract_vvvoo_cbaj_ci(Avvoo, Rvvvo, T1, No, Nv, -1);
  ten_trace_vvoo_abii(Avvoo, kept.singles_vv, 2.0, 1.0, No, Nv, 1);
  ten_transpose_vvoo_baji_open(kept.singles, Avvoo, 0.0, 1.0, No, No, Nv, Nv);
  ten_combine_vvoo_slots(kept.ring_pair, Rvvoo, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_combine_vvoo_slots(kept.ring_pair, kept.singles_pair, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_add_transposed_vvoo(kept.ring, Rvovo, -1.0, No, Nv);
  ten_add_transposed_vvoo(kept.ring, kept.singles, -1.0, No, Nv);
  // The joined form: the first plus half the second (D + E1 - E2 / 2 of
  // cc_doubles_quadratic_block_joined); merged, the first block's D and
  // P2 (those of (K, T2) again, as transposes) added.
  ten_combine_vvoo_slots(kept.ring_pair, kept.ring, &half, 1.0, 0, 0, 1, No, Nv, 0);
  if (!merge) return;
  ten_combine_vvoo_slots(kept.merged_pair, kept.ring_pair, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_combine_vvoo_slots(kept.merged, kept.ring, &one, 1.0, 0, 0, 1, No, Nv, 0);
}

void cc_left_two_singles_group(const char* P, const char* Ya, const char* Wa, int32_t swap,
                               const char* X1, const char* Q, const char* G1, const char* Qoo,
                               const char* Qvo, const char* Qoooo, const char* Qvooo,
                               int32_t No, int32_t Nv) {
  ten_contract_vvoooo_cdkl_ci_dj(Qoooo, P, Ya, Wa, No, Nv, swap);
  ten_trace_oooo_ikjk(Qoooo, Qoo, No, 1);
  ten_contract_voo_ak_ki(Qvo, Qoo, X1, -2.0, 0.0, No, Nv, -1);
  const double c = trace_times(Qoo, 2.0, No);
  ten_combine_replicated_slots(Qvo, X1, &c, 1.0, 0, 0, 1, Nv, No);
  ten_contract_vvoo_abij_bj(Q, Qvo, G1, -1.0, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(Q, X1, Qvo, -2.0, 0.0, No, Nv, -2);
  ten_contract_voo_ak_ki(G1, Qoo, Qvo, -1.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_acjk_ci(Qvooo, Q, X1, 1.0, 0.0, No, Nv, -2);
  ten_contract_voooo_ajkl_klij(Qvooo, Qoooo, G1, -2.0, No, Nv);
}

void cc_left_two_singles_terms(const char* Rvvoo, const char* T1, const char* Z2,
                               const char* G1, const char* Qoo, const char* Qvo,
                               const char* Qoooo, const char* Qvooo, int32_t No, int32_t Nv) {
  cc_left_two_singles_group(Z2, T1, T1, 0, T1, Rvvoo, G1, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  cc_left_two_singles_group(Rvvoo, T1, T1, 0, T1, Z2, G1, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
}

void cc_residual_ccsd_response(const char* eo, const char* ev, const char* Fvo,
                               const char* Roooo, const char* Rvooo, const char* Rvvoo,
                               const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                               const char* T1, const char* T2, const char* Z1, const char* Z2,
                               const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                               const char* Qvo, const char* Qoooo, const char* Qvooo,
                               const char* Qvvoo, const char* Avvoo, const char* Bvvoo,
                               int32_t No, int32_t Nv, const ResponseKept* kept) {
  const double one = 1.0;
  // -(<Z|T>) times the integral right-hand side, then the CISD terms on Z.
  double r1 = 0.0, r2 = 0.0;
  ten_dot_replicated_slots(Z1, T1, &r1, 0, 0, 1, Nv, No);
  ten_dot_vvoo_slots(Z2, T2, &r2, 0, 0, 1, No, Nv);
  const double c0 = -(r1 + r2);
  ten_combine_replicated_slots(G1, Fvo, &c0, 1.0, 0, 0, 1, Nv, No);
  ten_combine_vvoo_slots(G2, Rvvoo, &c0, 1.0, 0, 0, 1, No, Nv, 0);
  cc_singles_coupling_terms(eo, ev, Fvo, Rvooo, Rvvoo, Rvovo, Rvvvo, Z1, Z2, G1, G2, No, Nv);
  ten_apply_denominator_vvoo(G2, Z2, eo, ev, 1.0, 1.0, No, Nv, 1);
  // Folded (kept intermediates formed by cc_ccsd_response_fold): the linear
  // rings and the rings of the doubles terms with Z2 go to G2 in the
  // quadratic block's ring products, and the latter's part of the singles
  // is added from the views.
  const bool folded = kept != nullptr && kept->singles != nullptr;
  const bool fuse = folded || cc_fuse_linear_rings();
  // The merged form for a pair-symmetric Z2 (to rounding).
  const bool merge = folded && kept->pass_first != nullptr && kept->merged_pair != nullptr &&
                     ten_pair_asymmetry_vvoo(Z2, No, Nv) <= kPairSymmetric;
  const LinearRings linear{Rvvoo, Rvovo};
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, Z2, G2, No, Nv, !fuse);

  // A = T2 - (2/3) T1 T1; the doubles-to-singles collection B gathers the
  // terms that also reach the singles through T1.
  response_doubles_a(T1, T2, Avvoo, No, Nv);
  cc_left_energy_terms(Fvo, Rvvoo, T1, Z1, Avvoo, G1, 1.0, Bvvoo, 0.0, Qoo, Qvv, Qvo, No, Nv);
  // Folded with a record for it: the singles terms' first ring
  // intermediate kept for the first quadratic block.
  const char* first = folded ? kept->pass_first : nullptr;
  cc_left_singles_terms(Fvo, Rvooo, Rvvvo, T1, Z2, Avvoo, G1, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                        No, Nv, kept != nullptr ? kept->vooo : nullptr, first);
  if (folded)
    left_doubles_terms_folded(Fvo, Rvooo, Rvvvo, T1, Z2, Bvvoo, Qoo, Qvv, Qvo, Qoooo, Qvooo, *kept,
                              No, Nv);
  else
    cc_left_doubles_terms(Fvo, Rvooo, Rvvvo, T1, Z2, Bvvoo, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo,
                          No, Nv);
  ten_combine_vvoo_slots(G2, Bvvoo, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_symmetrize_vvoo_baji(Bvvoo, No, Nv, 0);
  ten_contract_vvoo_abij_bj(Bvvoo, T1, G1, -2.0 / 3.0, 1.0, No, Nv, -2);
  if (folded) folded_rings_to_singles(*kept, Z2, T1, G1, No, Nv);

  // The quadratic T2 terms differentiated, as in the CCD response.
  if (first != nullptr)
    quadratic_block_first_folded(first, merge, Z2, T1, T2, Rvvoo, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  else
    cc_doubles_quadratic_block(Z2, T2, Rvvoo, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  if (folded)
    quadratic_block_folded(*kept, merge, Z2, G2, No, Nv);
  else if (kept != nullptr)
    cc_doubles_quadratic_block_kept(*kept, Z2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, fuse ? &linear : nullptr);
  else
    cc_doubles_quadratic_block(Rvvoo, T2, Z2, G2, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, fuse ? &linear : nullptr);

  // Two T1 on one (vv|oo) integral, differentiated.
  cc_left_two_singles_terms(Rvvoo, T1, Z2, G1, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  ten_symmetrize_vvoo_baji(G2, No, Nv, 0);
}

}  // namespace kelvane
