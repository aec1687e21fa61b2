// Correlation densities of the open-shell CID and CCD methods: one-particle
// blocks of each spin and the two-particle pieces of each spin block,
// written over the integral records of the same class and block.  No spin
// adaptation: the exchange and spin factors are explicit scales.
#include "correlation/residuals/densities.h"

#include <array>

#include "correlation/residuals/residual_terms.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/quarter.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The master's value of a scalar on every node.
double shared(double x) {
  // x is the function's own copy, so the broadcast overwrites it without touching the caller's
  // variable. The call takes part in communication, so all nodes must reach it, and in the same
  // order. Scales built from dot products go through here because a factor differing in its last
  // bits between nodes would leave the pieces of a distributed record scaled differently.
  tensor::broadcast_scalar(&x);
  return x;
}

// <X, Y> summed over the three blocks with the weights of the spin-orbital
// overlap (1/4 for the same-spin blocks), the master's value everywhere.
double overlap_open(const OpenDoubles& X, const OpenDoubles& Y, const OpenSizes& n) {
  // One slot for each spin block. The ba block is not read, so the overlap can be taken before
  // cc_open_mirror has filled it, and the callers below do so.
  double s[3] = {0.0, 0.0, 0.0};
  ten_dot_distributed_slots(X.aa, Y.aa, &s[0], 0, 0, 1, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_dot_distributed_slots(X.bb, Y.bb, &s[1], 0, 0, 1, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_dot_distributed_slots(X.ab, Y.ab, &s[2], 0, 0, 1, n.Noa, n.Nob, n.Nva, n.Nvb);
  // The same-spin sums run over all a, b, i, j, so each distinct pair of pairs is counted 2 x 2 =
  // 4 times, which the 1/4 undoes; in the mixed block every element is distinct and has weight 1.
  // With block sums 0.4, 0.4 and 0.3 the result is 0.1 + 0.1 + 0.3 = 0.5.
  return shared(0.25 * s[0] + 0.25 * s[1] + s[2]);
}

// G := beta G + c X on the aa, bb and ab blocks. The ba members are not looked at, which is why
// callers may leave that member of G null. A beta of 0.0 starts a record afresh and 1.0 adds to
// it, so of several calls on one G the one that starts it has to come first.
void combine3(const OpenDoubles& G, const OpenDoubles& X, double c, double beta, const OpenSizes& n) {
  ten_combine_distributed_slots(G.aa, X.aa, &c, beta, 0, 0, 1, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_combine_distributed_slots(G.bb, X.bb, &c, beta, 0, 0, 1, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_combine_distributed_slots(G.ab, X.ab, &c, beta, 0, 0, 1, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// One-particle blocks from (X, Y): d_oo_a(i,j) += -(s/2) X_aa(a,b,i,k) Y_aa(a,b,j,k) - s X_ab Y_ab
// (k beta), and the beta and virtual blocks alike; beta scales what the blocks hold.
void one_particle(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                  const OpenDoubles& X, const OpenDoubles& Y, double s, double beta, const OpenSizes& n) {
  // Each of the four blocks receives two contributions, a same-spin one and a mixed one. The first
  // write of a block applies beta and the second uses 1.0; exchanging the two calls would scale
  // away or double what was just added. The occupied blocks take -s and the virtual ones +s with
  // the same weights, so the traces of the added parts cancel and the electron count of each spin
  // is kept. A changed scale must therefore be changed on both sides.
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvooo_abik_abjk_open(X.aa, Y.aa, d_ooa, -0.5 * s, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_abik_abjk_open(X.ab, Y.ab, d_ooa, -s, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_abik_abjk_open(X.bb, Y.bb, d_oob, -0.5 * s, beta, Nob, Nob, Nvb, Nvb);
  // d_oob needs the beta occupied index, the last one of the ab block, so the sum runs over the
  // alpha occupied index instead and the abki form of the contraction is used.
  ten_contract_vvooo_abki_abkj_open(X.ab, Y.ab, d_oob, -s, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_acij_bcij_open(X.aa, Y.aa, d_vva, 0.5 * s, beta, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, d_vva, s, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvvoo_acij_bcij_open(X.bb, Y.bb, d_vvb, 0.5 * s, beta, Nob, Nob, Nvb, Nvb, 1);
  // The beta virtual index is the second one of the ab block, hence the exchanged virtual sizes
  // and the -1 where the three calls above have 1.
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, d_vvb, s, 1.0, Noa, Nob, Nvb, Nva, -1);
}

// Record names, borrowed from the caller. The functions below fill the struct by position, so the
// member order is part of the contract: within the vovo group ba stands before ab, as in the
// parameter lists of the density functions. Reordering members would compile and silently send
// results to the wrong records.
struct Pieces {
  const char *oooo_aa, *oooo_bb, *oooo_ab, *vvoo_aa, *vvoo_bb, *vvoo_ab, *vovo_aa, *vovo_bb,
      *vovo_ba, *vovo_ab, *vvvv_aa, *vvvv_bb, *vvvv_ab;
};

// What the first write of each group of pieces does with what they hold.
struct Betas {
  // The vovo group has two entries because the singles products are written into the same-spin
  // vovo records before two_particle runs, and those must then be added to while the mixed ones
  // may still be started afresh.
  double oooo, vovo_same, vovo_mixed, vvvv;
};
// A density bilinear in two different records is built by two calls with the operands exchanged:
// the first may overwrite, the second has to use kAdd or it would erase the first half.
constexpr Betas kOverwrite{0.0, 0.0, 0.0, 0.0}, kAdd{1.0, 1.0, 1.0, 1.0};

// The two-particle pieces bilinear in (X, Y) with the normalisation s:
// oooo s/8 (same spin) and s/4 (mixed), vovo -s, the mixed vvoo ring s/2 and
// vvvv as oooo (the vvoo ring always adds).
void two_particle(const Pieces& g, const OpenDoubles& X, const OpenDoubles& Y, double s, const Betas& bt,
                  bool vvvv, const OpenSizes& n) {
  // Y.ba is read below, so Y must have been through cc_open_mirror first; X is used through its
  // aa, bb and ab blocks alone. As an example, s = 0.8 gives 0.1 for same-spin oooo and vvvv, 0.2
  // for the mixed ones, -0.8 for vovo and 0.4 for the vvoo ring.
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoooo_abkl_abij_open(g.oooo_aa, X.aa, Y.aa, s / 8, bt.oooo, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_abkl_abij_open(g.oooo_bb, X.bb, Y.bb, s / 8, bt.oooo, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open(g.oooo_ab, X.ab, Y.ab, s / 4, bt.oooo, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_aa, X.aa, Y.aa, -s, bt.vovo_same, Noa, Noa, Noa, Nva, Nva, Nva, 1, 1, -1);
  // The same-spin vovo block sums over an intermediate pair of either spin. The other-spin part
  // comes second and always adds, so bt.vovo_same acts once, on the first call.
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_aa, X.ab, Y.ba, -s, 1.0, Noa, Noa, Nob, Nva, Nva, Nvb, 1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_bb, X.bb, Y.bb, -s, bt.vovo_same, Nob, Nob, Nob, Nvb, Nvb, Nvb, 1, 1, -1);
  ten_contract_vvvooo_caki_cbkj_open(g.vovo_bb, X.ab, Y.ab, -s, 1.0, Nob, Nob, Noa, Nvb, Nvb, Nva, 1, 1, -1);
  // The mixed vovo blocks have a single contribution each, so their beta goes straight on that one
  // call.
  ten_contract_vvvooo_caki_cbkj_open(g.vovo_ab, X.ab, Y.ab, -s, bt.vovo_mixed, Nob, Nob, Noa, Nva, Nva, Nvb, -1, -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_ba, X.ab, Y.ba, -s, bt.vovo_mixed, Noa, Noa, Nob, Nvb, Nvb, Nva, -1, -1, 1);
  // The ring couples the mixed block of one operand with a same-spin block of the other, once
  // through beta and once through alpha. Nothing here starts the vvoo_ab record, so the caller
  // must already have written its part linear in the amplitudes; the same-spin vvoo records are
  // left alone.
  ten_contract_vvvooo_acik_cbkj_open(g.vvoo_ab, X.ab, Y.bb, 0.5 * s, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(g.vvoo_ab, X.aa, Y.ab, 0.5 * s, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva, 1, 1, 1);
  // Past this point the vvvv names are used for the first time, so a caller that passes false may
  // leave them null.
  if (!vvvv) return;
  // The operands go in as Y, X, the reverse of the oooo calls. For X = Y it makes no difference;
  // for Z and T the callers run both orders and the sum is the same either way.
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_aa, Y.aa, X.aa, s / 8, bt.vvvv, Noa, Noa, Nva, Nva);
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_bb, Y.bb, X.bb, s / 8, bt.vvvv, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_ab, Y.ab, X.ab, s / 4, bt.vvvv, Noa, Nob, Nva, Nvb);
}

// Pieces linear in one singles and one doubles record: d_vo (when named)
// += f_vo (X x); vooo := beta vooo - f (same spin) / -2f (mixed) X x; vvvo
// likewise with +f / +2f.
struct SinglesPieces {
  // Also filled by position, but here ab stands before ba, while the parameter lists of the
  // density functions name ba first. The initialisers in the callers cross the two on purpose.
  const char *voa, *vob, *vooo_aa, *vooo_bb, *vooo_ab, *vooo_ba, *vvvo_aa, *vvvo_bb, *vvvo_ab, *vvvo_ba;
};
// X.ba is read for the ba pieces, so X needs its mirrored block. Each vooo and vvvo record is
// written by exactly one call, so beta applies to all eight directly.
void singles_pieces(const SinglesPieces& g, const OpenDoubles& X, const char* xa, const char* xb, double f_vo,
                    double f, double beta, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  // The d_vo records get no beta: they are always added to, and the caller must have started them
  // with the part linear in the singles. Leaving voa null skips both spins, and f_vo is then
  // without effect.
  if (g.voa != nullptr) {
    ten_contract_vvoo_abij_bj_open(X.aa, xa, g.voa, f_vo, 1.0, Noa, Noa, Nva, Nva, 1);
    ten_contract_vvoo_abij_bj_open(X.ab, xb, g.voa, f_vo, 1.0, Noa, Nob, Nva, Nvb, 1);
    ten_contract_vvoo_abij_bj_open(X.bb, xb, g.vob, f_vo, 1.0, Nob, Nob, Nvb, Nvb, 1);
    // For the beta block the contracted alpha pair is the first of each index pair of X.ab, so the
    // baji form is needed rather than abij.
    ten_contract_vvoo_baji_bj_open(X.ab, xa, g.vob, f_vo, 1.0, Noa, Nob, Nva, Nvb, 1);
  }
  ten_contract_vvooo_acjk_ci_open(g.vooo_aa, X.aa, xa, -f, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_acjk_ci_open(g.vooo_bb, X.bb, xb, -f, beta, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_acjk_ci_open(g.vooo_ab, X.ab, xb, -2.0 * f, beta, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_acjk_ci_open(g.vooo_ba, X.ba, xa, -2.0 * f, beta, Nob, Noa, Nvb, Nva);
  ten_contract_vvvoo_abji_cj_open(g.vvvo_aa, X.aa, xa, f, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvvoo_abji_cj_open(g.vvvo_bb, X.bb, xb, f, beta, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvoo_abji_cj_open(g.vvvo_ab, X.ab, xa, 2.0 * f, beta, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_abji_cj_open(g.vvvo_ba, X.ba, xb, 2.0 * f, beta, Nob, Noa, Nvb, Nva);
}

}  // namespace

// Density of the normalised state with doubles only. The overlap gives the norm, then the linear
// vvoo piece is written, and the bilinear pieces follow with the full reciprocal norm. Every
// density record is overwritten, except the vvvv ones when no_vvvv is nonzero.
void cc_density_cid_open(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                         const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
                         const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab,
                         const char* G_vovoaa, const char* G_vovobb, const char* G_vovoba,
                         const char* G_vovoab, const char* G_vvvvaa, const char* G_vvvvbb,
                         const char* G_vvvvab, const char* Taa, const char* Tbb, const char* Tab,
                         const char* Tba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
                         int32_t no_vvvv) {
  const OpenSizes n{nullptr, nullptr, nullptr, nullptr, Noa, Nob, Nva, Nvb};
  const OpenDoubles T{Taa, Tbb, Tab, Tba};
  const Pieces g{G_ooooaa, G_oooobb, G_ooooab, G_vvooaa, G_vvoobb, G_vvooab, G_vovoaa,
                 G_vovobb, G_vovoba, G_vovoab, G_vvvvaa, G_vvvvbb, G_vvvvab};
  // With <T, T> = 0.25 the norm is 1.25, so h = 0.4: vvoo becomes 0.4 T and the bilinear pieces
  // use c = 0.8. The denominator is at least 1 for real amplitudes, so no guard against zero is
  // needed.
  const double h = shared(0.5 / (1.0 + overlap_open(T, T, n)));
  cc_open_mirror(Tba, Tab, n);
  // Has to come before two_particle, which adds its ring to G_vvooab and would otherwise be
  // overwritten by this beta of 0.0.
  combine3(OpenDoubles{G_vvooaa, G_vvoobb, G_vvooab, nullptr}, T, h, 0.0, n);
  const double c = 2.0 * h;
  one_particle(d_ooa, d_oob, d_vva, d_vvb, T, T, c, 0.0, n);
  two_particle(g, T, T, c, kOverwrite, no_vvvv == 0, n);
}

// Density from the amplitudes T and the response amplitudes Z. full selects complete one-particle
// blocks or just their diagonals, and accumulate keeps what the one-particle blocks held; the
// two-particle records are started afresh in either case. The A and Q records are scratch, sized
// and released here. T and Z must hold their aa, bb and ab blocks on entry; the ba blocks are
// filled here.
void cc_density_ccd_open(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                         const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
                         const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab,
                         const char* G_vovoaa, const char* G_vovobb, const char* G_vovoba,
                         const char* G_vovoab, const char* G_vvvvaa, const char* G_vvvvbb,
                         const char* G_vvvvab, const char* Taa, const char* Tbb, const char* Tab,
                         const char* Tba, const char* Zaa, const char* Zbb, const char* Zab,
                         const char* Zba, const char* Aaa, const char* Abb, const char* Aab,
                         const char* Q_ooooaa, const char* Q_oooobb, const char* Q_ooooab,
                         const char* Q_aaaa, const char* Q_bbbb, const char* Q_aabb,
                         const char* Q_bbaa, const char* Q_abab, const char* Q_baba,
                         const char* Q_ooa, const char* Q_oob, const char* Q_vva, const char* Q_vvb,
                         int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, int32_t full,
                         int32_t no_vvvv, int32_t accumulate) {
  const double m = accumulate != 0 ? 1.0 : 0.0;
  const OpenSizes n{nullptr, nullptr, nullptr, nullptr, Noa, Nob, Nva, Nvb};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, Z{Zaa, Zbb, Zab, Zba};
  const OpenDoubles G{G_vvooaa, G_vvoobb, G_vvooab, nullptr}, A{Aaa, Abb, Aab, nullptr};
  const Pieces g{G_ooooaa, G_oooobb, G_ooooab, G_vvooaa, G_vvoobb, G_vvooab, G_vovoaa,
                 G_vovobb, G_vovoba, G_vovoab, G_vvvvaa, G_vvvvbb, G_vvvvab};
  // Weight of T in the linear vvoo piece, to which Z adds with 1/4. For <Z, T> = 0.2 it is 0.8 / 4
  // = 0.2, so the piece starts as 0.2 T + 0.25 Z.
  const double w = shared((1.0 - overlap_open(Z, T, n)) / 4.0);
  cc_open_mirror(Tba, Tab, n);
  cc_open_mirror(Zba, Zab, n);
  combine3(G, T, w, 0.0, n);
  combine3(G, Z, 0.25, 1.0, n);
  if (full != 0) {
    // Exchanging X and Y transposes the result of one_particle, so the two calls at one half give
    // symmetric blocks. The first carries m; the second must use 1.0 to keep the first.
    one_particle(d_ooa, d_oob, d_vva, d_vvb, Z, T, 0.5, m, n);
    one_particle(d_ooa, d_oob, d_vva, d_vvb, T, Z, 0.5, 1.0, n);
  } else {
    // Diagonals alone, with the block weights of overlap_open: 1/4, 1/4 and 1. In a same-spin
    // block both indices of a pair belong to one spin, so the same density record is named twice.
    // The mixed call touches all four records after they have been started, hence its 1.0 in place
    // of m.
    ten_add_open_diagonal_density(Zaa, Taa, d_ooa, d_ooa, d_vva, d_vva, 0.25, m, Noa, Noa, Nva, Nva);
    ten_add_open_diagonal_density(Zbb, Tbb, d_oob, d_oob, d_vvb, d_vvb, 0.25, m, Nob, Nob, Nvb, Nvb);
    ten_add_open_diagonal_density(Zab, Tab, d_ooa, d_oob, d_vva, d_vvb, 1.0, 1.0, Noa, Nob, Nva, Nvb);
  }
  // Half of each operand order makes the pieces symmetric in Z and T. The overwriting call must be
  // the first one, and both must follow the combine3 calls that started G.
  two_particle(g, Z, T, 0.5, kOverwrite, no_vvvv == 0, n);
  two_particle(g, T, Z, 0.5, kAdd, no_vvvv == 0, n);

  // The part of the vvoo piece quadratic in T and linear in Z.
  ten_size_record(Aaa, Nva, Nva, Noa, Noa, 1);
  ten_size_record(Abb, Nvb, Nvb, Nob, Nob, 1);
  ten_size_record(Aab, Nva, Nvb, Noa, Nob, 1);
  ten_size_record(Q_ooooaa, Noa, Noa, Noa, Noa, 1);
  ten_size_record(Q_oooobb, Nob, Nob, Nob, Nob, 1);
  ten_size_record(Q_ooooab, Noa, Nob, Noa, Nob, 1);
  ten_size_record(Q_aaaa, Nva, Nva, Noa, Noa, 1);
  ten_size_record(Q_bbbb, Nvb, Nvb, Nob, Nob, 1);
  // The letters of the ring records are not the order of their spins by index: aabb is (alpha,
  // beta | alpha, beta) in virtual and occupied pairs, while abab has two alpha virtuals and two
  // beta occupied indices. With unequal spin counts a mix-up changes the record's shape.
  ten_size_record(Q_aabb, Nva, Nvb, Noa, Nob, 1);
  ten_size_record(Q_bbaa, Nvb, Nva, Nob, Noa, 1);
  ten_size_record(Q_abab, Nva, Nva, Nob, Nob, 1);
  ten_size_record(Q_baba, Nvb, Nvb, Noa, Noa, 1);
  // Two-index records use the same sizing call with the last two extents zero.
  ten_size_record(Q_ooa, Noa, Noa, 0, 0, 1);
  ten_size_record(Q_oob, Nob, Nob, 0, 0, 1);
  ten_size_record(Q_vva, Nva, Nva, 0, 0, 1);
  ten_size_record(Q_vvb, Nvb, Nvb, 0, 0, 1);
  const OpenScratch Q{Q_ooooaa, Q_oooobb, Q_ooooab, Q_aaaa, Q_bbbb, Q_aabb, Q_bbaa,
                      Q_abab,   Q_baba,   Q_ooa,    Q_oob,    Q_vva,  Q_vvb};
  cc_open_ring_intermediates(Z, T, Q, n);
  // The traces are taken from the ring intermediates just built from (Z, T), so the order of these
  // calls matters; the scalar returned is the weight with which T itself enters.
  const double t = cc_open_ring_traces(Q, n);
  // A collects the whole quadratic part, and the beta of 0.0 here is what clears it. The calls
  // that follow work on A and must not be moved above this line.
  combine3(A, T, t, 0.0, n);
  cc_open_vv_terms(T, A, Q, -1.0, n);
  cc_open_oo_terms(T, A, Q, -1.0, n);
  cc_open_ring_products(T, A, Q, n);
  cc_open_hole_quadratic(T, Z, T, A, Q, n);
  cc_open_close(A, n);
  // A joins G after cc_open_close and with the same 1/4 that Z has, so the terms inside A are
  // written without that factor.
  combine3(G, A, 0.25, 1.0, n);
  // Scratch is released in the exact reverse of the order in which it was sized. A new scratch
  // record needs an entry in both places.
  for (const char* r : {Q_vvb, Q_vva, Q_oob, Q_ooa, Q_baba, Q_abab, Q_bbaa, Q_aabb, Q_bbbb, Q_aaaa,
                        Q_ooooab, Q_oooobb, Q_ooooaa, Aab, Abb, Aaa})
    rec_free(r);
}

// Density of the normalised state with singles and doubles. The parts linear in the amplitudes and
// the products of singles start the records, and the shared doubles helpers then add to them, so
// the beta values depend on the order of the calls.
void cc_density_cisd_open(const char* d_ooa, const char* d_oob, const char* d_voa, const char* d_vob,
                          const char* d_vva, const char* d_vvb, const char* G_ooooaa, const char* G_oooobb,
                          const char* G_ooooab, const char* G_voooaa, const char* G_vooobb,
                          const char* G_voooba, const char* G_voooab, const char* G_vvooaa,
                          const char* G_vvoobb, const char* G_vvooab, const char* G_vovoaa,
                          const char* G_vovobb, const char* G_vovoba, const char* G_vovoab,
                          const char* G_vvvoaa, const char* G_vvvobb, const char* G_vvvoba,
                          const char* G_vvvoab, const char* G_vvvvaa, const char* G_vvvvbb,
                          const char* G_vvvvab, const char* ta, const char* tb, const char* Taa,
                          const char* Tbb, const char* Tab, const char* Tba, int32_t Noa, int32_t Nob,
                          int32_t Nva, int32_t Nvb) {
  const OpenSizes n{nullptr, nullptr, nullptr, nullptr, Noa, Nob, Nva, Nvb};
  const OpenDoubles T{Taa, Tbb, Tab, Tba};
  const Pieces g{G_ooooaa, G_oooobb, G_ooooab, G_vvooaa, G_vvoobb, G_vvooab, G_vovoaa,
                 G_vovobb, G_vovoba, G_vovoab, G_vvvvaa, G_vvvvbb, G_vvvvab};
  double s1[2] = {0.0, 0.0};
  ten_dot_replicated_slots(ta, ta, &s1[0], 0, 0, 1, Nva, Noa);
  ten_dot_replicated_slots(tb, tb, &s1[1], 0, 0, 1, Nvb, Nob);
  // The singles part is broadcast here and overlap_open has already broadcast its own, so N is the
  // same on every node. With <ta, ta> = <tb, tb> = 0.1 and <T, T> = 0.4, N = 1 + 0.1 + 0.4 = 1.5
  // and c = 2/3.
  const double N = shared(1.0 + 0.5 * (s1[0] + s1[1])) + overlap_open(T, T, n);
  const double c = 1.0 / N;
  cc_open_mirror(Tba, Tab, n);
  // The one-element array is a temporary that lives until the end of the full statement, long
  // enough for the call to read the scale through the pointer.
  ten_combine_replicated_slots(d_voa, ta, std::array<double, 1>{2.0 * c}.data(), 0.0, 0, 0, 1, Nva, Noa);
  ten_combine_replicated_slots(d_vob, tb, std::array<double, 1>{2.0 * c}.data(), 0.0, 0, 0, 1, Nvb, Nob);
  combine3(OpenDoubles{G_vvooaa, G_vvoobb, G_vvooab, nullptr}, T, 0.5 * c, 0.0, n);
  // Singles additions.
  ten_contract_voo_ai_aj(d_ooa, ta, ta, -c, 0.0, Noa, Nva);
  ten_contract_voo_ai_aj(d_oob, tb, tb, -c, 0.0, Nob, Nvb);
  ten_contract_vvo_ai_bi(d_vva, ta, ta, c, 0.0, Noa, Nva);
  ten_contract_vvo_ai_bi(d_vvb, tb, tb, c, 0.0, Nob, Nvb);
  // Starts the same-spin vovo records; the vvoo_ab product below uses 1.0 instead because that
  // record already holds its doubles part.
  ten_product_vvoo_ai_bj_open(G_vovoaa, ta, ta, c, 0.0, Noa, Noa, Nva, Nva, -1);
  ten_product_vvoo_ai_bj_open(G_vovobb, tb, tb, c, 0.0, Nob, Nob, Nvb, Nvb, -1);
  ten_product_vvoo_ai_bj_open(G_vvooab, ta, tb, 0.5 * c, 1.0, Noa, Nob, Nva, Nvb, 1);
  const SinglesPieces sp{d_voa,    d_vob,    G_voooaa, G_vooobb, G_voooab,
                         G_voooba, G_vvvoaa, G_vvvobb, G_vvvoab, G_vvvoba};
  // d_vo was started above with 2c times the singles and is added to here; the vooo and vvvo
  // records get their only contribution, so beta is 0.0.
  singles_pieces(sp, T, ta, tb, 2.0 * c, c, 0.0, n);
  // The doubles terms of CID with the CISD normalisation.
  one_particle(d_ooa, d_oob, d_vva, d_vvb, T, T, c, 1.0, n);
  // vovo_same is 1.0 to keep the singles products, while the other groups have not been written
  // yet. A null G_vvvvaa switches off all three vvvv blocks.
  two_particle(g, T, T, c, Betas{0.0, 1.0, 0.0, 0.0}, G_vvvvaa != nullptr, n);
}

// Density from singles and doubles with their response partners za, zb and Z. It works in three
// stages: parts bilinear in the two sets, terms through the combined amplitudes A, and the part
// quadratic in T. The scratch records are reused between stages with new contents, so a call can
// rarely be moved without checking what its Q records hold at that point.
void cc_density_ccsd_open(
    const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb, const char* d_voa,
    const char* d_vob, const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
    const char* G_voooaa, const char* G_vooobb, const char* G_voooba, const char* G_voooab,
    const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab, const char* G_vovoaa,
    const char* G_vovobb, const char* G_vovoba, const char* G_vovoab, const char* G_vvvoaa,
    const char* G_vvvobb, const char* G_vvvoba, const char* G_vvvoab, const char* G_vvvvaa,
    const char* G_vvvvbb, const char* G_vvvvab, const char* ta, const char* tb, const char* Taa,
    const char* Tbb, const char* Tab, const char* Tba, const char* za, const char* zb,
    const char* Zaa, const char* Zbb, const char* Zab, const char* Zba, const char* Aaa,
    const char* Abb, const char* Aab, const char* Aba, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qooooba, const char* Qvoooaa, const char* Qvooobb,
    const char* Qvoooab, const char* Qvoooba, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvoa, const char* Qvob, const char* Qvva, const char* Qvvb, int32_t Noa, int32_t Nob,
    int32_t Nva, int32_t Nvb, int32_t full, int32_t accumulate) {
  tim_section("CCSD D.M.", '0');
  tim_section("CCSD D.M.", '-');
  const OpenSizes n{nullptr, nullptr, nullptr, nullptr, Noa, Nob, Nva, Nvb};
  const double m = accumulate != 0 ? 1.0 : 0.0;
  {
    const struct {
      const char* name;
      int32_t a, b, c, d;
    } scratch[] = {{Aaa, Nva, Nva, Noa, Noa},     {Abb, Nvb, Nvb, Nob, Nob},     {Aab, Nva, Nvb, Noa, Nob},
                   {Aba, Nvb, Nva, Nob, Noa},     {Qooooaa, Noa, Noa, Noa, Noa}, {Qoooobb, Nob, Nob, Nob, Nob},
                   {Qooooab, Noa, Nob, Noa, Nob}, {Qooooba, Nob, Noa, Nob, Noa}, {Qvoooaa, Nva, Noa, Noa, Noa},
                   {Qvooobb, Nvb, Nob, Nob, Nob}, {Qvoooab, Nva, Nob, Noa, Nob}, {Qvoooba, Nvb, Noa, Nob, Noa},
                   {Qaaaa, Nva, Nva, Noa, Noa},   {Qbbbb, Nvb, Nvb, Nob, Nob},   {Qaabb, Nva, Nvb, Noa, Nob},
                   {Qbbaa, Nvb, Nva, Nob, Noa},   {Qabab, Nva, Nva, Nob, Nob},   {Qbaba, Nvb, Nvb, Noa, Noa},
                   {Qooa, Noa, Noa, 0, 0},        {Qoob, Nob, Nob, 0, 0},        {Qvoa, Nva, Noa, 0, 0},
                   {Qvob, Nvb, Nob, 0, 0},        {Qvva, Nva, Nva, 0, 0},        {Qvvb, Nvb, Nvb, 0, 0}};
    // Extents c and d of zero mark the two-index records.
    for (const auto& r : scratch) ten_size_record(r.name, r.a, r.b, r.c, r.d, 1);
  }
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, Z{Zaa, Zbb, Zab, Zba}, A{Aaa, Abb, Aab, Aba};
  const OpenDoubles G{G_vvooaa, G_vvoobb, G_vvooab, nullptr};
  const Pieces g{G_ooooaa, G_oooobb, G_ooooab, G_vvooaa, G_vvoobb, G_vvooab, G_vovoaa,
                 G_vovobb, G_vovoba, G_vovoab, G_vvvvaa, G_vvvvbb, G_vvvvab};
  const SinglesPieces sp{d_voa,    d_vob,    G_voooaa, G_vooobb, G_voooab,
                         G_voooba, G_vvvoaa, G_vvvobb, G_vvvoab, G_vvvoba};
  const OpenScratch Q{Qooooaa, Qoooobb, Qooooab, Qaaaa, Qbbbb, Qaabb, Qbbaa,
                      Qabab,   Qbaba,   Qooa,    Qoob,    Qvva,  Qvvb};
  // Normalisation and the reference parts.
  double s1[2] = {0.0, 0.0};
  ten_dot_replicated_slots(za, ta, &s1[0], 0, 0, 1, Nva, Noa);
  ten_dot_replicated_slots(zb, tb, &s1[1], 0, 0, 1, Nvb, Nob);
  const double nz = shared(0.5 * (s1[0] + s1[1])) + overlap_open(Z, T, n);
  // The 1 belongs to the reference and is left out when accumulating. For nz = 0.3 the weight of
  // the T amplitudes is 0.7, or -0.3 in accumulate mode; the vvoo piece takes a quarter of it.
  const double r = accumulate != 0 ? -nz : 1.0 - nz;
  cc_open_mirror(Tba, Tab, n);
  cc_open_mirror(Zba, Zab, n);
  const double one = 1.0;
  ten_combine_replicated_slots(d_voa, ta, &r, 0.0, 0, 0, 1, Nva, Noa);
  ten_combine_replicated_slots(d_voa, za, &one, 1.0, 0, 0, 1, Nva, Noa);
  ten_combine_replicated_slots(d_vob, tb, &r, 0.0, 0, 0, 1, Nvb, Nob);
  ten_combine_replicated_slots(d_vob, zb, &one, 1.0, 0, 0, 1, Nvb, Nob);
  combine3(G, T, 0.25 * r, m, n);
  combine3(G, Z, 0.25, 1.0, n);
  // One-particle singles terms.
  if (full != 0) {
    ten_contract_voo_ai_aj(d_ooa, za, ta, -1.0, m, Noa, Nva);
    ten_contract_voo_ai_aj(d_oob, zb, tb, -1.0, m, Nob, Nvb);
    ten_contract_vvo_ai_bi(d_vva, za, ta, 1.0, m, Noa, Nva);
    ten_contract_vvo_ai_bi(d_vvb, zb, tb, 1.0, m, Nob, Nvb);
    // The products za ta are not symmetric in their two indices, so the blocks are symmetrised
    // before the doubles are added.
    ten_symmetrize_replicated(d_ooa, Noa);
    ten_symmetrize_replicated(d_oob, Nob);
    ten_symmetrize_replicated(d_vva, Nva);
    ten_symmetrize_replicated(d_vvb, Nvb);
  } else {
    ten_add_singles_diagonal_density(za, ta, d_ooa, d_vva, 1.0, m, Noa, Nva);
    ten_add_singles_diagonal_density(zb, tb, d_oob, d_vvb, 1.0, m, Nob, Nvb);
  }
  // Both orders of z and t at one half make the products symmetric. The first vovo write carries m
  // and the later one 1.0; G_vvooab always adds because combine3 has already started it.
  ten_product_vvoo_ai_bj_open(G_vovoaa, za, ta, 0.5, m, Noa, Noa, Nva, Nva, -1);
  ten_product_vvoo_ai_bj_open(G_vovobb, zb, tb, 0.5, m, Nob, Nob, Nvb, Nvb, -1);
  ten_product_vvoo_ai_bj_open(G_vvooab, za, tb, 0.25, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_product_vvoo_ai_bj_open(G_vovoaa, ta, za, 0.5, 1.0, Noa, Noa, Nva, Nva, -1);
  ten_product_vvoo_ai_bj_open(G_vovobb, tb, zb, 0.5, 1.0, Nob, Nob, Nvb, Nvb, -1);
  ten_product_vvoo_ai_bj_open(G_vvooab, ta, zb, 0.25, 1.0, Noa, Nob, Nva, Nvb, 1);
  // Derivative-like pairing: T with the response singles, then Z with the ordinary singles. The
  // first call applies m to the vooo and vvvo records, the second keeps it.
  singles_pieces(sp, T, za, zb, 1.0, 0.5, m, n);
  singles_pieces(sp, Z, ta, tb, 1.0, 0.5, 1.0, n);
  // Doubles one-particle terms and the pieces bilinear in Z and T.
  if (full != 0) {
    // One pass at full weight, unlike the two half passes of cc_density_ccd_open, so the result
    // needs the symmetrisation that follows.
    one_particle(d_ooa, d_oob, d_vva, d_vvb, Z, T, 1.0, 1.0, n);
    ten_symmetrize_replicated(d_ooa, Noa);
    ten_symmetrize_replicated(d_oob, Nob);
    ten_symmetrize_replicated(d_vva, Nva);
    ten_symmetrize_replicated(d_vvb, Nvb);
  } else {
    ten_add_open_diagonal_density(Zaa, Taa, d_ooa, d_ooa, d_vva, d_vva, 0.25, 1.0, Noa, Noa, Nva, Nva);
    ten_add_open_diagonal_density(Zbb, Tbb, d_oob, d_oob, d_vvb, d_vvb, 0.25, 1.0, Nob, Nob, Nvb, Nvb);
    ten_add_open_diagonal_density(Zab, Tab, d_ooa, d_oob, d_vva, d_vvb, 1.0, 1.0, Noa, Nob, Nva, Nvb);
  }
  const bool vvvv = G_vvvvaa != nullptr;
  // oooo and vvvv are first written here and so take m; the same-spin vovo records already hold
  // the singles products, where m has been applied, and must not be scaled again.
  two_particle(g, Z, T, 0.5, Betas{m, 1.0, 0.0, m}, vvvv, n);
  two_particle(g, T, Z, 0.5, kAdd, vvvv, n);

  // Terms through A = T - (2/3) t t.
  cc_open_combined_amplitudes(A, T, ta, tb, n);
  // A view of the same three records as A, not a copy: writing through Ab changes A.
  const OpenDoubles Ab{Aaa, Abb, Aab, nullptr};
  ten_contract_vvoo_abij_bj_open(Aaa, za, Qvoa, 1.0, 0.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Aab, zb, Qvoa, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Abb, zb, Qvob, 1.0, 0.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(Aab, za, Qvob, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  // Qvv and Qoo hold the z t products for now. The trace of Qooa is <za, ta>, so the two traces
  // below give the scalar that multiplies A in the vvoo piece: 0.1 from each spin adds 0.25 x 0.2
  // = 0.05 A.
  ten_contract_vvo_ai_bi(Qvva, za, ta, 1.0, 0.0, Noa, Nva);
  ten_contract_vvo_ai_bi(Qvvb, zb, tb, 1.0, 0.0, Nob, Nvb);
  ten_contract_voo_ai_aj(Qooa, za, ta, 1.0, 0.0, Noa, Nva);
  ten_contract_voo_ai_aj(Qoob, zb, tb, 1.0, 0.0, Nob, Nvb);
  double sa = 0.0, sb = 0.0;
  ten_trace_replicated(Qooa, &sa, Noa);
  ten_trace_replicated(Qoob, &sb, Nob);
  combine3(G, Ab, 0.25 * (sa + sb), 1.0, n);
  ten_product_vvoo_ai_bj_open(G_vvooaa, ta, Qvoa, 0.25, 1.0, Noa, Noa, Nva, Nva, 0);
  ten_product_vvoo_ai_bj_open(G_vvooaa, Qvoa, ta, 0.25, 1.0, Noa, Noa, Nva, Nva, 0);
  ten_product_vvoo_ai_bj_open(G_vvoobb, tb, Qvob, 0.25, 1.0, Nob, Nob, Nvb, Nvb, 0);
  ten_product_vvoo_ai_bj_open(G_vvoobb, Qvob, tb, 0.25, 1.0, Nob, Nob, Nvb, Nvb, 0);
  ten_product_vvoo_ai_bj_open(G_vvooab, ta, Qvob, 0.25, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_product_vvoo_ai_bj_open(G_vvooab, Qvoa, tb, 0.25, 1.0, Noa, Nob, Nva, Nvb, 1);
  // These go straight into G and so carry the 1/4 themselves, where the later calls of the same
  // helpers use -1.0 on a collecting record. They need the z t products in Qvv and Qoo, so they
  // must precede the reuse of Qooa just below.
  cc_open_vv_terms(Ab, G, Q, -0.25, n);
  cc_open_oo_terms(Ab, G, Q, -0.25, n);
  // Qoo now becomes the contraction of Z with A over a virtual pair and one occupied index. The
  // mixed block has weight 2 against 1, since the same-spin sum over a and b meets each pair
  // twice.
  ten_contract_vvooo_abik_abjk_open(Zaa, Aaa, Qooa, 1.0, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_abik_abjk_open(Zab, Aab, Qooa, 2.0, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_abik_abjk_open(Zbb, Abb, Qoob, 1.0, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_abki_abkj_open(Zab, Aab, Qoob, 2.0, 1.0, Noa, Nob, Nva, Nvb);
  // The same-spin blocks take two calls of opposite sign, one for each order of the occupied pair;
  // the mixed blocks have a single term at twice the weight.
  ten_product_vooo_aj_ik_open(G_voooaa, ta, Qooa, -0.25, Noa, Noa, Nva, 1);
  ten_product_vooo_aj_ik_open(G_voooaa, ta, Qooa, 0.25, Noa, Noa, Nva, -1);
  ten_product_vooo_aj_ik_open(G_vooobb, tb, Qoob, -0.25, Nob, Nob, Nvb, 1);
  ten_product_vooo_aj_ik_open(G_vooobb, tb, Qoob, 0.25, Nob, Nob, Nvb, -1);
  ten_product_vooo_aj_ik_open(G_voooab, ta, Qoob, -0.5, Noa, Nob, Nva, 1);
  ten_product_vooo_aj_ik_open(G_voooba, tb, Qooa, -0.5, Nob, Noa, Nvb, 1);
  cc_open_ring_intermediates(Z, A, Q, n, 1.0);
  // Qvv is overwritten with the traces of the new rings over the occupied pair of both spins; the
  // z t products it held have been used up by now.
  ten_trace_vvoo_abii(Qaaaa, Qvva, 1.0, 0.0, Noa, Nva, 1);
  ten_trace_vvoo_abii(Qabab, Qvva, 1.0, 1.0, Nob, Nva, 1);
  ten_trace_vvoo_abii(Qbbbb, Qvvb, 1.0, 0.0, Nob, Nvb, 1);
  ten_trace_vvoo_abii(Qbaba, Qvvb, 1.0, 1.0, Noa, Nvb, 1);
  ten_contract_vvooo_acjk_ci_open(Qvoooaa, Zaa, ta, 1.0, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_acjk_ci_open(Qvooobb, Zbb, tb, 1.0, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_acjk_ci_open(Qvoooab, Zab, tb, 1.0, 0.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_acjk_ci_open(Qvoooba, Zba, ta, 1.0, 0.0, Nob, Noa, Nvb, Nva);
  // Qvoa and Qvob change meaning here, from A contracted with z to traces of the Qvooo records.
  // They stay in this form for the singles_pieces call and the two-singles terms further down, so
  // nothing between may overwrite them.
  ten_trace_vooo_ajij_open(Qvoooaa, Qvoa, 1.0, 0.0, Noa, Noa, Nva);
  ten_trace_vooo_ajij_open(Qvoooab, Qvoa, 1.0, 1.0, Noa, Nob, Nva);
  ten_trace_vooo_ajij_open(Qvooobb, Qvob, 1.0, 0.0, Nob, Nob, Nvb);
  ten_trace_vooo_ajij_open(Qvoooba, Qvob, 1.0, 1.0, Nob, Noa, Nvb);
  ten_product_vvvo_ac_bi_open(G_vvvoaa, Qvva, ta, 0.25, Noa, Nva, Nva, -1, 1);
  ten_product_vvvo_ac_bi_open(G_vvvoaa, Qvva, ta, -0.25, Noa, Nva, Nva, -1, -1);
  ten_product_vvvo_ac_bi_open(G_vvvobb, Qvvb, tb, 0.25, Nob, Nvb, Nvb, -1, 1);
  ten_product_vvvo_ac_bi_open(G_vvvobb, Qvvb, tb, -0.25, Nob, Nvb, Nvb, -1, -1);
  ten_product_vvvo_ac_bi_open(G_vvvoab, Qvva, tb, 0.5, Nob, Nva, Nvb, -1, 1);
  ten_product_vvvo_ac_bi_open(G_vvvoba, Qvvb, ta, 0.5, Noa, Nvb, Nva, -1, 1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvoaa, Qaaaa, ta, 0.5, 1.0, Noa, Noa, Nva, Nva, Nva, 1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvoaa, Qaaaa, ta, -0.5, 1.0, Noa, Noa, Nva, Nva, Nva, -1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvobb, Qbbbb, tb, 0.5, 1.0, Nob, Nob, Nvb, Nvb, Nvb, 1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvobb, Qbbbb, tb, -0.5, 1.0, Nob, Nob, Nvb, Nvb, Nvb, -1);
  // The mixed pieces are fed by two different ring records with opposite signs, where the
  // same-spin ones use a single record in both orders.
  ten_contract_vvvoo_cbki_ak_open(G_vvvoab, Qaabb, ta, 1.0, 1.0, Noa, Nob, Nva, Nvb, Nva, 1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvoab, Qabab, tb, -1.0, 1.0, Nob, Nob, Nvb, Nva, Nva, -1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvoba, Qbbaa, tb, 1.0, 1.0, Nob, Noa, Nvb, Nva, Nvb, 1);
  ten_contract_vvvoo_cbki_ak_open(G_vvvoba, Qbaba, ta, -1.0, 1.0, Noa, Noa, Nva, Nvb, Nvb, -1);
  // The same-spin sum over j and k counts each pair twice and same-spin pieces have half the mixed
  // weight, hence 1/4 here against 1.0 for the mixed blocks.
  ten_contract_vvvooo_abjk_cijk_open(G_vvvoaa, Aaa, Qvoooaa, -0.25, Noa, Noa, Nva, Nva);
  ten_contract_vvvooo_abjk_cijk_open(G_vvvobb, Abb, Qvooobb, -0.25, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvooo_abjk_cijk_open(G_vvvoab, Aab, Qvoooab, -1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_abjk_cijk_open(G_vvvoba, Aba, Qvoooba, -1.0, Nob, Noa, Nvb, Nva);
  ten_contract_vvoooo_abkl_abij_open(Qooooaa, Zaa, Aaa, 1.0, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_abkl_abij_open(Qoooobb, Zbb, Abb, 1.0, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open(Qooooab, Zab, Aab, 2.0, 0.0, Noa, Nob, Nva, Nvb);
  // The ba intermediate is the ab one with both index pairs exchanged, so it is copied over
  // instead of contracted again; Qooooab must be complete first.
  ten_transpose_vvoo_baji_open(Qooooba, Qooooab, 0.0, 1.0, Noa, Nob, Noa, Nob);
  ten_contract_voooo_lijk_al_open(G_voooaa, Qooooaa, ta, 0.25, Noa, Noa, Nva);
  ten_contract_voooo_lijk_al_open(G_vooobb, Qoooobb, tb, 0.25, Nob, Nob, Nvb);
  ten_contract_voooo_lijk_al_open(G_voooab, Qooooab, ta, 0.5, Noa, Nob, Nva);
  ten_contract_voooo_lijk_al_open(G_voooba, Qooooba, tb, 0.5, Nob, Noa, Nvb);
  // The Q singles stand in for the amplitudes and the d_vo names are null, so the f_vo of 0.0 is
  // never used. A still holds the combined amplitudes and its ba block is read, so A itself is
  // passed and not Ab.
  singles_pieces(SinglesPieces{nullptr, nullptr, G_voooaa, G_vooobb, G_voooab, G_voooba, G_vvvoaa, G_vvvobb,
                               G_vvvoab, G_vvvoba},
                 A, Qvoa, Qvob, 0.0, 0.5, 1.0, n);
  ten_contract_vvooo_caik_cj_open(G_voooaa, Qaaaa, ta, 0.5, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_caij_ck_open(G_voooaa, Qaaaa, ta, -0.5, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_caik_cj_open(G_vooobb, Qbbbb, tb, 0.5, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_caij_ck_open(G_vooobb, Qbbbb, tb, -0.5, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_caik_cj_open(G_voooab, Qabab, ta, 1.0, Noa, Nob, Nva, Nva);
  ten_contract_vvooo_caij_ck_open(G_voooab, Qbbaa, tb, -1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_caik_cj_open(G_voooba, Qbaba, tb, 1.0, Nob, Noa, Nvb, Nvb);
  ten_contract_vvooo_caij_ck_open(G_voooba, Qaabb, ta, -1.0, Nob, Noa, Nvb, Nva);
  // The part quadratic in T and linear in Z, and the two-singles terms of Z.
  cc_open_ring_intermediates(Z, T, Q, n, 0.5);
  const double v = cc_open_ring_traces(Q, n);
  // From here the A records stop holding the combined amplitudes and collect the quadratic part
  // instead, so any term that needs the former has to stand above this line.
  combine3(Ab, T, v, 0.0, n);
  cc_open_vv_terms(T, Ab, Q, -1.0, n);
  cc_open_oo_terms(T, Ab, Q, -1.0, n);
  cc_open_ring_products(T, Ab, Q, n);
  cc_open_hole_quadratic(T, Z, T, Ab, Q, n);
  cc_open_two_singles_terms(Z, ta, tb, Ab, Q, Qvoa, Qvob, n);
  combine3(G, Ab, 0.25, 1.0, n);
  // Applied to the whole of G and therefore last, because earlier terms were added to G directly;
  // cc_density_ccd_open closes its A alone before adding it.
  cc_open_close(G, n);
  // Reverse of the order in the scratch table above; the density, amplitude and response records
  // remain with the caller.
  for (const char* name : {Qvvb, Qvva, Qvob, Qvoa, Qoob, Qooa, Qbaba, Qabab, Qbbaa, Qaabb, Qbbbb, Qaaaa,
                           Qvoooba, Qvoooab, Qvooobb, Qvoooaa, Qooooba, Qooooab, Qoooobb, Qooooaa, Aba, Aab,
                           Abb, Aaa})
    rec_free(name);
  tim_section("CCSD D.M.", '+');
  tim_section("CCSD D.M.", 'r');
}

}  // namespace kelvane
