// Task IRC4: the steepest-descent path dX/ds = sigma g / |g| in
// mass-weighted coordinates integrated by the classical fourth-order
// Runge-Kutta scheme with the fixed step 2r, started along a Hessian mode.
#include <cmath>
#include <cstdio>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

// The master does the algebra while every process enters evaluate, so all of them must run the
// same passes. A full pass makes four evaluations: one at the path point X and three at
// Runge-Kutta stage points, with k1 to k4 taken from the gradients in that order.
void path_task_irc4(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t n = 0, points = 0, back = 0, follow = 0;
  double h = 0.2, hc = 0.0, sigma = -1.0;
  Vec w, X, D0;
  if (master) {
    mol = mol_read(0, "Molecule");
    n = 3 * mol->natom;
    const PathSettings set = read_path_settings();
    points = set.points, back = set.back, follow = set.follow;
    h = 2.0 * set.radius;
    if (!(h > 0.0)) stop("\n IRC4: the step radius must be positive (radius=)\n");
    if (follow < 0 || follow >= n) stop("\n IRC4: follow=%d is not a mode of the %d coordinates\n", follow + 1, n);
    require_given_result("IRC4", 2);
    w.resize(n), X.resize(n);
    // From here X holds mass-weighted coordinates, sqrt(mass) times the Cartesian ones, and place
    // divides by w again before writing the molecule.
    for (int32_t i = 0; i < n; ++i) w[i] = std::sqrt(mol->mass[i / 3]), X[i] = w[i] * mol->xyz[i];

    // The Hessian without its rigid motions, mass-weighted.
    Vec Hp(tri(n)), H(static_cast<size_t>(n) * n), R(6 * static_cast<size_t>(n)), P(static_cast<size_t>(n) * n);
    get_array("Hessian", Hp.data(), tri(n));
    // The m rows of R span the rigid motions in plain Cartesians, so P = 1 - sum r r^T must act on
    // H before the division by w[i] w[j] below.
    const int32_t m = opt_rigid_motion_vectors(R.data(), mol->xyz, n);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) {
        double p = i == j ? 1.0 : 0.0;
        for (int32_t r = 0; r < m; ++r) p -= R[static_cast<int64_t>(r) * n + i] * R[static_cast<int64_t>(r) * n + j];
        P[static_cast<int64_t>(i) * n + j] = p;
        H[static_cast<int64_t>(i) * n + j] = i >= j ? Hp[tri(i) + j] : Hp[tri(j) + i];
      }
    Vec HP(static_cast<size_t>(n) * n, 0.0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < n; ++j) HP[static_cast<int64_t>(i) * n + j] += H[static_cast<int64_t>(i) * n + k] * P[static_cast<int64_t>(k) * n + j];
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        double v = 0.0;
        for (int32_t k = 0; k < n; ++k) v += P[static_cast<int64_t>(i) * n + k] * HP[static_cast<int64_t>(k) * n + j];
        Hp[tri(i) + j] = v / (w[i] * w[j]);
      }
    Vec V(static_cast<size_t>(n) * n), e(n);
    la_eigen_symmetric(Hp.data(), V.data(), e.data(), n);
    // Projected rigid motions come out with eigenvalues near zero. Setting them to 1000 separates
    // them from soft real modes in the sort and keeps e[follow] nonzero for the sign taken below.
    for (double& v : e)
      if (std::fabs(v) < 1e-10) v = 1000.0;
    la_sort_eigenpairs(V.data(), e.data(), n, n, 1);
    std::printf("h:\n");
    for (double v : e) std::printf(" %12.8lf", v);
    std::printf("\nV:\n");
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) std::printf(" %10.6lf", V[static_cast<int64_t>(j) * n + i]);
      std::printf("\n");
    }
    std::printf("h=%12.8lf\n", e[follow]);
    D0.assign(V.begin() + static_cast<int64_t>(follow) * n, V.begin() + static_cast<int64_t>(follow + 1) * n);
    hc = e[follow];
    // A negative mode gives sigma = -1 and a path downhill, a positive one gives +1 and a path
    // uphill. With e = -0.05, sigma is -0.05 / 0.05 = -1.
    sigma = e[follow] / std::fabs(e[follow]);
    if (back != 0)
      for (double& v : D0) v = -v;
  }
  // Only the master has read points; the others still hold 0 and would leave the loop early.
  msg_transfer(&points, 1, 1, 0, 'b');

  Vec g1(n), g2(n), k1(n), k2(n), k3(n), k4(n), c(n), Y(n);
  // Writes X + a k as "Molecule".
  auto place = [&](const double* k, double a, int32_t adapt) {
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = (X[i] + a * (k ? k[i] : 0.0)) / w[i];
    mol_write("Molecule", mol);
    put<int32_t>("grid_adapt", adapt);
  };
  // The stage direction sigma g / |g| of the last evaluation.
  auto direction = [&](double* k, double* g) {
    // Leaves g mass-weighted (dE/dX = dE/dx / w), which the finite difference of g2 and g1 relies
    // on, and returns its norm.
    get_array("Gradient", g, n);
    for (int32_t i = 0; i < n; ++i) g[i] /= w[i];
    const double l = norm(g, n);
    if (!(l > 0.0)) stop("\n IRC4: the gradient vanishes at a point of the path: it has no direction there\n");
    for (int32_t i = 0; i < n; ++i) k[i] = sigma * g[i] / l;
    return l;
  };
  int32_t halt = 0;
  for (int32_t i = 0; i <= points; ++i) {
    if (master) {
      place(nullptr, 0.0, 1);
      mol_write_input_group(stdout, mol, "mol>", 0);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
    }
    evaluate(1);
    if (halt) break;
    if (master) {
      if (i == 0) {
        get_array("Gradient", g1.data(), n);
        for (int32_t j = 0; j < n; ++j) g1[j] /= w[j];
        // At a stationary start the gradient gives no usable direction, so the first stage follows
        // the mode; g1 is still needed for the curvature.
        k1 = D0;
      } else {
        const double gn = direction(k1.data(), g1.data());
        // Newton estimate of the distance to the point where the slope along the path vanishes,
        // using the curvature hc from the previous step. Going downhill with gn = 0.01 and hc =
        // 0.2 it is 0.05; below h = 0.2 this becomes the last step length, and the next pass only
        // prints and evaluates the end point.
        const double delta = gn / hc;
        std::printf("d0=%12.8lf\n", delta);
        if (sigma * delta < 0.0 && std::fabs(delta) < h) h = std::fabs(delta), halt = 1;
      }
      place(k1.data(), h / 2, 0);
    }
    evaluate(1);
    if (master) {
      get_array("Gradient", g2.data(), n);
      // g1 and g2 lie h/2 apart along k1, so c approximates the Hessian times k1, and its product
      // with the unit vector k1 is the curvature along the path.
      for (int32_t j = 0; j < n; ++j) g2[j] /= w[j], c[j] = 2.0 / h * (g2[j] - g1[j]);
      hc = dot(c.data(), k1.data(), n);
      std::printf("h=%12.8lf\n", hc);
      for (double v : c) std::printf("%12.8lf\n", v);
      // direction reads the gradient afresh, so g2 is not divided by w twice.
      direction(k2.data(), g2.data());
      place(k2.data(), h / 2, 0);
    }
    evaluate(1);
    if (master) {
      direction(k3.data(), Y.data());
      place(k3.data(), h, 0);
    }
    evaluate(1);
    if (master) {
      direction(k4.data(), Y.data());
      std::printf("g:\n");
      for (int32_t j = 0; j < n; ++j) std::printf(" %10.6lf %10.6lf %10.6lf %10.6lf\n", k1[j], k2[j], k3[j], k4[j]);
      for (int32_t j = 0; j < n; ++j) X[j] += h / 6 * k1[j] + h / 3 * k2[j] + h / 3 * k3[j] + h / 6 * k4[j];
    }
    msg_transfer(&halt, 1, 1, 0, 'b');
  }
  if (mol != nullptr) mem_release(mol);
}

}  // namespace kelvane
