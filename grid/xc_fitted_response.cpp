// Responses of the fitted exchange-correlation potential to perturbed
// fitted densities (kernel and third-order), and the kernel as an explicit
// matrix over the fitting functions.
#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_record.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Applies the exchange-correlation kernel or the third-order kernel to perturbed fitted densities,
// and builds the kernel as a matrix. The two response entry points differ only in the order they
// hand to a common routine, which evaluates the functional at each ground density, applies its
// derivatives to the perturbed point records and projects the result back onto the fitting
// functions. The matrix routine does the same with single fitting functions as perturbations.
// Responses are summed over the nodes, whereas matrix rows belong to one node each and are
// collected on the master.
constexpr const char* kWhat = "exchange-correlation response with fitted densities";

// One point record (8 doubles) from a fit vector.
void point_record(double* record, const double* c, const FittedWork& work, int32_t h, int32_t K,
                  int32_t t) {
  // Fills entries 0 to 3 of the 8-double record and leaves the rest untouched.
  XcPointDensity d;
  grid_point_density_fitted(&d, c, work.values, work.index, h, K, t);
  record[0] = d.rho;
  record[1] = d.dx;
  record[2] = d.dy;
  record[3] = d.dz;
}

// Handles G ground densities with P perturbations each; perturbation k of ground density l is
// vector l * P + k. With P = 3, l = 1 and k = 2 that is vector 5. Both outputs need room for G * P
// vectors, also for a closed shell.
void response(const Molecule* mol, Basis* fit, const Grid* grid, const double* weights,
              const double* ground_alpha, const double* ground_beta, const double* perturbed_alpha,
              const double* perturbed_beta, double* out_alpha, double* out_beta,
              const FunctionalDescriptor* f, int32_t G, int32_t P, int32_t closed_shell,
              int32_t grid_selector, int32_t order) {
  fitted_require_gga(f, kWhat);
  tim_section("Numerical Integration", '-');
  const int32_t sel = grid_selector ? 0 : 1;
  bas_compute_extents(fit, grid->cutoff[sel]);
  const int32_t t = f->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, ng = G * nfit, np = int64_t{G} * P * nfit;
  const int32_t npoints = grid->npoints[sel];
  FittedWork work = fitted_take_work(fit, natoms, h);
  // Four arrays of P records with 8 doubles each: perturbed densities xa and xb, resulting
  // potentials ua and ub.
  double* records = mem_take<double>(32 * int64_t{P} + 8);
  double* xa = records;
  double* xb = xa + 8 * int64_t{P};
  double* ua = xb + 8 * int64_t{P};
  double* ub = ua + 8 * int64_t{P};

  // A null beta pointer falls back to alpha, so the broadcasts below have a source on the master.
  const double *GA = ground_alpha, *GB = ground_beta ? ground_beta : ground_alpha;
  const double *PA = perturbed_alpha, *PB = perturbed_beta ? perturbed_beta : perturbed_alpha;
  const double* W = weights;
  double *OA = out_alpha, *OB = out_beta;
  double* inputs = nullptr;
  double* own_weights = nullptr;
  if (!run_state.master) {
    // Two ground blocks of ng, then two perturbed and two output blocks of np, which gives 2 * ng
    // + 4 * np.
    inputs = mem_take<double>(2 * ng + 4 * np + 1);
    GA = inputs;
    GB = inputs + ng;
    PA = inputs + 2 * ng;
    PB = PA + np;
    OA = const_cast<double*>(PB) + np;
    OB = OA + np;
    own_weights = mem_take<double>(int64_t{npoints} + 1);
    W = own_weights;
  }
  msg_transfer(const_cast<double*>(GA), static_cast<int32_t>(ng), 2, 0, 'b');
  msg_transfer(const_cast<double*>(GB), static_cast<int32_t>(ng), 2, 0, 'b');
  msg_transfer(const_cast<double*>(PA), static_cast<int32_t>(np), 2, 0, 'b');
  msg_transfer(const_cast<double*>(PB), static_cast<int32_t>(np), 2, 0, 'b');
  // Outputs are cleared on the master too, so earlier contents of the caller's arrays are lost.
  vec_fill(OA, 0.0, np);
  vec_fill(OB, 0.0, np);
  // The finished point weights are an input here, one per grid point of the selected grid, and are
  // not recomputed from an atomic density.
  msg_transfer(const_cast<double*>(W), npoints, 2, 0, 'b');

  fitted_energy_walk(mol->xyz, natoms, fit, grid, work, W, grid_selector, t,
                     [&](double w, int32_t K, int64_t) {
    for (int32_t l = 0; l < G; ++l) {
      XcPointDensity da, db;
      // The ground density and the functional's derivatives are evaluated once per ground density
      // and shared by its P perturbations.
      grid_point_density_fitted(&da, GA + l * nfit, work.values, work.index, h, K, t);
      if (!closed_shell)
        grid_point_density_fitted(&db, GB + l * nfit, work.values, work.index, h, K, t);
      for (int32_t k = 0; k < P; ++k) {
        point_record(xa + 8 * k, PA + (int64_t{l} * P + k) * nfit, work, h, K, t);
        if (!closed_shell) point_record(xb + 8 * k, PB + (int64_t{l} * P + k) * nfit, work, h, K, t);
      }
      const double* xb_used = closed_shell ? xa : xb;
      double ex, ec, d1a[4], d1b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40],
          bbb[20];
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &da,
                  closed_shell ? &da : &db, f, order);
      // Order 2 contracts the second derivatives with the perturbed densities; order 3 uses the
      // third derivatives alone.
      if (order == 2)
        grid_apply_kernel_two_spin(ua, ub, xa, xb_used, aa, ab, bb, t, P);
      else
        grid_apply_third_order_kernel(aaa, aab, abb, bbb, xa, xb_used, ua, ub, t, P);
      for (int32_t k = 0; k < P; ++k) {
        const int64_t at = (int64_t{l} * P + k) * nfit;
        grid_point_vector_fitted(ua + 8 * k, w, OA + at, work.values, work.index, h, K, t);
        // ub is computed for a closed shell as well but not projected, since the beta output is
        // copied from alpha after the walk.
        if (!closed_shell)
          grid_point_vector_fitted(ub + 8 * k, w, OB + at, work.values, work.index, h, K, t);
      }
    }
  });
  // Has to come before the reductions, so that each node contributes its share to both outputs.
  if (closed_shell) vec_copy(OB, OA, np);
  msg_transfer(OA, static_cast<int32_t>(np), 2, 0, '+');
  msg_transfer(OB, static_cast<int32_t>(np), 2, 0, '+');
  if (own_weights) mem_release(own_weights);
  if (inputs) mem_release(inputs);
  mem_release(records);
  fitted_release_work(work);
  tim_section("Numerical Integration", '+');
}

}  // namespace

void grid_xc_kernel_response_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                    const double* weights, const double* ground_alpha,
                                    const double* ground_beta, const double* perturbed_alpha,
                                    const double* perturbed_beta, double* out_alpha,
                                    double* out_beta, const FunctionalDescriptor* functional,
                                    int32_t G, int32_t P, int32_t closed_shell,
                                    int32_t grid_selector) {
  response(mol, fit, grid, weights, ground_alpha, ground_beta, perturbed_alpha, perturbed_beta,
           out_alpha, out_beta, functional, G, P, closed_shell, grid_selector, 2);
}

void grid_xc_third_order_response_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                         const double* weights, const double* ground_alpha,
                                         const double* ground_beta,
                                         const double* perturbed_alpha,
                                         const double* perturbed_beta, double* out_alpha,
                                         double* out_beta, const FunctionalDescriptor* functional,
                                         int32_t G, int32_t P, int32_t closed_shell,
                                         int32_t grid_selector) {
  response(mol, fit, grid, weights, ground_alpha, ground_beta, perturbed_alpha, perturbed_beta,
           out_alpha, out_beta, functional, G, P, closed_shell, grid_selector, 3);
}

// Element (j, i) couples fitting functions j and i through the kernel. spin_block selects
// alpha-alpha, alpha-beta or beta-beta and is ignored for a closed shell. The matrix is written
// only on the master.
void grid_xc_kernel_matrix_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                  const double* alpha, const double* beta,
                                  const double* atomic_density, double* matrix,
                                  const FunctionalDescriptor* functional, int32_t spin_block,
                                  int32_t closed_shell) {
  fitted_require_gga(functional, "exchange-correlation kernel with fitted densities");
  if (!closed_shell && (spin_block < -1 || spin_block > 1)) {
    if (run_state.master)
      std::printf("\n exchange-correlation kernel with fitted densities: spin block %d is not "
                  "one of -1 (alpha-alpha), 0 (alpha-beta) or 1 (beta-beta)\n",
                  spin_block);
    run_fatal_stop();
  }
  tim_section("Ex. - Corr.  Response", '-');
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 4 : 1;
  const int32_t natoms = mol->natom;
  const int64_t n = fit->nfunc;
  const int32_t nodes = run_state.nodes, node = run_state.node;
  // The alpha-beta block is stored as a full n * n matrix, the others as a packed lower triangle
  // with row j starting at j * (j + 1) / 2.
  const bool square = !closed_shell && spin_block == 0;
  FittedWork work = fitted_take_work(fit, natoms, h);
  // One record of 8 doubles each for xa, xb, ua and ub.
  double* chi = mem_take<double>(32);
  double* xa = chi;
  double* xb = chi + 8;
  double* ua = chi + 16;
  double* ub = chi + 24;

  FittedInputs in = fitted_take_inputs(alpha, beta, atomic_density, nullptr, 1, n, 0);
  const double *A = in.alpha, *B = in.beta, *D = in.atomic;
  bas_compute_extents(fit, grid->cutoff[0]);
  fitted_partition_scales(work, fit, grid);

  // Rows: row j (owned by node j mod nodes) at rows[j].
  auto** rows = reinterpret_cast<double**>(mem_take<double>(n + 1));
  int64_t own_length = 0;
  // With n = 5 and 2 nodes, node 1 owns rows 1 and 3, in triangular form 2 + 4 = 6 doubles.
  for (int64_t j = node; j < n; j += nodes) own_length += square ? n : j + 1;
  double* own_rows = run_state.master ? matrix : mem_take<double>(own_length + 1);
  for (int64_t j = 0, at = 0; j < n; ++j) {
    rows[j] = nullptr;
    // The master points every row into matrix, including rows of other nodes, because it receives
    // those there later. Elsewhere rows not owned stay null and must not be touched.
    if (run_state.master) {
      rows[j] = matrix + (square ? j * n : j * (j + 1) / 2);
      vec_fill(rows[j], 0.0, square ? n : j + 1);
    } else if (j % nodes == node) {
      rows[j] = own_rows + at;
      at += square ? n : j + 1;
      vec_fill(rows[j], 0.0, square ? n : j + 1);
    }
  }

  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
      const int32_t code = grid->atom_codes[a][2 * s];
      int32_t own;
      const int32_t nl = fitted_place_shell(work, &own, fit, grid, mol->xyz, natoms, a, s, code);
      // Every node runs over all points, since the work is divided by rows. Splitting the points
      // as well would leave the rows incomplete, as nothing sums them afterwards.
      for (int32_t p = 0; p < code; ++p) {
        const double* point = work.sphere + 3 * p;
        const int32_t K = fitted_point_values(work, fit, point, t);
        double w = work.sphere_weights[p];
        fitted_partition_weight(&w, nullptr, nullptr, work, grid, mol->xyz, D, point, own, nl, h,
                                0);
        XcPointDensity da, db;
        grid_point_density_fitted(&da, A, work.values, work.index, h, K, t);
        if (!closed_shell) grid_point_density_fitted(&db, B, work.values, work.index, h, K, t);
        double ex, ec, d1a[4], d1b[4], aa[10], ab[16], bb[10];
        xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &da,
                    closed_shell ? &da : &db, functional, 2);
        for (int32_t i = 0; i < K; ++i) {
          const int32_t j = work.index[i];
          // Skips rows of other nodes, whose pointers are null off the master.
          if (j % nodes != node) continue;
          const double* v = work.values + static_cast<int64_t>(i) * h;
          // Function j acts as a unit perturbation of one spin: alpha for a closed shell or block
          // -1, otherwise beta. Both records are cleared first, so the other spin stays zero.
          double* x = closed_shell || spin_block == -1 ? xa : xb;
          vec_fill(xa, 0.0, 8);
          vec_fill(xb, 0.0, 8);
          for (int c = 0; c < h; ++c) x[c] = v[c];
          // In a closed shell both spins are perturbed alike, so ua holds the sum of the same-spin
          // and mixed responses.
          if (closed_shell)
            for (int c = 0; c < h; ++c) xb[c] = v[c];
          grid_apply_kernel_two_spin(ua, ub, xa, xb, aa, ab, bb, t, 1);
          // For block 0 beta is perturbed and the alpha potential read, so rows run over beta
          // functions and columns over alpha.
          const double* u = !closed_shell && spin_block == 1 ? ub : ua;
          // The triangular case relies on work.index being ascending: stopping at i + 1 keeps the
          // columns at or below j, inside a row of length j + 1. With indices 2, 5, 9 and i = 1,
          // row 5 receives columns 2 and 5.
          grid_point_vector_fitted(u, w, rows[j], work.values, work.index, h, square ? K : i + 1, t);
        }
      }
    }
  // Rows of the other nodes to the master, in row order.
  if (nodes > 1)
    for (int64_t j = 0; j < n; ++j) {
      const int32_t owner = static_cast<int32_t>(j % nodes);
      // Node 0 is the master and its rows are already in place. The others walk the rows in the
      // same ascending order, so sends and receives pair up; with 3 nodes the transfers are rows
      // 1, 2, 4, 5 and so on.
      if (owner == 0) continue;
      const int32_t length = static_cast<int32_t>(square ? n : j + 1);
      if (node == owner) msg_transfer(rows[j], length, 2, 0, 's');
      if (run_state.master) msg_transfer(rows[j], length, 2, owner, 'r');
    }
  // On the master own_rows is the caller's matrix and must not be released.
  if (!run_state.master) mem_release(own_rows);
  mem_release(rows);
  if (in.own) mem_release(in.own);
  mem_release(chi);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  Response", '+');
}

}  // namespace kelvane
