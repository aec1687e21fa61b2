// The open-shell CCSD residual: singles of both spins and the doubles of
// the three spin blocks, T2 holding tau = t2 + t1 t1 as in the closed-shell
// builder.  Its groups follow those of cc_residual_ccsd; the same-spin
// doubles close with the antisymmetrisation (terms entered once with four
// times the weight of a ring, twice that of a one-sided term).
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Despite its name this scales and accumulates: Z becomes c Y + beta Z. A beta of 0 discards what
// Z held, as at the start of the singles residual. A beta of 1 adds to it, as when s1 T1 is added
// to G1a.
void copy_replicated(const char* Z, const char* Y, double c, double beta, int32_t rows,
                     int32_t cols) {
  ten_combine_replicated_slots(Z, Y, &c, beta, 0, 0, 1, rows, cols);
}

}  // namespace

namespace {

// The CISD residual before the closing antisymmetrisation: (F, K), the
// orbital-energy and singles-coupling terms and the linear doubles terms
// (the stored ladder with `ladder` set); rewrites the mirror T.ba.
void cisd_terms(const OpenSinglesIntegrals& S, const OpenIntegrals& R, const char* T1a, const char* T1b,
                const OpenDoubles& T, const char* G1a, const char* G1b, const OpenDoubles& G,
                const OpenSizes& n, int32_t ladder) {
  // The mirror has to come first: the singles terms below read T.ba in their (vo|oo) and (vv|vo)
  // contractions, and the CCSD builder later copies T.ba into A.ba. The reference to T is const,
  // but the record behind T.ba is still overwritten.
  cc_open_mirror(T.ba, T.ab, n);
  // With beta 0 these two calls define G1a and G1b, so anything the caller left there is lost. The
  // singles terms that follow accumulate, which is why this start cannot move below them.
  copy_replicated(G1a, S.vo_a, 1.0, 0.0, n.Nva, n.Noa);
  copy_replicated(G1b, S.vo_b, 1.0, 0.0, n.Nvb, n.Nob);
  // The (vv|oo) integrals are wrapped as a doubles set so that the same start routine serves them.
  // Their ba slot is null, as is that of G, because the residual is kept for the aa, bb and ab
  // blocks alone.
  cc_open_start_from(G, OpenDoubles{R.vvoo_aa, R.vvoo_bb, R.vvoo_ab, nullptr}, n);
  cc_open_singles_linear_terms(S, R, T1a, T1b, T, G1a, G1b, G, n);
  cc_open_linear_terms(R, T, G, n, ladder);
}

}  // namespace

void cc_residual_cisd_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                           const char* Fvoa, const char* Fvob, const char* Rooooaa, const char* Roooobb,
                           const char* Rooooab, const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba,
                           const char* Rvoooab, const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                           const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba, const char* Rvovoab,
                           const char* Rvvvoaa, const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab,
                           const char* Rvvvvaa, const char* Rvvvvbb, const char* Rvvvvab, const char* T1a,
                           const char* T1b, const char* Taa, const char* Tbb, const char* Tab, const char* G1a,
                           const char* G1b, const char* Gaa, const char* Gbb, const char* Gab, const char* Tba,
                           int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  // The open-shell CISD has no AO-driven ladder: the four-virtual records
  // are always read.
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  // The check runs before any residual record is written. The constant 1 matches the ladder
  // argument given to cisd_terms below.
  cc_open_require_ladder(vvvv, 1, "CISD");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  // These aggregates are filled by position, and the order differs from the parameter list: the
  // function receives the ba record before the ab one for vovo, vooo and vvvo, while the
  // structures take ab before ba. A swap here would still compile, since all of them are const
  // char*.
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, nullptr,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenSinglesIntegrals S{Fvoa,    Fvob,    Rvoooaa, Rvooobb, Rvoooab,
                              Rvoooba, Rvvvoaa, Rvvvobb, Rvvvoab, Rvvvoba};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, G{Gaa, Gbb, Gab, nullptr};
  cisd_terms(S, R, T1a, T1b, T, G1a, G1b, G, n, 1);
  // The closing step comes once, after the last doubles term, because the same-spin weights used
  // in cisd_terms count on it.
  cc_open_close(G, n);
}

// Adds the X1 times (vv|vo) and X1 times (vo|oo) terms to the doubles. A same-spin block gets one
// call of each kind at weight 2, its exchange partner arising in the closing antisymmetrisation.
// The ab block has no such closing, so both partners are written out at weight 1: X1a on the alpha
// side and X1b on the beta side. The sizes passed for ab are those of the target, also where the
// integral is a ba record.
void cc_open_singles_into_doubles(const OpenSinglesIntegrals& S, const char* X1a,
                                  const char* X1b, const OpenDoubles& G, const OpenSizes& n) {
  ten_contract_vvvoo_abcj_ci_open(G.aa, S.vvvo_aa, X1a, 2.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvvoo_abcj_ci_open(G.bb, S.vvvo_bb, X1b, 2.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvvoo_abcj_ci_open(G.ab, S.vvvo_ab, X1a, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvvoo_baci_cj_open(G.ab, S.vvvo_ba, X1b, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_akij_bk_open(G.aa, S.vooo_aa, X1a, -2.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvooo_akij_bk_open(G.bb, S.vooo_bb, X1b, -2.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvooo_akij_bk_open(G.ab, S.vooo_ab, X1b, -1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_bkji_ak_open(G.ab, S.vooo_ba, X1a, -1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// Contracts T1 with (vv|vo) into six ring intermediates, then reduces four of them to the
// virtual-virtual matrices. The aabb and bbaa records join virtuals of different spin and so have
// no such trace. The result lands in Q.vva and Q.vvb, replacing their contents, so a caller must
// have finished with the old matrices.
void cc_open_vvvo_dressed_rings(const OpenSinglesIntegrals& S, const char* t1a, const char* t1b,
                                const OpenScratch& Q, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvvoo_cbaj_ci_open(Q.aaaa, S.vvvo_aa, t1a, Noa, Noa, Nva, Nva, Nva, 1);
  ten_contract_vvvoo_cbaj_ci_open(Q.bbbb, S.vvvo_bb, t1b, Nob, Nob, Nvb, Nvb, Nvb, 1);
  ten_contract_vvvoo_cbaj_ci_open(Q.aabb, S.vvvo_ab, t1a, Noa, Nob, Nva, Nvb, Nva, 1);
  ten_contract_vvvoo_cbaj_ci_open(Q.bbaa, S.vvvo_ba, t1b, Nob, Noa, Nvb, Nva, Nvb, 1);
  ten_contract_vvvoo_cbaj_ci_open(Q.abab, S.vvvo_ab, t1b, Nob, Nob, Nva, Nva, Nvb, -1);
  ten_contract_vvvoo_cbaj_ci_open(Q.baba, S.vvvo_ba, t1a, Noa, Noa, Nvb, Nvb, Nva, -1);
  // The first trace for each spin has beta 0 and the second beta 1, so their order matters: Q.vva
  // = -tr(aaaa) + tr(abab). The abab trace runs over Nob because its occupied pair is beta,
  // although the virtuals left over are alpha.
  ten_trace_vvoo_abii(Q.aaaa, Q.vva, -1.0, 0.0, Noa, Nva, -1);
  ten_trace_vvoo_abii(Q.abab, Q.vva, 1.0, 1.0, Nob, Nva, -1);
  ten_trace_vvoo_abii(Q.bbbb, Q.vvb, -1.0, 0.0, Nob, Nvb, -1);
  ten_trace_vvoo_abii(Q.baba, Q.vvb, 1.0, 1.0, Noa, Nvb, -1);
}

// Fills Qvooo in the order aa, bb, ab, ba, which cc_open_vooo_traces relies on. The mixed blocks
// carry twice the same-spin factor: a sum over all b and c meets each same-spin pair in both
// orders, but each alpha-beta pair once. A.ba must be filled for the last call.
void cc_open_vvvo_doubles(const OpenSinglesIntegrals& S, const OpenDoubles& A,
                          const char* const* Qvooo, const OpenSizes& n) {
  ten_contract_vvvooo_bcak_bcij_open(Qvooo[0], S.vvvo_aa, A.aa, 1.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvvooo_bcak_bcij_open(Qvooo[1], S.vvvo_bb, A.bb, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvvooo_bcak_bcij_open(Qvooo[2], S.vvvo_ab, A.ab, 2.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvvooo_bcak_bcij_open(Qvooo[3], S.vvvo_ba, A.ba, 2.0, n.Nob, n.Noa, n.Nvb, n.Nva);
}

void cc_open_vooo_doubles(const OpenSinglesIntegrals& S, const OpenDoubles& A, const char* Qvoa,
                          const char* Qvob, const OpenSizes& n) {
  // The two same-spin calls use beta 0 and clear Qvoa and Qvob; the mixed calls then add to them
  // and must stay second. The target takes the spin of the second virtual of A, so the ab
  // amplitudes feed Qvob and the ba amplitudes feed Qvoa.
  ten_contract_vvooo_bijk_bajk_open(S.vooo_aa, A.aa, Qvoa, 1.0, 0.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_bb, A.bb, Qvob, 1.0, 0.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_ab, A.ab, Qvob, 2.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_ba, A.ba, Qvoa, 2.0, 1.0, n.Nob, n.Noa, n.Nvb, n.Nva);
}

void cc_open_vooo_dressed(const OpenSinglesIntegrals& S, const char* t1a, const char* t1b,
                          const OpenScratch& Q, const OpenSizes& n) {
  ten_contract_voooo_cjkl_ci_open(Q.oooo_aa, S.vooo_aa, t1a, 1.0, n.Noa, n.Noa, n.Nva);
  ten_contract_voooo_cjkl_ci_open(Q.oooo_bb, S.vooo_bb, t1b, 1.0, n.Nob, n.Nob, n.Nvb);
  // The mixed block is a sum of two contractions, since T1 can replace the virtual of either
  // electron: t1a acts on the ab integrals and t1b on the ba integrals.
  ten_contract_voooo_cjkl_ci_open(Q.oooo_ab, S.vooo_ab, t1a, 1.0, n.Noa, n.Nob, n.Nva);
  ten_contract_voooo_cilk_cj_open(Q.oooo_ab, S.vooo_ba, t1b, 1.0, n.Noa, n.Nob, n.Nvb);
}

// Adds the terms linear in the singles X1 and doubles X. All updates of G1a and G1b use beta 1, so
// both must already hold a start value, and X.ba must be a current mirror of X.ab.
void cc_open_singles_linear_terms(const OpenSinglesIntegrals& S, const OpenIntegrals& R,
                                  const char* X1a, const char* X1b, const OpenDoubles& X,
                                  const char* G1a, const char* G1b, const OpenDoubles& G,
                                  const OpenSizes& n) {
  ten_apply_denominator_vo(G1a, X1a, n.eoa, n.eva, 1.0, 1.0, n.Noa, n.Nva, 1);
  ten_apply_denominator_vo(G1b, X1b, n.eob, n.evb, 1.0, 1.0, n.Nob, n.Nvb, 1);
  ten_contract_vvoo_abij_bj_open(R.vovo_aa, X1a, G1a, -1.0, 1.0, n.Noa, n.Noa, n.Nva, n.Nva, -1);
  ten_contract_vvoo_abij_bj_open(R.vovo_bb, X1b, G1b, -1.0, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb, -1);
  // Opposite-spin coupling needs one integral record for both directions: the abij form sums over
  // the beta pair to reach G1a, and the baji form sums over the alpha pair of the same record to
  // reach G1b.
  ten_contract_vvoo_abij_bj_open(R.vvoo_ab, X1b, G1a, 1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_contract_vvoo_baji_bj_open(R.vvoo_ab, X1a, G1b, 1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_contract_vvoo_abij_bj_open(X.aa, S.vo_a, G1a, 1.0, 1.0, n.Noa, n.Noa, n.Nva, n.Nva, 1);
  ten_contract_vvoo_abij_bj_open(X.bb, S.vo_b, G1b, 1.0, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb, 1);
  ten_contract_vvoo_abij_bj_open(X.ab, S.vo_b, G1a, 1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_contract_vvoo_baji_bj_open(X.ab, S.vo_a, G1b, 1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  // Same-spin terms carry 0.5 and mixed ones 1.0 for the pair-counting reason: two orders at 0.5
  // give the same total as one order at 1.0. The (vv|vo) calls below follow the same pattern.
  ten_contract_vvooo_bijk_bajk_open(S.vooo_aa, X.aa, G1a, -0.5, 1.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_bb, X.bb, G1b, -0.5, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_ab, X.ab, G1b, -1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_bijk_bajk_open(S.vooo_ba, X.ba, G1a, -1.0, 1.0, n.Nob, n.Noa, n.Nvb, n.Nva);
  ten_contract_vvvoo_bcaj_bcij_open(S.vvvo_aa, X.aa, G1a, 0.5, 1.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvvoo_bcaj_bcij_open(S.vvvo_bb, X.bb, G1b, 0.5, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvvoo_bcaj_bcij_open(S.vvvo_ab, X.ab, G1a, 1.0, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvvoo_bcaj_bcij_open(S.vvvo_ba, X.ba, G1b, 1.0, 1.0, n.Nob, n.Noa, n.Nvb, n.Nva);
  cc_open_singles_products(X1a, X1b, S.vo_a, S.vo_b, G, 4.0, n);
  cc_open_singles_into_doubles(S, X1a, X1b, G, n);
}

// Traces the four records into singles-shaped intermediates. The target follows the spin of the
// virtual index, so entries 0 and 2 (aa, ab) go to Qvoa and entries 1 and 3 (bb, ba) to Qvob. In
// each pair the first call has beta 0 and clears the target.
void cc_open_vooo_traces(const char* const* Qvooo, const char* Qvoa, const char* Qvob,
                         const OpenSizes& n) {
  ten_trace_vooo_ajij_open(Qvooo[0], Qvoa, 1.0, 0.0, n.Noa, n.Noa, n.Nva);
  ten_trace_vooo_ajij_open(Qvooo[2], Qvoa, 1.0, 1.0, n.Noa, n.Nob, n.Nva);
  ten_trace_vooo_ajij_open(Qvooo[1], Qvob, 1.0, 0.0, n.Nob, n.Nob, n.Nvb);
  ten_trace_vooo_ajij_open(Qvooo[3], Qvob, 1.0, 1.0, n.Nob, n.Noa, n.Nvb);
}

// Forms A from T by removing two thirds of the singles product. As T holds t2 + t1 t1, the ab
// block ends as t2 + (1 - 2/3) t1 t1 = t2 + (1/3) t1 t1. All four blocks are filled, because later
// contractions read A.ba directly.
void cc_open_combined_amplitudes(const OpenDoubles& A, const OpenDoubles& T, const char* t1a,
                                 const char* t1b, const OpenSizes& n) {
  const double one = 1.0, minus_two_thirds = -0.6666666666666666;
  cc_open_start_from(A, T, n);
  // The ba block is copied separately from T.ba, so the mirror of T must be up to date by now. Its
  // singles product below swaps both the T1 factors and the sizes to match.
  ten_combine_distributed_slots(A.ba, T.ba, &one, 0.0, 0, 0, 1, n.Nob, n.Noa, n.Nvb, n.Nva);
  ten_product_vvoo_ai_bj_open(A.aa, t1a, t1a, minus_two_thirds, 1.0, n.Noa, n.Noa, n.Nva, n.Nva, 0);
  ten_product_vvoo_ai_bj_open(A.bb, t1b, t1b, minus_two_thirds, 1.0, n.Nob, n.Nob, n.Nvb, n.Nvb, 0);
  ten_product_vvoo_ai_bj_open(A.ab, t1a, t1b, minus_two_thirds, 1.0, n.Noa, n.Nob, n.Nva, n.Nvb, 1);
  ten_product_vvoo_ai_bj_open(A.ba, t1b, t1a, minus_two_thirds, 1.0, n.Nob, n.Noa, n.Nvb, n.Nva, 1);
}

// Adds the terms with two T1 on one record X. X is first contracted with both T1 into the oooo
// records; their traces give the oo matrices, and the traces of those give one scalar. The scalar,
// matrix and oooo forms then enter G in turn. Q.ooa, Q.oob, Qvoa and Qvob are overwritten, and
// X.ba is not read.
void cc_open_two_singles_terms(const OpenDoubles& X, const char* t1a, const char* t1b,
                               const OpenDoubles& G, const OpenScratch& Q, const char* Qvoa,
                               const char* Qvob, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_aa, X.aa, t1a, t1a, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_bb, X.bb, t1b, t1b, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_ab, X.ab, t1a, t1b, Noa, Nob, Nva, Nvb);
  ten_trace_oooo_ikjk_open(Q.oooo_aa, Q.ooa, 1.0, 0.0, Noa, Noa);
  ten_trace_oooo_ikjk_open(Q.oooo_ab, Q.ooa, 1.0, 1.0, Noa, Nob);
  ten_trace_oooo_ikjk_open(Q.oooo_bb, Q.oob, 1.0, 0.0, Nob, Nob);
  // The beta matrix sums the ab record over its first, alpha, occupied index, hence kikj here
  // where the alpha matrix uses ikjk.
  ten_trace_oooo_kikj_open(Q.oooo_ab, Q.oob, 1.0, 1.0, Noa, Nob);
  double sa = 0.0, sb = 0.0;
  ten_trace_replicated(Q.ooa, &sa, Noa);
  ten_trace_replicated(Q.oob, &sb, Nob);
  double s4 = sa + sb;
  // The scalar goes into the distributed products below as a plain number, so it is broadcast
  // first to make all processes multiply by the same value.
  tensor::broadcast_scalar(&s4);
  ten_product_vvoo_ai_bj_open(G.aa, t1a, t1a, -2.0 * s4, 1.0, Noa, Noa, Nva, Nva, 1);
  ten_product_vvoo_ai_bj_open(G.bb, t1b, t1b, -2.0 * s4, 1.0, Nob, Nob, Nvb, Nvb, 1);
  ten_product_vvoo_ai_bj_open(G.ab, t1a, t1b, -s4, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_voo_ak_ki(Qvoa, Q.ooa, t1a, 1.0, 0.0, Noa, Nva, -1);
  ten_contract_voo_ak_ki(Qvob, Q.oob, t1b, 1.0, 0.0, Nob, Nvb, -1);
  cc_open_singles_products(Qvoa, Qvob, t1a, t1b, G, 8.0, n);
  ten_contract_vvoooo_ijkl_ak_bl_open(G.aa, Q.oooo_aa, t1a, t1a, -2.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_ijkl_ak_bl_open(G.bb, Q.oooo_bb, t1b, t1b, -2.0, Nob, Nob, Nvb, Nvb);
  // The mixed block has the same factor as the same-spin ones here. The double weight that the
  // closing step asks of same-spin terms is offset by their sum over k and l meeting each pair
  // twice.
  ten_contract_vvoooo_ijkl_ak_bl_open(G.ab, Q.oooo_ab, t1a, t1b, -2.0, Noa, Nob, Nva, Nvb);
}

// Builds the residual group by group on a shared set of scratch records. Qvoa, Qvob, the oo and vv
// matrices and the Qvooo records are refilled several times, usually by a beta 0 call followed by
// beta 1 calls, so each use belongs to the latest fill. Moving a consumer past the next fill
// changes its meaning without any error. The doubles stay unclosed until the last call.
void cc_residual_ccsd_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Fvoa,
    const char* Fvob, const char* Rooooaa, const char* Roooobb, const char* Rooooab,
    const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba, const char* Rvoooab,
    const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab, const char* Rvovoaa,
    const char* Rvovobb, const char* Rvovoba, const char* Rvovoab, const char* Rvvvoaa,
    const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab, const char* Rvvvvaa,
    const char* Rvvvvbb, const char* Rvvvvab, const char* T1a, const char* T1b, const char* Taa,
    const char* Tbb, const char* Tab, const char* Tba, const char* G1a, const char* G1b,
    const char* Gaa, const char* Gbb, const char* Gab, const char* Aaa, const char* Abb,
    const char* Aab, const char* Aba, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qvoooaa, const char* Qvooobb, const char* Qvoooba,
    const char* Qvoooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, const char* Qvoa, const char* Qvob, int32_t Noa,
    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder) {
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  cc_open_require_ladder(vvvv, ladder, "CCSD");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, nullptr,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, G{Gaa, Gbb, Gab, nullptr};
  const OpenDoubles K{Rvvooaa, Rvvoobb, Rvvooab, nullptr};
  // Q holds the same pointers as the separate Q parameters. What a helper writes through Q.ooa is
  // therefore what the code below reads as Qooa.
  const OpenScratch Q{Qooooaa, Qoooobb, Qooooab, Qaaaa, Qbbbb, Qaabb, Qbbaa,
                      Qabab,   Qbaba,   Qooa,    Qoob,  Qvva,  Qvvb};

  // Constant terms, singles couplings and the CISD doubles terms.
  const char* const Qvooo[4] = {Qvoooaa, Qvooobb, Qvoooab, Qvoooba};
  const OpenSinglesIntegrals S{Fvoa,    Fvob,    Rvoooaa, Rvooobb, Rvoooab,
                              Rvoooba, Rvvvoaa, Rvvvobb, Rvvvoab, Rvvvoba};
  // This call comes first because it overwrites G1 and G. It also refreshes Tba, which the
  // combined amplitudes copy next.
  cisd_terms(S, R, T1a, T1b, T, G1a, G1b, G, n, ladder);

  // A = T - (2/3) T1 T1.
  const OpenDoubles A{Aaa, Abb, Aab, Aba};
  cc_open_combined_amplitudes(A, T, T1a, T1b, n);

  // Energy-type intermediates from the integrals and A.
  cc_open_pair_traces(K, A, Q, 0.5, n);
  ten_contract_vvoo_abij_bj_open(Rvvooaa, T1a, Qvoa, 1.0, 0.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Rvvooab, T1b, Qvoa, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Rvvoobb, T1b, Qvob, 1.0, 0.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(Rvvooab, T1a, Qvob, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  double sa = 0.0, sb = 0.0;
  ten_trace_replicated(Qooa, &sa, Noa);
  ten_trace_replicated(Qoob, &sb, Nob);
  // Half of the summed alpha and beta traces scales T1 for both spins; traces of 0.2 and 0.4 would
  // add 0.3 T1a to G1a and 0.3 T1b to G1b. The oo and vv matrices of the pair traces are used up
  // by the calls down to the oo contractions.
  const double s1 = 0.5 * (sa + sb);
  copy_replicated(G1a, T1a, s1, 1.0, Nva, Noa);
  copy_replicated(G1b, T1b, s1, 1.0, Nvb, Nob);
  ten_contract_vvo_ci_ca(G1a, Qvva, T1a, -1.0, Noa, Nva, 1);
  ten_contract_vvo_ci_ca(G1b, Qvvb, T1b, -1.0, Nob, Nvb, 1);
  ten_contract_voo_ak_ki(G1a, Qooa, T1a, -1.0, 1.0, Noa, Nva, 1);
  ten_contract_voo_ak_ki(G1b, Qoob, T1b, -1.0, 1.0, Nob, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Aaa, Qvoa, G1a, 1.0, 1.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Aab, Qvob, G1a, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Abb, Qvob, G1b, 1.0, 1.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(Aab, Qvoa, G1b, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  // Fock-dressed terms.
  ten_contract_vvoo_abij_bj_open(Aaa, Fvoa, Qvoa, 1.0, 0.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Aab, Fvob, Qvoa, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Abb, Fvob, Qvob, 1.0, 0.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(Aab, Fvoa, Qvob, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  // From here the oo and vv matrices hold products of Fvo and T1, replacing the pair traces that
  // the singles have already consumed.
  ten_contract_vvo_ai_bi(Qvva, Fvoa, T1a, 1.0, 0.0, Noa, Nva);
  ten_contract_vvo_ai_bi(Qvvb, Fvob, T1b, 1.0, 0.0, Nob, Nvb);
  ten_contract_voo_ai_aj(Qooa, Fvoa, T1a, 1.0, 0.0, Noa, Nva);
  ten_contract_voo_ai_aj(Qoob, Fvob, T1b, 1.0, 0.0, Nob, Nvb);
  ten_trace_replicated(Qooa, &sa, Noa);
  ten_trace_replicated(Qoob, &sb, Nob);
  // The trace of Fvo times T1 over the occupied index is the full sum of F(a,i) T1(a,i), so s2 is
  // that sum over both spins. It is added to the doubles as s2 A.
  const double s2 = sa + sb;
  cc_open_add_scaled(G, A, s2, n);
  cc_open_singles_products(T1a, T1b, Qvoa, Qvob, G, 4.0, n);
  cc_open_vv_terms(A, G, Q, -1.0, n);
  cc_open_oo_terms(A, G, Q, -1.0, n);

  // (vv|vo) dressed by T1, contracted with A.
  cc_open_vvvo_dressed_rings(S, T1a, T1b, Q, n);
  // The vv matrices now come from the dressed rings, whose traces carry their own signs, hence +1
  // where the Fock group used -1. The oo matrices still hold the Fock products, already added, so
  // the oo terms are not called again here.
  cc_open_vv_terms(A, G, Q, 1.0, n);
  ten_contract_vvvooo_acik_cbkj_open(Gaa, Qaaaa, Aaa, 4.0, 1.0, Noa, Noa, Noa, Nva, Nva, Nva, 1,
                                     1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gbb, Qbbbb, Abb, 4.0, 1.0, Nob, Nob, Nob, Nvb, Nvb, Nvb, 1,
                                     1, 1);
  // The summed pair is beta in this product, as the third occupied and third virtual sizes show.
  // The second factor must start with that beta pair, which is why it takes Aba instead of Aab.
  ten_contract_vvvooo_acik_cbkj_open(Gaa, Qaabb, Aba, 4.0, 1.0, Noa, Noa, Nob, Nva, Nva, Nvb, 1,
                                     1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gbb, Qbbaa, Aab, 4.0, 1.0, Nob, Nob, Noa, Nvb, Nvb, Nva, 1,
                                     1, 1);
  // The ab block needs its rings written out, at weight 1 against 4 for same spin. The acik_cbkj
  // calls with Qaaaa and Qaabb dress the alpha side, the acik_bcjk calls with Qbbaa and Qbbbb the
  // beta side. The last two, with Qbaba and Qabab, are exchange rings: they enter with -1 and take
  // the virtual sizes in the order Nvb, Nva.
  ten_contract_vvvooo_acik_cbkj_open(Gab, Qaaaa, Aab, 1.0, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva, 1,
                                     1, 1);
  ten_contract_vvvooo_acik_bcjk_open(Gab, Aaa, Qbbaa, 1.0, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva, 1,
                                     -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gab, Qaabb, Abb, 1.0, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb, 1,
                                     1, 1);
  ten_contract_vvvooo_acik_bcjk_open(Gab, Aab, Qbbbb, 1.0, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb, 1,
                                     -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(Gab, Qbaba, Aab, -1.0, 1.0, Noa, Nob, Noa, Nvb, Nva, Nvb, 1,
                                     -1, -1);
  ten_contract_vvvooo_acik_bcjk_open(Gab, Aab, Qabab, -1.0, 1.0, Noa, Nob, Nob, Nvb, Nva, Nva,
                                     -1, 1, -1);

  // One T1 on a (vo|oo) or (vv|vo) integral.
  cc_open_vvvo_doubles(S, A, Qvooo, n);
  // The traces read the Qvooo records just formed from (vv|vo) and A. The four contractions with
  // T1 below read them too, before the records are refilled from (vo|oo).
  cc_open_vooo_traces(Qvooo, Qvoa, Qvob, n);
  cc_open_singles_products(T1a, T1b, Qvoa, Qvob, G, 2.0, n);
  ten_contract_vvooo_akij_bk_open(Gaa, Qvoooaa, T1a, -1.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_akij_bk_open(Gbb, Qvooobb, T1b, -1.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_akij_bk_open(Gab, Qvoooab, T1b, -0.5, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bkji_ak_open(Gab, Qvoooba, T1a, -0.5, Noa, Nob, Nva, Nvb);
  cc_open_vooo_doubles(S, A, Qvoa, Qvob, n);
  cc_open_singles_products(T1a, T1b, Qvoa, Qvob, G, -2.0, n);
  // The oo matrices are rebuilt from (vo|oo) and T1. Each spin sums a same-spin part with beta 0
  // and an opposite-spin part with beta 1: Rvoooab with T1a sums over the alpha pair and so adds
  // to the beta matrix.
  ten_contract_vooo_ckji_cj_open(Rvoooaa, T1a, Qooa, 1.0, 0.0, Noa, Noa, Nva, -1);
  ten_contract_vooo_ckji_cj_open(Rvooobb, T1b, Qoob, 1.0, 0.0, Nob, Nob, Nvb, -1);
  ten_contract_vooo_ckji_cj_open(Rvoooab, T1a, Qoob, 1.0, 1.0, Noa, Nob, Nva, -1);
  ten_contract_vooo_ckji_cj_open(Rvoooba, T1b, Qooa, 1.0, 1.0, Nob, Noa, Nvb, -1);
  cc_open_oo_terms(A, G, Q, -1.0, n);
  cc_open_vooo_dressed(S, T1a, T1b, Q, n);
  ten_contract_vvoooo_ijkl_abkl_open(Gaa, Qooooaa, Aaa, 1.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_ijkl_abkl_open(Gbb, Qoooobb, Abb, 1.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_ijkl_abkl_open(Gab, Qooooab, Aab, 1.0, Noa, Nob, Nva, Nvb);
  // Qvooo now changes meaning to (vo|oo) contracted with A in rings. The first call for each block
  // has beta 0 and must stay ahead of the others; the same-spin blocks take two contributions and
  // the mixed blocks three.
  ten_contract_vvoooo_bilk_balj_open(Qvoooaa, Rvoooaa, Aaa, 1.0, 0.0, Noa, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_bilk_balj_open(Qvoooaa, Rvoooba, Aba, 1.0, 1.0, Noa, Noa, Nob, Nva, Nvb);
  ten_contract_vvoooo_bilk_balj_open(Qvooobb, Rvooobb, Abb, 1.0, 0.0, Nob, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_bilk_balj_open(Qvooobb, Rvoooab, Aab, 1.0, 1.0, Nob, Nob, Noa, Nvb, Nva);
  ten_contract_vvoooo_bikl_ablj_open(Qvoooab, Rvoooba, Aab, 1.0, 0.0, Noa, Nob, Noa, Nva, Nvb);
  ten_contract_vvoooo_bjlk_abil_open(Qvoooab, Rvoooab, Aaa, -1.0, 1.0, Noa, Nob, Noa, Nva, Nva);
  ten_contract_vvoooo_bjlk_abil_open(Qvoooab, Rvooobb, Aab, -1.0, 1.0, Noa, Nob, Nob, Nva, Nvb);
  ten_contract_vvoooo_bikl_ablj_open(Qvoooba, Rvoooab, Aba, 1.0, 0.0, Nob, Noa, Nob, Nvb, Nva);
  ten_contract_vvoooo_bjlk_abil_open(Qvoooba, Rvoooba, Abb, -1.0, 1.0, Nob, Noa, Nob, Nvb, Nvb);
  ten_contract_vvoooo_bjlk_abil_open(Qvoooba, Rvoooaa, Aba, -1.0, 1.0, Nob, Noa, Noa, Nvb, Nva);
  // These are the kernels used earlier for the (vv|vo) group, but the weights are 4 to 1 between
  // same and mixed spin instead of 2 to 1, because the intermediates are now ring products.
  ten_contract_vvooo_akij_bk_open(Gaa, Qvoooaa, T1a, 4.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_akij_bk_open(Gbb, Qvooobb, T1b, 4.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_akij_bk_open(Gab, Qvoooab, T1b, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bkji_ak_open(Gab, Qvoooba, T1a, 1.0, Noa, Nob, Nva, Nvb);

  // Quadratic in T2, as in CCD.
  cc_open_ring_intermediates(K, T, Q, n);
  // The traces read the ring intermediates formed from K and T on the line before, and the
  // returned s3 goes with the traced matrices into the trace terms, so these three calls keep
  // their order. This group uses T itself, not A.
  const double s3 = cc_open_ring_traces(Q, n);
  cc_open_trace_terms(T, G, Q, s3, n);
  cc_open_ring_products(T, G, Q, n);
  cc_open_hole_quadratic(T, K, T, G, Q, n);

  // Two T1 on one (vv|oo) integral.
  cc_open_two_singles_terms(K, T1a, T1b, G, Q, Qvoa, Qvob, n);
  // Closing comes last: a same-spin term added to G after it would miss its exchange partners.
  cc_open_close(G, n);
}

}  // namespace kelvane
