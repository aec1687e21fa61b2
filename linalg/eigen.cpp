// Symmetric and Hermitian eigensolvers: Householder reduction to a real
// tridiagonal matrix, Sturm-sequence bisection and inverse iteration, the
// back-transformation by the stored reflectors; threshold Jacobi solvers,
// the simultaneous pair-rotation solver, and the ordering of eigenpairs.
#include "linalg/eigen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "linalg/eigen_blocked.h"
#include "linalg/lanes.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Complex helpers on pairs of doubles.
inline void cmul(double* out, const double* a, const double* b) {
  double re = a[0] * b[0] - a[1] * b[1];
  double im = a[0] * b[1] + a[1] * b[0];
  out[0] = re;
  out[1] = im;
}

inline double cabs(const double* z) { return std::sqrt(z[0] * z[0] + z[1] * z[1]); }

// Lane masks (all bits set where true) over the four lanes of lanes_v4d.
typedef int64_t mask_v4l __attribute__((vector_size(32)));
const mask_v4l lane_index = {0, 1, 2, 3};

}  // namespace

// ======================================================= Householder route

int32_t la_householder_row(double* row, int32_t b, double* d, double* e) {
  d[b] = row[b];
  e[b] = row[b - 1];
  double s2 = vec_dot(row, row, b - 1);
  if (s2 <= d[b] * (d[b] * 1e-15)) {
    vec_fill(row, 0.0, b);
    return 0;
  }
  double g = std::sqrt(e[b] * e[b] + s2) + std::fabs(e[b]);
  double mu = e[b] < 0 ? -g : g;
  e[b] = e[b] - mu;
  double f = 2.0 / (s2 + mu * mu);
  double o = std::sqrt(f);
  vec_scale(row, o, b - 1);
  row[b - 1] = mu * o;
  return 1;
}

void la_tridiagonalize_reference(double* A, double* d, double* e, int32_t n) {
  if (n < 1) return;
  for (int32_t b = n - 1; b >= 1; --b) {
    double* row = A + tri(b);
    if (!la_householder_row(row, b, d, e)) continue;
    // p = A' u, w = -p + (u.p / 2) u, A' += u w^T + w u^T; p and w live in d.
    double* p = d;
    vec_matrix_vector(A, row, p, b, b, 0, 1.0, 0.0);
    double r = vec_dot(row, p, b);
    vec_scale(p, -1.0, b);
    vec_axpy(p, row, r / 2, b);
    vec_rank_update(A, row, p, b, b, 0, 2.0, 1.0);
  }
  d[0] = A[0];
}

namespace {

// Row i (len = i + 1 elements) in the reduction's one pass over A': with
// Update, the rank update of the previous reflector u by its vector p
// (row += cu u, then row += cp p, cu = p_i and cp = u_i as vec_rank_update
// forms them); then the row's terms of q = A' v as vec_matrix_vector adds
// them: q_i += row . v (vec_dot's lane sums over len elements), q_j += cv
// row_j for j < i.
template <bool Update>
[[gnu::always_inline]] inline void reduce_row(double* row, const double* u, const double* p, double cu, double cp,
                                              const double* v, double cv, double* q, int64_t len) {
  const int64_t i = len - 1, r = len % 4;
  lanes_v4d s = {0.0, 0.0, 0.0, 0.0};
  auto element = [&](int64_t j, int64_t lane) {
    if (Update) {
      row[j] += cu * u[j];
      row[j] += cp * p[j];
    }
    s[lane] += row[j] * v[j];
    if (j < i) q[j] += cv * row[j];
  };
  for (int64_t j = 0; j < r; ++j) element(j, j);
  const lanes_v4d cuv = {cu, cu, cu, cu}, cpv = {cp, cp, cp, cp}, cvv = {cv, cv, cv, cv};
  int64_t g = r;
  for (; g + 4 < len; g += 4) {
    lanes_v4d rv, vv, qv;
    std::memcpy(&rv, row + g, sizeof rv);
    if (Update) {
      lanes_v4d uv, pv;
      std::memcpy(&uv, u + g, sizeof uv);
      std::memcpy(&pv, p + g, sizeof pv);
      rv += cuv * uv;
      rv += cpv * pv;
      std::memcpy(row + g, &rv, sizeof rv);
    }
    std::memcpy(&vv, v + g, sizeof vv);
    std::memcpy(&qv, q + g, sizeof qv);
    s += rv * vv;
    qv += cvv * rv;
    std::memcpy(q + g, &qv, sizeof qv);
  }
  // The last group holds element i, which takes no term of its own.
  if (g < len)
    for (int64_t l = 0; l < 4; ++l) element(g + l, l);
  q[i] += 1.0 * ((s[2] + (s[0] + s[1])) + s[3]);
}

// Rows i and i + 1 (len = i + 1) in one pass, each element given the
// operations reduce_row gives it for its row, in the same order: the two rows
// share the loads of u, p and v and the load and store of q, whose element j
// takes row i's term before row i + 1's, and q_i takes row i's dot product
// before row i + 1's term. Row i + 1's lane groups start one element later
// than row i's (A0 = len % 4 is where row i's start), so in the groups of
// row i element g + k belongs to row i + 1's lane k - 1 (mod 4): the shared
// groups sum row i + 1 into lanes rotated by one. The first A0 + 4 elements
// and the last group are taken element by element (len > A0 + 8: at least
// one shared group).
template <bool Update, int64_t A0>
[[gnu::always_inline]] inline void reduce_row_pair(double* r0, double* r1, const double* u, const double* p,
                                                   double cu0, double cp0, double cu1, double cp1, const double* v,
                                                   double cv0, double cv1, double* q, int64_t len) {
  constexpr int64_t A1 = (A0 + 1) % 4;
  const int64_t i = len - 1;
  double s0[4] = {0.0, 0.0, 0.0, 0.0}, s1[4] = {0.0, 0.0, 0.0, 0.0};
  auto element0 = [&](int64_t j, int64_t lane, bool term) {
    if (Update) {
      r0[j] += cu0 * u[j];
      r0[j] += cp0 * p[j];
    }
    s0[lane] += r0[j] * v[j];
    if (term) q[j] += cv0 * r0[j];
  };
  auto element1 = [&](int64_t j, int64_t lane, bool term) {
    if (Update) {
      r1[j] += cu1 * u[j];
      r1[j] += cp1 * p[j];
    }
    s1[lane] += r1[j] * v[j];
    if (term) q[j] += cv1 * r1[j];
  };
#pragma GCC unroll 8
  for (int64_t j = 0; j < A0 + 4; ++j) {
    element0(j, j < A0 ? j : (j - A0) & 3, true);
    element1(j, j < A1 ? j : (j - A1) & 3, true);
  }
  const lanes_v4d cu0v = {cu0, cu0, cu0, cu0}, cp0v = {cp0, cp0, cp0, cp0};
  const lanes_v4d cu1v = {cu1, cu1, cu1, cu1}, cp1v = {cp1, cp1, cp1, cp1};
  const lanes_v4d cv0v = {cv0, cv0, cv0, cv0}, cv1v = {cv1, cv1, cv1, cv1};
  lanes_v4d t0 = {s0[0], s0[1], s0[2], s0[3]}, t1 = {s1[3], s1[0], s1[1], s1[2]};
  int64_t g = A0 + 4;
  for (; g + 4 < len; g += 4) {
    lanes_v4d x0, x1, vv, qv;
    std::memcpy(&x0, r0 + g, sizeof x0);
    std::memcpy(&x1, r1 + g, sizeof x1);
    if (Update) {
      lanes_v4d uv, pv;
      std::memcpy(&uv, u + g, sizeof uv);
      std::memcpy(&pv, p + g, sizeof pv);
      x0 += cu0v * uv;
      x0 += cp0v * pv;
      x1 += cu1v * uv;
      x1 += cp1v * pv;
      std::memcpy(r0 + g, &x0, sizeof x0);
      std::memcpy(r1 + g, &x1, sizeof x1);
    }
    std::memcpy(&vv, v + g, sizeof vv);
    std::memcpy(&qv, q + g, sizeof qv);
    t0 += x0 * vv;
    t1 += x1 * vv;
    qv += cv0v * x0;
    qv += cv1v * x1;
    std::memcpy(q + g, &qv, sizeof qv);
  }
  s0[0] = t0[0], s0[1] = t0[1], s0[2] = t0[2], s0[3] = t0[3];
  s1[0] = t1[1], s1[1] = t1[2], s1[2] = t1[3], s1[3] = t1[0];
  // g = len - 4: the last group of row i, which holds element i.
#pragma GCC unroll 4
  for (int64_t l = 0; l < 3; ++l) {
    element0(g + l, l, true);
    element1(g + l, (l + 3) & 3, true);
  }
  element0(i, 3, false);
  q[i] += 1.0 * ((s0[2] + (s0[0] + s0[1])) + s0[3]);
  element1(i, 2, true);
  element1(i + 1, 3, false);
  q[i + 1] += 1.0 * ((s1[2] + (s1[0] + s1[1])) + s1[3]);
}

// Rows i and i + 1 as reduce_row takes them one after the other.
template <bool Update>
[[gnu::always_inline]] inline void reduce_two_rows(double* r0, double* r1, const double* u, const double* p,
                                                   double cu0, double cp0, double cu1, double cp1, const double* v,
                                                   double cv0, double cv1, double* q, int64_t len) {
  switch (len > 11 ? len % 4 : -1) {
    case 0: reduce_row_pair<Update, 0>(r0, r1, u, p, cu0, cp0, cu1, cp1, v, cv0, cv1, q, len); break;
    case 1: reduce_row_pair<Update, 1>(r0, r1, u, p, cu0, cp0, cu1, cp1, v, cv0, cv1, q, len); break;
    case 2: reduce_row_pair<Update, 2>(r0, r1, u, p, cu0, cp0, cu1, cp1, v, cv0, cv1, q, len); break;
    case 3: reduce_row_pair<Update, 3>(r0, r1, u, p, cu0, cp0, cu1, cp1, v, cv0, cv1, q, len); break;
    default:
      reduce_row<Update>(r0, u, p, cu0, cp0, v, cv0, q, len);
      reduce_row<Update>(r1, u, p, cu1, cp1, v, cv1, q, len + 1);
  }
}

// The reduction with the rank update of each reflector deferred into the
// pass that forms the next reflector's product (one pass over A' a step
// instead of three); every element of A, d, e sees the operations of the
// step-by-step reference in their order, so the results are its own bit
// for bit. The pending reflector's vector p and the next one's q take turns
// in d and e: at step b only their first b + 1 elements are in use, and the
// step's own d[b] and e[b] are written once p[b] has been consumed. With
// Pairs the rows of A' are reduced two at a time, else one at a time.
template <bool Pairs>
[[gnu::always_inline]] inline void tridiagonalize_fused(double* A, double* d, double* e, int32_t n) {
  const double h = 2.0 / 2;
  const double* u = nullptr;  // the pending reflector, whose update is yet to be applied
  const double e0 = e[0];     // unused by the reduction, and left as it was
  double* p = e;
  double* q = d;
  auto update_row = [&](int32_t i) {
    double* row = A + tri(i);
    vec_axpy_lanes(row, u, p[i] * h, i + 1);
    vec_axpy_lanes(row, p, u[i] * h, i + 1);
  };
  for (int32_t b = n - 1; b >= 1; --b) {
    double* row = A + tri(b);
    if (u) update_row(b);
    if (!la_householder_row(row, b, d, e)) {
      if (u)
        for (int32_t i = 0; i < b; ++i) update_row(i);
      u = nullptr;
      continue;
    }
    vec_fill(q, 0.0, b);
    int32_t i = 0;
    if (Pairs)
      for (; i + 1 < b; i += 2) {
        double* r0 = A + tri(i);
        double* r1 = r0 + i + 1;
        if (u)
          reduce_two_rows<true>(r0, r1, u, p, p[i] * h, u[i] * h, p[i + 1] * h, u[i + 1] * h, row,
                                row[i] * 1.0, row[i + 1] * 1.0, q, i + 1);
        else
          reduce_two_rows<false>(r0, r1, u, p, 0.0, 0.0, 0.0, 0.0, row, row[i] * 1.0, row[i + 1] * 1.0, q,
                                 i + 1);
      }
    for (; i < b; ++i) {
      double* ri = A + tri(i);
      if (u)
        reduce_row<true>(ri, u, p, p[i] * h, u[i] * h, row, row[i] * 1.0, q, i + 1);
      else
        reduce_row<false>(ri, u, p, 0.0, 0.0, row, row[i] * 1.0, q, i + 1);
    }
    double r = vec_dot_lanes(row, q, b);
    vec_scale(q, -1.0, b);
    vec_axpy_lanes(q, row, r / 2, b);
    u = row;
    double* t = p;
    p = q;
    q = t;
  }
  if (u) update_row(0);
  d[0] = A[0];
  e[0] = e0;
}

template <bool Pairs>
[[gnu::target("avx2")]] void tridiagonalize_avx2(double* A, double* d, double* e, int32_t n) {
  tridiagonalize_fused<Pairs>(A, d, e, n);
}

template <bool Pairs>
void tridiagonalize_generic(double* A, double* d, double* e, int32_t n) {
  tridiagonalize_fused<Pairs>(A, d, e, n);
}

template <bool Pairs>
void tridiagonalize(double* A, double* d, double* e, int32_t n) {
  if (n < 1) return;
  __builtin_cpu_init();
  (RT_CPU_SUPPORTS("avx2") ? tridiagonalize_avx2<Pairs> : tridiagonalize_generic<Pairs>)(A, d, e, n);
}

}  // namespace

void la_tridiagonalize(double* A, double* d, double* e, int32_t n) { tridiagonalize<true>(A, d, e, n); }

void la_tridiagonalize_rows_reference(double* A, double* d, double* e, int32_t n) {
  tridiagonalize<false>(A, d, e, n);
}

void la_back_transform_reference(const double* A, double* V, int32_t n, int32_t count,
                                 int32_t direction) {
  if (n < 3 || count < 1) return;
  for (int32_t g0 = 0; g0 < count; g0 += 8) {
    int32_t g1 = g0 + 8 < count ? g0 + 8 : count;
    for (int32_t step = 0; step < n - 2; ++step) {
      int32_t b = direction >= 0 ? 2 + step : n - 1 - step;
      const double* u = A + tri(b);
      for (int32_t v = g0; v < g1; ++v) {
        double* x = V + static_cast<int64_t>(v) * n;
        vec_axpy(x, u, -vec_dot(u, x, b), b);
      }
    }
  }
}

namespace {

// x -= (y_k . x) y_k for k = 0, 1, ... on W vectors x at once, y_k the
// first len_k elements of a row, each vector with the operations of the
// loop one step after another (vec_dot's four lane sums over len_k
// elements, then vec_axpy) in their order: the W sums run side by side on
// one load of y_k, and the update by y_k shares its pass with the sums
// against y_{k+1} (an element is updated before it enters the next sum),
// so a step waits on one chain of additions and not on a separate axpy
// pass as well. Lengths of neighbouring rows differ by at most one; each
// sum keeps its own head (len % 4 elements) and lane groups. s[w] holds the
// lane sums of vector w against the present row. With wide, every row and
// vector holds at least four elements, and the heads and last groups run
// as masked vector steps.

// The lane sums against the first row u (L elements).
template <int W>
[[gnu::always_inline]] inline void project_first(double* const* x, lanes_v4d* s, const double* u, int32_t L,
                                                 bool wide) {
  const int64_t r = L % 4;
  if (wide) {
    const mask_v4l head = lane_index < r;
    lanes_v4d uv;
    std::memcpy(&uv, u, sizeof uv);
    #pragma GCC unroll 8
    for (int w = 0; w < W; ++w) {
      lanes_v4d xv;
      std::memcpy(&xv, x[w], sizeof xv);
      s[w] = lanes_v4d{0.0, 0.0, 0.0, 0.0};
      s[w] = head ? s[w] + uv * xv : s[w];
    }
  } else {
    #pragma GCC unroll 8
    for (int w = 0; w < W; ++w) {
      s[w] = lanes_v4d{0.0, 0.0, 0.0, 0.0};
      for (int64_t j = 0; j < r; ++j) s[w][j] += u[j] * x[w][j];
    }
  }
  for (int64_t i = r; i < L; i += 4) {
    lanes_v4d uv;
    std::memcpy(&uv, u + i, sizeof uv);
    #pragma GCC unroll 8
    for (int w = 0; w < W; ++w) {
      lanes_v4d xv;
      std::memcpy(&xv, x[w] + i, sizeof xv);
      s[w] += uv * xv;
    }
  }
}

template <int W>
[[gnu::always_inline]] inline void projection_factors(const lanes_v4d* s, double* c) {
  #pragma GCC unroll 8
  for (int w = 0; w < W; ++w) c[w] = -((s[w][2] + (s[w][0] + s[w][1])) + s[w][3]);
}

// The update by the present row u (L elements) and the lane sums against
// the next row un (Ln = L - 1, L or L + 1 elements).
template <int W>
[[gnu::always_inline]] inline void project_step(double* const* x, lanes_v4d* s, const double* u, int32_t L,
                                                const double* un, int32_t Ln, bool wide) {
  double c[W];
  projection_factors<W>(s, c);
  const int64_t r = Ln % 4;
  // Lanes g .. g+3 in one step; with Masked, updated only where `update`
  // holds and summed only where `sum` holds (the others keep their values;
  // every row holds four readable elements from g).
  auto group = [&]<bool Masked>(int64_t g, const mask_v4l& update, const mask_v4l& sum) {
    lanes_v4d uv, nv;
    std::memcpy(&uv, u + g, sizeof uv);
    std::memcpy(&nv, un + g, sizeof nv);
    #pragma GCC unroll 8
    for (int w = 0; w < W; ++w) {
      lanes_v4d xv;
      std::memcpy(&xv, x[w] + g, sizeof xv);
      const lanes_v4d t = xv + lanes_v4d{c[w], c[w], c[w], c[w]} * uv;
      xv = Masked ? (update ? t : xv) : t;
      std::memcpy(x[w] + g, &xv, sizeof xv);
      s[w] = Masked ? (sum ? s[w] + nv * xv : s[w]) : s[w] + nv * xv;
    }
  };
  auto masked = [&](int64_t g, const mask_v4l& update, const mask_v4l& sum) { group.template operator()<true>(g, update, sum); };
  const mask_v4l all = {-1, -1, -1, -1};
  #pragma GCC unroll 8
  for (int w = 0; w < W; ++w) s[w] = lanes_v4d{0.0, 0.0, 0.0, 0.0};
  if (r > 0) {
    if (wide) {
      masked(0, lane_index < (r < L ? r : L), lane_index < r);
    } else {
      #pragma GCC unroll 8
      for (int w = 0; w < W; ++w)
        for (int64_t j = 0; j < r; ++j) {
          if (j < L) x[w][j] += c[w] * u[j];
          s[w][j] += un[j] * x[w][j];
        }
    }
  }
  int64_t i = r;
  for (; i + 4 <= Ln && i + 4 <= L; i += 4) group.template operator()<false>(i, all, all);
  // The next row one longer: its last group holds element L, which the
  // present one leaves alone.
  if (i < Ln) {
    if (wide) {
      masked(i, lane_index < L - i, all);
    } else {
      #pragma GCC unroll 8
      for (int w = 0; w < W; ++w)
        for (int64_t l = 0; l < 4; ++l) {
          if (i + l < L) x[w][i + l] += c[w] * u[i + l];
          s[w][l] += un[i + l] * x[w][i + l];
        }
    }
  }
  // One shorter: element L - 1 takes its update alone.
  for (int64_t j = Ln; j < L; ++j) {
    #pragma GCC unroll 8
    for (int w = 0; w < W; ++w) x[w][j] += c[w] * u[j];
  }
}

// The update by the last row u (L elements).
template <int W>
[[gnu::always_inline]] inline void project_last(double* const* x, const lanes_v4d* s, const double* u, int32_t L) {
  double c[W];
  projection_factors<W>(s, c);
  #pragma GCC unroll 8
  for (int w = 0; w < W; ++w) vec_axpy_lanes(x[w], u, c[w], L);
}

// All count rows, row(k, &len_k) giving row k and its length.
template <int W, class Rows>
[[gnu::always_inline]] inline void project_out_lanes(double* const* x, int32_t count, Rows row, bool wide) {
  if (count < 1) return;
  int32_t L;
  const double* u = row(0, &L);
  lanes_v4d s[W];
  project_first<W>(x, s, u, L, wide);
  for (int32_t k = 0; k + 1 < count; ++k) {
    int32_t Ln;
    const double* un = row(k + 1, &Ln);
    project_step<W>(x, s, u, L, un, Ln, wide);
    L = Ln;
    u = un;
  }
  project_last<W>(x, s, u, L);
}

// The reflectors b = 2 .. n-1 (step +1) or n-1 .. 2 (step -1), rows of the
// reduced A of length b, on count rows of V: groups of W rows, G groups per
// pass over the reflectors, each reflector applied to the G groups in turn
// while it is in cache (each row's steps in their order); the rows past the
// groups of W one at a time.
template <int W, int G>
[[gnu::always_inline]] inline void reflect_all(const double* A, double* V, int32_t n, int32_t count,
                                               int32_t step) {
  const bool wide = n >= 4;
  const int32_t steps = n - 2;
  auto length = [=](int32_t k) { return step > 0 ? 2 + k : n - 1 - k; };
  const int32_t groups = count / W;
  for (int32_t g0 = 0; g0 < groups; g0 += G) {
    const int32_t gs = groups - g0 < G ? groups - g0 : G;
    double* x[G][W];
    lanes_v4d s[G][W];
    for (int32_t g = 0; g < gs; ++g)
      for (int w = 0; w < W; ++w) x[g][w] = V + static_cast<int64_t>((g0 + g) * W + w) * n;
    int32_t L = length(0);
    const double* u = A + tri(L);
    for (int32_t g = 0; g < gs; ++g) project_first<W>(x[g], s[g], u, L, wide);
    for (int32_t k = 0; k + 1 < steps; ++k) {
      const int32_t Ln = length(k + 1);
      const double* un = A + tri(Ln);
      for (int32_t g = 0; g < gs; ++g) project_step<W>(x[g], s[g], u, L, un, Ln, wide);
      L = Ln;
      u = un;
    }
    for (int32_t g = 0; g < gs; ++g) project_last<W>(x[g], s[g], u, L);
  }
  for (int32_t v = groups * W; v < count; ++v) {
    double* x = V + static_cast<int64_t>(v) * n;
    project_out_lanes<1>(
        &x, steps,
        [=](int32_t k, int32_t* len) {
          *len = length(k);
          return A + tri(*len);
        },
        wide);
  }
}

// Beyond about 2000 the reflectors outgrow the last-level cache, and each
// pass over them serves eight groups of rows.
[[gnu::target("avx2")]] void reflect_all_avx2(const double* A, double* V, int32_t n, int32_t count,
                                              int32_t step) {
  if (n >= 2048)
    reflect_all<4, 8>(A, V, n, count, step);
  else
    reflect_all<4, 1>(A, V, n, count, step);
}

void reflect_all_generic(const double* A, double* V, int32_t n, int32_t count, int32_t step) {
  reflect_all<4, 1>(A, V, n, count, step);
}

}  // namespace

void la_back_transform(const double* A, double* V, int32_t n, int32_t count, int32_t direction) {
  if (n < 3 || count < 1) return;
  __builtin_cpu_init();
  (RT_CPU_SUPPORTS("avx2") ? reflect_all_avx2 : reflect_all_generic)(A, V, n, count,
                                                                            direction >= 0 ? 1 : -1);
}

void la_tridiagonal_solve(const double* d, const double* e, double* X, double shift, int32_t n,
                          int32_t count) {
  if (n < 1 || count < 1) return;
  double* r = mem_take(2 * static_cast<int64_t>(n));
  double* l = r + n;
  double D = d[0] + shift;
  for (int32_t i = 0; i < n; ++i) {
    r[i] = D == 0.0 ? 1e25 : 1.0 / D;
    if (i + 1 < n) {
      l[i + 1] = e[i + 1] * r[i];
      D = d[i + 1] + shift - l[i + 1] * e[i + 1];
    }
  }
  for (int32_t c = 0; c < count; ++c) {
    double* x = X + static_cast<int64_t>(c) * n;
    for (int32_t i = 0; i + 1 < n; ++i) x[i + 1] -= x[i] * l[i + 1];
    for (int32_t i = 0; i < n; ++i) x[i] *= r[i];
    for (int32_t i = n - 1; i >= 1; --i) x[i - 1] -= x[i] * l[i];
  }
  mem_release(r);
}

void la_tridiagonal_multiply_add(const double* d, const double* e, const double* x, double* y,
                                 int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double t = d[i] * x[i];
    if (i > 0) t += e[i] * x[i - 1];
    if (i + 1 < n) t += e[i + 1] * x[i + 1];
    y[i] += t;
  }
}

namespace {

// The scale D of la_tridiagonal_residual, which depends on T alone.
double residual_scale(const double* d, const double* e, int32_t n) {
  double D = 1e-30;
  for (int32_t i = 0; i < n; ++i) D = std::fmax(D, std::fabs(d[i]));
  for (int32_t i = 1; i < n; ++i) D = std::fmax(D, std::fabs(e[i]));
  return D;
}

double residual_with_scale(const double* d, const double* e, const double* v, double lambda, int32_t n,
                           double D) {
  double worst = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double t = (d[i] - lambda) * v[i];
    if (i > 0) t += e[i] * v[i - 1];
    if (i + 1 < n) t += e[i + 1] * v[i + 1];
    // std::fmax(worst, |t|) without the library call: a NaN t keeps worst.
    const double a = std::fabs(t);
    if (a > worst) worst = a;
  }
  return worst / (n * D);
}

typedef double pair_v2d __attribute__((vector_size(16)));

// The pivot reciprocals r of la_tridiagonal_solve for two shifts at once,
// lane k of element i at 2 i + k, each lane with that routine's operations
// (the two chains of divisions run side by side). Its multipliers are
// l_{i+1} = e_{i+1} r_i, formed again where they are used: the factors of
// two vectors then take the 2 n doubles that the solver's own scratch took.
void factor_pair(const double* d, const double* e, const double* shift, double* r, int32_t n) {
  pair_v2d sv;
  std::memcpy(&sv, shift, sizeof sv);
  const pair_v2d zero = {0.0, 0.0}, one = {1.0, 1.0}, big = {1e25, 1e25};
  pair_v2d D = d[0] + sv;
  for (int32_t i = 0; i < n; ++i) {
    const pair_v2d rv = D == zero ? big : one / D;
    std::memcpy(r + 2 * static_cast<int64_t>(i), &rv, sizeof rv);
    if (i + 1 < n) {
      const pair_v2d lv = e[i + 1] * rv;
      D = (d[i + 1] + sv) - lv * e[i + 1];
    }
  }
}

// la_tridiagonal_solve of one vector x from lane k of the factors.
void solve_factored(const double* e, const double* r, int32_t k, double* x, int32_t n) {
  for (int32_t i = 0; i + 1 < n; ++i) x[i + 1] -= x[i] * (e[i + 1] * r[2 * static_cast<int64_t>(i) + k]);
  for (int32_t i = 0; i < n; ++i) x[i] *= r[2 * static_cast<int64_t>(i) + k];
  for (int32_t i = n - 1; i >= 1; --i) x[i - 1] -= x[i] * (e[i] * r[2 * static_cast<int64_t>(i - 1) + k]);
}

}  // namespace

double la_tridiagonal_residual(const double* d, const double* e, const double* v, double lambda,
                               int32_t n) {
  if (n < 1) return 0.0;
  return residual_with_scale(d, e, v, lambda, n, residual_scale(d, e, n));
}

namespace {

// The Gershgorin interval [lo, hi] of T (n >= 2) and the squared couplings
// e2[1 .. n-1] of the Sturm recurrence.
void gershgorin_bounds(const double* d, const double* e, int32_t n, double* e2, double* lo_out,
                       double* hi_out) {
  double lo = d[0] - std::fabs(e[1]);
  double hi = d[0] + std::fabs(e[1]);
  for (int32_t i = 1; i < n; ++i) {
    double r = std::fabs(e[i]) + (i + 1 < n ? std::fabs(e[i + 1]) : 0.0);
    hi = std::fmax(hi, d[i] + r);
    lo = std::fmin(lo, d[i] - r);
    e2[i] = e[i] * e[i];
  }
  *lo_out = lo;
  *hi_out = hi;
}

}  // namespace

double la_tridiagonal_eigenvalue(const double* d, const double* e, int32_t n, int32_t k) {
  if (n < 1) return 0.0;
  if (n == 1) return d[0];
  double* e2 = mem_take(n);
  double lo, hi;
  gershgorin_bounds(d, e, n, e2, &lo, &hi);
  double mid = lo;
  for (int32_t it = 0; it < 128; ++it) {
    mid = (lo + hi) * 0.5;
    if ((std::fabs(lo) + std::fabs(hi)) * 1e-15 >= std::fabs(hi - lo)) break;
    // Sturm count: negative pivots of T - mid.
    int32_t count = 0;
    double q = d[0] - mid;
    if (q < 0) ++count;
    for (int32_t i = 1; i < n; ++i) {
      if (q != 0.0)
        q = d[i] - mid - e2[i] / q;
      else
        q = -1e200;
      if (q < 0) ++count;
    }
    if (k < count)
      hi = mid;
    else
      lo = mid;
  }
  mem_release(e2);
  return mid;
}

namespace {

typedef double eig_v4d __attribute__((vector_size(32)));

// Sturm counts (negative pivots of T - mid) at the 4 V midpoints mid[0 ..
// 4 V - 1], each lane with the recurrence of la_tridiagonal_eigenvalue;
// the V independent recurrences of four lanes together hide the latency of
// the division.
template <int V>
[[gnu::always_inline]] inline void sturm_counts(const double* d, const double* e2, int32_t n, const double* mid,
                                               double* counts) {
  eig_v4d m[V], q[V], count[V];
  const eig_v4d zero = {0.0, 0.0, 0.0, 0.0}, one = {1.0, 1.0, 1.0, 1.0};
  const eig_v4d huge = {-1e200, -1e200, -1e200, -1e200};
  for (int v = 0; v < V; ++v) {
    std::memcpy(&m[v], mid + 4 * v, sizeof m[v]);
    q[v] = d[0] - m[v];
    count[v] = q[v] < zero ? one : zero;
  }
  for (int32_t i = 1; i < n; ++i)
    for (int v = 0; v < V; ++v) {
      const eig_v4d next = (d[i] - m[v]) - e2[i] / q[v];
      q[v] = q[v] != zero ? next : huge;
      count[v] += q[v] < zero ? one : zero;
    }
  for (int v = 0; v < V; ++v) std::memcpy(counts + 4 * v, &count[v], sizeof count[v]);
}

// Counts at up to sixteen midpoints (lanes past `used` repeat the last).
template <class Counts>
[[gnu::always_inline]] inline void sturm_counts_upto16(const double* d, const double* e2, int32_t n, double* mid,
                                                      int32_t used, double* counts, Counts) {
  for (int32_t l = used; l < 16; ++l) mid[l] = mid[used - 1];
  const int32_t groups = (used + 3) / 4;
  if (groups == 1) Counts::template run<1>(d, e2, n, mid, counts);
  else if (groups == 2) Counts::template run<2>(d, e2, n, mid, counts);
  else if (groups == 3) Counts::template run<3>(d, e2, n, mid, counts);
  else Counts::template run<4>(d, e2, n, mid, counts);
}

struct CountsAvx2 {
  template <int V>
  [[gnu::target("avx2")]] static void run(const double* d, const double* e2, int32_t n, const double* mid,
                                          double* counts) {
    sturm_counts<V>(d, e2, n, mid, counts);
  }
};

struct CountsGeneric {
  template <int V>
  static void run(const double* d, const double* e2, int32_t n, const double* mid, double* counts) {
    sturm_counts<V>(d, e2, n, mid, counts);
  }
};

// An interval of the bisection with the indices [k0, k1) whose searches
// have all reached it after `it` halvings.
struct BisectionNode {
  double lo, hi;
  int32_t k0, k1, it;
};

// Every index's bisection as la_tridiagonal_eigenvalue runs it, with the
// indices whose searches share an interval sharing its Sturm count: each
// search's sequence of intervals depends only on the counts at its
// midpoints, so the indices on the same interval take the same steps until
// a count separates them, and every value is bit for bit the one-index
// routine's. The counts at up to sixteen midpoints run in vector lanes.
// Close and equal eigenvalues share most of their steps.
template <class Counts>
void bisect_shared(const double* d, const double* e2, int32_t n, double lo0, double hi0, double* w,
                   Counts counts_kind) {
  std::vector<BisectionNode> pending, batch;
  pending.reserve(static_cast<size_t>(n));
  batch.reserve(16);
  pending.push_back({lo0, hi0, 0, n, 0});
  double mid[16], counts[16];
  while (!pending.empty()) {
    batch.clear();
    while (!pending.empty() && batch.size() < 16) {
      const BisectionNode node = pending.back();
      pending.pop_back();
      const double m = (node.lo + node.hi) * 0.5;
      if ((std::fabs(node.lo) + std::fabs(node.hi)) * 1e-15 >= std::fabs(node.hi - node.lo) || node.it == 127) {
        // Stopped, or the last halving, whose midpoint is returned whatever its count.
        for (int32_t k = node.k0; k < node.k1; ++k) w[k] = m;
        continue;
      }
      mid[batch.size()] = m;
      batch.push_back(node);
    }
    if (batch.empty()) continue;
    const int32_t used = static_cast<int32_t>(batch.size());
    sturm_counts_upto16(d, e2, n, mid, used, counts, counts_kind);
    for (int32_t l = 0; l < used; ++l) {
      const BisectionNode& node = batch[l];
      // Index k moves below the midpoint when k < count.
      const double c = counts[l];
      int32_t split = node.k0;
      while (split < node.k1 && static_cast<double>(split) < c) ++split;
      if (split > node.k0) pending.push_back({node.lo, mid[l], node.k0, split, node.it + 1});
      if (split < node.k1) pending.push_back({mid[l], node.hi, split, node.k1, node.it + 1});
    }
  }
}

}  // namespace

void la_tridiagonal_eigenvalues_reference(const double* d, const double* e, int32_t n, double* w) {
  for (int32_t k = 0; k < n; ++k) w[k] = la_tridiagonal_eigenvalue(d, e, n, k);
}

void la_tridiagonal_eigenvalues(const double* d, const double* e, int32_t n, double* w) {
  if (n < 2) {
    la_tridiagonal_eigenvalues_reference(d, e, n, w);
    return;
  }
  double* e2 = mem_take(n);
  double lo, hi;
  gershgorin_bounds(d, e, n, e2, &lo, &hi);
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx2"))
    bisect_shared(d, e2, n, lo, hi, w, CountsAvx2{});
  else
    bisect_shared(d, e2, n, lo, hi, w, CountsGeneric{});
  mem_release(e2);
}

namespace {

// The starting vectors of inverse iteration on the m rows of V at the given
// stride; false when nothing is left to iterate (no vectors, or n = 1, whose
// vector is set).
bool start_vectors(double* V, int32_t n, int32_t m, int32_t stride) {
  if (n < 1 || m < 1) return false;
  if (n == 1) {
    V[0] = 1.0;
    return false;
  }
  // The cosines depend on n and the row alone: the rows last formed are kept
  // (up to two megabytes of them, outside the memory pool) for the next solve
  // of the same length, as the CI of every macro-iteration asks for.
  const double pi = 3.14159265358979323846;
  auto cosines = [&](double* v, int32_t i) {
    for (int32_t j = 0; j < n; ++j) v[j] = std::cos(((j * pi) * i) / (n - 1));
  };
  thread_local std::vector<double> kept;
  thread_local int32_t kept_n = 0, kept_rows = 0;
  constexpr int64_t kept_limit = int64_t(1) << 18;
  if (static_cast<int64_t>(n) * m > kept_limit) {
    for (int32_t i = 0; i < m; ++i) cosines(V + static_cast<int64_t>(i) * stride, i);
    return true;
  }
  if (kept_n != n) {
    kept_n = n;
    kept_rows = 0;
  }
  if (kept_rows < m) {
    kept.resize(static_cast<size_t>(n) * m);
    for (int32_t i = kept_rows; i < m; ++i) cosines(kept.data() + static_cast<int64_t>(i) * n, i);
    kept_rows = m;
  }
  for (int32_t i = 0; i < m; ++i)
    std::memcpy(V + static_cast<int64_t>(i) * stride, kept.data() + static_cast<int64_t>(i) * n,
                static_cast<size_t>(n) * sizeof(double));
  return true;
}

// x -= (x . y_k) y_k for the rows k = 0 .. count-1 of V on W vectors x at
// once, each with the operations of orthogonalise_rows in its order.
template <int W>
[[gnu::always_inline]] inline void orthogonalise_lanes(double* const* x, const double* V, int32_t count,
                                                       int32_t n, int32_t stride) {
  project_out_lanes<W>(
      x, count,
      [=](int32_t k, int32_t* len) {
        *len = n;
        return V + static_cast<int64_t>(k) * stride;
      },
      n >= 4);
}

// v -= (v . y_k) y_k for the rows k = from .. to-1 of V, one after another.
void orthogonalise_rows(double* v, const double* V, int32_t from, int32_t to, int32_t n, int32_t stride) {
  for (int32_t k = from; k < to; ++k) {
    const double* vk = V + static_cast<int64_t>(k) * stride;
    vec_axpy(v, vk, -vec_dot(v, vk, n), n);
  }
}

void normalise(double* v, int32_t n) { vec_scale(v, std::sqrt(1.0 / vec_dot(v, v, n)), n); }

[[gnu::target("avx2")]] void orthogonalise_two_avx2(double* a, double* b, const double* V, int32_t count, int32_t n,
                                                    int32_t stride) {
  double* const x[2] = {a, b};
  orthogonalise_lanes<2>(x, V, count, n, stride);
}

void orthogonalise_two_generic(double* a, double* b, const double* V, int32_t count, int32_t n, int32_t stride) {
  double* const x[2] = {a, b};
  orthogonalise_lanes<2>(x, V, count, n, stride);
}

[[gnu::target("avx2")]] void orthogonalise_one_avx2(double* a, const double* V, int32_t count, int32_t n,
                                                    int32_t stride) {
  orthogonalise_lanes<1>(&a, V, count, n, stride);
}

void orthogonalise_one_generic(double* a, const double* V, int32_t count, int32_t n, int32_t stride) {
  orthogonalise_lanes<1>(&a, V, count, n, stride);
}

}  // namespace

// Inverse iteration as in the reference below, with the vectors in a
// pipeline: the second orthogonalisation of vector i against vectors 0 ..
// i-1 runs beside the first one of vector i+1 against the same vectors
// (which are final by then, and which vector i does not change); vector
// i+1 then takes its term against vector i. The factors of the shifted
// solves, the same in every sweep, are formed two vectors at a time (and
// kept over the sweeps unless they outgrow a table of two megabytes), and
// the residual's scale once. Every vector receives the same operations in the
// same order as in the reference, so the results are bit for bit its own.
void la_tridiagonal_eigenvectors(const double* d, const double* e, const double* w, double* V,
                                 int32_t n, int32_t m, int32_t stride) {
  if (!start_vectors(V, n, m, stride)) return;
  __builtin_cpu_init();
  const bool avx2 = RT_CPU_SUPPORTS("avx2");
  const auto two = avx2 ? orthogonalise_two_avx2 : orthogonalise_two_generic;
  const auto one = avx2 ? orthogonalise_one_avx2 : orthogonalise_one_generic;
  double b = vec_max_abs(d, n) + vec_max_abs(e + 1, n - 1);
  const double D = residual_scale(d, e, n);
  // The factors of vectors 2 g and 2 g + 1 (a lane past m repeats the last
  // shift), formed in the first sweep and kept over the others while the
  // clusters' factors take up to two megabytes: the first pair's in the
  // pool's block, the others' outside the pool (so its peak stays the
  // reference's), in a table kept for the next solve. Past that the pool's
  // block holds one pair at a time, formed again in every sweep.
  const int64_t per_group = 2 * static_cast<int64_t>(n);
  const int32_t groups = (m + 1) / 2;
  const bool keep = groups == 1 || groups * per_group <= (int64_t(1) << 18);
  double* F = mem_take(per_group);
  thread_local std::vector<double> kept_factors;
  if (keep && groups > 1) kept_factors.resize(static_cast<size_t>((groups - 1) * per_group));
  auto factors = [&](int32_t g) { return keep && g > 0 ? kept_factors.data() + (g - 1) * per_group : F; };
  auto form = [&](int32_t g) {
    double shift[2];
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t i = 2 * g + k < m ? 2 * g + k : m - 1;
      shift[k] = -(w[i] - 2e-14 * b);
    }
    factor_pair(d, e, shift, factors(g), n);
  };
  auto row = [&](int32_t i) { return V + static_cast<int64_t>(i) * stride; };
  bool settled = false;
  for (int32_t sweep = 0; sweep < 25; ++sweep) {
    double worst = 0.0;
    // Vector 0's first orthogonalisation is empty.
    for (int32_t i = 0; i < m; ++i) {
      double* v = row(i);
      normalise(v, n);
      if ((sweep == 0 || !keep) && i % 2 == 0) form(i / 2);
      solve_factored(e, factors(i / 2), i % 2, v, n);
      if (i + 1 < m) {
        // Second pass of vector i beside the first pass of vector i+1 over
        // vectors 0 .. i-1; then vector i's normalisation and vector i+1's
        // term against it.
        two(v, row(i + 1), V, i, n, stride);
        normalise(v, n);
        orthogonalise_rows(row(i + 1), V, i, i + 1, n, stride);
      } else {
        one(v, V, i, n, stride);
        normalise(v, n);
      }
      worst = std::fmax(worst, residual_with_scale(d, e, v, w[i], n, D));
    }
    if (settled) break;
    settled = worst <= 2e-14;
  }
  mem_release(F);
}

void la_tridiagonal_eigenvectors_reference(const double* d, const double* e, const double* w, double* V,
                                           int32_t n, int32_t m, int32_t stride) {
  if (!start_vectors(V, n, m, stride)) return;
  double b = vec_max_abs(d, n) + vec_max_abs(e + 1, n - 1);
  // One more sweep after the residuals are small: it removes what is left of
  // the neighbouring eigenvectors (by about the shift over the gap), which
  // the residual test alone leaves at up to (n x precision x scale / gap).
  bool settled = false;
  for (int32_t sweep = 0; sweep < 25; ++sweep) {
    double worst = 0.0;
    for (int32_t i = 0; i < m; ++i) {
      double* v = V + static_cast<int64_t>(i) * stride;
      orthogonalise_rows(v, V, 0, i, n, stride);
      normalise(v, n);
      la_tridiagonal_solve(d, e, v, -(w[i] - 2e-14 * b), n, 1);
      orthogonalise_rows(v, V, 0, i, n, stride);
      normalise(v, n);
      worst = std::fmax(worst, la_tridiagonal_residual(d, e, v, w[i], n));
    }
    if (settled) break;
    settled = worst <= 2e-14;
  }
}

namespace {

using EigenvalueSolver = void (*)(const double*, const double*, int32_t, double*);
using EigenvectorSolver = void (*)(const double*, const double*, const double*, double*, int32_t, int32_t,
                                   int32_t);

void tridiagonal_eigen(const double* d, const double* e, double* w, double* V, int32_t n,
                       EigenvalueSolver values, EigenvectorSolver vectors) {
  if (n < 1) return;
  vec_fill(V, 0.0, static_cast<int64_t>(n) * n);
  int32_t a = 0;
  while (a < n) {
    int32_t j = a + 1;
    while (j < n && !(std::fabs(e[j]) < 1e-12 * (std::fabs(d[j - 1]) + std::fabs(d[j])))) ++j;
    int32_t c = j - a;
    values(d + a, e + a, c, w + a);
    // Eigenvalues closer than a thousandth of the block's scale are found as
    // one cluster, whose vectors are kept orthogonal to each other; inverse
    // iteration alone leaves vectors whose eigenvalues are a small gap apart
    // orthogonal only to about (precision x scale / gap). A gap relative to
    // the eigenvalue alone would split a block of eigenvalues near zero (a
    // rank-deficient matrix) into single vectors that may all be the same.
    const double scale = vec_max_abs(d + a, c) + (c > 1 ? vec_max_abs(e + a + 1, c - 1) : 0.0);
    int32_t i0 = a;
    for (int32_t i = a + 1; i <= j; ++i) {
      if (i < j && w[i] <= w[i - 1] + 0.001 * std::fmax(std::fabs(w[i - 1]), scale)) continue;
      vectors(d + a, e + a, w + i0, V + static_cast<int64_t>(i0) * n + a, c,
                                  i - i0, n);
      i0 = i;
    }
    a = j;
  }
}

}  // namespace

void la_tridiagonal_eigen(const double* d, const double* e, double* w, double* V, int32_t n) {
  tridiagonal_eigen(d, e, w, V, n, la_tridiagonal_eigenvalues, la_tridiagonal_eigenvectors);
}

void la_tridiagonal_eigen_reference(const double* d, const double* e, double* w, double* V, int32_t n) {
  tridiagonal_eigen(d, e, w, V, n, la_tridiagonal_eigenvalues_reference,
                    la_tridiagonal_eigenvectors_reference);
}

namespace {

// From this order on the default arithmetic back-transforms the vectors by
// blocks of reflectors as matrix products (below it the reflectors stay in
// cache and the one-vector passes are as fast).
constexpr int32_t kBlockedBackTransform = 384;

void eigen_symmetric(double* A, double* V, double* e, int32_t n, bool reference) {
  if (n < 1) return;
  double* d = mem_take(2 * static_cast<int64_t>(n));
  double* t = d + n;
  (reference ? la_tridiagonalize_reference : la_tridiagonalize)(A, d, t, n);
  (reference ? la_tridiagonal_eigen_reference : la_tridiagonal_eigen)(d, t, e, V, n);
  mem_release(d);
  if (!reference && !rt_reference_kernels() && n >= kBlockedBackTransform)
    la_back_transform_blocked(A, V, n, n);
  else
    (reference ? la_back_transform_reference : la_back_transform)(A, V, n, n, 1);
  la_sort_eigenpairs(V, e, n, n, 1);
}

}  // namespace

void la_eigen_symmetric(double* A, double* V, double* e, int32_t n) { eigen_symmetric(A, V, e, n, false); }

void la_eigen_symmetric_reference(double* A, double* V, double* e, int32_t n) {
  eigen_symmetric(A, V, e, n, true);
}

// ------------------------------------------------------- Hermitian route

void la_tridiagonalize_hermitian(double* H, double* d, double* e, double* phases, int32_t n) {
  if (n < 1) return;
  phases[2 * (n - 1)] = 1.0;
  phases[2 * (n - 1) + 1] = 0.0;
  for (int32_t a = n - 1; a >= 1; --a) {
    double* row = H + 2 * tri(a);
    d[a] = row[2 * a];
    double* off = row + 2 * (a - 1);
    double h = cabs(off);
    double phi[2] = {1.0, 0.0};
    if (h != 0.0) {
      phi[0] = off[0] / h;
      phi[1] = off[1] / h;
    }
    double s2 = vec_dot(row, row, 2 * static_cast<int64_t>(a - 1));
    if (s2 <= d[a] * (d[a] * 1e-15)) {
      e[a] = h;
      phases[2 * (a - 1)] = phi[0];
      phases[2 * (a - 1) + 1] = phi[1];
      vec_fill(row, 0.0, 2 * static_cast<int64_t>(a));
      continue;
    }
    double g = h + std::sqrt(h * h + s2);
    double t[2] = {off[0] - phi[0] * g, off[1] - phi[1] * g};
    double abs_t = cabs(t);
    e[a] = abs_t;
    off[0] = phi[0] * g;
    off[1] = phi[1] * g;
    vec_scale(row, std::sqrt(2.0 / (g * g + s2)), 2 * static_cast<int64_t>(a));
    // p = M' u; p -= 0.5 Re(u^H p) u; M' -= (u p^H + p u^H) (as stored).
    double* p = phases;
    const double one[2] = {1.0, 0.0};
    vec_matrix_vector_hermitian(H, row, p, a, a, 0, one, 0.0);
    double coef[2] = {-0.5 * vec_dot_complex_real(row, p, a), 0.0};
    vec_axpy_complex(p, row, coef, a);
    const double minus_two[2] = {-2.0, 0.0};
    vec_rank_update_hermitian(H, row, p, a, a, 0, minus_two, 1.0);
    if (abs_t != 0.0) {
      phases[2 * (a - 1)] = t[0] / abs_t;
      phases[2 * (a - 1) + 1] = t[1] / abs_t;
    } else {
      phases[2 * (a - 1)] = 1.0;
      phases[2 * (a - 1) + 1] = 0.0;
    }
  }
  d[0] = H[0];
}

void la_back_transform_hermitian(double* Z, const double* H, const double* phases, int32_t n) {
  if (n < 1) return;
  for (int32_t g0 = 0; g0 < n; g0 += 8) {
    int32_t g1 = g0 + 8 < n ? g0 + 8 : n;
    for (int32_t v = g0; v < g1; ++v) {
      double* x = Z + 2 * static_cast<int64_t>(v) * n;
      cmul(x, x, phases);
    }
    for (int32_t b = 2; b < n; ++b) {
      const double* u = H + 2 * tri(b);
      const double* ph = phases + 2 * (b - 1);
      for (int32_t v = g0; v < g1; ++v) {
        double* x = Z + 2 * static_cast<int64_t>(v) * n;
        for (int32_t k = 0; k < b; ++k) cmul(x + 2 * k, x + 2 * k, ph);
        double dot[2];
        vec_dot_complex(dot, u, x, b);
        double minus[2] = {-dot[0], -dot[1]};
        vec_axpy_complex(x, u, minus, b);
      }
    }
  }
}

void la_eigen_hermitian(double* H, double* Z, double* e, int32_t n) {
  if (n < 1) return;
  double* phases = mem_take(2 * static_cast<int64_t>(n));
  double* d = mem_take(2 * static_cast<int64_t>(n));
  double* t = d + n;
  la_tridiagonalize_hermitian(H, d, t, phases, n);
  la_tridiagonal_eigen(d, t, e, Z, n);
  la_sort_eigenpairs(Z, e, n, n, 1);
  vec_real_to_complex(Z, Z, n * n);
  mem_release(d);
  la_back_transform_hermitian(Z, H, phases, n);
  mem_release(phases);
}

// ======================================================= ordering

void la_sort_eigenpairs(double* V, double* e, int32_t stride, int32_t n, int32_t mode) {
  if (n < 1) return;
  if (mode >= -3 && mode <= 3) {
    for (int32_t i = 0; i < n; ++i) {
      double* v = V + static_cast<int64_t>(i) * stride;
      if (v[vec_index_max_abs(v, stride)] < 0) vec_scale(v, -1.0, stride);
    }
  }
  const int32_t key = mode >= 0 ? (mode & 3) : -((-mode) & 3);
  for (int32_t j = 0; j + 1 < n; ++j) {
    int32_t best = j;
    for (int32_t i = j + 1; i < n; ++i) {
      bool better;
      switch (key) {
        case 1: better = e[i] < e[best]; break;
        case -1: better = e[i] > e[best]; break;
        case -2: better = std::fabs(e[i]) > std::fabs(e[best]); break;
        default:
          better = std::fabs(V[static_cast<int64_t>(i) * stride + j]) >
                   std::fabs(V[static_cast<int64_t>(best) * stride + j]);
      }
      if (better) best = i;
    }
    if (best != j) {
      double t = e[j];
      e[j] = e[best];
      e[best] = t;
      vec_swap(V + static_cast<int64_t>(j) * stride, V + static_cast<int64_t>(best) * stride,
               stride);
    }
  }
}

void la_sort_eigenpairs_complex(double* Z, double* e, int32_t length, int32_t n, int32_t mode) {
  if (n < 1) return;
  for (int32_t i = 0; i < n; ++i) {
    double* z = Z + 2 * static_cast<int64_t>(i) * length;
    const double* zm = z + 2 * vec_index_max_abs_complex(z, length);
    double r = cabs(zm);
    if (r == 0.0) continue;  // a zero vector has no phase to fix
    double f[2] = {zm[0] / r, -zm[1] / r};
    vec_scale_complex(z, f, length);
  }
  if (mode != 1 && mode != -1) return;
  for (int32_t j = 0; j + 1 < n; ++j) {
    int32_t best = j;
    for (int32_t i = j + 1; i < n; ++i)
      if (mode == 1 ? e[i] < e[best] : e[i] > e[best]) best = i;
    if (best != j) {
      double t = e[j];
      e[j] = e[best];
      e[best] = t;
      vec_swap(Z + 2 * static_cast<int64_t>(j) * length,
               Z + 2 * static_cast<int64_t>(best) * length, 2 * length);
    }
  }
}

// ======================================================= Jacobi

void la_jacobi_rotation_sincos(double* s, double* c, double Apq, double difference) {
  double t = 2 * Apq;
  double r = difference;
  double w = std::sqrt(t * t + r * r);
  *c = std::sqrt((std::fabs(r) / w + 1) * 0.5);
  *s = (r > 0 ? Apq : -Apq) / (w * *c);
}

void la_jacobi_rotation_2x2(double* s, double* c, double* App, double* Aqq, double Apq) {
  double r = *App - *Aqq;
  la_jacobi_rotation_sincos(s, c, Apq, r);
  double delta = (2 * Apq * *c - r * *s) * *s;
  *App += delta;
  *Aqq -= delta;
}

double vec_packed_offdiag_sum_squares(const double* A, int32_t n) {
  double sum = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const double* row = A + tri(i);
    for (int32_t j = 0; j < i; ++j) sum += row[j] * row[j];
  }
  return sum;
}

void la_jacobi_eigen(double* A, double* V, double* e, int32_t n, int32_t stride) {
  if (n < 1) return;
  if (stride == 0) {
    vec_fill(V, 0.0, static_cast<int64_t>(n) * n);
    for (int32_t i = 0; i < n; ++i) V[static_cast<int64_t>(i) * n + i] = 1.0;
    stride = n;
  }
  for (int32_t i = 0; i < n; ++i) e[i] = A[tri(i) + i];
  const double nn = static_cast<double>(n) * n;
  for (int32_t sweep = 0; sweep < 50; ++sweep) {
    double S = vec_packed_offdiag_sum_squares(A, n);
    double D = 0.0;
    for (int32_t i = 0; i < n; ++i) D += A[tri(i) + i] * A[tri(i) + i];
    double off = std::sqrt(2 * S / nn);
    double dia = std::sqrt(D / n);
    if (off <= 1e-14 * dia) break;
    for (int32_t q = 1; q < n; ++q)
      for (int32_t p = 0; p < q; ++p) {
        double apq = A[tri(q) + p];
        if (!(std::fabs(apq) >= off)) continue;
        double s, c;
        la_jacobi_rotation_2x2(&s, &c, &e[p], &e[q], apq);
        vec_packed_rotation(A, p, q, s, c, n);
        A[tri(q) + p] = 0.0;
        vec_plane_rotation(V + static_cast<int64_t>(p) * stride,
                           V + static_cast<int64_t>(q) * stride, s, c, stride);
      }
  }
  la_sort_eigenpairs(V, e, stride, n, 1);
}

void vec_plane_rotation_complex_general(double* x, double* y, double a, double b, double g,
                                        double h, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double xr = x[2 * i], xi = x[2 * i + 1];
    double yr = y[2 * i], yi = y[2 * i + 1];
    // (b - i h) x + (a + i g) y
    x[2 * i] = (b * xr + h * xi) + (a * yr - g * yi);
    x[2 * i + 1] = (b * xi - h * xr) + (a * yi + g * yr);
    // (b + i h) y + (-a + i g) x
    y[2 * i] = (b * yr - h * yi) + (-a * xr - g * xi);
    y[2 * i + 1] = (b * yi + h * yr) + (-a * xi + g * xr);
  }
}

void vec_packed_rotation_hermitian(double* H, int32_t p, int32_t q, double a, double b, double g,
                                   double h, int32_t n) {
  // U = [[b - i h, a + i g], [-a + i g, b + i h]] on the indices (p, q); the
  // Hermitian matrix K whose lower triangle is stored becomes U K U^H.
  const double upp[2] = {b, -h}, upq[2] = {a, g}, uqp[2] = {-a, g}, uqq[2] = {b, h};
  auto at = [&](int32_t r, int32_t c) { return H + 2 * (tri(r) + c); };
  // K(r, c) for any r, c.
  auto get = [&](int32_t r, int32_t c, double* out) {
    if (r >= c) {
      out[0] = at(r, c)[0];
      out[1] = at(r, c)[1];
    } else {
      out[0] = at(c, r)[0];
      out[1] = -at(c, r)[1];
    }
  };
  auto set = [&](int32_t r, int32_t c, const double* v) {
    if (r >= c) {
      at(r, c)[0] = v[0];
      at(r, c)[1] = v[1];
    } else {
      at(c, r)[0] = v[0];
      at(c, r)[1] = -v[1];
    }
  };
  for (int32_t k = 0; k < n; ++k) {
    if (k == p || k == q) continue;
    double kp[2], kq[2], t1[2], t2[2], np[2], nq[2];
    get(p, k, kp);
    get(q, k, kq);
    cmul(t1, upp, kp);
    cmul(t2, upq, kq);
    np[0] = t1[0] + t2[0];
    np[1] = t1[1] + t2[1];
    cmul(t1, uqp, kp);
    cmul(t2, uqq, kq);
    nq[0] = t1[0] + t2[0];
    nq[1] = t1[1] + t2[1];
    set(p, k, np);
    set(q, k, nq);
  }
  // The 2 x 2 block: B = U K U^H.
  double K[2][2][2];
  get(p, p, K[0][0]);
  get(p, q, K[0][1]);
  get(q, p, K[1][0]);
  get(q, q, K[1][1]);
  const double* U[2][2] = {{upp, upq}, {uqp, uqq}};
  double UK[2][2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      double t1[2], t2[2];
      cmul(t1, U[r][0], K[0][c]);
      cmul(t2, U[r][1], K[1][c]);
      UK[r][c][0] = t1[0] + t2[0];
      UK[r][c][1] = t1[1] + t2[1];
    }
  double B[2][2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      double t1[2], t2[2];
      double u0[2] = {U[c][0][0], -U[c][0][1]}, u1[2] = {U[c][1][0], -U[c][1][1]};
      cmul(t1, UK[r][0], u0);
      cmul(t2, UK[r][1], u1);
      B[r][c][0] = t1[0] + t2[0];
      B[r][c][1] = t1[1] + t2[1];
    }
  set(p, p, B[0][0]);
  set(q, q, B[1][1]);
  set(q, p, B[1][0]);
}

void la_jacobi_eigen_hermitian(double* H, double* Z, double* e, int32_t n, int32_t stride) {
  if (n < 1) return;
  if (stride == 0) {
    vec_fill(Z, 0.0, 2 * static_cast<int64_t>(n) * n);
    for (int32_t i = 0; i < n; ++i) Z[2 * (static_cast<int64_t>(i) * n + i)] = 1.0;
    stride = n;
  }
  for (int32_t i = 0; i < n; ++i) e[i] = H[2 * (tri(i) + i)];
  for (int32_t it = 0; it < 50; ++it) {
    double S = 0.0;
    for (int32_t k = 1; k < n; ++k)
      for (int32_t l = 0; l < k; ++l) {
        const double* z = H + 2 * (tri(k) + l);
        S += z[0] * z[0] + z[1] * z[1];
      }
    double q2 = S / (0.5 * n * n);
    std::printf("iter = %2d, aaij = %18.14lf\n", it, std::sqrt(q2));
    double E = 0.0;
    for (int32_t i = 0; i < n; ++i) E += e[i] * e[i];
    if (q2 <= E / n * 1e-28) break;
    for (int32_t k = 1; k < n; ++k)
      for (int32_t l = 0; l < k; ++l) {
        double* z = H + 2 * (tri(k) + l);
        double x = z[0], y = z[1];
        double h = cabs(z);
        if (!(h * h >= q2) || h == 0.0) continue;
        double t = std::sqrt((std::fabs(x) / h + 1) * 0.5);
        double u = 2 * t * h;
        if (x > 0) {
          y = -y / u;
        } else {
          y = y / u;
          h = -h;
        }
        double v = e[l] - e[k];
        double a2 = std::sqrt(4 * h * h + v * v);
        double C = std::sqrt((std::fabs(v) / a2 + 1) * 0.5);
        double D = (v > 0 ? h : -h) / (a2 * C);
        double delta = (2 * h * C - v * D) * D;
        e[l] += delta;
        e[k] -= delta;
        vec_packed_rotation_hermitian(H, l, k, t * D, C * t, y * D, y * C, n);
        z[0] = 0.0;
        z[1] = 0.0;
        vec_plane_rotation_complex_general(Z + 2 * static_cast<int64_t>(l) * stride,
                                           Z + 2 * static_cast<int64_t>(k) * stride, t * D,
                                           C * t, y * D, y * C, stride);
      }
  }
  la_sort_eigenpairs(Z, e, 2 * stride, n, 1);
}

// ======================================================= pair rotations

void la_pair_rotation_sincos(double* s, double* c, double a, double b, double g, double shift) {
  double m = g * (a - b);
  double k = shift + ((a - b) * (0.25 * (a - b)) - g * g);
  double r = std::sqrt(m * m + k * k);
  double u = m / (k < 0 ? k - r : r + k);
  double w = std::sqrt(u * u + 1);
  if (k * (1 - u * u) + 2 * m * u >= 0)
    u = u / (w + 1);
  else
    u = u < 0 ? 1 / (w - u) : -1 / (w + u);
  double z = std::sqrt(u * u + 1);
  *s = u / z;
  *c = 1 / z;
}

double la_pair_rotation_angles(const double* S, double* angles, int32_t n, double threshold,
                               double clamp) {
  double x = 0.0;
  for (int32_t q = 1; q < n; ++q) {
    double b = S[tri(q) + q];
    for (int32_t p = 0; p < q; ++p) {
      double a = S[tri(p) + p];
      double g = S[tri(q) + p];
      double angle = 0.0;
      if (!((std::fabs(b) + std::fabs(a)) * threshold >= std::fabs(g))) {
        double s, c;
        la_pair_rotation_sincos(&s, &c, a, b, g, (b * b + a * a) * 1e-12);
        angle = -std::atan2(s, c);
        if (angle > clamp) angle = clamp;
        if (angle < -clamp) angle = -clamp;
        x = std::fmax(x, std::fabs(s));
      }
      angles[static_cast<int64_t>(q) * (q - 1) / 2 + p] = angle;
    }
  }
  return x;
}

void la_eigen_by_rotations(const double* A, double* V, double* e, int32_t n) {
  if (n < 1) return;
  const bool master = run_state.master != 0;
  const int64_t packed = tri(n);
  double* S = nullptr;
  double* W = nullptr;
  if (master) {
    S = mem_take(static_cast<int64_t>(n) * n + packed);
    W = S + packed;
  }
  const double eps = std::ldexp(1.0, -26);
  for (int32_t pass = 0; pass < 256; ++pass) {
    if (pass == 0) {
      if (master) {
        vec_fill(V, 0.0, static_cast<int64_t>(n) * n);
        for (int32_t i = 0; i < n; ++i) V[static_cast<int64_t>(i) * n + i] = 1.0;
        vec_copy(S, A, packed);
      }
    } else {
      la_matrix_multiply(A, V, W, n, n, n, 0, 1, 1, 1.0, 0.0);
      la_matrix_multiply(V, W, S, n, n, n, -1, 1, 0, 1.0, 0.0);
    }
    int32_t converged = 0;
    if (master) {
      double f = std::sqrt(vec_packed_offdiag_sum_squares(S, n)) / n;
      for (int32_t j = 0; j < n; ++j) e[j] = S[tri(j) + j];
      // The angles go into W, which the next pass recomputes.
      double x = la_pair_rotation_angles(S, W, n, eps, 1.0 / 64);
      converged = x <= eps ? 1 : 0;
      std::printf(" it=%2d: f=%17.15lf x=%17.15lf\n", pass, f, x);
      std::fflush(stdout);
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged || pass == 255) break;
    la_rotate_vectors(V, V, W, n, n, n);
  }
  if (master) {
    mem_release(S);
    la_sort_eigenpairs(V, e, n, n, 1);
  }
}

// ======================================================= two-sided rotations

void la_two_sided_rotation_2x2(double* c, double* s, double* det, double a, double b, double g,
                               double h) {
  *det = a * b - h * g;
  double sn, cs;
  if (*det < 0) {
    sn = -h - g;
    cs = b - a;
  } else {
    sn = h - g;
    cs = a + b;
  }
  double norm = std::sqrt(sn * sn + cs * cs);
  if (norm == 0.0) {
    // Nothing to symmetrise (zero block): keep the rows as they are.
    *s = 0.0;
    *c = 1.0;
    *det = 0.0;
    return;
  }
  *s = sn / norm;
  *c = cs / norm;
}

void la_jacobi_two_sided(double* A, double* B, int32_t n, int32_t m) {
  if (n < 1) return;
  for (int32_t sweep = 0; sweep < 16; ++sweep) {
    double largest = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i)
      for (int32_t j = i + 1; j < n; ++j) {
        double* ai = A + static_cast<int64_t>(i) * n;
        double* aj = A + static_cast<int64_t>(j) * n;
        double c, s, det;
        la_two_sided_rotation_2x2(&c, &s, &det, ai[i], aj[j], ai[j], aj[i]);
        double* bi = B + static_cast<int64_t>(i) * m;
        double* bj = B + static_cast<int64_t>(j) * m;
        vec_plane_rotation(bi, bj, s, c, m);
        vec_plane_rotation(ai, aj, s, c, n);
        if (det < 0) {
          vec_scale(bi, -1.0, m);
          vec_scale(ai, -1.0, n);
        }
        largest = std::fmax(largest, std::fabs(s));
      }
    if (largest <= 1e-14) break;
  }
}

}  // namespace kelvane
