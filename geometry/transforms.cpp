// Internal/Cartesian transformations built from the block products of
// geometry/internal.h and a conjugate-gradient metric solve.
#include "geometry/transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/internal.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/icoord_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Both helpers widen to 64 bits before multiplying, because a 32-bit square already overflows at n
// = 46341. tri(r) is also the offset of row r in a packed lower triangle, so the diagonal element
// of row r sits at tri(r) + r, for example 3 + 2 = 5 for r = 2.
inline int64_t sq(int32_t n) { return static_cast<int64_t>(n) * n; }
inline int64_t tri(int32_t n) { return static_cast<int64_t>(n) * (n + 1) / 2; }

// y = A x for a packed symmetric A of order n.
void packed_times(double* y, const double* A, const double* x, int32_t n) {
  vec_matrix_vector(A, x, y, n, n, 0, 1.0, 0.0);
}


}  // namespace

// Fills V with orthonormal rows of length n3: three translations first, then the rotations that
// survive. V needs room for six rows whatever the count turns out to be, since rows 0 to 2 first
// serve as scratch and rows 3 to 5 are cleared in full. Taking the centroid as origin makes the
// rotations orthogonal to the translations.
void icoord_rigid_motion_basis(double* V, const double* xyz, int32_t* count, int32_t n3) {
  const int32_t natom = n3 / 3;
  double c[3] = {0, 0, 0};
  for (int32_t a = 0; a < natom; ++a)
    for (int k = 0; k < 3; ++k) c[k] += xyz[3 * a + k];
  for (int k = 0; k < 3; ++k) c[k] /= natom;
  // Rotation generators about the centroid in rows 0 to 2.
  for (int32_t a = 0; a < natom; ++a) {
    const double x = xyz[3 * a] - c[0], y = xyz[3 * a + 1] - c[1], z = xyz[3 * a + 2] - c[2];
    double* r0 = V + 3 * a;
    double* r1 = V + n3 + 3 * a;
    double* r2 = V + 2 * n3 + 3 * a;
    r0[0] = 0.0, r0[1] = -z, r0[2] = y;
    r1[0] = z, r1[1] = 0.0, r1[2] = -x;
    r2[0] = -y, r2[1] = x, r2[2] = 0.0;
  }
  double S[6], U[9], e[3];
  // S is the packed lower triangle of the generators' overlap matrix, in the order 00, 10, 11, 20,
  // 21, 22.
  for (int i = 0, p = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) S[p++] = vec_dot(V + i * n3, V + j * n3, n3);
  la_jacobi_eigen(S, U, e, 3, 0);
  vec_fill(V + 3 * n3, 0.0, 3 * static_cast<int64_t>(n3));
  int32_t kept = 0;
  for (int i = 0; i < 3; ++i) {
    // A vanishing eigenvalue marks a rotation that moves no atom. Two atoms at z = 1 and z = -1
    // give overlaps 2, 2 and 0, so two rotations are kept and the count is 5. A single atom keeps
    // none and gives 3.
    if (e[i] < 1e-8) continue;
    double* row = V + (3 + kept) * static_cast<int64_t>(n3);
    // Row i of U combines the generators into a vector of squared length e[i], so dividing by its
    // square root normalises it.
    for (int k = 0; k < 3; ++k) vec_axpy(row, V + k * n3, U[3 * i + k] / std::sqrt(e[i]), n3);
    ++kept;
  }
  // The generators have been used up by now, so their rows can be overwritten with the
  // translations. Clearing them any earlier would destroy the input of the loop above.
  vec_fill(V, 0.0, 3 * static_cast<int64_t>(n3));
  // Each translation row has natom nonzero entries, so this value gives unit length: with 4 atoms
  // t is 0.5 and 4 * 0.25 = 1.
  const double t = 1.0 / std::sqrt(static_cast<double>(natom));
  for (int32_t a = 0; a < natom; ++a)
    for (int k = 0; k < 3; ++k) V[k * n3 + 3 * a + k] = t;
  *count = 3 + kept;
}

// Returns the count by value; R must have room for six rows of n3, even when fewer are kept.
int32_t opt_rigid_motion_vectors(double* R, const double* xyz, int32_t n3) {
  int32_t count = 0;
  icoord_rigid_motion_basis(R, xyz, &count, n3);
  return count;
}

namespace {

// From this many Cartesian coordinates on, the metric is formed and
// factorised (O(n + (3N)^3)) instead of iterated on (O(3N n) per solve):
// large redundant sets make the conjugate-gradient solve the most costly
// part of an optimiser step.
constexpr int32_t kDirectMetricSolve = 96;

// Direct solve of G x = b; false (x untouched) when G is not safely
// positive definite, so that the caller iterates instead.
bool solve_metric_direct(double* x, const double* b, const double* V, int32_t m, const double* B,
                         const double* w, const InternalCoordinate* list, int32_t n3, int32_t n) {
  const int64_t packed = tri(n3);
  double* G = mem_take<double>(packed);
  vec_fill(G, 0.0, packed);
  icoord_cartesian_metric(G, B, B, w, list, n3, n, 0);
  // Adds V^T V to the metric. Internal coordinates do not change under rigid motion, so B^T W B
  // alone is singular; the orthonormal rows of V lift those directions to eigenvalue 1. Row r of
  // the packed triangle receives v[r] * v[0..r], hence the length r + 1.
  for (int32_t k = 0; k < m; ++k) {
    const double* v = V + static_cast<int64_t>(k) * n3;
    for (int32_t r = 0; r < n3; ++r) vec_axpy(G + tri(r), v, v[r], r + 1);
  }
  double dmax = 0.0;
  // The largest diagonal must be read before the factorisation, which reuses G for its factors. It
  // sets the scale of the pivot test below.
  for (int32_t r = 0; r < n3; ++r) dmax = std::max(dmax, G[tri(r) + r]);
  la_ldlt_factor(G, n3);
  bool ok = dmax > 0.0;
  for (int32_t r = 0; r < n3 && ok; ++r) {
    const double d = G[tri(r) + r];
    // A pivot has to be finite and clearly positive relative to dmax: for dmax = 5 anything up to
    // 5e-12 is rejected. NaN entries in G are caught here too, since std::max skips a NaN passed
    // as its second argument.
    ok = std::isfinite(d) && d > 1e-12 * dmax;
  }
  if (ok) la_ldlt_solve(G, x, b, n3, 1);
  mem_release(G);
  return ok;
}

}  // namespace

// Solves (B^T W B + V^T V) x = b, with V the rigid-motion rows. x and b may be the same array,
// because b is copied to r before x is first written; callers here rely on that. From 96
// coordinates (32 atoms) on, the direct solver is tried first and conjugate gradients are the
// fallback.
void icoord_solve_metric(double* x, const double* b, const double* xyz, const double* B,
                         const double* w, const InternalCoordinate* list, int32_t n3, int32_t n) {
  double* V = mem_take<double>(10 * static_cast<int64_t>(n3) + n + 6);
  double* r = V + 6 * n3;
  double* p = r + n3;
  double* Ap = p + n3;
  double* pp = Ap + n3;  // previous direction, then its product
  double* q = pp + n3;   // n + 6 internal and rigid-motion components
  double* App = mem_take<double>(n3);
  int32_t m = 0;
  icoord_rigid_motion_basis(V, xyz, &m, n3);
  const double bmax = vec_max_abs(b, n3);
  vec_copy(r, b, n3);
  // A zero right-hand side has the solution zero, so neither a factorisation nor an iteration is
  // started.
  if (bmax == 0.0) {
    vec_fill(x, 0.0, n3);
    mem_release(App);
    mem_release(V);
    return;
  }
  // The copy r is passed rather than b, so the direct solver sees separate input and output even
  // when the caller's x and b coincide.
  if (n3 >= kDirectMetricSolve && solve_metric_direct(x, r, V, m, B, w, list, n3, n)) {
    mem_release(App);
    mem_release(V);
    return;
  }
  vec_fill(x, 0.0, n3);
  // An upper bound on the Euclidean length of b, which makes both thresholds relative. With n3 = 9
  // and bmax = 0.1 the scale is 0.3 and iteration stops at a residual of 3e-13.
  const double scale = std::sqrt(static_cast<double>(n3)) * bmax;
  double gm = 0.0;
  // In exact arithmetic n3 steps would be enough; twice as many leave room for rounding.
  for (int32_t it = 0; it < 2 * n3; ++it) {
    gm = vec_max_abs(r, n3);
    if (gm <= scale * 1e-12) break;
    vec_copy(p, r, n3);
    // Makes the new direction conjugate to the previous one. The first pass must skip it because
    // pp and App have not been filled yet.
    if (it > 0) vec_axpy(p, pp, -vec_dot(r, App, n3) / vec_dot(pp, App, n3), n3);
    // A p = B^T (w * (B p)) + V^T (V p)
    icoord_bmatrix_times(q, B, p, list, n);
    vec_multiply_elementwise(q, q, w, n);
    vec_fill(Ap, 0.0, n3);
    icoord_bmatrix_transpose_add(Ap, B, q, list);
    for (int32_t k = 0; k < m; ++k) vec_axpy(Ap, V + k * n3, vec_dot(V + k * n3, p, n3), n3);
    const double alpha = vec_dot(p, r, n3) / vec_dot(p, Ap, n3);
    vec_axpy(x, p, alpha, n3);
    vec_axpy(r, Ap, -alpha, n3);
    vec_copy(pp, p, n3);
    vec_copy(App, Ap, n3);
  }
  // Reaching the step limit is reported only if the residual is well above the stopping threshold;
  // x is returned either way. gm is the residual measured at the top of the last pass.
  if (gm > scale * 1e-7) std::printf(" coordinv: g=%7.1e (v=%7.1e)\n", gm, bmax);
  mem_release(App);
  mem_release(V);
}

// Computes dx = G^-1 B^T W dq, the weighted least-squares Cartesian step for an internal step dq.
// Redundant coordinates may ask for a dq that no geometry can satisfy exactly; dx is then the best
// fit under the weights w.
void icoord_to_cartesian_step(double* dx, const double* dq, const double* xyz, const double* B,
                              const double* w, const InternalCoordinate* list, int32_t n3,
                              int32_t n) {
  // Requests at least one element so that an empty coordinate list still gives a valid allocation.
  double* t = mem_take<double>(n > 0 ? n : 1);
  vec_multiply_elementwise(t, w, dq, n);
  vec_fill(dx, 0.0, n3);
  icoord_bmatrix_transpose_add(dx, B, t, list);
  mem_release(t);
  icoord_solve_metric(dx, dx, xyz, B, w, list, n3, n);
}

// Computes out = W B G^-1 v, the transpose of the map in icoord_to_cartesian_step. It turns a
// Cartesian gradient into internal components, and multiplying these by B^T gives back v without
// its rigid-motion part.
void icoord_internal_from_cartesian(double* out, const double* v, const double* xyz,
                                    const double* B, const double* w,
                                    const InternalCoordinate* list, int32_t n3, int32_t n) {
  double* y = mem_take<double>(n3);
  icoord_solve_metric(y, v, xyz, B, w, list, n3, n);
  icoord_bmatrix_times(out, B, y, list, n);
  vec_multiply_elementwise(out, out, w, n);
  mem_release(y);
}

// Moves xyz in place until its internal coordinates match target, re-evaluating q and B at each
// new geometry. A redundant target need not be reachable, so convergence is judged by the step
// size and not by the residual rmax. After 64 passes xyz stays where the last step left it.
void icoord_to_cartesian_geometry(double* xyz, const double* target, const double* w,
                                  const InternalCoordinate* list, int32_t n3, int32_t n,
                                  int32_t print) {
  double* q = mem_take<double>(13 * static_cast<int64_t>(n) + 2 * static_cast<int64_t>(n3));
  double* B = q + n;
  double* dx = B + 12 * static_cast<int64_t>(n);
  for (int32_t it = 0; it < 64; ++it) {
    icoord_evaluate(q, B, nullptr, xyz, list);
    vec_axpy(q, target, -1.0, n);
    // Wrapping has to follow the subtraction: a torsion of 179 degrees with a target of -179
    // differs by 358 degrees numerically, although the real change is only 2.
    icoord_wrap_torsions(q, list);
    const double rmax = vec_max_abs(q, n);
    icoord_to_cartesian_step(dx, q, xyz, B, w, list, n3, n);
    double xmax = vec_max_abs(dx, n3);
    // Limits the largest component to 0.1 while keeping the direction, since B is only valid near
    // the current geometry. A step with xmax = 0.25 is scaled by 0.4.
    if (xmax > 0.1) {
      vec_scale(dx, 0.1 / xmax, n3);
      xmax = 0.1;
    }
    if (print) std::printf(" iter %3d: rmax = %12.10lf, xmax = %12.10lf\n", it, rmax, xmax);
    if (xmax < 1e-10) break;
    // q holds current minus target, so the step is subtracted.
    vec_axpy(xyz, dx, -1.0, n3);
  }
  mem_release(q);
}

// Builds step directions that are orthonormal in a metric whose coupling between constrained and
// free space has been removed. They are sorted so that those least involved in the constraints
// come first. rows needs room for n3 rows of n3; count receives the number written. The return
// value is 1 if the c constraint rows of C are linearly dependent, in which case the independent
// part is still used.
int32_t icoord_constrained_step_basis(double* rows, const double* B, const double* w,
                                      const double* C, const InternalCoordinate* list,
                                      int32_t* count, int32_t n3, int32_t n, int32_t c) {
  int32_t dependent = 0;
  double* G = mem_take<double>(sq(n3));
  double* e = mem_take<double>(n3);
  double* T = mem_take<double>(c > 0 ? static_cast<int64_t>(c) * n3 : 1);
  vec_fill(G, 0.0, tri(n3));
  icoord_cartesian_metric(G, B, B, w, list, n3, n, 0);
  int32_t nt = 0;  // independent constraint rows of T
  if (c > 0) {
    double* S = mem_take<double>(static_cast<int64_t>(c) * n3);
    double* SS = mem_take<double>(tri(c) + sq(c) + c);
    double* U = SS + tri(c);
    double* s = U + sq(c);
    vec_fill(S, 0.0, static_cast<int64_t>(c) * n3);
    // Each constraint is a row of n internal coefficients; B^T turns it into a Cartesian row of S.
    for (int32_t i = 0; i < c; ++i) icoord_bmatrix_transpose_add(S + static_cast<int64_t>(i) * n3, B, C + static_cast<int64_t>(i) * n, list);
    for (int32_t i = 0, p = 0; i < c; ++i)
      for (int32_t j = 0; j <= i; ++j) SS[p++] = vec_dot(S + static_cast<int64_t>(i) * n3, S + static_cast<int64_t>(j) * n3, n3);
    la_eigen_symmetric(SS, U, s, c);
    // Testing only s[0] relies on eigenvalues in ascending order. Two identical constraints of
    // unit length have the overlap matrix of all ones, with eigenvalues 0 and 2: the set is
    // flagged dependent and one row goes into T.
    if (s[0] <= 1e-8) {
      dependent = 1;
      std::printf("\n Constraints are not independent!\n");
      std::printf("s:");
      for (int32_t i = 0; i < c; ++i) std::printf(" %12.8lf", s[i]);
      std::printf("\nc:\n");
      // One eigenvector per column (the rows of U read column-major).
      vec_print_matrix(U, c, c, 8);
    }
    for (int32_t i = 0; i < c; ++i) {
      if (s[i] <= 1e-8) continue;
      double* t = T + static_cast<int64_t>(nt) * n3;
      vec_fill(t, 0.0, n3);
      // Scaling by 1/sqrt(s) makes the rows of T orthonormal, without which T^T T would not be a
      // projector.
      for (int32_t j = 0; j < c; ++j)
        vec_axpy(t, S + static_cast<int64_t>(j) * n3, U[i * c + j] / std::sqrt(s[i]), n3);
      ++nt;
    }
    if (nt > 0) {
      // G := P G P + Q G Q with Q = T^T T, P = 1 - Q, on the full matrix.
      double* F = mem_take<double>(2 * sq(n3) + 2 * static_cast<int64_t>(nt) * n3 + sq(nt));
      double* QG = F + sq(n3);
      double* TG = QG + sq(n3);
      double* TGT = TG + static_cast<int64_t>(nt) * n3;
      double* QGQ_T = TGT + sq(nt);  // (T G T^T) T
      for (int32_t i = 0; i < n3; ++i)
        for (int32_t j = 0; j <= i; ++j) F[i * static_cast<int64_t>(n3) + j] = F[j * static_cast<int64_t>(n3) + i] = G[tri(i) + j];
      vec_fill(TG, 0.0, static_cast<int64_t>(nt) * n3);
      // In these calls the three flags describe the two factors and the result: -1 plain, 1
      // transposed, 0 packed symmetric. The last number scales the old result, so 0.0 overwrites
      // and 1.0 accumulates.
      la_multiply_blocked(T, F, TG, nt, n3, n3, -1, -1, -1, 1.0, 0.0);
      vec_fill(QG, 0.0, sq(n3));
      la_multiply_blocked(T, TG, QG, n3, nt, n3, 1, -1, -1, 1.0, 0.0);
      vec_fill(TGT, 0.0, sq(nt));
      la_multiply_blocked(TG, T, TGT, nt, n3, nt, -1, 1, -1, 1.0, 0.0);
      vec_fill(QGQ_T, 0.0, static_cast<int64_t>(nt) * n3);
      la_multiply_blocked(TGT, T, QGQ_T, nt, nt, n3, -1, -1, -1, 1.0, 0.0);
      for (int32_t i = 0; i < n3; ++i)
        for (int32_t j = 0; j <= i; ++j) {
          double qgq = 0.0;
          for (int32_t k = 0; k < nt; ++k) qgq += T[k * static_cast<int64_t>(n3) + i] * QGQ_T[k * static_cast<int64_t>(n3) + j];
          // Expanding P G P + Q G Q with P = 1 - Q gives G - QG - GQ + 2 QGQ. GQ is the transpose
          // of QG, so it is read with the indices swapped.
          G[tri(i) + j] += -QG[i * static_cast<int64_t>(n3) + j] - QG[j * static_cast<int64_t>(n3) + i] + 2.0 * qgq;
        }
      mem_release(F);
    }
    mem_release(SS);
    mem_release(S);
  }
  // Eigenvectors of the metric above 1e-8, scaled by 1/sqrt(lambda).
  double* U = mem_take<double>(sq(n3) + n3);
  double* content = U + sq(n3);
  la_eigen_symmetric(G, U, e, n3);
  int32_t m = 0;
  for (int32_t i = 0; i < n3; ++i) {
    // Directions without metric, rigid motions among them, change no internal coordinate and would
    // lead to a division by zero below.
    if (e[i] <= 1e-8) continue;
    double* row = rows + static_cast<int64_t>(m) * n3;
    vec_copy(row, U + static_cast<int64_t>(i) * n3, n3);
    // Gives the row unit length in the metric: for an eigenvalue of 4 the factor is 0.5, and 0.5 *
    // 0.5 * 4 = 1.
    vec_scale(row, 1.0 / std::sqrt(e[i]), n3);
    double t2 = 0.0;
    for (int32_t k = 0; k < nt; ++k) {
      // T is orthonormal, so the root of the summed squares is the length of the row's projection
      // onto the constraint space. It is near zero for a free direction.
      const double d = vec_dot(T + static_cast<int64_t>(k) * n3, row, n3);
      t2 += d * d;
    }
    content[m] = std::sqrt(t2);
    ++m;
  }
  // Selection sort by ascending constraint content.
  if (nt > 0) {
    for (int32_t i = 0; i < m; ++i) {
      int32_t best = i;
      for (int32_t j = i + 1; j < m; ++j)
        if (content[j] < content[best]) best = j;
      if (best == i) continue;
      // The contents must move together with their rows, or later comparisons would refer to the
      // wrong row.
      std::swap(content[i], content[best]);
      double* a = rows + static_cast<int64_t>(i) * n3;
      double* b = rows + static_cast<int64_t>(best) * n3;
      for (int32_t k = 0; k < n3; ++k) std::swap(a[k], b[k]);
    }
  }
  *count = m;
  mem_release(U);
  mem_release(T);
  mem_release(e);
  mem_release(G);
  return dependent;
}

// Differentiates the internal gradient W B G^-1 v along the internal step s, with P applied as the
// Cartesian second-derivative matrix. Both the change of v and the change of B and G with geometry
// are included. Steps 4 and 7 together add D1^T W (s - B h), which vanishes when h reproduces s
// exactly; with them the map from s to out is symmetric for a symmetric P.
void icoord_internal_gradient_change(double* out, const double* s, const double* P,
                                     const double* v, const double* /*R*/, const double* xyz,
                                     const double* B, const double* H, const double* w,
                                     const InternalCoordinate* list, int32_t n3, int32_t n) {
  const int64_t nb = 12 * static_cast<int64_t>(n);
  // One block holds all work arrays: four of length n3, four of length n and two B-shaped ones
  // with 12 values per coordinate. Releasing y therefore frees everything.
  double* y = mem_take<double>(4 * static_cast<int64_t>(n3) + 4 * static_cast<int64_t>(n) + 2 * nb);
  double* h = y + n3;
  double* m = h + n3;
  double* z = m + n3;
  double* e = z + n3;
  double* t = e + n;
  double* u = t + n;
  double* ws = u + n;
  double* D1 = ws + n;
  double* Dh = D1 + nb;
  // 1. y = G^-1 v; e = W B y; D1 = dB[y].
  icoord_solve_metric(y, v, xyz, B, w, list, n3, n);
  icoord_bmatrix_times(e, B, y, list, n);
  vec_multiply_elementwise(e, e, w, n);
  vec_fill(D1, 0.0, nb);
  icoord_curvature_product(H, y, D1, list);
  // 2. h = G^-1 B^T (W s).
  vec_multiply_elementwise(ws, w, s, n);
  vec_fill(h, 0.0, n3);
  icoord_bmatrix_transpose_add(h, B, ws, list);
  icoord_solve_metric(h, h, xyz, B, w, list, n3, n);
  // 3. m = P h.
  packed_times(m, P, h, n3);
  // 4. m -= D1^T (W (B h)).
  icoord_bmatrix_times(t, B, h, list, n);
  vec_multiply_elementwise(t, t, w, n);
  vec_scale(t, -1.0, n);
  icoord_bmatrix_transpose_add(m, D1, t, list);
  // 5. m -= B^T (W (D1 h)).
  icoord_bmatrix_times(u, D1, h, list, n);
  // The weighted product goes to t so that u keeps the plain D1 h, which the last step needs
  // again.
  vec_multiply_elementwise(t, u, w, n);
  vec_scale(t, -1.0, n);
  icoord_bmatrix_transpose_add(m, B, t, list);
  // 6. m -= dB[h]^T e.
  vec_fill(Dh, 0.0, nb);
  icoord_curvature_product(H, h, Dh, list);
  vec_copy(t, e, n);
  vec_scale(t, -1.0, n);
  icoord_bmatrix_transpose_add(m, Dh, t, list);
  // 7. m += D1^T (W s).
  icoord_bmatrix_transpose_add(m, D1, ws, list);
  // 8. z = G^-1 m; 9. out = W (B z + D1 h).
  icoord_solve_metric(z, m, xyz, B, w, list, n3, n);
  icoord_bmatrix_times(out, B, z, list, n);
  vec_axpy(out, u, 1.0, n);
  vec_multiply_elementwise(out, out, w, n);
  mem_release(y);
}

// Carries the packed Cartesian Hessian X from geometry 1 to geometry 0 by way of internal
// coordinates, with P standing where G^-1 stands in the metric formulas. O must not overlap X,
// because O is cleared before X is read and X is needed again in step 7. If both geometries are
// equal, u is zero and t keeps its value; steps 5 and 10 then add back what step 2 removed,
// provided Y acts as the identity.
void icoord_transport_cartesian_hessian(double* O, const double* X, const double* v,
                                        const double* P, const double* q1, const double* B1,
                                        const double* H1, const double* q0, const double* B0,
                                        const double* H0, const double* w,
                                        const InternalCoordinate* list, int32_t n3, int32_t n) {
  const int64_t nb = 12 * static_cast<int64_t>(n);
  double* Y = mem_take<double>(2 * sq(n3) + 4 * static_cast<int64_t>(n3) + 4 * static_cast<int64_t>(n) + 2 * nb);
  double* Z = Y + sq(n3);
  double* h = Z + sq(n3);
  double* l = h + n3;
  double* m = l + n3;
  double* x = m + n3;
  double* t = x + n3;
  double* u = t + n;
  double* a = u + n;
  double* b = a + n;
  double* D = b + n;
  double* Dl = D + nb;
  const int64_t packed = tri(n3);
  // 1. h = P v; t = W (B1 h); D = dB1[h].
  packed_times(h, P, v, n3);
  icoord_bmatrix_times(t, B1, h, list, n);
  vec_multiply_elementwise(t, t, w, n);
  vec_fill(D, 0.0, nb);
  icoord_curvature_product(H1, h, D, list);
  // 2. O = X - (D^T W B1 + B1^T W D + sum t_k d2q_k (geometry 1)).
  vec_fill(O, 0.0, packed);
  // The two calls with B1 and D exchanged supply the two transposed halves, so their sum is
  // symmetric and fits the packed triangle.
  icoord_cartesian_metric(O, B1, D, w, list, n3, n, 0);
  icoord_cartesian_metric(O, D, B1, w, list, n3, n, 0);
  icoord_gradient_curvature(O, H1, t, list, n3, n, 0);
  for (int64_t k = 0; k < packed; ++k) O[k] = X[k] - O[k];
  // 3. Y = (B0^T W B1) P.
  vec_fill(Z, 0.0, sq(n3));
  // The last argument is 1 because B0^T W B1 mixes two geometries and is not symmetric, so it
  // needs the full square.
  icoord_cartesian_metric(Z, B1, B0, w, list, n3, n, 1);
  vec_fill(Y, 0.0, sq(n3));
  la_multiply_blocked(Z, P, Y, n3, n3, n3, -1, 0, -1, 1.0, 0.0);
  // 4. O = Y O Y^T.
  vec_fill(Z, 0.0, sq(n3));
  la_multiply_blocked(Y, O, Z, n3, n3, n3, -1, 0, -1, 1.0, 0.0);
  vec_fill(O, 0.0, packed);
  // Z holds Y O, and since O is symmetric, Y Z^T equals Y O Y^T. Going through Z allows O to be
  // cleared and refilled.
  la_multiply_blocked(Y, Z, O, n3, n3, n3, -1, 1, 0, 1.0, 0.0);
  // 5. Z = B0^T W D; O += Y Z^T + Z Y^T.
  vec_fill(Z, 0.0, sq(n3));
  icoord_cartesian_metric(Z, D, B0, w, list, n3, n, 1);
  la_multiply_blocked(Y, Z, O, n3, n3, n3, -1, 1, 0, 1.0, 1.0);
  la_multiply_blocked(Z, Y, O, n3, n3, n3, -1, 1, 0, 1.0, 1.0);
  // 6. u = W wrap(q0 - q1).
  vec_copy(u, q0, n);
  vec_axpy(u, q1, -1.0, n);
  icoord_wrap_torsions(u, list);
  vec_multiply_elementwise(u, u, w, n);
  // 7. l = P (B1^T u); m = X l.
  vec_fill(x, 0.0, n3);
  // Steps 7 to 9 repeat the scheme of icoord_internal_gradient_change with s = wrap(q0 - q1), l in
  // the role of its h, and X in the role of its P. They give the first-order change of the
  // internal gradient t.
  icoord_bmatrix_transpose_add(x, B1, u, list);
  packed_times(l, P, x, n3);
  packed_times(m, X, l, n3);
  // 8. m -= D^T (W (B1 l)) + B1^T (W (D l)) + dB1[l]^T t; m += D^T u.
  icoord_bmatrix_times(a, B1, l, list, n);
  vec_multiply_elementwise(a, a, w, n);
  vec_scale(a, -1.0, n);
  icoord_bmatrix_transpose_add(m, D, a, list);
  icoord_bmatrix_times(b, D, l, list, n);  // kept: D l
  vec_multiply_elementwise(a, b, w, n);
  vec_scale(a, -1.0, n);
  icoord_bmatrix_transpose_add(m, B1, a, list);
  vec_fill(Dl, 0.0, nb);
  icoord_curvature_product(H1, l, Dl, list);
  vec_copy(a, t, n);
  vec_scale(a, -1.0, n);
  icoord_bmatrix_transpose_add(m, Dl, a, list);
  icoord_bmatrix_transpose_add(m, D, u, list);
  // 9. h = P m; t += W (B1 h + D l).
  packed_times(h, P, m, n3);
  icoord_bmatrix_times(a, B1, h, list, n);
  vec_axpy(a, b, 1.0, n);
  vec_multiply_elementwise(a, a, w, n);
  // t may change only now, since step 8 still needed the gradient of geometry 1. Step 10 wants the
  // updated one.
  vec_axpy(t, a, 1.0, n);
  // 10. O += sum t_k d2q_k (geometry 0).
  icoord_gradient_curvature(O, H0, t, list, n3, n, 0);
  mem_release(Y);
}

}  // namespace kelvane

namespace kelvane {

// Conjugate gradients for M M^T y = r0, where M is B with u as an optional extra row; the matrix
// itself is never formed. With u given, r0 and y have n + 1 elements and the last belongs to u.
// Returns 0 once the largest residual is within tolerance, otherwise 1.
int32_t icoord_solve_constraint_normal(double* y, const double* r0, const double* u,
                                       const double* B, const InternalCoordinate* list, int32_t n3,
                                       int32_t n, int32_t limit, double tolerance) {
  const int32_t m = n + (u != nullptr ? 1 : 0);
  std::vector<double> r(r0, r0 + m), d(m), Ad(m), dp(m), Adp(m), z(n3);
  vec_fill(y, 0.0, m);
  auto apply = [&](double* out, const double* v) {
    vec_fill(z.data(), 0.0, n3);
    icoord_bmatrix_transpose_add(z.data(), B, v, list);
    // The share of u must be in z before the products below, because both of them read the
    // complete z = M^T v.
    if (u != nullptr) vec_axpy(z.data(), u, v[n], n3);
    icoord_bmatrix_times(out, B, z.data(), list, n);
    if (u != nullptr) out[n] = vec_dot(u, z.data(), n3);
  };
  for (int32_t it = 0; it <= limit; ++it) {
    // Testing before any division lets a zero r0 return at once with y = 0.
    if (vec_max_abs(r.data(), m) <= tolerance) return 0;
    vec_copy(d.data(), r.data(), m);
    if (it > 0) vec_axpy(d.data(), dp.data(), -vec_dot(d.data(), Adp.data(), m) / vec_dot(dp.data(), Adp.data(), m), m);
    apply(Ad.data(), d.data());
    const double alpha = vec_dot(d.data(), r.data(), m) / vec_dot(d.data(), Ad.data(), m);
    vec_axpy(y, d.data(), alpha, m);
    vec_axpy(r.data(), Ad.data(), -alpha, m);
    // Swapping keeps the current direction and product as the previous ones without copying; the
    // old buffers are refilled in the next pass.
    dp.swap(d);
    Adp.swap(Ad);
  }
  return vec_max_abs(r.data(), m) <= tolerance ? 0 : 1;
}

// Solves B2 B3^T y = r0. With two different matrices the operator is generally not symmetric, so
// ordinary conjugate gradients do not apply; each step minimises the residual length along h
// instead.
int32_t icoord_solve_constraint_chord(double* y, const double* r0, const double* B2,
                                      const double* B3, const InternalCoordinate* list, int32_t n3,
                                      int32_t n, int32_t limit, double tolerance) {
  std::vector<double> r(r0, r0 + n), p(n), h(n), pp(n), hp(n), z(n3);
  vec_fill(y, 0.0, n);
  for (int32_t it = 0; it <= limit; ++it) {
    const double g = vec_max_abs(r.data(), n);
    std::printf("it=%3d g=%12.10lf\n", it, g);
    if (g <= tolerance) return 0;
    vec_copy(p.data(), r.data(), n);
    vec_fill(z.data(), 0.0, n3);
    icoord_bmatrix_transpose_add(z.data(), B3, p.data(), list);
    icoord_bmatrix_times(h.data(), B2, z.data(), list, n);
    if (it > 0) {
      // Makes h orthogonal to the previous product. p gets the same correction, so h remains B2
      // B3^T p and the residual update stays consistent with y.
      const double mm = -vec_dot(h.data(), hp.data(), n) / vec_dot(hp.data(), hp.data(), n);
      vec_axpy(p.data(), pp.data(), mm, n);
      vec_axpy(h.data(), hp.data(), mm, n);
    }
    const double alpha = vec_dot(h.data(), r.data(), n) / vec_dot(h.data(), h.data(), n);
    vec_axpy(y, p.data(), alpha, n);
    vec_axpy(r.data(), h.data(), -alpha, n);
    pp = p;
    hp = h;
  }
  return 1;
}

// Solves K (x, lambda) = (a, b) for the symmetric operator K below. K has a zero block and is
// indefinite, so conjugate gradients run on K K (x, lambda) = K (a, b). Each pass therefore
// applies K twice, and the printed and tested residuals belong to this squared system. Returns 0
// on convergence and 1 otherwise.
int32_t icoord_solve_constraint_kkt(double* x, double* lambda, const double* a, const double* b,
                                    const double* mu, const double* B, const double* H,
                                    const InternalCoordinate* list, int32_t n3, int32_t n,
                                    int32_t limit, double tolerance) {
  const size_t N3 = static_cast<size_t>(n3), nn = static_cast<size_t>(n);
  std::vector<double> blocks(12 * nn), t(nn);
  // K(x, l) = (x + sum_k mu_k H_k x + B^T l, B x).
  auto K = [&](double* ox, double* ol, const double* vx, const double* vl) {
    // The output must not overlap the input: ox is modified here while vx is still read by the
    // last product.
    vec_copy(ox, vx, n3);
    vec_fill(blocks.data(), 0.0, 12 * static_cast<int64_t>(n));
    icoord_curvature_product(H, vx, blocks.data(), list);
    icoord_bmatrix_transpose_add(ox, blocks.data(), mu, list);
    icoord_bmatrix_transpose_add(ox, B, vl, list);
    icoord_bmatrix_times(ol, B, vx, list, n);
  };
  std::vector<double> f(N3), h(nn), l(N3), m(nn), lp(N3), mp(nn), u(N3), g(nn), o(N3), r(nn),
      op(N3), rp(nn);
  K(f.data(), h.data(), a, b);
  vec_fill(x, 0.0, n3);
  vec_fill(lambda, 0.0, n);
  auto gx_norm = [&]() { return vec_max_block_norm(f.data(), n3, 3); };
  for (int32_t it = 0; it <= limit; ++it) {
    const double gx = gx_norm(), gr = vec_max_abs(h.data(), n);
    std::printf("it=%3d gx=%12.10lf gr=%12.10lf\n", it, gx, gr);
    if (gx <= tolerance && gr <= tolerance) return 0;
    vec_copy(l.data(), f.data(), n3);
    vec_copy(m.data(), h.data(), n);
    if (it > 0) {
      // The unknown is the pair (x, lambda), so each scalar product sums both parts and one beta
      // serves both. Separate factors would break the conjugacy.
      const double beta = -(vec_dot(l.data(), op.data(), n3) + vec_dot(m.data(), rp.data(), n)) /
                          (vec_dot(lp.data(), op.data(), n3) + vec_dot(mp.data(), rp.data(), n));
      vec_axpy(l.data(), lp.data(), beta, n3);
      vec_axpy(m.data(), mp.data(), beta, n);
    }
    K(u.data(), g.data(), l.data(), m.data());
    K(o.data(), r.data(), u.data(), g.data());
    // Because K is symmetric, w equals the squared length of K (l, m) and so cannot be negative,
    // apart from rounding.
    const double w = vec_dot(l.data(), o.data(), n3) + vec_dot(m.data(), r.data(), n);
    const double alpha = (vec_dot(l.data(), f.data(), n3) + vec_dot(m.data(), h.data(), n)) / w;
    vec_axpy(x, l.data(), alpha, n3);
    vec_axpy(lambda, m.data(), alpha, n);
    vec_axpy(f.data(), o.data(), -alpha, n3);
    vec_axpy(h.data(), r.data(), -alpha, n);
    lp = l;
    mp = m;
    op = o;
    rp = r;
  }
  return 1;
}

}  // namespace kelvane
