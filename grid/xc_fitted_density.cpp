// A fitted density and its gradient tabulated on every point of a grid.
#include "grid/grid_record.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Tabulates the density of a fitted expansion and its three gradient components as four doubles
// per grid point. The coefficients are broadcast first, the walk then fills the records of the
// points it visits, and a closing sum over the nodes completes the table. That sum relies on the
// table being zeroed before the walk, so that a point a node did not visit adds nothing.
void grid_fitted_density_on_grid(const Molecule* mol, Basis* fit, const Grid* grid,
                                 double* records, const double* coefficients,
                                 int32_t grid_selector) {
  tim_section("Numerical Integration", '-');
  // The slot is the reverse of the selector: nonzero reads slot 0 of the cutoffs and point counts,
  // zero reads slot 1.
  const int32_t sel = grid_selector ? 0 : 1;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, npoints = grid->npoints[sel];
  bas_compute_extents(fit, grid->cutoff[sel]);
  FittedWork work = fitted_take_work(fit, natoms, 4);
  bool vector_taken, output_taken;
  double* c = fitted_node_block(const_cast<double*>(coefficients), nfit, &vector_taken);
  msg_transfer(c, static_cast<int32_t>(nfit), 2, 0, 'b');
  double* out = fitted_node_block(records, 4 * npoints, &output_taken);
  vec_fill(out, 0.0, 4 * npoints);
  int64_t q = 0;
  fitted_energy_walk(mol->xyz, natoms, fit, grid, work, nullptr, grid_selector, 1,
                     [&](double, int32_t K, int64_t point) {
    grid_point_density_fitted(reinterpret_cast<XcPointDensity*>(out + 4 * point), c, work.values,
                              work.index, 4, K, 1);
  });
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < grid->shell_count[a]; ++j) q += fitted_shell_code(grid, a, j, grid_selector);
  msg_transfer(out, static_cast<int32_t>(4 * q), 2, 0, '+');
  if (output_taken) mem_release(out);
  if (vector_taken) mem_release(c);
  fitted_release_work(work);
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
