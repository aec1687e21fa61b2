// The closed-shell doubles residuals (CID, CCD, the CCD response) and the
// particle-particle ladder from the stored AO integrals.
//
// Terms that are not pair-symmetric by themselves enter once with twice
// their weight; the closing pair symmetrisation turns each into its
// symmetric average.  The stored ladder touches only the blocks j <= i, so
// it runs before the symmetrisation; the AO ladder writes every block and
// runs after it.
#include "correlation/list_kernels.h"
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {
int32_t g_linear_rings = 0;
}  // namespace

bool cc_fuse_linear_rings() { return g_linear_rings == 2 || (g_linear_rings == 0 && !rt_reference_kernels()); }

void cc_select_linear_rings(int32_t which) { g_linear_rings = which == 1 || which == 2 ? which : 0; }

void cc_doubles_linear_terms(const char* Roooo, const char* Rvvoo, const char* Rvovo,
                             const char* Rvvvv, const char* T, const char* G, int32_t No,
                             int32_t Nv, bool rings) {
  // Hole-hole ladder, the exchange ring with the spin-adapted amplitudes and
  // the two Coulomb rings (one pair call), then the stored ladder.
  ten_contract_vvoooo_ijkl_abkl(G, Roooo, T, No, Nv);
  if (rings) {
    ten_contract_vvvooo_acik_cbkj(G, Rvvoo, T, 2.0, 1.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_cbkj_pair(G, Rvovo, T, -2.0, 1.0, No, Nv, -1);
  }
  if (Rvvvv) ten_contract_vvvvoo_abcd_cdij(G, Rvvvv, T, No, Nv);
}

namespace {

// The two ring contractions of a quadratic block with W, given their X
// (the block's intermediates, or the kept ones copied into Qvvoo): with the
// linear rings first + (vv|oo) and - (vo|vo)^T.  `ring_pair` null: the
// first intermediate is already in Qvvoo.
void fused_contraction_first(const LinearRings& linear, const char* W, const char* G,
                             const char* Qvvoo, int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_combine_vvoo_slots(Qvvoo, linear.Rvvoo, &one, 1.0, 0, 0, 1, No, Nv, 0);
  if (linear.first_extra != nullptr) ten_combine_vvoo_slots(Qvvoo, linear.first_extra, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_contract_vvvooo_acik_cbkj(G, Qvvoo, W, 2.0, 1.0, No, Nv, 1, 1, 2);
}

void fused_contraction_second(const LinearRings& linear, const char* W, const char* G,
                              const char* Qvvoo, int32_t No, int32_t Nv) {
  ten_add_transposed_vvoo(Qvvoo, linear.Rvovo, -1.0, No, Nv);
  if (linear.second_extra != nullptr) {
    const double minus = -1.0;
    ten_combine_vvoo_slots(Qvvoo, linear.second_extra, &minus, 1.0, 0, 0, 1, No, Nv, 0);
  }
  ten_contract_vvvooo_acik_cbkj_pair(G, Qvvoo, W, 2.0, 1.0, No, Nv, 1);
}

}  // namespace

void cc_doubles_diagonal_term(const char* fo, const char* fv, const char* T, const char* G,
                              int32_t No, int32_t Nv, int32_t fock) {
  if (fock == 1) {
    ten_contract_vvvoo_cbij_ca(G, T, fv, 2.0, 1.0, No, Nv, 1);
    ten_contract_vvooo_abkj_ki(G, T, fo, -2.0, 1.0, No, Nv, 1);
  } else {
    ten_apply_denominator_vvoo(G, T, fo, fv, 1.0, 1.0, No, Nv, 1);
  }
}

void cc_doubles_quadratic_terms(const char* X, const char* Y, const char* W, const char* G,
                                const char* Qoo, const char* Qvv, const char* Qoooo,
                                const char* Qvvoo, int32_t No, int32_t Nv, double* trace,
                                const LinearRings* linear) {
  // The two ring intermediates built from (X, Y), contracted with W, their
  // partial traces Qvv, Qoo, the full trace and the four-occupied term.
  // With the linear rings the traces come first, so that they see the
  // intermediates alone.
  ten_contract_vvvooo_acik_cbkj_pair(Qvvoo, X, Y, 0.5, 0.0, No, Nv, 2);
  if (linear == nullptr) ten_contract_vvvooo_acik_cbkj(G, Qvvoo, W, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 1.0, 0.0, No, Nv, -1);
  if (linear != nullptr) fused_contraction_first(*linear, W, G, Qvvoo, No, Nv);
  ten_contract_vvvooo_acik_cbkj(Qvvoo, X, Y, 0.5, 0.0, No, Nv, 1, -1, -1);
  if (linear == nullptr) ten_contract_vvvooo_acik_cbkj_pair(G, Qvvoo, W, 2.0, 1.0, No, Nv, 1);
  ten_trace_vvoo_abii(Qvvoo, Qvv, 2.0, 1.0, No, Nv, -1);
  ten_trace_vvoo_aaij(Qvvoo, Qoo, 2.0, 1.0, No, Nv, -1);
  if (linear != nullptr) fused_contraction_second(*linear, W, G, Qvvoo, No, Nv);
  ten_trace_replicated(Qoo, trace, No);
}

void cc_doubles_trace_terms(const char* W, const char* G, const char* Qoo, const char* Qvv,
                            double s, int32_t No, int32_t Nv) {
  ten_combine_vvoo_slots(G, W, &s, 1.0, 0, 0, 1, No, Nv, 0);
  ten_contract_vvvoo_cbij_ca(G, W, Qvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(G, W, Qoo, -2.0, 1.0, No, Nv, 1);
}

namespace {

// S += E1 - E2 / 2 and S -= E2 of cc_doubles_quadratic_block_joined: E1 the
// (vv|oo) integrals plus the first extra, E2 the (vo|vo) integrals with
// every block transposed plus the second extra.
void joined_first_ring(const LinearRings& linear, const char* S, int32_t No, int32_t Nv) {
  const double one = 1.0, minus_half = -0.5;
  ten_combine_vvoo_slots(S, linear.Rvvoo, &one, 1.0, 0, 0, 1, No, Nv, 0);
  if (linear.first_extra != nullptr) ten_combine_vvoo_slots(S, linear.first_extra, &one, 1.0, 0, 0, 1, No, Nv, 0);
  ten_add_transposed_vvoo(S, linear.Rvovo, -0.5, No, Nv);
  if (linear.second_extra != nullptr)
    ten_combine_vvoo_slots(S, linear.second_extra, &minus_half, 1.0, 0, 0, 1, No, Nv, 0);
}

void joined_second_ring(const LinearRings& linear, const char* S, int32_t No, int32_t Nv) {
  const double minus = -1.0;
  ten_add_transposed_vvoo(S, linear.Rvovo, -1.0, No, Nv);
  if (linear.second_extra != nullptr) ten_combine_vvoo_slots(S, linear.second_extra, &minus, 1.0, 0, 0, 1, No, Nv, 0);
}

}  // namespace

void cc_doubles_quadratic_block_joined(const char* T, const char* K, const char* G, const char* Qoo,
                                       const char* Qvv, const char* Qoooo, const char* S, int32_t No,
                                       int32_t Nv, const LinearRings& linear) {
  // With P1 the block's first intermediate (pair type 2 of (T, K) at 1/2)
  // and P2 = (1/2) T~ K~ its second (T~(a,c,i,k) = T(c,a,i,k), K~(c,b,k,j) =
  // K(b,c,k,j)), P1 = D - P2 / 2 for D = (1/4) (2T - T~)(2K - K~), and the
  // ring contractions of the block with W = T and the linear rings,
  //   2 (P1 + E1) (2T - T^) + 2 (P2 - E2) T + 2 [(P2 - E2) T^]^ab
  // (T^(c,b,k,j) = T(b,c,k,j), ^ab the virtual pair swapped of the result,
  // E1 = K + first extra, E2 = J + second extra, J(a,c,i,k) = (vo|vo)(c,a,i,k)),
  // regroup by 2 T = (2T - T^) + T^ into
  //   2 (D + E1 - E2 / 2) (2T - T^) + (P2 - E2) T^ + 2 [(P2 - E2) T^]^ab:
  // four ring products (D, P2 and two contractions) instead of six.  The
  // traces tr P1 + 2 tr P2 are tr D + (3/2) tr P2.
  ten_contract_vvvooo_acik_cbkj(S, T, K, 0.25, 0.0, No, Nv, 1, 2, 2);
  ten_trace_vvoo_abii(S, Qvv, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_aaij(S, Qoo, 1.0, 0.0, No, Nv, -1);
  joined_first_ring(linear, S, No, Nv);
  ten_contract_vvvooo_acik_cbkj(G, S, T, 2.0, 1.0, No, Nv, 1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(S, T, K, 0.5, 0.0, No, Nv, 1, -1, -1);
  ten_trace_vvoo_abii(S, Qvv, 1.5, 1.0, No, Nv, -1);
  ten_trace_vvoo_aaij(S, Qoo, 1.5, 1.0, No, Nv, -1);
  joined_second_ring(linear, S, No, Nv);
  ten_contract_vvvooo_acik_cbkj_both(G, S, T, 1.0, 2.0, 1.0, No, Nv, 1, -1);
  double s = 0.0;
  ten_trace_replicated(Qoo, &s, No);
  cc_doubles_trace_terms(T, G, Qoo, Qvv, s, No, Nv);
  ten_contract_vvoooo_abkl_abij(Qoooo, T, K, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(G, Qoooo, T, No, Nv);
}

void cc_doubles_quadratic_block(const char* X, const char* Y, const char* W, const char* G,
                                const char* Qoo, const char* Qvv, const char* Qoooo,
                                const char* Qvvoo, int32_t No, int32_t Nv,
                                const LinearRings* linear) {
  double s = 0.0;
  cc_doubles_quadratic_terms(X, Y, W, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, &s, linear);
  cc_doubles_trace_terms(W, G, Qoo, Qvv, s, No, Nv);
  ten_contract_vvoooo_abkl_abij(Qoooo, X, Y, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(G, Qoooo, W, No, Nv);
}

void cc_doubles_quadratic_keep(const char* X, const char* Y, ResponseKept* kept, int32_t No, int32_t Nv) {
  // The (X, Y) halves of cc_doubles_quadratic_terms and the four-occupied
  // intermediate of cc_doubles_quadratic_block, in their order.
  ten_contract_vvvooo_acik_cbkj_pair(kept->ring_pair, X, Y, 0.5, 0.0, No, Nv, 2);
  ten_trace_vvoo_abii(kept->ring_pair, kept->vv, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_aaij(kept->ring_pair, kept->oo, 1.0, 0.0, No, Nv, -1);
  ten_contract_vvvooo_acik_cbkj(kept->ring, X, Y, 0.5, 0.0, No, Nv, 1, -1, -1);
  ten_trace_vvoo_abii(kept->ring, kept->vv, 2.0, 1.0, No, Nv, -1);
  ten_trace_vvoo_aaij(kept->ring, kept->oo, 2.0, 1.0, No, Nv, -1);
  kept->trace = 0.0;
  ten_trace_replicated(kept->oo, &kept->trace, No);
  ten_contract_vvoooo_abkl_abij(kept->oooo, X, Y, 1.0, 0.0, No, Nv, 1);
}

void cc_doubles_quadratic_block_kept(const ResponseKept& kept, const char* W, const char* G, const char* Qoo,
                                     const char* Qvv, const char* Qoooo, const char* Qvvoo, int32_t No,
                                     int32_t Nv, const LinearRings* linear) {
  if (linear != nullptr) {
    // The kept intermediates with the linear rings, in the scratch, as
    // cc_doubles_quadratic_terms forms them; the scratch left with the
    // second.
    ten_copy_record(Qvvoo, kept.ring_pair, Nv, Nv, No, No);
    fused_contraction_first(*linear, W, G, Qvvoo, No, Nv);
    ten_copy_record(Qvvoo, kept.ring, Nv, Nv, No, No);
    fused_contraction_second(*linear, W, G, Qvvoo, No, Nv);
  } else {
    ten_contract_vvvooo_acik_cbkj(G, kept.ring_pair, W, 2.0, 1.0, No, Nv, 1, 1, 2);
    ten_contract_vvvooo_acik_cbkj_pair(G, kept.ring, W, 2.0, 1.0, No, Nv, 1);
    // The scratch as the block leaves it: the second ring intermediate, the
    // traces and the four-occupied intermediate.
    ten_copy_record(Qvvoo, kept.ring, Nv, Nv, No, No);
  }
  ten_copy_record(Qoo, kept.oo, No, No, 0, 0);
  ten_copy_record(Qvv, kept.vv, Nv, Nv, 0, 0);
  ten_copy_record(Qoooo, kept.oooo, No, No, No, No);
  cc_doubles_trace_terms(W, G, Qoo, Qvv, kept.trace, No, Nv);
  ten_contract_vvoooo_ijkl_abkl(G, Qoooo, W, No, Nv);
}

void cc_residual_cid(const char* eo, const char* ev, const char* Roooo, const char* Rvvoo,
                     const char* Rvovo, const char* Rvvvv, const char* T, const char* G,
                     int32_t No, int32_t Nv) {
  const double one = 1.0;
  ten_combine_vvoo_slots(G, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  ten_apply_denominator_vvoo(G, T, eo, ev, 1.0, 1.0, No, Nv, 1);
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T, G, No, Nv);
  ten_symmetrize_vvoo_baji(G, No, Nv, 0);
}

void cc_residual_ccd(const char* fo, const char* fv, const char* Roooo, const char* Rvvoo,
                     const char* Rvovo, const char* Rvvvv, const char* T, const char* G,
                     const char* Qoo, const char* Qvv, const char* Qoooo, const char* Qvvoo,
                     int32_t No, int32_t Nv, int32_t fock) {
  const double one = 1.0;
  ten_combine_vvoo_slots(G, Rvvoo, &one, 0.0, 0, 0, 1, No, Nv, 0);
  cc_doubles_diagonal_term(fo, fv, T, G, No, Nv, fock);
  const bool fuse = cc_fuse_linear_rings();
  const LinearRings linear{Rvvoo, Rvovo};
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, T, G, No, Nv, !fuse);
  if (fuse)
    cc_doubles_quadratic_block_joined(T, Rvvoo, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, linear);
  else
    cc_doubles_quadratic_block(T, Rvvoo, T, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  ten_symmetrize_vvoo_baji(G, No, Nv, 0);
}

void cc_residual_ccd_response(const char* fo, const char* fv, const char* Roooo,
                              const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                              const char* T, const char* Z, const char* G, const char* Qoo,
                              const char* Qvv, const char* Qoooo, const char* Qvvoo, int32_t No,
                              int32_t Nv, int32_t fock, const ResponseKept* kept) {
  // -<Z|T~> Rvvoo, then the linear CCD terms on Z.
  double s0 = 0.0;
  ten_dot_vvoo_slots(Z, T, &s0, 0, 0, 1, No, Nv);
  s0 = -s0;
  ten_combine_vvoo_slots(G, Rvvoo, &s0, 1.0, 0, 0, 1, No, Nv, 0);
  cc_doubles_diagonal_term(fo, fv, Z, G, No, Nv, fock);
  const bool fuse = cc_fuse_linear_rings();
  const LinearRings linear{Rvvoo, Rvovo};
  cc_doubles_linear_terms(Roooo, Rvvoo, Rvovo, Rvvvv, Z, G, No, Nv, !fuse);
  // The quadratic terms differentiated: each intermediate once with Z in
  // the place of one T (contracted with Rvvoo) and once with Rvvoo in the
  // place of the other (contracted with Z, which takes the linear rings).
  cc_doubles_quadratic_block(Z, T, Rvvoo, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  if (kept != nullptr)
    cc_doubles_quadratic_block_kept(*kept, Z, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, fuse ? &linear : nullptr);
  else
    cc_doubles_quadratic_block(Rvvoo, T, Z, G, Qoo, Qvv, Qoooo, Qvvoo, No, Nv, fuse ? &linear : nullptr);
  ten_symmetrize_vvoo_baji(G, No, Nv, 0);
}

void cc_ladder_ao_direct(const char* list, const char* C, const char* Tnn, const char* Gnn,
                         const char* T, const char* G, int32_t N, int32_t Nc, int32_t No,
                         int32_t Nv) {
  tim_section("vvvvoo terms", '-');
  ten_transform_vvoo_to_ao(T, Tnn, C, N, Nc, No, Nv);
  ten_ao_pair_exchange_contract(Gnn, Tnn, list, No, No, 1);
  ten_transform_vvoo_from_ao(G, Gnn, C, N, Nc, No, Nv);
  tim_section("vvvvoo terms", '+');
}

}  // namespace kelvane
