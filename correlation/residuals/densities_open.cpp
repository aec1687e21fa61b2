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
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The master's value of a scalar on every node.
double shared(double x) {
  tensor::broadcast_scalar(&x);
  return x;
}

// <X, Y> summed over the three blocks with the weights of the spin-orbital
// overlap (1/4 for the same-spin blocks), the master's value everywhere.
double overlap_open(const OpenDoubles& X, const OpenDoubles& Y, const OpenSizes& n) {
  double s[3] = {0.0, 0.0, 0.0};
  ten_dot_distributed_slots(X.aa, Y.aa, &s[0], 0, 0, 1, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_dot_distributed_slots(X.bb, Y.bb, &s[1], 0, 0, 1, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_dot_distributed_slots(X.ab, Y.ab, &s[2], 0, 0, 1, n.Noa, n.Nob, n.Nva, n.Nvb);
  return shared(0.25 * s[0] + 0.25 * s[1] + s[2]);
}

void combine3(const OpenDoubles& G, const OpenDoubles& X, double c, double beta, const OpenSizes& n) {
  ten_combine_distributed_slots(G.aa, X.aa, &c, beta, 0, 0, 1, n.Noa, n.Noa, n.Nva, n.Nva);
  ten_combine_distributed_slots(G.bb, X.bb, &c, beta, 0, 0, 1, n.Nob, n.Nob, n.Nvb, n.Nvb);
  ten_combine_distributed_slots(G.ab, X.ab, &c, beta, 0, 0, 1, n.Noa, n.Nob, n.Nva, n.Nvb);
}

// One-particle blocks from (X, Y): d_oo_a(i,j) += -(s/2) X_aa(a,b,i,k) Y_aa(a,b,j,k) - s X_ab Y_ab
// (k beta), and the beta and virtual blocks alike; beta scales what the blocks hold.
void one_particle(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                  const OpenDoubles& X, const OpenDoubles& Y, double s, double beta, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvooo_abik_abjk_open(X.aa, Y.aa, d_ooa, -0.5 * s, beta, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_abik_abjk_open(X.ab, Y.ab, d_ooa, -s, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_abik_abjk_open(X.bb, Y.bb, d_oob, -0.5 * s, beta, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_abki_abkj_open(X.ab, Y.ab, d_oob, -s, 1.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_acij_bcij_open(X.aa, Y.aa, d_vva, 0.5 * s, beta, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, d_vva, s, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvvoo_acij_bcij_open(X.bb, Y.bb, d_vvb, 0.5 * s, beta, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvvoo_acij_bcij_open(X.ab, Y.ab, d_vvb, s, 1.0, Noa, Nob, Nvb, Nva, -1);
}

struct Pieces {
  const char *oooo_aa, *oooo_bb, *oooo_ab, *vvoo_aa, *vvoo_bb, *vvoo_ab, *vovo_aa, *vovo_bb,
      *vovo_ba, *vovo_ab, *vvvv_aa, *vvvv_bb, *vvvv_ab;
};

// What the first write of each group of pieces does with what they hold.
struct Betas {
  double oooo, vovo_same, vovo_mixed, vvvv;
};
constexpr Betas kOverwrite{0.0, 0.0, 0.0, 0.0}, kAdd{1.0, 1.0, 1.0, 1.0};

// The two-particle pieces bilinear in (X, Y) with the normalisation s:
// oooo s/8 (same spin) and s/4 (mixed), vovo -s, the mixed vvoo ring s/2 and
// vvvv as oooo (the vvoo ring always adds).
void two_particle(const Pieces& g, const OpenDoubles& X, const OpenDoubles& Y, double s, const Betas& bt,
                  bool vvvv, const OpenSizes& n) {
  const int32_t Noa = n.Noa, Nob = n.Nob, Nva = n.Nva, Nvb = n.Nvb;
  ten_contract_vvoooo_abkl_abij_open(g.oooo_aa, X.aa, Y.aa, s / 8, bt.oooo, Noa, Noa, Nva, Nva);
  ten_contract_vvoooo_abkl_abij_open(g.oooo_bb, X.bb, Y.bb, s / 8, bt.oooo, Nob, Nob, Nvb, Nvb);
  ten_contract_vvoooo_abkl_abij_open(g.oooo_ab, X.ab, Y.ab, s / 4, bt.oooo, Noa, Nob, Nva, Nvb);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_aa, X.aa, Y.aa, -s, bt.vovo_same, Noa, Noa, Noa, Nva, Nva, Nva, 1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_aa, X.ab, Y.ba, -s, 1.0, Noa, Noa, Nob, Nva, Nva, Nvb, 1, 1, -1);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_bb, X.bb, Y.bb, -s, bt.vovo_same, Nob, Nob, Nob, Nvb, Nvb, Nvb, 1, 1, -1);
  ten_contract_vvvooo_caki_cbkj_open(g.vovo_bb, X.ab, Y.ab, -s, 1.0, Nob, Nob, Noa, Nvb, Nvb, Nva, 1, 1, -1);
  ten_contract_vvvooo_caki_cbkj_open(g.vovo_ab, X.ab, Y.ab, -s, bt.vovo_mixed, Nob, Nob, Noa, Nva, Nva, Nvb, -1, -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(g.vovo_ba, X.ab, Y.ba, -s, bt.vovo_mixed, Noa, Noa, Nob, Nvb, Nvb, Nva, -1, -1, 1);
  ten_contract_vvvooo_acik_cbkj_open(g.vvoo_ab, X.ab, Y.bb, 0.5 * s, 1.0, Noa, Nob, Nob, Nva, Nvb, Nvb, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj_open(g.vvoo_ab, X.aa, Y.ab, 0.5 * s, 1.0, Noa, Nob, Noa, Nva, Nvb, Nva, 1, 1, 1);
  if (!vvvv) return;
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_aa, Y.aa, X.aa, s / 8, bt.vvvv, Noa, Noa, Nva, Nva);
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_bb, Y.bb, X.bb, s / 8, bt.vvvv, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvvoo_abij_cdij_open(g.vvvv_ab, Y.ab, X.ab, s / 4, bt.vvvv, Noa, Nob, Nva, Nvb);
}

}  // namespace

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
  const double h = shared(0.5 / (1.0 + overlap_open(T, T, n)));
  cc_open_mirror(Tba, Tab, n);
  combine3(OpenDoubles{G_vvooaa, G_vvoobb, G_vvooab, nullptr}, T, h, 0.0, n);
  const double c = 2.0 * h;
  one_particle(d_ooa, d_oob, d_vva, d_vvb, T, T, c, 0.0, n);
  two_particle(g, T, T, c, kOverwrite, no_vvvv == 0, n);
}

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
  const double w = shared((1.0 - overlap_open(Z, T, n)) / 4.0);
  cc_open_mirror(Tba, Tab, n);
  cc_open_mirror(Zba, Zab, n);
  combine3(G, T, w, 0.0, n);
  combine3(G, Z, 0.25, 1.0, n);
  if (full != 0) {
    one_particle(d_ooa, d_oob, d_vva, d_vvb, Z, T, 0.5, m, n);
    one_particle(d_ooa, d_oob, d_vva, d_vvb, T, Z, 0.5, 1.0, n);
  } else {
    ten_add_open_diagonal_density(Zaa, Taa, d_ooa, d_ooa, d_vva, d_vva, 0.25, m, Noa, Noa, Nva, Nva);
    ten_add_open_diagonal_density(Zbb, Tbb, d_oob, d_oob, d_vvb, d_vvb, 0.25, m, Nob, Nob, Nvb, Nvb);
    ten_add_open_diagonal_density(Zab, Tab, d_ooa, d_oob, d_vva, d_vvb, 1.0, 1.0, Noa, Nob, Nva, Nvb);
  }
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
  ten_size_record(Q_aabb, Nva, Nvb, Noa, Nob, 1);
  ten_size_record(Q_bbaa, Nvb, Nva, Nob, Noa, 1);
  ten_size_record(Q_abab, Nva, Nva, Nob, Nob, 1);
  ten_size_record(Q_baba, Nvb, Nvb, Noa, Noa, 1);
  ten_size_record(Q_ooa, Noa, Noa, 0, 0, 1);
  ten_size_record(Q_oob, Nob, Nob, 0, 0, 1);
  ten_size_record(Q_vva, Nva, Nva, 0, 0, 1);
  ten_size_record(Q_vvb, Nvb, Nvb, 0, 0, 1);
  const OpenScratch Q{Q_ooooaa, Q_oooobb, Q_ooooab, Q_aaaa, Q_bbbb, Q_aabb, Q_bbaa,
                      Q_abab,   Q_baba,   Q_ooa,    Q_oob,    Q_vva,  Q_vvb};
  cc_open_ring_intermediates(Z, T, Q, n);
  const double t = cc_open_ring_traces(Q, n);
  combine3(A, T, t, 0.0, n);
  cc_open_vv_terms(T, A, Q, -1.0, n);
  cc_open_oo_terms(T, A, Q, -1.0, n);
  cc_open_ring_products(T, A, Q, n);
  cc_open_hole_quadratic(T, Z, T, A, Q, n);
  cc_open_close(A, n);
  combine3(G, A, 0.25, 1.0, n);
  for (const char* r : {Q_vvb, Q_vva, Q_oob, Q_ooa, Q_baba, Q_abab, Q_bbaa, Q_aabb, Q_bbbb, Q_aaaa,
                        Q_ooooab, Q_oooobb, Q_ooooaa, Aab, Abb, Aaa})
    rec_free(r);
}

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
  const double N = shared(1.0 + 0.5 * (s1[0] + s1[1])) + overlap_open(T, T, n);
  const double c = 1.0 / N;
  cc_open_mirror(Tba, Tab, n);
  ten_combine_replicated_slots(d_voa, ta, std::array<double, 1>{2.0 * c}.data(), 0.0, 0, 0, 1, Nva, Noa);
  ten_combine_replicated_slots(d_vob, tb, std::array<double, 1>{2.0 * c}.data(), 0.0, 0, 0, 1, Nvb, Nob);
  combine3(OpenDoubles{G_vvooaa, G_vvoobb, G_vvooab, nullptr}, T, 0.5 * c, 0.0, n);
  // Singles additions.
  ten_contract_voo_ai_aj(d_ooa, ta, ta, -c, 0.0, Noa, Nva);
  ten_contract_voo_ai_aj(d_oob, tb, tb, -c, 0.0, Nob, Nvb);
  ten_contract_vvo_ai_bi(d_vva, ta, ta, c, 0.0, Noa, Nva);
  ten_contract_vvo_ai_bi(d_vvb, tb, tb, c, 0.0, Nob, Nvb);
  ten_product_vvoo_ai_bj_open(G_vovoaa, ta, ta, c, 0.0, Noa, Noa, Nva, Nva, -1);
  ten_product_vvoo_ai_bj_open(G_vovobb, tb, tb, c, 0.0, Nob, Nob, Nvb, Nvb, -1);
  ten_product_vvoo_ai_bj_open(G_vvooab, ta, tb, 0.5 * c, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Taa, ta, d_voa, 2.0 * c, 1.0, Noa, Noa, Nva, Nva, 1);
  ten_contract_vvoo_abij_bj_open(Tab, tb, d_voa, 2.0 * c, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvoo_abij_bj_open(Tbb, tb, d_vob, 2.0 * c, 1.0, Nob, Nob, Nvb, Nvb, 1);
  ten_contract_vvoo_baji_bj_open(Tab, ta, d_vob, 2.0 * c, 1.0, Noa, Nob, Nva, Nvb, 1);
  ten_contract_vvooo_acjk_ci_open(G_voooaa, Taa, ta, -c, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvooo_acjk_ci_open(G_vooobb, Tbb, tb, -c, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvooo_acjk_ci_open(G_voooab, Tab, tb, -2.0 * c, 0.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvooo_acjk_ci_open(G_voooba, Tba, ta, -2.0 * c, 0.0, Nob, Noa, Nvb, Nva);
  ten_contract_vvvoo_abji_cj_open(G_vvvoaa, Taa, ta, c, 0.0, Noa, Noa, Nva, Nva);
  ten_contract_vvvoo_abji_cj_open(G_vvvobb, Tbb, tb, c, 0.0, Nob, Nob, Nvb, Nvb);
  ten_contract_vvvoo_abji_cj_open(G_vvvoab, Tab, ta, 2.0 * c, 0.0, Noa, Nob, Nva, Nvb);
  ten_contract_vvvoo_abji_cj_open(G_vvvoba, Tba, tb, 2.0 * c, 0.0, Nob, Noa, Nvb, Nva);
  // The doubles terms of CID with the CISD normalisation.
  one_particle(d_ooa, d_oob, d_vva, d_vvb, T, T, c, 1.0, n);
  two_particle(g, T, T, c, Betas{0.0, 1.0, 0.0, 0.0}, G_vvvvaa != nullptr, n);
}

}  // namespace kelvane
