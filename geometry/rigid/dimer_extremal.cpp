// Gradient-extremal points of a dimer: on a contour of the energy, the
// points where the rigid-force objective F is stationary along the contour
// (its gradient parallel to the energy gradient), and the tangent of the
// curve that such points trace as the contour level changes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/rigid/dimer.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Index into a packed lower triangle, the same for both argument orders: tri(2,1) and tri(1,2)
// both give 2*3/2+1 = 4.
inline int32_t tri(int32_t i, int32_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

double dot(const double* a, const double* b, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// y = A x for a packed symmetric A of order n.
void sym_times(double* y, const double* A, const double* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    y[i] = 0.0;
    for (int32_t j = 0; j < n; ++j) y[i] += A[tri(i, j)] * x[j];
  }
}

// x = A^-1 b in the eigenbasis of the packed symmetric A (no shift).
void eigen_solve(double* x, const double* A, const double* b, int32_t n) {
  // The buffers fit n up to 6 (6*7/2 = 21 packed elements). Eigenvectors are the rows of V, and
  // since b's component along each is divided by its eigenvalue, A must have no zero eigenvalue.
  double C[21], V[36], e[6];
  std::memcpy(C, A, sizeof(double) * n * (n + 1) / 2);
  la_jacobi_eigen(C, V, e, n, 0);
  for (int32_t c = 0; c < n; ++c) x[c] = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    const double y = dot(V + k * n, b, n) / e[k];
    for (int32_t c = 0; c < n; ++c) x[c] += y * V[k * n + c];
  }
}

}  // namespace

// Returns 0 when converged, 1 when the evaluation returns 0, and -1 when it returns a negative
// value or cap runs out. A nonzero *E on entry is the contour level to hold; zero takes the level
// of the first evaluated pose. Every node must call it, because all take part in the evaluation
// while the master alone works out the step.
int32_t rig_dimer_extremal_point(double* E, double* F, double* pose, const double* body, const double* steps,
                                 Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic,
                                 double trust, double tolerance, int32_t cap, int32_t print, RigEvaluate evaluate) {
  (void)print;
  if (cap < 1) return -1;
  // B counts the directions along the contour, one fewer than the coordinates because the gradient
  // direction is taken out; it is 0 when n is 1.
  const int32_t n = nt + nr, B = n - 1;
  double E0 = *E, C = trust, g_prev = 0.0;
  for (int32_t it = 0; it < cap; ++it) {
    double basis[16] = {}, t[6] = {}, G[6] = {}, H[21] = {}, FG[6] = {}, FH[21] = {};
    if (run_state.master) rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, basis, t, nt, nr, -1);
    const int32_t r = rig_dimer_evaluate(E, G, H, F, FG, FH, t, basis, body, steps, mol, N1, N2, nt, nr, analytic,
                                         evaluate);
    if (r < 0) return -1;
    if (r == 0) return 1;
    int32_t converged = 0;
    if (run_state.master) {
      // Energy-restoring step along the gradient, at most the trust radius.
      if (it == 0 && E0 == 0.0) E0 = *E;
      // To first order E changes by w*gg, so w = -v/gg reaches the level with a step of length
      // |v|/sqrt(gg). With v = 0.02 and gg = 0.04, w = -0.5 and the length is 0.1; a trust radius
      // of 0.05 cuts w to -0.25.
      const double v = *E - E0, gg = dot(G, G, n);
      double w;
      if (trust * trust >= v * v / gg)
        w = -v / gg;
      else
        w = (v > 0.0 ? -trust : trust) / std::sqrt(gg);
      double p[6], gp[6], fp[6], Hp[6];
      for (int32_t k = 0; k < n; ++k) p[k] = w * G[k];
      sym_times(Hp, H, p, n);
      // gp and fp are the gradients of E and F extrapolated to the end of p, so the step along the
      // contour is built for the restored level and not for the current pose.
      for (int32_t k = 0; k < n; ++k) gp[k] = G[k] + Hp[k];
      sym_times(fp, FH, p, n);
      for (int32_t k = 0; k < n; ++k) fp[k] += FG[k];
      double A[21], V[36], h[6];
      std::memcpy(A, H, sizeof A);
      la_jacobi_eigen(A, V, h, n, 0);
      int32_t u = 0;
      for (int32_t k = 0; k < n; ++k) u += h[k] < 0.0 ? 1 : 0;
      // The directions orthogonal to the predicted gradient: L has d as its
      // eigenvector of the largest eigenvalue.
      const double gn = std::sqrt(dot(gp, gp, n));
      double d[6], q[6];
      for (int32_t k = 0; k < n; ++k) d[k] = gp[k] / gn;
      // lambda is the multiplier in fp = lambda * gp, which holds exactly at an extremal point.
      // For gp = (0,2) and fp = (0.1,1), P = 2 and lambda = 0.5; the 0.1 left over is what the
      // step has to remove.
      const double P = dot(d, gp, n), lambda = dot(d, fp, n) / P;
      sym_times(q, H, d, n);
      // L maps d to (a + spread) * d. As a is at least h[0], that value is at least h[n-1], which
      // no eigenvalue of the orthogonal block exceeds, so d sorts last and rows 0 to B-1 of V span
      // the contour directions.
      const double a = dot(d, q, n), spread = h[n - 1] - h[0];
      double L[21], l[6];
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j)
          L[tri(i, j)] = H[tri(i, j)] - d[i] * q[j] - q[i] * d[j] + (2.0 * a + spread) * d[i] * d[j];
      la_jacobi_eigen(L, V, l, n, 0);
      l[n - 1] -= spread;
      if (dot(V + (n - 1) * n, d, n) < 0.0)
        for (int32_t c = 0; c < n; ++c) V[(n - 1) * n + c] = -V[(n - 1) * n + c];
      // Reduced objective Hessian in the orthogonal block.
      double J[21] = {}, j[6] = {}, c[6] = {};
      int32_t negative = 0;
      for (int32_t x = 0; x < B; ++x)
        for (int32_t y = 0; y <= x; ++y) {
          double FV[6];
          sym_times(FV, FH, V + y * n, n);
          // This is the second derivative of F - lambda * E along the contour. Those rows of V
          // diagonalise the energy Hessian within the block, so lambda * l[x] enters on the
          // diagonal only.
          J[tri(x, y)] = dot(V + x * n, FV, n) - (x == y ? lambda * l[x] : 0.0);
        }
      if (B > 0) la_jacobi_eigen(J, V, j, B, n);
      for (int32_t k = 0; k < B; ++k) {
        // Keeps j2 below from becoming zero. The sign is preserved, and an exact zero becomes
        // +1e-10.
        if (std::fabs(j[k]) < 1e-10) j[k] = j[k] < 0.0 ? -1e-10 : 1e-10;
        negative += j[k] < 0.0 ? 1 : 0;
        c[k] = dot(V + k * n, fp, n);
      }
      const double g = std::sqrt(dot(c, c, B));
      if (it > 0) {
        // The radius shrinks in proportion when the residual grows and recovers by the square root
        // when it falls, within 0.1 to 1 times trust. From 0.25, g going from 0.1 to 0.2 gives
        // 0.125, and a drop to 0.05 then gives 0.25 again.
        if (g > g_prev) C = C * g_prev / g;
        if (g < g_prev) C = C * std::sqrt(g_prev / g);
        C = std::fmax(std::fmin(C, trust), 0.1 * trust);
      }
      double jc[6], j2[6], s[6] = {}, W[6] = {};
      // These are the gradient and curvature of half the squared residual, so the unrestricted
      // step is -c/j for either sign of j: minima, saddles and maxima of F along the contour all
      // qualify.
      for (int32_t k = 0; k < B; ++k) jc[k] = j[k] * c[k], j2[k] = j[k] * j[k];
      if (B > 0) la_trust_region_step(s, jc, j2, nullptr, nullptr, C, B);
      for (int32_t halving = 0; halving < 64; ++halving) {
        for (int32_t x = 0; x < n; ++x) {
          W[x] = 0.0;
          for (int32_t k = 0; k < B; ++k) W[x] += s[k] * V[k * n + x];
        }
        double X[6];
        sym_times(X, H, W, n);
        // Moving by W alone would change the energy by half of W·HW. Backing off by f along d
        // cancels that to second order. The correction lengthens W, hence the halving of s until
        // the whole step fits in C.
        const double f = 0.5 * dot(W, X, n) / (dot(d, X, n) + P);
        for (int32_t x = 0; x < n; ++x) W[x] -= f * d[x];
        if (std::sqrt(dot(W, W, n)) <= C) break;
        for (int32_t k = 0; k < B; ++k) s[k] *= 0.5;
      }
      for (int32_t x = 0; x < n; ++x) W[x] += p[x];
      const double dw = std::sqrt(dot(W, W, n));
      converged = !(tolerance < dw) ? 1 : 0;
      std::printf(" it=%2d %cE=%15.10lf F=%12.10lf g=%12.10lf d=%12.10lf n=%d,%d\n", it, converged ? '*' : ' ', *E, *F,
                  g, dw, u, negative);
      std::fflush(stdout);
      // The last, converged step is not applied, so the pose handed back is the one at which *E
      // and *F were evaluated.
      if (!converged) {
        for (int32_t x = 0; x < n; ++x) t[x] += W[x];
        rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, basis, t, nt, nr, 0);
      }
      g_prev = g;
    }
    // Only the master has set converged; without this transfer the other nodes would go on to an
    // evaluation the master never joins.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) return 0;
  }
  return -1;
}

// Passes on an evaluation result of zero or less, otherwise returns 1. r and direction are written
// on the master only, and r may be null.
int32_t rig_dimer_extremal_tangent(double* r, double* direction, double* pose, const double* body,
                                   const double* steps, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                                   int32_t analytic, RigEvaluate evaluate) {
  const int32_t n = nt + nr;
  double basis[16] = {}, t[6] = {}, E = 0.0, F = 0.0, G[6] = {}, H[21] = {}, FG[6] = {}, FH[21] = {};
  if (run_state.master) rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, basis, t, nt, nr, -1);
  const int32_t result =
      rig_dimer_evaluate(&E, G, H, &F, FG, FH, t, basis, body, steps, mol, N1, N2, nt, nr, analytic, evaluate);
  if (result <= 0) return result;
  if (!run_state.master) return 1;
  double x[6];
  if (r != nullptr) {
    // The length of the full Newton step to a stationary point of F, which serves as an estimate
    // of the distance to it.
    eigen_solve(x, FH, FG, n);
    *r = std::sqrt(dot(x, x, n));
  }
  const double gf = dot(G, FG, n), gg = dot(G, G, n), gn = std::sqrt(gg);
  double M[21], u[6] = {};
  // Differentiating FG = lambda * G along the curve gives (FH - lambda * H) x parallel to G, with
  // lambda = gf/gg. M is that matrix times -gg, which avoids the division and changes only the
  // scale and sign of x. The sign of the tangent therefore carries no meaning, and a caller
  // following the curve must orient it.
  for (int32_t k = 0; k < n * (n + 1) / 2; ++k) M[k] = gf * H[k] - gg * FH[k];
  for (int32_t k = 0; k < n; ++k) u[k] = G[k] / gn;
  eigen_solve(x, M, u, n);
  const double xn = std::sqrt(dot(x, x, n));
  for (int32_t k = 0; k < n; ++k) x[k] /= xn;
  rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, direction, basis, x, nt, nr, -2);
  return 1;
}

}  // namespace kelvane
