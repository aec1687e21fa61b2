// Task ISOGRID: points spread evenly over an isodensity surface.
#include "properties/isogrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "linalg/special.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/symmetry.h"
#include "properties/isodensity.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Only the coordinate listing for viewing is converted with this factor; the records, the energies
// and the result block stay in bohr.
constexpr double kAngstromPerBohr = 0.529177249;
// Upper bound on the search steps for one point in a projection; a point that has not converged by
// then is counted as failed.
constexpr int32_t kStepLimit = 1024;
constexpr int32_t kFrepTable = 103;  // contact lengths by atomic number 0 .. 102

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The result must not overlap either factor, because c[0] is written before a[0] and b[0] are read
// for the other components.
void cross3(double* c, const double* a, const double* b) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// t_a . (A t_b) for the symmetric 3 x 3 A (row-major).
double sandwich(const double* ta, const double* A, const double* tb) {
  double s = 0.0;
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c) s += ta[r] * A[3 * r + c] * tb[c];
  return s;
}

// As with the cross product, `out` and `v` must be different storage: each row reads the whole of
// v after earlier components of `out` have been written.
void apply3(double* out, const double* R, const double* v) {
  for (int32_t r = 0; r < 3; ++r) out[r] = R[3 * r] * v[0] + R[3 * r + 1] * v[1] + R[3 * r + 2] * v[2];
}

// Sizes the fixed arrays of prop_isogrid_symmetry_orbits for operations, images and element data,
// so a group with more operations than this would not fit there.
constexpr int32_t kMaxOperations = 120;

// Index into a packed lower triangle. The arguments may come in either order, which lets the
// energy routine add cross blocks without first checking which point has the larger offset: (3,1)
// and (1,3) both give 3*4/2 + 1 = 7.
int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// A point's "kind": its distances to the atoms sorted with the atomic
// numbers; two points of one kind have equal fingerprints within `tolerance`.
std::vector<double> fingerprint(const Molecule* mol, const double* x) {
  std::vector<std::pair<double, int32_t>> d;
  for (int32_t a = 0; a < mol->natom; ++a) {
    const double* r = mol->xyz + 3 * a;
    d.emplace_back(std::sqrt((x[0] - r[0]) * (x[0] - r[0]) + (x[1] - r[1]) * (x[1] - r[1]) +
                             (x[2] - r[2]) * (x[2] - r[2])),
                   mol->atomic_number[a]);
  }
  // Sorting by element first and distance second puts the same element at the same place in every
  // fingerprint of one molecule, so two of them can be compared entry by entry although only the
  // distances are returned.
  std::sort(d.begin(), d.end(), [](const auto& u, const auto& v) {
    return u.second != v.second ? u.second < v.second : u.first < v.first;
  });
  std::vector<double> out;
  for (const auto& [r, z] : d) out.push_back(r);
  return out;
}

// The master's state of the optimisation.
struct State {
  // Number of points held: all grid points in one instance, the symmetry centres in the other.
  int32_t n;
  // Per point 3 coordinates, 9 frame numbers (rows: first principal direction, second principal
  // direction, outward normal) and 2 curvatures, one for each of the first two rows. The frames
  // and curvatures describe the positions of the last projection and go stale as soon as x is
  // changed.
  Vec x, frames, curvatures;
};

}  // namespace

// Builds an orthonormal frame from the gradient, then rotates its two tangents until the Hessian
// restricted to the tangent plane is diagonal. The eigenvalues divided by the gradient length are
// the two normal curvatures. The point should already lie on the surface, since the level value is
// not checked here.
void prop_surface_frame_at_point(double* frame, double* curvatures, const double* x, const Basis* basis,
                                 const double* D, double a) {
  double rho = 0.0, g[3] = {0, 0, 0}, h[6] = {0, 0, 0, 0, 0, 0};
  prop_density_at_point(&rho, g, h, x, basis, D, a);
  const double gg = std::sqrt(dot3(g, g));
  double* t1 = frame;
  double* t2 = frame + 3;
  double* nn = frame + 6;
  // The normal is minus the gradient, so it points to where the function falls, which is outward
  // for a density.
  for (int32_t c = 0; c < 3; ++c) nn[c] = gg > 0.0 ? -g[c] / gg : (c == 2 ? 1.0 : 0.0);
  // The coordinate axis with the smallest gradient component is the one furthest from the normal,
  // which keeps the cross product below well away from zero length. For g = (0.1, -0.5, 0.02) the
  // z axis is taken.
  int32_t axis = 0;
  for (int32_t c = 1; c < 3; ++c)
    if (std::fabs(g[c]) < std::fabs(g[axis])) axis = c;
  const double e[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
  cross3(t2, e, nn);
  const double norm = std::sqrt(dot3(t2, t2));
  for (int32_t c = 0; c < 3; ++c) t2[c] /= norm;
  cross3(t1, t2, nn);
  // The Hessian (packed xx, xy, yy, xz, yz, zz) in the tangent plane.
  const double H[9] = {h[0], h[1], h[3], h[1], h[2], h[4], h[3], h[4], h[5]};
  // The tangent block is packed as (1,1), (1,2), (2,2). The gradient has no part along the
  // tangents, so this block alone decides how the surface bends.
  double K[3] = {sandwich(t1, H, t1), sandwich(t1, H, t2), sandwich(t2, H, t2)}, lambda[2];
  la_jacobi_eigen(K, frame, lambda, 2, 3);  // the rows t1, t2 turn into the principal directions
  la_sort_eigenpairs(frame, lambda, 3, 2, 1);
  // With the outward normal as reference, a surface that bends away from it has negative
  // curvature. For rho = exp(-r) at r = 2 the tangential second derivative is -rho/2 and the
  // gradient length is rho, so both curvatures are -0.5, minus one over the radius.
  curvatures[0] = lambda[0] / gg;
  curvatures[1] = lambda[1] / gg;
}

namespace {

// Process-wide pair of routines that replaces the density search and frame for the FREP model. It
// has to be filled through prop_set_isogrid_frep_surface before the first FREP projection, which
// otherwise stops the run.
IsogridFrepSurface frep_surface;

// The search of point i: along the axis (class 1), within the mirror plane
// (class 2), else along the gradient of the surface function.
int32_t search_mode(const int32_t* classes, int32_t i) {
  // Without a class list every point counts as general (class 3) and is searched along the
  // gradient.
  const int32_t cls = classes ? classes[i] : 3;
  return cls == 1 ? 1 : cls == 2 ? -1 : 0;
}

// Prints the failed points numbered from 1 and returns how many there are; 0 means that the whole
// set was placed.
int32_t report_failed_points(const std::vector<int32_t>& failed) {
  int32_t total = 0;
  for (size_t i = 0; i < failed.size(); ++i)
    if (failed[i]) {
      std::printf(" ! point %3d\n", static_cast<int32_t>(i) + 1);
      ++total;
    }
  return total;
}

}  // namespace

void prop_set_isogrid_frep_surface(const IsogridFrepSurface& surface) { frep_surface = surface; }

// Projects each point in place with the installed model routines and refreshes its frame and
// curvatures. No messages are exchanged here: the optimisation calls it on the master alone and
// broadcasts the returned count itself.
int32_t prop_isogrid_project_points_frep(double* positions, double* frames, double* curvatures,
                                         const double* directions, const int32_t* classes, const double* atoms,
                                         const int32_t* atomic_number, const double* table, double level,
                                         double tolerance, int32_t natom, int32_t count, int32_t step_limit) {
  if (frep_surface.project == nullptr || frep_surface.frame == nullptr)
    run_fatal_stop_printf("\n task ISOGRID: the contour routines of the FREP model were not installed (the model"
                          " installs them when it loads its parameters)\n");
  std::vector<int32_t> failed(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    double* x = positions + 3 * i;
    const int32_t mode = search_mode(classes, i);
    // A direction is passed only for the modes that need one: the axis for class 1, the plane
    // normal for class 2. The null pointer selects the gradient search.
    const double* u = mode != 0 && directions ? directions + 3 * i : nullptr;
    if (!frep_surface.project(x, u, atoms, atomic_number, table, level, tolerance, natom, mode, step_limit, 0))
      failed[i] = 1;
    frep_surface.frame(frames + 9 * i, curvatures + 2 * i, x, atoms, atomic_number, table, natom);
  }
  return report_failed_points(failed);
}

// Collective: every node has to call it with the same count, classes, directions and density. The
// master's positions are shared out, each node treats its own part, and the sums bring the results
// back together. All nodes return the same number of failures, so callers can branch on it without
// a further message.
int32_t prop_isogrid_project_points(double* positions, double* frames, double* curvatures,
                                    const double* directions, const int32_t* classes, const double* D,
                                    const Basis* basis, const double* d, double tolerance, int32_t count,
                                    int32_t step_limit) {
  Vec own;
  if (!run_state.master) {
    // The other nodes work in a private buffer of 14 numbers per point (3 + 9 + 2), so the arrays
    // they pass in are neither read nor changed.
    own.assign(14 * static_cast<size_t>(count), 0.0);
    positions = own.data();
    frames = positions + 3 * count;
    curvatures = frames + 9 * count;
  }
  msg_transfer(positions, 3 * count, 2, 0, 'b');
  std::vector<int32_t> failed(count, 0);
  for (int32_t i = 0; i < count; ++i) {
    double* x = positions + 3 * i;
    // Points are dealt out in turn: with 4 nodes, node 1 takes points 1, 5, 9 and so on. Entries
    // of points belonging to other nodes must be zeroed, positions included, because the results
    // are joined by summation and a leftover broadcast position would be added once more for each
    // node.
    if (i % run_state.nodes != run_state.node) {
      std::fill(x, x + 3, 0.0);
      std::fill(frames + 9 * i, frames + 9 * i + 9, 0.0);
      curvatures[2 * i] = curvatures[2 * i + 1] = 0.0;
      continue;
    }
    const int32_t mode = search_mode(classes, i);
    const double* u = mode != 0 && directions ? directions + 3 * i : nullptr;
    double g[3];
    if (!prop_isodensity_ray_search(x, u, g, basis, D, d[0], d[1], tolerance, mode, step_limit, 0)) failed[i] = 1;
    prop_surface_frame_at_point(frames + 9 * i, curvatures + 2 * i, x, basis, D, d[1]);
  }
  if (run_state.nodes > 1) {
    // Each flag is set by at most one node, so the sum is still 0 or 1 per point.
    msg_transfer(failed.data(), count, 1, 0, '+');
    msg_transfer(positions, 3 * count, 2, 0, '+');
    msg_transfer(frames, 9 * count, 2, 0, '+');
    msg_transfer(curvatures, 2 * count, 2, 0, '+');
  }
  int32_t total = run_state.master ? report_failed_points(failed) : 0;
  // Only the master holds the total after printing; the broadcast gives the other nodes the same
  // return value.
  msg_transfer(&total, 1, 1, 0, 'b');
  return total;
}

// Adds the pair energy, the sum of |xi - xj|^p over all pairs, to U and, on request, its
// derivatives with respect to displacements along the surface tangents. Everything is accumulated,
// so the caller must clear the outputs first. With offsets and counts, images of one centre add
// into that centre's variables; without them each point owns two. The Hessian is formed only when
// a gradient is requested too.
void prop_isogrid_energy(double* U, double* gradient, double* hessian, const double* positions,
                         const double* frames, const double* curvatures, const int32_t* offsets,
                         const int32_t* counts, double p, int32_t n) {
  for (int32_t j = 1; j < n; ++j)
    for (int32_t i = 0; i < j; ++i) {
      const double* xi = positions + 3 * i;
      const double* xj = positions + 3 * j;
      const double D[3] = {xi[0] - xj[0], xi[1] - xj[1], xi[2] - xj[2]};
      const double r2 = dot3(D, D);
      *U += std::pow(r2, 0.5 * p);
      if (!gradient) continue;
      const int32_t oi = offsets ? offsets[i] : 2 * i, oj = offsets ? offsets[j] : 2 * j;
      const int32_t ni_ = counts ? counts[i] : 2, nj_ = counts ? counts[j] : 2;
      // G is the derivative of the pair term with respect to xi; point j gets the opposite sign.
      // For p = -2 and D = (2,0,0), r2 is 4, the energy is 0.25, f1 is -2 / 16 = -0.125 and G is
      // (-0.25, 0, 0).
      const double f1 = p * std::pow(r2, 0.5 * p - 1.0);
      const double G[3] = {f1 * D[0], f1 * D[1], f1 * D[2]};
      const double* ti[2] = {frames + 9 * i, frames + 9 * i + 3};
      const double* tj[2] = {frames + 9 * j, frames + 9 * j + 3};
      for (int32_t a = 0; a < ni_; ++a) gradient[oi + a] += dot3(ti[a], G);
      for (int32_t a = 0; a < nj_; ++a) gradient[oj + a] -= dot3(tj[a], G);
      if (!hessian) continue;
      // A is the Cartesian second derivative of the pair term. Continuing p = -2 and D = (2,0,0):
      // f2 = 8 / 64 = 0.125, so A has -0.125 + 0.125 * 4 = 0.375 along the pair and -0.125 across
      // it.
      const double f2 = p * (p - 2.0) * std::pow(r2, 0.5 * p - 2.0);
      double A[9];
      for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) A[3 * r + c] = (r == c ? f1 : 0.0) + f2 * D[r] * D[c];
      // A point moving along a tangent also bends towards its normal in second order. The normal
      // part of the derivative therefore enters the diagonal, multiplied by the curvature of that
      // principal direction; it has no mixed term because the frame rows are principal directions.
      const double ni = dot3(frames + 9 * i + 6, G), nj = -dot3(frames + 9 * j + 6, G);
      for (int32_t a = 0; a < ni_; ++a)
        for (int32_t b = 0; b <= a; ++b)
          hessian[tri(oi + a, oi + b)] += sandwich(ti[a], A, ti[b]) + (a == b ? curvatures[2 * i + a] * ni : 0.0);
      for (int32_t a = 0; a < nj_; ++a)
        for (int32_t b = 0; b <= a; ++b)
          hessian[tri(oj + a, oj + b)] += sandwich(tj[a], A, tj[b]) + (a == b ? curvatures[2 * j + a] * nj : 0.0);
      // Two images of one centre: the cross block falls on the centre's own
      // block, where each diagonal term enters twice (the two off-diagonal
      // terms meet in one packed element by themselves).
      const bool same = oi == oj;
      // The minus sign comes from D = xi - xj. A centre without variables shares its offset with
      // the centre after it, so `same` can be true for two different centres, but one of the loops
      // is then empty and nothing is added.
      for (int32_t a = 0; a < ni_; ++a)
        for (int32_t b = 0; b < nj_; ++b)
          hessian[tri(oi + a, oj + b)] -= (same && a == b ? 2.0 : 1.0) * sandwich(ti[a], A, tj[b]);
    }
}

// Applies a displacement vector, given in the tangent coordinates of the energy routine, to the
// positions. The new positions are only near the surface, so a projection has to follow before
// energies or frames are used again.
void prop_isogrid_move_points(double* positions, const double* frames, const double* curvatures,
                              const double* displacements, const int32_t* classes, int32_t count) {
  int64_t q = 0;
  for (int32_t k = 0; k < count; ++k) {
    // Class 3 has two free coordinates, class 2 one and classes 0 and 1 none. Displacements are
    // consumed in centre order without gaps, matching the offsets from
    // prop_isogrid_expand_centres: for classes 1, 2, 3 the first centre takes none, the second
    // takes entry 0 and the third takes entries 1 and 2.
    const int32_t free = classes ? std::max(classes[k] - 1, 0) : 2;
    if (free == 0) continue;
    // A centre in a mirror plane moves along its first frame row only, which the expansion step
    // has set to the tangent lying in that plane.
    const double b = displacements[q], c = free == 2 ? displacements[q + 1] : 0.0;
    q += free;
    const double* f = frames + 9 * k;
    const double bend = curvatures[2 * k] * b * b + curvatures[2 * k + 1] * c * c;
    for (int32_t r = 0; r < 3; ++r) positions[3 * k + r] += b * f[r] + c * f[3 + r] + bend * f[6 + r];
  }
}

// Prints every point's sorted distances to the other points and returns the largest
// nearest-neighbour distance divided by the smallest, a measure of evenness that is 1 when all
// points have equally near neighbours.
double prop_isogrid_print_distances(const double* positions, int32_t n) {
  // Row k: point k's distances to the others, ascending.
  std::vector<Vec> rows(n);
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t j = 0; j < n; ++j) {
      if (j == k) continue;
      const double* a = positions + 3 * k;
      const double* b = positions + 3 * j;
      rows[k].push_back(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                  (a[2] - b[2]) * (a[2] - b[2])));
    }
    std::sort(rows[k].begin(), rows[k].end());
  }
  // Rows are ordered by nearest-neighbour distance, so the first and last rows hold its extremes.
  // Three points on a line at 0, 1 and 3 have nearest neighbours at 1, 1 and 2, giving rmin = 1,
  // rmax = 2 and ratio 2.
  std::stable_sort(rows.begin(), rows.end(), [](const Vec& a, const Vec& b) {
    return (a.empty() ? 0.0 : a[0]) < (b.empty() ? 0.0 : b[0]);
  });
  for (const Vec& r : rows) {
    for (double v : r) std::printf(" %9.6lf", v);
    std::printf("\n");
  }
  const double rmin = n > 1 ? rows.front()[0] : 0.0, rmax = n > 1 ? rows.back()[0] : 0.0;
  // One point has no neighbours: both distances 0 and the ratio 0 (not 0/0).
  const double ratio = rmin > 0.0 ? rmax / rmin : 0.0;
  std::printf("ig>rmin=%10.8lf rmax=%10.8lf ratio=%10.8lf\n", rmin, rmax, ratio);
  return ratio;
}

// Lists the atoms and then the grid points in angstrom, the points under atomic number 0 to tell
// them apart.
void prop_print_points_with_atoms(const Molecule* mol, const double* positions, int32_t n) {
  std::printf("\n Atomic Coordinates:\n");
  for (int32_t a = 0; a < mol->natom; ++a)
    std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", mol->atomic_number[a], mol->xyz[3 * a] * kAngstromPerBohr,
                mol->xyz[3 * a + 1] * kAngstromPerBohr, mol->xyz[3 * a + 2] * kAngstromPerBohr);
  for (int32_t k = 0; k < n; ++k)
    std::printf("  %2d   %12.8lf %12.8lf %12.8lf\n", 0, positions[3 * k] * kAngstromPerBohr,
                positions[3 * k + 1] * kAngstromPerBohr, positions[3 * k + 2] * kAngstromPerBohr);
  std::printf(" #\n");
  std::fflush(stdout);
}

// Runs on all nodes: the projections are shared, while energies, steps and output belong to the
// master. Optional Monte Carlo cycles supply starting points for Newton minimisations of the pair
// energy, and the best set is refined in a last cycle. Control flow must stay identical on every
// node, because each projection is a collective call; failure counts and the convergence flag are
// broadcast for that reason.
void prop_isogrid_optimize(const char* molecule, const char* basis_name, const char* density, const char* points,
                           const char* centres, const double* d, double p, double e, double tolerance,
                           double extent_threshold, int32_t not_frep, int32_t n, int32_t m, int32_t newton,
                           int32_t mc_steps, int32_t mc_cycles) {
  tim_section("isodensity", '0');
  tim_section("isodensity", '-');
  if (run_state.master) {
    std::printf("\n Isodensity Grid: f=%10.8lf,%10.8lf N=%d,%d\n", d[0], d[1], n, m);
    std::fflush(stdout);
  }
  Molecule* mol = mol_read(1, molecule);
  // The surface function: the density over the Basis, or for theory FREP
  // the model function of the pair potential, whose contact-length table
  // (103 doubles) the basis record name then names (master only).
  Basis* basis = nullptr;
  Vec D, table;
  if (not_frep) {
    basis = bas_read(1, basis_name, mol);
    bas_compute_extents(basis, extent_threshold);
    // Length of the packed lower triangle; 4 basis functions give 10 elements. The master reads it
    // and broadcasts it because every node evaluates the density in the projections.
    const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
    D.assign(np, 0.0);
    if (run_state.master) rec_read(density, 0, D.data(), 8 * np);
    msg_transfer(D.data(), static_cast<int32_t>(np), 2, 0, 'b');
  } else if (run_state.master) {
    table.assign(kFrepTable, 0.0);
    rec_read(basis_name, 0, table.data(), 8 * kFrepTable);
  }

  State s{n, Vec(3 * static_cast<size_t>(n), 0.0), Vec(9 * static_cast<size_t>(n), 0.0),
          Vec(2 * static_cast<size_t>(n), 0.0)};
  // Only the positions are read. Frames and curvatures start at zero and are first filled by a
  // projection.
  if (run_state.master) rec_read(points, 0, s.x.data(), 24 * static_cast<int64_t>(n));

  // With symmetry the m centres are the variables: their positions, frames
  // and curvatures, classes and symmetry directions; per point the operation
  // that makes it from its centre, the centre, and its free coordinates.
  const bool sym = m >= 1;
  State c{m, Vec(3 * static_cast<size_t>(std::max(m, 0)), 0.0), Vec(9 * static_cast<size_t>(std::max(m, 0)), 0.0),
          Vec(2 * static_cast<size_t>(std::max(m, 0)), 0.0)};
  Vec operations, directions(3 * static_cast<size_t>(std::max(m, 0)), 0.0);
  std::vector<int32_t> classes(std::max(m, 0), 3), centre_of, offsets, counts;
  double origin[3] = {0.0, 0.0, 0.0};
  // Number of variables without symmetry, two tangent displacements per point; with symmetry it is
  // recounted from the centre classes.
  int32_t M = 2 * n;
  if (sym) {
    int32_t total = 0;
    if (run_state.master) {
      rec_read(centres, 0, c.x.data(), 24 * static_cast<int64_t>(m));
      operations.assign(9 * static_cast<size_t>(n), 0.0);
      centre_of.assign(n, 0);
      offsets.assign(n, 0);
      counts.assign(n, 0);
      // Besides finding the orbits, this call may adjust the centres and fills their classes and
      // directions. A result other than n means that the centres do not generate the requested
      // number of points, which stops all nodes through the broadcast of `total`.
      total = prop_isogrid_symmetry_orbits(operations.data(), directions.data(), centre_of.data(), classes.data(),
                                           c.x.data(), origin, mol->xyz, mol->atomic_number, 1e-6, mol->natom, m,
                                           n);
      if (total < 0)
        std::printf(" no point group of the atoms within 1e-6 bohr, or a centre whose images do not form a"
                    " complete orbit\n");
      if (total != n) std::printf("N=%d\n", total);
      std::fflush(stdout);
    }
    msg_transfer(&total, 1, 1, 0, 'b');
    if (total != n) run_fatal_stop();
    // The projection on every node needs the classes and directions, whereas operations, owners
    // and offsets are used on the master only and are not sent.
    msg_transfer(classes.data(), m, 1, 0, 'b');
    msg_transfer(directions.data(), 3 * m, 2, 0, 'b');
    M = 0;
    // Classes 1, 2 and 3 contribute 0, 1 and 2 variables, so one centre of each class gives M = 3.
    for (int32_t j = 0; j < m; ++j) M += std::max(classes[j] - 1, 0);
  }
  // The variables: the points, or the centres with symmetry.
  State& v = sym ? c : s;
  // Projection of the variables; with symmetry the master then regenerates
  // the points from the centres (a centre whose surface no longer respects
  // its site symmetry stops the run).
  int32_t last_failed = 0;  // points the last projection could not place
  // Must be called by all nodes together, since both branches end in a broadcast. The points are
  // regenerated only when every centre was placed, because the expansion relies on valid normals.
  const auto project = [&] {
    const double* dir = sym ? directions.data() : nullptr;
    const int32_t* cls = sym ? classes.data() : nullptr;
    int32_t failed = 0;
    if (not_frep) {
      failed = prop_isogrid_project_points(v.x.data(), v.frames.data(), v.curvatures.data(), dir, cls, D.data(),
                                           basis, d, tolerance, v.n, kStepLimit);
    } else {
      if (run_state.master)
        failed = prop_isogrid_project_points_frep(v.x.data(), v.frames.data(), v.curvatures.data(), dir, cls,
                                                  mol->xyz, mol->atomic_number, table.data(), d[0], tolerance,
                                                  mol->natom, v.n, kStepLimit);
      msg_transfer(&failed, 1, 1, 0, 'b');
    }
    if (sym && failed == 0 && run_state.master &&
        prop_isogrid_expand_centres(s.x.data(), s.frames.data(), s.curvatures.data(), offsets.data(), counts.data(),
                                    c.x.data(), c.frames.data(), c.curvatures.data(), directions.data(),
                                    operations.data(), classes.data(), centre_of.data(), origin, 1e-5, m, n) < 0) {
      std::printf(" a symmetry centre has left the place its site symmetry allows on the surface\n");
      run_fatal_stop();
    }
    // Equal on every node, so the check after the optimisation stops them all or none.
    last_failed = failed;
    return failed;
  };
  // The energy is taken over all n grid points even with symmetry; offsets and counts then fold
  // the derivatives onto the centre variables.
  const auto energy = [&](double* U, double* g, double* H) {
    prop_isogrid_energy(U, g, H, s.x.data(), s.frames.data(), s.curvatures.data(), sym ? offsets.data() : nullptr,
                        sym ? counts.data() : nullptr, p, n);
  };
  const auto move = [&](const double* dx) {
    prop_isogrid_move_points(v.x.data(), v.frames.data(), v.curvatures.data(), dx, sym ? classes.data() : nullptr,
                             v.n);
  };
  Vec H, V, lambda, g, g2, s2, dx, saved, best;
  if (run_state.master) {
    H.resize(static_cast<size_t>(M) * (M + 1) / 2);
    V.resize(static_cast<size_t>(M) * M);
    lambda.resize(M);
    g.resize(M);
    g2.resize(M);
    s2.resize(M);
    dx.resize(M);
    saved = best = v.x;
  }
  // Kept in step on all nodes, not just the master, because it decides whether the closing
  // collective projection takes place.
  bool projected = false;  // the frames belong to the current positions
  double U_best = 0.0;
  // With mc_cycles = 3, cycles 0 to 2 do Monte Carlo followed by Newton, and cycle 3 does Newton
  // alone from the best set. With mc_cycles = 0 there is a single Newton phase, and a negative
  // value skips the loop.
  for (int32_t cycle = 0; mc_cycles >= 0 && cycle <= mc_cycles; ++cycle) {
    // Monte Carlo phase.
    if (mc_steps >= 1 && cycle < mc_cycles) {
      double U0 = 0.0;
      for (int32_t k = 0; k < mc_steps; ++k) {
        const int32_t failed = project();
        projected = true;
        // A failure on the first step means that the starting points cannot be placed, so there is
        // no energy to compare with. Later failures merely reject the trial.
        if (failed > 0 && k == 0) break;
        if (run_state.master) {
          double U = 0.0;
          bool accept = false;
          if (failed == 0) {
            energy(&U, nullptr, nullptr);
            // Metropolis rule with e as the temperature in energy units: a lower energy is always
            // taken, a higher one with probability exp((U0 - U) / e). For a rise of 0.1 with e =
            // 0.1 that is about 0.37. The first step is accepted unconditionally and sets U0.
            accept = k == 0 || U < U0 || std::exp((U0 - U) / e) > vec_random_uniform(0);
          }
          std::printf(" step=%4d U=%16.10lf %c\n", k, failed == 0 ? U : U0, accept ? '+' : '-');
          if (accept) {
            U0 = U;
            // Positions are saved after the projection, so a rejected trial returns to points on
            // the surface.
            saved = v.x;
          } else {
            v.x = saved;
          }
          // Each variable gets a random tangent displacement between -0.1 and 0.1 bohr, which the
          // next projection brings back to the surface.
          for (int32_t q = 0; q < M; ++q) dx[q] = 0.1 * (2.0 * vec_random_uniform(0) - 1.0);
          move(dx.data());
        }
        projected = false;
      }
    }
    if (cycle == mc_cycles && cycle > 0) {
      if (run_state.master) v.x = best;
      projected = false;
    }
    // Newton phase: the iteration after the one whose step was within the
    // tolerance projects once more, prints its line with '*' and ends.
    int32_t converged = 0;
    double U = 0.0;
    for (int32_t t = 0; t < newton; ++t) {
      const int32_t failed = project();
      projected = true;
      if (failed > 0) break;
      double step = 0.0;
      if (run_state.master) {
        if (converged || mc_steps < 1) prop_print_points_with_atoms(mol, s.x.data(), n);
        std::fill(g.begin(), g.end(), 0.0);
        std::fill(H.begin(), H.end(), 0.0);
        U = 0.0;
        energy(&U, g.data(), H.data());
        if (M > 0) {  // centres on axes only: nothing to optimise
          // The rows of V become the eigenvectors. H needs no preserving, as it is cleared and
          // rebuilt in each iteration.
          la_jacobi_eigen(H.data(), V.data(), lambda.data(), M, 0);
          la_sort_eigenpairs(V.data(), lambda.data(), M, M, 5);
        }
        const double top = M > 0 ? std::fabs(lambda[M - 1]) : 0.0;
        const double hh = top > 0.0 ? lambda[0] / lambda[M - 1] : 0.0;
        // Directions with almost no curvature, such as a common rotation of all points on a
        // spherical surface, would give huge steps. Their eigenvalues are raised to a small
        // positive floor: with top = 50, both 0.001 and -0.001 become 0.005. Larger negative
        // eigenvalues keep their sign and are left to the trust-region step.
        for (double& l : lambda)
          if (std::fabs(l) < 1e-4 * top) l = 1e-4 * top;
        // The gradient is rotated into the eigenvector basis, where the Hessian is diagonal, and
        // the step found there is rotated back with the transpose further down.
        for (int32_t r = 0; r < M; ++r) {
          double w = 0.0;
          for (int32_t q = 0; q < M; ++q) w += V[static_cast<size_t>(r) * M + q] * g[q];
          g2[r] = w;
        }
        std::fill(s2.begin(), s2.end(), 0.0);
        // The step length is limited to 0.1. When top is 0 there is no usable curvature, or no
        // variable at all, and the zero step counts as converged.
        if (top > 0.0) la_trust_region_step(s2.data(), g2.data(), lambda.data(), nullptr, nullptr, 0.1, M);
        double gnorm = 0.0;
        for (int32_t q = 0; q < M; ++q) {
          double w = 0.0;
          for (int32_t r = 0; r < M; ++r) w += V[static_cast<size_t>(r) * M + q] * s2[r];
          dx[q] = w;
          gnorm += g[q] * g[q];
          step += w * w;
        }
        step = std::sqrt(step);
        std::printf(" It=%3d %c U=%16.10lf g=%14.10lf x=%12.10lf hh=%9.6lf\n", t, converged ? '*' : ' ', U,
                    std::sqrt(gnorm), step, hh);
        std::fflush(stdout);
      }
      // The flag is set on the master alone, so it is shared in each iteration before the test;
      // all nodes then leave the loop in the same pass.
      msg_transfer(&converged, 1, 1, 0, 'b');
      if (converged) break;
      if (run_state.master) {
        // The step is still applied when it is within the tolerance, which is why one more
        // projection follows before the loop ends.
        converged = step <= tolerance ? 1 : 0;
        move(dx.data());
      }
      projected = false;
    }
    // The first cycle always fills the best set; a later one replaces it when its value is lower
    // or equal.
    if (run_state.master && (cycle == 0 || U <= U_best)) {
      U_best = U;
      best = v.x;
    }
    if (cycle == mc_cycles) break;
    // The next Monte Carlo phase continues from its last accepted positions, not from the minimum
    // that Newton has just reached.
    if (run_state.master) v.x = saved;
    projected = false;
  }
  // A Newton phase that ran out of iterations has moved the points after the
  // last projection: put them back on the surface with fresh frames before
  // they are written.
  if (!projected && mc_cycles >= 0 && (newton > 0 || mc_steps > 0)) {
    project();
    projected = true;
  }
  // Points that are not on the surface are no grid.
  if (last_failed > 0) {
    if (run_state.master)
      std::printf("\n task ISOGRID: %d of the %d points cannot be placed on the surface of density %g (\"d\" of "
                  "\"$isogrid\"): the value must be one the density of the molecule takes, between 0 and its "
                  "largest value\n",
                  last_failed, v.n, d[0]);
    run_fatal_stop();
  }
  // Without any projection the points of a symmetric grid are still the
  // images of the centres as given.
  if (sym && !projected && run_state.master)
    for (int32_t i = 0; i < n; ++i) {
      double rel[3];
      for (int32_t q = 0; q < 3; ++q) rel[q] = c.x[3 * centre_of[i] + q] - origin[q];
      for (int32_t r = 0; r < 3; ++r)
        s.x[3 * i + r] = origin[r] + operations[9 * i + 3 * r] * rel[0] + operations[9 * i + 3 * r + 1] * rel[1] +
                         operations[9 * i + 3 * r + 2] * rel[2];
    }
  if (run_state.master) {
    // Kinds of points, sorted by kind.
    std::vector<std::vector<double>> prints(n);
    std::vector<int32_t> kind(n, -1);
    int32_t kinds = 0;
    for (int32_t k = 0; k < n; ++k) prints[k] = fingerprint(mol, s.x.data() + 3 * k);
    // Each point takes the kind of the first earlier point whose distances all agree within 100
    // times the tolerance (1e-5 bohr for 1e-7), otherwise a new number. Kinds are thus numbered in
    // order of first appearance.
    for (int32_t k = 0; k < n; ++k) {
      for (int32_t j = 0; j < k && kind[k] < 0; ++j) {
        bool same = true;
        for (size_t q = 0; q < prints[k].size() && same; ++q)
          same = std::fabs(prints[k][q] - prints[j][q]) <= 100.0 * tolerance;
        if (same) kind[k] = kind[j];
      }
      if (kind[k] < 0) kind[k] = kinds++;
    }
    // Selection sort by kind that moves position, frame and curvatures together; kinds 0 1 0 1
    // become 0 0 1 1. From here on the points no longer match centre_of and operations, so they
    // must not be regenerated from the centres afterwards.
    for (int32_t i = 0; i < n; ++i) {
      int32_t j = i;
      for (int32_t q = i + 1; q < n; ++q)
        if (kind[q] < kind[j]) j = q;
      if (j == i) continue;
      std::swap(kind[i], kind[j]);
      for (int32_t q = 0; q < 3; ++q) std::swap(s.x[3 * i + q], s.x[3 * j + q]);
      for (int32_t q = 0; q < 9; ++q) std::swap(s.frames[9 * i + q], s.frames[9 * j + q]);
      for (int32_t q = 0; q < 2; ++q) std::swap(s.curvatures[2 * i + q], s.curvatures[2 * j + q]);
    }
    std::printf(" k:\n");
    for (int32_t k = 0; k < n; ++k) std::printf(" %6d\n", kind[k]);
    prop_isogrid_print_distances(s.x.data(), n);
    // Layout in bytes: positions at 0, frames at 24n, curvatures at 96n, 112n in total. For n = 10
    // the parts start at 0, 240 and 960 and end at 1120. prop_write_isogrid_block reads the record
    // back in this order.
    rec_write(points, 0, s.x.data(), 24 * static_cast<int64_t>(n));
    rec_write(points, 24 * static_cast<int64_t>(n), s.frames.data(), 72 * static_cast<int64_t>(n));
    rec_write(points, 96 * static_cast<int64_t>(n), s.curvatures.data(), 16 * static_cast<int64_t>(n));
    if (sym) rec_write(centres, 0, c.x.data(), 24 * static_cast<int64_t>(m));
    std::fflush(stdout);
  }
  mem_release(mol);
  tim_section("isodensity", '+');
  tim_section("isodensity", 'r');
}

}  // namespace kelvane

namespace kelvane {

// Master only. Prints three blocks, each with its own line prefix: the input group with the final
// points, the atoms and points with frames and curvatures, and a `$molx` group with energy, atoms,
// points and normals. The points record must already hold all 14n numbers, which means after the
// optimisation.
void prop_write_isogrid_block(const char* molecule, const char* energy, const char* points, const char* centres,
                              const char* P1, const char* P2, const char* P3, const double* d, double p, int32_t n,
                              int32_t m) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  double E = 0.0;
  rec_read(energy, 0, &E, 8);
  Vec r(14 * static_cast<size_t>(n)), c(3 * static_cast<size_t>(m));
  rec_read(points, 0, r.data(), 8 * static_cast<int64_t>(r.size()));
  if (m > 0) rec_read(centres, 0, c.data(), 8 * static_cast<int64_t>(c.size()));
  const double* x = r.data();
  const double* frames = x + 3 * n;
  const double* kappa = frames + 9 * n;
  // Uses the keys that the task itself reads. No scale `s` is printed because the coordinates have
  // already been scaled, and the task's default of 1 leaves them as they are.
  std::printf("%s$isogrid\n", P1);
  std::printf("%s d=%12.10lf", P1, d[0]);
  if (d[1] != 0.0) std::printf(",%12.10lf\n", d[1]);
  else std::printf("\n");
  std::printf("%s p=%11.8lf\n%s n=%d\n%s r=\n", P1, p, P1, n, P1);
  for (int32_t k = 0; k < n; ++k) std::printf("%s %12.8lf %12.8lf %12.8lf\n", P1, x[3 * k], x[3 * k + 1], x[3 * k + 2]);
  if (m > 0) {
    std::printf("%s m=%d\n%s c=\n", P1, m, P1);
    for (int32_t k = 0; k < m; ++k) std::printf("%s %12.8lf %12.8lf %12.8lf\n", P1, c[3 * k], c[3 * k + 1], c[3 * k + 2]);
  }
  std::printf("%s$end\n%s\n", P1, P1);
  const int32_t N = mol->natom;
  std::printf("%s %2d %3d\n", P2, N, n);
  for (int32_t a = 0; a < N; ++a)
    std::printf("%s%3d %12.8lf %12.8lf %12.8lf\n", P2, mol->atomic_number[a], mol->xyz[3 * a], mol->xyz[3 * a + 1],
                mol->xyz[3 * a + 2]);
  for (int32_t k = 0; k < n; ++k) {
    const double* f = frames + 9 * k;
    // Four lines per point: the position, the two principal directions each followed by its
    // curvature, and the outward normal.
    std::printf("%s%12.8lf %12.8lf %12.8lf\n", P2, x[3 * k], x[3 * k + 1], x[3 * k + 2]);
    std::printf("%s%12.8lf %12.8lf %12.8lf  %11.8lf\n", P2, f[0], f[1], f[2], kappa[2 * k]);
    std::printf("%s%12.8lf %12.8lf %12.8lf  %11.8lf\n", P2, f[3], f[4], f[5], kappa[2 * k + 1]);
    std::printf("%s%12.8lf %12.8lf %12.8lf\n", P2, f[6], f[7], f[8]);
  }
  std::printf("%s$molx\n%s E=%13.10lf\n%s N=%d M=%d\n%s q=\n", P3, P3, E, P3, N, n, P3);
  for (int32_t a = 0; a < N; ++a) std::printf("%s %3d\n", P3, mol->atomic_number[a]);
  std::printf("%s r=\n", P3);
  for (int32_t a = 0; a < N; ++a)
    std::printf("%s %12.8lf %12.8lf %12.8lf\n", P3, mol->xyz[3 * a], mol->xyz[3 * a + 1], mol->xyz[3 * a + 2]);
  std::printf("%s x=\n", P3);
  for (int32_t k = 0; k < n; ++k) std::printf("%s %12.8lf %12.8lf %12.8lf\n", P3, x[3 * k], x[3 * k + 1], x[3 * k + 2]);
  std::printf("%s z=\n", P3);
  for (int32_t k = 0; k < n; ++k)
    std::printf("%s %11.8lf %11.8lf %11.8lf\n", P3, frames[9 * k + 6], frames[9 * k + 7], frames[9 * k + 8]);
  std::printf("%s$end\n", P3);
  std::fflush(stdout);
  mem_release(mol);
}

// Tests ahead of the task whether its records will fit in the record store. The master decides and
// broadcasts the answer, so that all nodes stop together.
void prop_isogrid_check_size() {
  int32_t n = -1, m = 0, fits = 1;
  double p = -2.0;
  if (run_state.master) {
    std::rewind(stdin);
    if (inp_read_group(stdin, "isogrid",
                       {{"d", 2, 2, nullptr},
                        {"p", 2, 1, &p},
                        {"e", 2, 1, nullptr},
                        {"iter", 1, 3, nullptr},
                        {"n", 1, 1, &n},
                        {"m", 1, 1, &m},
                        {"r", 2, 0, nullptr},
                        {"c", 2, 0, nullptr},
                        {"s", 2, 1, nullptr}}) != 0)
      run_fatal_stop();
    // The records "iso_r" and "iso_c" of the task (see below).
    const int64_t bytes = 8 * 14 * static_cast<int64_t>(n) + 24 * static_cast<int64_t>(m > 0 ? m : 1);
    const int64_t free_bytes = rec_free_space();
    // The conditions on p and n are those under which the task does any work; a grid that will not
    // be built is not held against the free space.
    if (p < 0.0 && n >= 1 && bytes > free_bytes) {
      fits = 0;
      std::printf("\n task ISOGRID: n=%d points need %lld MB of the record store, which has %lld MB free\n", n,
                  static_cast<long long>((bytes + 1048575) / 1048576), static_cast<long long>(free_bytes / 1048576));
      std::printf(" give fewer points with n= in group '$isogrid', or a larger store with disk= in group '$system' "
                  "(a negative number: MB in memory, a positive one: scratch files of 1 GiB)\n");
    }
  }
  msg_transfer(&fits, 1, 1, 0, 'b');
  if (!fits) run_fatal_stop();
}

// Reads the group, stores points and centres in temporary records, runs the optimisation on all
// nodes and prints the result. The group is read twice, since the coordinate buffers can be sized
// only once n and m are known.
void prop_isodensity_grid_task() {
  int32_t n = -1, m = 0, iter[3] = {256, 0, 0}, frep = 0;
  double d[2] = {0.0, 0.0}, p = -2.0, e = 0.0, scale = 1.0;
  if (run_state.master) {
    char theory[64] = {};
    rec_read("theory", 0, theory, sizeof theory);
    // Five bytes are compared, so the terminating zero counts and a longer name that merely starts
    // with FREP does not match.
    frep = std::memcmp(theory, "FREP", 5) == 0 ? 1 : 0;
    std::rewind(stdin);
    if (inp_read_group(stdin, "isogrid",
                       {{"d", 2, 2, d},
                        {"p", 2, 1, &p},
                        {"e", 2, 1, &e},
                        {"iter", 1, 3, iter},
                        {"n", 1, 1, &n},
                        {"m", 1, 1, &m},
                        {"r", 2, 0, nullptr},
                        {"c", 2, 0, nullptr},
                        {"s", 2, 1, &scale}}) != 0)
      run_fatal_stop();
    // A pair energy with p >= 0 would not push the points apart, so such input turns the task off
    // in the same way as an absent n.
    if (p >= 0.0) n = -1;
    // A density is never 0 or below: no point would lie on such a surface.
    if (n >= 1 && !(d[0] > 0.0)) {
      std::printf("\n task ISOGRID: d=%g: the isodensity value (\"d\" of \"$isogrid\") must be above 0\n", d[0]);
      run_fatal_stop();
    }
  }
  msg_transfer(&n, 1, 1, 0, 'b');
  if (n < 1) return;
  if (run_state.master) {
    if (m < 0) m = 0;
    // The points come first and the centres follow at 3n. The extra element keeps the centre
    // pointer on a real element when m is 0.
    Vec r(3 * static_cast<size_t>(n) + 3 * static_cast<size_t>(m) + 1, 0.0);
    scale = 1.0;
    std::rewind(stdin);
    inp_read_group(stdin, "isogrid",
                   {{"d", 2, 2, d},
                    {"p", 2, 1, &p},
                    {"e", 2, 1, &e},
                    {"iter", 1, 3, iter},
                    {"n", 1, 1, nullptr},
                    {"m", 1, 1, nullptr},
                    {"r", 2, 3 * n, r.data()},
                    {"c", 2, 3 * m, r.data() + 3 * n},
                    {"s", 2, 1, &scale}});
    // One scale serves points and centres alike; with s = 2 an input coordinate of 0.5 becomes 1.0
    // bohr.
    for (double& v : r) v *= scale;
    // The FREP search works with the square root of the given value: 0.04 is passed on as 0.2 and
    // squared again before the result is printed.
    if (frep) d[0] = std::sqrt(d[0]);
    // iter holds the Newton iterations, the Monte Carlo steps per cycle and the number of cycles.
    // Monte Carlo needs a positive e, which divides the energy difference, and at least one step;
    // otherwise the cycles are set to 0 and a single Newton phase remains.
    if (e <= 0.0) iter[1] = iter[2] = 0;
    else if (iter[1] < 1) iter[2] = 0;
    rec_allocate("iso_r", 8 * 14 * static_cast<int64_t>(n));
    rec_write("iso_r", 0, r.data(), 24 * static_cast<int64_t>(n));
    rec_allocate("iso_c", 8 * 3 * static_cast<int64_t>(m > 0 ? m : 1));
    if (m > 0) rec_write("iso_c", 0, r.data() + 3 * n, 24 * static_cast<int64_t>(m));
  }
  // Everything read so far exists on the master only. The optimisation branches on these values on
  // every node, so they must be shared before the call.
  msg_transfer(&frep, 1, 1, 0, 'b');
  msg_transfer(&m, 1, 1, 0, 'b');
  msg_transfer(d, 2, 2, 0, 'b');
  msg_transfer(&p, 1, 2, 0, 'b');
  msg_transfer(&e, 1, 2, 0, 'b');
  msg_transfer(iter, 3, 1, 0, 'b');
  prop_isogrid_optimize("Molecule", frep ? "frep" : "Basis", frep ? nullptr : "D", "iso_r", "iso_c", d, p, e, 1e-7,
                        1e-20, frep ? 0 : 1, n, m, iter[0], iter[1], iter[2]);
  if (run_state.master) {
    if (frep) d[0] *= d[0];
    prop_write_isogrid_block("Molecule", "Energy", "iso_r", "iso_c", "ig>", "mg>", "m>", d, p, n, m);
    // Released only after the block has been printed, because the block is read from these
    // records.
    rec_free("iso_c");
    rec_free("iso_r");
  }
}

// ------------------------------------------------------------------ symmetry-adapted grids
//
// The grid is the union of the orbits of a few centres under the point
// group of the molecule; only the centres move, and the points are
// regenerated from them.

int32_t prop_isogrid_symmetry_orbits(double* operations, double* directions, int32_t* centre_of, int32_t* classes,
                                     double* centres, double* origin, const double* atoms,
                                     const int32_t* atomic_number, double tolerance, int32_t natom, int32_t m,
                                     int32_t capacity) {
  // The group is found about the centroid of the atoms, which every
  // operation fixes; the operations act on positions relative to it.
  std::vector<double> p(atoms, atoms + 3 * static_cast<size_t>(natom));
  vec_centroid3(origin, p.data(), natom);
  vec_centroid3(nullptr, p.data(), natom);
  char letter = 0, suffix = 0;
  int32_t order = 0;
  double frames[6 * 9];
  const int32_t found =
      mol_sym_find_point_group(&letter, &order, &suffix, frames, p.data(), atomic_number, tolerance, natom, 20);
  if (found < 0) return -1;
  const char* name = mol_sym_symbol(letter, order, suffix);
  char symbol[16];
  std::snprintf(symbol, sizeof symbol, "%s", name);
  // The symbol was taken before this change, so the printed line names the group of the linear
  // molecule next to the operation count of the finite subgroup.
  if (order == -1) order = 2;  // linear molecules: the largest finite subgroup D2h or C2v
  double generators[27];
  int32_t frame_axes = 0, fixed_point = 0;
  const int32_t ng = mol_sym_generators(generators, &frame_axes, &fixed_point, letter, order, suffix);
  if (ng < 0) return -1;
  double standard[9 * kMaxOperations], ops[9 * kMaxOperations];
  const int32_t count = mol_sym_close_group(standard, generators, ng);
  if (count < 0) return -1;
  // The standard frame F takes molecule coordinates x to F x; an operation
  // R of the standard frame is F^T R F in the molecule's coordinates.
  const double* F = frames;
  // Each operation is carried over by summing F[a][i] R[a][b] F[b][j]. Rounding residues below
  // 1e-15 become exact zeros.
  for (int32_t o = 0; o < count; ++o) {
    const double* R = standard + 9 * o;
    double* out = ops + 9 * o;
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) {
        double s = 0.0;
        for (int32_t a = 0; a < 3; ++a)
          for (int32_t b = 0; b < 3; ++b) s += F[3 * a + i] * R[3 * a + b] * F[3 * b + j];
        out[3 * i + j] = std::fabs(s) < 1e-15 ? 0.0 : s;
      }
  }
  std::printf(" %s %d\n", symbol, count);
  double dirs[3 * kMaxOperations];
  int32_t kinds[kMaxOperations], class_of[kMaxOperations];
  int32_t class_kind[kMaxOperations + 2], class_size[kMaxOperations + 2], class_images[kMaxOperations + 2];
  const int32_t elements =
      mol_sym_classify_operations(dirs, ops, kinds, class_of, class_kind, class_size, class_images, count);
  if (elements < 0) return -1;

  int32_t total = 0;
  for (int32_t j = 0; j < m; ++j) {
    double q[3];
    for (int32_t c = 0; c < 3; ++c) q[c] = centres[3 * j + c] - origin[c];
    // A result of -2 marks the point that all operations fix, an index of 0 or more names the
    // symmetry element the centre lies on, and anything else is a general position. q is written
    // back to the centre below, so any change made to it here is kept.
    const int32_t e = mol_sym_snap_vector(q, dirs, kinds, elements, fixed_point, tolerance);
    double* u = directions + 3 * j;
    u[0] = u[1] = u[2] = 0.0;
    int32_t orbit = count;
    if (e == -2) {
      classes[j] = 0;
      orbit = 1;
    } else if (e >= 0) {
      // An axis gives class 1 and a mirror plane class 2; u is the unit vector along the axis or
      // normal to the plane. In C2v, with 4 operations, a centre on the axis yields 1 point, one
      // in a mirror plane 2 and a general one 4, so one of each gives n = 7.
      classes[j] = kinds[e] > 0 ? 1 : 2;
      const double norm = std::sqrt(dot3(dirs + 3 * e, dirs + 3 * e));
      for (int32_t c = 0; c < 3; ++c) u[c] = dirs[3 * e + c] / norm;
      orbit = class_images[class_of[e]];
    } else {
      classes[j] = 3;
    }
    for (int32_t c = 0; c < 3; ++c) centres[3 * j + c] = origin[c] + q[c];
    // The distinct images, in the order of the operations.
    const int32_t first = total;
    double images[3 * kMaxOperations];
    for (int32_t o = 0; o < count; ++o) {
      double* image = images + 3 * (total - first);
      // The image is written into the next unused slot and compared with those kept before it; a
      // duplicate is dropped simply by not advancing `total`, so the slot is overwritten next
      // time.
      apply3(image, ops + 9 * o, q);
      bool known = false;
      for (int32_t k = 0; k < total - first && !known; ++k) {
        const double d[3] = {image[0] - images[3 * k], image[1] - images[3 * k + 1], image[2] - images[3 * k + 2]};
        known = dot3(d, d) <= tolerance * tolerance;
      }
      if (known) continue;
      // Past the capacity nothing is stored but counting goes on, which lets the caller see and
      // report the true number of points.
      if (total < capacity) {
        std::memcpy(operations + 9 * total, ops + 9 * o, 72);
        centre_of[total] = j;
      }
      ++total;
    }
    // The number of distinct images must be the one the symmetry element predicts. A mismatch
    // means that the centre is too close to another element for its images to be told apart
    // reliably.
    if (total - first != orbit) return -1;
  }
  return total;
}

// First checks that each centre's normal agrees with its site symmetry and aligns the frames of
// mirror-plane centres in place, then builds all points from the centres. The caller's later moves
// rely on those aligned frames. Returns the number of variables, or -1 when a centre does not fit
// its site.
int32_t prop_isogrid_expand_centres(double* positions, double* frames, double* curvatures, int32_t* offsets,
                                    int32_t* counts, const double* centres, double* centre_frames,
                                    double* centre_curvatures, const double* directions, const double* operations,
                                    const int32_t* classes, const int32_t* centre_of, const double* origin,
                                    double tolerance, int32_t m, int32_t n) {
  for (int32_t j = 0; j < m; ++j) {
    double* f = centre_frames + 9 * j;
    const double* u = directions + 3 * j;
    const double* nn = f + 6;
    if (classes[j] == 0) return -1;
    // On an axis the normal must be parallel to it. One minus the cosine grows as half the square
    // of the angle, hence the squared tolerance: 1e-5 allows a deviation of 1e-10 in the cosine,
    // an angle of about 1.4e-5.
    if (classes[j] == 1 && std::fabs(std::fabs(dot3(nn, u)) - 1.0) > tolerance * tolerance) return -1;
    if (classes[j] != 2) continue;
    // In a mirror plane the surface normal has to lie in the plane, so its product with the plane
    // normal must vanish; this is linear in the angle and takes the plain tolerance.
    if (std::fabs(dot3(nn, u)) > tolerance) return -1;
    // The in-plane tangent w and the plane normal u become the principal
    // directions; Euler's formula gives their normal curvatures.
    double w[3];
    cross3(w, nn, u);
    const double* t1 = f;
    const double* t2 = f + 3;
    double* kappa = centre_curvatures + 2 * j;
    // Both curvatures are computed before the copies below, because t1 and t2 point into the frame
    // being overwritten. With curvatures -1 and -0.5 and w at 45 degrees to both directions, kw
    // and ku are each -0.75.
    const double a1 = dot3(t1, w), a2 = dot3(t2, w), b1 = dot3(t1, u), b2 = dot3(t2, u);
    const double kw = a1 * a1 * kappa[0] + a2 * a2 * kappa[1];
    const double ku = b1 * b1 * kappa[0] + b2 * b2 * kappa[1];
    std::memcpy(f, w, sizeof w);
    std::memcpy(f + 3, u, 24);
    kappa[0] = kw;
    kappa[1] = ku;
  }
  int32_t M = 0;
  std::vector<int32_t> own(static_cast<size_t>(m));
  for (int32_t j = 0; j < m; ++j) {
    own[j] = M;
    // Class 0 has already been turned away, so the difference is never negative. Classes 3, 1, 2
    // give offsets 0, 2, 2 and M = 3; the class 1 centre shares an offset but has a count of 0.
    M += classes[j] - 1;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = centre_of[i];
    const double* R = operations + 9 * i;
    double rel[3];
    for (int32_t c = 0; c < 3; ++c) rel[c] = centres[3 * j + c] - origin[c];
    // Positions are turned about the origin and shifted back, while the frame rows are directions
    // and are only turned. The curvatures are copied unchanged because a rigid operation does not
    // alter them.
    apply3(positions + 3 * i, R, rel);
    for (int32_t c = 0; c < 3; ++c) positions[3 * i + c] += origin[c];
    for (int32_t v = 0; v < 3; ++v) apply3(frames + 9 * i + 3 * v, R, centre_frames + 9 * j + 3 * v);
    curvatures[2 * i] = centre_curvatures[2 * j];
    curvatures[2 * i + 1] = centre_curvatures[2 * j + 1];
    counts[i] = classes[j] - 1;
    offsets[i] = own[j];
  }
  return M;
}

}  // namespace kelvane
