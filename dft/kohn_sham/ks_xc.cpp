// The grid side of the fitted-density Kohn-Sham codes. A descriptor without
// exchange and correlation terms integrates nothing: zero energies and
// potentials, the grid left as it is.
#include "dft/kohn_sham/ks_xc.h"

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/xc_fitted.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Forwards grid work for a fitted density to the shared grid drivers, handing them a local copy of
// the functional descriptor wherever one is needed. The energy, potential and response routines
// skip the driver when both term kinds are zero, then finish their output vectors on the master in
// one common step. The gradient routine simply returns in that case.
bool ks_xc_is_empty(const FunctionalDescriptor& f) { return f.exchange_kind == 0 && f.correlation_kind == 0; }

namespace {

// On the master: zero vectors for an empty functional; a closed shell's
// beta vector is its alpha vector (the grid drivers fill the alpha one).
void finish_vectors(const FunctionalDescriptor& functional, double* a, double* b, int64_t m, int32_t closed) {
  // Other nodes may pass null vectors, so they must leave before any fill or copy.
  if (!run_state.master) return;
  if (ks_xc_is_empty(functional)) {
    vec_fill(a, 0.0, m);
    vec_fill(b, 0.0, m);
  } else if (closed) {
    // Runs only after the driver has filled a; an open shell skips it and keeps its own b.
    vec_copy(b, a, m);
  }
}

}  // namespace

bool ks_grid_is_constructed(const Grid* grid) {
  // Nine frame entries per atom, so two atoms mean 18 values; the first nonzero one settles the
  // answer.
  for (int32_t k = 0; k < 9 * grid->natoms; ++k)
    if (grid->frame[k] != 0) return true;
  // Reached when no entry was nonzero: a grid with atoms is then unconstructed, while one with no
  // atoms counts as constructed.
  return grid->natoms == 0;
}

void ks_grid_adapt(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                   const double* atomic, const FunctionalDescriptor& functional, int32_t closed, int32_t fine) {
  // The driver gets a pointer to this copy, so the caller's const descriptor stays unchanged.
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
    // Only the master dereferences ex and ec, which may be null elsewhere.
    if (run_state.master) *ex = *ec = 0.0;
  } else {
    FunctionalDescriptor copy = functional;
    grid_xc_energy_potential_fitted(mol, fit, grid, weights, ca, cb, wa, wb, ex, ec, &copy, 1, closed, selector);
  }
  // Must follow both branches: it zeroes the potentials when nothing was integrated and otherwise
  // mirrors alpha into beta for a closed shell.
  finish_vectors(functional, wa, wb, fit->nfunc, closed);
}

void ks_xc_kernel_response(const Molecule* mol, Basis* fit, Grid* grid, const double* weights, const double* ca,
                           const double* cb, const double* pa, const double* pb, double* out_a, double* out_b,
                           const FunctionalDescriptor& functional, int32_t closed, int32_t selector) {
  if (!ks_xc_is_empty(functional)) {
    FunctionalDescriptor copy = functional;
    grid_xc_kernel_response_fitted(mol, fit, grid, weights, ca, cb, pa, pb, out_a, out_b, &copy, 1, 1, closed,
                                   selector);
  }
  finish_vectors(functional, out_a, out_b, fit->nfunc, closed);
}

void ks_xc_gradient(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                    const double* atomic, double* gradient, const FunctionalDescriptor& functional, int32_t closed) {
  // The gradient is accumulated, so returning adds nothing and keeps the contributions already in
  // it; zeroing here would lose them.
  if (ks_xc_is_empty(functional)) return;
  FunctionalDescriptor copy = functional;
  grid_xc_gradient_fitted(mol, fit, grid, ca, cb, atomic, gradient, &copy, 1, closed);
}

}  // namespace kelvane
