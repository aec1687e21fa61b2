/*
 * Supports the path tasks: it reads their settings from named records, prepares the first set of
 * points, runs the energy evaluations and prints the results. The master node does the record
 * access and printing of a path loop, while the opening transfer and the evaluations are entered
 * by every node. A loop calls begin_path_loop first, then starting_path once, and in each cycle
 * evaluate_path_loop_points before it works on "Path.E", "Path.G" and "Path.H". Symmetric matrices
 * are stored as packed lower triangles, row by row, indexed through tri().
 */
#include "geometry/paths/path_support.h"

#include <cstdarg>

#include <algorithm>

#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/print.h"
#include "molecule/internal_coordinate.h"
#include "molecule/output.h"
#include "linalg/packed.h"

namespace kelvane::paths {

void packed_times(double* y, const double* A, const double* x, int32_t n) {
  vec_matrix_vector(A, x, y, n, n, 0, 1.0, 0.0);
}

// The radius record is read as two values and the first is kept; v is then used again for the
// single trust value.
PathSettings read_path_settings() {
  PathSettings s;
  s.points = get<int32_t>("Opt.points");
  s.follow = get<int32_t>("Opt.follow");
  s.back = get<int32_t>("Opt.back");
  s.max_steps = get<int32_t>("Opt.MaxSteps");
  s.exact = get<int32_t>("Opt.exact");
  double v[2];
  get_array("Opt.radius", v, 2);
  s.radius = v[0];
  get_array("Opt.tolerance", s.tolerance, 2);
  get_array("Opt.trust", v, 1);
  s.trust = v[0];
  return s;
}

// Element (i, j) with j <= i sits at tri(i) + j, so (2, 1) is at 3 + 1 = 4. A diagonal element is
// multiplied by the square of its factor.
void packed_scale(double* A, const double* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[tri(i) + j] *= d[i] * d[j];
}

double max_atom_norm(const double* v, int32_t n3) {
  double m = 0.0;
  for (int32_t a = 0; a + 2 < n3; a += 3) m = std::fmax(m, norm(v + a, 3));
  return m;
}

// A missing "haveE" record counts as nothing given, because the flags start at zero. The Hessian
// is tested first, so at level 2 with neither result present the message asks for the Hessian.
void require_given_result(const char* task, int32_t level) {
  int32_t have[3] = {0, 0, 0};
  if (rec_exists("haveE")) rec_read("haveE", 0, have, sizeof have);
  if (level >= 2 && have[2] == 0)
    stop("\n %s: the starting structure needs its Hessian: give it with h= in group \"energy\"\n", task);
  if (level >= 1 && have[1] == 0)
    stop("\n %s: the starting structure needs its gradient: give it with g= in group \"energy\"\n", task);
}

// Gram-Schmidt over the weighted vectors. Each candidate is built in the next free slot of R and
// counted only if something is left of it, so a rejected one is overwritten by its successor. R
// needs room for as many vectors as opt_rigid_motion_vectors returns, not just for the final
// count.
int32_t weighted_rigid_motions(double* R, const double* xyz, const double* w, int32_t n3) {
  std::vector<double> rows(6 * static_cast<size_t>(n3), 0.0);
  const double* V = rows.data();
  const int32_t m = opt_rigid_motion_vectors(rows.data(), xyz, n3);
  // Carried into the weighted coordinates and made orthonormal again.
  int32_t count = 0;
  for (int32_t r = 0; r < m; ++r) {
    double* v = R + static_cast<int64_t>(count) * n3;
    for (int32_t i = 0; i < n3; ++i) v[i] = V[static_cast<int64_t>(r) * n3 + i] * w[i];
    for (int32_t q = 0; q < count; ++q) {
      const double* u = R + static_cast<int64_t>(q) * n3;
      const double c = dot(u, v, n3);
      for (int32_t i = 0; i < n3; ++i) v[i] -= c * u[i];
    }
    const double l = norm(v, n3);
    // A remainder this short depends on the vectors already kept, as a rotation about the axis of
    // a linear molecule does; dividing by its length would only amplify rounding noise.
    if (l < 1e-8) continue;
    for (int32_t i = 0; i < n3; ++i) v[i] /= l;
    ++count;
  }
  return count;
}

// R must hold orthonormal rows. The coefficients are taken from the untouched v before anything is
// subtracted, and entries of p6 from m on stay zero.
void remove_rigid_motions(double* v, const double* R, int32_t m, int32_t n3, double* p6) {
  for (int32_t r = 0; r < 6; ++r) p6[r] = 0.0;
  for (int32_t r = 0; r < m; ++r) p6[r] = dot(R + static_cast<int64_t>(r) * n3, v, n3);
  for (int32_t r = 0; r < m; ++r)
    for (int32_t i = 0; i < n3; ++i) v[i] -= p6[r] * R[static_cast<int64_t>(r) * n3 + i];
}

PathLoopSettings read_path_loop_settings() {
  PathLoopSettings s;
  s.M = get<int32_t>("Opt.points");
  s.massw = get<int32_t>("Opt.massw");
  s.maximize = get<int32_t>("Opt.maximize");
  // Eight bytes are the two int32 flags, first end and last end.
  rec_read("Opt.minimize", 0, s.minimize, 8);
  double tol[2];
  get_array("Opt.tolerance", tol, 2);
  s.tol = tol[0];
  get_array("Opt.trust", s.trust, 3);
  s.exact = get<int32_t>("Opt.exact");
  s.max_steps = get<int32_t>("Opt.MaxSteps");
  s.grid = rec_exists("grid") ? get<int32_t>("grid") : 0;
  return s;
}

// The structure stays in mol->xyz afterwards, and print_new_path relies on that for its coordinate
// table.
void print_point(Molecule* mol, const double* x, const char* prefix, int32_t cartesian) {
  std::copy(x, x + 3 * mol->natom, mol->xyz);
  mol_write_input_group(stdout, mol, prefix, cartesian);
}

void print_vector3(const char* title, const double* v, int32_t natom) {
  std::printf("%s\n", title);
  vec_print_matrix(v, 3, natom, 0);
}

// y must be H b for the H passed in. Then the new H b is y + a - y = a; for order 1 with H = 2, b
// = 1, y = 2, a = 3 the result is 2 + 9/3 - 4/2 = 3.
void secant_update(double* H, const double* a, const double* b, const double* y, int32_t n) {
  const double ab = dot(a, b, n), by = dot(b, y, n);
  const double scale = norm(a, n) * norm(b, n) + norm(b, n) * norm(y, n);
  // The limit is relative to the vector lengths. Written as negated comparisons, the tests also
  // skip the update when a product is not a number.
  if (!(std::fabs(ab) > 1e-14 * scale) || !(std::fabs(by) > 1e-14 * scale)) return;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) H[tri(i) + j] += a[i] * a[j] / ab - y[i] * y[j] / by;
}

void starting_path(double* X, const double* weights, const Molecule* mol, int32_t M, const char* task) {
  const int32_t n = 3 * mol->natom;
  const int32_t given = rec_exists("Path.N0") ? get<int32_t>("Path.N0") : 0;
  // Each structure is fitted onto its predecessor, which has already been fitted, so the order
  // must run upwards.
  if (given == M) {
    get_array("Path.X0", X, static_cast<int64_t>(M) * n);
    for (int32_t k = 1; k < M; ++k)
      path_superpose(X + static_cast<int64_t>(k - 1) * n, X + static_cast<int64_t>(k) * n, weights, mol->natom);
    return;
  }
  if (given < 2)
    stop("\n %s: a path needs two end structures (two $molecule groups) or one structure per point, %d given\n",
         task, given);
  std::printf("\n Interpolation between 2 Input Structures:\n");
  // Only the first and last given structures are used here: with 3 given and M = 7 they become
  // points 0 and 6, and the middle one is ignored.
  get_array("Path.X0", X, n, 0);
  get_array("Path.X0", X + static_cast<int64_t>(M - 1) * n, n, static_cast<int64_t>(given - 1) * n);
  const int32_t nk = rec_exists("Opt.NK") ? get<int32_t>("Opt.NK") : 0;
  std::vector<InternalCoordinate> K;
  if (nk >= 1) {
    // One entry more than nk, for the closing entry of kind 0 that ends the list.
    K.resize(static_cast<size_t>(nk) + 1);
    rec_read("Opt.K", 0, K.data(), 20 * static_cast<int64_t>(nk));
    K[nk] = {0, -1, -1, -1, -1};
  }
  path_interpolate(X, weights, mol->atomic_number, nk >= 1 ? K.data() : nullptr, n, M, nk);
}

// Other nodes get a null pointer and an untouched S, so they must take their values from head. The
// caller owns the returned molecule.
Molecule* begin_path_loop(PathLoopSettings* S, int32_t head[3], const char* task) {
  Molecule* mol = nullptr;
  if (run_state.master) {
    std::printf("\n ================================\n Minimum Energy Path Optimization\n"
                " ================================\n");
    *S = read_path_loop_settings();
    mol = mol_read(0, "Molecule");
    std::printf(" %3d atoms, %4d cartesian coordinates, %2d path points\n", mol->natom, 3 * mol->natom, S->M);
    if (S->M < 2) stop("\n %s: points=%d, a path needs at least its two end points\n", task, S->M);
    head[0] = S->M, head[1] = S->exact, head[2] = S->max_steps;
  }
  msg_transfer(head, 3, 1, 0, 'b');
  return mol;
}

// evaluate receives nothing but a level, so the geometry reaches it through the "Molecule" record
// and the results come back through "Energy", "Gradient" and "Hessian". It is called outside the
// master blocks because every node has to enter it.
void evaluate_path_loop_points(Molecule* mol, int32_t M, int32_t cycle, int32_t exact, int32_t adapt,
                               PathEvaluate evaluate) {
  const int32_t n = mol != nullptr ? 3 * mol->natom : 0;
  const int64_t nh = tri(n);
  for (int32_t j = 0; j < M; ++j) {
    if (run_state.master) {
      std::printf("\n\n Structure #%2d:\n\n", j);
      get_array("Path.X", mol->xyz, n, j * static_cast<int64_t>(n));
      mol_write("Molecule", mol);
      put<int32_t>("grid_adapt", adapt);
    }
    evaluate(exact ? 2 : 1);
    if (run_state.master) {
      const double e = get<double>("Energy");
      put_array("Path.E", &e, 1, j);
      Vec g(n);
      get_array("Gradient", g.data(), n);
      put_array("Path.G", g.data(), n, j * static_cast<int64_t>(n));
      if (exact) {
        Vec h(nh);
        get_array("Hessian", h.data(), nh);
        put_array("Path.H", h.data(), nh, j * nh);
      }
    }
    // Each point goes on from its own state of the previous cycle; the first
    // cycle starts every point from the one before.
    path_copy_point_state(j, cycle == 0 && j + 1 < M ? j : (j + 1) % M);
  }
}

void print_new_path(Molecule* mol, const double* X, int32_t M) {
  const int64_t n = 3 * static_cast<int64_t>(mol->natom);
  std::printf("\nmol> New Set of Structures:\n");
  for (int32_t j = 0; j < M; ++j) {
    print_point(mol, X + j * n, "mol>", 0);
    print_point(mol, X + j * n, "path>", 1);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
  }
}

// Both limits are inclusive, and a value that is not a number never counts as converged. The blank
// text is as wide as the converged mark, to keep the columns aligned.
bool print_path_convergence(double gradient, double displacement, double tol) {
  const char* yes = " (converged)";
  const char* no = "            ";
  std::printf(" gradient = %10.8lf%s displacement = %10.8lf%s\n", gradient, gradient <= tol ? yes : no, displacement,
              displacement <= tol ? yes : no);
  if (gradient <= tol && displacement <= tol) {
    std::printf("\n OPTIMIZATION CONVERGED!\n");
    return true;
  }
  return false;
}

}  // namespace kelvane::paths
