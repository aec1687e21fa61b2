// Correlation densities of the closed-shell CID, CCD, CISD, CCSD and CCSDSD
// methods, each a fixed sequence of contraction kernels and record
// operations on the converged amplitude records, and the response source of
// the CCSDSD excited state.
#include "correlation/residuals/densities.h"

#include <utility>

#include "correlation/residuals/residual_terms.h"

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A scalar of the master on every node.
double shared(double x) {
  if (run_state.nodes > 1) msg_transfer(&x, 1, 2, 0, 'b');
  return x;
}

// <X, Y~> over doubles records, the master's value on every node.
double overlap(const char* X, const char* Y, int32_t No, int32_t Nv) {
  double v = 0.0;
  ten_dot_vvoo_slots(X, Y, &v, 0, 0, 1, No, Nv);
  return shared(v);
}

// 2<x, y> over vo records (master's value on every node).
double overlap_vo(const char* x, const char* y, int32_t No, int32_t Nv) {
  double v = 0.0;
  ten_dot_replicated_slots(x, y, &v, 0, 0, 1, Nv, No);
  return shared(v);
}

void combine(const char* Z, const char* Y, double coef, double beta, int32_t No, int32_t Nv,
             int32_t spin) {
  ten_combine_vvoo_slots(Z, Y, &coef, beta, 0, 0, 1, No, Nv, spin);
}

void combine_vo(const char* Z, const char* Y, double coef, double beta, int32_t No, int32_t Nv) {
  ten_combine_replicated_slots(Z, Y, &coef, beta, 0, 0, 1, Nv, No);
}

// The doubles terms shared by CID and CISD, normalisation c; one-particle
// blocks with beta_1 (full blocks) or as diagonals (full 0); the vovo piece
// starts from beta_vovo times what it holds.
void cid_terms(const char* d_oo, const char* d_vv, const char* G_oooo, const char* G_vvoo,
               const char* G_vovo, const char* G_vvvv, const char* T, double c, double beta_1,
               double beta_vovo, int32_t No, int32_t Nv, int32_t full) {
  if (full != 0) {
    ten_contract_vvooo_abik_abjk(T, T, d_oo, -c, beta_1, No, Nv);
    ten_contract_vvvoo_acij_bcij(T, T, d_vv, c, beta_1, No, Nv);
  } else {
    ten_add_doubles_diagonal_density(T, T, d_oo, d_vv, c, beta_1, No, Nv);
  }
  ten_contract_vvoooo_abkl_abij(G_oooo, T, T, 0.5 * c, 0.0, No, Nv, -2);
  if (G_vvvv != nullptr) ten_contract_vvvvoo_abij_cdij(G_vvvv, T, T, 0.5 * c, 0.0, No, Nv);
  ten_contract_vvvooo_acik_cbkj(G_vovo, T, T, -c, beta_vovo, No, Nv, -1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(G_vovo, T, T, -c, 1.0, No, Nv, -1, -1, -2);
  ten_contract_vvvooo_acik_cbkj(G_vvoo, T, T, c, 1.0, No, Nv, 1, 2, 2);
}

// The part of the vvoo piece that is quadratic in the doubles amplitudes
// and linear in the response Z (CCD steps; CCSD with A in place of T where
// the singles enter): A := beta A + the term, before its spin adaptation,
// with the intermediates of (X, Z) contracted with W (CCD: X = W = T).
void quadratic_vvoo(const char* A, const char* X, const char* Z, const char* W, double beta,
                    const char* Q_oooo, const char* Q_vvoo, const char* Q_oo, const char* Q_vv,
                    int32_t No, int32_t Nv) {
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X, Z, 0.5, 0.0, No, Nv, 1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X, Z, -0.5, 1.0, No, Nv, 1, -1, 1);
  ten_contract_vvvooo_acik_cbkj(A, Q_vvoo, W, 2.0, beta, No, Nv, 1, 1, 2);
  ten_trace_vvoo_abii(Q_vvoo, Q_vv, 1.0, 0.0, No, Nv, -1);
  ten_trace_vvoo_aaij(Q_vvoo, Q_oo, 1.0, 0.0, No, Nv, -1);
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X, Z, 0.5, 0.0, No, Nv, 1, -1, -1);
  ten_contract_vvvooo_acik_cbkj(A, Q_vvoo, W, 2.0, 1.0, No, Nv, 1, 1, 1);
  ten_contract_vvvooo_acik_cbkj(A, Q_vvoo, W, 2.0, 1.0, No, Nv, -1, 1, -1);
  ten_trace_vvoo_abii(Q_vvoo, Q_vv, 2.0, 1.0, No, Nv, -1);
  ten_trace_vvoo_aaij(Q_vvoo, Q_oo, 2.0, 1.0, No, Nv, -1);
  double t = 0.0;
  ten_trace_replicated(Q_oo, &t, No);
  combine(A, W, t, 1.0, No, Nv, 0);
  ten_contract_vvvoo_cbij_ca(A, W, Q_vv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(A, W, Q_oo, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvoooo_abkl_abij(Q_oooo, X, Z, 1.0, 0.0, No, Nv, 1);
  ten_contract_vvoooo_ijkl_abkl(A, Q_oooo, W, No, Nv);
}

// The vvoo terms of a response singles z with a singles x1 through a
// doubles-like X2 (CCSD: t and A): G_vvoo += Q~ with
// Q = 2 tr(z^T x1) X2 + (X2~ z) x1 - 2 (z x1^T)^T X2 - 2 X2 (z^T x1).
void singles_vvoo_terms(const char* G_vvoo, const char* z, const char* x1, const char* X2,
                        const char* Q_vo, const char* Q_vv, const char* Q_oo, const char* Q_vvoo,
                        int32_t No, int32_t Nv) {
  ten_contract_vvoo_abij_bj(X2, z, Q_vo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvo_ai_bi(Q_vv, z, x1, 1.0, 0.0, No, Nv);
  ten_contract_voo_ai_aj(Q_oo, z, x1, 1.0, 0.0, No, Nv);
  double s1 = 0.0;
  ten_trace_replicated(Q_oo, &s1, No);
  combine(Q_vvoo, X2, 2.0 * s1, 0.0, No, Nv, 0);
  ten_product_vvoo_ai_bj(Q_vvoo, Q_vo, x1, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_cbij_ca(Q_vvoo, X2, Q_vv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(Q_vvoo, X2, Q_oo, -2.0, 1.0, No, Nv, 1);
  combine(G_vvoo, Q_vvoo, 1.0, 1.0, No, Nv, 1);
}

// The d_vo, vooo and vvvo terms of a response doubles Z with a singles x1
// through a doubles-like X2 (CCSD: t and A).
void singles_three_index_terms(const char* d_vo, const char* G_vooo, const char* G_vvvo,
                               const char* Z, const char* x1, const char* X2,
                               const char* Q_oooo, const char* Q_vooo, const char* Q_vvoo,
                               const char* Q_oo, const char* Q_vo, const char* Q_vv, int32_t No,
                               int32_t Nv) {
  ten_contract_vvoo_abij_bj(Z, x1, Q_vo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvvoo_acij_bcij(X2, Z, Q_vv, 2.0, 0.0, No, Nv);
  ten_contract_vvooo_abik_abjk(X2, Z, Q_oo, 2.0, 0.0, No, Nv);
  double s2 = 0.0;
  ten_trace_replicated(Q_oo, &s2, No);
  combine_vo(d_vo, x1, s2, 1.0, No, Nv);
  ten_contract_vvo_ci_ca(d_vo, Q_vv, x1, -1.0, No, Nv, -1);
  ten_contract_voo_ak_ki(d_vo, Q_oo, x1, -1.0, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(X2, Q_vo, d_vo, 2.0, 1.0, No, Nv, -2);
  ten_product_vooo_aj_ik(G_vooo, x1, Q_oo, -2.0, No, Nv, -1, 1);
  ten_product_vooo_aj_ik(G_vooo, x1, Q_oo, 1.0, No, Nv, -1, -1);
  ten_contract_vvoooo_abkl_abij(Q_oooo, Z, X2, 2.0, 0.0, No, Nv, 1);
  ten_contract_vvooo_acjk_ci(Q_vooo, Z, x1, 1.0, 0.0, No, Nv, 1);
  ten_trace_vooo_ajij(Q_vooo, Q_vo, No, Nv);
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X2, Z, 1.0, 0.0, No, Nv, 1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X2, Z, -1.0, 1.0, No, Nv, 1, -1, 1);
  ten_trace_vvoo_abii(Q_vvoo, Q_vv, 1.0, 0.0, No, Nv, -1);
  ten_contract_vvooo_acki_cj(G_vooo, Q_vvoo, x1, 2.0, No, Nv);
  ten_contract_vvooo_acji_ck(G_vooo, Q_vvoo, x1, -4.0, No, Nv);
  ten_contract_vvvoo_bcij_aj(G_vvvo, Q_vvoo, x1, 4.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_bcij_aj(G_vvvo, Q_vvoo, x1, -2.0, 1.0, No, Nv, -1);
  ten_contract_vvvooo_acik_cbkj(Q_vvoo, X2, Z, 1.0, 0.0, No, Nv, 1, -1, -1);
  ten_trace_vvoo_abii(Q_vvoo, Q_vv, 2.0, 1.0, No, Nv, -1);
  ten_contract_vvooo_acki_cj(G_vooo, Q_vvoo, x1, 4.0, No, Nv);
  ten_contract_vvooo_acji_ck(G_vooo, Q_vvoo, x1, -2.0, No, Nv);
  ten_contract_vvvoo_bcij_aj(G_vvvo, Q_vvoo, x1, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_bcij_aj(G_vvvo, Q_vvoo, x1, -4.0, 1.0, No, Nv, -1);
  ten_product_vvvo_ac_bi(G_vvvo, Q_vv, x1, 2.0, No, Nv, -1, 1);
  ten_product_vvvo_ac_bi(G_vvvo, Q_vv, x1, -1.0, No, Nv, -1, -1);
  ten_contract_vvvoo_abji_cj(G_vvvo, X2, Q_vo, 2.0, 1.0, No, Nv);
  ten_contract_vvvooo_abjk_cijk(G_vvvo, X2, Q_vooo, -2.0, No, Nv);
  ten_contract_vvooo_acjk_ci(G_vooo, X2, Q_vo, -2.0, 1.0, No, Nv, -2);
  ten_contract_voooo_lijk_al(G_vooo, Q_oooo, x1, 1.0, No, Nv);
}

// Declares the scratch records of the singles-and-doubles densities, in
// this order (freed newest first by free_scratch); a null A is left out.
void size_scratch(const char* A, const char* Q_oo, const char* Q_vo, const char* Q_vv,
                  const char* Q_oooo, const char* Q_vooo, const char* Q_vvoo, int32_t No,
                  int32_t Nv) {
  if (A != nullptr) ten_size_record(A, Nv, Nv, No, No, 1);
  ten_size_record(Q_oo, No, No, 0, 0, 1);
  ten_size_record(Q_vo, Nv, No, 0, 0, 1);
  ten_size_record(Q_vv, Nv, Nv, 0, 0, 1);
  ten_size_record(Q_oooo, No, No, No, No, 1);
  ten_size_record(Q_vooo, Nv, No, No, No, 1);
  ten_size_record(Q_vvoo, Nv, Nv, No, No, 1);
}
void free_scratch(const char* A, const char* Q_oo, const char* Q_vo, const char* Q_vv,
                  const char* Q_oooo, const char* Q_vooo, const char* Q_vvoo) {
  for (const char* name : {Q_vvoo, Q_vooo, Q_oooo, Q_vv, Q_vo, Q_oo}) rec_free(name);
  if (A != nullptr) rec_free(A);
}

}  // namespace

void cc_density_cid(const char* d_oo, const char* d_vv, const char* G_oooo, const char* G_vvoo,
                    const char* G_vovo, const char* G_vvvv, const char* T, int32_t No, int32_t Nv,
                    int32_t full) {
  const double n = overlap(T, T, No, Nv);
  const double c = shared(2.0 / (1.0 + n));
  combine(G_vvoo, T, c, 0.0, No, Nv, 1);
  cid_terms(d_oo, d_vv, G_oooo, G_vvoo, G_vovo, G_vvvv, T, c, 0.0, 0.0, No, Nv, full);
}

void cc_density_ccd(const char* d_oo, const char* d_vv, const char* G_oooo, const char* G_vvoo,
                    const char* G_vovo, const char* G_vvvv, const char* T, const char* Z,
                    const char* A, const char* Q_oooo, const char* Q_vvoo, const char* Q_oo,
                    const char* Q_vv, int32_t No, int32_t Nv, int32_t full, int32_t accumulate) {
  const double m = accumulate != 0 ? 1.0 : 0.0;
  const double n = overlap(Z, T, No, Nv);
  combine(G_vvoo, Z, 1.0, 0.0, No, Nv, 1);
  combine(G_vvoo, T, 1.0 - n, 1.0, No, Nv, 1);
  if (full != 0) {
    ten_contract_vvooo_abik_abjk(Z, T, d_oo, -2.0, m, No, Nv);
    ten_symmetrize_replicated(d_oo, No);
    ten_contract_vvvoo_acij_bcij(Z, T, d_vv, 2.0, m, No, Nv);
    ten_symmetrize_replicated(d_vv, Nv);
  } else {
    ten_add_doubles_diagonal_density(Z, T, d_oo, d_vv, 2.0, m, No, Nv);
  }
  ten_contract_vvoooo_abkl_abij(G_oooo, Z, T, 1.0, 0.0, No, Nv, -2);
  if (G_vvvv != nullptr) ten_contract_vvvvoo_abij_cdij(G_vvvv, Z, T, 1.0, 0.0, No, Nv);
  ten_contract_vvvooo_acik_cbkj(G_vovo, Z, T, -2.0, 0.0, No, Nv, -1, 1, 2);
  ten_contract_vvvooo_acik_cbkj(G_vovo, Z, T, -2.0, 1.0, No, Nv, -1, -1, -2);
  ten_contract_vvvooo_acik_cbkj(G_vvoo, Z, T, 2.0, 1.0, No, Nv, 1, 2, 2);
  ten_size_record(A, Nv, Nv, No, No, 1);
  ten_size_record(Q_oo, No, No, 0, 0, 1);
  ten_size_record(Q_vv, Nv, Nv, 0, 0, 1);
  ten_size_record(Q_oooo, No, No, No, No, 1);
  ten_size_record(Q_vvoo, Nv, Nv, No, No, 1);
  quadratic_vvoo(A, T, Z, T, 0.0, Q_oooo, Q_vvoo, Q_oo, Q_vv, No, Nv);
  ten_symmetrize_vvoo_baji(A, No, Nv, 0);
  combine(G_vvoo, A, 1.0, 1.0, No, Nv, 1);
  for (const char* name : {Q_vvoo, Q_oooo, Q_vv, Q_oo, A}) rec_free(name);
}

void cc_density_cisd(const char* d_oo, const char* d_vo, const char* d_vv, const char* G_oooo,
                     const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                     const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                     int32_t No, int32_t Nv) {
  const double p = overlap_vo(t, t, No, Nv), q = overlap(T, T, No, Nv);
  const double c = shared(2.0 / (1.0 + p + q));
  combine_vo(d_vo, t, c, 0.0, No, Nv);
  combine(G_vvoo, T, c, 0.0, No, Nv, 1);
  ten_contract_voo_ai_aj(d_oo, t, t, -c, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(d_vv, t, t, c, 0.0, No, Nv);
  ten_product_vvoo_ai_bj(G_vvoo, t, t, c, 1.0, No, Nv, 1);
  ten_product_vvoo_ai_bj(G_vovo, t, t, -0.5 * c, 0.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(T, t, d_vo, 2.0 * c, 1.0, No, Nv, -2);
  ten_contract_vvvoo_abji_cj(G_vvvo, T, t, 2.0 * c, 0.0, No, Nv);
  ten_contract_vvooo_acjk_ci(G_vooo, T, t, -2.0 * c, 0.0, No, Nv, -2);
  // The CID terms with the CISD normalisation, added to the singles terms.
  cid_terms(d_oo, d_vv, G_oooo, G_vvoo, G_vovo, G_vvvv, T, c, 1.0, 1.0, No, Nv, 1);
}

void cc_density_ccsd(const char* d_oo, const char* d_vv, const char* d_vo, const char* G_oooo,
                     const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                     const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                     const char* z, const char* Z, const char* A, const char* Q_oooo,
                     const char* Q_vooo, const char* Q_vvoo, const char* Q_oo, const char* Q_vo,
                     const char* Q_vv, int32_t No, int32_t Nv, int32_t full, int32_t accumulate) {
  tim_section("CCSD D.M.", '0');
  tim_section("CCSD D.M.", '-');
  const double m = accumulate != 0 ? 1.0 : 0.0;
  size_scratch(A, Q_oo, Q_vo, Q_vv, Q_oooo, Q_vooo, Q_vvoo, No, Nv);
  const double n = shared(overlap_vo(z, t, No, Nv) + overlap(Z, T, No, Nv));
  // Reference parts.
  combine_vo(d_vo, z, 2.0, m, No, Nv);
  combine_vo(d_vo, t, accumulate != 0 ? -2.0 * n : 2.0 * (1.0 - n), 1.0, No, Nv);
  combine(G_vvoo, Z, 1.0, m, No, Nv, 1);
  combine(G_vvoo, T, accumulate != 0 ? -n : 1.0 - n, 1.0, No, Nv, 1);
  // Singles terms of the one-particle blocks.
  if (full != 0) {
    ten_contract_voo_ai_aj(d_oo, z, t, -2.0, m, No, Nv);
    ten_symmetrize_replicated(d_oo, No);
    ten_contract_vvo_ai_bi(d_vv, z, t, 2.0, m, No, Nv);
    ten_symmetrize_replicated(d_vv, Nv);
  } else {
    ten_add_singles_diagonal_density(z, t, d_oo, d_vv, 2.0, m, No, Nv);
  }
  for (int pass = 0; pass < 2; ++pass) {
    ten_product_vvoo_ai_bj(G_vvoo, pass == 0 ? z : t, pass == 0 ? t : z, 1.0, 1.0, No, Nv, 1);
  }
  ten_product_vvoo_ai_bj(G_vovo, z, t, -0.5, m, No, Nv, -1);
  ten_product_vvoo_ai_bj(G_vovo, t, z, -0.5, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(Z, t, d_vo, 2.0, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(T, z, d_vo, 2.0, 1.0, No, Nv, -2);
  ten_contract_vvvoo_abji_cj(G_vvvo, Z, t, 2.0, m, No, Nv);
  ten_contract_vvvoo_abji_cj(G_vvvo, T, z, 2.0, 1.0, No, Nv);
  ten_contract_vvooo_acjk_ci(G_vooo, Z, t, -2.0, m, No, Nv, -2);
  ten_contract_vvooo_acjk_ci(G_vooo, T, z, -2.0, 1.0, No, Nv, -2);
  // Doubles terms of the one-particle blocks.
  if (full != 0) {
    ten_contract_vvooo_abik_abjk(Z, T, d_oo, -2.0, 1.0, No, Nv);
    ten_symmetrize_replicated(d_oo, No);
    ten_contract_vvvoo_acij_bcij(Z, T, d_vv, 2.0, 1.0, No, Nv);
    ten_symmetrize_replicated(d_vv, Nv);
  } else {
    ten_add_doubles_diagonal_density(Z, T, d_oo, d_vv, 2.0, 1.0, No, Nv);
  }
  // Pairs (Z, T) then (T, Z).
  ten_contract_vvoooo_abkl_abij(G_oooo, Z, T, 0.5, m, No, Nv, -2);
  ten_contract_vvoooo_abkl_abij(G_oooo, T, Z, 0.5, 1.0, No, Nv, -2);
  if (G_vvvv != nullptr) {
    ten_contract_vvvvoo_abij_cdij(G_vvvv, Z, T, 0.5, m, No, Nv);
    ten_contract_vvvvoo_abij_cdij(G_vvvv, T, Z, 0.5, 1.0, No, Nv);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const char* X = pass == 0 ? Z : T;
    const char* Y = pass == 0 ? T : Z;
    ten_contract_vvvooo_acik_cbkj(G_vovo, X, Y, -1.0, 1.0, No, Nv, -1, 1, 2);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const char* X = pass == 0 ? Z : T;
    const char* Y = pass == 0 ? T : Z;
    ten_contract_vvvooo_acik_cbkj(G_vovo, X, Y, -1.0, 1.0, No, Nv, -1, -1, -2);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const char* X = pass == 0 ? Z : T;
    const char* Y = pass == 0 ? T : Z;
    ten_contract_vvvooo_acik_cbkj(G_vvoo, X, Y, 1.0, 1.0, No, Nv, 1, 2, 2);
  }
  // A = T - (2/3) t t and the terms through it.
  combine(A, T, 1.0, 0.0, No, Nv, 0);
  ten_product_vvoo_ai_bj(A, t, t, -1.0 / 3.0, 1.0, No, Nv, 1);
  singles_vvoo_terms(G_vvoo, z, t, A, Q_vo, Q_vv, Q_oo, Q_vvoo, No, Nv);
  singles_three_index_terms(d_vo, G_vooo, G_vvvo, Z, t, A, Q_oooo, Q_vooo, Q_vvoo, Q_oo, Q_vo, Q_vv,
                            No, Nv);
  // The part quadratic in the doubles (CCD form) into A.
  quadratic_vvoo(A, T, Z, T, 0.0, Q_oooo, Q_vvoo, Q_oo, Q_vv, No, Nv);
  cc_two_singles_terms(Z, t, t, 0, A, Q_oo, Q_vo, Q_oooo, No, Nv);
  combine(G_vvoo, A, 1.0, 1.0, No, Nv, 1);
  ten_symmetrize_vvoo_baji(G_vvoo, No, Nv, 0);
  free_scratch(A, Q_oo, Q_vo, Q_vv, Q_oooo, Q_vooo, Q_vvoo);
  tim_section("CCSD D.M.", '+');
  tim_section("CCSD D.M.", 'r');
}

void cc_density_ccsdsd(const char* d_oo, const char* d_vo, const char* d_vv, const char* G_oooo,
                       const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                       const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                       const char* u, const char* U, const char* v, const char* V,
                       const char* A, const char* Q_oooo, const char* Q_vooo,
                       const char* Q_vvoo, const char* Q_oo, const char* Q_vo, const char* Q_vv,
                       int32_t No, int32_t Nv) {
  size_scratch(A, Q_oo, Q_vo, Q_vv, Q_oooo, Q_vooo, Q_vvoo, No, Nv);
  // The CCSD density terms with (z, Z) -> (v, V) and (t, T) -> (u, U), each
  // as a symmetric pair, without the normalisation terms.
  ten_contract_voo_ai_aj(d_oo, v, u, -1.0, 0.0, No, Nv);
  ten_contract_voo_ai_aj(d_oo, u, v, -1.0, 1.0, No, Nv);
  ten_contract_vvo_ai_bi(d_vv, v, u, 1.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(d_vv, u, v, 1.0, 1.0, No, Nv);
  ten_product_vvoo_ai_bj(G_vvoo, v, u, 1.0, 0.0, No, Nv, 1);
  ten_product_vvoo_ai_bj(G_vvoo, u, v, 1.0, 1.0, No, Nv, 1);
  ten_product_vvoo_ai_bj(G_vovo, v, u, -0.5, 0.0, No, Nv, -1);
  ten_product_vvoo_ai_bj(G_vovo, u, v, -0.5, 1.0, No, Nv, -1);
  ten_contract_vvoo_abij_bj(V, u, d_vo, 2.0, 0.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(U, v, d_vo, 2.0, 1.0, No, Nv, -2);
  ten_contract_vvvoo_abji_cj(G_vvvo, V, u, 2.0, 0.0, No, Nv);
  ten_contract_vvvoo_abji_cj(G_vvvo, U, v, 2.0, 1.0, No, Nv);
  ten_contract_vvooo_acjk_ci(G_vooo, V, u, -2.0, 0.0, No, Nv, -2);
  ten_contract_vvooo_acjk_ci(G_vooo, U, v, -2.0, 1.0, No, Nv, -2);
  ten_contract_vvooo_abik_abjk(V, U, d_oo, -1.0, 1.0, No, Nv);
  ten_contract_vvooo_abik_abjk(U, V, d_oo, -1.0, 1.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(V, U, d_vv, 1.0, 1.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(U, V, d_vv, 1.0, 1.0, No, Nv);
  ten_contract_vvoooo_abkl_abij(G_oooo, V, U, 0.5, 0.0, No, Nv, -2);
  ten_contract_vvoooo_abkl_abij(G_oooo, U, V, 0.5, 1.0, No, Nv, -2);
  if (G_vvvv != nullptr) {
    ten_contract_vvvvoo_abij_cdij(G_vvvv, V, U, 0.5, 0.0, No, Nv);
    ten_contract_vvvvoo_abij_cdij(G_vvvv, U, V, 0.5, 1.0, No, Nv);
  }
  for (const auto& [pre_x, pre_y] : {std::pair{1, 2}, std::pair{-1, -2}})
    for (const auto& [X, Y] : {std::pair{V, U}, std::pair{U, V}})
      ten_contract_vvvooo_acik_cbkj(G_vovo, X, Y, -1.0, 1.0, No, Nv, -1, pre_x, pre_y);
  ten_contract_vvvooo_acik_cbkj(G_vvoo, V, U, 1.0, 1.0, No, Nv, 1, 2, 2);
  ten_contract_vvvooo_acik_cbkj(G_vvoo, U, V, 1.0, 1.0, No, Nv, 1, 2, 2);

  // A = T - 2 t t; the terms the CCSD density builds through its A, once
  // with (u, A) and once with (t, U).
  combine(A, T, 1.0, 0.0, No, Nv, 0);
  ten_product_vvoo_ai_bj(A, t, t, -1.0, 1.0, No, Nv, 1);
  singles_vvoo_terms(G_vvoo, v, u, A, Q_vo, Q_vv, Q_oo, Q_vvoo, No, Nv);
  singles_vvoo_terms(G_vvoo, v, t, U, Q_vo, Q_vv, Q_oo, Q_vvoo, No, Nv);
  singles_three_index_terms(d_vo, G_vooo, G_vvvo, V, u, A, Q_oooo, Q_vooo, Q_vvoo, Q_oo, Q_vo, Q_vv,
                            No, Nv);
  singles_three_index_terms(d_vo, G_vooo, G_vvvo, V, t, U, Q_oooo, Q_vooo, Q_vvoo, Q_oo, Q_vo, Q_vv,
                            No, Nv);
  // Quadratic in the doubles, into A: (T, V) applied to U, (U, V) to T.
  quadratic_vvoo(A, T, V, U, 0.0, Q_oooo, Q_vvoo, Q_oo, Q_vv, No, Nv);
  quadratic_vvoo(A, U, V, T, 1.0, Q_oooo, Q_vvoo, Q_oo, Q_vv, No, Nv);
  cc_two_singles_linear_terms(V, t, u, A, Q_oo, Q_vo, Q_oooo, No, Nv);
  combine(G_vvoo, A, 1.0, 1.0, No, Nv, 1);
  ten_symmetrize_vvoo_baji(G_vvoo, No, Nv, 0);
  free_scratch(A, Q_oo, Q_vo, Q_vv, Q_oooo, Q_vooo, Q_vvoo);
}

void cc_response_rhs_ccsdsd(const char* Fvo, const char* Rvooo, const char* Rvvoo,
                            const char* Rvvvo, const char* Yvo, const char* Yvvoo, const char* t,
                            const char* u, const char* U, const char* v, const char* V,
                            const char* Qoooo, const char* Qvooo, const char* Qvvoo,
                            const char* Qoo, const char* Qvo, const char* Qvv, int32_t No,
                            int32_t Nv) {
  size_scratch(nullptr, Qoo, Qvo, Qvv, Qoooo, Qvooo, Qvvoo, No, Nv);
  // The left-product groups with (u, U) in the place of (T1, A) and (v, V)
  // in the place of the left vector.
  cc_left_energy_terms(Fvo, Rvvoo, u, v, U, Yvo, 0.0, Yvvoo, 0.0, Qoo, Qvv, Qvo, No, Nv);
  cc_left_singles_terms(Fvo, Rvooo, Rvvvo, u, V, U, Yvo, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo, No,
                        Nv);
  cc_left_doubles_terms(Fvo, Rvooo, Rvvvo, u, V, Yvvoo, Qoo, Qvv, Qvo, Qoooo, Qvooo, Qvvoo, No,
                        Nv);
  ten_symmetrize_vvoo_baji(Yvvoo, No, Nv, 0);
  ten_contract_vvoo_abij_bj(Yvvoo, t, Yvo, -2.0, 1.0, No, Nv, -2);
  // Bilinear in U and V through the (vv|oo) integrals.
  cc_doubles_quadratic_block(Rvvoo, U, V, Yvvoo, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  cc_doubles_quadratic_block(V, U, Rvvoo, Yvvoo, Qoo, Qvv, Qoooo, Qvvoo, No, Nv);
  // Two singles on V or on the integrals, one of them u.
  cc_left_two_singles_group(V, t, t, 0, u, Rvvoo, Yvo, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  cc_left_two_singles_group(V, t, u, 1, t, Rvvoo, Yvo, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  cc_left_two_singles_group(Rvvoo, t, t, 0, u, V, Yvo, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  cc_left_two_singles_group(Rvvoo, t, u, 1, t, V, Yvo, Qoo, Qvo, Qoooo, Qvooo, No, Nv);
  ten_symmetrize_vvoo_baji(Yvvoo, No, Nv, 0);
  free_scratch(nullptr, Qoo, Qvo, Qvv, Qoooo, Qvooo, Qvvoo);
}

}  // namespace kelvane
