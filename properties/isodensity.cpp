// The isodensity surface and the density (or probe density) with its
// derivatives at single points.
#include "properties/isodensity.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "grid/grid_basis_values.h"
#include "grid/grid_sphere.h"
#include "integrals/drivers/fit_records.h"
#include "linalg/packed.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Finds the surface on which a density, or its probe version, takes a given value, and evaluates
// the density with its derivatives at single points. prop_isodensity_surface sends rays from a
// centre, and prop_isodensity_ray_search moves along each until prop_density_at_point gives the
// target value. prop_surface_area_volume turns the points and gradients into area, volume and area
// weights; the weighted centroid becomes the next centre, until it settles or the passes run out.
// Rays are shared out over the nodes and summed, so the buffers must be zero before each pass.
constexpr const char* kTimer = "isodensity";
constexpr double kAngstromPerBohr = 0.529177249;
constexpr double kProbeThreshold = 1e-16;
// Upper limit on the recentring passes; a centre that moves by less than kCentreTolerance ends
// them sooner.
constexpr int32_t kPasses = 3;
constexpr double kCentreTolerance = 1e-6;
constexpr double kFarStart = 12.0;      // bohr beyond the outermost atom
constexpr int32_t kSurfaceSteps = 512;  // 51.2 bohr of travel in steps of 0.1

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Packed index of the symmetric pair (k, l) in the order xx, xy, yy, xz, yz, zz.
int packed3(int k, int l) { return k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k; }

// rho = v.(D v), gradient_k = 2 (d_k v).(D v), Hessian_kl = 2 [(d_k v).(D d_l v)
// + (d_k d_l v).(D v)] over the probe overlaps v.
void probe_density(double* rho, double* gradient, double* hessian, const double* x, const Basis* basis,
                   const double* D, double a) {
  const int32_t n = basis->nfunc;
  // Row 0 holds the overlaps, rows 1 to 3 their gradient, rows 4 to 9 the packed second
  // derivatives; the last six are needed only for a Hessian.
  const int32_t rows = hessian != nullptr ? 10 : 4;
  double* v = mem_take<double>(static_cast<int64_t>(rows) * n);  // v, d v (3 rows), d d v (6 rows)
  double* Dv = mem_take<double>(4 * static_cast<int64_t>(n));
  const double one = 1.0;
  intd_probe_overlaps(v, basis, x, &a, &one, 1, kProbeThreshold);
  intd_probe_overlap_gradients(v + n, basis, x, &a, &one, 1, kProbeThreshold);
  if (hessian != nullptr) intd_probe_overlap_hessians(v + 4 * static_cast<int64_t>(n), basis, x, &a, &one, 1, kProbeThreshold);
  // D is symmetric, so density and gradient need D v alone. The Hessian also needs D times each
  // gradient row, stored in the matching row of Dv.
  const int32_t products = hessian != nullptr ? 4 : 1;
  for (int32_t q = 0; q < products; ++q)
    vec_matrix_vector(D, v + static_cast<int64_t>(q) * n, Dv + static_cast<int64_t>(q) * n, n, n, 0, 1.0, 0.0);
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += v[i] * Dv[i];
  *rho = s;
  for (int k = 0; k < 3; ++k) {
    const double* dk = v + static_cast<int64_t>(k + 1) * n;
    double t = 0.0;
    for (int32_t i = 0; i < n; ++i) t += dk[i] * Dv[i];
    gradient[k] = 2.0 * t;
  }
  if (hessian != nullptr) {
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l <= k; ++l) {
        const double* dk = v + static_cast<int64_t>(k + 1) * n;
        const double* Ddl = Dv + static_cast<int64_t>(l + 1) * n;
        // Second derivatives start at row 4: for k = 2, l = 0 (xz) packed3 gives 3, so the row is
        // 7 and the result goes to hessian[3].
        const double* dkl = v + static_cast<int64_t>(4 + packed3(k, l)) * n;
        double t = 0.0;
        for (int32_t i = 0; i < n; ++i) t += dk[i] * Ddl[i] + dkl[i] * Dv[i];
        hessian[packed3(k, l)] = 2.0 * t;
      }
  }
  mem_release(Dv);
  mem_release(v);
}

// The basis values at x (every atom listed; the value routine screens them by
// their extents) and the density of D with derivatives up to `order`.
void plain_density(double* rho, double* gradient, double* hessian, double* third, const double* x,
                   const Basis* basis, const double* D, int32_t order) {
  const int32_t n = basis->nfunc, natoms = basis->natom;
  const int32_t K = grid_values_per_function(order);
  // One block for three arrays: the atom list and the offsets with natoms + 1 entries each, then
  // the function index with n.
  int32_t* list = mem_take<int32_t>(2 * static_cast<int64_t>(natoms) + 2 + n);
  int32_t* offsets = list + natoms + 1;
  int32_t* index = offsets + natoms + 1;
  double* values = mem_take<double>(static_cast<int64_t>(K) * n + 1);
  for (int32_t A = 0; A < natoms; ++A) list[A] = A;
  // The list ends with -1, hence its extra entry.
  list[natoms] = -1;
  const int32_t m = order == 1   ? grid_basis_values_d1(basis, x, list, values, index, offsets)
                    : order == 2 ? grid_basis_values_d2(basis, x, list, values, index, offsets)
                                 : grid_basis_values_d3(basis, x, list, values, index, offsets);
  if (order == 1) grid_point_density_order1(rho, gradient, D, values, index, K, m);
  else if (order == 2) grid_point_density_order2(rho, gradient, hessian, D, values, index, K, m);
  else grid_point_density_order3(rho, gradient, hessian, third, D, values, index, K, m);
  mem_release(values);
  mem_release(list);
}

}  // namespace

// A positive a selects the probe density, anything else the plain one. A null hessian lowers the
// derivative order and the cost. For the plain density the basis extents must already be set, as
// prop_isodensity_surface does; they are not computed here.
void prop_density_at_point(double* rho, double* gradient, double* hessian, const double* x, const Basis* basis,
                           const double* D, double a) {
  if (a > 0.0) {
    probe_density(rho, gradient, hessian, x, basis, D, a);
    return;
  }
  plain_density(rho, gradient, hessian, nullptr, x, basis, D, hessian != nullptr ? 2 : 1);
}

void prop_gradient_square_at_point(double* rho, double* gradient, double* hessian, double* q, double* q_gradient,
                                   double* q_hessian, const double* x, const Basis* basis, const double* D) {
  // third derivatives in the order xxx, xxy, xyy, yyy, xxz, xyz, yyz, xzz, yzz, zzz
  double T[10];
  plain_density(rho, gradient, hessian, T, x, basis, D, 3);
  // Maps any index triple to its place among the ten distinct third derivatives; all orders of a
  // triple lead to the same entry, for example (2, 0, 1) and (0, 1, 2) both to 5, xyz.
  static constexpr int kThird[3][3][3] = {{{0, 1, 4}, {1, 2, 5}, {4, 5, 7}},
                                          {{1, 2, 5}, {2, 3, 6}, {5, 6, 8}},
                                          {{4, 5, 7}, {5, 6, 8}, {7, 8, 9}}};
  const double* g = gradient;
  *q = 0.5 * dot3(g, g);
  // Unpacked to a full matrix so that the products below can run over all index pairs.
  double H[3][3];
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) H[k][l] = hessian[packed3(k, l)];
  // From q = |g|^2 / 2 the chain rule gives the gradient H g and the Hessian H H + sum_m g_m
  // T_klm.
  for (int k = 0; k < 3; ++k) q_gradient[k] = H[k][0] * g[0] + H[k][1] * g[1] + H[k][2] * g[2];
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l <= k; ++l) {
      double s = H[k][0] * H[0][l] + H[k][1] * H[1][l] + H[k][2] * H[2][l];
      for (int m = 0; m < 3; ++m) s += g[m] * T[kThird[k][l][m]];
      q_hessian[packed3(k, l)] = s;
    }
}

int32_t prop_isodensity_ray_search(double* x, const double* u, double* gradient, const Basis* basis,
                                   const double* D, double f, double a, double tolerance, int32_t mode,
                                   int32_t step_limit, int32_t print) {
  bool bracket = false, converged = false;
  int32_t steps = 0;
  double rho = 0.0, g[3] = {0, 0, 0}, s = 0.0;
  for (;;) {
    prop_density_at_point(&rho, g, nullptr, x, basis, D, a);
    // Set once the density has come within a factor of eight of the target, and never cleared.
    // Until then the search uses fixed steps, because a linear estimate from the far tail would be
    // useless.
    if (rho > f / 8.0) bracket = true;
    double d[3];
    const double gg = std::sqrt(dot3(g, g));
    if (u == nullptr || mode == 0) {
      // Unit vector of steepest descent, or zero where the gradient vanishes.
      for (int k = 0; k < 3; ++k) d[k] = gg > 0.0 ? -g[k] / gg : 0.0;
    } else if (mode < 0) {
      // u x (u x g) = u (u.g) - g (|u| = 1): minus the part of g across u
      const double ug = dot3(u, g);
      for (int k = 0; k < 3; ++k) d[k] = u[k] * ug - g[k] * dot3(u, u);
      const double dd = std::sqrt(dot3(d, d));
      for (int k = 0; k < 3; ++k) d[k] = dd > 0.0 ? d[k] / dd : 0.0;
    } else {
      // Mode 1 turns the direction so that the density does not rise along it; higher modes keep u
      // as given.
      const double sign = mode == 1 && dot3(g, u) > 0.0 ? -1.0 : 1.0;
      for (int k = 0; k < 3; ++k) d[k] = sign * u[k];
    }
    const double m = dot3(g, d);
    // Too flat or too far out for a Newton step: go back by 0.1 against d, which for an outward u
    // means inwards.
    if (std::fabs(m) <= 1e-8 || rho < 0.01 * f) {
      s = -0.1;
      converged = tolerance >= 0.1;
    } else if (bracket) {
      // Newton step to the target along d, with m the slope, capped at 0.1. With f = 0.001, rho =
      // 0.0011 and m = -0.002 the step is +0.05, outwards, since the density is still too high.
      s = (f - rho) / m;
      if (std::fabs(s) > 0.1) s = s > 0.0 ? 0.1 : -0.1;
      converged = std::fabs(s) <= tolerance;
    } else {
      s = m < 0.0 || mode > 0 ? -0.1 : 0.1;
      converged = tolerance >= 0.1;
    }
    // Leaves before moving, so x is still the point where rho and g were evaluated and the
    // returned gradient belongs to it. The last s estimates the remaining distance.
    if (converged || steps >= step_limit) break;
    for (int k = 0; k < 3; ++k) x[k] += s * d[k];
    ++steps;
  }
  if (print)
    std::printf(" it=%3d %c f=%12.10lf d=%13.10lf g/f=%10.8lf\n", steps, converged ? '*' : '?', rho, s,
                std::sqrt(dot3(g, g)) / rho);
  if (gradient != nullptr) std::memcpy(gradient, g, sizeof g);
  return converged ? 1 : 0;
}

void prop_surface_area_volume(double* volume, double* area, double* w, const double* centre, const double* r,
                              double* g, const double* omega, int32_t n) {
  double V = 0.0, A = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double* ni = g + 3 * static_cast<int64_t>(i);
    const double length = std::sqrt(dot3(ni, ni));
    // The density falls outwards, so the reversed unit gradient is the outward normal. It replaces
    // the gradient in the caller's array.
    for (int k = 0; k < 3; ++k) ni[k] = -ni[k] / length;
    const double* ri = r + 3 * static_cast<int64_t>(i);
    const double d[3] = {ri[0] - centre[0], ri[1] - centre[1], ri[2] - centre[2]};
    const double rho = std::sqrt(dot3(d, d));
    const double cube = omega[i] * rho * rho * rho;
    V += cube;
    // A solid angle omega cuts the area omega rho^2 / cos from the surface, with cos = d.n / rho
    // between ray and normal. For a sphere of radius 2 and weights summing to 4 pi this gives area
    // 16 pi and volume 32 pi / 3. Each ray is taken to meet the surface once.
    w[i] = cube / dot3(d, ni);
    A += w[i];
  }
  *volume = V / 3.0;
  *area = A;
}

void prop_isodensity_surface(const char* molecule, const char* basis, const char* density, const char* points,
                             const double* d, int32_t n, double tolerance, double extent_threshold) {
  const bool master = run_state.master != 0;
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  const double f = d[0], a = d[1];
  if (master) {
    std::printf("\n Isodensity Surface: f=%10.8lf a=%10.8lf N=%d\n", f, a, n);
    std::fflush(stdout);
  }
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  bas_compute_extents(bas, extent_threshold);
  const int64_t N = bas->nfunc, n3 = 3 * static_cast<int64_t>(n);
  // density; r, w, g as in the points record; directions; direction weights
  double* work = mem_take<double>(N * (N + 1) / 2 + 11 * static_cast<int64_t>(n));
  int32_t* flags = mem_take<int32_t>(n > 0 ? n : 1);
  double* D = work;
  // r, w and g must stay adjacent and in this order, because the points record is written as one
  // run of 7 n values starting at r.
  double* r = D + N * (N + 1) / 2;
  double* w = r + n3;
  double* g = w + n;
  double* u = g + n3;
  double* omega = u + n3;
  if (master) rec_read(density, 0, D, 8 * (N * (N + 1) / 2));
  msg_transfer(D, static_cast<int32_t>(N * (N + 1) / 2), 2, 0, 'b');

  double o[3] = {0, 0, 0}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, R = 0.0;
  if (master) {
    mol_orient_principal_axes(mol->xyz, nullptr, o, axes, nullptr, &R, mol->natom);
    R += kFarStart;
  }
  // All nodes need the same axes, since each builds the directions itself and takes its rays by
  // index. The centre is broadcast at the start of each pass instead, as it changes.
  msg_transfer(axes, 9, 2, 0, 'b');
  msg_transfer(&R, 1, 2, 0, 'b');
  grid_place_sphere(u, omega, nullptr, axes, 1.0, 1.0, n);

  const int32_t nodes = run_state.nodes, node = run_state.node;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    msg_transfer(o, 3, 2, 0, 'b');
    // Each node fills only its own rays and the '+' transfers add the arrays up, so leftovers from
    // the previous pass would be added in as well.
    std::memset(r, 0, 8 * n3);
    std::memset(g, 0, 8 * n3);
    std::memset(flags, 0, 4 * static_cast<int64_t>(n));
    for (int32_t i = node; i < n; i += nodes) {
      double* x = r + 3 * static_cast<int64_t>(i);
      const double* ui = u + 3 * static_cast<int64_t>(i);
      for (int k = 0; k < 3; ++k) x[k] = o[k] + R * ui[k];
      // Mode 2 keeps the direction outward, so the negative fixed steps bring the point in from
      // its start at distance R. Progress lines are printed only on a single node, where the rays
      // come in order.
      flags[i] = prop_isodensity_ray_search(x, ui, g + 3 * static_cast<int64_t>(i), bas, D, f, a, tolerance, 2,
                                            kSurfaceSteps, nodes == 1 ? 1 : 0);
    }
    msg_transfer(flags, n, 1, 0, '+');
    msg_transfer(r, static_cast<int32_t>(n3), 2, 0, '+');
    msg_transfer(g, static_cast<int32_t>(n3), 2, 0, '+');
    int32_t done = 0;
    if (master) {
      for (int32_t i = 0; i < n; ++i)
        if (flags[i] == 0) std::printf(" ?? %d\n", i + 1);
      double volume = 0.0, area = 0.0;
      prop_surface_area_volume(&volume, &area, w, o, r, g, omega, n);
      std::printf(" surface area = %8.6lf, volume = %8.6lf\n", area, volume);
      std::printf(" o=%12.8lf %12.8lf %12.8lf\n", o[0], o[1], o[2]);
      double c[3] = {0, 0, 0};
      // Centroid of the surface, weighted by the area elements in w; it therefore needs the area
      // call above to have run.
      for (int32_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) c[k] += w[i] * r[3 * static_cast<int64_t>(i) + k];
      for (double& ck : c) ck /= area;
      std::printf(" o=%12.8lf %12.8lf %12.8lf\n", c[0], c[1], c[2]);
      const double e[3] = {o[0] - c[0], o[1] - c[1], o[2] - c[2]};
      const double delta = std::sqrt(dot3(e, e));
      std::printf(" oo=%13.10lf%s\n", delta, delta < kCentreTolerance ? " *" : "");
      std::memcpy(o, c, sizeof c);
      done = delta < kCentreTolerance ? 1 : 0;
    }
    // All nodes must leave the loop in the same pass, because the next one begins with a
    // collective transfer.
    msg_transfer(&done, 1, 1, 0, 'b');
    if (done) break;
  }

  if (master) {
    // Stores points, area weights and unit normals of the last pass; g no longer holds gradients
    // at this stage.
    rec_write(points, 0, r, 8 * 7 * static_cast<int64_t>(n));
    std::printf("\n Atomic Coordinates:\n");
    for (int32_t A = 0; A < mol->natom; ++A) {
      const double* p = mol->xyz + 3 * static_cast<int64_t>(A);
      std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", mol->atomic_number[A], p[0] * kAngstromPerBohr,
                  p[1] * kAngstromPerBohr, p[2] * kAngstromPerBohr);
    }
    for (int32_t i = 0; i < n; ++i) {
      const double* p = r + 3 * static_cast<int64_t>(i);
      // The first column is 0 for a converged ray and 2 for one that did not converge, so the
      // latter stand out among the coordinates.
      std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", flags[i] != 0 ? 0 : 2, p[0] * kAngstromPerBohr,
                  p[1] * kAngstromPerBohr, p[2] * kAngstromPerBohr);
    }
    std::printf(" #\n");
    std::fflush(stdout);
  }
  mem_release(flags);
  mem_release(work);
  mem_release(bas);
  mem_release(mol);
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace kelvane
