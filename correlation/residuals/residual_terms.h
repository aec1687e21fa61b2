// Groups of terms that several residual builders share, in the order the
// builders run them.  Internal to the residual builders.
#pragma once

#include <cstdint>

namespace kelvane {

// G += hole-hole ladder, exchange ring with 2T - T^T, the two Coulomb rings
// and, with Rvvvv given, the stored ladder on the blocks j <= i.  Without
// `rings` the three ring terms are left to a later quadratic block whose W is
// this T (LinearRings).
void cc_doubles_linear_terms(const char* Roooo, const char* Rvvoo, const char* Rvovo,
                             const char* Rvvvv, const char* T, const char* G, int32_t No,
                             int32_t Nv, bool rings = true);
// The ring terms of cc_doubles_linear_terms, 2 (vv|oo) x (2T - T^T) and the
// Coulomb pair -2 (vo|vo)^T x T, taken by a quadratic block with W = T in its
// own two ring contractions with W: its first intermediate plus (vv|oo), its
// second minus (vo|vo) with every block transposed, so that the two share
// their products (three ring products fewer per residual).
struct LinearRings {
  const char* Rvvoo;
  const char* Rvovo;
  // Further X of the two contractions with W (null: none): added to the
  // first intermediate, subtracted from the second.
  const char* first_extra = nullptr;
  const char* second_extra = nullptr;
};
// Whether the builders hold the linear rings back for the quadratic block:
// under the default arithmetic (not under KELVANE_KERNELS=reference), unless
// a test chose otherwise.
bool cc_fuse_linear_rings();
// 0 as the arithmetic chooses (the default), 1 never, 2 always.  For tests.
void cc_select_linear_rings(int32_t which);
// The quadratic block of (T, K) with W = T and the linear rings (and their
// extras) in four ring products where cc_doubles_quadratic_block with
// `linear` takes six: the same sum in another order, with the scratch S
// (not one of the extras) in place of Qvvoo.
void cc_doubles_quadratic_block_joined(const char* T, const char* K, const char* G, const char* Qoo,
                                       const char* Qvv, const char* Qoooo, const char* S, int32_t No,
                                       int32_t Nv, const LinearRings& linear);
// G += (e_a + e_b - e_i - e_j) T (fock 0) or the two Fock-block terms (fock 1).
void cc_doubles_diagonal_term(const char* fo, const char* fv, const char* T, const char* G,
                              int32_t No, int32_t Nv, int32_t fock);
// The ring intermediates of (X, Y) contracted with W into G; leaves their
// partial traces in Qvv, Qoo and the full trace in *trace.
void cc_doubles_quadratic_terms(const char* X, const char* Y, const char* W, const char* G,
                                const char* Qoo, const char* Qvv, const char* Qoooo,
                                const char* Qvvoo, int32_t No, int32_t Nv, double* trace,
                                const LinearRings* linear = nullptr);
// G += s W - 2 Qvv^T W - 2 W Qoo (the trace terms of the quadratic part).
void cc_doubles_trace_terms(const char* W, const char* G, const char* Qoo, const char* Qvv,
                            double s, int32_t No, int32_t Nv);
// The singles-and-doubles couplings that are linear in (T1, T2): the
// singles residual terms of T1 and T2, and the singles-into-doubles terms.
// beta scales G1 and G2 before the first term (0: overwritten unread).
void cc_singles_coupling_terms(const char* eo, const char* ev, const char* Fvo,
                               const char* Rvooo, const char* Rvvoo, const char* Rvovo,
                               const char* Rvvvo, const char* T1, const char* T2, const char* G1,
                               const char* G2, int32_t No, int32_t Nv, double beta = 1.0);
// The energy-type singles terms of a doubles-like X2 and a singles-like Y1:
// Qoo, Qvv from (vv|oo) and X2~, Qvo from (vv|oo)~ and Y1, then
// G1 += tr(Qoo) Y1 - Qvv^T Y1 - Y1 Qoo + X2~ Qvo.
void cc_singles_trace_terms(const char* Rvvoo, const char* X2, const char* Y1, const char* G1,
                            const char* Qoo, const char* Qvv, const char* Qvo, int32_t No,
                            int32_t Nv);
// The doubles terms of X2 dressed by one singles factor Y1: through the Fock
// block, the (vv|vo) integrals dressed by Y1, and one Y1 on a (vo|oo) or
// (vv|vo) integral contracted with X2.  With `kept_ring`, the two ring
// contractions of the dressed (vv|vo) intermediates with X2 are left to the
// caller: the first intermediate is copied into `kept_ring`, the second
// left in Qvvoo.
void cc_singles_dressed_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                              const char* X2, const char* Y1, const char* G2, const char* Qoo,
                              const char* Qvv, const char* Qvo, const char* Qoooo,
                              const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv,
                              const char* kept_ring = nullptr);
// The quadratic doubles block: the ring intermediates of (X, Y) contracted
// with W, their trace terms on W, and the four-occupied intermediate of
// (X, Y) contracted with W.
void cc_doubles_quadratic_block(const char* X, const char* Y, const char* W, const char* G,
                                const char* Qoo, const char* Qvv, const char* Qoooo,
                                const char* Qvvoo, int32_t No, int32_t Nv,
                                const LinearRings* linear = nullptr);
// Two singles on one (vv|oo) integral: Qoooo := T1 (vv|oo) W1 (with swap,
// plus W1 (vv|oo) T1), its exchange trace t, then
// G2 += -t T1T1 + 2 (T1 Qoo^T) T1 - 2 T1 Qoooo T1.
void cc_two_singles_terms(const char* Rvvoo, const char* T1, const char* W1, int32_t swap,
                          const char* G2, const char* Qoo, const char* Qvo, const char* Qoooo,
                          int32_t No, int32_t Nv);
// The transposed-Jacobian singles terms of a left vector (Z1, Z2) at (T1, A):
// the energy-type singles terms of Z1 into G1 (scaled by beta1 first), then
// into B (scaled by beta first) the (vv|oo) terms dressed by T1 and Z1.
void cc_left_energy_terms(const char* Fvo, const char* Rvvoo, const char* T1, const char* Z1,
                          const char* A, const char* G1, double beta1, const char* B,
                          double beta, const char* Qoo, const char* Qvv, const char* Qvo,
                          int32_t No, int32_t Nv);
// The singles terms of Z2 through the Z2 A intermediates (four-occupied,
// ring, partial traces) with the Fock block and the (vv|vo), (vo|oo)
// integrals; leaves Qvooo(a,i,j,k) = sum_c Z2(a,c,j,k) T1(c,i) and its
// trace in Qvo for cc_left_doubles_terms.  With `kept_vooo` (the product
// 2 (vv|vo) A formed before, as cc_ccsd_response_keep forms it) that record
// is copied in place of forming the product again.
void cc_left_singles_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                           const char* T1, const char* Z2, const char* A, const char* G1,
                           const char* Qoo, const char* Qvv, const char* Qvo, const char* Qoooo,
                           const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv,
                           const char* kept_vooo = nullptr, const char* first_ring = nullptr);
// The doubles terms linear in T1 and Z, accumulated into B.
void cc_left_doubles_terms(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                           const char* T1, const char* Z2, const char* B, const char* Qoo,
                           const char* Qvv, const char* Qvo, const char* Qoooo,
                           const char* Qvooo, const char* Qvvoo, int32_t No, int32_t Nv);
// One group of the singles terms of two singles on one doubles-like P:
// Qoooo := Ya P Wa (swap: plus Wa P Ya), its exchange trace Qoo, then
// G1 += -Q~ (2 tr(Qoo) X1 - 2 X1 Qoo^T) + 2 (Q~ X1) Qoo - 2 (Q~ X1) Qoooo.
void cc_left_two_singles_group(const char* P, const char* Ya, const char* Wa, int32_t swap,
                               const char* X1, const char* Q, const char* G1, const char* Qoo,
                               const char* Qvo, const char* Qoooo, const char* Qvooo,
                               int32_t No, int32_t Nv);
// The singles terms of two T1 on one (vv|oo) integral, differentiated: with
// Z2 in the place of the integral, then in the place of the amplitudes.
void cc_left_two_singles_terms(const char* Rvvoo, const char* T1, const char* Z2,
                               const char* G1, const char* Qoo, const char* Qvo,
                               const char* Qoooo, const char* Qvooo, int32_t No, int32_t Nv);
// Two T1 on one (vv|oo)-like P, differentiated along U1: into G2 the terms
// with U1 in an outer factor, then those with U1 in the intermediate.
void cc_two_singles_linear_terms(const char* P, const char* T1, const char* U1, const char* G2,
                                 const char* Qoo, const char* Qvo, const char* Qoooo, int32_t No,
                                 int32_t Nv);

}  // namespace kelvane

// ---------------------------------------------------------------- open shell
namespace kelvane {

// Orbital energies and counts of the two spins.
struct OpenSizes {
  const char *eoa, *eob, *eva, *evb;
  int32_t Noa, Nob, Nva, Nvb;
};
// One doubles quantity in its spin blocks (ba: the mirror of ab; null
// where a group of terms does not read it).
struct OpenDoubles {
  const char *aa, *bb, *ab, *ba;
};
// The integral blocks the open-shell builders read.
struct OpenIntegrals {
  const char *oooo_aa, *oooo_bb, *oooo_ab;
  const char *vvoo_aa, *vvoo_bb, *vvoo_ab, *vvoo_ba;
  const char *vovo_aa, *vovo_bb, *vovo_ab, *vovo_ba;
  const char *vvvv_aa, *vvvv_bb, *vvvv_ab;
};
// The scratch records of the open-shell ring and four-occupied terms.
struct OpenScratch {
  const char *oooo_aa, *oooo_bb, *oooo_ab;
  const char *aaaa, *bbbb, *aabb, *bbaa, *abab, *baba;
  const char *ooa, *oob, *vva, *vvb;
};

// The Fock block and the singles integral classes of the open-shell CCSD
// builders.
struct OpenSinglesIntegrals {
  const char *vo_a, *vo_b;
  const char *vooo_aa, *vooo_bb, *vooo_ab, *vooo_ba;
  const char *vvvo_aa, *vvvo_bb, *vvvo_ab, *vvvo_ba;
};
// The terms linear in a singles-and-doubles vector (X1, X2) without T:
// orbital energies, singles-singles and doubles-Fock/doubles-integral terms
// into G1, the singles-Fock and singles-integral terms into G2 (X.ba read).
void cc_open_singles_linear_terms(const OpenSinglesIntegrals& S, const OpenIntegrals& R,
                                  const char* X1a, const char* X1b, const OpenDoubles& X,
                                  const char* G1a, const char* G1b, const OpenDoubles& G,
                                  const OpenSizes& n);
// G += the singles X1 on the (vv|vo) and (vo|oo) integrals into the doubles.
void cc_open_singles_into_doubles(const OpenSinglesIntegrals& S, const char* X1a,
                                  const char* X1b, const OpenDoubles& G, const OpenSizes& n);
// The ring intermediates of the (vv|vo) integrals dressed by t1 and their
// partial traces into Qvv.
void cc_open_vvvo_dressed_rings(const OpenSinglesIntegrals& S, const char* t1a, const char* t1b,
                                const OpenScratch& Q, const OpenSizes& n);
// Qvooo(a,k,i,j) := sum_bc (vv|vo)(b,c,a,k) A(b,c,i,j) (blocks aa, bb, ab, ba;
// the mixed ones twice).
void cc_open_vvvo_doubles(const OpenSinglesIntegrals& S, const OpenDoubles& A,
                          const char* const* Qvooo, const OpenSizes& n);
// Qvo(a,i) := sum_bjk (vo|oo)(b,i,j,k) A(b,a,j,k) over the blocks.
void cc_open_vooo_doubles(const OpenSinglesIntegrals& S, const OpenDoubles& A, const char* Qvoa,
                          const char* Qvob, const OpenSizes& n);
// Qoooo := t1 on the (vo|oo) integrals (aa, bb, ab).
void cc_open_vooo_dressed(const OpenSinglesIntegrals& S, const char* t1a, const char* t1b,
                          const OpenScratch& Q, const OpenSizes& n);
// Qvo(a,i) := sum_j Qvooo(a,j,i,j) over the blocks (aa, bb, ab, ba).
void cc_open_vooo_traces(const char* const* Qvooo, const char* Qvoa, const char* Qvob,
                         const OpenSizes& n);
// G += c X on the three blocks.
void cc_open_add_scaled(const OpenDoubles& G, const OpenDoubles& X, double c, const OpenSizes& n);
// G := X on the three blocks.
void cc_open_start_from(const OpenDoubles& G, const OpenDoubles& X, const OpenSizes& n);
// ba(b,a,j,i) := ab(a,b,i,j).
void cc_open_mirror(const char* ba, const char* ab, const OpenSizes& n);
// Stops the run naming the first null four-virtual record when ladder is set.
void cc_open_require_ladder(const char* const* Rvvvv, int32_t ladder, const char* builder);
// G += diagonal, hole-hole ladder and ring terms of T, and with ladder set
// the stored particle-particle ladders.
void cc_open_linear_terms(const OpenIntegrals& R, const OpenDoubles& T, const OpenDoubles& G,
                          const OpenSizes& n, int32_t ladder);
// The occupied and virtual traces of the doubles pair (X, Y) over the spin
// blocks, times f, into Q.ooa, Q.oob, Q.vva, Q.vvb: Qoo(i,j) = sum X(a,b,i,k)
// Y(a,b,j,k), Qvv(a,b) = sum X(a,c,i,j) Y(b,c,i,j), the mixed block at
// weight 2 (X.ba and Y.ba are not read).
void cc_open_pair_traces(const OpenDoubles& X, const OpenDoubles& Y, const OpenScratch& Q, double f,
                         const OpenSizes& n);
// The six ring intermediates of (X, Y) with weight f (X.ba is not read).
void cc_open_ring_intermediates(const OpenDoubles& X, const OpenDoubles& Y, const OpenScratch& Q,
                                const OpenSizes& n, double f = 0.5);
// A := T - (2/3) t1 t1 in the four blocks (antisymmetrised products in the
// same-spin blocks).
void cc_open_combined_amplitudes(const OpenDoubles& A, const OpenDoubles& T, const char* t1a,
                                 const char* t1b, const OpenSizes& n);
// The terms with two singles on one doubles-shaped record X (the (vv|oo)
// integrals in the residual): Qoooo := t1 X t1, its traces, and G += the
// products with the singles.
void cc_open_two_singles_terms(const OpenDoubles& X, const char* t1a, const char* t1b,
                               const OpenDoubles& G, const OpenScratch& Q, const char* Qvoa,
                               const char* Qvob, const OpenSizes& n);
// Their partial traces into Qoo, Qvv; returns (trace Qooa + trace Qoob)/2.
double cc_open_ring_traces(const OpenScratch& Q, const OpenSizes& n);
// G += f (2 Qvv^T W (same spin), Qvva^T W + W Qvvb (mixed)).
void cc_open_vv_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q, double f,
                      const OpenSizes& n);
// G += f (2 W Qoo (same spin), W Qooa + W Qoob (mixed)).
void cc_open_oo_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q, double f,
                      const OpenSizes& n);
// Gaa += f Xa(a,i) Ya(b,j), Gbb likewise, Gab += f/4 [Xa(a,i) Yb(b,j) +
// Ya(a,i) Xb(b,j)].
void cc_open_singles_products(const char* Xa, const char* Xb, const char* Ya, const char* Yb,
                              const OpenDoubles& G, double f, const OpenSizes& n);
// G += s W and the Qvv, Qoo terms on W.
void cc_open_trace_terms(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q,
                         double s, const OpenSizes& n);
// G += the ring intermediates contracted with W, every term times s.
// f scales the last two (the abab and baba intermediates).
void cc_open_ring_products(const OpenDoubles& W, const OpenDoubles& G, const OpenScratch& Q,
                           const OpenSizes& n, double f = 1.0, double s = 1.0);
// Qoooo := sum_ab X(a,b,k,l) Y(a,b,i,j) per block, G += Qoooo W.
void cc_open_hole_quadratic(const OpenDoubles& X, const OpenDoubles& Y, const OpenDoubles& W,
                            const OpenDoubles& G, const OpenScratch& Q, const OpenSizes& n);
// The antisymmetrisation of Gaa and Gbb.
void cc_open_close(const OpenDoubles& G, const OpenSizes& n);

}  // namespace kelvane
