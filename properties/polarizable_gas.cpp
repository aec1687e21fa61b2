// The polarizable gas model.
#include "properties/polarizable_gas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/grid_rules.h"
#include "integrals/drivers/potential_properties.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/esp.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Integrates -1/2 |g|^2 over the space around a molecule, g being the electric field of its nuclei
// and density. A smooth switch between the radii ro and rb divides space: a cubic lattice, with
// points of high density damped or dropped, covers the inside, and Lebedev spheres cover the rest
// of the switching zone and the region beyond rb. Each node takes boxes and shells in turn and
// collects their points in a buffer that evaluates the field in batches. The buffer must be
// flushed completely before its energy is read and summed over the nodes.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDx = 0.5;
constexpr int32_t kNd = 16;
constexpr int32_t kShellPoints = 50;
// Divisions of the shell parameter t, not numbers of shells: l = 0 is skipped, which leaves 32
// inner and 31 outer shells.
constexpr int32_t kInner = 33, kOuter = 32;
constexpr int32_t kBatch = 4096;
constexpr double kRho0 = 0.01, kSteepness = 1000.0;

// A node's point buffer: points accumulate and are evaluated 4096 at a
// time; `energy` gathers -1/2 sum w |g|^2.
struct Buffer {
  Vec points, weights, densities, field;
  int32_t count = 0;
  double energy = 0.0;
  // Borrowed pointers without initial values, to be set before the first flush.
  const double* D;
  const Basis* basis;
  const Molecule* mol;
  int32_t relativistic;
  double threshold;
  Buffer() {
    // Room for a nearly full batch plus one whole box of 16^3 = 4096 points. Callers write behind
    // count without a check, so each append has to be followed by a flush, which brings count
    // below kBatch again.
    const size_t room = kBatch + std::max(kNd * kNd * kNd, kShellPoints);
    points.resize(3 * room);
    weights.resize(room);
    densities.resize(room);
    field.resize(3 * static_cast<size_t>(kBatch));
  }
  double* next_points() { return points.data() + 3 * static_cast<size_t>(count); }
  double* next_weights() { return weights.data() + count; }
  // Evaluates full batches; with `all` also the rest.
  void flush(bool all) {
    while (count >= kBatch || (all && count > 0)) {
      const int32_t n = std::min(kBatch, count);
      prop_pgmodel_field_at_points(field.data(), points.data(), D, basis, mol, n, relativistic, threshold);
      double e = 0.0;
      for (int32_t i = 0; i < n; ++i) {
        const double* g = field.data() + 3 * i;
        e += weights[i] * (g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
      }
      energy -= 0.5 * e;
      // The points not yet evaluated move to the front, so pointers taken from next_points or
      // next_weights before a flush no longer mark the end.
      std::copy(points.begin() + 3 * n, points.begin() + 3 * count, points.begin());
      std::copy(weights.begin() + n, weights.begin() + count, weights.begin());
      std::copy(densities.begin() + n, densities.begin() + count, densities.begin());
      count -= n;
    }
  }
};

}  // namespace

double prop_pgmodel_switch(double h, double* derivative) {
  if (h <= 0.0 || h >= 1.0) {
    if (derivative) *derivative = 0.0;
    return h <= 0.0 ? 1.0 : 0.0;
  }
  // z falls from plus infinity at h = 0 to minus infinity at h = 1 and s = 1 / (1 + e^-z), so s(h)
  // + s(1 - h) = 1. At h = 0.5, z is 0, s is 0.5 and the derivative is -2.
  const double z = 1.0 / h - 1.0 / (1.0 - h);
  double s;
  // Each branch takes the exponential of a number that is not positive, so it cannot overflow.
  if (z < 0.0) {
    const double e = std::exp(z);
    s = e / (e + 1.0);
  } else {
    s = 1.0 / (std::exp(-z) + 1.0);
  }
  if (derivative) *derivative = (1.0 / ((1.0 - h) * (1.0 - h)) + 1.0 / (h * h)) * s * (s - 1.0);
  return s;
}

int32_t prop_pgmodel_box_points(double* points, double* weights, const double* o, const double* corner, double ro,
                                double rb, double dx, int32_t nd) {
  int32_t kept = 0;
  const double volume = dx * dx * dx;
  for (int32_t l = 0; l < nd; ++l)
    for (int32_t j = 0; j < nd; ++j)
      for (int32_t i = 0; i < nd; ++i) {
        const double p[3] = {corner[0] + i * dx, corner[1] + j * dx, corner[2] + l * dx};
        const double d = std::sqrt((p[0] - o[0]) * (p[0] - o[0]) + (p[1] - o[1]) * (p[1] - o[1]) +
                                   (p[2] - o[2]) * (p[2] - o[2]));
        const double h = (d - ro) / (rb - ro);
        if (h >= 1.0) continue;
        const double s = prop_pgmodel_switch(h);
        if (s <= 0.0) continue;
        for (int32_t c = 0; c < 3; ++c) points[3 * kept + c] = p[c];
        weights[kept++] = volume * s;
      }
  return kept;
}

void prop_pgmodel_density_at_points(double* densities, const double* points, const double* D, const Basis* basis,
                                    int32_t n) {
  if (n < 1) return;
  double c[3] = {0, 0, 0};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = 0; q < 3; ++q) c[q] += points[3 * i + q] / n;
  // R is the radius of a sphere about the mean point c that holds all n points, so one atom list
  // serves them all.
  double R = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* p = points + 3 * i;
    R = std::max(R, std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                              (p[2] - c[2]) * (p[2] - c[2])));
  }
  std::vector<int32_t> list;
  for (int32_t a = 0; a < basis->natom; ++a) {
    const double* x = basis->xyz + 3 * a;
    const double d = std::sqrt((x[0] - c[0]) * (x[0] - c[0]) + (x[1] - c[1]) * (x[1] - c[1]) +
                               (x[2] - c[2]) * (x[2] - c[2]));
    // atom_extent is a squared distance, hence the root. An atom is left out when even the nearest
    // part of the sphere lies beyond its extent.
    if (d - R <= std::sqrt(basis->atom_extent[a])) list.push_back(a);
  }
  // The list ends in -1; a size of 1 therefore means that no atom reaches the points, and their
  // densities stay 0.
  list.push_back(-1);
  Vec values(static_cast<size_t>(basis->nfunc) + 1);
  std::vector<int32_t> index(basis->nfunc + 1), offsets(list.size());
  for (int32_t i = 0; i < n; ++i) {
    densities[i] = 0.0;
    if (list.size() == 1) continue;
    const int32_t K = grid_basis_values(basis, points + 3 * i, list.data(), values.data(), index.data(), offsets.data());
    grid_point_density_order0(densities + i, D, values.data(), index.data(), 1, K);
  }
}

int32_t prop_pgmodel_exclude_dense_points(double* densities, double* weights, double* points, double k, double rho0,
                                          double threshold, int32_t n) {
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double rho = densities[i];
    // Has to come before the exponential, whose denominator is zero at rho0 and changes sign
    // beyond it.
    if (rho >= rho0) continue;
    // The factor falls from 1 at zero density towards 0 at rho0. With k = 1000 and rho0 = 0.01, a
    // density of 0.001 gives exp(-1.11) = 0.33 and one of 0.005 gives exp(-10).
    const double w = weights[i] * std::exp(-k * rho0 * rho / (rho0 - rho));
    if (w < threshold) continue;
    densities[kept] = rho;
    weights[kept] = w;
    for (int32_t c = 0; c < 3; ++c) points[3 * kept + c] = points[3 * i + c];
    ++kept;
  }
  return kept;
}

int32_t prop_pgmodel_shell_points(double* points, double* weights, const double* o, double x, double a,
                                  int32_t count, int32_t l, int32_t n) {
  double R, factor;
  // l has to lie between 1 and n - 1, because 1 - t, and for the outer shells t as well, appears
  // as a divisor.
  const double t = static_cast<double>(l) / n;
  if (x < a) {
    // inner shells between ro = x and rb = a: R = ro + m (rb - ro), weights
    // times the complement of the switch at m
    const double m = -std::expm1(-t / (1.0 - t));
    if (m <= 0.0) return 0;
    // mp is dm/dt, so mp (a - x) / n is the thickness dR of the shell, and the factor below is 4
    // pi R^2 dR times the complement of the switch.
    const double mp = std::exp(-t / (1.0 - t)) / ((1.0 - t) * (1.0 - t));
    const double c = 1.0 - prop_pgmodel_switch(m);
    if (c <= 0.0) return 0;
    R = x + m * (a - x);
    factor = c * 4.0 * kPi * R * R * mp * (a - x) / n;
  } else {
    // outer shells beyond rb = x: R = rb / s(t)
    const double m = prop_pgmodel_switch(t);
    if (m <= 0.0) return 0;
    R = x / m;
    // Again 4 pi R^2 dR, now with R = x / s(t) and so dR/dt = -x s' / s^2, where s' is the
    // derivative of the switch written out. t = 0.5 gives s = 0.5 and a shell at R = 2 x.
    factor = 4.0 * kPi * R * R * (x / (m * m)) * m * (1.0 - m) * (1.0 / (t * t) + 1.0 / ((1.0 - t) * (1.0 - t))) / n;
  }
  const int32_t got = grid_lebedev_sphere(points, weights, count);
  for (int32_t i = 0; i < got; ++i) {
    for (int32_t c = 0; c < 3; ++c) points[3 * i + c] = o[c] + R * points[3 * i + c];
    weights[i] *= factor;
  }
  return got;
}

void prop_pgmodel_field_at_points(double* field, const double* points, const double* D, const Basis* basis,
                                  const Molecule* molecule, int32_t n, int32_t relativistic, double threshold) {
  Vec blocks(4 * static_cast<size_t>(n), 0.0);
  prop_nuclear_potential_at_points(blocks.data(), points, molecule->xyz, molecule->charge, 1, n, molecule->natom);
  intd_density_field_at_points_serial(blocks.data(), points, D, basis, 1, n, relativistic, threshold);
  // Each point has four values in blocks; the first is not used and the other three change sign,
  // which the energy, built from their squares, does not notice.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c = 0; c < 3; ++c) field[3 * i + c] = -blocks[4 * i + 1 + c];
}

void prop_polarizable_gas_model(const char* molecule, const char* basis_name, const char* density,
                                int32_t relativistic, double threshold, PgModelResult* result) {
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  const double ra = bas_compute_extents(basis, threshold);
  const int32_t N = mol->natom;
  double o[3] = {0, 0, 0};
  for (int32_t a = 0; a < N; ++a)
    for (int32_t c = 0; c < 3; ++c) o[c] += mol->xyz[3 * a + c] / N;
  double rm = 0.0;
  for (int32_t a = 0; a < N; ++a) {
    const double* x = mol->xyz + 3 * a;
    rm = std::max(rm, std::sqrt((x[0] - o[0]) * (x[0] - o[0]) + (x[1] - o[1]) * (x[1] - o[1]) +
                                (x[2] - o[2]) * (x[2] - o[2])));
  }
  const double ro = rm + ra, rb = ro + 8.0;
  // Counts the steps of 0.5 up to rb plus one more, because the upper side ends one step short of
  // the box edge, and rounds up to whole boxes of 16. For rb = 20 that is 41 steps, hence 3 boxes,
  // or 24 to each side of o.
  const int32_t Nb = (static_cast<int32_t>(2.0 * (rb + 0.5)) + kNd - 1) / kNd;
  if (run_state.master) {
    std::printf("\n Polarizable Gass Model\n o=%12.8lf,%12.8lf,%12.8lf\n rm=%12.8lf\n ra=%12.8lf\n ro=%12.8lf\n"
                " rb=%12.8lf\n dx=%12.8lf\n Nb=%d nd=%d\n Ns=%d nr=%d\n",
                o[0], o[1], o[2], rm, ra, ro, rb, kDx, Nb, kNd, kShellPoints, kInner);
    std::fflush(stdout);
  }
  const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  Vec D(static_cast<size_t>(np), 0.0);
  if (run_state.master) rec_read(density, 0, D.data(), 8 * np);
  msg_transfer(D.data(), static_cast<int32_t>(np), 2, 0, 'b');

  Buffer b;
  b.D = D.data();
  b.basis = basis;
  b.mol = mol;
  b.relativistic = relativistic;
  b.threshold = threshold;
  const int32_t node = run_state.node, nodes = run_state.nodes;

  // Lattice: (2 Nb)^3 boxes of 16^3 points dealt cyclically.
  double sums[3] = {0, 0, 0};  // V1, Vk, E1
  const int32_t side = 2 * Nb;
  const int64_t boxes = static_cast<int64_t>(side) * side * side;
  for (int64_t g = node; g < boxes; g += nodes) {
    const int64_t ix = g % side, iy = (g / side) % side, iz = g / (static_cast<int64_t>(side) * side);
    const double corner[3] = {o[0] + (ix - Nb) * kNd * kDx, o[1] + (iy - Nb) * kNd * kDx, o[2] + (iz - Nb) * kNd * kDx};
    double* p = b.next_points();
    double* w = b.next_weights();
    const int32_t kept = prop_pgmodel_box_points(p, w, o, corner, ro, rb, kDx, kNd);
    // V1 is summed before the density damping and Vk after it; their difference is printed as the
    // exclusion volume.
    for (int32_t i = 0; i < kept; ++i) sums[0] += w[i];
    double* rho = b.densities.data() + b.count;
    prop_pgmodel_density_at_points(rho, p, D.data(), basis, kept);
    const int32_t left = prop_pgmodel_exclude_dense_points(rho, w, p, kSteepness, kRho0, threshold, kept);
    for (int32_t i = 0; i < left; ++i) sums[1] += w[i];
    b.count += left;
    b.flush(false);
  }
  b.flush(true);
  sums[2] = b.energy;
  msg_transfer(sums, 3, 2, 0, '+');
  PgModelResult r{};
  r.V1 = sums[0], r.Vk = sums[1], r.E1 = sums[2], r.rb = rb;
  if (run_state.master)
    std::printf(" Exclusion Volume = %14.8lf\n Polarization Energy (1) = %14.10lf\n", r.V1 - r.Vk, r.E1);

  // Inner shells l = 1 .. 32 and outer shells l = 1 .. 31, dealt cyclically.
  for (int32_t phase = 0; phase < 2; ++phase) {
    // The buffer's energy keeps adding up across flushes, so each phase has to start from zero.
    b.energy = 0.0;
    double volume = 0.0;
    const int32_t divisions = phase == 0 ? kInner : kOuter;
    for (int32_t l = node + 1; l < divisions; l += nodes) {
      double* w = b.next_weights();
      const int32_t got = phase == 0
                              ? prop_pgmodel_shell_points(b.next_points(), w, o, ro, rb, kShellPoints, l, divisions)
                              : prop_pgmodel_shell_points(b.next_points(), w, o, rb, 0.0, kShellPoints, l, divisions);
      for (int32_t i = 0; i < got; ++i) volume += w[i];
      b.count += got;
      b.flush(false);
    }
    b.flush(true);
    double phase_sums[2] = {volume, b.energy};
    msg_transfer(phase_sums, 2, 2, 0, '+');
    if (phase == 0) {
      // Lattice and inner-shell weights complement each other within rb, so V1 + V2 should come
      // close to the volume of the ball of radius rb printed below it, which checks both
      // quadratures.
      r.V2 = phase_sums[0], r.E2 = phase_sums[1];
      if (run_state.master)
        std::printf(" V1=%15.8lf\n V2=%15.8lf\n V =%15.8lf\n V =%15.8lf\n Polarization Energy (2) = %14.10lf\n", r.V1,
                    r.V2, r.V1 + r.V2, 4.1887902047863905 * rb * rb * rb, r.E2);
    } else {
      r.E3 = phase_sums[1];
      if (run_state.master) std::printf(" Polarization Energy (3) = %14.10lf\n", r.E3);
    }
  }
  if (run_state.master) std::fflush(stdout);
  // A null result is allowed, and the other nodes leave *result untouched.
  if (result && run_state.master) *result = r;
  mem_release(mol);
}

}  // namespace kelvane
