// The grid side of the fitted-density Kohn-Sham codes. A descriptor without
// exchange and correlation terms integrates nothing: zero energies and
// potentials, the grid left as it is.
#include "dft/kohn_sham/ks_xc.h"

#include "dft/functional.h"
#include "dft/xc_fitted.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

bool ks_xc_is_empty(const FunctionalDescriptor& f) { return f.exchange_kind == 0 && f.correlation_kind == 0; }

void ks_grid_adapt(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                   const double* atomic, const FunctionalDescriptor& functional, int32_t closed, int32_t fine) {
  FunctionalDescriptor copy = functional;
  grid_construct_adaptive_fitted(mol, fit, grid, ca, cb, atomic, &copy, closed, fine);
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

void ks_xc_kernel_response(const Molecule* mol, Basis* fit, Grid* grid, const double* weights, const double* ca,
                           const double* cb, const double* pa, const double* pb, double* out_a, double* out_b,
                           const FunctionalDescriptor& functional, int32_t closed, int32_t selector) {
  if (ks_xc_is_empty(functional)) {
    if (!run_state.master) return;
    vec_fill(out_a, 0.0, fit->nfunc);
    vec_fill(out_b, 0.0, fit->nfunc);
    return;
  }
  FunctionalDescriptor copy = functional;
  grid_xc_kernel_response_fitted(mol, fit, grid, weights, ca, cb, pa, pb, out_a, out_b, &copy, 1, 1, closed,
                                 selector);
  if (closed && run_state.master) vec_copy(out_b, out_a, fit->nfunc);
}

void ks_xc_gradient(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                    const double* atomic, double* gradient, const FunctionalDescriptor& functional, int32_t closed) {
  if (ks_xc_is_empty(functional)) return;
  FunctionalDescriptor copy = functional;
  grid_xc_gradient_fitted(mol, fit, grid, ca, cb, atomic, gradient, &copy, 1, closed);
}

}  // namespace kelvane
