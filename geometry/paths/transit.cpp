// Task TRANSIT: a path of P points between the first and last structure of
// the series; point k is minimised on its synchronous-transit hypersurface
// s(q) = |q - R0| / (|q - R0| + |q - R1|) = k / (P - 1) by constrained
// quasi-Newton steps with a trust region.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/optimize.h"
#include "geometry/path_table.h"
#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "molecule/icoord_kernels.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

// Places the points of a path one after another between two fixed end structures and relaxes the
// interior ones, each on its own hypersurface. path_transit_parameter gives the path parameter
// with its gradient and curvature factors; path_transit_correction solves for the distance along a
// direction to the wanted surface. The driver uses both to place a point from its predecessor,
// then alternates evaluate with transit_cycle, which steps within the surface. The master does the
// arithmetic, and the other ranks join in the transfers and in evaluate. Hessian and trust radius
// carry over from point to point, so the points must run in order.
void path_transit_parameter(const double* P0, const double* P1, double* s, double* u, double* v, double* c1,
                            double* c2, double* c3, int32_t nk) {
  const double d = dot(P0, P0, nk), g = dot(P1, P1, nk);
  const double sd = std::sqrt(d), sg = std::sqrt(g);
  *s = sd / (sd + sg);
  const double l = *s * (1.0 - *s);
  // Away from the ends u is the gradient of s, and its second derivative is c1*1 + c2*u*u^T +
  // c3*(u*v^T + v*u^T). Within 1e-9 of an end these factors would divide by zero, so only a
  // direction u is set there; v and the factors keep what the caller put in them.
  if (l > 1e-9) {
    for (int32_t j = 0; j < nk; ++j) {
      u[j] = l / d * P0[j] - l / g * P1[j];
      v[j] = l / d * P0[j] + l / g * P1[j];
    }
    *c1 = l / d - l / g;
    *c2 = (1.0 - 2.0 * *s) / l;
    *c3 = -1.0 / l;
  } else if (g > d) {
    for (int32_t j = 0; j < nk; ++j) u[j] = -P1[j] / g;
  } else {
    for (int32_t j = 0; j < nk; ++j) u[j] = P0[j] / d;
  }
}

// Finds the smallest t that puts q + t*p on the surface S. Squaring S1*|P0 + t*p| = S*|P1 + t*p|
// gives the quadratic T*t^2 + 2*r*t + c = 0, with T held in the variable t.
double path_transit_correction(const double* P0, const double* P1, const double* p, double S, double S1,
                               int32_t nk) {
  const double a = S * S, b = S1 * S1;
  const double c = b * dot(P0, P0, nk) - a * dot(P1, P1, nk);
  const double r = b * dot(P0, p, nk) - a * dot(P1, p, nk);
  const double t = (b - a) * dot(p, p, nk);
  std::printf(" c=%16.10lf,%16.10lf,%16.10lf\n", c, r, t);
  // At S = 1/2 the quadratic term vanishes and the linear root is used. In one dimension with R0 =
  // 0, R1 = 1, q = 0.3, p = 1: c = -0.1, r = 0.25, so the result is 0.2 and q lands on 0.5. With r
  // = 0 as well, p gives no way to the surface and 0 is returned.
  if (t * t <= 1e-9) return r != 0.0 ? -c / (2 * r) : 0.0;
  // When the line along p misses the surface the discriminant is negative; clamping it to zero
  // yields -r/T, the extremum of the quadratic, instead of a NaN.
  const double disc = std::sqrt(std::fmax(r * r - c * t, 0.0));
  // The sign of r selects the root nearer to zero, so the point moves as little as possible. The
  // same example with S = 0.25 has c = 0.02, r = 0.2125, T = 0.5 and gives -0.05, which moves 0.3
  // to 0.25.
  return r > 0.0 ? (disc - r) / t : -(r + disc) / t;
}

namespace {

// Working data of the master, sized once by the driver. K holds nk + 1 records for nk coordinates,
// and R0 and R1 stay fixed after set-up. The other arrays are scratch that is overwritten at each
// new structure; gmax passes the largest projected gradient element back to the driver.
struct TransitGeometry {
  std::vector<InternalCoordinate> K;
  int32_t nk = 0, n3 = 0;
  Vec w, R0, R1;
  Vec q, P0, P1, u, v, blocks;
  double gmax = 0.0;
  // Refreshes q, the B-matrix blocks, P0 and P1 together for structure x. Torsions are periodic,
  // so their raw differences are wrapped before lengths are formed from them.
  void differences(const double* x) {
    icoord_evaluate(q.data(), blocks.data(), nullptr, x, K.data());
    for (int32_t j = 0; j < nk; ++j) P0[j] = q[j] - R0[j], P1[j] = q[j] - R1[j];
    icoord_wrap_torsions(P0.data(), K.data());
    icoord_wrap_torsions(P1.data(), K.data());
  }
};

double max_abs(const double* v, int64_t n) {
  double m = 0.0;
  for (int64_t i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

// One optimisation cycle of an interior point at the evaluated structure x
// with gradient g: the step in the independent directions of the
// hypersurface, its correction back onto it, and the new x. Returns 1 when
// the point has converged (x is then left as evaluated).
int32_t transit_cycle(TransitGeometry& T, const double* x_in, double* x, const double* g, double Sk, double tol,
                      double radius, double* pred) {
  const int32_t n3 = T.n3, nk = T.nk;
  double s, c1 = 0.0, c2 = 0.0, c3 = 0.0;
  T.differences(x);
  path_transit_parameter(T.P0.data(), T.P1.data(), &s, T.u.data(), T.v.data(), &c1, &c2, &c3, nk);
  // Copies are needed because the correction loop below calls differences again, which overwrites
  // T.q and T.blocks, while the whole step stays linearised at the evaluated structure.
  const Vec q_old = T.q, B = T.blocks;
  // a and b are u and v carried to Cartesian space by B^T. The kernel adds to its output, hence
  // the zero start.
  Vec a(n3, 0.0), b(n3, 0.0);
  icoord_bmatrix_transpose_add(a.data(), B.data(), T.u.data(), T.K.data());
  icoord_bmatrix_transpose_add(b.data(), B.data(), T.v.data(), T.K.data());

  // Independent directions; the last one carries the constraint.
  Vec V(static_cast<size_t>(n3) * n3, 0.0);
  int32_t len = 0;
  icoord_constrained_step_basis(V.data(), B.data(), T.w.data(), T.u.data(), T.K.data(), &len, n3, nk, 1);
  std::printf("  %3d independent variables\n", len);
  rec_write("Opt.Vx", 0, V.data(), 8 * static_cast<int64_t>(len) * n3);
  if (len < 1) stop("\n TRANSIT: the internal coordinates leave no direction to move in\n");
  auto row = [&](int32_t i) { return V.data() + static_cast<int64_t>(i) * n3; };
  const double va = dot(row(len - 1), a.data(), n3);
  if (va == 0.0) stop("\n TRANSIT: the path parameter does not change across the hypersurface\n");
  // This multiplier makes the gradient of E + lambda*s vanish along the constraint row, leaving
  // only the components within the surface to be minimised.
  const double lambda = -dot(row(len - 1), g, n3) / va;

  // Lagrangian Hessian in the independent directions.
  Vec H(tri(n3)), c1w(nk, c1);
  // The constraint curvature is added to this local copy alone; the stored Hessian remains that of
  // the energy, so later updates are not mixed with lambda terms.
  get_array("Opt.Hx", H.data(), tri(n3));
  Vec Hs(tri(n3), 0.0);
  // Hs becomes B^T*c1*B, the part of the curvature of s that is proportional to the unit matrix in
  // internal coordinates.
  icoord_cartesian_metric(Hs.data(), B.data(), B.data(), c1w.data(), T.K.data(), n3, nk, 0);
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t j = 0; j <= i; ++j)
      H[tri(i) + j] += lambda * (Hs[tri(i) + j] + c2 * a[i] * a[j] + c3 * (a[i] * b[j] + b[i] * a[j]));
  Vec HV(static_cast<size_t>(len) * n3), HVV(static_cast<size_t>(len) * len);
  for (int32_t i = 0; i < len; ++i) packed_times(HV.data() + static_cast<int64_t>(i) * n3, H.data(), row(i), n3);
  for (int32_t i = 0; i < len; ++i)
    for (int32_t j = 0; j < len; ++j) HVV[i * len + j] = dot(row(i), HV.data() + static_cast<int64_t>(j) * n3, n3);
  const int32_t m = len - 1;
  Vec e(len, 0.0);
  // Diagonalising the block of the first m rows decouples the step into m independent
  // one-dimensional problems. The constraint row takes no part in the rotation, and with len = 1
  // there is nothing to rotate.
  if (m > 0) {
    Vec A(tri(m)), U(static_cast<size_t>(m) * m), W(static_cast<size_t>(m) * n3, 0.0);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j) A[tri(i) + j] = HVV[i * len + j];
    la_eigen_symmetric(A.data(), U.data(), e.data(), m);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j < m; ++j)
        for (int32_t c = 0; c < n3; ++c) W[static_cast<int64_t>(i) * n3 + c] += U[i * m + j] * row(j)[c];
    // The rotated rows are collected in W first because each one needs all the old rows. Copying m
    // rows back leaves the last row, the constraint, untouched.
    for (int64_t c = 0; c < static_cast<int64_t>(m) * n3; ++c) V[c] = W[c];
  }
  e[len - 1] = HVV[(len - 1) * len + len - 1];
  Vec gv(len);
  // Must follow the rotation, so that gv[i] and e[i] belong to the same direction.
  for (int32_t i = 0; i < len; ++i) gv[i] = dot(row(i), g, n3);

  // Projected gradient in internal and Cartesian form.
  Vec gp(n3, 0.0), gi(nk), gc(n3, 0.0);
  // Leaving out the last row removes the force that pulls the point along the path; convergence is
  // judged on what remains.
  for (int32_t i = 0; i < m; ++i)
    for (int32_t c = 0; c < n3; ++c) gp[c] += gv[i] * row(i)[c];
  icoord_bmatrix_times(gi.data(), B.data(), gp.data(), T.K.data(), nk);
  for (int32_t j = 0; j < nk; ++j) gi[j] *= T.w[j];
  icoord_bmatrix_transpose_add(gc.data(), B.data(), gi.data(), T.K.data());
  // This weighted internal maximum is what tol is compared with below, and what the driver uses to
  // choose the grid flag.
  T.gmax = max_abs(gi.data(), nk);
  std::printf(" Gradient     = %9.7lf, %9.7lf (cart)\n", T.gmax, max_abs(gc.data(), n3));

  // Step in the len - 1 directions, shifted to stay within the trust radius.
  Vec d(len, 0.0), dx(n3), dq(nk);
  // Sums the first count directions into the Cartesian step dx and its linear image dq, and
  // returns the largest internal change, the length that the trust radius limits.
  auto assemble = [&](int32_t count) {
    for (int32_t c = 0; c < n3; ++c) dx[c] = 0.0;
    for (int32_t i = 0; i < count; ++i)
      for (int32_t c = 0; c < n3; ++c) dx[c] += d[i] * row(i)[c];
    icoord_bmatrix_times(dq.data(), B.data(), dx.data(), T.K.data(), nk);
    return max_abs(dq.data(), nk);
  };
  auto make_step = [&](double shift, int32_t count) {
    for (int32_t i = 0; i < m; ++i) d[i] = -gv[i] / (e[i] + shift);
    return assemble(count);
  };
  double longest = make_step(0.0, m);
  std::printf(" Displacement = %9.7lf, %9.7lf (cart)\n", longest, max_abs(dx.data(), n3));
  double emin = 0.0;
  for (int32_t i = 0; i < m; ++i) emin = i == 0 ? e[0] : std::fmin(emin, e[i]);
  if (m > 0 && (emin < 0.0 || longest > radius)) {
    // Starting just above -emin keeps every e[i] + shift positive, so each component goes downhill
    // even with negative curvature. Bisection then looks for the shift at which the step is as
    // long as the radius. For a single direction with g = 0.3, e = 0.5 and dq = d, the free step
    // is 0.6; a radius of 0.1 leads to a shift of 2.5.
    double lo = emin < 0.0 ? -1.0000001 * emin : 0.0, hi = lo + 1e7, mid = lo;
    do {
      mid = 0.5 * (lo + hi);
      if (make_step(mid, m) > radius) lo = mid;
      else hi = mid;
    } while (hi - lo > 1e-7 * hi);
    std::printf(" Lagrangian = %10.6lf\n", mid);
  }

  // Back onto the hypersurface along the constraint direction.
  Vec p(nk), target(nk);
  icoord_bmatrix_times(p.data(), B.data(), row(len - 1), T.K.data(), nk);
  d[len - 1] = 0.0;
  // On the first pass x is still the evaluated structure; later passes measure the gap at the
  // structure reached so far. ds is in units of p, the internal image of the last row, and can
  // therefore be added directly to d[len - 1].
  for (int32_t pass = 0; pass < 16; ++pass) {
    T.differences(x);
    const double ds = path_transit_correction(T.P0.data(), T.P1.data(), p.data(), Sk, 1.0 - Sk, nk);
    std::printf(" s=%10.6lf, ds=%10.6lf\n", Sk, ds);
    if (tol > std::fabs(ds)) break;
    d[len - 1] += ds;
    assemble(len);
    // The target is built from q_old and the total step, not from the current x, so errors of
    // earlier back-transformations do not add up.
    for (int32_t j = 0; j < nk; ++j) target[j] = q_old[j] + dq[j];
    icoord_to_cartesian_geometry(x, target.data(), T.w.data(), T.K.data(), n3, nk, 1);
  }
  *pred = 0.0;
  // Energy change expected from the quadratic model, taking the directions as uncoupled. With g =
  // 0.1, e = 0.5 and d = -0.2 it is -0.02 + 0.01 = -0.01. The driver compares it with the real
  // change in the next cycle.
  for (int32_t i = 0; i < len; ++i) *pred += d[i] * gv[i] + e[i] * d[i] * d[i] / 2;
  std::printf("    i     g(i)       h(i)       d(i)   \n");
  for (int32_t i = 0; i < len; ++i) std::printf("%5d %10.6lf %10.6lf %10.6lf \n", i + 1, gv[i], e[i], d[i]);

  // The final step.
  assemble(len);
  std::printf(" Displacement = %9.7lf, %9.7lf (cart)\n", max_abs(dq.data(), nk), max_abs(dx.data(), n3));
  Vec q_new(nk), change(nk), moved(n3);
  for (int32_t j = 0; j < nk; ++j) q_new[j] = q_old[j] + dq[j];
  icoord_to_cartesian_geometry(x, q_new.data(), T.w.data(), T.K.data(), n3, nk, 1);
  // With redundant coordinates the structure may not reproduce q_new exactly, so the table shows
  // the values really obtained.
  icoord_evaluate(T.q.data(), nullptr, nullptr, x, T.K.data());
  for (int32_t j = 0; j < nk; ++j) change[j] = T.q[j] - q_old[j];
  icoord_wrap_torsions(change.data(), T.K.data());
  for (int32_t c = 0; c < n3; ++c) moved[c] = x[c] - x_in[c];
  std::printf(" Displacement = %9.7lf, %9.7lf (cart)\n", max_abs(change.data(), nk), max_abs(moved.data(), n3));
  const InternalCoordinateColumn cols[4] = {{"Old value", q_old.data(), 1}, {"Gradient", gi.data(), 0},
                                            {"Change", change.data(), 1}, {"New value", T.q.data(), 1}};
  out_print_internal_coordinates(T.K.data(), nk, 4, cols);
  // The gradient belongs to the structure before the step, so on convergence the step is dropped
  // and x again matches the stored energy and gradient.
  if (tol > T.gmax) {
    for (int32_t c = 0; c < n3; ++c) x[c] = x_in[c];
    return 1;
  }
  return 0;
}

}  // namespace

void path_task_transit(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  int32_t head[2] = {0, 0};  // P, MaxSteps
  Molecule* mol = nullptr;
  TransitGeometry T;
  // The trust values are, in order, the upper limit, the lower limit and the starting radius.
  double tol = 1e-4, trust[3] = {0.3, 0.02, 0.1};
  int32_t exact = 0, grid = 0, P = 0, max_steps = 0;
  Vec S, Hx;
  if (master) {
    std::printf("\n -------------------------------------------\n Synchronous Transit in Internal Coordinates\n"
                " -------------------------------------------\n");
    P = get<int32_t>("Opt.points");
    double t2[2];
    get_array("Opt.tolerance", t2, 2);
    tol = t2[0];
    get_array("Opt.trust", trust, 3);
    exact = get<int32_t>("Opt.exact");
    max_steps = get<int32_t>("Opt.MaxSteps");
    grid = rec_exists("grid") ? get<int32_t>("grid") : 0;
    mol = mol_read(0, "Molecule");
    const int32_t n3 = 3 * mol->natom;
    T.n3 = n3;
    const int32_t M = rec_exists("Path.N0") ? get<int32_t>("Path.N0") : 0;
    if (M < 2) stop("\n TRANSIT: two structures are needed (two $molecule groups), %d given\n", M);
    if (P < 2) stop("\n TRANSIT: points=%d, a path needs at least its two end points\n", P);
    if (max_steps < 0) stop("\n TRANSIT: steps=%d cannot be negative\n", max_steps);
    // Only the first and the last structure of the series are used; any between them are ignored.
    Vec A(n3), B(n3);
    get_array("Path.X0", A.data(), n3, 0);
    get_array("Path.X0", B.data(), n3, static_cast<int64_t>(M - 1) * n3);
    rec_allocate("Path.X", 8 * static_cast<int64_t>(P) * n3);
    rec_allocate("Path.E", 8 * static_cast<int64_t>(P));
    rec_allocate("Path.G", 8 * static_cast<int64_t>(P) * n3);
    put_array("Path.X", A.data(), n3, 0);
    put_array("Path.X", B.data(), n3, static_cast<int64_t>(P - 1) * n3);
    const int32_t nk_given = rec_exists("Opt.NK") ? get<int32_t>("Opt.NK") : 0;
    // Coordinates supplied by the input take precedence. Otherwise a set is built from both end
    // structures, in an array with room for 64*n3 coordinates that is then cut to the number
    // found.
    if (nk_given > 0) {
      T.K.resize(static_cast<size_t>(nk_given) + 1);
      rec_read("Opt.K", 0, T.K.data(), 20 * static_cast<int64_t>(nk_given + 1));
    } else {
      T.K.resize(static_cast<size_t>(64) * n3 + 1);
      const int32_t nk = icoord_build_redundant_set(T.K.data(), A.data(), B.data(), mol->atomic_number,
                                                    mol->natom, 64 * n3);
      T.K.resize(static_cast<size_t>(nk) + 1);
      rec_write("Opt.K", 0, T.K.data(), 20 * static_cast<int64_t>(nk + 1));
    }
    T.nk = static_cast<int32_t>(T.K.size()) - 1;
    const int32_t nk = T.nk;
    icoord_print_coordinate_input(T.K.data());
    T.w.resize(nk), T.R0.resize(nk), T.R1.resize(nk), T.q.resize(nk), T.P0.resize(nk), T.P1.resize(nk);
    T.u.assign(nk, 0.0), T.v.assign(nk, 0.0), T.blocks.resize(static_cast<size_t>(kBMatrixBlock) * nk);
    icoord_fill_by_type(T.K.data(), T.w.data(), 1.0, 0.25, 0.125);
    Vec delta(nk);
    icoord_evaluate(T.R0.data(), nullptr, nullptr, A.data(), T.K.data());
    icoord_evaluate(T.R1.data(), nullptr, nullptr, B.data(), T.K.data());
    double dmax = 0.0;
    for (int32_t j = 0; j < nk; ++j) delta[j] = T.R1[j] - T.R0[j];
    icoord_wrap_torsions(delta.data(), T.K.data());
    // R1 is redefined as R0 plus the wrapped difference, which keeps the two ends on the same
    // branch of each torsion.
    for (int32_t j = 0; j < nk; ++j) T.R1[j] = T.R0[j] + delta[j], dmax = std::fmax(dmax, std::fabs(delta[j]));
    const InternalCoordinateColumn cols[3] = {{"Mol. 1", T.R0.data(), 1}, {"Mol. 2", T.R1.data(), 1},
                                              {"delta", delta.data(), 1}};
    out_print_internal_coordinates(T.K.data(), nk, 3, cols);
    // With R0 equal to R1 the parameter would be 1/2 everywhere and could not tell the points
    // apart.
    if (!(dmax > 1e-10))
      stop("\n TRANSIT: the two end structures have the same internal coordinates: there is no path between them\n");
    S.resize(P);
    // For P = 5 the values are 0, 0.25, 0.5, 0.75 and 1; the check P >= 2 above keeps the divisor
    // from being zero.
    for (int32_t k = 0; k < P; ++k) S[k] = static_cast<double>(k) / (P - 1);
    put_array("Path.R0", T.R0.data(), nk);
    put_array("Path.R1", T.R1.data(), nk);
    put_array("Path.S", S.data(), P);
    // Model Hessian B^T diag(k) B at the first structure.
    Vec kf(nk), Bb(static_cast<size_t>(kBMatrixBlock) * nk);
    icoord_model_force_constants(T.K.data(), A.data(), mol->atomic_number, kf.data());
    icoord_evaluate(T.q.data(), Bb.data(), nullptr, A.data(), T.K.data());
    Hx.assign(tri(n3), 0.0);
    icoord_cartesian_metric(Hx.data(), Bb.data(), Bb.data(), kf.data(), T.K.data(), n3, nk, 0);
    put_array("Opt.Hx", Hx.data(), tri(n3));
    // "Opt.X", "Opt.G" and "Opt.kgrid" come from the reader of group
    // "optimize", sized by its number of steps.
    head[0] = P, head[1] = max_steps;
  }
  msg_transfer(head, 2, 1, 0, 'b');
  P = head[0], max_steps = head[1];

  // On ranks other than the master both are zero and the vectors below are empty, so any use of
  // them must stay inside a master block.
  const int32_t n3 = T.n3, nk = T.nk;
  // Declared outside the loop over points: a point inherits the radius its predecessor ended with.
  double radius = trust[2];
  Vec x(n3), g(n3);
  for (int32_t k = 0; k < P; ++k) {
    int32_t gflag = grid, level_R = 0, converged = 0;
    double E_previous = 0.0, pred = 0.0;
    std::vector<int32_t> kgrid;
    if (master) {
      // Placement on the hypersurface of the point, from the previous point.
      get_array("Path.X", x.data(), n3, static_cast<int64_t>(k == 0 || k == P - 1 ? k : k - 1) * n3);
      if (k > 0 && k < P - 1) {
        for (int32_t pass = 0; pass < 16; ++pass) {
          double s, c1, c2, c3;
          T.differences(x.data());
          path_transit_parameter(T.P0.data(), T.P1.data(), &s, T.u.data(), T.v.data(), &c1, &c2, &c3, nk);
          const InternalCoordinateColumn cols[6] = {{"R0", T.R0.data(), 1}, {"R", T.q.data(), 1},
                                                    {"R1", T.R1.data(), 1}, {"P0", T.P0.data(), 1},
                                                    {"P1", T.P1.data(), 1}, {"Pr", T.u.data(), 1}};
          out_print_internal_coordinates(T.K.data(), nk, 6, cols);
          const double ds = path_transit_correction(T.P0.data(), T.P1.data(), T.u.data(), S[k], 1.0 - S[k], nk);
          std::printf(" s=%10.6lf, ds=%10.6lf\n", S[k], ds);
          if (tol > std::fabs(ds)) break;
          Vec t(nk);
          // At the first structure P0 is zero and u is (R1 - R0)/|R1 - R0|^2, so ds equals S[1]
          // and the first target for point 1 is the linear interpolation R0 + S[1]*(R1 - R0). The
          // passes repeat because the back-transformation need not meet the target exactly.
          for (int32_t j = 0; j < nk; ++j) t[j] = T.q[j] + ds * T.u[j];
          icoord_to_cartesian_geometry(x.data(), t.data(), T.w.data(), T.K.data(), n3, nk, 1);
        }
        put_array("Path.X", x.data(), n3, static_cast<int64_t>(k) * n3);
      }
    }
    if (max_steps < 0) continue;
    for (int32_t c = 0;; ++c) {
      if (master) {
        for (int32_t i = 0; i < n3; ++i) mol->xyz[i] = x[i];
        if (converged) {
          mol_write_input_group(stdout, mol, "MOL>", 0);
          std::printf("MOL> Energy = %17.10lf\n", get<double>("Path.E", k));
        } else {
          mol_write("Molecule", mol);
          mol_write_input_group(stdout, mol, "mol>", 0);
        }
        out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
      }
      msg_transfer(&converged, 1, 1, 0, 'b');
      // The exit is tested after the transfer so that all ranks leave together; a rank that stayed
      // would wait in the next transfer. With max_steps = 0 the placed structures are printed and
      // nothing is evaluated.
      if (converged || c >= max_steps) break;
      if (master) put<int32_t>("grid_adapt", gflag);
      msg_transfer(&exact, 1, 1, 0, 'b');
      evaluate(exact ? 2 : 1);
      int32_t done = 0;
      if (master) {
        const double E = get<double>("Energy");
        get_array("Gradient", g.data(), n3);
        put_array("Path.E", &E, 1, k);
        put_array("Path.G", g.data(), n3, static_cast<int64_t>(k) * n3);
        // Row c is free because c < max_steps here. The rows are reused from 0 at each point, so
        // one point's history replaces that of the last.
        put_array("Opt.X", x.data(), n3, static_cast<int64_t>(c) * n3);
        put_array("Opt.G", g.data(), n3, static_cast<int64_t>(c) * n3);
        if (exact) {
          Hx.resize(tri(n3));
          get_array("Hessian", Hx.data(), tri(n3));
          put_array("Opt.Hx", Hx.data(), tri(n3));
        }
        if (k == 0 || k == P - 1) {
          std::printf("\n\n Point %2d:\n Energy = %16.8lf, no optimization\n\n", k, E);
          done = 1;
        } else {
          // Trust radius and header.
          if (c == 0) {
            std::printf("\n\n Optimization Cycle %2d for Point %2d:\n Energy = %16.8lf, Change = %12.8lf/%12.8lf\n"
                        " Trust Radius = %10.8lf\n", 0, k, E, 0.0, 0.0, radius);
            kgrid.assign(1, 0);
          } else {
            const double change = E - E_previous;
            // Energies from different grids are not comparable, so the radius is left alone after
            // a grid change. For pred = -0.010, a change of -0.001 halves it, -0.0099 enlarges it
            // and -0.006 keeps it.
            if (!gflag) {
              if (change > 0.25 * pred) radius *= 0.5;
              if (change < 0.95 * pred) radius *= 1.5;
            }
            radius = std::fmin(std::fmax(radius, trust[1]), trust[0]);
            std::printf("\n\n Optimization Cycle %2d for Point %2d:\n Energy = %16.8lf, Change = %12.8lf/%12.8lf\n"
                        " Trust Radius = %10.8lf\n", c, k, E, change, pred, radius);
            // Numbers the grid each evaluation was made on: flags 0, 0, 1, 0 give 0, 0, 1, 1. At
            // the fourth evaluation only the third shares its grid, so the Hessian update uses
            // just those two gradients.
            kgrid.push_back(kgrid.back() + (gflag ? 1 : 0));
            if (!gflag) {
              int32_t same = 0;
              for (int32_t j = c - 1; j >= 0 && kgrid[j] == kgrid[c]; --j) ++same;
              const int32_t nh = same < 4 ? same : 4;
              // At most four earlier structures plus the current one enter the update. An exact
              // Hessian has already replaced Opt.Hx and needs none.
              if (!exact && nh > 0) {
                Vec X(static_cast<size_t>(nh + 1) * n3), G(static_cast<size_t>(nh + 1) * n3);
                get_array("Opt.X", X.data(), static_cast<int64_t>(nh + 1) * n3, static_cast<int64_t>(c - nh) * n3);
                get_array("Opt.G", G.data(), static_cast<int64_t>(nh + 1) * n3, static_cast<int64_t>(c - nh) * n3);
                get_array("Opt.Hx", Hx.data(), tri(n3));
                opt_update_hessian_history(Hx.data(), X.data(), G.data(), T.w.data(), T.K.data(), n3, nk, nh + 1, 0);
                put_array("Opt.Hx", Hx.data(), tri(n3));
              }
            }
          }
          rec_write("Opt.kgrid", 0, kgrid.data(), 4 * static_cast<int64_t>(kgrid.size()));
          E_previous = E;
          const Vec evaluated = x;
          converged = transit_cycle(T, evaluated.data(), x.data(), g.data(), S[k], tol, radius, &pred);
          // Grid flag of the next evaluation from the decade of the gradient.
          const int32_t L = static_cast<int32_t>(std::log10(1e-10 + T.gmax));
          if (c == 0) {
            gflag = 0;
            level_R = L;
          } else {
            // The flag is raised when the gradient falls to a lower decade than reached before, as
            // from 0.03 to 0.002.
            gflag = L < level_R ? 1 : 0;
            level_R = L < level_R ? L : level_R;
            // A rise of more than one decade resets the level, so that the next fall raises the
            // flag again.
            if (L > level_R + 1) level_R = L;
          }
          if (converged) std::printf(" CONVERGED in %d steps!\n", c);
          else put_array("Path.X", x.data(), n3, static_cast<int64_t>(k) * n3);
        }
      }
      msg_transfer(&done, 1, 1, 0, 'b');
      if (done) break;
    }
  }

  if (master) {
    Vec X(n3), E(P);
    for (int32_t k = 0; k < P; ++k) {
      get_array("Path.X", X.data(), n3, static_cast<int64_t>(k) * n3);
      for (int32_t i = 0; i < n3; ++i) mol->xyz[i] = X[i];
      mol_write_input_group(stdout, mol, "PATH>", 0);
    }
    for (int32_t k = 0; k < P; ++k) {
      get_array("Path.X", X.data(), n3, static_cast<int64_t>(k) * n3);
      out_print_atomic_coordinates(mol->atomic_number, X.data(), mol->natom, 0);
    }
    // Without steps no energy was ever stored in Path.E, so there is no table to print.
    if (max_steps > 0) {
      get_array("Path.E", E.data(), P);
      path_print_energy_table(S.data(), E.data(), nullptr, P);
    }
    mem_release(mol);
  }
}

}  // namespace kelvane
