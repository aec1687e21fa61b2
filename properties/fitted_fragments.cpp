// Fitted atomic fragments of the density (CHARGE_F, CHARGE_B).
#include "properties/fitted_fragments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/radial_map.h"
#include "integrals/angular/solid_harmonics.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/atomic_fragments.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kTimer = "Atomic Fragments";
constexpr double kPi = 3.14159265358979323846;
// The same floor is given to the density evaluation and to the extents of the bases.
constexpr double kDensityFloor = 1e-20;
// Used both when the angular orders are adapted and when the final points are weighted, so the
// orders are tuned for the partition that is then integrated.
constexpr int32_t kCellSteps = 3;
// Number of points gathered before prop_laguerre_fit_objective does one matrix product. Its two
// work arrays take this many rows of n doubles each.
constexpr int32_t kPointBlock = 128;

using Vec = std::vector<double>;

// The 64-bit argument matters: for n = 70000 the result is 2450035000, which is beyond the int32_t
// range.
int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }

// The shells of the partitioned grid: radii and volume weights 4 pi r^2 w.
struct ShellGrid {
  Vec r, W;
  ShellGrid(int32_t n, double scale) : r(static_cast<size_t>(n)), W(static_cast<size_t>(n)) {
    for (int32_t s = 0; s < n; ++s) {
      double w;
      grid_radial_point_power(&r[s], &w, scale, 3, s, n);
      // The factor 4 pi r^2 enters here, once; the routines that take these volume weights
      // multiply by them as they stand.
      W[s] = 4 * kPi * r[s] * r[s] * w;
    }
  }
};

// This node's points with weights and densities.
struct NodePoints {
  // The arrays are allocated slightly longer than n points need, so a node that receives no points
  // still has valid pointers to pass on.
  int64_t n = 0;
  Vec xyz, w, rho;
};

// An (atom, shell) pair has the number A * shells + s, and each node takes a contiguous range of
// these numbers. The points must be placed before the density can be evaluated at them.
NodePoints node_points(const int32_t* orders, const double* atoms, const ShellGrid& grid, const double* D,
                       const Basis* basis, int32_t natoms) {
  const int32_t shells = static_cast<int32_t>(grid.r.size()), pairs = natoms * shells;
  int32_t first = 0, count = 0;
  prop_split_shells_over_nodes(&first, &count, orders, pairs);
  NodePoints g;
  for (int32_t p = first; p < first + count; ++p) g.n += orders[p];
  g.xyz.resize(static_cast<size_t>(3 * g.n + 3));
  g.w.resize(static_cast<size_t>(g.n + 1));
  g.rho.resize(static_cast<size_t>(g.n + 1));
  prop_place_partitioned_points(g.xyz.data(), g.w.data(), atoms, grid.r.data(), grid.W.data(), orders, first, count,
                                shells, natoms);
  prop_density_at_points(g.rho.data(), g.xyz.data(), D, basis, kDensityFloor, g.n);
  return g;
}

// Values of all functions of a basis at a point (kept ones only), with the
// list of all atoms.
struct BasisValues {
  // These buffers are reused: each call of at() overwrites values, index and offsets, so results
  // must be consumed before moving to the next point. The atom list is closed by -1.
  std::vector<int32_t> list, index, offsets;
  Vec values;
  explicit BasisValues(const Basis* basis)
      : list(static_cast<size_t>(basis->natom) + 1),
        index(static_cast<size_t>(basis->nfunc) + 1),
        offsets(static_cast<size_t>(basis->natom) + 1),
        values(static_cast<size_t>(basis->nfunc) + 1) {
    for (int32_t A = 0; A < basis->natom; ++A) list[A] = A;
    list[basis->natom] = -1;
  }
  // Returns the number m of kept functions. Entry k of values belongs to basis function index[k],
  // and the entries of atom A lie from offsets[A] up to, but not including, offsets[A + 1].
  int32_t at(const Basis* basis, const double* point) {
    return grid_basis_values(basis, point, list.data(), values.data(), index.data(), offsets.data());
  }
  // The bounds count kept entries, not basis functions. The range 0 to m gives the full model at
  // the point, while a pair of neighbouring offsets gives the part of one atom.
  double model(const double* c, int32_t first, int32_t last) const {
    double s = 0.0;
    for (int32_t k = first; k < last; ++k) s += c[index[k]] * values[k];
    return s;
  }
};

// The objective terms of one point: E, the gradient factor and the Hessian
// factor of the fitted value t against rho (w not included). information:
// the measure t - rho - rho ln(t / rho) where t > 1e-20 (t > 0 for the basis
// fit), the least squares weighted by 1/rho elsewhere.
struct PointTerms {
  // g and h are the first and second derivatives of e with respect to t. Multiplied by function
  // values they give the gradient and Hessian in the coefficients, since t is linear in them.
  double e, g, h;
};
// Needs rho > 0, which the callers ensure by skipping other points. For t = 0.5 and rho = 0.25 the
// terms are e = 0.125, g = 1 and h = 4.
PointTerms weighted_squares(double t, double rho) {
  return {(t - rho) * (t - rho) / (2 * rho), (t - rho) / rho, 1.0 / rho};
}
// Needs both t and rho positive. At t = rho the value and slope vanish and the curvature is 1 /
// rho, the same as for the weighted squares, so the two measures agree near the solution. At t = 2
// rho the slope is 0.5 and the curvature 1 / (4 rho).
PointTerms information_measure(double t, double rho) {
  return {t - rho - rho * std::log(t / rho), 1.0 - rho / t, rho / (t * t)};
}

void print_lines(const char* title, const double* values, int32_t rows, int32_t layout) {
  std::printf("%s\n", title);
  vec_print_matrix(values, rows, layout, 0);
}

// The pseudo-inverse of the packed Hessian H (destroyed) from its
// eigenvectors whose eigenvalues exceed `threshold` times the largest; the
// master prints "N0=", "h:" and "C:". All nodes; the result on the master.
void pseudo_inverse(double* inverse, double* H, int32_t n, double threshold) {
  const bool master = run_state.master != 0;
  Vec V(static_cast<size_t>(n) * n), e(static_cast<size_t>(n));
  // The code below relies on ascending eigenvalues: e[0] is taken as the smallest and e[n - 1] as
  // the largest.
  la_diagonalize(H, V.data(), e.data(), n);
  int32_t N0 = 0;
  if (master) {
    // Nearly dependent functions give tiny eigenvalues whose reciprocals would swamp the step.
    // With eigenvalues 1e-13, 1e-3 and 1 and a threshold of 1e-10, N0 becomes 1 and the first
    // direction is left out.
    const double limit = threshold * e[n - 1];
    if (!(e[0] > limit))
      while (N0 < n && e[N0] <= limit) ++N0;
    std::printf("N0=%d\n", N0);
    print_lines("h:", e.data(), 1, -n);
    print_lines("C:", V.data(), n, -n);
    for (int32_t k = N0; k < n; ++k) {
      // Each kept eigenvector is scaled by one over the square root of its eigenvalue, so the
      // product of the scaled vectors with themselves carries the full reciprocal.
      const double s = 1.0 / std::sqrt(std::fabs(e[k]));
      for (int32_t i = 0; i < n; ++i) V[static_cast<size_t>(k) * n + i] *= s;
    }
    std::fflush(stdout);
  }
  // The count is found on the master, but the multiplication below is entered by every node and
  // its dimension n - N0 must agree everywhere.
  msg_transfer(&N0, 1, 1, 0, 'b');
  // sum over k >= N0 of v_k v_k^T, the vectors as rows
  const double* kept = V.data() + static_cast<size_t>(N0) * n;
  la_matrix_multiply(kept, kept, inverse, n, n - N0, n, 1, -1, 0, 1.0, 0.0);
}

// step = -H+ gradient on the master; returns sqrt(|step . gradient|).
double newton_step(double* step, const double* inverse, const double* gradient, int32_t n) {
  // The returned norm weights the gradient by the inverse curvature. Half its square is the
  // decrease that the quadratic model predicts for this step, which makes it a convergence measure
  // tied to the objective itself.
  vec_matrix_vector(inverse, gradient, step, n, n, 0, -1.0, 0.0);
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += step[i] * gradient[i];
  return std::sqrt(std::fabs(s));
}

// The callers release basis and then mol; D frees itself.
struct Inputs {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Vec D;
};

Inputs read_inputs(const char* molecule, const char* basis, const char* density) {
  Inputs in;
  in.mol = mol_read(1, molecule);
  in.basis = bas_read(1, basis, in.mol);
  const int64_t N = in.basis->nfunc;
  in.D.resize(static_cast<size_t>(packed_size(N)));
  // The density record is read on the master and broadcast, because every node evaluates the
  // density at its own points.
  if (run_state.master) rec_read(density, 0, in.D.data(), 8 * static_cast<int64_t>(in.D.size()));
  msg_transfer(in.D.data(), static_cast<int32_t>(in.D.size()), 2, 0, 'b');
  bas_compute_extents(in.basis, kDensityFloor);
  return in;
}

// The grid of an analysis: adapted orders, this node's points, and the
// integrated density printed on the master.
NodePoints analysis_grid(const Inputs& in, const ShellGrid& grid) {
  const int32_t natoms = in.mol->natom, shells = static_cast<int32_t>(grid.r.size());
  std::vector<int32_t> orders(static_cast<size_t>(natoms) * shells);
  prop_adapt_angular_orders(orders.data(), in.mol->xyz, in.basis, grid.r.data(), grid.W.data(), shells, natoms,
                            1e-8);
  NodePoints g = node_points(orders.data(), in.mol->xyz, grid, in.D.data(), in.basis, natoms);
  double charge = 0.0;
  // The sum of weight times density approaches the number of electrons described by D as the grid
  // improves, so the printed charge shows the quality of the grid.
  for (int64_t p = 0; p < g.n; ++p) charge += g.w[p] * g.rho[p];
  msg_transfer(&charge, 1, 2, 0, '+');
  if (run_state.master) {
    std::printf(" charge=%15.12lf\n", charge);
    std::fflush(stdout);
  }
  return g;
}

void sum_on_master(double* values, int64_t n) {
  // the sums go in pieces that fit the transfer count
  constexpr int64_t kPiece = int64_t{1} << 28;
  // A piece has 2^28 = 268435456 values. The packed Hessian of 40000 functions has 800020000 and
  // is summed in three pieces. The nodes must call this with the same n, or the numbers of
  // transfers would differ.
  for (int64_t k = 0; k < n; k += kPiece)
    msg_transfer(values + k, static_cast<int32_t>(std::min(kPiece, n - k)), 2, 0, '+');
}

void run_f(const char* molecule, const char* basis, const char* density) {
  const bool master = run_state.master != 0;
  Inputs in = read_inputs(molecule, basis, density);
  const int32_t natoms = in.mol->natom;
  // The grid has to resolve the narrowest and most extended of the radial functions below, so it
  // is much finer than the 80 shells used in run_b.
  const ShellGrid grid(400, 300.0 / 17.0);
  const NodePoints g = analysis_grid(in, grid);

  constexpr int32_t L = 0, K = 200;
  constexpr double kExponent = 17.0;
  // With L = 0 and K = 200 each atom has 200 coefficients. Three atoms give n = 600 and a packed
  // Hessian of 180300 values.
  const int32_t per = (L + 1) * (L + 1) * K, n = natoms * per;
  Vec c(static_cast<size_t>(n), 0.0), gradient(c), step(c), d(c);
  Vec H(static_cast<size_t>(packed_size(n))), inverse(H);
  // The objective is called with mode 0, so it is quadratic in c. Starting from zero, the first
  // step already reaches the minimum within the kept directions, and later passes mainly confirm
  // it and remove rounding error.
  for (int32_t it = 0; it < 8; ++it) {
    double E = 0.0;
    // The objective adds to its output arrays, so they must be cleared in each iteration.
    std::fill(gradient.begin(), gradient.end(), 0.0);
    std::fill(H.begin(), H.end(), 0.0);
    prop_laguerre_fit_objective(&E, gradient.data(), H.data(), c.data(), in.mol->xyz, g.rho.data(), g.xyz.data(),
                                g.w.data(), kExponent, L, K, natoms, 0, g.n);
    msg_transfer(&E, 1, 2, 0, '+');
    sum_on_master(gradient.data(), n);
    sum_on_master(H.data(), packed_size(n));
    if (master) {
      std::printf(" E=%14.12lf\n", E);
      print_lines("g:", gradient.data(), n, -1);
      print_lines("H:", H.data(), n, 0);
      // Scaling to unit diagonal makes the eigenvalue cut depend on how alike the functions are
      // and not on their size. The factors in d must be applied again to the inverse before it
      // meets the unscaled gradient.
      vec_packed_unit_diagonal(H.data(), d.data(), n);
    }
    pseudo_inverse(inverse.data(), H.data(), n, 1e-10);
    int32_t converged = 0;
    if (master) {
      vec_packed_scale_by_vector(inverse.data(), d.data(), n);
      const double norm = newton_step(step.data(), inverse.data(), gradient.data(), n);
      converged = norm <= 1e-7 ? 1 : 0;
      std::printf(" It=%d E=%14.12lf g=%12.10lf\n", it, E, norm);
      // The step is applied even when the norm has met the limit, so the final c includes it.
      for (int32_t i = 0; i < n; ++i) c[i] += step[i];
      print_lines("c:", c.data(), per, natoms);
      std::fflush(stdout);
    }
    // c changes on the master alone, while the next objective needs it on every node. The flag is
    // sent too, so that the nodes leave the loop together.
    msg_transfer(c.data(), n, 2, 0, 'b');
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged != 0) break;
  }
  mem_release(in.basis);
  mem_release(in.mol);
}

// The dipole constraint of one CHARGE_B iteration on the master: the
// gradient gains B^T lambda so that the Newton step drives the linearised
// stockholder dipoles q + B step to zero.
void constrain_dipoles(double* gradient, const double* inverse, const double* q, const double* B, int32_t n,
                       int32_t natoms) {
  // With step = -H+ (g + B^T lambda), the condition q + B step = 0 becomes A lambda = q - B H+ g,
  // where A = B H+ B^T. The routine forms A, inverts it on its larger eigenvalues and adds B^T
  // lambda to the gradient.
  const int32_t m = 3 * natoms;
  Vec Y(static_cast<size_t>(m) * n), A(static_cast<size_t>(packed_size(m))), Z(static_cast<size_t>(m) * m),
      a(static_cast<size_t>(m)), q1(static_cast<size_t>(m)), lambda(static_cast<size_t>(m));
  // Y = B H+ is kept because it is needed twice: for A and for the dipole change of the
  // unconstrained step.
  la_multiply_blocked(B, inverse, Y.data(), m, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(Y.data(), B, A.data(), m, n, m, -1, 1, 0, 1.0, 0.0);
  print_lines("A:", A.data(), m, 0);
  la_eigen_symmetric(A.data(), Z.data(), a.data(), m);
  // Small eigenvalues belong to combinations of dipoles that the coefficients can hardly change.
  // Enforcing those would need huge multipliers, so the first K0 of them are left unconstrained.
  int32_t K0 = 0;
  const double limit = 1e-6 * a[m - 1];
  if (!(a[0] > limit))
    while (K0 < m && a[K0] <= limit) ++K0;
  std::printf("K0=%d\n", K0);
  print_lines("a:", a.data(), 1, -m);
  print_lines("Z:", Z.data(), m, -m);
  for (int32_t k = K0; k < m; ++k) {
    const double s = 1.0 / std::sqrt(std::fabs(a[k]));
    for (int32_t i = 0; i < m; ++i) Z[static_cast<size_t>(k) * m + i] *= s;
  }
  const double* kept = Z.data() + static_cast<size_t>(K0) * m;
  // A is reused here: from this point it holds the pseudo-inverse and no longer the matrix itself.
  la_multiply_blocked(kept, kept, A.data(), m, m - K0, m, 1, -1, 0, 1.0, 0.0);
  print_lines("A:", A.data(), m, 0);
  print_lines("q:", q, natoms, -3);
  for (int32_t i = 0; i < m; ++i) q1[i] = q[i];
  // q1 becomes q - Y g, the dipoles that the unconstrained step would leave. It must be formed
  // from the gradient before the multipliers are added to it below.
  vec_matrix_vector(Y.data(), gradient, q1.data(), m, n, -1, -1.0, 1.0);
  vec_matrix_vector(A.data(), q1.data(), lambda.data(), m, m, 0, 1.0, 0.0);
  vec_matrix_vector(B, lambda.data(), gradient, n, m, 1, 1.0, 1.0);
  print_lines("q1:", q1.data(), natoms, -3);
  print_lines("b:", lambda.data(), natoms, -3);
}

void run_b(const char* molecule, const char* basis, const char* fitting_basis, const char* density) {
  const bool master = run_state.master != 0;
  Inputs in = read_inputs(molecule, basis, density);
  const int32_t natoms = in.mol->natom;
  Basis* stages[3];
  // Truncation changes a basis in place, so each stage has its own copy; the third one stays
  // complete. The extents are computed after the truncation, for the functions that remain.
  for (int32_t k = 0; k < 3; ++k) stages[k] = bas_read(1, fitting_basis, in.mol);
  bas_truncate_basis(stages[0], 0);
  bas_truncate_basis(stages[1], 1);
  for (Basis* b : stages) bas_compute_extents(b, kDensityFloor);
  const ShellGrid grid(80, 7.0);
  const NodePoints g = analysis_grid(in, grid);

  // The stages share the grid and densities but nothing else. Each one starts from zero
  // coefficients and prints its own multipoles.
  for (int32_t stage = 0; stage < 3; ++stage) {
    const Basis* sb = stages[stage];
    const int32_t n = sb->nfunc, m = 3 * natoms;
    Vec c(static_cast<size_t>(n), 0.0), gradient(c), step(c);
    Vec H(static_cast<size_t>(packed_size(n))), inverse(H);
    Vec q(static_cast<size_t>(m)), B(static_cast<size_t>(m) * n);
    for (int32_t it = 0; it < 10; ++it) {
      msg_transfer(c.data(), n, 2, 0, 'b');
      double E = 0.0;
      std::fill(gradient.begin(), gradient.end(), 0.0);
      std::fill(H.begin(), H.end(), 0.0);
      // With c = 0 the model vanishes and the logarithm of the information measure has no value
      // there. The first iteration therefore solves the weighted least squares, and later ones
      // start from that fit.
      prop_basis_fit_objective(&E, gradient.data(), H.data(), c.data(), sb, g.rho.data(), g.xyz.data(),
                               g.w.data(), it > 0 ? 1 : 0, g.n);
      msg_transfer(&E, 1, 2, 0, '+');
      sum_on_master(gradient.data(), n);
      sum_on_master(H.data(), packed_size(n));
      // The constraint is left out of stage 0, whose basis is cut most. It also waits for the
      // second iteration, because without a positive model density there are no shares from which
      // dipoles could be formed.
      const bool constrained = stage > 0 && it > 0;
      if (constrained) {
        std::fill(q.begin(), q.end(), 0.0);
        std::fill(B.begin(), B.end(), 0.0);
        prop_fragment_dipoles_basis(q.data(), B.data(), c.data(), in.mol->xyz, sb, g.rho.data(), g.xyz.data(),
                                    g.w.data(), g.n);
        sum_on_master(q.data(), m);
        sum_on_master(B.data(), static_cast<int64_t>(m) * n);
      }
      pseudo_inverse(inverse.data(), H.data(), n, 1e-8);
      int32_t converged = 0;
      if (master) {
        // This must come before newton_step, since it changes the gradient. The step and the norm
        // tested for convergence then both include the constraint.
        if (constrained) constrain_dipoles(gradient.data(), inverse.data(), q.data(), B.data(), n, natoms);
        const double norm = newton_step(step.data(), inverse.data(), gradient.data(), n);
        converged = norm <= 1e-8 ? 1 : 0;
        std::printf(" It=%d E=%14.12lf g=%12.10lf\n", it, E, norm);
        for (int32_t i = 0; i < n; ++i) c[i] += step[i];
        print_lines("p:", c.data(), n, -1);
        std::fflush(stdout);
      }
      msg_transfer(&converged, 1, 1, 0, 'b');
      if (converged != 0) break;
    }
    // The last step was added on the master after the broadcast at the top of the loop, so c has
    // to be sent once more before the nodes compute multipoles.
    msg_transfer(c.data(), n, 2, 0, 'b');
    Vec multipoles(9 * static_cast<size_t>(natoms), 0.0);
    prop_fragment_multipoles_basis(multipoles.data(), c.data(), in.mol->xyz, sb, g.rho.data(), g.xyz.data(),
                                   g.w.data(), 2, g.n);
    sum_on_master(multipoles.data(), static_cast<int64_t>(multipoles.size()));
    if (master) {
      for (int32_t A = 0; A < natoms; ++A) {
        double* mA = multipoles.data() + 9 * static_cast<size_t>(A);
        // The sums count electrons as positive, so the sign is reversed and the nuclear charge
        // added to the first component. A population of 8.3 at a nucleus of charge 8 gives a net
        // charge of -0.3. The nucleus sits at the expansion centre and adds nothing to the higher
        // components.
        for (int32_t k = 0; k < 9; ++k) mA[k] = -mA[k];
        mA[0] += in.mol->charge[A];
      }
      prop_print_fragment_multipoles(in.mol->atomic_number, in.mol->xyz, multipoles.data(), 2, natoms);
    }
  }
  for (int32_t k = 2; k >= 0; --k) mem_release(stages[k]);
  mem_release(in.basis);
  mem_release(in.mol);
}

// Runs an analysis inside the timer section "Atomic Fragments".
template <class F>
void timed(F&& f) {
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  f();
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace

// For each pair in the range it integrates the square of every basis function over one shell,
// weighted by the atom's cell, and stores the largest result. Other entries of values are
// untouched, so a caller that sums over nodes must clear the array first.
void prop_shell_function_norms(double* values, const double* atoms, const Basis* basis, const double* radii,
                               const double* volume_weights, const int32_t* orders, int32_t shells,
                               int32_t natoms, int32_t first, int32_t count) {
  BasisValues bv(basis);
  Vec acc(static_cast<size_t>(basis->nfunc)), points, weights;
  for (int32_t pair = first; pair < first + count; ++pair) {
    // With 80 shells, pair 165 is shell 5 of atom 2, both counted from zero.
    const int32_t A = pair / shells, s = pair % shells, np = orders[pair];
    points.resize(3 * static_cast<size_t>(np));
    weights.resize(static_cast<size_t>(np));
    prop_place_shell_points(points.data(), weights.data(), atoms, radii, orders, pair, 1, shells, natoms);
    std::fill(acc.begin(), acc.end(), 0.0);
    for (int32_t k = 0; k < np; ++k) {
      double cell;
      grid_fuzzy_cell_weight(&cell, points.data() + 3 * k, atoms, kCellSteps, A, natoms);
      const double f = cell * weights[k] * volume_weights[s];
      const int32_t m = bv.at(basis, points.data() + 3 * k);
      // Functions not kept at a point contribute nothing, so the update runs over the kept entries
      // and uses index to find the accumulator.
      for (int32_t i = 0; i < m; ++i) acc[bv.index[i]] += f * bv.values[i] * bv.values[i];
    }
    double top = 0.0;
    for (double a : acc) top = std::max(top, a);
    values[pair] = top;
  }
}

// Each cycle compares the shell integrals at the present orders with those at raised orders and
// raises just the pairs that still differ too much. Shells where the functions vary little with
// direction thus keep few points. At most ten cycles are made.
void prop_adapt_angular_orders(int32_t* orders, const double* atoms, const Basis* basis, const double* radii,
                               const double* volume_weights, int32_t shells, int32_t natoms, double tolerance) {
  const int32_t pairs = natoms * shells;
  const bool master = run_state.master != 0;
  std::vector<int32_t> raised(static_cast<size_t>(pairs));
  Vec earlier(static_cast<size_t>(pairs)), values(static_cast<size_t>(pairs));
  // the values of this node's pairs at the given orders, summed over the nodes
  auto evaluate = [&](double* out, const int32_t* split_by, const int32_t* with) {
    // The work may be divided by one set of orders while another is evaluated. Each pair is
    // computed by the node owning it, the rest of out is zero, and the sum over nodes restores the
    // full array.
    int32_t first = 0, count = 0;
    prop_split_shells_over_nodes(&first, &count, split_by, pairs);
    std::fill(out, out + pairs, 0.0);
    prop_shell_function_norms(out, atoms, basis, radii, volume_weights, with, shells, natoms, first, count);
    msg_transfer(out, pairs, 2, 0, '+');
  };
  prop_raise_angular_orders(orders, nullptr, pairs);
  evaluate(earlier.data(), orders, orders);
  for (int32_t cycle = 0; cycle < 10; ++cycle) {
    // A nonzero return ends the adaptation, and the orders reached so far are used.
    if (prop_raise_angular_orders(raised.data(), orders, pairs) != 0) break;
    evaluate(values.data(), orders, raised.data());
    int32_t converged = 0;
    if (master) {
      double largest = 0.0;
      int64_t total = 0;
      for (int32_t p = 0; p < pairs; ++p) {
        largest = std::max(largest, std::fabs(earlier[p] - values[p]));
        total += orders[p];
      }
      // An atom has `shells` pairs, each off by at most `largest`, so this product bounds the
      // summed change per atom. The test for a single pair below uses the same scaling.
      const double g = shells * largest;
      std::printf(" Nw=%7lld g=%14.12lf\n", static_cast<long long>(total), g);
      std::fflush(stdout);
      converged = g <= tolerance ? 1 : 0;
      if (converged == 0)
        for (int32_t p = 0; p < pairs; ++p)
          if (shells * std::fabs(earlier[p] - values[p]) > tolerance) orders[p] = raised[p];
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged != 0) break;
    msg_transfer(orders, pairs, 1, 0, 'b');
    // The values at the raised orders become the reference. A pair that was not raised is
    // evaluated at the same raised order in the next cycle, so its difference vanishes and it
    // keeps its order.
    earlier.swap(values);
  }
}

void prop_place_partitioned_points(double* points, double* weights, const double* atoms, const double* radii,
                                   const double* volume_weights, const int32_t* orders, int32_t first,
                                   int32_t count, int32_t shells, int32_t natoms) {
  // The points are written pair after pair, and k below follows the same order. The final weight
  // is the product of the angular weight set here, the cell weight of the owning atom and the
  // volume weight of the shell.
  prop_place_shell_points(points, weights, atoms, radii, orders, first, count, shells, natoms);
  int64_t k = 0;
  for (int32_t pair = first; pair < first + count; ++pair) {
    const int32_t A = pair / shells, s = pair % shells;
    for (int32_t i = 0; i < orders[pair]; ++i, ++k) {
      double cell;
      grid_fuzzy_cell_weight(&cell, points + 3 * k, atoms, kCellSteps, A, natoms);
      weights[k] *= cell * volume_weights[s];
    }
  }
}

// The function (l, m, k) is stored at K (l^2 + m) + k, so values needs (L + 1)^2 K doubles. With K
// = 200, the entry for l = 1, m = 2, k = 5 is 605.
void prop_laguerre_functions_at_point(double* values, const double* point, const double* centre, double exponent,
                                      int32_t L, int32_t K) {
  double monomials[kPointMonomialsSize];
  monomials[0] = 0.0;
  for (int a = 0; a < 3; ++a) monomials[1 + a] = point[a] - centre[a];
  double S[100];
  ang_solid_harmonics(S, monomials, std::min(L, 9));
  const double r = std::sqrt(monomials[1] * monomials[1] + monomials[2] * monomials[2] +
                             monomials[3] * monomials[3]);
  const double x = 2 * exponent * r, e = std::exp(-exponent * r);
  // h holds (2 exponent)^(l + 3/2) / sqrt(4 pi) and gains one factor 2 exponent per l. The
  // matching power r^l comes with the solid harmonics.
  double h = std::sqrt(2 * exponent / (4 * kPi)) * 2 * exponent;  // h_0
  for (int32_t l = 0; l <= L; ++l) {
    const double a = 2 * l + 2;
    // e L_k(x) sqrt(k! / (k + a)!): the exponential carried in the
    // recurrence so that no factor overflows where it underflows
    double norm = 1.0;
    // The loop builds 1 / (2l + 2)!, the factor for k = 0 before the root. For l = 0 that is 1/2;
    // at k = 1 the update by 1 / (1 + 2) turns it into 1/6 = 1! / 3!.
    for (int32_t j = 2; j <= 2 * l + 2; ++j) norm /= j;
    norm = std::sqrt(norm);
    double* block = values + static_cast<int64_t>(K) * l * l;
    double previous = 0.0, current = e;
    for (int32_t k = 0; k < K; ++k) {
      if (k == 1) {
        previous = current;
        current = e * (1 + a - x);
      } else if (k > 1) {
        // Three-term recurrence in k, needing the two preceding polynomials. The case k = 1 is set
        // separately because it has just one predecessor.
        const double next = ((2 * k - 1 + a - x) * current - (k - 1 + a) * previous) / k;
        previous = current;
        current = next;
      }
      if (k > 0) norm *= std::sqrt(k / (k + a));
      const double radial = h * current * norm;
      for (int32_t m = 0; m < 2 * l + 1; ++m) block[static_cast<int64_t>(m) * K + k] = radial * S[l * l + m];
    }
    h *= 2 * exponent;
  }
}

// Adds this node's share to E, gradient and hessian without clearing them. A negative mode selects
// plain least squares, zero the weighted form, and a positive one the information measure where
// the model is large enough.
void prop_laguerre_fit_objective(double* E, double* gradient, double* hessian, const double* coefficients,
                                 const double* centres, const double* densities, const double* points,
                                 const double* weights, double exponent, int32_t L, int32_t K, int32_t natoms,
                                 int32_t mode, int64_t npoints) {
  const int32_t per = (L + 1) * (L + 1) * K, n = natoms * per;
  Vec phi(static_cast<size_t>(kPointBlock) * n), scaled(phi);
  double energy = 0.0;
  for (int64_t start = 0; start < npoints; start += kPointBlock) {
    int32_t rows = 0;
    for (int64_t p = start; p < std::min(npoints, start + kPointBlock); ++p) {
      const double rho = densities[p], w = weights[p];
      // Points without positive density are dropped, as both measures divide by rho. rows counts
      // the kept points, so the rows in phi and scaled stay contiguous.
      if (!(rho > 0.0)) continue;
      double* row = phi.data() + static_cast<size_t>(rows) * n;
      for (int32_t A = 0; A < natoms; ++A)
        prop_laguerre_functions_at_point(row + static_cast<int64_t>(A) * per, points + 3 * p, centres + 3 * A,
                                         exponent, L, K);
      double t = 0.0;
      for (int32_t i = 0; i < n; ++i) t += coefficients[i] * row[i];
      PointTerms terms;
      if (mode < 0) terms = {(t - rho) * (t - rho) / 2, t - rho, 1.0};
      else if (mode == 0 || !(t > 1e-20)) terms = weighted_squares(t, rho);
      else terms = information_measure(t, rho);
      energy += w * terms.e;
      double* out = scaled.data() + static_cast<size_t>(rows) * n;
      const double gw = w * terms.g, hw = w * terms.h;
      for (int32_t i = 0; i < n; ++i) {
        gradient[i] += gw * row[i];
        // The Hessian factor is put into one of the two copies, so the product of phi transposed
        // with scaled gives the sum of hw phi_i phi_j over the block.
        out[i] = hw * row[i];
      }
      ++rows;
    }
    // The last factor of 1 adds this block to what the Hessian already holds. The number of rows
    // can be below kPointBlock, at the end or after skipped points.
    if (rows > 0) la_multiply_blocked(phi.data(), scaled.data(), hessian, n, rows, n, 1, -1, 0, 1.0, 1.0);
  }
  *E += energy;
}

void prop_basis_fit_objective(double* E, double* gradient, double* hessian, const double* coefficients,
                              const Basis* basis, const double* densities, const double* points,
                              const double* weights, int32_t information, int64_t npoints) {
  BasisValues bv(basis);
  double energy = 0.0;
  for (int64_t p = 0; p < npoints; ++p) {
    const double rho = densities[p], w = weights[p];
    if (!(rho > 0.0)) continue;
    const int32_t m = bv.at(basis, points + 3 * p);
    // With no kept function the model is zero and the weighted squares reduce to rho / 2. This
    // part does not depend on the coefficients, but it keeps E complete.
    if (m == 0) {
      energy += w * rho / 2;
      continue;
    }
    const double s = bv.model(coefficients, 0, m);
    const PointTerms terms = information != 0 && s > 0.0 ? information_measure(s, rho) : weighted_squares(s, rho);
    energy += w * terms.e;
    const double gw = w * terms.g, hw = w * terms.h;
    for (int32_t a = 0; a < m; ++a) {
      const int64_t ia = bv.index[a];
      const double va = bv.values[a];
      gradient[ia] += gw * va;
      // Row ia of the packed lower triangle starts at ia (ia + 1) / 2, which is 6 for ia = 3. The
      // inner loop stops at b = a and relies on kept indices in ascending order, so that each
      // column stays within the row.
      double* row = hessian + ia * (ia + 1) / 2;
      const double ha = hw * va;
      for (int32_t b = 0; b <= a; ++b) row[bv.index[b]] += ha * bv.values[b];
    }
  }
  *E += energy;
}

namespace {

// The points where the fragments' sum t is positive: for every atom with a
// kept function there, visit(A, point, w rho, f_A, t, values).
template <class Visit>
void for_each_share(const double* coefficients, const Basis* basis, const double* densities, const double* points,
                    const double* weights, int64_t npoints, Visit&& visit) {
  const int32_t natoms = basis->natom;
  BasisValues bv(basis);
  Vec f(static_cast<size_t>(natoms));
  for (int64_t p = 0; p < npoints; ++p) {
    const double* P = points + 3 * p;
    if (bv.at(basis, P) == 0) continue;
    double t = 0.0;
    for (int32_t A = 0; A < natoms; ++A) {
      // A function belongs to the atom that carries it, so f[A] is the model restricted to that
      // atom's kept range, and t is the sum of these parts.
      f[A] = bv.model(coefficients, bv.offsets[A], bv.offsets[A + 1]);
      t += f[A];
    }
    // The share f_A / t has no meaning without a positive total, so such points contribute to
    // neither dipoles nor multipoles.
    if (!(t > 0.0)) continue;
    const double wr = weights[p] * densities[p];
    for (int32_t A = 0; A < natoms; ++A)
      if (bv.offsets[A + 1] > bv.offsets[A]) visit(A, P, wr, f[A], t, bv);
  }
}

}  // namespace

// Adds the electronic dipole of each fragment about its own nucleus, with electrons counted
// positive, to q. When derivatives is not null, it also adds the 3 natoms by n matrix that
// constrain_dipoles uses as B.
void prop_fragment_dipoles_basis(double* q, double* derivatives, const double* coefficients, const double* atoms,
                                 const Basis* basis, const double* densities, const double* points,
                                 const double* weights, int64_t npoints) {
  const int32_t n = basis->nfunc;
  for_each_share(coefficients, basis, densities, points, weights, npoints,
                 [&](int32_t A, const double* P, double wr, double fA, double t, const BasisValues& bv) {
                   const int32_t m = bv.offsets[basis->natom];
                   for (int32_t x = 0; x < 3; ++x) {
                     const double d = P[x] - atoms[3 * A + x];
                     q[3 * A + x] += wr * (fA / t) * d;
                     if (derivatives == nullptr) continue;
                     double* row = derivatives + (3 * static_cast<int64_t>(A) + x) * n;
                     // every kept function through t, A's own ones also through f_A
                     const double all = -wr * d * fA / (t * t), own = wr * d / t;
                     // This is the quotient rule for f_A / t. With wr d = 1, f_A = 1 and t = 2
                     // each kept function gets -0.25 times its value, and A's own functions gain a
                     // further 0.5, leaving 0.25.
                     for (int32_t k = 0; k < m; ++k) row[bv.index[k]] += all * bv.values[k];
                     for (int32_t k = bv.offsets[A]; k < bv.offsets[A + 1]; ++k)
                       row[bv.index[k]] += own * bv.values[k];
                   }
                 });
}

// Each atom has (L + 1)^2 components, nine for L = 2, with harmonics taken about its nucleus. The
// results are added to the array, so the caller clears it and then sums over the nodes.
void prop_fragment_multipoles_basis(double* multipoles, const double* coefficients, const double* atoms,
                                    const Basis* basis, const double* densities, const double* points,
                                    const double* weights, int32_t L, int64_t npoints) {
  const int32_t nc = (L + 1) * (L + 1);
  Vec S(static_cast<size_t>(nc));
  double monomials[kPointMonomialsSize];
  monomials[0] = 0.0;
  for_each_share(coefficients, basis, densities, points, weights, npoints,
                 [&](int32_t A, const double* P, double wr, double fA, double t, const BasisValues&) {
                   for (int a = 0; a < 3; ++a) monomials[1 + a] = P[a] - atoms[3 * A + a];
                   ang_solid_harmonics(S.data(), monomials, L);
                   // At one point the shares of all atoms add up to w rho, so the fragments divide
                   // the density without loss or double counting.
                   const double share = wr * fA / t;
                   for (int32_t c = 0; c < nc; ++c) multipoles[static_cast<int64_t>(A) * nc + c] += share * S[c];
                 });
}

// Every node must enter, because the density, the sums and the matrix inversions are shared
// through collective transfers.
void prop_atomic_fragments_f(const char* molecule, const char* basis, const char* density) {
  timed([&] { run_f(molecule, basis, density); });
}

// The fitting basis is read separately from the orbital basis: the latter serves the density and
// the grid, the former the fragments.
void prop_atomic_fragments_b(const char* molecule, const char* basis, const char* fitting_basis,
                             const char* density) {
  timed([&] { run_b(molecule, basis, fitting_basis, density); });
}

}  // namespace kelvane
