// Point weights of the fitted-density grids: quadrature weight times the
// partition weight of the point's own atom.
#include "grid/grid_basis_values.h"
#include "grid/grid_record.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Computes the weight of every point of the selected fitted grid, with the points of each shell
// dealt out over the nodes. The master's density is broadcast first, then each node walks the same
// atoms and shells, places a shell and partitions its share of the points. The shares land in
// zeroed arrays that a closing sum over the nodes completes. The running index q gives a point the
// same slot on every node, so the nodes must agree on the shell order and the shell sizes.
void grid_point_weights_fitted(const Molecule* mol, Basis* fit, const Grid* grid, double* weights,
                               double* coordinates, const double* atomic_density,
                               int32_t grid_selector) {
  tim_section("Numerical Integration", '-');
  const int32_t natoms = mol->natom;
  // A nonzero selector takes entry 0 of the grid's pairs, zero takes entry 1.
  const int32_t sel = grid_selector ? 0 : 1;
  const int64_t nfit = fit->nfunc;
  FittedWork work = fitted_take_work(fit, natoms, 1);
  bool density_taken;
  double* density = fitted_node_block(const_cast<double*>(atomic_density), nfit, &density_taken);
  msg_transfer(density, static_cast<int32_t>(nfit), 2, 0, 'b');
  bas_compute_extents(fit, grid->cutoff[sel]);
  fitted_partition_scales(work, fit, grid);

  int32_t want = run_state.master && coordinates ? 1 : 0;
  // Broadcast because the coordinate sum below needs all nodes, including those called without a
  // coordinate array.
  msg_transfer(&want, 1, 1, 0, 'b');
  const int64_t npoints = grid->npoints[sel];
  bool weights_taken, coordinates_taken = false;
  double* W = fitted_node_block(weights, npoints, &weights_taken);
  double* X = want ? fitted_node_block(coordinates, 3 * npoints, &coordinates_taken) : nullptr;
  vec_fill(W, 0.0, npoints);
  if (X) vec_fill(X, 0.0, 3 * npoints);

  const int32_t nodes = run_state.nodes, node = run_state.node;
  int64_t q = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < grid->shell_count[a]; ++j) {
      const int32_t code = grid->atom_codes[a][2 * j + sel];
      int32_t own;
      const int32_t n = fitted_place_shell(work, &own, fit, grid, mol->xyz, natoms, a, j, code);
      // With 4 nodes, node 1 takes points 1, 5, .. 301 of a 302-point shell.
      for (int32_t p = node; p < code; p += nodes) {
        const double* point = work.sphere + 3 * p;
        double w = work.sphere_weights[p];
        if (grid->partition >= 0)
          grid_basis_values(fit, point, work.list, work.values, work.index, work.offsets);
        fitted_partition_weight(&w, nullptr, nullptr, work, grid, mol->xyz, density, point, own,
                                n, 1, 0);
        W[q + p] = w;
        if (X)
          for (int c = 0; c < 3; ++c) X[3 * (q + p) + c] = point[c];
      }
      // Moves by the whole shell, not by this node's share.
      q += code;
    }
  msg_transfer(W, static_cast<int32_t>(q), 2, 0, '+');
  if (X) msg_transfer(X, static_cast<int32_t>(3 * q), 2, 0, '+');
  if (coordinates_taken) mem_release(X);
  if (weights_taken) mem_release(W);
  if (density_taken) mem_release(density);
  fitted_release_work(work);
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
