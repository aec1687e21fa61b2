// Task PATH0: a clean starting path from a series of structures: the
// structures are superposed in a chain, those too close to their
// predecessor are dropped, and points equally spaced in the superposition
// distance are placed on a curve through the rest.
#include <cmath>
#include <cstdio>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "molecule/output.h"
#include "molecule/quaternion.h"

namespace kelvane {

using namespace paths;

// Fills four weights w, and their derivatives dw with respect to x, for the structures base to
// base + 3, and returns base. Structure k sits at x = k, and m must be at least 3. Inner segments
// are cubics whose slope at a structure is half the difference of its neighbours; the end segments
// are parabolas through three structures with the same slope at the join, so the first derivative
// is continuous.
int32_t path_spline_weights(double* w, double* dw, double x, int32_t m) {
  const int32_t b = static_cast<int32_t>(x);
  auto quadratic = [&](double v, int32_t first) {
    for (int j = 0; j < 4; ++j) w[j] = dw[j] = 0.0;
    // Parabola through v = -1, 0 and 1. At v = -0.5 the weights are 0.375, 0.75 and -0.125, which
    // sum to 1.
    w[first] = v * (v - 1) / 2, w[first + 1] = 1 - v * v, w[first + 2] = v * (v + 1) / 2;
    dw[first] = v - 0.5, dw[first + 1] = -2 * v, dw[first + 2] = v + 0.5;
  };
  // Also takes x below 0, where the first parabola is extrapolated; the branch below does the same
  // beyond m - 1.
  if (b <= 0) {
    quadratic(x - 1, 0);
    return 0;
  }
  if (b >= m - 2) {
    // The parabola fills slots 1 to 3, that is structures m-3 to m-1, and slot 0 stays zero. For m
    // = 3 the returned base is -1, which is valid only because that slot is skipped.
    quadratic(x - (m - 2), 1);
    return m - 4;
  }
  const double u = x - b, u2 = u * u, u3 = u2 * u;
  // Halfway, at u = 0.5, the weights are -0.0625, 0.5625, 0.5625 and -0.0625.
  w[0] = -u / 2 + u2 - u3 / 2, w[1] = 1 - 2.5 * u2 + 1.5 * u3;
  w[2] = u / 2 + 2 * u2 - 1.5 * u3, w[3] = -u2 / 2 + u3 / 2;
  dw[0] = -0.5 + 2 * u - 1.5 * u2, dw[1] = -5 * u + 4.5 * u2;
  dw[2] = 0.5 + 4 * u - 4.5 * u2, dw[3] = -u + 1.5 * u2;
  return b - 1;
}

namespace {

// X(x) (and X'(x) when dX is given) on the curve through the m structures.
int32_t curve_point(double* X, double* dX, double x, const double* Y, int32_t n3, int32_t m) {
  double w[4], dw[4];
  const int32_t base = path_spline_weights(w, dw, x, m);
  for (int32_t i = 0; i < n3; ++i) X[i] = 0.0;
  if (dX)
    for (int32_t i = 0; i < n3; ++i) dX[i] = 0.0;
  for (int32_t j = 0; j < 4; ++j) {
    // Both arrays are tested because a weight can vanish while its derivative does not: at u = 0,
    // w[0] is 0 but dw[0] is -0.5.
    if (w[j] == 0.0 && dw[j] == 0.0) continue;  // a slot that refers to no structure
    const double* y = Y + static_cast<int64_t>(base + j) * n3;
    for (int32_t i = 0; i < n3; ++i) X[i] += w[j] * y[i];
    if (dX)
      for (int32_t i = 0; i < n3; ++i) dX[i] += dw[j] * y[i];
  }
  return base;
}

}  // namespace

// Places P points at the parameters t and returns in r the P - 2 differences of successive
// superposition distances, which are all zero for equal spacing. J, if given, has one row of P - 2
// entries per parameter: J[k (P-2) + i] = dr_i / dt_k. points and J may be null.
void path_spacing_residuals(double* r, double* J, const double* t, double* points, const double* Y,
                            const double* weights, int32_t natom, int32_t m, int32_t P) {
  const int32_t n3 = 3 * natom;
  Vec X(static_cast<size_t>(P) * n3), dX(static_cast<size_t>(P) * n3), D(P, 0.0), gB(n3), gA(n3), moved(n3);
  std::printf("k:");
  for (int32_t k = 0; k < P; ++k)
    std::printf(" %3d", curve_point(X.data() + static_cast<int64_t>(k) * n3, dX.data() + static_cast<int64_t>(k) * n3,
                                    t[k], Y, n3, m));
  std::printf("\n");
  if (points) std::copy(X.begin(), X.end(), points);
  if (J)
    for (int64_t i = 0; i < static_cast<int64_t>(P) * (P - 2); ++i) J[i] = 0.0;
  for (int32_t k = 1; k < P; ++k) {
    const double* A = X.data() + static_cast<int64_t>(k) * n3;
    // The superposition gets a copy of point k-1, so the curve points in X stay as computed.
    std::copy(X.begin() + static_cast<int64_t>(k - 1) * n3, X.begin() + static_cast<int64_t>(k) * n3, moved.begin());
    double value = 0.0;
    rig_superpose_iterative(&value, J ? gB.data() : nullptr, J ? gA.data() : nullptr, moved.data(), A, weights,
                            natom, 0);
    // value is the squared distance; rounding can make it slightly negative, which the square root
    // must not see.
    D[k] = std::sqrt(std::fmax(value, 0.0));
    // The square root has no derivative at zero, so coinciding points add nothing to J.
    if (!J || !(D[k] > 0.0)) continue;
    // Chain rule through the square: dD/dt = (d value/dX . dX/dt) / (2 D), with gB for point k-1
    // and gA for point k.
    const double dprev = dot(gB.data(), dX.data() + static_cast<int64_t>(k - 1) * n3, n3) / (2 * D[k]);
    const double dnext = dot(gA.data(), dX.data() + static_cast<int64_t>(k) * n3, n3) / (2 * D[k]);
    // r_i = D_{i+2} - D_{i+1}: D_k enters r_{k-2} with + and r_{k-1} with -.
    for (int32_t i : {k - 2, k - 1}) {
      // The first and last distances enter one residual each, the others two.
      if (i < 0 || i > P - 3) continue;
      const double sign = i == k - 2 ? 1.0 : -1.0;
      J[static_cast<int64_t>(k - 1) * (P - 2) + i] += sign * dprev;
      J[static_cast<int64_t>(k) * (P - 2) + i] += sign * dnext;
    }
  }
  // With P = 4 and distances 1, 2 and 4 the residuals are 1 and 2.
  for (int32_t i = 0; i + 2 < P; ++i) r[i] = D[i + 2] - D[i + 1];
}

void path_spacing_values(double* r, const double* t, const double* Y, const double* weights, int32_t natom, int32_t m,
                         int32_t P) {
  path_spacing_residuals(r, nullptr, t, nullptr, Y, weights, natom, m, P);
}

// Compares J with central differences of the residuals, prints both and returns the largest
// absolute deviation, or NaN when m < 3. The end parameters may step outside 0..m-1, since the
// curve extrapolates there.
double path_check_spacing_jacobian(const double* t, const double* Y, const double* weights, int32_t natom, int32_t m,
                                   int32_t P) {
  const int32_t q = P - 2;
  if (m < 3) {  // the curve needs three structures
    std::printf("d: the curve needs at least three structures, m=%d\n", m);
    return std::nan("");
  }
  if (q < 1) return 0.0;  // no residuals
  Vec r(q), J(static_cast<size_t>(P) * q), tt(t, t + P), rp(q), rm(q), diff(q);
  path_spacing_residuals(r.data(), J.data(), t, nullptr, Y, weights, natom, m, P);
  const double h = 1e-4;
  double worst = 0.0;
  for (int32_t j = 0; j < P; ++j) {
    tt[j] = t[j] + h;
    path_spacing_values(rp.data(), tt.data(), Y, weights, natom, m, P);
    tt[j] = t[j] - h;
    path_spacing_values(rm.data(), tt.data(), Y, weights, natom, m, P);
    // Restored before the next parameter is displaced, so that each difference varies one
    // parameter only.
    tt[j] = t[j];
    const double* row = J.data() + static_cast<int64_t>(j) * q;
    for (int32_t i = 0; i < q; ++i) {
      diff[i] = (rp[i] - rm[i]) / (2 * h) - row[i];
      worst = std::fmax(worst, std::fabs(diff[i]));
    }
    std::printf("g:%3d:", j);
    for (int32_t i = 0; i < q; ++i) std::printf(" %12.8lf", row[i]);
    std::printf("\nd:    ");
    for (int32_t i = 0; i < q; ++i) std::printf(" %12.4le", diff[i]);
    std::printf("\n");
  }
  std::printf("d: max=%10.3le\n", worst);
  return worst;
}

// Interpolates n samples of one sine period and compares value and slope at 64 positions per
// interval. It returns the largest error of the value; that of the slope is only printed.
double path_check_spline(int32_t n) {
  if (n < 3) {
    std::printf("# the curve needs at least three samples, n=%d\n", n);
    return std::nan("");
  }
  Vec y(n);
  const double h = 2 * M_PI / (n - 1);
  for (int32_t k = 0; k < n; ++k) y[k] = std::sin(k * h);
  double worst_f = 0.0, worst_g = 0.0;
  std::printf("#  x           f           f~          g           g~          k\n");
  for (int32_t s = 0; s <= 64 * (n - 1); ++s) {
    const double x = s / 64.0, pos = x * h;
    double f = 0.0, g = 0.0;
    // With n3 = 1 each structure is a single number, so this tests the same code that builds the
    // paths.
    const int32_t base = curve_point(&f, &g, x, y.data(), 1, n);
    g /= h;  // d/dposition = (d/dx) / h
    const double fe = std::sin(pos), ge = std::cos(pos);
    worst_f = std::fmax(worst_f, std::fabs(f - fe));
    worst_g = std::fmax(worst_g, std::fabs(g - ge));
    std::printf(" %11.8lf %11.8lf %11.8lf %11.8lf %11.8lf %2d\n", pos, fe, f, ge, g, base);
  }
  std::printf("# max |f~-f|=%10.3le max |g~-g|=%10.3le\n", worst_f, worst_g);
  return worst_f;
}

// Moves the inner parameters until neighbouring points are equally far apart, and leaves the
// points in points. Needs m >= 3 and P >= 2, as P - 1 is a divisor below.
void path_respace_points(double* points, const double* Y, const double* weights, int32_t natom, int32_t m, int32_t P) {
  const int32_t q = P - 2;
  Vec t(P), r(q > 0 ? q : 1), J(static_cast<size_t>(P) * (q > 0 ? q : 1)), y(q > 0 ? q : 1), x(q > 0 ? q : 1);
  // Starts evenly in the parameter: m = 3 and P = 5 give 0, 0.5, 1, 1.5, 2. The ends stay at 0 and
  // m - 1 throughout.
  for (int32_t k = 0; k < P; ++k) t[k] = static_cast<double>(k) * (m - 1) / (P - 1);
  auto evaluate = [&](double* f, double* d) {
    path_spacing_residuals(r.data(), J.data(), t.data(), points, Y, weights, natom, m, P);
    *f = dot(r.data(), r.data(), q) / 2;
    *d = 0.0;
    // Two points have no spacing to balance; they have already been written by the call above, and
    // d = 0 ends the iteration.
    if (q < 1) return;
    // Gauss-Newton with a trust region on the interior parameters.
    Vec N(tri(q)), e(q, 0.0), V(static_cast<size_t>(q) * q), ev(q), h(q);
    // Row 0 and the last row belong to the fixed end points and are left out, so the normal matrix
    // N has order P - 2.
    const double* A = J.data() + q;  // rows 1 .. P-2
    for (int32_t i = 0; i < q; ++i) {
      for (int32_t j = 0; j <= i; ++j) N[tri(i) + j] = dot(A + static_cast<int64_t>(i) * q, A + static_cast<int64_t>(j) * q, q);
      e[i] = dot(A + static_cast<int64_t>(i) * q, r.data(), q);
    }
    la_eigen_symmetric(N.data(), V.data(), ev.data(), q);
    // The gradient expressed in the eigenvectors of N, which are the rows of V, as the step
    // routine is given the eigenvalues too.
    for (int32_t i = 0; i < q; ++i) h[i] = dot(V.data() + static_cast<int64_t>(i) * q, e.data(), q);
    la_trust_region_step_blocks(y.data(), x.data(), h.data(), ev.data(), V.data(), nullptr, 0.125, q, q, 1);
    for (double v : y) *d = std::fmax(*d, std::fabs(v));
  };
  double f = 0.0, d = 0.0;
  evaluate(&f, &d);
  for (int32_t it = 0;; ++it) {
    std::printf(" it=%2d%c f=%12.8lf d=%12.8lf\n", it, ':', f, d);
    for (int32_t i = 0; i < q; ++i) t[i + 1] += y[i];
    if (it == 31) break;
    // evaluate replaces d by the size of the next step, while convergence is judged by the step
    // just applied. The evaluation in between brings points up to date with t.
    const double taken = d;
    evaluate(&f, &d);
    if (taken <= 1e-8) {
      std::printf(" it=%2d%c f=%12.8lf d=%12.8lf\n", it + 1, '*', f, d);
      break;
    }
  }
}

void path_task_path0() {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t natom = mol->natom, n3 = 3 * natom;
  // A missing record counts as no structures and is stopped below.
  const int32_t M = rec_exists("Path.N0") ? get<int32_t>("Path.N0") : 0;
  double min_distance = 1.0;
  // Negative means as many points as structures are retained, 0 keeps the retained structures
  // themselves, and a positive number sets the count.
  int32_t points = -1;
  const InputVariable vars[] = {{"distance", 2, 1, &min_distance}, {"points", 1, 1, &points}};
  if (inp_read_group(stdin, "path", 2, vars) != 0) run_fatal_stop();
  if (M < 2) stop("\n PATH0: a path needs at least two structures ($molecule groups), %d given\n", M);
  Vec S(static_cast<size_t>(M) * n3);
  get_array("Path.X0", S.data(), static_cast<int64_t>(M) * n3);
  auto row = [&](Vec& v, int32_t k) { return v.data() + static_cast<int64_t>(k) * n3; };
  Vec tmp(n3);
  mol_orient_principal_axes(row(S, 0), tmp.data(), nullptr, nullptr, nullptr, nullptr, natom);
  std::copy(tmp.begin(), tmp.end(), S.begin());
  for (int32_t i = 1; i < M; ++i) {
    double D = 0.0;
    // Ascending order matters: structure i is fitted to i - 1 after that one has been moved
    // itself, which carries the orientation of the first along the chain.
    rig_superpose_iterative(&D, nullptr, nullptr, row(S, i), row(S, i - 1), nullptr, natom, 1);
    std::printf("r=%13.8lf\n", std::sqrt(std::fmax(D, 0.0)));
  }
  // Structures closer than the distance to the last retained one are dropped.
  Vec Y(S.begin(), S.begin() + n3);
  int32_t m = 1;
  for (int32_t j = 1; j < M; ++j) {
    double D = 0.0;
    // Fitted again because the last retained structure need not be j - 1. With distance = 1, a
    // structure at 0.6 is dropped and the next is still measured from the one before it.
    rig_superpose_iterative(&D, nullptr, nullptr, row(S, j), row(Y, m - 1), nullptr, natom, 1);
    D = std::sqrt(std::fmax(D, 0.0));
    // The last structure is kept even when it is too close, so the path retains its end point.
    if (D < min_distance && j < M - 1) {
      std::printf(" r=%13.8lf\n", D);
      continue;
    }
    std::printf(" r=%13.8lf *\n", D);
    Y.insert(Y.end(), row(S, j), row(S, j) + n3);
    ++m;
  }
  std::printf(" M=%d\n", m);
  int32_t P = points < 0 ? m : points;
  Vec X;
  if (P > 0) {
    if (m < 3) stop("\n PATH0: the curve needs three retained structures, %d left (lower \"distance\" or give points=0)\n", m);
    if (P < 2) stop("\n PATH0: points=%d, a path needs at least its two end points\n", P);
    X.assign(static_cast<size_t>(P) * n3, 0.0);
    path_respace_points(X.data(), Y.data(), nullptr, natom, m, P);
    // The new points are combinations of structures and are not superposed on each other, so the
    // orientation and the chain are repeated for them.
    mol_orient_principal_axes(row(X, 0), tmp.data(), nullptr, nullptr, nullptr, nullptr, natom);
    std::copy(tmp.begin(), tmp.end(), X.begin());
    for (int32_t i = 1; i < P; ++i) {
      double D = 0.0;
      rig_superpose_iterative(&D, nullptr, nullptr, row(X, i), row(X, i - 1), nullptr, natom, 1);
      std::printf("r=%13.8lf\n", std::sqrt(std::fmax(D, 0.0)));
    }
  } else {
    P = m;
    X = Y;
  }
  Vec s(P, 0.0), c(P, 1.0), a(n3), b(n3);
  for (int32_t i = 1; i + 1 < P; ++i) {
    for (int32_t k = 0; k < n3; ++k) a[k] = row(X, i - 1)[k] - row(X, i)[k], b[k] = row(X, i + 1)[k] - row(X, i)[k];
    const double la = norm(a.data(), n3), lb = norm(b.data(), n3);
    // s[i] is the length of the step that arrives at point i, not a running sum; s[i + 1] is set
    // here as well so that the last point gets its value.
    s[i] = la, s[i + 1] = lb;
    // a points back and b forward, hence the minus sign: c is 1 on a straight path and 0 at a
    // right angle. The end points keep the initial 1.
    c[i] = -dot(a.data(), b.data(), n3) / (la * lb);
    std::printf("r=%13.8lf,%13.8lf c=%11.8lf\n", s[i], s[i + 1], c[i]);
  }
  // With two points the loop above has no inner point to visit, so the only step length is set
  // here.
  if (P == 2) {
    for (int32_t k = 0; k < n3; ++k) a[k] = row(X, 1)[k] - row(X, 0)[k];
    s[1] = norm(a.data(), n3);
  }
  for (int32_t k = 0; k < P; ++k) out_print_atomic_coordinates(mol->atomic_number, row(X, k), natom, 0);
  for (int32_t k = 0; k < P; ++k) {
    // mol supplies the atoms for all points and only its coordinates are replaced.
    std::copy(row(X, k), row(X, k) + n3, mol->xyz);
    std::printf("MOL> s=%13.8lf c=%11.8lf\n", s[k], c[k]);
    mol_write_input_group(stdout, mol, "MOL>", 0);
  }
  mem_release(mol);
}

}  // namespace kelvane
