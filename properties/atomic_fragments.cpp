// Intrinsic atomic fragments of the density.
#include "properties/atomic_fragments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "integrals/angular/solid_harmonics.h"
#include "linalg/diis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Splits a molecular density into spherical atomic fragments, each a radial table, whose sum
// shares the density out among the atoms. An outer loop places spherical shells around the atoms,
// iterates the fragments to self-consistency on them, then compares the map with one on finer
// spheres and refines the shells that still change. Each node handles a contiguous range of (atom,
// shell) pairs, and a running point index ties points, weights, densities and cached indices
// together, so all of them must be filled in pair order. The master alone mixes, decides and
// prints, and it broadcasts fragments, orders and flags. A last map with harmonics up to 2 gives
// the multipoles and the radial plot.
constexpr const char* kTimer = "Atomic Fragments";
constexpr double kPi = 3.14159265358979323846;
// Also the lower clamp on the density at each point, which keeps the logarithm of sum / rho
// finite.
constexpr double kDensityFloor = 1e-20;
// Lower clamp on the spherical part of a fragment after mixing, which may otherwise turn it
// negative.
constexpr double kFragmentFloor = 1e-25;
constexpr int32_t kLadder[] = {50, 110, 194, 434, 770, 1730, 3074, 5810};
constexpr int32_t kHistory = 5;

int32_t components(int32_t L) { return (L + 1) * (L + 1); }

// The harmonics up to L of the unit vector along d (the zero vector at d = 0).
void unit_harmonics(double* Y, const double* d, int32_t L) {
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double monomials[kPointMonomialsSize];
  monomials[0] = 0.0;
  for (int a = 0; a < 3; ++a) monomials[1 + a] = length > 0.0 ? d[a] / length : 0.0;
  ang_solid_harmonics(Y, monomials, L);
}

// The 8-point Lagrange weights in the shell index t of the radial map at
// distance |d| from the atom: returns the base b (nodes b - 3 .. b + 4, those
// beyond the table counting as zero), or -1 beyond the last shell, where the
// fragment is zero, the value the table takes there (an extrapolating
// polynomial would grow without bound).
// The fractional shell index t of distance |d| from the atom.
double shell_index(const double* d, double scale, int32_t power, int32_t n) {
  // The index is the inverse of the radial map, shifted so that whole numbers fall on shells. For
  // power 3 the nucleus gives x = 0 and t = -1, and t approaches n far out. Using expm1 keeps the
  // digits of 1 - exp(-r / scale) that plain subtraction would lose close to the nucleus.
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double x = power == 3 ? std::cbrt(-std::expm1(-r / scale)) : grid_radial_inverse(r, scale, power);
  return (n + 1) * x - 1.0;
}

int32_t weights_at(double* weight, double t, int32_t shells) {
  if (t >= shells) return -1;
  int32_t b = static_cast<int32_t>(t);
  // The clamp keeps b - 3 at or above 0 and lets b + 4 reach at most `shells`, one node past the
  // table. With 50 shells, t = 48.3 gives b = 46, u = 2.3 and nodes 43 to 50. Inside the first
  // shell t is negative, b stays 3, and the polynomial is continued inward.
  b = std::min(std::max(b, 3), shells - 4);
  const double u = t - b;
  // 1 / prod over k != j of (j - k), j = -3 .. 4
  static constexpr double kInverse[8] = {-1.0 / 5040, 1.0 / 720, -1.0 / 240, 1.0 / 144,
                                         -1.0 / 144,  1.0 / 240, -1.0 / 720, 1.0 / 5040};
  for (int j = -3; j <= 4; ++j) {
    // At u = 0 the weight for j = 0 is (3 * 2 * 1) * (-1 * -2 * -3 * -4) / 144 = 1 and the others
    // vanish, so the table values are reproduced exactly on the shells.
    double l = kInverse[j + 3];
    for (int k = -3; k <= 4; ++k)
      if (k != j) l *= u - k;
    weight[j + 3] = l;
  }
  return b;
}

// Here n sets the radial map and `shells` the length of the table. They are separate arguments,
// and exchanging them would shift every index.
int32_t interpolation_weights(double* weight, const double* d, double scale, int32_t power, int32_t n,
                              int32_t shells) {
  return weights_at(weight, shell_index(d, scale, power, n), shells);
}

double interpolate(const double* row, const double* weight, int32_t b, int32_t shells) {
  double s = 0.0;
  // The node past the end is skipped rather than read, which is how it counts as zero. The caller
  // must have dealt with b = -1 beforehand.
  for (int j = -3; j <= 4; ++j)
    if (b + j < shells) s += weight[j + 3] * row[b + j];
  return s;
}

// The shell indices of every (point, atom) of a node's points, kept while
// the fragments change but the points do not (the weights follow from them
// with a few products). One buffer serves every pass of a run.
struct InterpolationCache {
  std::unique_ptr<double[]> index;  // points x atoms
  int64_t capacity = 0;
};
InterpolationCache cache_buffer;

const InterpolationCache& interpolation_cache(const double* points, const double* atoms, int64_t npoints,
                                              int32_t natoms, double scale, int32_t power, int32_t n) {
  InterpolationCache& c = cache_buffer;
  const int64_t entries = npoints * natoms;
  // The buffer only grows, but the indices are recomputed on every call because the points may
  // have moved even when their number fits. A larger buffer starts uninitialised, and the loop
  // below writes every entry in use.
  if (entries > c.capacity) {
    c.index.reset(new double[static_cast<size_t>(entries)]);
    c.capacity = entries;
  }
  for (int64_t k = 0; k < npoints; ++k)
    for (int32_t B = 0; B < natoms; ++B) {
      const double d[3] = {points[3 * k] - atoms[3 * B], points[3 * k + 1] - atoms[3 * B + 1],
                           points[3 * k + 2] - atoms[3 * B + 2]};
      c.index[k * natoms + B] = shell_index(d, scale, power, n);
    }
  return c;
}

// The stockholder map of spherical fragments (L = 0) with cached weights.
void shares_cached(double* objective, double* projections, const double* fragments, const double* densities,
                   const double* angular_weights, const double* radial_weights, const int32_t* orders,
                   const InterpolationCache& cache, int32_t shells, int32_t natoms, int32_t first, int32_t count) {
  // Clearing the whole table matters because this node fills only its own pairs, and the later sum
  // over nodes relies on zeros elsewhere.
  std::fill(projections, projections + static_cast<int64_t>(natoms) * shells, 0.0);
  std::vector<double> values(static_cast<size_t>(natoms));
  double E = 0.0;
  int64_t k = 0;
  for (int32_t pair = first; pair < first + count; ++pair) {
    const int32_t A = pair / shells, s = pair % shells;
    double acc = 0.0;
    for (int32_t q = 0; q < orders[pair]; ++q, ++k) {
      double sum = 0.0;
      for (int32_t B = 0; B < natoms; ++B) {
        double weight[8];
        const int32_t b = weights_at(weight, cache.index[k * natoms + B], shells);
        values[B] = b < 0 ? 0.0 : interpolate(fragments + static_cast<int64_t>(B) * shells, weight, b, shells);
        sum += values[B];
      }
      const double rho = densities[k];
      // Each point belongs to the sphere of atom A, which receives the fraction o of the density
      // there: fragment values 0.3 for A and 0.1 for another atom with rho = 0.8 give o = 0.75 and
      // a share of 0.6. Where all fragments vanish, A takes the whole density and the objective
      // gains nothing, which avoids dividing by zero.
      double o = 1.0, term = 0.0;
      if (sum > 0.0) {
        o = values[A] / sum;
        // The bracket is zero when the fragments add up to rho and positive otherwise. The factor
        // o also serves as a partition weight, so the overlapping grids of different atoms do not
        // count the same region twice.
        term = rho > 0.0 ? o * (sum - rho - rho * std::log(sum / rho)) : 0.0;
      }
      E += term * angular_weights[k] * radial_weights[s];
      acc += angular_weights[k] * rho * o;
    }
    projections[static_cast<int64_t>(A) * shells + s] = acc;
  }
  *objective = E;
}

// The radial grid: r_s; the volume weight W_s = 4 pi r_s^2 w_s.
struct RadialGrid {
  double r[kFragmentShells], W[kFragmentShells];
  RadialGrid() {
    for (int32_t s = 0; s < kFragmentShells; ++s) {
      double w;
      grid_radial_point_power(&r[s], &w, kFragmentScale, kFragmentPower, s, kFragmentMapPoints);
      // The angular weights are placed with a factor 1 / (4 pi), so the 4 pi belongs here. A
      // projection is thus an average over the sphere, and W_s times it is the electron number of
      // the shell.
      W[s] = 4 * kPi * r[s] * r[s] * w;
    }
  }
};

// The points of one grid: this node's pairs with their points, angular
// weights and densities.
struct ShellPoints {
  int32_t first = 0, count = 0;
  // Kept as a copy because run() raises its own orders after placing the grid, while later maps
  // still have to walk these points with the old counts.
  std::vector<int32_t> orders;  // the orders the points were placed with
  std::vector<double> points, weights, densities;
};

// Builds this node's part of a grid in the order that later loops depend on: split the pairs,
// count the points, size the buffers, place the points, then evaluate the density at them. Every
// node must pass the same orders, or the ranges would overlap or leave gaps.
ShellPoints place(const int32_t* orders, const double* atoms, const double* radii, const double* D,
                  const Basis* basis, int32_t natoms) {
  ShellPoints g;
  const int32_t pairs = natoms * kFragmentShells;
  g.orders.assign(orders, orders + pairs);
  prop_split_shells_over_nodes(&g.first, &g.count, orders, pairs);
  int64_t n = 0;
  for (int32_t p = g.first; p < g.first + g.count; ++p) n += orders[p];
  // The extra element keeps the buffers non-empty on a node that received no pairs.
  g.points.resize(static_cast<size_t>(3 * n + 1));
  g.weights.resize(static_cast<size_t>(n + 1));
  g.densities.resize(static_cast<size_t>(n + 1));
  prop_place_shell_points(g.points.data(), g.weights.data(), atoms, radii, orders, g.first, g.count,
                          kFragmentShells, natoms);
  prop_density_at_points(g.densities.data(), g.points.data(), D, basis, kDensityFloor, n);
  return g;
}

// The map of the fragments (broadcast from the master) on one grid, summed
// onto the master.
void map_on(double* table, double* fragments, const ShellPoints& g, const double* atoms, const RadialGrid& grid,
            int32_t Lp, int32_t natoms) {
  const int64_t length = static_cast<int64_t>(natoms) * kFragmentShells;
  // Fragments here are spherical, one row per atom, whatever Lp asks of the result. The broadcast
  // is needed because prop_optimise_fragment_tables leaves its last mixing step on the master
  // only.
  msg_transfer(fragments, static_cast<int32_t>(length), 2, 0, 'b');
  double E = 0.0;
  prop_fragment_shares_on_shells(&E, table, fragments, atoms, g.densities.data(), g.points.data(), g.weights.data(),
                                 grid.W, g.orders.data(), kFragmentScale, kFragmentPower, kFragmentMapPoints,
                                 kFragmentShells, Lp, 0, natoms, g.first, g.count);
  msg_transfer(table, static_cast<int32_t>(length * components(Lp)), 2, 0, '+');
}

void run(const char* molecule, const char* basis, const char* density) {
  const bool master = run_state.master != 0;
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  bas_compute_extents(bas, kDensityFloor);
  if (master) {
    std::printf("\n Intrinsic Atomic Fragments of the Density:\n");
    std::fflush(stdout);
  }
  const int64_t N = bas->nfunc;
  std::vector<double> D(static_cast<size_t>(N * (N + 1) / 2));
  if (master) rec_read(density, 0, D.data(), 8 * static_cast<int64_t>(D.size()));
  msg_transfer(D.data(), static_cast<int32_t>(D.size()), 2, 0, 'b');

  const int32_t natoms = mol->natom, pairs = natoms * kFragmentShells;
  const double* atoms = mol->xyz;
  const RadialGrid grid;
  std::vector<int32_t> orders(static_cast<size_t>(pairs)), raised(static_cast<size_t>(pairs));
  prop_raise_angular_orders(orders.data(), nullptr, pairs);
  std::vector<double> w(static_cast<size_t>(pairs), 0.0), current_map(w), raised_map(w);
  int32_t converged = 0;
  ShellPoints g;
  // Each pass optimises on the current grid and then tests it against a finer one. A pass that
  // meets the test still leads to one more, so that the fragments are optimised again with the
  // orders just adopted.
  for (int32_t pass = 0; pass < 10; ++pass) {
    g = place(orders.data(), atoms, grid.r, D.data(), bas, natoms);
    if (master) {
      int64_t total = 0;
      for (int32_t o : orders) total += o;
      std::printf(" Nw=%lld\n", static_cast<long long>(total));
      std::fflush(stdout);
      // Restarting from the map of the previous fragments saves iterations. Only the master needs
      // it, since the optimiser broadcasts its input first.
      if (pass > 0) w = current_map;
    }
    prop_optimise_fragment_tables(w.data(), atoms, grid.r, grid.W, g.densities.data(), g.points.data(),
                                  g.weights.data(), orders.data(), kFragmentScale, kFragmentPower,
                                  kFragmentMapPoints, kFragmentShells, 0, natoms, g.first, g.count, 1e-8,
                                  pass == 0 ? 1 : 0, 256);
    const int32_t top = prop_raise_angular_orders(raised.data(), orders.data(), pairs);
    // Leaves before the comparison if some shell has no higher order to be tested with, or if the
    // last comparison passed. In both cases w and g belong together, as the final evaluation
    // requires.
    if (top != 0 || converged != 0) break;
    // The same fragments are mapped on both grids, so the difference measures the angular error
    // alone and not progress of the iteration.
    map_on(current_map.data(), w.data(), g, atoms, grid, 0, natoms);
    const ShellPoints finer = place(raised.data(), atoms, grid.r, D.data(), bas, natoms);
    map_on(raised_map.data(), w.data(), finer, atoms, grid, 0, natoms);
    if (master) {
      double df = 0.0, dq = 0.0;
      int64_t total = 0;
      for (int32_t o : raised) total += o;
      for (int32_t A = 0; A < natoms; ++A) {
        double q = 0.0;
        for (int32_t s = 0; s < kFragmentShells; ++s) {
          const int32_t p = A * kFragmentShells + s;
          const double delta = raised_map[p] - current_map[p];
          q += grid.W[s] * delta;
          df = std::max(df, std::fabs(delta));
          // Refinement is per shell: only those whose average still moves take the next order,
          // which keeps points off shells that are already settled.
          if (kFragmentShells * std::fabs(delta) > 1e-8) orders[p] = raised[p];
        }
        dq = std::max(dq, std::fabs(q));
      }
      std::printf(" nw=%lld df=%10.8lf dq=%10.8lf\n", static_cast<long long>(total), df, dq);
      std::fflush(stdout);
      // Either test suffices: the change of every atomic charge, where errors of opposite sign may
      // cancel within an atom, or the largest change on one shell times the number of shells.
      converged = dq <= 1e-8 || kFragmentShells * df <= 1e-8 ? 1 : 0;
    }
    // Only the master changed the orders, and each node derives its share of the next grid from
    // them. The flag must travel too, so that all nodes leave the loop in the same pass.
    msg_transfer(orders.data(), pairs, 1, 0, 'b');
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  // The final evaluation on the last pass's grid, as it was placed.
  std::vector<double> P(static_cast<size_t>(pairs) * 9, 0.0);
  map_on(P.data(), w.data(), g, atoms, grid, 2, natoms);
  if (master) {
    std::vector<double> multipoles(9 * static_cast<size_t>(natoms), 0.0);
    for (int32_t A = 0; A < natoms; ++A) {
      double* m = multipoles.data() + 9 * static_cast<size_t>(A);
      for (int32_t c = 0; c < 9; ++c) {
        const double* row = P.data() + (static_cast<size_t>(A) * 9 + c) * kFragmentShells;
        double t = 0.0;
        for (int32_t s = 0; s < kFragmentShells; ++s)
          t += grid.W[s] * (c == 0 ? 1.0 : c < 4 ? grid.r[s] : grid.r[s] * grid.r[s]) * row[s];
        m[c] = c == 0 ? mol->charge[A] - t : -t;
      }
    }
    prop_print_fragment_multipoles(mol->atomic_number, atoms, multipoles.data(), 2, natoms);
    prop_print_fragment_radial_plot(P.data(), grid.r, 2, kFragmentShells, natoms);
  }
  // The buffer is global and would otherwise keep its largest size after the run.
  cache_buffer = InterpolationCache{};
  mem_release(bas);
  mem_release(mol);
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace

void prop_fragment_value_at_point(double* value, const double* table, const double* point, const double* centre,
                                  double scale, int32_t power, int32_t n, int32_t shells, int32_t L) {
  const double d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
  double weight[8];
  const int32_t b = interpolation_weights(weight, d, scale, power, n, shells);
  if (b < 0) {
    *value = 0.0;
    return;
  }
  const int32_t m = components(L);
  // Room for (9 + 1)^2 = 100 components, so L must not exceed 9. For L = 0 the harmonics are not
  // evaluated and the table value is taken directly.
  double Y[100];
  if (L > 0) unit_harmonics(Y, d, L);
  double v = 0.0;
  for (int32_t c = 0; c < m; ++c) {
    const double s = interpolate(table + static_cast<int64_t>(c) * shells, weight, b, shells);
    v += L > 0 ? s * Y[c] : s;
  }
  *value = v;
}

// Does the work of shares_cached for fragments with harmonics up to L, and projects the shares on
// harmonics up to Lp. The tables are laid out atom, component, shell, with `shells` varying
// fastest. Interpolation indices are computed afresh at each point, which costs time but no
// memory. The result covers this node's pairs only and has to be summed.
void prop_fragment_shares_on_shells(double* objective, double* projections, const double* fragments,
                                    const double* atoms, const double* densities, const double* points,
                                    const double* angular_weights, const double* radial_weights,
                                    const int32_t* orders, double scale, int32_t power, int32_t n, int32_t shells,
                                    int32_t Lp, int32_t L, int32_t natoms, int32_t first, int32_t count) {
  const int32_t mp = components(Lp), m = components(L);
  std::fill(projections, projections + static_cast<int64_t>(natoms) * mp * shells, 0.0);
  std::vector<double> values(static_cast<size_t>(natoms));
  double E = 0.0, Y[100], acc[100];
  int64_t k = 0;  // running point index
  for (int32_t pair = first; pair < first + count; ++pair) {
    const int32_t A = pair / shells, s = pair % shells;
    std::fill(acc, acc + mp, 0.0);
    for (int32_t q = 0; q < orders[pair]; ++q, ++k) {
      const double* p = points + 3 * k;
      double sum = 0.0;
      for (int32_t B = 0; B < natoms; ++B) {
        prop_fragment_value_at_point(&values[B], fragments + static_cast<int64_t>(B) * m * shells, p,
                                     atoms + 3 * B, scale, power, n, shells, L);
        sum += values[B];
      }
      const double rho = densities[k];
      double o = 1.0, term = 0.0;
      if (sum > 0.0) {
        o = values[A] / sum;
        term = rho > 0.0 ? o * (sum - rho - rho * std::log(sum / rho)) : 0.0;
      }
      E += term * angular_weights[k] * radial_weights[s];
      const double share = angular_weights[k] * rho * o;
      // The direction is taken from atom A, the owner of the sphere, so each projection is a
      // moment about its own nucleus.
      const double d[3] = {p[0] - atoms[3 * A], p[1] - atoms[3 * A + 1], p[2] - atoms[3 * A + 2]};
      if (Lp > 0) {
        unit_harmonics(Y, d, Lp);
      } else {
        Y[0] = 1.0;
      }
      for (int32_t c = 0; c < mp; ++c) acc[c] += Y[c] * share;
    }
    for (int32_t c = 0; c < mp; ++c) projections[(static_cast<int64_t>(A) * mp + c) * shells + s] = acc[c];
  }
  *objective = E;
}

// Solves for fragments that the stockholder map returns unchanged, using DIIS over the last
// kHistory steps. All nodes must call it together. The result is 1 on every node when the residual
// reached the tolerance within `limit` iterations, else 0. The final tables are on the master,
// while the other nodes still hold those of the last broadcast.
int32_t prop_optimise_fragment_tables(double* fragments, const double* atoms, const double* radii,
                                      const double* radial_weights, const double* densities, const double* points,
                                      const double* angular_weights, const int32_t* orders, double scale,
                                      int32_t power, int32_t n, int32_t shells, int32_t L, int32_t natoms,
                                      int32_t first, int32_t count, double tolerance, int32_t initialise,
                                      int32_t limit) {
  const bool master = run_state.master != 0;
  const int64_t length = static_cast<int64_t>(natoms) * components(L) * shells;
  if (initialise != 0 && master)
    for (int32_t A = 0; A < natoms; ++A)
      for (int64_t c = 0; c < components(L); ++c)
        for (int32_t s = 0; s < shells; ++s)
          fragments[(A * components(L) + c) * shells + s] = c == 0 ? std::exp(-radii[s]) : 0.0;
  std::vector<double> mapped(static_cast<size_t>(length)), W(kHistory * static_cast<size_t>(length)),
      R(kHistory * static_cast<size_t>(length)), B(kHistory * (kHistory + 1) / 2, 0.0);
  // Spherical fragments on a grid whose weights fit in memory take their
  // interpolation weights from a cache built once for all iterations.
  int64_t npoints = 0;
  for (int32_t p = first; p < first + count; ++p) npoints += orders[p];
  // One 8-byte index per point and atom, up to 512 MiB: with 10 atoms that allows 6710886 points.
  // Nodes may decide differently, because both branches compute the same quantities.
  const bool cached = L == 0 && npoints * natoms * 8 <= (int64_t{1} << 29);
  const InterpolationCache& cache =
      cached ? interpolation_cache(points, atoms, npoints, natoms, scale, power, n) : cache_buffer;
  int32_t converged = 0;
  for (int32_t it = 0; it < limit && converged == 0; ++it) {
    msg_transfer(fragments, static_cast<int32_t>(length), 2, 0, 'b');
    double E = 0.0;
    if (cached)
      shares_cached(&E, mapped.data(), fragments, densities, angular_weights, radial_weights, orders, cache, shells,
                    natoms, first, count);
    else
      prop_fragment_shares_on_shells(&E, mapped.data(), fragments, atoms, densities, points, angular_weights,
                                     radial_weights, orders, scale, power, n, shells, L, L, natoms, first, count);
    msg_transfer(mapped.data(), static_cast<int32_t>(length), 2, 0, '+');
    msg_transfer(&E, 1, 2, 0, '+');
    if (master) {
      // The history is a ring: iteration 6 overwrites slot 1, with all 5 slots in use. The order
      // of the slots does not matter to the mixing as long as B is indexed the same way.
      const int32_t k = it % kHistory, stored = std::min(it + 1, kHistory);
      double* wk = W.data() + static_cast<size_t>(k) * length;
      double* rk = R.data() + static_cast<size_t>(k) * length;
      for (int64_t i = 0; i < length; ++i) {
        wk[i] = fragments[i];
        rk[i] = mapped[i] - fragments[i];
      }
      // error products weighted by the shells' volume weights
      for (int32_t j = 0; j < stored; ++j) {
        const double* rj = R.data() + static_cast<size_t>(j) * length;
        double t = 0.0;
        for (int64_t i = 0; i < length; ++i) t += radial_weights[i % shells] * rk[i] * rj[i];
        // Only the products with the new residual change. B holds the lower triangle, so the
        // larger slot selects the row: k = 1, j = 3 goes to 3 * 4 / 2 + 1 = 7.
        B[k >= j ? k * (k + 1) / 2 + j : j * (j + 1) / 2 + k] = t;
      }
      const double d = std::sqrt(B[k * (k + 1) / 2 + k]);
      double c[kHistory];
      la_diis_coefficients(B.data(), c, stored);
      std::printf(" iter=%3d E=%10.8lf d=%10.8lf\n", it, E, d);
      std::fflush(stdout);
      std::fill(fragments, fragments + length, 0.0);
      for (int32_t j = 0; j < stored; ++j) {
        const double* wj = W.data() + static_cast<size_t>(j) * length;
        const double* rj = R.data() + static_cast<size_t>(j) * length;
        // Since w_j + r_j is the mapped table of step j, this mixes outputs of the map rather than
        // its inputs.
        for (int64_t i = 0; i < length; ++i) fragments[i] += c[j] * (wj[i] + rj[i]);
      }
      for (int32_t A = 0; A < natoms; ++A) {
        double* row = fragments + static_cast<int64_t>(A) * components(L) * shells;
        // Mixing coefficients can be negative and push a value below zero, which would spoil the
        // shares and the logarithm. Only component 0 is clamped, as the others may have either
        // sign.
        for (int32_t s = 0; s < shells; ++s) row[s] = std::max(row[s], kFragmentFloor);
      }
      converged = d <= tolerance ? 1 : 0;
    }
    // Without this the master would leave the loop while the other nodes waited in the next
    // broadcast.
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  return converged;
}

int32_t prop_raise_angular_orders(int32_t* dst, const int32_t* src, int32_t n) {
  if (src == nullptr) {
    std::fill(dst, dst + n, kLadder[0]);
    return 0;
  }
  int32_t stuck = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t next = -1;
    // The last rung is left out as a source, so the top order, like a value not on the ladder,
    // keeps next = -1. It is then copied unchanged and reported through the return value.
    for (int k = 0; k + 1 < 8; ++k)
      if (src[i] == kLadder[k]) next = kLadder[k + 1];
    if (next < 0) {
      dst[i] = src[i];
      stuck = 1;
    } else {
      dst[i] = next;
    }
  }
  return stuck;
}

// Cuts the items into contiguous ranges of nearly equal cost. Every node runs the same loop over
// all nodes and keeps its own range, so no messages are needed, but the costs must be identical
// everywhere. A range may be empty.
void prop_split_shells_over_nodes(int32_t* first, int32_t* count, const int32_t* costs, int32_t n) {
  const int64_t nodes = run_state.nodes;
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += costs[i];
  int32_t start = 0;
  int64_t sum = 0;  // cost of the items before `start`
  *first = n;
  *count = 0;
  for (int64_t k = 0; k < nodes; ++k) {
    const int64_t target = (total * (k + 1) + nodes - 1) / nodes;
    int32_t end = start;
    while (end < n) {
      const int64_t after = sum + costs[end];
      if (after < target) {
        sum = after;
        ++end;
        continue;
      }
      // An item that straddles the target goes to the side that misses it by less, and a tie
      // leaves it to the next node. Costs 50, 50, 110, 50 on two nodes give a target of 130: the
      // third item would reach 210, so node 0 stops at 100.
      if (after - target < target - sum) {
        sum = after;
        ++end;
      }
      break;
    }
    if (k == nodes - 1) {
      // the last node takes whatever is left
      for (; end < n; ++end) sum += costs[end];
    }
    if (k == run_state.node) {
      *first = start;
      *count = end - start;
    }
    start = end;
  }
}

void prop_place_shell_points(double* points, double* angular_weights, const double* atoms, const double* radii,
                             const int32_t* orders, int32_t first, int32_t count, int32_t shells, int32_t natoms) {
  double frame[9];
  int64_t k = 0;
  for (int32_t pair = first; pair < first + count; ++pair) {
    const int32_t A = pair / shells, s = pair % shells;
    // The frame depends on the atom only and is reused for its shells. A node's range can begin in
    // the middle of an atom, hence the second condition.
    if (s == 0 || pair == first) grid_atom_frame(frame, atoms, A, natoms);
    grid_place_sphere(points + 3 * k, angular_weights + k, atoms + 3 * A, frame, radii[s], 1.0 / (4 * kPi),
                      orders[pair]);
    k += orders[pair];
  }
}

void prop_density_at_points(double* densities, const double* points, const double* D, const Basis* basis,
                            double floor, int64_t n) {
  const int32_t natoms = basis->natom, N = basis->nfunc;
  std::vector<int32_t> list(static_cast<size_t>(natoms) + 1), offsets(static_cast<size_t>(natoms) + 1),
      index(static_cast<size_t>(N) + 1);
  std::vector<double> values(static_cast<size_t>(N) + 1);
  for (int32_t A = 0; A < natoms; ++A) list[A] = A;
  // The atom list ends with -1. Each atom is offered at every point, and the returned m tells how
  // many functions were evaluated.
  list[natoms] = -1;
  for (int64_t k = 0; k < n; ++k) {
    const int32_t m = grid_basis_values(basis, points + 3 * k, list.data(), values.data(), index.data(),
                                        offsets.data());
    // rho = sum over the listed functions of D_pq phi_p phi_q, each stored
    // element of the packed rows serving both of its places
    double rho = 0.0;
    for (int32_t p = 0; p < m; ++p) {
      const int64_t ip = index[p];
      const double* row = D + ip * (ip + 1) / 2;
      double t = 0.0;
      // Reading row[index[q]] for q < p stays within the packed row only if the indices ascend.
      // With values 1, 2 and packed D = 1, 0.5, 1 the sum is 1 + 2 * (2 * 0.5 + 2) = 7.
      for (int32_t q = 0; q < p; ++q) t += row[index[q]] * values[q];
      rho += values[p] * (2.0 * t + row[ip] * values[p]);
    }
    densities[k] = std::max(rho, floor);
  }
}

void prop_print_fragment_multipoles(const int32_t* atomic_numbers, const double* atoms, const double* multipoles,
                                    int32_t L, int32_t natoms) {
  constexpr double kDipole = 0.5773502691896257, kQuadrupole = 0.2581988897471611;
  auto length = [](const double* v, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += v[i] * v[i];
    return std::sqrt(s);
  };
  std::printf("\n Atom  Charge      |Dipole|     x           y           z\n");
  double charge = 0.0, dipole[3] = {0, 0, 0}, charges_dipole[3] = {0, 0, 0};
  for (int32_t A = 0; A < natoms; ++A) {
    const double* m = multipoles + 9 * static_cast<int64_t>(A);
    // The harmonics are stored in the order z, x, y, so x is read from component 2, y from 3 and z
    // from 1. The stride of 9 per atom holds even when L is below 2.
    const double x[3] = {m[2] * kDipole, m[3] * kDipole, m[1] * kDipole};
    std::printf(" %3d  %11.8lf  %10.8lf %11.8lf %11.8lf %11.8lf\n", atomic_numbers[A], m[0], length(x, 3), x[0],
                x[1], x[2]);
    charge += m[0];
    for (int a = 0; a < 3; ++a) {
      dipole[a] += x[a];
      // The dipole of the atomic charges at their nuclei is printed apart from the sum of the
      // atomic dipoles. Both parts are needed for the dipole of the whole molecule.
      charges_dipole[a] += m[0] * atoms[3 * A + a];
    }
  }
  std::printf("  sum %11.8lf  %10.8lf %11.8lf %11.8lf %11.8lf\n", charge, length(dipole, 3), dipole[0], dipole[1],
              dipole[2]);
  std::printf("  charges dipole = %10.8lf %11.8lf %11.8lf %11.8lf\n", length(charges_dipole, 3), charges_dipole[0],
              charges_dipole[1], charges_dipole[2]);
  if (L >= 2) {
    std::printf(" Atom |Quadrupole|  xx-yy       xy          xz          yz          2zz-xx-yy\n");
    double total[5] = {0, 0, 0, 0, 0};
    for (int32_t A = 0; A < natoms; ++A) {
      const double* m = multipoles + 9 * static_cast<int64_t>(A) + 4;
      const double q[5] = {m[3] * kQuadrupole, m[4] * kQuadrupole, m[1] * kQuadrupole, m[2] * kQuadrupole,
                           m[0] * kQuadrupole};
      std::printf(" %3d   %10.8lf %11.8lf %11.8lf %11.8lf %11.8lf %11.8lf\n", atomic_numbers[A], length(q, 5), q[0],
                  q[1], q[2], q[3], q[4]);
      // The atomic quadrupoles are added as they stand, each about its own nucleus, without a
      // shift to a common origin.
      for (int i = 0; i < 5; ++i) total[i] += q[i];
    }
    std::printf("  sum  %10.8lf %11.8lf %11.8lf %11.8lf %11.8lf %11.8lf\n\n", length(total, 5), total[0], total[1],
                total[2], total[3], total[4]);
  }
  std::fflush(stdout);
}

void prop_print_fragment_radial_plot(const double* projections, const double* radii, int32_t L, int32_t shells,
                                     int32_t natoms) {
  const int32_t m = components(L);
  std::printf("plot>#  r      |\n");
  for (int32_t s = 0; s < shells; ++s) {
    std::printf("plot>%10.6lf", radii[s]);
    const double f = 4 * kPi * radii[s] * radii[s];
    for (int32_t l = 0; l <= L; ++l)
      for (int32_t A = 0; A < natoms; ++A) {
        double t = 0.0;
        // Degree l occupies components l^2 to (l + 1)^2 - 1, for example 4 to 8 for l = 2. Their
        // root sum of squares does not depend on the orientation of the axes, whereas the l = 0
        // column prints the value itself.
        for (int32_t c = l * l; c < (l + 1) * (l + 1); ++c) {
          const double v = projections[(static_cast<int64_t>(A) * m + c) * shells + s];
          t += v * v;
        }
        std::printf(" %11.8lf", f * (l == 0 ? projections[static_cast<int64_t>(A) * m * shells + s] : std::sqrt(t)));
      }
    std::printf("\n");
  }
  std::fflush(stdout);
}

// Takes the same path as prop_atomic_fragments_new, so a change in run() alters both entry points.
void prop_atomic_fragments_n(const char* molecule, const char* basis, const char* density) {
  run(molecule, basis, density);
}

void prop_atomic_fragments_new(const char* molecule, const char* basis, const char* density) {
  run(molecule, basis, density);
}

}  // namespace kelvane
