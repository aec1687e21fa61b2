// The open-shell CCSD response (multiplier) residual: the transposed
// open-shell CCSD Jacobian at (T1, T2) applied to (Z1, Z2), added to the
// right-hand side that the caller placed in G.  The terms are those of the
// closed-shell response builder in explicit spin blocks; the same-spin
// doubles receive each term once (weight 4 for a term without symmetry of
// its own, 2 for one antisymmetric in one pair) and close with the
// antisymmetrisation.  A = T2 - (2/3) T1 T1 carries the terms that reach the
// singles through T1; U collects the doubles terms linear in Z and T1.
#include "correlation/residuals/residual_terms.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Z := beta Z + c Y on a replicated (rows x cols) record.
void add_replicated(const char* Z, const char* Y, double c, double beta, int32_t rows,
                    int32_t cols) {
  ten_combine_replicated_slots(Z, Y, &c, beta, 0, 0, 1, rows, cols);
}

// G := beta G + c X on the three doubles blocks.
void add_doubles(const OpenDoubles& G, const OpenDoubles& X, double c, double beta,
                 const OpenSizes& n) {
  ten_combine_distributed_slots(G.aa, X.aa, &c, beta, 0, 0, 1, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_combine_distributed_slots(G.bb, X.bb, &c, beta, 0, 0, 1, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_combine_distributed_slots(G.ab, X.ab, &c, beta, 0, 0, 1, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// trace Qooa + trace Qoob (the value every node uses; the combinations
// take the master's).
double occupied_traces(const char* Qooa, const char* Qoob, const OpenSizes& n) {
  double ta = 0.0, tb = 0.0;
  ten_trace_replicated(Qooa, &ta, n.Noa);
  ten_trace_replicated(Qoob, &tb, n.Nob);
  return ta + tb;
}

// G1 += f (sum_bj X(a,b,i,j) Y(b,j)) over the four spin couplings of the
// doubles X with the singles Y (the mixed block read once as ab, once as
// ba); the same-spin blocks enter with fs times f.
void doubles_times_singles(const OpenDoubles& X, const char* Ya, const char* Yb,
                           const char* G1a, const char* G1b, double f, double fs,
                           const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoo_abij_bj_open(X.aa, Ya, G1a, fs * f, 1.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(X.ab, Yb, G1a, f, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(X.bb, Yb, G1b, fs * f, 1.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(X.ab, Ya, G1b, f, 1.0, Noa, Nob, Nva, Nvb, 1);
}

// Qvo := c (sum_bj X(a,b,i,j) Y(b,j)) over the spin couplings.
void singles_intermediate(const OpenDoubles& X, const char* Ya, const char* Yb,
                          const char* Qvoa, const char* Qvob, double c, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoo_abij_bj_open(X.aa, Ya, Qvoa, c, 0.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(X.bb, Yb, Qvob, c, 0.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(X.ab, Yb, Qvoa, c, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(X.ab, Ya, Qvob, c, 1.0, Noa, Nob, Nva, Nvb, 1);
}

// Qvooo(a,i,j,k) := sum_c X(a,c,j,k) t1(c,i) in the four blocks.
void dressed_vooo(const OpenDoubles& X, const char* t1a, const char* t1b, const char* Qaa,
                  const char* Qbb, const char* Qab, const char* Qba, const OpenSizes& n) {
  ten_contract_vvooo_acjk_ci_open(Qaa, X.aa, t1a, 1.0, 0.0, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_contract_vvooo_acjk_ci_open(Qbb, X.bb, t1b, 1.0, 0.0, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_contract_vvooo_acjk_ci_open(Qab, X.ab, t1b, 1.0, 0.0, n.Noa, n.Nob, n.Nva, n.Nvb);
  ten_contract_vvooo_acjk_ci_open(Qba, X.ba, t1a, 1.0, 0.0, n.Nob, n.Noa, n.Nvb, n.Nva);
}

// The terms of U through the one-body intermediates of T1 and a singles-
// shaped Y: Qvv := T1 Y^T, Qoo := T1^T Y, then U := beta U + tr(Qoo) X,
// U += 4 Y Qvo (the products of the spin blocks), and the Qvv, Qoo terms on X.
void one_body_terms(const char* t1a, const char* t1b, const char* Ya, const char* Yb,
                    const OpenDoubles& X, double beta, const OpenDoubles& U,
                    const OpenScratch& Q, const char* Qvoa, const char* Qvob,
                    const OpenSizes& n) {
  ten_contract_vvo_ai_bi(Q.vva, t1a, Ya, 1.0, 0.0, n.Noa, n.Nva);
  ten_contract_vvo_ai_bi(Q.vvb, t1b, Yb, 1.0, 0.0, n.Nob, n.Nvb);
  ten_contract_voo_ai_aj(Q.ooa, t1a, Ya, 1.0, 0.0, n.Noa, n.Nva);
  ten_contract_voo_ai_aj(Q.oob, t1b, Yb, 1.0, 0.0, n.Nob, n.Nvb);
  add_doubles(U, X, occupied_traces(Q.ooa, Q.oob, n), beta, n);
  cc_open_singles_products(Ya, Yb, Qvoa, Qvob, U, 4.0, n);
  cc_open_vv_terms(X, U, Q, -1.0, n);
  cc_open_oo_terms(X, U, Q, -1.0, n);
}

// The singles terms of two T1 on one doubles-shaped P, with X the record
// that meets them: Qoooo := t1 P t1, its exchange traces, Qvo := t X~ ...
// (one half of the differentiated two-singles terms).
void two_singles_group(const OpenDoubles& P, const OpenDoubles& X, const char* t1a,
                       const char* t1b, const char* G1a, const char* G1b, const OpenScratch& Q,
                       const char* Qvoa, const char* Qvob, const char* const* Qvooo,
                       const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_aa, P.aa, t1a, t1a, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_bb, P.bb, t1b, t1b, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_cdkl_ci_dj_open(Q.oooo_ab, P.ab, t1a, t1b, Noa, Nob, Nva, Nvb);
  ten_trace_oooo_ikjk_open(Q.oooo_aa, Q.ooa, 1.0, 0.0, Noa, Noa);
  ten_trace_oooo_ikjk_open(Q.oooo_ab, Q.ooa, 1.0, 1.0, Noa, Nob);
  ten_trace_oooo_ikjk_open(Q.oooo_bb, Q.oob, 1.0, 0.0, Nob, Nob);
  ten_trace_oooo_kikj_open(Q.oooo_ab, Q.oob, 1.0, 1.0, Noa, Nob);
  const double t = occupied_traces(Q.ooa, Q.oob, n);
  ten_contract_voo_ak_ki(Qvoa, Q.ooa, t1a, -2.0, 0.0, Noa, Nva, -1);
  ten_contract_voo_ak_ki(Qvob, Q.oob, t1b, -2.0, 0.0, Nob, Nvb, -1);
  add_replicated(Qvoa, t1a, t, 1.0, Nva, Noa);
  add_replicated(Qvob, t1b, t, 1.0, Nvb, Nob);
  doubles_times_singles(X, Qvoa, Qvob, G1a, G1b, -1.0, 1.0, n);
  singles_intermediate(X, t1a, t1b, Qvoa, Qvob, 2.0, n);
  ten_contract_voo_ak_ki(G1a, Q.ooa, Qvoa, 1.0, 1.0, Noa, Nva, 1);
  ten_contract_voo_ak_ki(G1b, Q.oob, Qvob, 1.0, 1.0, Nob, Nvb, 1);
  dressed_vooo(X, t1a, t1b, Qvooo[0], Qvooo[1], Qvooo[2], Qvooo[3], n);
  ten_contract_voooo_ajkl_klij_open(Qvooo[0], Q.oooo_aa, G1a, -1.0, 1.0, Noa, Noa, Nva);
  ten_contract_voooo_ajkl_klij_open(Qvooo[1], Q.oooo_bb, G1b, -1.0, 1.0, Nob, Nob, Nvb);
  ten_contract_voooo_ajkl_klij_open(Qvooo[2], Q.oooo_ab, G1a, -2.0, 1.0, Noa, Nob, Nva);
  ten_contract_voooo_ajkl_lkji_open(Qvooo[3], Q.oooo_ab, G1b, -2.0, 1.0, Nob, Noa, Nvb);
}

}  // namespace

void cc_residual_ccsd_response_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Fvoa,
    const char* Fvob, const char* Rooooaa, const char* Roooobb, const char* Rooooab,
    const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba, const char* Rvoooab,
    const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab, const char* Rvvooba,
    const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba, const char* Rvovoab,
    const char* Rvvvoaa, const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab,
    const char* Rvvvvaa, const char* Rvvvvbb, const char* Rvvvvab, const char* T1a,
    const char* T1b, const char* Taa, const char* Tbb, const char* Tab, const char* Tba,
    const char* Z1a, const char* Z1b, const char* Zaa, const char* Zbb, const char* Zab,
    const char* Zba, const char* G1a, const char* G1b, const char* Gaa, const char* Gbb,
    const char* Gab, const char* Aaa, const char* Abb, const char* Aab, const char* Aba,
    const char* Uaa, const char* Ubb, const char* Uab, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qvoooaa, const char* Qvooobb, const char* Qvoooba,
    const char* Qvoooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, const char* Qvoa, const char* Qvob, int32_t Noa,
    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder, OpenResponseKept* kept) {
  const char* vvvv[3] = {Rvvvvaa, Rvvvvbb, Rvvvvab};
  cc_open_require_ladder(vvvv, ladder, "E1(CCSD)");
  const OpenSizes n{eoa, eob, eva, evb, Noa, Nob, Nva, Nvb};
  const OpenIntegrals R{Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb, Rvvooab, Rvvooba,
                        Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab};
  const OpenSinglesIntegrals S{Fvoa,    Fvob,    Rvoooaa, Rvooobb, Rvoooab,
                               Rvoooba, Rvvvoaa, Rvvvobb, Rvvvoab, Rvvvoba};
  const OpenDoubles T{Taa, Tbb, Tab, Tba}, Z{Zaa, Zbb, Zab, Zba}, G{Gaa, Gbb, Gab, nullptr};
  const OpenDoubles K{Rvvooaa, Rvvoobb, Rvvooab, Rvvooba}, A{Aaa, Abb, Aab, Aba};
  const OpenDoubles U{Uaa, Ubb, Uab, nullptr};
  const OpenScratch Q{Qooooaa, Qoooobb, Qooooab, Qaaaa, Qbbbb, Qaabb, Qbbaa,
                      Qabab,   Qbaba,   Qooa,    Qoob,  Qvva,  Qvvb};
  const char* const Qvooo[4] = {Qvoooaa, Qvooobb, Qvoooab, Qvoooba};
  // The fixed intermediates: formed here on every call, or once into the
  // kept records and read from them after.
  const bool form = kept == nullptr || kept->formed == 0;
  const OpenScratch QR = kept == nullptr ? Q
                                         : OpenScratch{Qooooaa,        Qoooobb,        Qooooab,
                                                       kept->ring[0],  kept->ring[1],  kept->ring[2],
                                                       kept->ring[3],  kept->ring[4],  kept->ring[5],
                                                       kept->ring_traces[0], kept->ring_traces[1],
                                                       kept->ring_traces[2], kept->ring_traces[3]};
  const char* const* QSA = kept == nullptr ? Qvooo : kept->vooo;
  const char* const QSAt[2] = {kept == nullptr ? Qvoa : kept->vooo_traces[0],
                               kept == nullptr ? Qvob : kept->vooo_traces[1]};
  const char* const QSAs[2] = {kept == nullptr ? Qvoa : kept->vooo_singles[0],
                               kept == nullptr ? Qvob : kept->vooo_singles[1]};

  // c0 = -<Z|T> in the metric of the open-shell amplitudes, times (F, K).
  double w[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  ten_dot_replicated_slots(Z1a, T1a, &w[0], 0, 0, 1, Nva, Noa);
  ten_dot_replicated_slots(Z1b, T1b, &w[1], 0, 0, 1, Nvb, Nob);
  ten_dot_distributed_slots(Zaa, Taa, &w[2], 0, 0, 1, Noa, Noa, Nva, Nva);
  ten_dot_distributed_slots(Zbb, Tbb, &w[3], 0, 0, 1, Nob, Nob, Nvb, Nvb);
  ten_dot_distributed_slots(Zab, Tab, &w[4], 0, 0, 1, Noa, Nob, Nva, Nvb);
  const double c0 = -(0.5 * w[0] + 0.5 * w[1] + 0.25 * w[2] + 0.25 * w[3] + w[4]);
  add_replicated(G1a, Fvoa, c0, 1.0, Nva, Noa);
  add_replicated(G1b, Fvob, c0, 1.0, Nvb, Nob);
  add_doubles(G, K, c0, 1.0, n);
  cc_open_mirror(Tba, Tab, n);
  cc_open_mirror(Zba, Zab, n);
  cc_open_mirror(Rvvooba, Rvvooab, n);

  // Terms linear in Z without T, then the optional stored ladder.
  cc_open_singles_linear_terms(S, R, Z1a, Z1b, Z, G1a, G1b, G, n);
  cc_open_linear_terms(R, Z, G, n, ladder);

  // A = T2 - (2/3) T1 T1.
  cc_open_combined_amplitudes(A, T, T1a, T1b, n);

  // Energy-type terms of Z1: Qvo from A and Z1, Qoo and Qvv from the
  // integrals and A.
  singles_intermediate(A, Z1a, Z1b, Qvoa, Qvob, 1.0, n);
  cc_open_pair_traces(K, A, Q, 1.0, n);
  double t = occupied_traces(Qooa, Qoob, n);
  add_replicated(G1a, Z1a, 0.25 * t, 1.0, Nva, Noa);
  add_replicated(G1b, Z1b, 0.25 * t, 1.0, Nvb, Nob);
  ten_contract_vvo_ci_ca(G1a, Qvva, Z1a, -0.5, Noa, Nva, -1);
  ten_contract_vvo_ci_ca(G1b, Qvvb, Z1b, -0.5, Nob, Nvb, -1);
  ten_contract_voo_ak_ki(G1a, Qooa, Z1a, -0.5, 1.0, Noa, Nva, -1);
  ten_contract_voo_ak_ki(G1b, Qoob, Z1b, -0.5, 1.0, Nob, Nvb, -1);
  doubles_times_singles(K, Qvoa, Qvob, G1a, G1b, 1.0, 1.0, n);

  // Qvo from the integrals and T1, Qvv and Qoo from T1 and Z1: the first
  // terms of U.
  singles_intermediate(K, T1a, T1b, Qvoa, Qvob, 1.0, n);
  one_body_terms(T1a, T1b, Z1a, Z1b, K, 0.0, U, Q, Qvoa, Qvob, n);

  // Four-occupied and ring intermediates of Z and A, with the Fock block
  // and the integrals into the singles.
  ten_contract_vvoooo_abkl_abij_open(Qooooaa, Zaa, Aaa, 1.0, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_abkl_abij_open(Qoooobb, Zbb, Abb, 1.0, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open(Qooooab, Zab, Aab, 2.0, 0.0, Noa, Nob, Nva, Nvb);
  cc_open_ring_intermediates(Z, A, Q, n, 1.0);
  t = 2.0 * cc_open_ring_traces(Q, n);
  add_replicated(G1a, Fvoa, 0.25 * t, 1.0, Nva, Noa);
  add_replicated(G1b, Fvob, 0.25 * t, 1.0, Nvb, Nob);
  ten_contract_vvo_ci_ca(G1a, Qvva, Fvoa, -0.5, Noa, Nva, -1);
  ten_contract_vvo_ci_ca(G1b, Qvvb, Fvob, -0.5, Nob, Nvb, -1);
  ten_contract_voo_ak_ki(G1a, Qooa, Fvoa, -0.5, 1.0, Noa, Nva, -1);
  ten_contract_voo_ak_ki(G1b, Qoob, Fvob, -0.5, 1.0, Nob, Nvb, -1);
  ten_contract_vvoo_abij_bj_open(Qaaaa, Fvoa, G1a, 1.0, 1.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Qbbbb, Fvob, G1b, 1.0, 1.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Qaabb, Fvob, G1a, 1.0, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Qbbaa, Fvoa, G1b, 1.0, 1.0, Nob, Noa, Nvb, Nva, 1);
  ten_contract_vvvo_cabi_bc_open(Rvvvoaa, Qvva, G1a, 0.5, Noa, Nva, Nva);
  ten_contract_vvvo_cabi_bc_open(Rvvvobb, Qvvb, G1b, 0.5, Nob, Nvb, Nvb);
  ten_contract_vvvo_cabi_bc_open(Rvvvoba, Qvvb, G1a, 0.5, Noa, Nvb, Nva);
  ten_contract_vvvo_cabi_bc_open(Rvvvoab, Qvva, G1b, 0.5, Nob, Nva, Nvb);
  ten_contract_vooo_akij_kj_open(Rvoooaa, Qooa, G1a, -0.5, Noa, Noa, Nva);
  ten_contract_vooo_akij_kj_open(Rvooobb, Qoob, G1b, -0.5, Nob, Nob, Nvb);
  ten_contract_vooo_akij_kj_open(Rvoooab, Qoob, G1a, -0.5, Noa, Nob, Nva);
  ten_contract_vooo_akij_kj_open(Rvoooba, Qooa, G1b, -0.5, Nob, Noa, Nvb);
  ten_contract_voooo_ajkl_ijkl_open(Rvoooaa, Qooooaa, G1a, 0.25, Noa, Noa, Nva);
  ten_contract_voooo_ajkl_ijkl_open(Rvooobb, Qoooobb, G1b, 0.25, Nob, Nob, Nvb);
  ten_contract_voooo_ajkl_ijkl_open(Rvoooab, Qooooab, G1a, 0.5, Noa, Nob, Nva);
  ten_contract_voooo_ajkl_jilk_open(Rvoooba, Qooooab, G1b, 0.5, Nob, Noa, Nvb);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvoaa, Qaaaa, G1a, 1.0, Noa, Noa, Nva, Nva, Nva, 1);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvobb, Qbbbb, G1b, 1.0, Nob, Nob, Nvb, Nvb, Nvb, 1);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvoab, Qaabb, G1a, 1.0, Noa, Nob, Nva, Nvb, Nva, 1);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvoba, Qbbaa, G1b, 1.0, Nob, Noa, Nvb, Nva, Nvb, 1);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvoba, Qbaba, G1a, -1.0, Noa, Noa, Nva, Nvb, Nvb, -1);
  ten_contract_vvvoo_abcj_cbij_open(Rvvvoab, Qabab, G1b, -1.0, Nob, Nob, Nvb, Nva, Nva, -1);
  ten_contract_vvooo_bjik_abjk_open(Rvoooaa, Qaaaa, G1a, 1.0, Noa, Noa, Nva);
  ten_contract_vvooo_bjik_abjk_open(Rvooobb, Qbbbb, G1b, 1.0, Nob, Nob, Nvb);
  ten_contract_vvooo_bjik_abjk_open(Rvoooab, Qabab, G1a, 1.0, Noa, Nob, Nva);
  ten_contract_vvooo_bjik_abjk_open(Rvoooba, Qbaba, G1b, 1.0, Nob, Noa, Nvb);
  ten_contract_vvooo_bjki_abjk_open(Rvoooba, Qaabb, G1a, -1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bjki_abjk_open(Rvoooab, Qbbaa, G1b, -1.0, Nob, Noa, Nvb, Nva);

  // Three-occupied intermediates of the (vv|vo) integrals and A with Z;
  // then Qvo from the (vo|oo) integrals and A.
  if (form) {
    cc_open_vvvo_doubles(S, A, QSA, n);
    cc_open_vooo_traces(QSA, QSAt[0], QSAt[1], n);
  }
  doubles_times_singles(Z, QSAt[0], QSAt[1], G1a, G1b, 0.5, 1.0, n);
  ten_contract_vvooo_bijk_bajk_open(QSA[0], Zaa, G1a, -0.25, 1.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_bijk_bajk_open(QSA[1], Zbb, G1b, -0.25, 1.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_bijk_bajk_open(QSA[2], Zab, G1b, -0.5, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_bijk_bajk_open(QSA[3], Zba, G1a, -0.5, 1.0, Nob, Noa, Nvb, Nva);
  if (form) cc_open_vooo_doubles(S, A, QSAs[0], QSAs[1], n);
  doubles_times_singles(Z, QSAs[0], QSAs[1], G1a, G1b, -0.5, 1.0, n);

  // Three-occupied intermediates of Z and T1, Qvv and Qoo of T1 and the
  // Fock block: the terms of U that they give.
  dressed_vooo(Z, T1a, T1b, Qvoooaa, Qvooobb, Qvoooab, Qvoooba, n);
  cc_open_vooo_traces(Qvooo, Qvoa, Qvob, n);
  one_body_terms(T1a, T1b, Fvoa, Fvob, Z, 1.0, U, Q, Qvoa, Qvob, n);
  cc_open_singles_into_doubles(S, Qvoa, Qvob, U, n);
  ten_contract_vvoooo_alik_bkjl_open(Ubb, Rvooobb, Qvooobb, -4.0, Nob, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_alik_bkjl_open(Ubb, Rvoooba, Qvoooba, -4.0, Nob, Nob, Noa, Nvb, Nvb);
  ten_contract_vvoooo_alik_bkjl_open(Uaa, Rvoooaa, Qvoooaa, -4.0, Noa, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_alik_bkjl_open(Uaa, Rvoooab, Qvoooab, -4.0, Noa, Noa, Nob, Nva, Nva);
  ten_contract_vvoooo_alik_bkjl_open(Uab, Rvoooab, Qvooobb, -1.0, Noa, Nob, Nob, Nva, Nvb);
  ten_contract_vvoooo_alik_bkjl_open(Uab, Qvoooab, Rvooobb, -1.0, Noa, Nob, Nob, Nva, Nvb);
  ten_contract_vvoooo_alik_bkjl_open(Uab, Rvoooaa, Qvoooba, -1.0, Noa, Nob, Noa, Nva, Nvb);
  ten_contract_vvoooo_alik_bkjl_open(Uab, Qvoooaa, Rvoooba, -1.0, Noa, Nob, Noa, Nva, Nvb);
  ten_contract_vvoooo_bkli_alkj_open(Uab, Rvoooba, Qvoooab, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvoooo_bkli_alkj_open(Uab, Qvoooba, Rvoooab, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_abck_ckij_open(Uaa, Rvvvoaa, Qvoooaa, -1.0, Noa, Noa, Nva, Nva);
  ten_contract_vvvooo_abck_ckij_open(Ubb, Rvvvobb, Qvooobb, -1.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvooo_abck_ckij_open(Uab, Rvvvoab, Qvoooab, -1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_back_ckji_open(Uab, Rvvvoba, Qvoooba, -1.0, Noa, Nob, Nva, Nvb);

  // Qoo and the four-occupied intermediates of the (vo|oo) integrals and
  // T1, the ring intermediates of the (vv|vo) integrals and T1, the rest
  // of U, and U into the doubles residual.
  ten_contract_vooo_ckji_cj_open(Rvoooaa, T1a, Qooa, 1.0, 0.0, Noa, Noa, Nva, 1);
  ten_contract_vooo_ckji_cj_open(Rvooobb, T1b, Qoob, 1.0, 0.0, Nob, Nob, Nvb, 1);
  ten_contract_vooo_ckji_cj_open(Rvoooba, T1b, Qooa, 1.0, 1.0, Nob, Noa, Nvb, 1);
  ten_contract_vooo_ckji_cj_open(Rvoooab, T1a, Qoob, 1.0, 1.0, Noa, Nob, Nva, 1);
  cc_open_vooo_dressed(S, T1a, T1b, Q, n);
  ten_contract_vvoooo_klij_abkl_open(Uaa, Qooooaa, Zaa, 1.0, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_klij_abkl_open(Ubb, Qoooobb, Zbb, 1.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_klij_abkl_open(Uab, Qooooab, Zab, 1.0, Noa, Nob, Nva, Nvb);
  cc_open_oo_terms(Z, U, Q, -1.0, n);
  cc_open_vvvo_dressed_rings(S, T1a, T1b, Q, n);
  ten_contract_vvvoo_cbij_ca_open(Uaa, Zaa, Qvva, 2.0, Noa, Noa, Nva, Nva, -1);
  ten_contract_vvvoo_cbij_ca_open(Ubb, Zbb, Qvvb, 2.0, Nob, Nob, Nvb, Nvb, -1);
  ten_contract_vvvoo_cbij_ca_open(Uab, Zab, Qvva, 1.0, Noa, Nob, Nva, Nvb, -1);
  ten_contract_vvvoo_acij_cb_open(Uab, Zab, Qvvb, 1.0, Noa, Nob, Nva, Nvb, -1);
  cc_open_ring_products(Z, U, Q, n, -1.0);
  add_doubles(G, U, 1.0, 1.0, n);

  // U antisymmetrised, then through T1 into the singles.
  cc_open_close(U, n);
  doubles_times_singles(U, T1a, T1b, G1a, G1b, -2.0 / 3.0, 1.0, n);

  // The quadratic T2 terms differentiated, as in the CCD response.
  if (form) {
    cc_open_ring_intermediates(T, K, QR, n);
    t = cc_open_ring_traces(QR, n);
    if (kept != nullptr) kept->ring_trace = t;
  } else {
    t = kept->ring_trace;
  }
  const bool join = kept != nullptr && kept->join_rings != 0;
  cc_open_trace_terms(Z, G, QR, t, n);
  cc_open_ring_products(Z, G, QR, n, 1.0, join ? 2.0 : 1.0);
  cc_open_hole_quadratic(K, T, Z, G, Q, n);
  if (join) {
    // Only the traces of the rings of T2 and Z2 (of weight 1/2) are still
    // needed: they are those of the pair (T2, Z2) itself (Z2 antisymmetric
    // in its same-spin blocks).
    cc_open_pair_traces(T, Z, Q, 0.5, n);
    t = 0.5 * occupied_traces(Q.ooa, Q.oob, n);
  } else {
    cc_open_ring_intermediates(T, Z, Q, n);
    t = cc_open_ring_traces(Q, n);
  }
  cc_open_trace_terms(K, G, Q, t, n);
  if (!join) cc_open_ring_products(K, G, Q, n);
  cc_open_hole_quadratic(Z, T, K, G, Q, n);

  // Two T1 on one (vv|oo) integral, differentiated: Z in the place of the
  // integral, then in the place of the amplitudes.
  two_singles_group(Z, K, T1a, T1b, G1a, G1b, Q, Qvoa, Qvob, Qvooo, n);
  two_singles_group(K, Z, T1a, T1b, G1a, G1b, Q, Qvoa, Qvob, Qvooo, n);
  cc_open_close(G, n);
  if (kept != nullptr) kept->formed = 1;
}

}  // namespace kelvane
