// Equations of one point of a path optimised in internal coordinates: the
// gradient without its component along the path tangent and the distances
// to the neighbours, both measured through the point's own redundant
// internal coordinates (differences of coordinates mapped to Cartesian
// displacements by the weighted generalised inverse G^-1 B^T Q, G holding
// the rigid motions too), with their exact first derivatives.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/internal.h"
#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "linalg/eigen.h"
#include "molecule/icoord_kernels.h"

namespace kelvane {

using namespace paths;

namespace {

// The per-atom linear maps of the three rotation generators:
// (0, u_z, -u_y), (-u_z, 0, u_x), (u_y, -u_x, 0).
void rotation_generator(double* r, const double* u, int32_t k, int32_t natom) {
  // Each atom gets the cross product of its u with axis k: u = (1, 2, 3) gives (0, 3, -2) for k =
  // 0. The map is linear in u, so the derivative code can pass du through it as well. r and u must
  // be separate arrays, because o is written before p has been read in full.
  for (int32_t a = 0; a < natom; ++a) {
    const double* p = u + 3 * a;
    double* o = r + 3 * a;
    if (k == 0) o[0] = 0.0, o[1] = p[2], o[2] = -p[1];
    if (k == 1) o[0] = -p[2], o[1] = 0.0, o[2] = p[0];
    if (k == 2) o[0] = p[1], o[1] = -p[0], o[2] = 0.0;
  }
}

// u = w * (x - c), c the weighted centroid (atom weights w[3a]).
void centred_weighted(double* u, const double* x, const double* w, int32_t n) {
  // w holds one weight per Cartesian component, but the centroid reads just the first of each
  // triple, so the three must be equal for u to sum to zero over the atoms. Atoms at x = 0 and x =
  // 4 with weights 1 and 3 have their centroid at 3, which gives u = -3 and 3.
  double c[3] = {0, 0, 0}, sw = 0.0;
  for (int32_t a = 0; 3 * a < n; ++a) {
    sw += w[3 * a];
    for (int32_t k = 0; k < 3; ++k) c[k] += w[3 * a] * x[3 * a + k];
  }
  for (int32_t i = 0; i < n; ++i) u[i] = w[i] * (x[i] - c[i % 3] / sw);
}

// Everything one point needs: coordinate values, B and second-derivative
// blocks, G^-1, and the Cartesian images of the coordinate differences.
struct PointSetup {
  // n counts Cartesian components and m internal coordinates. Differences point forward along the
  // path: dqp runs from the previous point to this one, dqn from this one to the next, and dqt is
  // their sum. ep, en and t are the images of these three.
  int32_t n = 0, m = 0;
  Vec q, Bb, Cb, Ginv, qp, qn, Bp, Bn, dqp, dqn, dqt, t, ep, en;
};

// e = G^-1 B^T (Q * dq).
void image(double* e, const PointSetup& P, const double* Q, const double* dq, const InternalCoordinate* K) {
  Vec y(P.n, 0.0), s(P.m);
  for (int32_t c = 0; c < P.m; ++c) s[c] = Q[c] * dq[c];
  icoord_bmatrix_transpose_add(y.data(), P.Bb.data(), s.data(), K);
  for (int32_t i = 0; i < P.n; ++i) e[i] = dot(P.Ginv.data() + static_cast<int64_t>(i) * P.n, y.data(), P.n);
}

// Fills P in a fixed order: B at x, then G and its inverse, then the differences, and the images
// last because they need all of these. The images use B and G^-1 of x alone; the neighbours enter
// through their coordinate values. With second unset, Cb, Bp and Bn stay empty, so the derivative
// routines must not be called on that setup.
void set_up(PointSetup& P, const double* x, const double* xp, const double* xn, const double* w, const double* Q,
            const InternalCoordinate* K, int32_t n, int32_t m, bool hp, bool hn, bool second) {
  P.n = n, P.m = m;
  P.q.assign(m, 0.0), P.Bb.assign(static_cast<size_t>(kBMatrixBlock) * m, 0.0);
  P.Cb.assign(second ? static_cast<size_t>(kCurvatureBlock) * m : 0, 0.0);
  icoord_evaluate(P.q.data(), P.Bb.data(), second ? P.Cb.data() : nullptr, x, K);
  Vec G(tri(n), 0.0);
  icoord_cartesian_metric(G.data(), P.Bb.data(), P.Bb.data(), Q, K, n, m, 0);
  // Internal coordinates do not change under translation or rotation, so B^T Q B alone has zero
  // eigenvalues along those motions and the reciprocals below would blow up. This term has to be
  // added before the diagonalisation. It also leaves the images without net weighted translation
  // or rotation.
  path_rigid_metric(G.data(), x, w, n);
  Vec V(static_cast<size_t>(n) * n), e(n);
  la_eigen_symmetric(G.data(), V.data(), e.data(), n);
  P.Ginv.assign(static_cast<size_t>(n) * n, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    // Every eigenvalue is used, with no cut-off, so the coordinates plus the rigid motions must
    // span all n directions. Row k of V is the eigenvector of e[k].
    const double s = 1.0 / std::fabs(e[k]);
    const double* v = V.data() + static_cast<int64_t>(k) * n;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) P.Ginv[static_cast<int64_t>(i) * n + j] += s * v[i] * v[j];
  }
  P.dqp.assign(m, 0.0), P.dqn.assign(m, 0.0), P.dqt.assign(m, 0.0);
  P.qp.assign(m, 0.0), P.qn.assign(m, 0.0);
  P.Bp.assign(second && hp ? static_cast<size_t>(kBMatrixBlock) * m : 0, 0.0);
  P.Bn.assign(second && hn ? static_cast<size_t>(kBMatrixBlock) * m : 0, 0.0);
  // A missing neighbour is never read. Its difference and image stay zero, so at an end of the
  // path the tangent comes from the one neighbour present.
  if (hp) {
    icoord_evaluate(P.qp.data(), second ? P.Bp.data() : nullptr, nullptr, xp, K);
    for (int32_t c = 0; c < m; ++c) P.dqp[c] = P.q[c] - P.qp[c];
    icoord_wrap_torsions(P.dqp.data(), K);
  }
  if (hn) {
    icoord_evaluate(P.qn.data(), second ? P.Bn.data() : nullptr, nullptr, xn, K);
    for (int32_t c = 0; c < m; ++c) P.dqn[c] = P.qn[c] - P.q[c];
    icoord_wrap_torsions(P.dqn.data(), K);
  }
  // The two differences are wrapped separately and then summed, so a torsion that crosses its
  // period between two points does not spoil the tangent. As the image is linear, t equals ep +
  // en.
  for (int32_t c = 0; c < m; ++c) P.dqt[c] = P.dqp[c] + P.dqn[c];
  P.t.assign(n, 0.0), P.ep.assign(n, 0.0), P.en.assign(n, 0.0);
  image(P.t.data(), P, Q, P.dqt.data(), K);
  if (hp) image(P.ep.data(), P, Q, P.dqp.data(), K);
  if (hn) image(P.en.data(), P, Q, P.dqn.data(), K);
}

double weighted_length(const double* e, const double* w, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += e[i] * w[i] * e[i];
  return std::sqrt(s);
}

// Subtracts alpha W t, with alpha chosen so that F.t = 0. For g = (1, 1), t = (1, 0) and w = (2,
// 1), gt = 1, tt = 2 and alpha = 0.5, which leaves F = (0, 1). With project set, t must not be
// zero, since its weighted square is the divisor.
void projected_gradient(double* F, const double* g, const double* t, const double* w, int32_t n, bool project) {
  std::copy(g, g + n, F);
  if (!project) return;
  double gt = 0.0, tt = 0.0;
  for (int32_t i = 0; i < n; ++i) gt += g[i] * t[i], tt += t[i] * w[i] * t[i];
  const double alpha = gt / tt;
  for (int32_t i = 0; i < n; ++i) F[i] -= alpha * w[i] * t[i];
}

// D_own (n x n, row = component of e) = de/dx at fixed dq, plus the
// dq-dependence given by sign_own B (sign_own = +1 for +q(x), -1 for -q(x),
// 0 when dq does not depend on x).
void image_derivative_own(double* D, const PointSetup& P, const double* e, const double* dq, double sign_own,
                          const double* x, const double* w, const double* Q, const InternalCoordinate* K) {
  // Differentiating G e = B^T Q dq gives G de = -(dG e - dB^T Q dq - B^T Q d(dq)). A collects the
  // bracket term by term, and one product with -G^-1 at the end yields D, so no derivative of the
  // inverse or its eigenvectors is needed.
  const int32_t n = P.n, m = P.m;
  Vec A(static_cast<size_t>(n) * n, 0.0), Be(m, 0.0), h(m), Ce(static_cast<size_t>(kBMatrixBlock) * m, 0.0);
  icoord_bmatrix_times(Be.data(), P.Bb.data(), e, K, m);
  // The dB^T parts of dG e and of the right-hand side share the same second derivatives, so they
  // merge into one contraction with the weights Q (B e - dq).
  for (int32_t c = 0; c < m; ++c) h[c] = Q[c] * (Be[c] - dq[c]);
  icoord_gradient_curvature(A.data(), P.Cb.data(), h.data(), K, n, m, 1);
  icoord_curvature_product(P.Cb.data(), e, Ce.data(), K);
  // B^T diag(Q) (C e): row r = Cartesian index of B, column s = index of C e.
  Vec M(static_cast<size_t>(n) * n, 0.0);
  icoord_cartesian_metric(M.data(), Ce.data(), P.Bb.data(), Q, K, n, m, 1);
  for (size_t i = 0; i < A.size(); ++i) A[i] += M[i];
  // G contains the rigid motions, which move with x too; without this term D would not be the
  // exact derivative of the image.
  path_rigid_metric_derivative(A.data(), x, w, e, n);
  // When q(x) enters dq with both signs, as in the tangent of a point with two neighbours, the
  // contributions cancel and this product is skipped.
  if (sign_own != 0.0) {
    Vec BQB(static_cast<size_t>(n) * n, 0.0);
    icoord_cartesian_metric(BQB.data(), P.Bb.data(), P.Bb.data(), Q, K, n, m, 1);
    for (size_t i = 0; i < A.size(); ++i) A[i] -= sign_own * BQB[i];
  }
  // D = -G^-1 A.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      double s = 0.0;
      for (int32_t j = 0; j < n; ++j) s += P.Ginv[static_cast<int64_t>(i) * n + j] * A[static_cast<int64_t>(j) * n + k];
      // D is overwritten here, whereas image_derivative_other adds to it, so callers clear D
      // before the latter but not before this routine.
      D[static_cast<int64_t>(i) * n + k] = -s;
    }
}

// D += sign G^-1 B^T diag(Q) B_other.
void image_derivative_other(double* D, const PointSetup& P, const double* B_other, double sign, const double* Q,
                            const InternalCoordinate* K) {
  // A neighbour's coordinates enter through dq alone, since B and G belong to the point itself.
  // One product is therefore enough and no second derivatives of the neighbour are needed.
  const int32_t n = P.n;
  Vec M(static_cast<size_t>(n) * n, 0.0);
  icoord_cartesian_metric(M.data(), B_other, P.Bb.data(), Q, K, n, P.m, 1);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      double s = 0.0;
      for (int32_t j = 0; j < n; ++j) s += P.Ginv[static_cast<int64_t>(i) * n + j] * M[static_cast<int64_t>(j) * n + k];
      D[static_cast<int64_t>(i) * n + k] += sign * s;
    }
}

// d(sqrt(e^T W e))/dy = e^T W De / d.
void length_derivative(double* out, const double* e, const double* De, const double* w, double d, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    double s = 0.0;
    for (int32_t i = 0; i < n; ++i) s += e[i] * w[i] * De[static_cast<int64_t>(i) * n + k];
    // A length of zero has no derivative, so coincident points get zeros instead of a division by
    // zero.
    out[k] = d > 0.0 ? s / d : 0.0;
  }
}

// dF/dy for F = g - alpha W t, alpha = (g.t)/(t^T W t), from dg/dy (null:
// zero) and dt/dy.
void projection_derivative(double* out, const double* g, const double* t, const double* w, const double* Dg,
                           const double* Dt, int32_t n) {
  double gt = 0.0, tt = 0.0;
  for (int32_t i = 0; i < n; ++i) gt += g[i] * t[i], tt += t[i] * w[i] * t[i];
  const double alpha = gt / tt;
  for (int32_t k = 0; k < n; ++k) {
    double dgt = 0.0, dtt = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      const double dti = Dt[static_cast<int64_t>(i) * n + k];
      // Dg is null for displacements of a neighbour, because the gradient at x does not depend on
      // where the neighbours are.
      dgt += g[i] * dti + (Dg ? t[i] * Dg[static_cast<int64_t>(i) * n + k] : 0.0);
      dtt += 2.0 * t[i] * w[i] * dti;
    }
    // Quotient rule for alpha = gt / tt, with the old alpha already substituted. It needs the same
    // non-zero t as projected_gradient.
    const double dalpha = (dgt - alpha * dtt) / tt;
    for (int32_t i = 0; i < n; ++i)
      out[static_cast<int64_t>(i) * n + k] = (Dg ? Dg[static_cast<int64_t>(i) * n + k] : 0.0) - dalpha * w[i] * t[i] -
                                            alpha * w[i] * Dt[static_cast<int64_t>(i) * n + k];
  }
}

}  // namespace

// Adds r r^T for three weighted translations and three rotations about the weighted centroid to
// the packed lower triangle of G. What G already holds is kept, so the caller must initialise it.
void path_rigid_metric(double* G, const double* x, const double* w, int32_t n) {
  const int32_t natom = n / 3;
  Vec u(n), r(n);
  centred_weighted(u.data(), x, w, n);
  for (int32_t k = 0; k < 6; ++k) {
    if (k < 3) {
      std::fill(r.begin(), r.end(), 0.0);
      for (int32_t a = 0; a < natom; ++a) r[3 * a + k] = w[3 * a + k];
    } else {
      rotation_generator(r.data(), u.data(), k - 3, natom);
    }
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) G[tri(i) + j] += r[i] * r[j];
  }
}

// Adds the derivative of (sum of r r^T) v at fixed v to the square matrix A, with the column as
// the displaced coordinate. The translation vectors hold weights only and do not depend on x, so
// just the three rotations contribute.
void path_rigid_metric_derivative(double* A, const double* x, const double* w, const double* v, int32_t n) {
  const int32_t natom = n / 3;
  double sw = 0.0;
  for (int32_t a = 0; a < natom; ++a) sw += w[3 * a];
  Vec u(n), r(n), du(n), dr(n);
  centred_weighted(u.data(), x, w, n);
  for (int32_t k = 0; k < 3; ++k) {
    rotation_generator(r.data(), u.data(), k, natom);
    const double rv = dot(r.data(), v, n);
    for (int32_t col = 0; col < n; ++col) {
      // du/dx_col: w_(a,j) (delta_ab - w_b / sum w) on component j of every atom a.
      const int32_t b = col / 3, j = col % 3;
      std::fill(du.begin(), du.end(), 0.0);
      // Moving atom b also shifts the centroid, so all atoms get a term. With weights 1 and 3,
      // moving the first atom gives du = 0.75 for it and -0.75 for the other, and u still sums to
      // zero.
      for (int32_t a = 0; a < natom; ++a) du[3 * a + j] = w[3 * a + j] * ((a == b ? 1.0 : 0.0) - w[3 * b] / sw);
      rotation_generator(dr.data(), du.data(), k, natom);
      const double drv = dot(dr.data(), v, n);
      // Product rule on r (r.v): dr times the old projection plus r times the change of the
      // projection.
      for (int32_t i = 0; i < n; ++i) A[static_cast<int64_t>(i) * n + col] += dr[i] * rv + r[i] * drv;
    }
  }
}

void path_point_residual(double* F, double* d_prev, double* d_next, const double* x, const double* g,
                         const double* /*H*/, const double* x_prev, const double* x_next, const double* w,
                         const double* Q, const InternalCoordinate* K, int32_t n, int32_t m, int32_t has_prev,
                         int32_t has_next, int32_t project) {
  // Values only: no second derivatives are set up and H is not used. The distance to a missing
  // neighbour is reported as zero.
  PointSetup P;
  set_up(P, x, x_prev, x_next, w, Q, K, n, m, has_prev, has_next, false);
  *d_prev = has_prev ? weighted_length(P.ep.data(), w, n) : 0.0;
  *d_next = has_next ? weighted_length(P.en.data(), w, n) : 0.0;
  projected_gradient(F, g, P.t.data(), w, n, project != 0);
}

void path_point_derivatives(double* F, double* dF_dx, double* dF_dxp, double* dF_dxn, double* d_prev, double* d_next,
                            double* dprev_dx, double* dnext_dx, double* dprev_dxp, double* dnext_dxn, const double* x,
                            const double* g, const double* H, const double* x_prev, const double* x_next,
                            const double* w, const double* Q, const InternalCoordinate* K, int32_t n, int32_t m,
                            int32_t has_prev, int32_t has_next, int32_t project) {
  // A null dF_dx asks for values only, and then none of the other derivative outputs is written.
  if (dF_dx == nullptr) {
    path_point_residual(F, d_prev, d_next, x, g, H, x_prev, x_next, w, Q, K, n, m, has_prev, has_next, project);
    return;
  }
  PointSetup P;
  set_up(P, x, x_prev, x_next, w, Q, K, n, m, has_prev, has_next, true);
  const int64_t nn = static_cast<int64_t>(n) * n;
  *d_prev = has_prev ? weighted_length(P.ep.data(), w, n) : 0.0;
  *d_next = has_next ? weighted_length(P.en.data(), w, n) : 0.0;
  projected_gradient(F, g, P.t.data(), w, n, project != 0);
  Vec Hd(nn);
  // H is the packed lower triangle; it is expanded to a full square because the projection reads
  // whole columns.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) Hd[static_cast<int64_t>(i) * n + k] = i >= k ? H[tri(i) + k] : H[tri(k) + i];
  // Both neighbour blocks are cleared up front, so they are valid zeros for a missing neighbour or
  // without projection. The distance derivatives have no such default: they are written only when
  // their neighbour exists.
  std::fill(dF_dxp, dF_dxp + nn, 0.0);
  std::fill(dF_dxn, dF_dxn + nn, 0.0);
  Vec D(nn), Dx(nn);
  if (has_prev) {
    // e_prev: dq_prev = q(x) - q(x_prev).
    image_derivative_own(D.data(), P, P.ep.data(), P.dqp.data(), 1.0, x, w, Q, K);
    length_derivative(dprev_dx, P.ep.data(), D.data(), w, *d_prev, n);
    std::fill(D.begin(), D.end(), 0.0);
    image_derivative_other(D.data(), P, P.Bp.data(), -1.0, Q, K);
    length_derivative(dprev_dxp, P.ep.data(), D.data(), w, *d_prev, n);
  }
  if (has_next) {
    // e_next: dq_next = q(x_next) - q(x).
    image_derivative_own(D.data(), P, P.en.data(), P.dqn.data(), -1.0, x, w, Q, K);
    length_derivative(dnext_dx, P.en.data(), D.data(), w, *d_next, n);
    std::fill(D.begin(), D.end(), 0.0);
    image_derivative_other(D.data(), P, P.Bn.data(), 1.0, Q, K);
    length_derivative(dnext_dxn, P.en.data(), D.data(), w, *d_next, n);
  }
  // Without projection F is the plain gradient, so its derivative is the Hessian. This return must
  // stay after the distance derivatives, which are wanted in both cases.
  if (!project) {
    std::copy(Hd.begin(), Hd.end(), dF_dx);
    return;
  }
  // The tangent: q(x) enters with +1 through dq_prev and -1 through dq_next.
  const double own = (has_prev ? 1.0 : 0.0) - (has_next ? 1.0 : 0.0);
  // With both neighbours own is 0, with only the previous one +1 and with only the next one -1. B
  // and G still vary with x when own is 0, so this call is needed in every case.
  image_derivative_own(Dx.data(), P, P.t.data(), P.dqt.data(), own, x, w, Q, K);
  projection_derivative(dF_dx, g, P.t.data(), w, Hd.data(), Dx.data(), n);
  if (has_prev) {
    std::fill(D.begin(), D.end(), 0.0);
    image_derivative_other(D.data(), P, P.Bp.data(), -1.0, Q, K);
    projection_derivative(dF_dxp, g, P.t.data(), w, nullptr, D.data(), n);
  }
  if (has_next) {
    std::fill(D.begin(), D.end(), 0.0);
    image_derivative_other(D.data(), P, P.Bn.data(), 1.0, Q, K);
    projection_derivative(dF_dxn, g, P.t.data(), w, nullptr, D.data(), n);
  }
}

void path_check_point_derivatives(const double* x, const double* g, const double* H, const double* x_prev,
                                  const double* x_next, const double* w, const double* Q, const InternalCoordinate* K,
                                  int32_t n, int32_t m, int32_t has_prev, int32_t has_next, int32_t project) {
  // Compares the analytic blocks with central differences of path_point_residual and prints both;
  // nothing is returned or stored. Each column costs two residuals, each with its own
  // diagonalisation.
  std::printf("ka=%d,kb=%d,kp=%d\n", has_prev, has_next, project);
  const int64_t nn = static_cast<int64_t>(n) * n;
  Vec F(n), Fx(nn), Fp(nn), Fn(nn), sax(n), sbx(n), sxa(n), sxb(n);
  double dp = 0.0, dn = 0.0;
  path_point_derivatives(F.data(), Fx.data(), Fp.data(), Fn.data(), &dp, &dn, sax.data(), sbx.data(), sxa.data(),
                         sxb.data(), x, g, H, x_prev, x_next, w, Q, K, n, m, has_prev, has_next, project);
  const double h = 0.001;
  Vec y(x, x + n), gy(n), yp(n), yn(n), Fa(n), Fb(n), num(n), ana(n);
  if (has_prev) yp.assign(x_prev, x_prev + n);
  if (has_next) yn.assign(x_next, x_next + n);
  // Values with coordinate k of one of the three structures moved by s.
  auto values = [&](int32_t which, int32_t k, double s, double* Fo, double* dpo, double* dno) {
    // All structures are restored on each call, so one displacement never leaks into the next.
    std::copy(x, x + n, y.begin());
    std::copy(g, g + n, gy.begin());
    if (has_prev) std::copy(x_prev, x_prev + n, yp.begin());
    if (has_next) std::copy(x_next, x_next + n, yn.begin());
    if (which == 0) {
      y[k] += s;
      // The gradient follows x to first order through H, so no new energy calculation is needed.
      // The check therefore tests the projection and distance algebra for the given H, not H
      // itself.
      for (int32_t i = 0; i < n; ++i) gy[i] += s * (i >= k ? H[tri(i) + k] : H[tri(k) + i]);
    } else if (which == 1) {
      yp[k] += s;
    } else {
      yn[k] += s;
    }
    path_point_residual(Fo, dpo, dno, y.data(), gy.data(), H, yp.data(), yn.data(), w, Q, K, n, m, has_prev,
                        has_next, project);
  };
  auto compare_block = [&](int32_t which, const double* A, const char* label) {
    double worst = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      double a1, b1, a2, b2;
      values(which, k, h, Fa.data(), &a1, &b1);
      values(which, k, -h, Fb.data(), &a2, &b2);
      for (int32_t i = 0; i < n; ++i) num[i] = (Fa[i] - Fb[i]) / (2 * h), ana[i] = A[static_cast<int64_t>(i) * n + k];
      std::printf("k=%2d:\n", k);
      for (int32_t i = 0; i < n; ++i) std::printf("%12.7lf", num[i]);
      std::printf("\n");
      for (int32_t i = 0; i < n; ++i) std::printf("%12.7lf", ana[i]), worst = std::fmax(worst, std::fabs(num[i] - ana[i]));
      std::printf("\n");
    }
    std::printf(" max(%s)=%5.0e\n", label, worst);
  };
  compare_block(0, Fx.data(), "fx");
  if (has_prev) compare_block(1, Fp.data(), "fxa");
  if (has_next) compare_block(2, Fn.data(), "fxb");
  auto compare_distance = [&](int32_t which, bool prev, const double* a, const char* label) {
    for (int32_t k = 0; k < n; ++k) {
      double a1, b1, a2, b2;
      values(which, k, h, Fa.data(), &a1, &b1);
      values(which, k, -h, Fb.data(), &a2, &b2);
      // Moving x changes both distances, so the flag selects which of the two returned lengths is
      // differenced.
      const double numeric = prev ? (a1 - a2) / (2 * h) : (b1 - b2) / (2 * h);
      std::printf(" %s(%2d)=%10.7lf %10.7lf (%6.0e)\n", label, k, a[k], numeric, a[k] - numeric);
    }
  };
  if (has_prev) compare_distance(0, true, sax.data(), "sax");
  if (has_next) compare_distance(0, false, sbx.data(), "sbx");
  if (has_prev) compare_distance(1, true, sxa.data(), "sxa");
  if (has_next) compare_distance(2, false, sxb.data(), "sxb");
}

}  // namespace kelvane
