// Critical points and plots of the density.
#include "properties/density_topology.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "grid/grid_basis_values.h"
#include "linalg/eigen.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Evaluates a density with its first and second derivatives, searches for the points where its
// gradient vanishes, and tabulates it on a grid. The density is either a vector of fit
// coefficients (mode 1) or a packed matrix (mode 2); both forms fill the same DensityPointValues,
// so one Newton search serves both. Each evaluation first needs the list of atoms that reach the
// point, then the basis values, then the contraction. The two drivers set up a DensityGrid, share
// the grid points among the nodes and print on the master.
constexpr double kAngstromPerBohr = 0.529177249;
constexpr double kExtentThreshold = 1e-20;
constexpr int32_t kValues = 10;  // value, x, y, z, xx, yy, zz, xy, xz, yz

// Packed position of (a, b) in the order xx, xy, yy, xz, yz, zz, and of the
// same second derivative among the values of a function.
constexpr int kPacked[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
// Translates between the two orders: the pair (2, 1), yz, is value 9 of a function and element 4
// of the packed Hessian. Both tables are symmetric, so the order of a and b does not matter.
constexpr int kValueOf[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};

// Atoms whose extent reaches the point, ended by -1.
void atoms_reaching(int32_t* list, const Basis* basis, const double* point) {
  // atom_extent is compared with a squared distance, so no root is taken. The list must hold natom
  // + 1 entries, because the end mark is needed even when all atoms reach the point.
  int32_t m = 0;
  for (int32_t A = 0; A < basis->natom; ++A) {
    const double* R = basis->xyz + 3 * static_cast<int64_t>(A);
    const double dx = point[0] - R[0], dy = point[1] - R[1], dz = point[2] - R[2];
    if (dx * dx + dy * dy + dz * dz <= basis->atom_extent[A]) list[m++] = A;
  }
  list[m] = -1;
}

// Work storage for the values of one point.
struct PointScratch {
  // Sized for the case that every atom and function reaches the point, so one object can serve any
  // number of points of the same basis.
  std::vector<int32_t> list, offsets, index;
  std::vector<double> values;
  explicit PointScratch(const Basis* b)
      : list(static_cast<size_t>(b->natom) + 1), offsets(static_cast<size_t>(b->natom) + 1),
        index(static_cast<size_t>(b->nfunc) + 1), values(static_cast<size_t>(kValues) * b->nfunc + 1) {}
  // Reads the atom list as it stands: atoms_reaching has to fill it beforehand. The result is the
  // number of functions with values, and index gives their numbers in the basis.
  int32_t evaluate(const Basis* b, const double* x) {
    return grid_basis_values_d2(b, x, list.data(), values.data(), index.data(), offsets.data());
  }
};

void fitted_derivatives(DensityPointValues* out, const double* c, const double* values, const int32_t* index,
                        int32_t count) {
  double s[kValues] = {};
  for (int32_t p = 0; p < count; ++p) {
    // The density is linear in the coefficients here, so the value and all nine derivatives are
    // the same weighted sum over the functions.
    const double cp = c[index[p]];
    const double* v = values + static_cast<int64_t>(kValues) * p;
    for (int k = 0; k < kValues; ++k) s[k] += cp * v[k];
  }
  out->rho = s[0];
  for (int a = 0; a < 3; ++a) out->gradient[a] = s[1 + a];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b) out->hessian[kPacked[a][b]] = s[kValueOf[a][b]];
  // The linear form has no pair sum that would give t; it is set so that the structure is always
  // filled completely.
  out->t = 0.0;
}

void matrix_derivatives(DensityPointValues* out, const double* D, const double* values, const int32_t* index,
                        int32_t count) {
  prop_density_derivatives_matrix(&out->rho, out->gradient, out->hessian, &out->t, D, values, index, count);
}

// The Newton iteration of both density forms; `evaluate` gives rho, the
// gradient and the Hessian at a point from the atoms of the start's list.
template <class Evaluate>
int32_t newton_search(Evaluate evaluate, double* point, double* density, double* hessian, double tolerance,
                      double step_limit) {
  // The start is kept because the total displacement is limited as well as the single step. The
  // caller's atom list belongs to this start, and the limit bounds how far the search can move
  // away from it.
  const double start[3] = {point[0], point[1], point[2]};
  bool converged = false;
  int32_t steps = 0;
  for (;;) {
    DensityPointValues v;
    evaluate(point, &v);
    *density = v.rho;
    std::memcpy(hessian, v.hessian, sizeof v.hessian);
    // Success is reported one evaluation after the last step, so that density and hessian belong
    // to the final point and not to the one before it.
    if (converged) return 1;
    if (v.rho <= 0.0) return 0;
    double H[6], V[9], e[3];
    // The diagonalisation gets a copy; the caller's hessian was filled above and stays as
    // evaluated.
    std::memcpy(H, v.hessian, sizeof H);
    la_jacobi_eigen(H, V, e, 3, 0);
    // The step divides by each eigenvalue, so a flat direction ends the search as a failure.
    if (e[0] == 0.0 || e[1] == 0.0 || e[2] == 0.0) return 0;
    double s[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const double* vk = V + 3 * k;
      // Builds the Newton step H^-1 g from the eigenvectors, which are the rows of V: the gradient
      // along each one divided by its eigenvalue. A component of 0.02 with eigenvalue 0.4 gives
      // 0.05. Negative eigenvalues are used as they are, so maxima and saddle points are found as
      // well as minima.
      const double c = (vk[0] * v.gradient[0] + vk[1] * v.gradient[1] + vk[2] * v.gradient[2]) / e[k];
      for (int a = 0; a < 3; ++a) s[a] += c * vk[a];
    }
    const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    // Checked before the point moves. After a failure further on, point holds the last iterate and
    // no longer the start.
    if (length > step_limit) return 0;
    double moved = 0.0;
    for (int a = 0; a < 3; ++a) {
      point[a] -= s[a];
      moved += (point[a] - start[a]) * (point[a] - start[a]);
    }
    if (moved > step_limit * step_limit) return 0;
    ++steps;
    // The step just taken is judged, not the gradient. Sixteen steps are allowed; if the sixteenth
    // is short enough, the loop still runs once more to evaluate the final point.
    converged = length <= tolerance;
    if (steps == 16 && !converged) return 0;
  }
}

// The density of a run: the sum of the two coefficient vectors (mode 1) or
// the packed matrix (mode 2), read on the master and broadcast.
std::vector<double> read_density(const char* first, const char* second, const Basis* b, int32_t mode) {
  // The length follows from the mode: with 10 functions, 10 coefficients in mode 1 and 55 packed
  // elements in mode 2. The second record is used in mode 1 alone, and only when it is named.
  const int64_t N = b->nfunc, length = mode == 1 ? N : N * (N + 1) / 2;
  std::vector<double> d(static_cast<size_t>(length));
  if (run_state.master) {
    rec_read(first, 0, d.data(), 8 * length);
    if (mode == 1 && second != nullptr) {
      std::vector<double> other(static_cast<size_t>(length));
      rec_read(second, 0, other.data(), 8 * length);
      for (int64_t k = 0; k < length; ++k) d[k] += other[k];
    }
  }
  msg_transfer(d.data(), static_cast<int32_t>(length), 2, 0, 'b');
  return d;
}

// The molecule, basis (extents 1e-20), density and the regular grid of step
// h along the principal box of a search (2 bohr added to every half-length)
// or of a plot (one atom: the line from the origin to 8 bohr; 2 bohr added
// to the half-lengths above 0), for the duration of one timer section.
struct DensityGrid {
  // The object owns the molecule, the basis and the timer section, so the references and pointers
  // that the drivers take from it hold only while it is alive.
  const char* timer;
  Molecule* mol;
  Basis* bas;
  std::vector<double> density;
  double h, c[3] = {0, 0, 0}, e[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, L[3] = {0, 0, 0};
  int32_t n[3];
  DensityGrid(const char* section, const char* molecule, const char* basis, const char* first, const char* second,
              int32_t mode, double step, bool plot)
      : timer(section), h(step) {
    tim_section(timer, '0');
    tim_section(timer, '-');
    mol = mol_read(1, molecule);
    bas = bas_read(1, basis, mol);
    bas_compute_extents(bas, kExtentThreshold);
    density = read_density(first, second, bas, mode);
    // A single atom has no extent to set the plot range, so the line along x is fixed, with centre
    // and axes left at their defaults.
    if (plot && mol->natom < 2) L[0] = 8.0;
    if (run_state.master && (!plot || mol->natom >= 2)) {
      prop_principal_box(mol->xyz, c, e, L, mol->natom);
      // A search pads every direction, so even a single atom gets a box of half-length 2. In a
      // plot, a half-length of exactly 0 stays 0, and that direction has the one grid plane at
      // index 0.
      for (double& l : L)
        if (!plot || l > 0.0) l += 2.0;
    }
    msg_transfer(c, 3, 2, 0, 'b');
    msg_transfer(e, 9, 2, 0, 'b');
    msg_transfer(L, 3, 2, 0, 'b');
    // The grid runs from -n to n in each direction. A half-length of 2 with step 0.1 gives n = 20,
    // that is 41 points.
    for (int k = 0; k < 3; ++k) n[k] = static_cast<int32_t>(L[k] / h);
  }
  ~DensityGrid() {
    // The basis was read after the molecule and is released before it.
    mem_release(bas);
    mem_release(mol);
    tim_section(timer, '+');
    tim_section(timer, 'r');
  }
  // A copy would release the same memory and close the same timer section a second time.
  DensityGrid(const DensityGrid&) = delete;
  DensityGrid& operator=(const DensityGrid&) = delete;
};

bool near_any(const std::vector<double>& points, const double* x, double limit2) {
  // Each point takes ten doubles, of which the first three are the position. limit2 is a squared
  // distance: the callers' 1e-12 means 1e-6 bohr.
  for (size_t p = 0; p < points.size(); p += 10) {
    const double dx = points[p] - x[0], dy = points[p + 1] - x[1], dz = points[p + 2] - x[2];
    if (dx * dx + dy * dy + dz * dz <= limit2) return true;
  }
  return false;
}

void print_atom_line(int32_t Z, const double* r) {
  std::printf(" %3d %12.8lf %12.8lf %12.8lf\n", Z, r[0] * kAngstromPerBohr, r[1] * kAngstromPerBohr,
              r[2] * kAngstromPerBohr);
}

}  // namespace

void prop_principal_box(const double* coordinates, double* centre, double* axes, double* half, int32_t natoms) {
  // The plain mean of the positions; all atoms weigh the same here and in the tensor below, so the
  // axes follow the shape of the molecule and not its masses. With no atoms everything stays at
  // zero.
  double c[3] = {0, 0, 0};
  for (int32_t A = 0; A < natoms; ++A)
    for (int a = 0; a < 3; ++a) c[a] += coordinates[3 * A + a];
  if (natoms > 0)
    for (double& ca : c) ca /= natoms;
  double I[6] = {0, 0, 0, 0, 0, 0};
  for (int32_t A = 0; A < natoms; ++A) {
    const double d[3] = {coordinates[3 * A] - c[0], coordinates[3 * A + 1] - c[1], coordinates[3 * A + 2] - c[2]};
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b <= a; ++b) I[kPacked[a][b]] += (a == b ? d2 : 0.0) - d[a] * d[b];
  }
  double e[3];
  la_jacobi_eigen(I, axes, e, 3, 0);
  // Starting at zero loses nothing: the projections are taken from the mean position, so they lie
  // on both sides of zero or are all zero.
  double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  for (int32_t A = 0; A < natoms; ++A) {
    const double d[3] = {coordinates[3 * A] - c[0], coordinates[3 * A + 1] - c[1], coordinates[3 * A + 2] - c[2]};
    for (int k = 0; k < 3; ++k) {
      const double p = d[0] * axes[3 * k] + d[1] * axes[3 * k + 1] + d[2] * axes[3 * k + 2];
      if (p < low[k]) low[k] = p;
      if (p > high[k]) high[k] = p;
    }
  }
  for (int a = 0; a < 3; ++a) centre[a] = c[a];
  for (int k = 0; k < 3; ++k) {
    half[k] = (high[k] - low[k]) / 2;
    const double mid = (high[k] + low[k]) / 2;
    // Moves the centre from the mean to the middle of the extent. Projections -1, -1 and 2 give
    // half = 1.5 and mid = 0.5, so the box reaches from -1 to 2 along that axis.
    for (int a = 0; a < 3; ++a) centre[a] += mid * axes[3 * k + a];
  }
}

void prop_density_derivatives_matrix(double* density, double* gradient, double* hessian, double* t, const double* D,
                                     const double* values, const int32_t* function_indices, int32_t count) {
  // C[q] = D d_q chi for q = value, x, y, z over the listed functions, each
  // stored element of the packed rows serving both of its positions
  std::vector<double> C(4 * static_cast<size_t>(count), 0.0);
  for (int32_t p = 0; p < count; ++p) {
    // The indices must be ascending: row holds columns 0 to ip only, and the inner loop reads it
    // at the indices of all earlier functions.
    const int64_t ip = function_indices[p];
    const double* row = D + ip * (ip + 1) / 2;
    const double* vp = values + static_cast<int64_t>(kValues) * p;
    for (int q = 0; q < 4; ++q) {
      double* Cq = C.data() + static_cast<size_t>(q) * count;
      double s = 0.0;
      for (int32_t r = 0; r < p; ++r) {
        const double Dpr = row[function_indices[r]];
        s += Dpr * values[static_cast<int64_t>(kValues) * r + q];
        Cq[r] += Dpr * vp[q];
      }
      // The diagonal element is added once, outside the loop that serves two positions per
      // element.
      Cq[p] += s + row[ip] * vp[q];
    }
  }
  double rho = 0.0, g[3] = {0, 0, 0}, H[6] = {0, 0, 0, 0, 0, 0}, tt = 0.0;
  for (int32_t p = 0; p < count; ++p) {
    const double* vp = values + static_cast<int64_t>(kValues) * p;
    // One function with value 0.5, x derivative 0.2 and D = 2 gives C = 1.0 for the value and 0.4
    // for x. Then rho = 0.5 * 1.0 = 0.5, the gradient is 2 * 0.2 * 1.0 = 0.4 and t = 0.2 * 0.4 =
    // 0.08.
    const double c0 = C[p];
    rho += vp[0] * c0;
    for (int a = 0; a < 3; ++a) {
      g[a] += vp[1 + a] * c0;
      const double ca = C[static_cast<size_t>(1 + a) * count + p];
      tt += vp[1 + a] * ca;
      // The product rule gives four terms; as D is symmetric they are equal in pairs, so two are
      // summed here and the factor 2 follows at the end. rho and t have no such factor.
      for (int b = 0; b <= a; ++b) H[kPacked[a][b]] += vp[kValueOf[a][b]] * c0 + vp[1 + b] * ca;
    }
  }
  *density = rho;
  for (int a = 0; a < 3; ++a) gradient[a] = 2.0 * g[a];
  for (int k = 0; k < 6; ++k) hessian[k] = 2.0 * H[k];
  if (t != nullptr) *t = tt;
}

void prop_density_at_point_fitted(const Basis* basis, const double* coefficients, const double* point,
                                  DensityPointValues* out) {
  PointScratch s(basis);
  atoms_reaching(s.list.data(), basis, point);
  const int32_t m = s.evaluate(basis, point);
  fitted_derivatives(out, coefficients, s.values.data(), s.index.data(), m);
}

void prop_density_at_point_matrix(const Basis* basis, const double* D, const double* point,
                                  DensityPointValues* out) {
  PointScratch s(basis);
  atoms_reaching(s.list.data(), basis, point);
  const int32_t m = s.evaluate(basis, point);
  matrix_derivatives(out, D, s.values.data(), s.index.data(), m);
}

int32_t prop_find_critical_point_fitted(const Basis* basis, const double* coefficients, double* point,
                                        double* density, double* hessian, double tolerance, double step_limit) {
  PointScratch s(basis);
  // The atom list is made once, for the start, and kept through all steps; the same set of
  // functions is then used in each evaluation and the density stays smooth along the search.
  atoms_reaching(s.list.data(), basis, point);
  return newton_search(
      [&](const double* x, DensityPointValues* v) {
        const int32_t m = s.evaluate(basis, x);
        fitted_derivatives(v, coefficients, s.values.data(), s.index.data(), m);
      },
      point, density, hessian, tolerance, step_limit);
}

int32_t prop_find_critical_point_matrix(const Basis* basis, const double* D, double* point, double* density,
                                        double* hessian, double tolerance, double step_limit) {
  PointScratch s(basis);
  atoms_reaching(s.list.data(), basis, point);
  return newton_search(
      [&](const double* x, DensityPointValues* v) {
        const int32_t m = s.evaluate(basis, x);
        matrix_derivatives(v, D, s.values.data(), s.index.data(), m);
      },
      point, density, hessian, tolerance, step_limit);
}

void prop_density_critical_points(const char* molecule, const char* basis, const char* first, const char* second,
                                  int32_t mode) {
  const bool master = run_state.master != 0;
  DensityGrid grid("Density", molecule, basis, first, second, mode, 0.1, false);
  const Molecule* mol = grid.mol;
  const Basis* bas = grid.bas;
  const std::vector<double>& d = grid.density;
  const double h = grid.h, *c = grid.c, *e = grid.e;
  const int32_t natoms = mol->natom, nx = grid.n[0], ny = grid.n[1], nz = grid.n[2];
  if (master) std::printf("\n Critical Points of the Density\n nx=%d, ny=%d, nz=%d\n", nx, ny, nz);

  // ten doubles per point: position, density, packed Hessian; grows as needed
  std::vector<double> points;
  points.reserve(10 * (27 * static_cast<size_t>(natoms) * natoms + 1000));
  int64_t counter = 0;
  for (int32_t k = -nz; k <= nz; ++k) {
    for (int32_t j = -ny; j <= ny; ++j)
      for (int32_t i = -nx; i <= nx; ++i, ++counter) {
        // Grid points are dealt out in turn: of 4 nodes, node 1 takes points 1, 5, 9 and so on.
        // Neighbouring points go to different nodes, which spreads the costly regions.
        if (counter % run_state.nodes != run_state.node) continue;
        double x[3], rho, H[6];
        for (int a = 0; a < 3; ++a) x[a] = c[a] + h * (i * e[a] + j * e[3 + a] + k * e[6 + a]);
        // A point inside the box is at most about 0.087 bohr from a grid point of step 0.1, well
        // within the limit of 0.2. Several starts can thus end at the same critical point, and the
        // repeats are dropped below.
        const int32_t ok = mode == 1 ? prop_find_critical_point_fitted(bas, d.data(), x, &rho, H, 1e-6, 0.2)
                                     : prop_find_critical_point_matrix(bas, d.data(), x, &rho, H, 1e-6, 0.2);
        if (ok == 0 || near_any(points, x, 1e-12)) continue;
        points.insert(points.end(), {x[0], x[1], x[2], rho, H[0], H[1], H[2], H[3], H[4], H[5]});
      }
    if (master) {
      std::printf(".");
      std::fflush(stdout);
    }
  }
  int32_t count = static_cast<int32_t>(points.size() / 10);
  if (master) std::printf("\n Np=%d\n", count);
  // The nodes are served one after the other. The count travels first, and both sides skip the
  // second message when it is zero, so sends and receives stay matched.
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    if (master) {
      int32_t received = 0;
      msg_transfer(&received, 1, 1, node, 'r');
      std::vector<double> theirs(10 * static_cast<size_t>(received));
      if (received > 0) msg_transfer(theirs.data(), 10 * received, 2, node, 'r');
      for (int32_t p = 0; p < received; ++p) {
        const double* q = theirs.data() + 10 * static_cast<size_t>(p);
        // Each node has removed its own repeats, but two nodes can find the same point, so the
        // test is needed again for the merged list.
        if (!near_any(points, q, 1e-12)) points.insert(points.end(), q, q + 10);
      }
      std::printf(" Np=%d\n", static_cast<int32_t>(points.size() / 10));
    } else if (node == run_state.node) {
      msg_transfer(&count, 1, 1, 0, 's');
      if (count > 0) msg_transfer(points.data(), 10 * count, 2, 0, 's');
    }
  }
  if (master) {
    std::vector<double> kept;
    for (size_t p = 0; p < points.size(); p += 10) {
      bool on_nucleus = false;
      for (int32_t A = 0; A < natoms && !on_nucleus; ++A) {
        const double dx = points[p] - mol->xyz[3 * A], dy = points[p + 1] - mol->xyz[3 * A + 1],
                     dz = points[p + 2] - mol->xyz[3 * A + 2];
        // Points within 0.1 bohr of a nucleus are taken as the peak of that atom and left out of
        // the listing.
        on_nucleus = dx * dx + dy * dy + dz * dz <= 0.1 * 0.1;
      }
      if (!on_nucleus) kept.insert(kept.end(), points.begin() + p, points.begin() + p + 10);
    }
    std::printf(" Np=%d\n", static_cast<int32_t>(kept.size() / 10));
    for (size_t p = 0; p < kept.size(); p += 10) {
      double H[6], V[9], ev[3];
      // The Hessian starts at the fifth double of a point, behind the position and density. The
      // signs of the eigenvalues tell the kind of point: three negative ones mean a maximum, two
      // negative and one positive a saddle.
      std::memcpy(H, kept.data() + p + 4, sizeof H);
      la_jacobi_eigen(H, V, ev, 3, 0);
      std::printf(" r=%10.6lf,%10.6lf,%10.6lf f=%8.6lf h=%8.5lf,%8.5lf,%8.5lf\n", kept[p] * kAngstromPerBohr,
                  kept[p + 1] * kAngstromPerBohr, kept[p + 2] * kAngstromPerBohr, kept[p + 3], ev[0], ev[1], ev[2]);
    }
    std::printf(" Atomic Coordinates:\n");
    for (int32_t A = 0; A < natoms; ++A) print_atom_line(mol->atomic_number[A], mol->xyz + 3 * A);
    for (size_t p = 0; p < kept.size(); p += 10) print_atom_line(0, kept.data() + p);
    std::printf(" #\n");
    std::fflush(stdout);
  }
}

void prop_density_plot(const char* molecule, const char* basis, const char* first, const char* second,
                       int32_t mode) {
  const bool master = run_state.master != 0;
  DensityGrid grid("plot", molecule, basis, first, second, mode, 0.005, true);
  const Basis* bas = grid.bas;
  const std::vector<double>& d = grid.density;
  const double h = grid.h, *c = grid.c, *e = grid.e;
  const int32_t natoms = grid.mol->natom, nx = grid.n[0], ny = grid.n[1], nz = grid.n[2];
  if (master) {
    std::printf("\n DeNSiTy PLoT:\nf># nx=%d ny=%d nz=%d nf=%d\n", nx, ny, nz, 5);
    std::fflush(stdout);
  }
  const int64_t width = 2 * static_cast<int64_t>(nx) + 1, rows = 2 * static_cast<int64_t>(ny) + 1;
  std::vector<double> plane(static_cast<size_t>(5 * width * rows));
  for (int32_t k = -nz; k <= nz; ++k) {
    // Each node fills its own points and the planes are summed afterwards, so the others must hold
    // zero there, not values from the previous plane.
    std::fill(plane.begin(), plane.end(), 0.0);
    for (int32_t j = -ny; j <= ny; ++j)
      for (int32_t i = -nx; i <= nx; ++i) {
        // Shifting by nx keeps the remainder from going negative; with a plain i, the points left
        // of the centre would match no node but 0.
        if ((nx + i) % run_state.nodes != run_state.node) continue;
        double x[3];
        for (int a = 0; a < 3; ++a) x[a] = c[a] + h * (i * e[a] + j * e[3 + a] + k * e[6 + a]);
        DensityPointValues v;
        if (mode == 1) prop_density_at_point_fitted(bas, d.data(), x, &v);
        else prop_density_at_point_matrix(bas, d.data(), x, &v);
        const double* g = v.gradient;
        const double* H = v.hessian;
        const double g2 = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
        // H times the gradient, written out for the packed order xx, xy, yy, xz, yz, zz.
        const double Hg[3] = {H[0] * g[0] + H[1] * g[1] + H[3] * g[2], H[1] * g[0] + H[2] * g[1] + H[4] * g[2],
                              H[3] * g[0] + H[4] * g[1] + H[5] * g[2]};
        double* out = plane.data() + 5 * ((j + ny) * width + (i + nx));
        out[0] = v.rho;
        // The powers of rho cancel the length scale: when the density is contracted uniformly by a
        // factor s, rho grows as s^3 and its gradient as s^4, so the ratio with rho^(4/3) does not
        // change. The same holds for the exponents 5/3 and 13/3 below.
        out[1] = std::sqrt(g2) * std::pow(v.rho, -1.3333333333333333);
        // Elements 0, 2 and 5 are the diagonal of the packed Hessian, so their sum is the
        // Laplacian.
        out[2] = (H[0] + H[2] + H[5]) * std::pow(v.rho, -1.6666666666666667);
        out[3] = (g[0] * Hg[0] + g[1] * Hg[1] + g[2] * Hg[2]) * std::pow(v.rho, -4.333333333333333);
        // The small constant keeps the division defined where t or rho is zero. A matrix with a
        // single function gives 4 up to that constant: a gradient of 0.4, t = 0.08 and rho = 0.5
        // make 0.16 / 0.04.
        out[4] = g2 / (v.t * v.rho + 1e-30);
      }
    msg_transfer(plane.data(), static_cast<int32_t>(plane.size()), 2, 0, '+');
    if (master) {
      for (int32_t j = -ny; j <= ny; ++j)
        for (int32_t i = -nx; i <= nx; ++i) {
          // For one atom the negative half of the line is computed but not printed, which leaves
          // the points from 0 to 8 bohr.
          if (i < 0 && natoms == 1) continue;
          const double* out = plane.data() + 5 * ((j + ny) * width + (i + nx));
          std::printf("f>");
          for (int q = 0; q < 5; ++q) std::printf(" %14.7e", out[q]);
          std::printf("\n");
        }
    }
  }
  if (master) std::fflush(stdout);
}

}  // namespace kelvane
