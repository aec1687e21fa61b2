// The open-shell doubles residuals (CID, CCD, the CCD response) and the
// particle-particle ladder of the three spin blocks from the stored AO
// integrals.
//
// The same-spin blocks close with the antisymmetrisation, which turns a
// ring term entered once with weight 4 into the sum of its four signed
// permutations; the mixed block has no closing operation.  The stored
// same-spin ladder touches only the pair blocks j <= i (weight 2 below the
// diagonal) and runs before the antisymmetrisation.
#include <cstdio>

#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/quarter.h"
#include "correlation/list_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Builds the right-hand sides G for the three stored spin blocks aa, bb and ab out of small
// accumulating steps, each a short run of tensor-kernel calls. The builders pack their arguments
// into sizes, integrals, amplitudes and scratch, start or extend G, then add the linear terms. For
// CCD and its response, ring intermediates go into the scratch Q, are traced down to
// one-index-pair matrices, and both are contracted back into G. The steps share Q, so a later step
// relies on what an earlier one left there. The const char* arguments stand for stored tensors, so
// a const argument may still be written, as G, Q and the ba blocks are.
void combine(const char* Z, const char* Y, double c, double beta, int32_t Noi, int32_t Noj,
             int32_t Nv1, int32_t Nv2) {
  ten_combine_distributed_slots(Z, Y, &c, beta, 0, 0, 1, Noi, Noj, Nv1, Nv2);
}

}  // namespace

// Accumulates c times X onto G, since beta is 1. Only aa, bb and ab are touched, so the ba member
// of either argument may be null or not yet filled; the response builder relies on this when it
// adds the integrals before mirroring them.
void cc_open_add_scaled(const OpenDoubles& G, const OpenDoubles& X, double c,
                        const OpenSizes& n) {
  combine(G.aa, X.aa, c, 1.0, n.Noa, n.Noa, n.Nva, n.Nva);
  combine(G.bb, X.bb, c, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  combine(G.ab, X.ab, c, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// With beta 0 the former content of G is dropped, so this has to be the first step that writes G;
// called later, it would wipe out terms already added.
void cc_open_start_from(const OpenDoubles& G, const OpenDoubles& X, const OpenSizes& n) {
  combine(G.aa, X.aa, 1.0, 0.0, n.Noa, n.Noa, n.Nva, n.Nva);
  combine(G.bb, X.bb, 1.0, 0.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  combine(G.ab, X.ab, 1.0, 0.0, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// Fills the ba block from ab, while the extents stay in the order of the ab source. The result is
// a copy, not a view: when ab changes, ba is stale until this runs again. The ring routines read
// ba, so the builders mirror before calling them.
void cc_open_mirror(const char* ba, const char* ab, const OpenSizes& n) {
  ten_transpose_vvoo_baji_open(ba, ab, 0.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// Checks the three ladder integrals before a builder touches G. With ladder zero it returns
// without looking, so null is accepted for them in that case. The index k pairs an entry with its
// printed name, hence the caller's array must be in the order aa, bb, ab; the first missing entry
// is the one reported.
void cc_open_require_ladder(const char* const* Rvvvv, int32_t ladder, const char* builder) {
  if (!ladder) return;
  static const char* const kNames[3] = {"ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab"};
  for (int k = 0; k < 3; ++k)
    if (!Rvvvv[k])
      run_fatal_stop_printf(
          "\n %s: the stored particle-particle ladder was asked for, but no four-virtual "
          "integral record %s was given\n",
          builder, kNames[k]);
}

// Adds everything of first order in T to G, which must already hold its starting value. T.ba,
// R.vvoo_aa, R.vvoo_bb and R.vvoo_ba are not read, which is why the CID builder can leave both ba
// members null. The same-spin blocks are unfinished on return and need cc_open_close.
void cc_open_linear_terms(const OpenIntegrals& R, const OpenDoubles& T, const OpenDoubles& G,
                          const OpenSizes& n, int32_t ladder) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  // Diagonal terms.
  ten_apply_denominator_vvoo_open(G.aa, T.aa, n.eoa, n.eoa, n.eva, n.eva, 1.0, 1.0, Noa, Noa,
                                  Nva, Nva, 1);
  ten_apply_denominator_vvoo_open(G.bb, T.bb, n.eob, n.eob, n.evb, n.evb, 1.0, 1.0, Nob, Nob,
                                  Nvb, Nvb, 1);
  ten_apply_denominator_vvoo_open(G.ab, T.ab, n.eoa, n.eob, n.eva, n.evb, 1.0, 1.0, Noa, Nob,
                                  Nva, Nvb, 1);
  // Hole-hole ladders.
  ten_contract_vvoooo_ijkl_abkl_open(G.aa, R.oooo_aa, T.aa, 0.5, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_ijkl_abkl_open(G.bb, R.oooo_bb, T.bb, 0.5, Nob, Nob, Nvb, Nvb);
  // The mixed ladder carries 1.0 where the same-spin ones carry 0.5. A same-spin sum over k and l
  // meets a pair twice, as (1,2) and (2,1), with equal contributions, so it is halved; in the
  // mixed block k is alpha and l is beta, and the pair occurs once.
  ten_contract_vvoooo_ijkl_abkl_open(G.ab, R.oooo_ab, T.ab, 1.0, Noa, Nob, Nva, Nvb);
  // Rings.
  ten_contract_vvvooo_acik_cbkj_open(G.aa, R.vovo_aa, T.aa, -4.0, 1.0, Noa, Noa, Noa, Nva, Nva,
                                     Nva, -1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(G.bb, R.vovo_bb, T.bb, -4.0, 1.0, Nob, Nob, Nob, Nvb, Nvb,
                                     Nvb, -1, 1, 1);
  // The same ring with the summed particle-hole pair in the other spin: for G.aa the third
  // occupied and third virtual extents become Nob and Nvb, and the amplitudes come from T.ab. The
  // weight stays at 4 in size because the closing step spreads this term as well.
  ten_contract_vvvooo_acik_bcjk_open(G.aa, R.vvoo_ab, T.ab, 4.0, 1.0, Noa, Noa, Nob, Nva, Nva,
                                     Nvb, 1, -1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.bb, R.vvoo_ab, T.ab, 4.0, 1.0, Nob, Nob, Noa, Nvb, Nvb,
                                     Nva, 1, 1, 1);
  // The mixed block is not closed, so its rings are written out one by one with weight 1 in size.
  // These four calls cover a summed pair of either spin, with the integral on either side of the
  // amplitude.
  ten_contract_vvvooo_acik_cbkj_open(G.ab, R.vvoo_ab, T.bb, 1.0, 1.0, Noa, Nob, Nob, Nva, Nvb,
                                     Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_bcjk_open(G.ab, T.ab, R.vovo_bb, -1.0, 1.0, Noa, Nob, Nob, Nva, Nvb,
                                     Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(G.ab, T.aa, R.vvoo_ab, 1.0, 1.0, Noa, Nob, Noa, Nva, Nvb,
                                     Nva, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(G.ab, R.vovo_aa, T.ab, -1.0, 1.0, Noa, Nob, Noa, Nva, Nvb,
                                     Nva, -1, 1, 1);
  // The two crossed rings pair an occupied index with a virtual of the other spin. The virtual
  // extents are therefore passed as Nvb, Nva, and the last flag turns to -1 along with them;
  // changing one without the other would address the ab block with the wrong shape.
  ten_contract_vvvooo_acik_bcjk_open(G.ab, T.ab, R.vovo_ab, -1.0, 1.0, Noa, Nob, Nob, Nvb, Nva,
                                     Nva, -1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(G.ab, R.vovo_ba, T.ab, -1.0, 1.0, Noa, Nob, Noa, Nvb, Nva,
                                     Nvb, -1, -1, -1);
  // With ladder zero the particle-particle ladder is simply absent from G, and
  // cc_ladder_ao_direct_open is the routine here that forms it from the AO side instead. The
  // trailing 1 on the same-spin calls and 0 on the mixed one separate the pair-block form from the
  // full one.
  if (ladder) {
    ten_contract_vvvvoo_abcd_cdij_open(G.aa, R.vvvv_aa, T.aa, 0.5, Noa, Noa, Nva, Nva, 1);
    ten_contract_vvvvoo_abcd_cdij_open(G.bb, R.vvvv_bb, T.bb, 0.5, Nob, Nob, Nvb, Nvb, 1);
    ten_contract_vvvvoo_abcd_cdij_open(G.ab, R.vvvv_ab, T.ab, 1.0, Noa, Nob, Nva, Nvb, 0);
  }
}

// Contracts X with Y over one particle-hole pair into the six ring blocks of Q. The first call for
// a block has beta 0 and clears it, the second has beta 1 and adds the other summed spin, so the
// order within a pair of calls matters. Blocks abab and baba have a single summed spin and one
// call each. Of the two inputs only Y needs its ba block; X.ba is never read.
void cc_open_ring_intermediates(const OpenDoubles& X, const OpenDoubles& Y,
                                const OpenScratch& Q, const OpenSizes& n, double f) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvvooo_acik_cbkj_open(Q.aaaa, X.aa, Y.aa, f, 0.0, Noa, Noa, Noa, Nva, Nva, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.aaaa, X.ab, Y.ba, f, 1.0, Noa, Noa, Nob, Nva, Nva, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.bbbb, X.bb, Y.bb, f, 0.0, Nob, Nob, Nob, Nvb, Nvb, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(Q.bbbb, X.ab, Y.ab, f, 1.0, Nob, Nob, Noa, Nvb, Nvb, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.aabb, X.aa, Y.ab, f, 0.0, Noa, Nob, Noa, Nva, Nvb, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.aabb, X.ab, Y.bb, f, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.bbaa, X.bb, Y.ba, f, 0.0, Nob, Noa, Nob, Nvb, Nva, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(Q.bbaa, X.ab, Y.aa, f, 1.0, Nob, Noa, Noa, Nvb, Nva, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(Q.abab, X.ab, Y.ab, f, 0.0, Nob, Nob, Noa, Nva, Nva, Nvb,
                                     -1, -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Q.baba, X.ab, Y.ba, f, 0.0, Noa, Noa, Nob, Nvb, Nvb, Nva,
                                     -1, -1, 1);
}

// Forms the occupied and virtual matrices directly from X and Y, without ring blocks. The mixed
// product has weight 2f against f for same spin. With f = 0.5, half the summed traces of ooa and
// oob is 0.25 aa + 0.25 bb + 1.0 ab, the usual spin-orbital weights. As elsewhere, the first call
// into a matrix clears it and the second adds.
void cc_open_pair_traces(const OpenDoubles& X, const OpenDoubles& Y, const OpenScratch& Q, double f,
                         const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  const double one = f, two = 2.0 * f;
  ten_contract_vvooo_abik_abjk_open(X.aa, Y.aa, Q.ooa, one, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_abik_abjk_open(X.ab, Y.ab, Q.ooa, two, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_abik_abjk_open(X.bb, Y.bb, Q.oob, one, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_abki_abkj_open(X.ab, Y.ab, Q.oob, two, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_acij_bcij_open(X.aa, Y.aa, Q.vva, one, 0.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, Q.vva, two, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvvoo_acij_bcij_open(X.bb, Y.bb, Q.vvb, one, 0.0, Nob, Nob, Nvb, Nvb, 1);
  // For the beta matrix the open virtual is the second one of the ab block, so the virtual extents
  // are swapped and the last flag is -1, in contrast to the vva call above.
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, Q.vvb, two, 1.0, Noa, Nob, Nvb, Nva, -1);
}

// Reduces the ring blocks left by cc_open_ring_intermediates to ooa, oob, vva and vvb, and returns
// half the sum of the two occupied traces. Filling the matrices matters as much as the return
// value, because cc_open_trace_terms reads them. The calls with beta 0 must precede the abab and
// baba ones, which add: abab has beta occupied and alpha virtual indices and so feeds oob and vva,
// baba the reverse.
double cc_open_ring_traces(const OpenScratch& Q, const OpenSizes& n) {
  ten_trace_vvoo_aaij(Q.aaaa, Q.ooa, 1.0, 0.0, n.Noa, n.Nva, 1);
  ten_trace_vvoo_abii(Q.aaaa, Q.vva, 1.0, 0.0, n.Noa, n.Nva, 1);
  ten_trace_vvoo_aaij(Q.bbbb, Q.oob, 1.0, 0.0, n.Nob, n.Nvb, 1);
  ten_trace_vvoo_abii(Q.bbbb, Q.vvb, 1.0, 0.0, n.Nob, n.Nvb, 1);
  ten_trace_vvoo_aaij(Q.abab, Q.oob, 1.0, 1.0, n.Nob, n.Nva, 1);
  ten_trace_vvoo_abii(Q.abab, Q.vva, 1.0, 1.0, n.Nob, n.Nva, 1);
  ten_trace_vvoo_aaij(Q.baba, Q.ooa, 1.0, 1.0, n.Noa, n.Nvb, 1);
  ten_trace_vvoo_abii(Q.baba, Q.vvb, 1.0, 1.0, n.Noa, n.Nvb, 1);
  double sa = 0.0, sb = 0.0;
  ten_trace_replicated(Q.ooa, &sa, n.Noa);
  ten_trace_replicated(Q.oob, &sb, n.Nob);
  return 0.5 * (sa + sb);
}

// Contracts a virtual index of W with the vv matrices. For same spin only the first virtual is
// treated, at weight 2f: the average over four signed permutations turns 2x_ab into x_ab - x_ba,
// since x is already antisymmetric in the occupied pair. The mixed block needs both virtuals
// explicitly, the first with vva and the second with vvb, at weight f.
void cc_open_vv_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q, double f,
                      const OpenSizes& n) {
  ten_contract_vvvoo_cbij_ca_open(G.aa, W.aa, Q.vva, 2.0 * f, n.Noa, n.Noa, n.Nva, n.Nva, 1);
  ten_contract_vvvoo_cbij_ca_open(G.bb, W.bb, Q.vvb, 2.0 * f, n.Nob, n.Nob, n.Nvb, n.Nvb, 1);
  ten_contract_vvvoo_cbij_ca_open(G.ab, W.ab, Q.vva, f, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_contract_vvvoo_acij_cb_open(G.ab, W.ab, Q.vvb, f, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
}

// The occupied counterpart of cc_open_vv_terms, with the same doubling for same spin. With f = -1
// a same-spin term enters at -2 and ends as -1 for each of its two orderings, matching the mixed
// block's -1 per index.
void cc_open_oo_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q, double f,
                      const OpenSizes& n) {
  ten_contract_vvooo_abkj_ki_open(G.aa, W.aa, Q.ooa, 2.0 * f, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvooo_abkj_ki_open(G.bb, W.bb, Q.oob, 2.0 * f, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvooo_abkj_ki_open(G.ab, W.ab, Q.ooa, f, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_abik_kj_open(G.ab, W.ab, Q.oob, f, n.Noa, n.Nob, n.Nva, n.Nvb);
}

void cc_open_trace_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q,
                         double s, const OpenSizes& n) {
  cc_open_add_scaled(G, W, s, n);
  cc_open_vv_terms(W, G, Q, -1.0, n);
  cc_open_oo_terms(W, G, Q, -1.0, n);
}

// Adds products of two singles-like vectors. With f = 4 the same-spin product enters at 4 and
// closes to weight 1 per signed permutation, while the mixed block gets Xa Yb and Ya Xb at 1 each.
// Both mixed products are needed because X and Y may differ and no permutation step will supply
// the second.
void cc_open_singles_products(const char* Xa, const char* Xb, const char* Ya, const char* Yb,
                              const OpenDoubles& G, double f, const OpenSizes& n) {
  ten_product_vvoo_ai_bj_open(G.aa, Xa, Ya, f, 1.0, n.Noa, n.Noa, n.Nva, n.Nva, 1);
  ten_product_vvoo_ai_bj_open(G.bb, Xb, Yb, f, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb, 1);
  ten_product_vvoo_ai_bj_open(G.ab, Xa, Yb, 0.25 * f, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_product_vvoo_ai_bj_open(G.ab, Ya, Xb, 0.25 * f, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
}

// Contracts the ring blocks of Q with W, which must have its ba block filled. Same-spin targets
// take weight 4s and await the closing step; the mixed target takes s, with Q standing on the left
// in some calls and on the right in others. The factor f acts on the two crossed terms at the end
// only, so these can be scaled apart from the rest.
void cc_open_ring_products(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q,
                           const OpenSizes& n, double f, double s) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvvooo_caki_cbkj_open(G.aa, Q.aaaa, W.aa, 4.0 * s, 1.0, Noa, Noa, Noa, Nva, Nva, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.bb, Q.bbbb, W.bb, 4.0 * s, 1.0, Nob, Nob, Nob, Nvb, Nvb, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.aa, Q.bbaa, W.ba, 4.0 * s, 1.0, Noa, Noa, Nob, Nva, Nva, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.bb, Q.aabb, W.ab, 4.0 * s, 1.0, Nob, Nob, Noa, Nvb, Nvb, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, Q.aaaa, W.ab, s, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, W.aa, Q.aabb, s, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, Q.bbaa, W.bb, s, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, W.ba, Q.bbbb, s, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb,
                                     1, 1, 1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, Q.baba, W.ab, f * s, 1.0, Noa, Nob, Noa, Nvb, Nva, Nvb,
                                     1, -1, -1);
  ten_contract_vvvooo_caki_cbkj_open(G.ab, W.ba, Q.abab, f * s, 1.0, Noa, Nob, Nob, Nvb, Nva, Nva,
                                     -1, 1, -1);
}

// Forms X times Y over virtual pairs in the oooo scratch, then contracts that with W over occupied
// pairs. Same spin is halved in both steps, 0.5 * 0.5 = 0.25 in all, as each unrestricted pair sum
// counts twice. The scratch is overwritten on entry, so the routine can be called repeatedly. X
// and Y hold different index roles and cannot be swapped freely.
void cc_open_hole_quadratic(const OpenDoubles& X, const OpenDoubles& Y, const OpenDoubles& W,
                            const OpenDoubles& G, const OpenScratch& Q, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoooo_abkl_abij_open(Q.oooo_aa, X.aa, Y.aa, 0.5, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_abkl_abij_open(Q.oooo_bb, X.bb, Y.bb, 0.5, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open(Q.oooo_ab, X.ab, Y.ab, 1.0, 0.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvoooo_ijkl_abkl_open(G.aa, Q.oooo_aa, W.aa, 0.5, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_ijkl_abkl_open(G.bb, Q.oooo_bb, W.bb, 0.5, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_ijkl_abkl_open(G.ab, Q.oooo_ab, W.ab, 1.0, Noa, Nob, Nva, Nvb);
}

// Must run once, after the last contribution to G.aa and G.bb. Parts that are already
// antisymmetric pass through unchanged, so the integrals and the hole ladders can share G with the
// weighted one-sided terms.
void cc_open_close(const OpenDoubles& G, const OpenSizes& n) {
  ten_antisymmetrize_vvoo_baji_open(G.aa, n.Noa, n.Nva);
  ten_antisymmetrize_vvoo_baji_open(G.bb, n.Nob, n.Nvb);
}

// ---------------------------------------------------------------- builders

void cc_residual_cid_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                          const char* Rooooaa, const char* Roooobb, const char* Rooooab,
                          const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                          const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba,
                          const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
                          const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab,
                          const char* Gaa, const char* Gbb, const char* Gab, int32_t Noa,
                          int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder) {
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  cc_open_require_ladder(vvvv, ladder, "CID");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  // The vovo entries go in as ab, then ba, whereas the parameter list has ba before ab. Since the
  // types are identical, a mix-up would compile silently.
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, nullptr,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenDoubles T{Taa, Tbb, Tab, nullptr}, G{Gaa, Gbb, Gab, nullptr};
  cc_open_start_from(G, OpenDoubles{Rvvooaa, Rvvoobb, Rvvooab, nullptr}, n);
  cc_open_linear_terms(R, T, G, n, ladder);
  cc_open_close(G, n);
}

void cc_residual_ccd_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                          const char* Rooooaa, const char* Roooobb, const char* Rooooab,
                          const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                          const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba,
                          const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
                          const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab,
                          const char* Tba, const char* Gaa, const char* Gbb, const char* Gab,
                          const char* Qooooaa, const char* Qoooobb, const char* Qooooab,
                          const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
                          const char* Qbbaa, const char* Qabab, const char* Qbaba,
                          const char* Qooa, const char* Qoob, const char* Qvva, const char* Qvvb,
                          int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder) {
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  cc_open_require_ladder(vvvv, ladder, "CCD");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, nullptr,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, G{Gaa, Gbb, Gab, nullptr};
  // K passes the integrals off as doubles. Its ba member can stay null because K is only the first
  // argument of the ring intermediates and the second of the hole term, and neither place reads
  // ba.
  const OpenDoubles K{Rvvooaa, Rvvoobb, Rvvooab, nullptr};
  const OpenScratch Q{Qooooaa, Qoooobb, Qooooab, Qaaaa, Qbbbb, Qaabb, Qbbaa,
                      Qabab,   Qbaba,   Qooa,    Qoob,  Qvva,  Qvvb};
  cc_open_mirror(Tba, Tab, n);
  cc_open_start_from(G, OpenDoubles{Rvvooaa, Rvvoobb, Rvvooab, nullptr}, n);
  cc_open_linear_terms(R, T, G, n, ladder);
  cc_open_ring_intermediates(K, T, Q, n);
  // Has to sit between the ring intermediates and the trace terms: it reads the ring blocks and
  // fills the matrices that the next call contracts.
  const double s = cc_open_ring_traces(Q, n);
  cc_open_trace_terms(T, G, Q, s, n);
  cc_open_ring_products(T, G, Q, n);
  cc_open_hole_quadratic(T, K, T, G, Q, n);
  cc_open_close(G, n);
}

// Unlike the other two builders, this one never clears G: its first write adds to it, so the
// caller decides what G holds on entry. Besides G and the scratch, it rewrites Tba, Zba and
// Rvvooba.
void cc_residual_ccd_response_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Rooooaa,
    const char* Roooobb, const char* Rooooab, const char* Rvvooaa, const char* Rvvoobb,
    const char* Rvvooab, const char* Rvvooba, const char* Rvovoaa, const char* Rvovobb,
    const char* Rvovoba, const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
    const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab, const char* Tba,
    const char* Zaa, const char* Zbb, const char* Zab, const char* Zba, const char* Gaa,
    const char* Gbb, const char* Gab, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
    int32_t ladder) {
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  cc_open_require_ladder(vvvv, ladder, "E1(CCD)");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, Rvvooba,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, Z{Zaa, Zbb, Zab, Zba}, G{Gaa, Gbb, Gab, nullptr};
  const OpenDoubles K{Rvvooaa, Rvvoobb, Rvvooab, Rvvooba};
  const OpenScratch Q{Qooooaa, Qoooobb, Qooooab, Qaaaa, Qbbbb, Qaabb, Qbbaa,
                      Qabab,   Qbaba,   Qooa,    Qoob,  Qvva,  Qvvb};
  // -(<Z|T>) times the integrals, in the spin-orbital weights of the blocks.
  double s[3] = {0.0, 0.0, 0.0};
  ten_dot_distributed_slots(Zaa, Taa, &s[0], 0, 0, 1, Noa, Noa, Nva, Nva);
  ten_dot_distributed_slots(Zbb, Tbb, &s[1], 0, 0, 1, Nob, Nob, Nvb, Nvb);
  ten_dot_distributed_slots(Zab, Tab, &s[2], 0, 0, 1, Noa, Nob, Nva, Nvb);
  // Same-spin blocks hold a double excitation four times, as ij/ji combined with ab/ba, hence the
  // quarter; a mixed one is held once. Dots of 0.4, 0.4 and 0.1 give -(0.1 + 0.1 + 0.1) = -0.3.
  const double s0 = -(0.25 * s[0] + 0.25 * s[1] + s[2]);
  cc_open_add_scaled(G, K, s0, n);
  cc_open_mirror(Tba, Tab, n);
  cc_open_mirror(Zba, Zab, n);
  // Needed here but not in CCD, because the integrals now also serve as the second ring factor and
  // as the outer factor W, and both of those read ba.
  cc_open_mirror(Rvvooba, Rvvooab, n);
  cc_open_linear_terms(R, Z, G, n, ladder);
  // The quadratic terms differentiated: each intermediate once with the
  // integrals in the place of the outer amplitudes (contracted with Z) and
  // once with Z in the place of the inner ones (contracted with the
  // integrals).
  cc_open_ring_intermediates(T, K, Q, n);
  const double s1 = cc_open_ring_traces(Q, n);
  cc_open_trace_terms(Z, G, Q, s1, n);
  cc_open_ring_products(Z, G, Q, n);
  cc_open_hole_quadratic(K, T, Z, G, Q, n);
  // Reuses the same scratch, so the products with Z above must be finished before this call
  // overwrites the ring blocks.
  cc_open_ring_intermediates(T, Z, Q, n);
  const double s2 = cc_open_ring_traces(Q, n);
  cc_open_trace_terms(K, G, Q, s2, n);
  cc_open_ring_products(K, G, Q, n);
  cc_open_hole_quadratic(Z, T, K, G, Q, n);
  cc_open_close(G, n);
}

// Forms the particle-particle ladder without four-virtual integrals: the amplitudes are carried to
// the AO basis, contracted with the integrals reached through list, and the result is carried
// back. The mixed block takes Ca for its first index and Cb for its second in both directions, and
// the two must agree. No antisymmetrisation happens in here.
void cc_ladder_ao_direct_open(const char* list, const char* Ca, const char* Cb,
                              const char* Tnnaa, const char* Tnnbb, const char* Tnnab,
                              const char* Gnnaa, const char* Gnnbb, const char* Gnnab,
                              const char* Taa, const char* Tbb, const char* Tab, const char* Gaa,
                              const char* Gbb, const char* Gab, int32_t N, int32_t Nc,
                              int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  tim_section("vvvvoo terms", '-');
  ten_transform_vvoo_to_ao_open(Taa, Tnnaa, Ca, Ca, N, Nc, Noa, Noa, Nva, Nva);
  ten_transform_vvoo_to_ao_open(Tbb, Tnnbb, Cb, Cb, N, Nc, Nob, Nob, Nvb, Nvb);
  ten_transform_vvoo_to_ao_open(Tab, Tnnab, Ca, Cb, N, Nc, Noa, Nob, Nva, Nvb);
  ten_ao_pair_exchange_contract(Gnnaa, Tnnaa, list, Noa, Noa, 1);
  ten_ao_pair_exchange_contract(Gnnbb, Tnnbb, list, Nob, Nob, 1);
  ten_ao_pair_exchange_contract(Gnnab, Tnnab, list, Noa, Nob, 0);
  ten_transform_vvoo_from_ao_open(Gaa, Gnnaa, Ca, Ca, N, Nc, Noa, Noa, Nva, Nva);
  ten_transform_vvoo_from_ao_open(Gbb, Gnnbb, Cb, Cb, N, Nc, Nob, Nob, Nvb, Nvb);
  ten_transform_vvoo_from_ao_open(Gab, Gnnab, Ca, Cb, N, Nc, Noa, Nob, Nva, Nvb);
  // Closes the timing section opened at the top under the same label; a return added in between
  // would leave it unbalanced.
  tim_section("vvvvoo terms", '+');
}

}  // namespace kelvane
