// Curved steps of the reaction coordinate: the path between two points is
// modelled as a space curve of fixed arc length leaving the previous point
// along its tangent (a circular arc, a curve whose curvature grows linearly
// from zero, or a curve with initial curvature, a linear change of
// curvature and torsion), and the curve's shape is solved by Newton passes
// so that the gradient predicted at its end lies along its end tangent, up
// to a bending term. The Jacobian is kept in factored form,
//   J v = beta v + alpha H v + B_0 (A_0.v) + B_1 (A_1.v) (+ xi t),
// so the Hessian enters only through products with vectors.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "linalg/packed.h"
#include "linalg/print.h"

namespace kelvane {

using namespace paths;

namespace {

enum class CurveKind { circle, ramp, helix };

// One evaluation of a curve model. The start frame is (T0, N0, B0); the
// free vector z gives the direction of N0 (circle, ramp) or B0 (helix) and
// the free parameter lambda = |z| (kappa, kappa1 or tau).
struct CurveInput {
  CurveKind kind;
  const double* T0;      // previous tangent
  const double* N0;      // helix: the given normal
  const double* z;       // free vector
  const double* C;       // circle: curvature direction of the previous point (may be null)
  const double* G;       // gradient at the start
  const double* H;       // packed Hessian or null
  double kappa0m = 0.0;  // circle: curvature measured at the previous point
  double kappa0 = 0.0, kappa1 = 0.0;  // helix
  double o = 0.0, b0 = 0.0;
  int32_t n = 0;
};

struct CurveOutput {
  double* dx;
  double* P;
  double* y;
  double* t_col = nullptr;  // helix: dy/dkappa1
  double* alpha = nullptr;
  double* beta = nullptr;
  double* A = nullptr;  // 2 rows of n, or null for values only
  double* B = nullptr;
};

void hessian_times(double* out, const double* H, const double* v, int32_t n) {
  if (H != nullptr) packed_times(out, H, v, n);
  else
    for (int32_t i = 0; i < n; ++i) out[i] = 0.0;
}

void evaluate_curve(const CurveInput& in, const CurveOutput& out) {
  const int32_t n = in.n;
  const double lambda = norm(in.z, n);
  const bool have_e = lambda > 0.0;
  Vec e(n, 0.0);
  if (have_e)
    for (int32_t i = 0; i < n; ++i) e[i] = in.z[i] / lambda;
  // Frame parameters, the free parameter p and the free frame slot j.
  double kp[3] = {0.0, 0.0, 0.0};
  int32_t p = 0, j = 1;
  switch (in.kind) {
    case CurveKind::circle: kp[0] = lambda, p = 0, j = 1; break;
    case CurveKind::ramp: kp[1] = lambda, p = 1, j = 1; break;
    case CurveKind::helix: kp[0] = in.kappa0, kp[1] = in.kappa1, kp[2] = lambda, p = 2, j = 2; break;
  }
  const bool derivatives = out.A != nullptr;
  double r[3], F[9], dr[9], dF[27];
  path_frenet_frame(r, F, derivatives ? dr : nullptr, dF, kp[0], kp[1], kp[2], in.o);
  // m comes from the half-arc frame for the circle, else from the end frame.
  double rh[3], Fm[9], drh[9], dFm[27];
  if (in.kind == CurveKind::circle) {
    path_frenet_frame(rh, Fm, derivatives ? drh : nullptr, dFm, kp[0], kp[1], kp[2], in.o / 2.0);
  } else {
    for (int32_t i = 0; i < 9; ++i) Fm[i] = F[i];
    if (derivatives)
      for (int32_t i = 0; i < 27; ++i) dFm[i] = dF[i];
  }
  // The three frame vectors; the free slot is e (dropped when z = 0), the
  // third slot of the circle and the ramp is absent.
  const double* E[3] = {in.T0, nullptr, nullptr};
  if (in.kind == CurveKind::helix) E[1] = in.N0, E[2] = have_e ? e.data() : nullptr;
  else E[1] = have_e ? e.data() : nullptr;
  auto combine = [&](double* v, const double* c) {
    for (int32_t i = 0; i < n; ++i) v[i] = c[0] * E[0][i];
    for (int32_t s = 1; s < 3; ++s)
      if (E[s] != nullptr && c[s] != 0.0)
        for (int32_t i = 0; i < n; ++i) v[i] += c[s] * E[s][i];
  };
  Vec m(n), t1(n), Hv(n);
  combine(out.dx, r);
  combine(out.P, F);
  combine(m.data(), Fm + 3);
  hessian_times(t1.data(), in.H, out.dx, n);
  for (int32_t i = 0; i < n; ++i) t1[i] += in.G[i];
  const double rho = dot(out.P, t1.data(), n);
  // c_b, the factor of m in y, and its derivative by the free parameter.
  double cb = 0.0, dcb = 0.0;
  switch (in.kind) {
    case CurveKind::circle: cb = 2.0 * in.b0 * lambda, dcb = 2.0 * in.b0; break;
    case CurveKind::ramp: cb = in.b0 * lambda * in.o, dcb = in.b0 * in.o; break;
    case CurveKind::helix: cb = in.b0 * (in.kappa0 + in.kappa1 * in.o), dcb = 0.0; break;
  }
  for (int32_t i = 0; i < n; ++i) out.y[i] = t1[i] - rho * out.P[i] + cb * m[i];
  if (in.kind == CurveKind::circle && in.C != nullptr && in.kappa0m != 0.0)
    for (int32_t i = 0; i < n; ++i) out.y[i] -= in.b0 * in.kappa0m * in.C[i];
  if (!derivatives) return;

  // Quotients by lambda, replaced by their limits at lambda = 0.
  const double* drp = dr + 3 * p;
  const double* dFp = dF + 9 * p;
  const double* dFmp = dFm + 9 * p;
  auto quotient = [&](double f, double df) { return have_e ? f / lambda : df; };
  const double alpha = quotient(r[j], drp[j]);
  const double qF = quotient(F[j], dFp[j]);
  // (c_b / lambda) m_j: c_b is proportional to lambda for the circle and the ramp.
  const double qm = in.kind == CurveKind::helix ? cb * quotient(Fm[3 + j], dFmp[3 + j]) : dcb * Fm[3 + j];
  *out.alpha = alpha;
  *out.beta = qm - rho * qF;
  double* A0 = out.A;
  double* A1 = out.A + n;
  double* B0 = out.B;
  double* B1 = out.B + n;
  hessian_times(Hv.data(), in.H, out.P, n);
  for (int32_t i = 0; i < n; ++i) {
    A0[i] = -alpha * Hv[i] - qF * t1[i];
    B0[i] = out.P[i];
  }
  // The exact change of y along a curve-parameter change whose frame
  // derivatives are (ddx, dP, dm) and whose factor of m changes by dc.
  Vec ddx(n), dP(n), dm(n);
  auto propagate = [&](double* w, double dc) {
    hessian_times(Hv.data(), in.H, ddx.data(), n);
    const double php = dot(out.P, Hv.data(), n), tp = dot(dP.data(), t1.data(), n);
    for (int32_t i = 0; i < n; ++i)
      w[i] = Hv[i] - (php + tp) * out.P[i] - rho * dP[i] + dc * m[i] + cb * dm[i];
  };
  if (have_e) {
    // Along z: the change of lambda and of the direction z / lambda.
    combine(ddx.data(), drp);
    combine(dP.data(), dFp);
    combine(dm.data(), dFmp + 3);
    for (int32_t i = 0; i < n; ++i) {
      ddx[i] -= r[j] / lambda * e[i];
      dP[i] -= F[j] / lambda * e[i];
      dm[i] -= Fm[3 + j] / lambda * e[i];
    }
    propagate(B1, dcb);
    for (int32_t i = 0; i < n; ++i) {
      B1[i] /= lambda;
      A1[i] = in.z[i];
    }
  } else {
    for (int32_t i = 0; i < n; ++i) A1[i] = B1[i] = 0.0;
  }
  if (in.kind == CurveKind::helix && out.t_col != nullptr) {
    combine(ddx.data(), dr + 3);
    combine(dP.data(), dF + 9);
    combine(dm.data(), dFm + 9 + 3);
    propagate(out.t_col, in.b0 * in.o);
  }
}

// The dense Jacobian (n x n, or n x (n + 1) with t, row after row) from its
// factored pieces.
void dense_jacobian(double* J, const double* H, const double* A, const double* B, const double* t, double alpha,
                    double beta, int32_t n) {
  const int32_t cols = n + (t != nullptr ? 1 : 0);
  for (int32_t a = 0; a < n; ++a) {
    double* row = J + static_cast<int64_t>(a) * cols;
    for (int32_t b = 0; b < n; ++b) {
      const double h = H != nullptr ? H[a >= b ? tri(a) + b : tri(b) + a] : 0.0;
      row[b] = alpha * h + (a == b ? beta : 0.0) + B[a] * A[b] + B[n + a] * A[n + b];
    }
    if (t != nullptr) row[n] = t[a];
  }
}

// Prints y, the analytic and the numerical Jacobian (central differences of
// `value` with step 1e-4 in each free variable) and their difference;
// returns the largest absolute difference.
template <class Value>
double check_jacobian(const char* analytic_tag, const char* numeric_tag, const double* y, const double* J, int32_t n,
                      int32_t cols, double* free, Value value) {
  Vec Jn(static_cast<size_t>(n) * cols), yp(n), ym(n);
  for (int32_t c = 0; c < cols; ++c) {
    const double keep = free[c];
    free[c] = keep + 1e-4;
    value(yp.data());
    free[c] = keep - 1e-4;
    value(ym.data());
    free[c] = keep;
    for (int32_t a = 0; a < n; ++a) Jn[static_cast<int64_t>(a) * cols + c] = (yp[a] - ym[a]) * 5000.0;
  }
  double worst = 0.0;
  Vec diff(Jn.size());
  for (size_t i = 0; i < Jn.size(); ++i) {
    diff[i] = J[i] - Jn[i];
    worst = std::fmax(worst, std::fabs(diff[i]));
  }
  std::printf("y:\n");
  vec_print_matrix(y, 1, -n, 0);
  std::printf("%s:\n", analytic_tag);
  vec_print_matrix(J, n, -cols, 0);
  std::printf("%s:\n", numeric_tag);
  vec_print_matrix(Jn.data(), n, -cols, 0);
  std::printf("diff: max=%5.0e\n", worst);
  vec_print_matrix(diff.data(), n, -cols, 0);
  return worst;
}

}  // namespace

// ------------------------------------------------------------ curve models

void path_circle_residual(double* dx, double* P, double* y, double* alpha, double* beta, double* A, double* B,
                          const double* P0, const double* z, const double* C, const double* G, const double* H,
                          double kappa0m, double o, double b0, int32_t n) {
  CurveInput in{CurveKind::circle, P0, nullptr, z, C, G, H};
  in.kappa0m = kappa0m, in.o = o, in.b0 = b0, in.n = n;
  CurveOutput out{dx, P, y};
  out.alpha = alpha, out.beta = beta, out.A = A, out.B = B;
  evaluate_curve(in, out);
}

void path_ramp_residual(double* dx, double* P, double* y, double* alpha, double* beta, double* A, double* B,
                        const double* P0, const double* z, const double* G, const double* H, double o, double b0,
                        int32_t n) {
  CurveInput in{CurveKind::ramp, P0, nullptr, z, nullptr, G, H};
  in.o = o, in.b0 = b0, in.n = n;
  CurveOutput out{dx, P, y};
  out.alpha = alpha, out.beta = beta, out.A = A, out.B = B;
  evaluate_curve(in, out);
}

void path_helix_residual(double* dx, double* P, double* y, double* t_col, double* alpha, double* beta, double* A,
                         double* B, const double* T0, const double* N0, const double* z, const double* G,
                         const double* H, double kappa0, double kappa1, double o, double b0, int32_t n) {
  CurveInput in{CurveKind::helix, T0, N0, z, nullptr, G, H};
  in.kappa0 = kappa0, in.kappa1 = kappa1, in.o = o, in.b0 = b0, in.n = n;
  CurveOutput out{dx, P, y};
  out.t_col = t_col, out.alpha = alpha, out.beta = beta, out.A = A, out.B = B;
  evaluate_curve(in, out);
}

void path_circle_residual_value(double* dx, double* P, double* y, const double* P0, const double* z,
                                const double* C, const double* G, const double* H, double kappa0m, double o,
                                double b0, int32_t n) {
  path_circle_residual(dx, P, y, nullptr, nullptr, nullptr, nullptr, P0, z, C, G, H, kappa0m, o, b0, n);
}

void path_ramp_residual_value(double* dx, double* P, double* y, const double* P0, const double* z, const double* G,
                              const double* H, double o, double b0, int32_t n) {
  path_ramp_residual(dx, P, y, nullptr, nullptr, nullptr, nullptr, P0, z, G, H, o, b0, n);
}

void path_helix_residual_value(double* dx, double* P, double* y, const double* T0, const double* N0,
                               const double* z, const double* G, const double* H, double kappa0, double kappa1,
                               double o, double b0, int32_t n) {
  path_helix_residual(dx, P, y, nullptr, nullptr, nullptr, nullptr, nullptr, T0, N0, z, G, H, kappa0, kappa1, o, b0,
                      n);
}

void path_circle_residual_dense(double* y, double* J, const double* P0, const double* z, const double* C,
                                const double* G, const double* H, double kappa0m, double o, double b0, int32_t n) {
  Vec dx(n), P(n), A(2 * static_cast<size_t>(n)), B(2 * static_cast<size_t>(n));
  double alpha = 0.0, beta = 0.0;
  path_circle_residual(dx.data(), P.data(), y, &alpha, &beta, J != nullptr ? A.data() : nullptr, B.data(), P0, z, C,
                       G, H, kappa0m, o, b0, n);
  if (J != nullptr) dense_jacobian(J, H, A.data(), B.data(), nullptr, alpha, beta, n);
}

void path_ramp_residual_dense(double* y, double* J, const double* P0, const double* z, const double* G,
                              const double* H, double o, double b0, int32_t n) {
  Vec dx(n), P(n), A(2 * static_cast<size_t>(n)), B(2 * static_cast<size_t>(n));
  double alpha = 0.0, beta = 0.0;
  path_ramp_residual(dx.data(), P.data(), y, &alpha, &beta, J != nullptr ? A.data() : nullptr, B.data(), P0, z, G,
                     H, o, b0, n);
  if (J != nullptr) dense_jacobian(J, H, A.data(), B.data(), nullptr, alpha, beta, n);
}

void path_helix_residual_dense(double* y, double* J, const double* T0, const double* N0, const double* z,
                               const double* G, const double* H, double kappa0, double kappa1, double o, double b0,
                               int32_t n) {
  Vec dx(n), P(n), t(n), A(2 * static_cast<size_t>(n)), B(2 * static_cast<size_t>(n));
  double alpha = 0.0, beta = 0.0;
  path_helix_residual(dx.data(), P.data(), y, t.data(), &alpha, &beta, J != nullptr ? A.data() : nullptr, B.data(),
                      T0, N0, z, G, H, kappa0, kappa1, o, b0, n);
  if (J != nullptr) dense_jacobian(J, H, A.data(), B.data(), t.data(), alpha, beta, n);
}

double path_check_circle_jacobian(const double* P0, const double* z, const double* C, const double* G,
                                  const double* H, double kappa0m, double o, double b0, int32_t n) {
  Vec y(n), J(static_cast<size_t>(n) * n), zz(z, z + n), dx(n), P(n);
  path_circle_residual_dense(y.data(), J.data(), P0, z, C, G, H, kappa0m, o, b0, n);
  return check_jacobian("Yc", "Ycn", y.data(), J.data(), n, n, zz.data(), [&](double* yv) {
    path_circle_residual_value(dx.data(), P.data(), yv, P0, zz.data(), C, G, H, kappa0m, o, b0, n);
  });
}

double path_check_ramp_jacobian(const double* P0, const double* z, const double* G, const double* H, double o,
                                double b0, int32_t n) {
  Vec y(n), J(static_cast<size_t>(n) * n), zz(z, z + n), dx(n), P(n);
  path_ramp_residual_dense(y.data(), J.data(), P0, z, G, H, o, b0, n);
  return check_jacobian("Yc", "Ycn", y.data(), J.data(), n, n, zz.data(), [&](double* yv) {
    path_ramp_residual_value(dx.data(), P.data(), yv, P0, zz.data(), G, H, o, b0, n);
  });
}

double path_check_helix_jacobian(const double* T0, const double* N0, const double* z, const double* G,
                                 const double* H, double kappa0, double kappa1, double o, double b0, int32_t n) {
  Vec y(n), J(static_cast<size_t>(n) * (n + 1)), free(z, z + n), dx(n), P(n);
  free.push_back(kappa1);
  path_helix_residual_dense(y.data(), J.data(), T0, N0, z, G, H, kappa0, kappa1, o, b0, n);
  return check_jacobian("Yd", "Ydn", y.data(), J.data(), n, n + 1, free.data(), [&](double* yv) {
    path_helix_residual_value(dx.data(), P.data(), yv, T0, N0, free.data(), G, H, kappa0, free[n], o, b0, n);
  });
}

// ------------------------------------------------------------ projected solver

void path_solve_projected_system_general(double* x, const double* y, const double* H, const double* A,
                                         const double* B, const double* t, const double* Q, double alpha, double beta,
                                         double R, double tol, double ratio, int32_t n, int32_t m, int32_t k) {
  const int32_t nx = n + (t != nullptr ? 1 : 0);
  double lambda = H != nullptr ? beta + alpha * vec_gershgorin_upper(H, n) : beta;
  if (lambda == 0.0 || !std::isfinite(lambda)) lambda = 1.0;  // a plain minimal-residual direction
  const double tt = t != nullptr ? dot(t, t, n) : 0.0;
  Vec r(y, y + n), z(nx), q(n), zp(nx, 0.0), qp(n, 0.0), Hz(n);
  for (int32_t i = 0; i < nx; ++i) x[i] = 0.0;
  auto project = [&](double* v) {
    for (int32_t j = 0; j < k; ++j) {
      const double* qj = Q + static_cast<int64_t>(j) * n;
      const double c = dot(qj, v, n);
      for (int32_t i = 0; i < n; ++i) v[i] -= c * qj[i];
    }
  };
  for (int32_t it = 0; it < n; ++it) {
    const double rr = dot(r.data(), r.data(), n);
    if (!(rr > 0.0)) break;
    for (int32_t i = 0; i < n; ++i) z[i] = r[i] / lambda;
    if (t != nullptr) z[n] = tt > 0.0 ? dot(t, r.data(), n) / tt : 0.0;
    project(z.data());
    // q = J z through the factored operator.
    hessian_times(Hz.data(), H, z.data(), n);
    for (int32_t i = 0; i < n; ++i) q[i] = beta * z[i] + alpha * Hz[i];
    for (int32_t l = 0; l < m; ++l) {
      const double c = dot(A + static_cast<int64_t>(l) * n, z.data(), n);
      const double* Bl = B + static_cast<int64_t>(l) * n;
      for (int32_t i = 0; i < n; ++i) q[i] += c * Bl[i];
    }
    if (t != nullptr)
      for (int32_t i = 0; i < n; ++i) q[i] += z[n] * t[i];
    if (it > 0) {
      const double gamma = -dot(q.data(), qp.data(), n) / dot(qp.data(), qp.data(), n);
      for (int32_t i = 0; i < nx; ++i) z[i] += gamma * zp[i];
      for (int32_t i = 0; i < n; ++i) q[i] += gamma * qp[i];
    }
    const double zz = dot(z.data(), z.data(), nx), qr = dot(q.data(), r.data(), n), qq = dot(q.data(), q.data(), n);
    if (!(qq > 0.0)) break;
    double omega = -qr / qq;
    bool truncated = false;
    if (R > 0.0) {
      const double a = omega * omega * zz, c = dot(x, x, nx) - R * R;
      if (a * c >= 0.0) break;
      const double b2 = 2.0 * omega * dot(x, z.data(), nx);
      const double f = (std::sqrt(b2 * b2 - 4.0 * a * c) - b2) / (2.0 * a);
      if (f < 1.0) omega *= f, truncated = true;
    }
    for (int32_t i = 0; i < nx; ++i) x[i] += omega * z[i];
    for (int32_t i = 0; i < n; ++i) r[i] += omega * q[i];
    if (std::fabs(omega) * std::sqrt(zz) <= tol || qr * qr <= ratio * rr * qq || truncated) break;
    zp = z;
    qp = q;
  }
  project(x);
}

void path_solve_projected_system(double* x, const double* y, const double* H, const double* A, const double* B,
                                 const double* p, double alpha, double beta, double R, double tol, int32_t n) {
  path_solve_projected_system_general(x, y, H, A, B, nullptr, p, alpha, beta, R, tol, 1e-4, n, 2, 1);
}

// ------------------------------------------------------------ Newton drivers

namespace {

// Newton passes on the free vector z (and, for the helix, kappa1), each
// correction bounded by 0.125 / o; at most 32 model evaluations. Sets
// lambda = |z| of the last evaluation; returns 1 when the last correction
// was small, 0 when the passes ran out.
int32_t curved_step(double* lambda, CurveKind kind, double* dx, double* P, const double* P0, const double* N0, const double* C,
                   const double* G, const double* H, double kappa0m, double kappa0, double* kappa1, double o,
                   double b0, double tol, int32_t n) {
  const bool helix = kind == CurveKind::helix;
  Vec z(n, 0.0), y(n), A(2 * static_cast<size_t>(n)), B(2 * static_cast<size_t>(n)), t(n), x(n + 1), Q;
  Q.assign(P0, P0 + n);
  if (helix) Q.insert(Q.end(), N0, N0 + n);
  double k1 = 0.0;
  bool small = false;
  for (int32_t it = 0;; ++it) {
    CurveInput in{kind, P0, N0, z.data(), C, G, H};
    in.kappa0m = kappa0m, in.kappa0 = kappa0, in.kappa1 = k1, in.o = o, in.b0 = b0, in.n = n;
    double alpha = 0.0, beta = 0.0;
    CurveOutput out{dx, P, y.data()};
    out.t_col = helix ? t.data() : nullptr, out.alpha = &alpha, out.beta = &beta, out.A = A.data(), out.B = B.data();
    evaluate_curve(in, out);
    path_solve_projected_system_general(x.data(), y.data(), H, A.data(), B.data(), helix ? t.data() : nullptr,
                                        Q.data(), alpha, beta, 0.125 / o, tol, 1e-4, n, 2, helix ? 2 : 1);
    const double xn = norm(x.data(), helix ? n + 1 : n);
    std::printf("It=%2d: y=%13.10lf x=%13.10lf\n", it, norm(y.data(), n), xn);
    std::fflush(stdout);
    if (it == 31 || small) break;
    for (int32_t i = 0; i < n; ++i) z[i] += x[i];
    if (helix) k1 += x[n];
    small = xn <= tol;
  }
  if (kappa1 != nullptr) *kappa1 = k1;
  *lambda = norm(z.data(), n);
  return small ? 1 : 0;
}

}  // namespace

int32_t path_curved_step_circle(double* dx, double* P, const double* P0, const double* C, double* kappa,
                                const double* G, const double* H, double kappa0m, double o, double b0, double tol,
                                int32_t n) {
  return curved_step(kappa, CurveKind::circle, dx, P, P0, nullptr, C, G, H, kappa0m, 0.0, nullptr, o, b0, tol, n);
}

int32_t path_curved_step_ramp(double* dx, double* P, const double* P0, double* curve, const double* G,
                              const double* H, double o, double b0, double tol, int32_t n) {
  double k1 = 0.0;
  const int32_t ok =
      curved_step(&k1, CurveKind::ramp, dx, P, P0, nullptr, nullptr, G, H, 0.0, 0.0, nullptr, o, b0, tol, n);
  curve[0] = 0.0, curve[1] = k1, curve[2] = 0.0;
  return ok;
}

int32_t path_curved_step_helix(double* dx, double* P, const double* P0, const double* N0, double* curve,
                               const double* G, const double* H, double o, double b0, double tol, int32_t n) {
  double k1 = 0.0, tau = 0.0;
  const int32_t ok =
      curved_step(&tau, CurveKind::helix, dx, P, P0, N0, nullptr, G, H, 0.0, curve[0], &k1, o, b0, tol, n);
  curve[1] = k1, curve[2] = tau;
  return ok;
}

}  // namespace kelvane
