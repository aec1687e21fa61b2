// The six-dimensional dispersion integral of the density (PRINT VDW).
#include "properties/dispersion_6d.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_block_radial.h"
#include "grid/xc_dm_walk.h"
#include "grid/xc_fitted.h"
#include "linalg/damping.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

constexpr const char* kTimer = "6-Dimensional Integral";
constexpr double kSignificant = 1e-20;          // smaller densities leave the sums
constexpr double kKappa = 0.02115606869923457;  // of the cut-off argument
constexpr double kK = 0.033672585398468735;     // 3 / (16 pi^(3/2))
constexpr int32_t kLanes = 8;

// The order-4 damped kernel of b = 1, k = 3 at x = R^2:
// D = (Phi(x) - x Phi'(x) / 1.5) / x^3, Phi(x) = 1 - e^-x (1 + x + ... + x^4/24),
// Phi'(x) = e^-x x^4 / 24. Up to x = 2.5 from the series
// D = e^-x x^2 (S(x)/120 - 1/36), S(x) = sum_j 5! x^j / (5 + j)! (no
// cancellation; 0 at x = 0), beyond it from the closed form. Both are
// formed and one is kept, so that loops over pairs vectorise.
// 5! / (5 + j)!, j = 0 .. 22 (the last term is below 1e-17 of S at x = 2.5).
constexpr auto kSeries = [] {
  std::array<double, 23> c{};
  double t = 1.0;
  for (int32_t j = 0; j < 23; ++j) {
    c[j] = t;
    t /= 6.0 + j;
  }
  return c;
}();

// D from x and e = exp(-x) and the series sum S(x).
inline double damped_kernel_from(double x, double e, double S) {
  const double series = e * x * x * (S / 120.0 - 1.0 / 36.0);
  const double big = x > 2.5 ? x : 2.5;
  const double p4 = 1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x / 36.0))));
  const double closed = (1.0 - e * p4) / (big * big * big);
  return x > 2.5 ? closed : series;
}

inline double exp_of_minus(double x) { return grid_exp_nonpositive(x < 700.0 ? -x : -700.0); }

inline double damped_kernel(double x) {
  double S = kSeries[22];
  for (int32_t j = 21; j >= 0; --j) S = S * x + kSeries[j];
  return damped_kernel_from(x, exp_of_minus(x), S);
}

}  // namespace

void prop_c6_damped_kernel(double* value, double R, double b, int32_t k, int32_t n) {
  if (!(R > 0.0)) {
    *value = 0.0;
    return;
  }
  const double x = b * R * R;
  double phi[2];
  mm_eval_damping(phi, x, n, 1);
  *value = (phi[0] - x * phi[1] / (k - 1.5)) / std::pow(R, 2 * k);
}

[[gnu::target_clones("avx512f", "avx2", "default")]]
void prop_c6_pair_sums(const double* x, const double* y, const double* z, const double* s, const double* a,
                       int64_t n, int32_t node, int32_t nodes, double* c6_out, double* e6_out) {
  double c6 = 0.0, e6 = 0.0;
  for (int64_t i = node; i < n; i += nodes) {
    const double xi = x[i], yi = y[i], zi = z[i], si = s[i], ai = a[i];
    double cl[kLanes] = {}, el[kLanes] = {};
    int64_t j = 0;
    // Eight pairs at a time, each step a loop over the lanes (the series
    // by Horner's rule across the lanes), so that the lanes vectorise.
    for (; j + kLanes <= i; j += kLanes) {
      double X[kLanes], T[kLanes], E[kLanes], S[kLanes];
      for (int32_t l = 0; l < kLanes; ++l) {
        const double dx = xi - x[j + l], dy = yi - y[j + l], dz = zi - z[j + l];
        X[l] = dx * dx + dy * dy + dz * dz;
        T[l] = ai * a[j + l] * (si * s[j + l] / (si + s[j + l]));
        E[l] = exp_of_minus(X[l]);
        S[l] = kSeries[22];
      }
      for (int32_t q = 21; q >= 0; --q)
        for (int32_t l = 0; l < kLanes; ++l) S[l] = S[l] * X[l] + kSeries[q];
      for (int32_t l = 0; l < kLanes; ++l) {
        cl[l] += T[l];
        el[l] -= T[l] * damped_kernel_from(X[l], E[l], S[l]);
      }
    }
    for (int64_t k = j; k < i; ++k) {
      const double dx = xi - x[k], dy = yi - y[k], dz = zi - z[k];
      const double t = ai * a[k] * (si * s[k] / (si + s[k]));
      cl[0] += t;
      el[0] -= t * damped_kernel(dx * dx + dy * dy + dz * dz);
    }
    double ci = 0.25 * ai * ai * si, ei = 0.0;
    for (int32_t l = 0; l < kLanes; ++l) ci += cl[l], ei += el[l];
    c6 += ci;
    e6 += ei;
  }
  *c6_out = c6;
  *e6_out = e6;
}

void prop_c6_six_dimensional_integral(double* E6, double* C6, double* N, const double* coordinates,
                                      const double* weights, const double* values, int32_t M) {
  tim_section(kTimer, '-');
  // The significant points, as separate arrays: x, y, z, sqrt(rho), w p.
  int64_t n = 0;
  Vec pts;
  double sums[2] = {0.0, 0.0}, g = 0.0;
  if (run_state.master) {
    Vec keep;
    for (int32_t i = 0; i < M; ++i) {
      const double rho = values[4 * i], w = weights[i];
      sums[0] += w * rho;
      if (rho < kSignificant) continue;
      const double* d = values + 4 * i + 1;
      const double x = kKappa * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (rho * rho * std::cbrt(rho));
      const double x2 = x * x, p = std::exp(-x2 * x2), q = std::sqrt(std::sqrt(rho));
      const double* r = coordinates + 3 * i;
      std::printf("r>%11.7lf %11.8lf %10.8lf %10.8lf\n", std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), rho, p,
                  p * q);
      sums[1] += w * p * rho;
      g += w * p * q;
      keep.push_back(i);
      keep.push_back(w * p);
    }
    n = static_cast<int64_t>(keep.size() / 2);
    pts.resize(5 * n);
    for (int64_t k = 0; k < n; ++k) {
      const int32_t i = static_cast<int32_t>(keep[2 * k]);
      for (int32_t c = 0; c < 3; ++c) pts[c * n + k] = coordinates[3 * i + c];
      pts[3 * n + k] = std::sqrt(values[4 * i]);
      pts[4 * n + k] = keep[2 * k + 1];
    }
  }
  msg_transfer(&n, 1, 3, 0, 'b');
  if (!run_state.master) pts.resize(5 * n);
  msg_transfer(pts.data(), static_cast<int32_t>(5 * n), 2, 0, 'b');
  double partial[2] = {0.0, 0.0};
  prop_c6_pair_sums(pts.data(), pts.data() + n, pts.data() + 2 * n, pts.data() + 3 * n, pts.data() + 4 * n, n,
                    run_state.node, run_state.nodes, &partial[0], &partial[1]);
  msg_transfer(partial, 2, 2, 0, '+');
  if (run_state.master) {
    N[0] = sums[0];
    N[1] = sums[1];
    C6[0] = 2.0 * kK * partial[0];
    C6[1] = 0.5 * kK * g * g;
    *E6 = kK * partial[1];
  }
  tim_section(kTimer, '+');
}

void prop_c6_six_dimensional(const char* molecule, const char* fit_basis, const char* grid_name, const char* reference,
                             const char* alpha, const char* beta) {
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  Grid* grid = grid_read(1, grid_name);
  const int32_t M = grid->npoints[1];
  const int64_t m = fit->nfunc;
  Vec atomic, c(static_cast<size_t>(m), 0.0);
  if (run_state.master) {
    atomic.resize(m);
    Vec b(m);
    rec_read(reference, 0, atomic.data(), 8 * m);
    rec_read(alpha, 0, c.data(), 8 * m);
    rec_read(beta, 0, b.data(), 8 * m);
    for (int64_t k = 0; k < m; ++k) c[k] += b[k];
  }
  Vec weights(run_state.master ? M : 0), coordinates(run_state.master ? 3 * static_cast<size_t>(M) : 0);
  grid_point_weights_fitted(mol, fit, grid, run_state.master ? weights.data() : nullptr,
                            run_state.master ? coordinates.data() : nullptr,
                            run_state.master ? atomic.data() : nullptr, 0);
  // The density and its gradient at the points of the second grid, in grid
  // order (the walk deals the points of each sphere over the nodes).
  tim_section("Numerical Integration", '-');
  msg_transfer(c.data(), static_cast<int32_t>(m), 2, 0, 'b');
  Vec values(4 * static_cast<size_t>(M), 0.0), basis_values(4 * static_cast<size_t>(m) + 4);
  Vec sphere(kGridSphereBufferBytes / 8);
  std::vector<int32_t> list(mol->natom + 1), index(m + 1), offsets(mol->natom + 1);
  bas_compute_extents(fit, grid->cutoff[1]);
  int32_t node = 0, nodes = 1;
  grid_point_share(&node, &nodes);
  grid_walk_shells(grid, fit->xyz, fit->atom_extent, mol->natom, 0, sphere.data(), list.data(), [&](const GridShell& sh) {
    for (int32_t i = node; i < sh.count; i += nodes) {
      const int32_t K = grid_basis_values_d1(fit, sh.points + 3 * int64_t{i}, sh.list, basis_values.data(),
                                             index.data(), offsets.data());
      double* v = values.data() + 4 * (sh.offset + i);
      for (int32_t k = 0; k < K; ++k)
        for (int32_t q = 0; q < 4; ++q) v[q] += c[index[k]] * basis_values[4 * k + q];
    }
  });
  msg_transfer(values.data(), static_cast<int32_t>(values.size()), 2, 0, '+');
  tim_section("Numerical Integration", '+');

  tim_section(kTimer, '0');
  double E6 = 0.0, C6[2] = {0.0, 0.0}, N[2] = {0.0, 0.0};
  prop_c6_six_dimensional_integral(&E6, C6, N, coordinates.data(), weights.data(), values.data(), M);
  tim_section(kTimer, 'r');
  if (run_state.master) {
    std::printf(" N =%12.8lf\n N'=%12.8lf\n C6=%12.8lf\n C6=%12.8lf\n E6=%12.8lf\n", N[0], N[1], C6[0], C6[1], E6);
    std::fflush(stdout);
  }
  mem_release(mol);
}

}  // namespace kelvane
