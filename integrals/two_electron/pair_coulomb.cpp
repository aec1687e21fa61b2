// Coulomb interaction of primitive-pair lists, with first and second
// derivatives with respect to the four centres.
//
// For records p and q with X = P_p - P_q the Hermite Coulomb table R_pq is
// built from the Boys values of exponent alpha = p_p p_q / (p_p + p_q) and
// prefactor K_p K_q / (2 pi^(5/2)); the interaction of Lambda_k of p with
// Lambda_k' of q is (-1)^|k'| R_pq(k + k'). The sign (-1)^|k'| is applied by
// flipping the odd orders of q's vectors once per outer record: q's sources
// before the inner loop, q's received potentials (which start from zero, or
// keep what they held, since flipping twice restores them) around it.
#include "integrals/two_electron/pair_coulomb.h"

#include <cmath>
#include <cstdio>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_scratch.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t hlen(int L) { return L < 0 ? 0 : prim_hermite_length(L); }

// Dot product of two packed Hermite vectors of order L.
inline double hermite_dot(const double* a, const double* b, int L) {
  if (L < 0) return 0.0;
  if (L <= kCartesianMaxOrder) return prim_hermite_dot_kernels[L](a, b);
  return vec_dot(a, b, prim_hermite_length(L));
}

// The kernels flip signs inside the outer list while reading the inner one:
// one list passed as both arguments (or two lists sharing records or
// storage) would read half-flipped densities and give wrong potentials.
void require_distinct_lists(const char* kernel, const PrimitivePair* P, const PrimitivePair* Q, int32_t count_p,
                            int32_t count_q) {
  const bool records_overlap = P < Q + count_q && Q < P + count_p;
  if (records_overlap || P[0].first_area == Q[0].first_area) {
    std::printf("\n %s: the two primitive-pair lists are one list;"
                " the diagonal atom pair needs a separately built copy\n",
                kernel);
    run_fatal_stop();
  }
}

// Boys values and Hermite Coulomb table of one record pair.
struct CoulombScratch : HermiteCoulombScratch {
  // Builds R for the record pair at the given order; false when screened out.
  bool build(const PrimitivePair& p, const PrimitivePair& q, int order, double threshold) {
    const double pp = p.exponent_sum;
    const double pq = q.exponent_sum;
    const double alpha = pp * pq / (pp + pq);
    const double KK = p.prefactor * q.prefactor;
    if (threshold > std::fabs(std::sqrt(alpha) * p.prefactor * q.prefactor)) return false;
    const double X[3] = {p.centre[0] - q.centre[0], p.centre[1] - q.centre[1], p.centre[2] - q.centre[2]};
    const double R2 = X[0] * X[0] + X[1] * X[1] + X[2] * X[2];
    prim_boys_function(boys, R2, alpha, KK * kEriInvTwoPi52, order);
    prim_hermite_coulomb_table(R, boys, X, order);
    return true;
  }
};

// Flips the odd orders of vectors first .. first + count - 1 of an area, order L.
void flip_vectors(double* area, int64_t n, int first, int count, int L) {
  for (int j = first; j < first + count; ++j) prim_hermite_parity_flip(area + j * n, L);
}

void clear_second_areas(PrimitivePair* list, int32_t count, int vectors) {
  for (int32_t k = 0; k < count; ++k) vec_fill(list[k].second_area, 0.0, vectors * hlen(list[k].max_order));
}

void pair_list_coulomb(const char* kernel, PrimitivePair* P, PrimitivePair* Q, int32_t count_p, int32_t count_q,
                       int32_t sets, bool both, double threshold) {
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists(kernel, P, Q, count_p, count_q);
  CoulombScratch w;
  for (int32_t iq = 0; iq < count_q; ++iq) {
    PrimitivePair& q = Q[iq];
    const int Lq = q.max_order;
    const int64_t nq = hlen(Lq);
    flip_vectors(q.first_area, nq, 0, sets, Lq);
    if (both) flip_vectors(q.second_area, nq, 0, sets, Lq);
    for (int32_t ip = 0; ip < count_p; ++ip) {
      PrimitivePair& p = P[ip];
      const int Lp = p.max_order;
      const int64_t np = hlen(Lp);
      if (!w.build(p, q, Lp + Lq, threshold)) continue;
      if (Lp + Lq == 0) {  // s-type pair of pairs: R(0,0,0) alone
        const double R0 = w.R[0];
        for (int s = 0; s < sets; ++s) p.second_area[s] += q.first_area[s] * R0;
        if (both)
          for (int s = 0; s < sets; ++s) q.second_area[s] += p.first_area[s] * R0;
        continue;
      }
      for (int s = 0; s < sets; ++s) w.gather(p.second_area + s * np, q.first_area + s * nq, np, nq);
      if (both)
        for (int s = 0; s < sets; ++s) w.gather(q.second_area + s * nq, p.first_area + s * np, nq, np);
    }
    flip_vectors(q.first_area, nq, 0, sets, Lq);
    if (both) flip_vectors(q.second_area, nq, 0, sets, Lq);
  }
}

// Record-pair loop of the derivative kernels on lists of extra order e:
// first areas hold the density (orders up to L - e) and, from vector 1, its
// six first derivatives (orders up to L - e + 1). P always receives the
// potential of Q's density in vector 0; plain_q adds the potential of P's
// density to Q; cross_p (cross_q) adds to vectors 1-6 of P (Q) the
// potentials of the other list's six derivative densities (orders up to
// L - 1). The R table of a record pair has order L_p + L_q - e.
void derivative_coulomb_loop(PrimitivePair* P, PrimitivePair* Q, int32_t count_p, int32_t count_q, int e,
                             bool plain_q, bool cross_p, bool cross_q, double threshold) {
  CoulombScratch w;
  for (int32_t iq = 0; iq < count_q; ++iq) {
    PrimitivePair& q = Q[iq];
    const int Lq = q.max_order;
    const int64_t nq = hlen(Lq), nq1 = hlen(Lq - 1);
    const int64_t nq_density = hlen(Lq - e), nq_derivative = hlen(Lq - e + 1);
    flip_vectors(q.first_area, nq, 0, 1, Lq - e);
    if (cross_p) flip_vectors(q.first_area, nq, 1, 6, Lq - e + 1);
    for (int32_t ip = 0; ip < count_p; ++ip) {
      PrimitivePair& p = P[ip];
      const int Lp = p.max_order;
      const int64_t np = hlen(Lp), np1 = hlen(Lp - 1);
      if (!w.build(p, q, Lp + Lq - e, threshold)) continue;
      w.gather(p.second_area, q.first_area, np, nq_density);
      if (cross_p)
        for (int j = 1; j <= 6; ++j) w.gather(p.second_area + j * np, q.first_area + j * nq, np1, nq_derivative);
      if (plain_q) w.gather(q.second_area, p.first_area, nq, hlen(Lp - e));
      if (cross_q)
        for (int j = 1; j <= 6; ++j) w.gather(q.second_area + j * nq, p.first_area + j * np, nq1, hlen(Lp - e + 1));
    }
    flip_vectors(q.first_area, nq, 0, 1, Lq - e);
    if (cross_p) flip_vectors(q.first_area, nq, 1, 6, Lq - e + 1);
    if (plain_q) flip_vectors(q.second_area, nq, 0, 1, Lq);
    if (cross_q) flip_vectors(q.second_area, nq, 1, 6, Lq - 1);
  }
}

// Slot of the cross second derivative of P coordinate j (A_x..B_z) and Q
// coordinate k (C_x..D_z) in the QuartetHessian layout.
int cross_slot(int j, int k) {
  const int base = j < 3 ? (k < 3 ? 33 : 51) : (k < 3 ? 42 : 60);
  return base + 3 * (k % 3) + j % 3;
}

// Second derivatives of one list's centres from its potential 0 and its 21
// second-derivative densities (vectors 7-27): AA, BB and AB slots.
void contract_own_hessian(double* out, const PrimitivePair* list, int32_t count, int aa, int bb, int ab) {
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = hlen(L);
    for (int j = 0; j < 6; ++j) out[aa + j] += hermite_dot(r.second_area, r.first_area + (7 + j) * n, L);
    for (int j = 0; j < 6; ++j) out[bb + j] += hermite_dot(r.second_area, r.first_area + (13 + j) * n, L);
    for (int j = 0; j < 9; ++j) out[ab + j] += hermite_dot(r.second_area, r.first_area + (19 + j) * n, L);
  }
}

// Cross second derivatives from the potentials 1-6 a list received and its
// own first-derivative densities 1-6; own_is_p says whose coordinates the
// densities carry.
void contract_cross_hessian(double* out, const PrimitivePair* list, int32_t count, bool own_is_p) {
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = hlen(L);
    for (int other = 0; other < 6; ++other)
      for (int own = 0; own < 6; ++own) {
        const double v = hermite_dot(r.second_area + (1 + other) * n, r.first_area + (1 + own) * n, L - 1);
        out[own_is_p ? cross_slot(own, other) : cross_slot(other, own)] += v;
      }
  }
}

}  // namespace

void eri_pair_list_coulomb(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                           int32_t sets, int32_t same_pair, double threshold) {
  pair_list_coulomb("eri_pair_list_coulomb", list_p, list_q, count_p, count_q, sets, same_pair == 0, threshold);
}

void eri_pair_list_coulomb_mutual(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                                  int32_t sets, int32_t different_pairs, double threshold) {
  pair_list_coulomb("eri_pair_list_coulomb_mutual", list_p, list_q, count_p, count_q, sets, different_pairs != 0,
                    threshold);
}

void eri_pair_list_coulomb_gradient(double* out, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                    int32_t count_q, int32_t different_pairs, double threshold) {
  vec_fill(out, 0.0, 12);
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists("eri_pair_list_coulomb_gradient", list_p, list_q, count_p, count_q);
  const bool both = different_pairs != 0;
  clear_second_areas(list_p, count_p, 1);
  clear_second_areas(list_q, count_q, 1);
  derivative_coulomb_loop(list_p, list_q, count_p, count_q, 1, both, false, false, threshold);
  if (both)
    for (int32_t k = 0; k < count_q; ++k) {
      const PrimitivePair& q = list_q[k];
      const int64_t n = hlen(q.max_order);
      for (int j = 0; j < 6; ++j) out[6 + j] += hermite_dot(q.second_area, q.first_area + (j + 1) * n, q.max_order);
    }
  for (int32_t k = 0; k < count_p; ++k) {
    const PrimitivePair& p = list_p[k];
    const int64_t n = hlen(p.max_order);
    for (int j = 0; j < 6; ++j) out[j] += hermite_dot(p.second_area, p.first_area + (j + 1) * n, p.max_order);
  }
}

void eri_pair_list_coulomb_derivative_potentials(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                                 int32_t count_q, double threshold) {
  clear_second_areas(list_p, count_p, 7);
  clear_second_areas(list_q, count_q, 7);
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists("eri_pair_list_coulomb_derivative_potentials", list_p, list_q, count_p, count_q);
  derivative_coulomb_loop(list_p, list_q, count_p, count_q, 1, true, true, true, threshold);
}

void eri_pair_list_coulomb_hessian(double* out, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                   int32_t count_q, double threshold) {
  vec_fill(out, 0.0, 78);
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists("eri_pair_list_coulomb_hessian", list_p, list_q, count_p, count_q);
  clear_second_areas(list_p, count_p, 7);
  clear_second_areas(list_q, count_q, 7);
  int64_t size_p = 0, size_q = 0;
  for (int32_t k = 0; k < count_p; ++k) size_p += hlen(list_p[k].max_order - 1);
  for (int32_t k = 0; k < count_q; ++k) size_q += hlen(list_q[k].max_order - 1);
  // The cross term (derivative density of P | derivative density of Q) is
  // contracted on the list with fewer potential entries.
  const bool q_receives = size_q < size_p;
  derivative_coulomb_loop(list_p, list_q, count_p, count_q, 2, true, !q_receives, q_receives, threshold);
  contract_own_hessian(out, list_p, count_p, 0, 6, 24);
  if (!q_receives) contract_cross_hessian(out, list_p, count_p, true);
  contract_own_hessian(out, list_q, count_q, 12, 18, 69);
  if (q_receives) contract_cross_hessian(out, list_q, count_q, false);
}

}  // namespace kelvane
