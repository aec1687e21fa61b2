// The grid side of the fitted-density Kohn-Sham codes. A descriptor without
// exchange and correlation terms integrates nothing: zero energies and
// potentials, the grid left as it is.
#include "dft/kohn_sham/ks_xc.h"

#include <cstdio>

#include "dft/functional.h"
#include "dft/grid_record.h"
#include "dft/grid_sphere.h"
#include "dft/xc_fitted.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

bool ks_xc_is_empty(const FunctionalDescriptor& f) { return f.exchange_kind == 0 && f.correlation_kind == 0; }

void ks_grid_adapt(const Molecule* mol, Basis*, Grid* grid, const double*, const double*, const double*,
                   const FunctionalDescriptor&, int32_t, int32_t) {
  // The adaptive construction is not part of this build yet: the shells keep
  // the angular codes they have; the atom frames follow the geometry and the
  // point counts the codes.
  grid->npoints[0] = grid->npoints[1] = 0;
  for (int32_t a = 0, shell = 0; a < grid->natoms; ++a) {
    grid_atom_frame(grid->frame + 9 * a, mol->xyz, a, mol->natom);
    grid->atom_points[2 * a] = grid->atom_points[2 * a + 1] = 0;
    for (int32_t j = 0; j < grid->shell_count[a]; ++j, ++shell)
      for (int32_t k = 0; k < 2; ++k) grid->atom_points[2 * a + k] += grid->codes[2 * shell + k];
    grid->npoints[0] += grid->atom_points[2 * a];
    grid->npoints[1] += grid->atom_points[2 * a + 1];
  }
}

void ks_grid_weights(const Molecule* mol, Basis* fit, Grid* grid, double* weights, const double* atomic,
                     int32_t selector) {
  grid_point_weights_fitted(mol, fit, grid, weights, nullptr, atomic, selector);
}

void ks_xc_energy_potential(const Molecule* mol, Basis* fit, Grid* grid, const double* weights, const double* ca,
                            const double* cb, double* wa, double* wb, double* ex, double* ec,
                            const FunctionalDescriptor& functional, int32_t closed, int32_t selector) {
  if (ks_xc_is_empty(functional)) {
    if (!run_state.master) return;
    vec_fill(wa, 0.0, fit->nfunc);
    vec_fill(wb, 0.0, fit->nfunc);
    *ex = *ec = 0.0;
    return;
  }
  FunctionalDescriptor copy = functional;
  grid_xc_energy_potential_fitted(mol, fit, grid, weights, ca, cb, wa, wb, ex, ec, &copy, 1, closed, selector);
  // A closed shell has its results in the alpha vector.
  if (closed && run_state.master) vec_copy(wb, wa, fit->nfunc);
}

void ks_xc_gradient(const Molecule*, Basis*, Grid*, const double*, const double*, const double*, double*,
                    const FunctionalDescriptor& functional, int32_t) {
  if (ks_xc_is_empty(functional)) return;
  if (run_state.master)
    std::printf("\n theory DFT: the exchange-correlation gradient of fitted densities is not available in this "
                "build\n");
  run_fatal_stop();
}

}  // namespace kelvane
