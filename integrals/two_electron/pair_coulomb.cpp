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

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_lanes.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_scratch.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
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

// The screen of a record pair and the arguments of its Boys values: false
// when screened out, else P - Q in X, its square R2, the reduced exponent
// alpha and the prefactor c.
inline bool record_pair_arguments(const PrimitivePair& p, const PrimitivePair& q, double threshold, double* X,
                                  double* R2, double* alpha, double* c) {
  const double pp = p.exponent_sum;
  const double pq = q.exponent_sum;
  const double a = pp * pq / (pp + pq);
  if (threshold > std::fabs(std::sqrt(a) * p.prefactor * q.prefactor)) return false;
  for (int k = 0; k < 3; ++k) X[k] = p.centre[k] - q.centre[k];
  *R2 = X[0] * X[0] + X[1] * X[1] + X[2] * X[2];
  *alpha = a;
  *c = p.prefactor * q.prefactor * kEriInvTwoPi52;
  return true;
}

// Boys values and Hermite Coulomb table of one record pair.
struct CoulombScratch : HermiteCoulombScratch {
  // Builds R for the record pair at the given order; false when screened out.
  bool build(const PrimitivePair& p, const PrimitivePair& q, int order, double threshold) {
    double X[3], R2, alpha, c;
    if (!record_pair_arguments(p, q, threshold, X, &R2, &alpha, &c)) return false;
    prim_boys_function(boys, R2, alpha, c, order);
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

// An s-type pair of pairs: R(0,0,0) alone, each set's potential one product.
inline void add_s_pair(PrimitivePair& p, PrimitivePair& q, double R0, int sets, bool both) {
  for (int s = 0; s < sets; ++s) p.second_area[s] += q.first_area[s] * R0;
  if (both)
    for (int s = 0; s < sets; ++s) q.second_area[s] += p.first_area[s] * R0;
}

// The record-pair loop as first written: one pair at a time, one Boys call
// and one gather per density set. The batched loop below gives its bits.
void pair_list_coulomb_reference(const char* kernel, PrimitivePair* P, PrimitivePair* Q, int32_t count_p, int32_t count_q,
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
      if (Lp + Lq == 0) {
        add_s_pair(p, q, w.R[0], sets, both);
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

// Columns of the records of P and the per-outer-record arrays of the batched
// loop: one pool block per call, nothing taken per record pair.
struct CoulombColumns {
  double* block;
  // P's records as columns, grouped by order (ascending, list order inside
  // a group): position i holds record record[i], record k sits at position[k]
  double *exponent, *prefactor, *x, *y, *z;
  int32_t *record, *position;
  int32_t order_list[41];  // the orders P holds, ascending
  int32_t group_start[42];  // positions of order order_list[g]: group_start[g] .. group_start[g + 1] - 1
  int orders = 0;
  double* alpha;      // p_p p_q / (p_p + p_q) by position
  int32_t* keep;      // 1 by position where the record pair passes the screen
  int32_t* kept;      // the kept records of P, in list order
  int32_t* sel;       // position of each Boys row
  int32_t* row;       // Boys row of each kept record of P
  double *R2, *s, *c;  // Boys arguments by row (by position in the default arithmetic's loop)
  double* X;          // P_p - P_q likewise
  double* boys;       // kBoysRow values per row
  static constexpr int64_t kBoysRow = 41;

  explicit CoulombColumns(const PrimitivePair* P, int32_t n) {
    const int64_t m = n;
    // doubles: 12 columns and the Boys rows, the row columns eight longer
    // (room for whole vectors); then six int arrays of m + 9
    const int64_t rm = m + kHermiteLanes;
    block = mem_take<double>(6 * m + 6 * rm + m * kBoysRow + 3 * (rm + 1));
    exponent = block;
    prefactor = exponent + m;
    x = prefactor + m;
    y = x + m;
    z = y + m;
    alpha = z + m;
    R2 = alpha + m;
    s = R2 + rm;
    c = s + rm;
    X = c + rm;
    boys = X + 3 * rm;
    record = reinterpret_cast<int32_t*>(boys + kBoysRow * m);
    position = record + (rm + 1);
    keep = position + (rm + 1);
    kept = keep + (rm + 1);
    sel = kept + (rm + 1);
    row = sel + (rm + 1);
    int32_t per_order[41] = {};
    for (int32_t k = 0; k < n; ++k) ++per_order[P[k].max_order];
    int32_t at = 0;
    for (int L = 0; L <= 40; ++L) {
      if (per_order[L] == 0) continue;
      order_list[orders] = L;
      group_start[orders++] = at;
      for (int32_t k = 0; k < n; ++k)
        if (P[k].max_order == L) {
          record[at] = k;
          position[k] = at++;
        }
    }
    group_start[orders] = at;
    for (int32_t i = 0; i < n; ++i) {
      const PrimitivePair& r = P[record[i]];
      exponent[i] = r.exponent_sum;
      prefactor[i] = r.prefactor;
      x[i] = r.centre[0];
      y[i] = r.centre[1];
      z[i] = r.centre[2];
    }
  }
  ~CoulombColumns() { mem_release(block); }
  CoulombColumns(const CoulombColumns&) = delete;
  CoulombColumns& operator=(const CoulombColumns&) = delete;
};

// The screen of CoulombScratch::build for every record of P against one of
// Q: the same operations in the same order, the comparison negated (a NaN
// estimate keeps the pair, as there).
inline void screen_rows(const CoulombColumns& w, int32_t k, int32_t n, double pq, double Kq, double threshold) {
  for (; k < n; ++k) {
    const double pp = w.exponent[k];
    const double a = pp * pq / (pp + pq);
    w.alpha[k] = a;
    w.keep[k] = !(threshold > std::fabs(std::sqrt(a) * w.prefactor[k] * Kq));
  }
}

void screen_generic(const CoulombColumns& w, int32_t n, double pq, double Kq, double threshold) {
  screen_rows(w, 0, n, pq, Kq, threshold);
}

[[gnu::target("avx2")]] void screen_avx2(const CoulombColumns& w, int32_t n, double pq, double Kq,
                                         double threshold) {
  const __m256d vq = _mm256_set1_pd(pq), vK = _mm256_set1_pd(Kq), vt = _mm256_set1_pd(threshold);
  const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  int32_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d pp = _mm256_loadu_pd(w.exponent + k);
    const __m256d a = _mm256_div_pd(_mm256_mul_pd(pp, vq), _mm256_add_pd(pp, vq));
    _mm256_storeu_pd(w.alpha + k, a);
    const __m256d e =
        _mm256_and_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_sqrt_pd(a), _mm256_loadu_pd(w.prefactor + k)), vK), abs_mask);
    const int skip = _mm256_movemask_pd(_mm256_cmp_pd(vt, e, _CMP_GT_OQ));
    for (int r = 0; r < 4; ++r) w.keep[k + r] = !((skip >> r) & 1);
  }
  screen_rows(w, k, n, pq, Kq, threshold);
}

// Appends to the Boys rows from `rows` on the records of order group g that
// passed the screen (list order): their positions, P_p - P_q, R2, alpha and
// c = K_p K_q / (2 pi^(5/2)) as CoulombScratch::build forms them (the
// columns in locals: the stores cannot change them). Returns the new count.
inline int32_t group_rows(const CoulombColumns& w, int g, const PrimitivePair& q, int32_t rows) {
  const double qx = q.centre[0], qy = q.centre[1], qz = q.centre[2], Kq = q.prefactor;
  int32_t* __restrict sel = w.sel;
  double* __restrict X = w.X;
  double* __restrict arg_R2 = w.R2;
  double* __restrict arg_s = w.s;
  double* __restrict arg_c = w.c;
  const int32_t* __restrict keep = w.keep;
  const double *__restrict x = w.x, *__restrict y = w.y, *__restrict z = w.z;
  const double *__restrict alpha = w.alpha, *__restrict prefactor = w.prefactor;
  const int32_t first = rows;
  for (int32_t i = w.group_start[g]; i < w.group_start[g + 1]; ++i) {
    sel[rows] = i;
    rows += keep[i];
  }
  for (int32_t r = first; r < rows; ++r) {
    const int32_t i = sel[r];
    const double X0 = x[i] - qx, X1 = y[i] - qy, X2 = z[i] - qz;
    X[3 * r] = X0;
    X[3 * r + 1] = X1;
    X[3 * r + 2] = X2;
    arg_R2[r] = X0 * X0 + X1 * X1 + X2 * X2;
    arg_s[r] = alpha[i];
    const double KK = prefactor[i] * Kq;
    arg_c[r] = KK * kEriInvTwoPi52;
  }
  return rows;
}

using ScreenKernel = void (*)(const CoulombColumns&, int32_t, double, double, double);
ScreenKernel screen_kernel() { return RT_CPU_SUPPORTS("avx2") ? screen_avx2 : screen_generic; }

// The screen and the Boys arguments of the default arithmetic's loop, by
// position (every record of P in place): P_p - P_q, R2, alpha and
// c = K_p K_q / (2 pi^(5/2)) as CoulombScratch::build forms them where the
// record pair passes the screen (as screen_rows takes it: the same
// operations in every form), zeros in c, R2 and P_p - P_q where it does not
// (its Boys values, table and products are then zeros); keep[i] 1 where it
// passes. Returns the number that pass.
int32_t screen_positions_from(const CoulombColumns& w, const PrimitivePair& q, double threshold, int32_t from) {
  const double pq = q.exponent_sum, Kq = q.prefactor;
  const double qx = q.centre[0], qy = q.centre[1], qz = q.centre[2];
  int32_t* __restrict keep = w.keep;
  double* __restrict X = w.X;
  double* __restrict arg_R2 = w.R2;
  double* __restrict arg_s = w.s;
  double* __restrict arg_c = w.c;
  const double *__restrict x = w.x, *__restrict y = w.y, *__restrict z = w.z;
  const double *__restrict exponent = w.exponent, *__restrict prefactor = w.prefactor;
  const int32_t n = w.group_start[w.orders];
  int32_t kept = 0;
  for (int32_t i = from; i < n; ++i) {
    const double pp = exponent[i];
    const double a = pp * pq / (pp + pq);
    const bool pass = !(threshold > std::fabs(std::sqrt(a) * prefactor[i] * Kq));
    const double X0 = x[i] - qx, X1 = y[i] - qy, X2 = z[i] - qz;
    X[3 * i] = pass ? X0 : 0.0;
    X[3 * i + 1] = pass ? X1 : 0.0;
    X[3 * i + 2] = pass ? X2 : 0.0;
    arg_R2[i] = pass ? X0 * X0 + X1 * X1 + X2 * X2 : 0.0;
    arg_s[i] = a;
    const double KK = prefactor[i] * Kq;
    arg_c[i] = pass ? KK * kEriInvTwoPi52 : 0.0;
    keep[i] = pass;
    kept += pass;
  }
  return kept;
}

int32_t screen_positions_plain(const CoulombColumns& w, const PrimitivePair& q, double threshold) {
  return screen_positions_from(w, q, threshold, 0);
}

// Four positions at a time, the rest in the plain form. The square root of
// the screen is skipped where u = alpha (K_p K_q)^2 against threshold^2
// decides all four lanes for sure (as in the AVX-512 form); every value
// stored is the plain form's operation on the same operands.
[[gnu::target("avx2")]] int32_t screen_positions_avx2(const CoulombColumns& w, const PrimitivePair& q,
                                                      double threshold) {
  const __m256d vq = _mm256_set1_pd(q.exponent_sum), vK = _mm256_set1_pd(q.prefactor), vt = _mm256_set1_pd(threshold);
  const __m256d qx = _mm256_set1_pd(q.centre[0]), qy = _mm256_set1_pd(q.centre[1]), qz = _mm256_set1_pd(q.centre[2]);
  const __m256d inverse = _mm256_set1_pd(kEriInvTwoPi52);
  const bool shortcut = threshold >= 0x1p-480 && threshold <= 0x1p+480;
  const __m256d t2 = _mm256_set1_pd(threshold * threshold);
  const __m256d low = _mm256_mul_pd(t2, _mm256_set1_pd(1.0 - 0x1p-46));
  const __m256d high = _mm256_mul_pd(t2, _mm256_set1_pd(1.0 + 0x1p-46));
  const __m256d huge = _mm256_set1_pd(0x1p+1000);
  const __m256d abs_mask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  const double *__restrict exponent = w.exponent, *__restrict prefactor = w.prefactor;
  const double *__restrict x = w.x, *__restrict y = w.y, *__restrict z = w.z;
  int32_t* __restrict keep_at = w.keep;
  double *__restrict arg_R2 = w.R2, *__restrict arg_s = w.s, *__restrict arg_c = w.c, *__restrict X = w.X;
  const int32_t n = w.group_start[w.orders];
  int32_t kept = 0, i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d pp = _mm256_loadu_pd(exponent + i);
    const __m256d Kp = _mm256_loadu_pd(prefactor + i);
    const __m256d a = _mm256_div_pd(_mm256_mul_pd(pp, vq), _mm256_add_pd(pp, vq));
    const __m256d KK = _mm256_mul_pd(Kp, vK);
    __m256d keep;
    bool decided = false;
    if (shortcut) {
      const __m256d u = _mm256_mul_pd(a, _mm256_mul_pd(KK, KK));
      const __m256d above = _mm256_and_pd(_mm256_cmp_pd(u, high, _CMP_GT_OQ), _mm256_cmp_pd(u, huge, _CMP_LT_OQ));
      const __m256d below = _mm256_cmp_pd(u, low, _CMP_LT_OQ);
      keep = above;
      decided = _mm256_movemask_pd(_mm256_or_pd(above, below)) == 0xf;
    }
    if (!decided) {
      // !(threshold > |sqrt(alpha) K_p K_q|), a NaN estimate kept
      const __m256d e = _mm256_and_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_sqrt_pd(a), Kp), vK), abs_mask);
      keep = _mm256_cmp_pd(vt, e, _CMP_NGT_UQ);
    }
    const __m256d X0 = _mm256_and_pd(keep, _mm256_sub_pd(_mm256_loadu_pd(x + i), qx));
    const __m256d X1 = _mm256_and_pd(keep, _mm256_sub_pd(_mm256_loadu_pd(y + i), qy));
    const __m256d X2 = _mm256_and_pd(keep, _mm256_sub_pd(_mm256_loadu_pd(z + i), qz));
    const __m256d R2 =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(X0, X0), _mm256_mul_pd(X1, X1)), _mm256_mul_pd(X2, X2));
    _mm256_storeu_pd(arg_R2 + i, R2);
    _mm256_storeu_pd(arg_s + i, a);
    _mm256_storeu_pd(arg_c + i, _mm256_and_pd(keep, _mm256_mul_pd(KK, inverse)));
    // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3: lane permutes and blends
    double* out = X + 3 * int64_t{i};
    _mm256_storeu_pd(out, _mm256_blend_pd(_mm256_blend_pd(_mm256_permute4x64_pd(X0, _MM_SHUFFLE(1, 0, 0, 0)),
                                                          _mm256_permute4x64_pd(X1, _MM_SHUFFLE(0, 0, 0, 0)), 0x2),
                                          _mm256_permute4x64_pd(X2, _MM_SHUFFLE(0, 0, 0, 0)), 0x4));
    _mm256_storeu_pd(out + 4,
                     _mm256_blend_pd(_mm256_blend_pd(_mm256_permute4x64_pd(X1, _MM_SHUFFLE(2, 2, 1, 1)),
                                                     _mm256_permute4x64_pd(X2, _MM_SHUFFLE(1, 1, 1, 1)), 0x2),
                                     X0, 0x4));
    _mm256_storeu_pd(out + 8,
                     _mm256_blend_pd(_mm256_blend_pd(_mm256_permute4x64_pd(X2, _MM_SHUFFLE(3, 3, 2, 2)),
                                                     _mm256_permute4x64_pd(X0, _MM_SHUFFLE(3, 3, 3, 3)), 0x2),
                                     _mm256_permute4x64_pd(X1, _MM_SHUFFLE(3, 3, 3, 3)), 0x4));
    const int bits = _mm256_movemask_pd(keep);
    for (int r = 0; r < 4; ++r) keep_at[i + r] = (bits >> r) & 1;
    kept += __builtin_popcount(bits);
  }
  return kept + screen_positions_from(w, q, threshold, i);
}

// GCC 12 starts the AVX-512 square root from an undefined vector and then
// warns that it may be used uninitialized; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The screen's decision for eight positions without the square root where
// it is clear: u = alpha (K_p K_q)^2 against threshold^2 decides when the
// two differ by more than 2^-46 relative (the rounding of either side is
// below 2^-50), with both in the normal range; the other lanes are left to
// the screen's own operations. Bits set in keep: kept for sure; in unsure:
// to be decided.
[[gnu::target("avx512f,avx512dq,avx512vl"), gnu::always_inline]] inline void clear_screen(
    __mmask8* keep, __mmask8* unsure, __mmask8 live, __m512d a, __m512d KK, double threshold) {
  const __m512d t2 = _mm512_set1_pd(threshold * threshold);
  const __m512d u = _mm512_mul_pd(a, _mm512_mul_pd(KK, KK));
  const __m512d low = _mm512_mul_pd(t2, _mm512_set1_pd(1.0 - 0x1p-46));
  const __m512d high = _mm512_mul_pd(t2, _mm512_set1_pd(1.0 + 0x1p-46));
  // u > high (then u is not NaN) and u finite; u < low (t2 is normal)
  const __mmask8 above = _mm512_mask_cmp_pd_mask(live, u, high, _CMP_GT_OQ) &
                         _mm512_cmp_pd_mask(u, _mm512_set1_pd(0x1p+1000), _CMP_LT_OQ);
  const __mmask8 below = _mm512_mask_cmp_pd_mask(live, u, low, _CMP_LT_OQ);
  *keep = above;
  *unsure = static_cast<__mmask8>(live & ~(above | below));
}

// Eight positions at a time (the arrays have room for eight past the last
// position), P_p - P_q put side by side three positions to a vector.
[[gnu::target("avx512f,avx512dq,avx512vl")]] int32_t screen_positions_avx512(const CoulombColumns& w,
                                                                             const PrimitivePair& q,
                                                                             double threshold) {
  const __m512d vq = _mm512_set1_pd(q.exponent_sum), vK = _mm512_set1_pd(q.prefactor), vt = _mm512_set1_pd(threshold);
  const __m512d qx = _mm512_set1_pd(q.centre[0]), qy = _mm512_set1_pd(q.centre[1]), qz = _mm512_set1_pd(q.centre[2]);
  const __m512d inverse = _mm512_set1_pd(kEriInvTwoPi52);
  // positions i..i+7 as x0 y0 z0 x1 .. z7: from (x, y) by two-source
  // permutes, the z entries put in under masks
  const __m512i xy0 = _mm512_setr_epi64(0, 8, 0, 1, 9, 0, 2, 10), z0 = _mm512_setr_epi64(0, 0, 0, 0, 0, 1, 0, 0);
  const __m512i xy1 = _mm512_setr_epi64(0, 3, 11, 0, 4, 12, 0, 5), z1 = _mm512_setr_epi64(2, 0, 0, 3, 0, 0, 4, 0);
  const __m512i xy2 = _mm512_setr_epi64(13, 0, 6, 14, 0, 7, 15, 0), z2 = _mm512_setr_epi64(0, 5, 0, 0, 6, 0, 0, 7);
  // the shortcut needs threshold^2 and its margins in the normal range
  const bool shortcut = threshold >= 0x1p-480 && threshold <= 0x1p+480;
  const double *__restrict exponent = w.exponent, *__restrict prefactor = w.prefactor;
  const double *__restrict x = w.x, *__restrict y = w.y, *__restrict z = w.z;
  int32_t* __restrict keep_at = w.keep;
  double *__restrict arg_R2 = w.R2, *__restrict arg_s = w.s, *__restrict arg_c = w.c, *__restrict X = w.X;
  const int32_t n = w.group_start[w.orders];
  int32_t kept = 0;
  for (int32_t i = 0; i < n; i += kHermiteLanes) {
    const int32_t left = n - i;
    const __mmask8 live = left >= kHermiteLanes ? 0xff : static_cast<__mmask8>((1u << left) - 1);
    const __m512d pp = _mm512_maskz_loadu_pd(live, exponent + i);
    const __m512d Kp = _mm512_maskz_loadu_pd(live, prefactor + i);
    const __m512d a = _mm512_div_pd(_mm512_mul_pd(pp, vq), _mm512_add_pd(pp, vq));
    const __m512d KK = _mm512_mul_pd(Kp, vK);
    __mmask8 keep = 0, unsure = live;
    if (shortcut) clear_screen(&keep, &unsure, live, a, KK, threshold);
    if (unsure) {
      // !(threshold > |sqrt(alpha) K_p K_q|), a NaN estimate kept
      const __m512d e = _mm512_abs_pd(_mm512_mul_pd(_mm512_mul_pd(_mm512_sqrt_pd(a), Kp), vK));
      keep |= _mm512_mask_cmp_pd_mask(unsure, vt, e, _CMP_NGT_UQ);
    }
    const __m512d X0 = _mm512_maskz_sub_pd(keep, _mm512_maskz_loadu_pd(live, x + i), qx);
    const __m512d X1 = _mm512_maskz_sub_pd(keep, _mm512_maskz_loadu_pd(live, y + i), qy);
    const __m512d X2 = _mm512_maskz_sub_pd(keep, _mm512_maskz_loadu_pd(live, z + i), qz);
    const __m512d R2 =
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(X0, X0), _mm512_mul_pd(X1, X1)), _mm512_mul_pd(X2, X2));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keep_at + i), _mm256_maskz_set1_epi32(keep, 1));
    _mm512_storeu_pd(arg_R2 + i, R2);
    _mm512_storeu_pd(arg_s + i, a);
    _mm512_storeu_pd(arg_c + i, _mm512_maskz_mul_pd(keep, KK, inverse));
    double* out = X + 3 * i;
    _mm512_storeu_pd(out, _mm512_mask_permutexvar_pd(_mm512_permutex2var_pd(X0, xy0, X1), 0x24, z0, X2));
    _mm512_storeu_pd(out + 8, _mm512_mask_permutexvar_pd(_mm512_permutex2var_pd(X0, xy1, X1), 0x49, z1, X2));
    _mm512_storeu_pd(out + 16, _mm512_mask_permutexvar_pd(_mm512_permutex2var_pd(X0, xy2, X1), 0x92, z2, X2));
    kept += __builtin_popcount(keep);
  }
  return kept;
}
#pragma GCC diagnostic pop

// Gathers of one shape (count rows, terms terms, `sets` vectors) with the
// fixed kernel looked up once per call and pair of orders up to kCached;
// null kernels and higher orders take the general set gather, which sums
// every value as prim_gather_combine does.
struct ShapeGather {
  static constexpr int kCached = 9;
  const int32_t* index;
  int sets;
  bool looked_up[kCached][kCached] = {};
  HermiteGatherKernel kernel[kCached][kCached] = {};
  void operator()(int L_out, int L_in, double* out, const double* R, const double* coefficients) {
    const int count = prim_hermite_length(L_out), terms = prim_hermite_length(L_in);
    HermiteGatherKernel fixed = nullptr;
    if (L_out < kCached && L_in < kCached) {
      if (!looked_up[L_out][L_in]) {
        kernel[L_out][L_in] = prim_gather_fixed_kernel(index, sets, count, terms, kGatherNoSigns);
        looked_up[L_out][L_in] = true;
      }
      fixed = kernel[L_out][L_in];
    }
    if (fixed != nullptr)
      fixed(out, count, R, coefficients, terms, sets);
    else
      prim_gather_combine_sets(out, count, R, coefficients, terms, sets, index, count, terms);
  }
};

// The record-pair loop with the screen over all of P in one pass, the Boys
// values of the kept pairs of one order in one batch call (bit for bit the
// one-pair function), and the density sets gathered together. Every value
// added takes the operations of the reference loop in its order: the kept
// records are visited in list order.
constexpr int kBoysOrders = 41;

void pair_list_coulomb(const char* kernel, PrimitivePair* P, PrimitivePair* Q, int32_t count_p, int32_t count_q,
                       int32_t sets, bool both, double threshold) {
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists(kernel, P, Q, count_p, count_q);
  static const ScreenKernel screen = screen_kernel();
  CoulombScratch t;
  CoulombColumns w(P, count_p);
  ShapeGather to_p{t.index, sets}, to_q{t.index, sets};  // P receives; Q receives
  for (int32_t iq = 0; iq < count_q; ++iq) {
    PrimitivePair& q = Q[iq];
    const int Lq = q.max_order;
    const int64_t nq = hlen(Lq);
    const double pq = q.exponent_sum, Kq = q.prefactor;
    screen(w, count_p, pq, Kq, threshold);
    int32_t kept = 0;
    {
      int32_t* __restrict kept_at = w.kept;
      const int32_t* __restrict keep = w.keep;
      const int32_t* __restrict position = w.position;
      for (int32_t k = 0; k < count_p; ++k) {
        kept_at[kept] = k;
        kept += keep[position[k]];
      }
    }
    if (kept == 0) continue;
    // Boys rows of the kept records, one batch per order
    int32_t rows = 0;
    const int32_t* __restrict sel = w.sel;
    int32_t* __restrict row = w.row;
    const int32_t* __restrict record = w.record;
    double* __restrict arg_R2 = w.R2;
    double* __restrict arg_s = w.s;
    double* __restrict arg_c = w.c;
    for (int g = 0; g < w.orders; ++g) {
      const int32_t first = rows;
      rows = group_rows(w, g, q, rows);
      for (int32_t r = first; r < rows; ++r) row[record[sel[r]]] = r;
      if (rows > first)
        prim_boys_function_batch(w.boys + first * CoulombColumns::kBoysRow, CoulombColumns::kBoysRow,
                                 arg_R2 + first, arg_s + first, arg_c + first, rows - first, w.order_list[g] + Lq);
    }
    flip_vectors(q.first_area, nq, 0, sets, Lq);
    if (both) flip_vectors(q.second_area, nq, 0, sets, Lq);
    for (int32_t j = 0; j < kept; ++j) {
      PrimitivePair& p = P[w.kept[j]];
      const int Lp = p.max_order;
      const int64_t r = w.row[w.kept[j]];
      prim_hermite_coulomb_table(t.R, w.boys + r * CoulombColumns::kBoysRow, w.X + 3 * r, Lp + Lq);
      if (Lp + Lq == 0) {
        add_s_pair(p, q, t.R[0], sets, both);
        continue;
      }
      to_p(Lp, Lq, p.second_area, t.R, q.first_area);
      if (both) to_q(Lq, Lp, q.second_area, t.R, p.first_area);
    }
    flip_vectors(q.first_area, nq, 0, sets, Lq);
    if (both) flip_vectors(q.second_area, nq, 0, sets, Lq);
  }
}

// The default arithmetic's loop: the records of P of one order (list order)
// sit eight to a block in fixed vector lanes for the whole call, their
// densities copied into lanes once and their potentials summed in lanes
// over every record q, added to their areas at the end. For each q, every
// block takes its Boys values (prim_boys_vector_lanes: every step in the
// lanes, agreeing with the one-pair values to rounding) and its Coulomb
// table lane-major, and both contractions run as products of the lane
// table with q's densities and the block's densities. The record pairs the
// screen drops stay in their lanes with zero Boys values (zero products);
// blocks the screen empties are passed over, so the screen keeps exactly
// the reference's record pairs. q's potentials receive, per lane, the sums
// over the blocks of all groups in turn, reduced over the lanes once per q
// in a fixed tree. Sums run in another order than the reference loop's (no
// fused multiply-adds), identically in every form: the forms differ only in
// the vector width the compiler gives the same lane operations and in how
// the screen's values are formed (the same operations, by vectors in the
// AVX-512 form).
constexpr int kLanes = kHermiteLanes;
constexpr int kLaneSideOrder = 4;  // the largest L of either record taking the lanes
static_assert(2 * kLaneSideOrder <= kHermiteLaneOrders);
constexpr int kLaneSideLength = prim_hermite_length(kLaneSideOrder);
typedef double LaneRow __attribute__((vector_size(8 * kLanes), aligned(8 * kLanes)));

// Lane-table entry (prim_hermite_coulomb_lanes) of the sum of packed Hermite
// positions k and k' (orders up to kLaneSideOrder each).
struct LaneSumEntries {
  int16_t at[kLaneSideLength][kLaneSideLength];
  constexpr LaneSumEntries() : at{} {
    int32_t t[3 * kLaneSideLength] = {};
    eri_generate_cartesian_triples(t, kLaneSideOrder);
    for (int k = 0; k < kLaneSideLength; ++k)
      for (int j = 0; j < kLaneSideLength; ++j) {
        const int a = t[3 * k] + t[3 * j], b = t[3 * k + 1] + t[3 * j + 1], c = t[3 * k + 2] + t[3 * j + 2];
        const int n = a + b + c;
        at[k][j] = static_cast<int16_t>(n * (n + 1) * (n + 2) / 6 + (b + c) * (b + c + 1) / 2 + c);
      }
  }
};
constexpr LaneSumEntries kLaneSums;

// One block of eight records p_j (the lanes past the group's end and those
// the screen dropped hold zero tables) against q, every density set s:
// phi_j,s(k) += sum over k' of rho'_q,s(k') R_j(k + k') (rho' the
// sign-changed densities of q) and, with both, acc_s(k') += sum over k of
// rho_j,s(k) R_j(k + k'), lane by lane.
struct LaneBlock {
  const LaneRow* table;
  const double* q_density;  // sign-changed, n(LQ) per set
  const LaneRow* rho;       // the block's densities, n(LP) per set
  LaneRow* phi;             // the block's potential sums, n(LP) per set
  int sets;
  LaneRow* acc;  // n(LQ) per set, or null (P alone receives)
};

// The body over vectors V of the lanes: the eight lanes as one vector, or
// as halves of four, each a vector of its own (AVX2 has no register of
// eight doubles, and a vector of eight goes through memory half by half
// there); every lane takes the same operations either way.
typedef double LaneHalf __attribute__((vector_size(4 * 8), aligned(4 * 8), may_alias));

template <int LP, int LQ, class V = LaneRow>
[[gnu::always_inline]] inline void lane_block_body(const LaneBlock& b) {
  constexpr int NP = prim_hermite_length(LP), NQ = prim_hermite_length(LQ);
  constexpr int H = kLanes * 8 / static_cast<int>(sizeof(V));  // vectors per lane row
  const V* __restrict T = reinterpret_cast<const V*>(b.table);
  for (int s = 0; s < b.sets; ++s) {
    const double* __restrict rq = b.q_density + s * NQ;
    V* __restrict phi = reinterpret_cast<V*>(b.phi + s * NP);
#pragma GCC unroll 40
    for (int k = 0; k < NP; ++k)
#pragma GCC unroll 2
      for (int h = 0; h < H; ++h) {
        V o = rq[0] * T[H * kLaneSums.at[k][0] + h];
#pragma GCC unroll 40
        for (int j = 1; j < NQ; ++j) o = o + rq[j] * T[H * kLaneSums.at[k][j] + h];
        phi[H * k + h] = phi[H * k + h] + o;
      }
    if (b.acc == nullptr) continue;
    const V* __restrict rho = reinterpret_cast<const V*>(b.rho + s * NP);
    V* __restrict acc = reinterpret_cast<V*>(b.acc + s * NQ);
#pragma GCC unroll 40
    for (int j = 0; j < NQ; ++j)
#pragma GCC unroll 2
      for (int h = 0; h < H; ++h) {
        V a = acc[H * j + h];
#pragma GCC unroll 40
        for (int k = 0; k < NP; ++k) a = a + rho[H * k + h] * T[H * kLaneSums.at[k][j] + h];
        acc[H * j + h] = a;
      }
  }
}

using LaneBlockKernel = void (*)(const LaneBlock&);
template <int LP, int LQ>
void lane_block_plain(const LaneBlock& b) {
  lane_block_body<LP, LQ>(b);
}
template <int LP, int LQ>
[[gnu::target("avx2")]] void lane_block_avx2(const LaneBlock& b) {
  lane_block_body<LP, LQ, LaneHalf>(b);
}
template <int LP, int LQ>
[[gnu::target("avx512f,avx512dq,avx512vl")]] void lane_block_avx512(const LaneBlock& b) {
  lane_block_body<LP, LQ>(b);
}

// The kernels of one form (0 plain, 1 AVX2, 2 AVX-512) by the orders of p and q.
struct LaneBlockKernels {
  LaneBlockKernel of[kLaneSideOrder + 1][kLaneSideOrder + 1];
};
template <int form, int LP, int... LQ>
constexpr void lane_block_row(LaneBlockKernels& t, std::integer_sequence<int, LQ...>) {
  if constexpr (form == 2) ((t.of[LP][LQ] = lane_block_avx512<LP, LQ>), ...);
  else if constexpr (form == 1) ((t.of[LP][LQ] = lane_block_avx2<LP, LQ>), ...);
  else ((t.of[LP][LQ] = lane_block_plain<LP, LQ>), ...);
}
template <int form, int... LP>
constexpr LaneBlockKernels lane_block_kernels(std::integer_sequence<int, LP...>) {
  LaneBlockKernels t{};
  (lane_block_row<form, LP>(t, std::make_integer_sequence<int, kLaneSideOrder + 1>()), ...);
  return t;
}
constexpr LaneBlockKernels kLaneBlockForms[3] = {
    lane_block_kernels<0>(std::make_integer_sequence<int, kLaneSideOrder + 1>()),
    lane_block_kernels<1>(std::make_integer_sequence<int, kLaneSideOrder + 1>()),
    lane_block_kernels<2>(std::make_integer_sequence<int, kLaneSideOrder + 1>())};

// The sum of the eight lanes in a fixed tree.
inline double lane_sum(const LaneRow& a) {
  return ((a[0] + a[4]) + (a[2] + a[6])) + ((a[1] + a[5]) + (a[3] + a[7]));
}

// Calls f(record, row, lane, n) for every record of P's lane groups: its
// n = sets n(L_p) entries sit in lane `lane` of the lane rows row ..
// row + n - 1 (blocks of eight positions from each group's first, the
// group's rows from lane_at[g]).
template <class F>
void each_lane_position(const CoulombColumns& w, int sets, const int64_t* lane_at, F f) {
  for (int g = 0; g < w.orders; ++g) {
    const int Lp = w.order_list[g];
    if (Lp > kLaneSideOrder) continue;
    const int64_t n = sets * hlen(Lp);
    for (int32_t i = w.group_start[g]; i < w.group_start[g + 1]; ++i) {
      const int32_t at = i - w.group_start[g];
      f(w.record[i], lane_at[g] + (at / kLanes) * n, at % kLanes, n);
    }
  }
}

void pair_list_coulomb_lanes(const char* kernel, int form, PrimitivePair* P, PrimitivePair* Q, int32_t count_p,
                             int32_t count_q, int32_t sets, bool both, double threshold) {
  if (static_cast<int64_t>(count_p) * count_q == 0) return;
  require_distinct_lists(kernel, P, Q, count_p, count_q);
  const auto screen_positions =
      form == 2 ? screen_positions_avx512 : form == 1 ? screen_positions_avx2 : screen_positions_plain;
  const LaneBlockKernels& kernels = kLaneBlockForms[form];
  CoulombScratch t;
  CoulombColumns w(P, count_p);
  ShapeGather to_p{t.index, sets}, to_q{t.index, sets};  // the records past the lanes
  int64_t nq_most = 1;
  for (int32_t k = 0; k < count_q; ++k) nq_most = std::max(nq_most, hlen(Q[k].max_order));
  // the lane rows of the groups of orders up to kLaneSideOrder: blocks of
  // eight positions from each group's start, sets * n(L_p) rows a block
  int64_t lane_at[kBoysOrders + 1], lane_rows = 0;
  for (int g = 0; g < w.orders; ++g) {
    lane_at[g] = lane_rows;
    const int32_t n = w.group_start[g + 1] - w.group_start[g];
    if (w.order_list[g] <= kLaneSideOrder) lane_rows += (n + kLanes - 1) / kLanes * sets * hlen(w.order_list[g]);
  }
  // lane-major Boys values of the groups, the lane table, the accumulators
  // of q's potentials, P's densities and potential sums in lanes, q's
  // sign-changed densities and the sums of the records past the lanes
  constexpr int64_t kLaneTableDoubles = kLanes * prim_hermite_length(kHermiteLaneOrders);
  const int64_t boys_doubles = (count_p + kLanes * (kLaneSideOrder + 1)) * (kHermiteLaneOrders + 1);
  const int64_t acc_doubles = kLanes * sets * kLaneSideLength;
  double* block = mem_take<double>(kLanes + kLaneTableDoubles + acc_doubles + 2 * kLanes * lane_rows +
                                   boys_doubles + 2 * sets * nq_most);
  double* aligned = block + (kLanes - (reinterpret_cast<uintptr_t>(block) / sizeof(double)) % kLanes) % kLanes;
  LaneRow* table = reinterpret_cast<LaneRow*>(aligned);
  LaneRow* acc = table + kLaneTableDoubles / kLanes;
  LaneRow* rho_lanes = acc + acc_doubles / kLanes;
  LaneRow* phi_lanes = rho_lanes + lane_rows;
  double* boys = reinterpret_cast<double*>(phi_lanes + lane_rows);
  double* q_density = boys + boys_doubles;
  double* q_rest = q_density + sets * nq_most;
  // P's densities into lanes (zeros past each group's end), the sums cleared
  vec_fill(reinterpret_cast<double*>(rho_lanes), 0.0, 2 * kLanes * lane_rows);
  each_lane_position(w, sets, lane_at, [&](int32_t i, int64_t row, int lane, int64_t n) {
    const double* d = P[i].first_area;
    for (int64_t e = 0; e < n; ++e) rho_lanes[row + e][lane] = d[e];
  });
  for (int32_t iq = 0; iq < count_q; ++iq) {
    PrimitivePair& q = Q[iq];
    const int Lq = q.max_order;
    const int64_t nq = hlen(Lq);
    if (screen_positions(w, q, threshold) == 0) continue;
    for (int s = 0; s < sets; ++s)
      for (int64_t k = 0; k < nq; ++k) q_density[s * nq + k] = q.first_area[s * nq + k];
    flip_vectors(q_density, nq, 0, sets, Lq);
    vec_fill(q_rest, 0.0, sets * nq);
    const bool lanes_q = Lq <= kLaneSideOrder;
    if (both && lanes_q) vec_fill(reinterpret_cast<double*>(acc), 0.0, kLanes * sets * nq);
    // the Boys values of all lane groups one call after the other
    // (independent work the processor overlaps), then the tables and
    // products group by group
    int64_t group_boys[kBoysOrders], boys_at = 0;
    for (int g = 0; g < w.orders; ++g) {
      const int32_t first = w.group_start[g], count = w.group_start[g + 1] - first;
      const int Lp = w.order_list[g], L = Lp + Lq;
      group_boys[g] = boys_at;
      if (!lanes_q || Lp > kLaneSideOrder) continue;
      prim_boys_vector_lanes(form, boys + boys_at, w.R2 + first, w.s + first, w.c + first, count, L);
      boys_at += (count + kLanes - 1) / kLanes * kLanes * (L + 1);
    }
    for (int g = 0; g < w.orders; ++g) {
      const int32_t first = w.group_start[g], count = w.group_start[g + 1] - first;
      const int Lp = w.order_list[g], L = Lp + Lq;
      if (lanes_q && Lp <= kLaneSideOrder) {
        const LaneBlockKernel run = kernels.of[Lp][Lq];
        const int64_t per_block = kLanes * (L + 1), rows_per_block = sets * hlen(Lp);
        for (int32_t b = 0; b < count; b += kLanes) {
          const int live = std::min<int32_t>(kLanes, count - b);
          int32_t any = 0;
          for (int r = 0; r < live; ++r) any |= w.keep[first + b + r];
          if (!any) continue;  // the screen dropped the block's every record pair
          const double* values = boys + group_boys[g] + (b / kLanes) * per_block;
          const LaneRow* T = reinterpret_cast<const LaneRow*>(values);
          if (L > 0) {
            // (the lanes past live are zeros: zero Boys values and centres)
            prim_hermite_coulomb_lanes_major(aligned, values, w.X + 3 * (first + b), live, L);
            T = table;
          }
          const int64_t at = lane_at[g] + (b / kLanes) * rows_per_block;
          run(LaneBlock{T, q_density, rho_lanes + at, phi_lanes + at, sets, both ? acc : nullptr});
        }
        continue;
      }
      // orders past the lanes: one table per record pair, q's sums apart
      for (int32_t i = first; i < first + count; ++i) {
        if (!w.keep[i]) continue;
        PrimitivePair& p = P[w.record[i]];
        prim_boys_function(w.boys, w.R2[i], w.s[i], w.c[i], L);
        prim_hermite_coulomb_table(t.R, w.boys, w.X + 3 * i, L);
        to_p(Lp, Lq, p.second_area, t.R, q_density);
        if (both) to_q(Lq, Lp, q_rest, t.R, p.first_area);
      }
    }
    if (!both) continue;
    // q's potentials: the lane sums and the other records' sums, sign-changed
    // at odd orders
    for (int s = 0; s < sets; ++s) {
      double* v = q_rest + s * nq;
      if (lanes_q)
        for (int64_t k = 0; k < nq; ++k) v[k] = v[k] + lane_sum(acc[s * nq + k]);
      prim_hermite_parity_flip(v, Lq);
      double* phi = q.second_area + s * nq;
      for (int64_t k = 0; k < nq; ++k) phi[k] += v[k];
    }
  }
  // P's potential sums into its areas
  each_lane_position(w, sets, lane_at, [&](int32_t i, int64_t row, int lane, int64_t n) {
    double* phi = P[i].second_area;
    for (int64_t e = 0; e < n; ++e) phi[e] += phi_lanes[row + e][lane];
  });
  mem_release(block);
}

// Record-pair loop of the derivative kernels on lists of extra order e:
// first areas hold the density (orders up to L - e) and, from vector 1, its
// six first derivatives (orders up to L - e + 1). P always receives the
// potential of Q's density in vector 0; plain_q adds the potential of P's
// density to Q; cross_p (cross_q) adds to vectors 1-6 of P (Q) the
// potentials of the other list's six derivative densities (orders up to
// L - 1). The R table of a record pair has order L_p + L_q - e.
// For each record of Q the records of P that survive come first, with their
// Boys values in one batch (runs of equal order), and the six derivative
// gathers of a record pair take the table's values once: every value is
// summed as one record pair and one gather at a time would sum it.
void derivative_coulomb_loop(PrimitivePair* P, PrimitivePair* Q, int32_t count_p, int32_t count_q, int e,
                             bool plain_q, bool cross_p, bool cross_q, double threshold) {
  CoulombScratch w;
  // per surviving P record: its number, R^2, alpha, c, P - Q and its Boys values
  constexpr int64_t kRow = CoulombColumns::kBoysRow;
  double* batch = mem_take(static_cast<int64_t>(count_p) * (kRow + 7) + 1);
  double* boys = batch;
  double* R2 = boys + static_cast<int64_t>(count_p) * kRow;
  double* alpha = R2 + count_p;
  double* c = alpha + count_p;
  double* X = c + count_p;
  int32_t* kept = reinterpret_cast<int32_t*>(X + 3 * static_cast<int64_t>(count_p));
  int32_t* order = kept + count_p;
  for (int32_t iq = 0; iq < count_q; ++iq) {
    PrimitivePair& q = Q[iq];
    const int Lq = q.max_order;
    const int64_t nq = hlen(Lq), nq1 = hlen(Lq - 1);
    const int64_t nq_density = hlen(Lq - e), nq_derivative = hlen(Lq - e + 1);
    flip_vectors(q.first_area, nq, 0, 1, Lq - e);
    if (cross_p) flip_vectors(q.first_area, nq, 1, 6, Lq - e + 1);
    // the surviving records of P, tested and prepared as CoulombScratch::build does
    int32_t n = 0;
    for (int32_t ip = 0; ip < count_p; ++ip) {
      if (!record_pair_arguments(P[ip], q, threshold, X + 3 * static_cast<int64_t>(n), R2 + n, alpha + n, c + n))
        continue;
      order[n] = P[ip].max_order + Lq - e;
      kept[n++] = ip;
    }
    for (int32_t first = 0; first < n;) {
      int32_t last = first + 1;
      while (last < n && order[last] == order[first]) ++last;
      prim_boys_function_batch(boys + static_cast<int64_t>(first) * kRow, kRow, R2 + first, alpha + first, c + first,
                               last - first, order[first]);
      first = last;
    }
    for (int32_t k = 0; k < n; ++k) {
      PrimitivePair& p = P[kept[k]];
      const int Lp = p.max_order;
      const int64_t np = hlen(Lp), np1 = hlen(Lp - 1);
      prim_hermite_coulomb_table(w.R, boys + static_cast<int64_t>(k) * kRow, X + 3 * static_cast<int64_t>(k),
                                 order[k]);
      w.gather(p.second_area, q.first_area, np, nq_density);
      if (cross_p)
        prim_gather_combine_sets(p.second_area + np, np, w.R, q.first_area + nq, nq, 6, w.index,
                                 static_cast<int>(np1), static_cast<int>(nq_derivative));
      if (plain_q) w.gather(q.second_area, p.first_area, nq, hlen(Lp - e));
      if (cross_q)
        prim_gather_combine_sets(q.second_area + nq, nq, w.R, p.first_area + np, np, 6, w.index,
                                 static_cast<int>(nq1), static_cast<int>(hlen(Lp - e + 1)));
    }
    flip_vectors(q.first_area, nq, 0, 1, Lq - e);
    if (cross_p) flip_vectors(q.first_area, nq, 1, 6, Lq - e + 1);
    if (plain_q) flip_vectors(q.second_area, nq, 0, 1, Lq);
    if (cross_q) flip_vectors(q.second_area, nq, 1, 6, Lq - 1);
  }
  mem_release(batch);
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

void eri_pair_list_coulomb_reference(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                                     int32_t sets, int32_t same_pair, double threshold) {
  pair_list_coulomb_reference("eri_pair_list_coulomb_reference", list_p, list_q, count_p, count_q, sets,
                              same_pair == 0, threshold);
}

namespace {
// The machine's form of the default arithmetic, or -1 for the reference
// arithmetic's batched loop, fixed when the program starts.
// The lane kernels take the extensions of the Boys lanes they call, so one
// chooser serves both.
int coulomb_form() { return rt_reference_kernels() ? -1 : prim_boys_vector_lanes_best_form(); }

void pair_list_coulomb_form(const char* kernel, int form, PrimitivePair* P, PrimitivePair* Q, int32_t count_p,
                            int32_t count_q, int32_t sets, bool both, double threshold) {
  if (form < 0) return pair_list_coulomb(kernel, P, Q, count_p, count_q, sets, both, threshold);
  pair_list_coulomb_lanes(kernel, form, P, Q, count_p, count_q, sets, both, threshold);
}
}  // namespace

void eri_pair_list_coulomb(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                           int32_t sets, int32_t same_pair, double threshold) {
  static const int form = coulomb_form();
  pair_list_coulomb_form("eri_pair_list_coulomb", form, list_p, list_q, count_p, count_q, sets, same_pair == 0,
                         threshold);
}

void eri_pair_list_coulomb_mutual(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                                  int32_t sets, int32_t different_pairs, double threshold) {
  static const int form = coulomb_form();
  pair_list_coulomb_form("eri_pair_list_coulomb_mutual", form, list_p, list_q, count_p, count_q, sets,
                         different_pairs != 0, threshold);
}

void eri_pair_list_coulomb_form(int form, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                int32_t count_q, int32_t sets, int32_t same_pair, double threshold) {
  // A form the processor lacks runs as the widest it has.
  if (form > 0) form = std::min(form, prim_boys_vector_lanes_best_form());
  pair_list_coulomb_form("eri_pair_list_coulomb_form", form, list_p, list_q, count_p, count_q, sets, same_pair == 0,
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
