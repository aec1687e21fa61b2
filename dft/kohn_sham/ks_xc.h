// The grid side of the fitted-density Kohn-Sham codes: adaptive grid, point
// weights, exchange-correlation energy and potential and its nuclear
// gradient, for one density set given as alpha and beta coefficient vectors
// over the fitting basis. Every node calls them; vectors and results are the
// master's (other nodes may pass null).
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct FunctionalDescriptor;
struct Grid;
struct Molecule;

// True for a descriptor without exchange and correlation terms: nothing to
// integrate (zero energies and potentials; the grid is not touched).
bool ks_xc_is_empty(const FunctionalDescriptor& functional);

// False for a grid that was never constructed (the set-up's grid, whose
// atom frames are still zero): it cannot place points and must be built
// before any integration.
bool ks_grid_is_constructed(const Grid* grid);

// Rebuilds the shells' angular codes of `grid` from the fitted density, to
// the first accuracy (fine != 0) or the second. The descriptor is copied.
void ks_grid_adapt(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                   const double* atomic, const FunctionalDescriptor& functional, int32_t closed, int32_t fine);
// Point weights of grid 1 (selector != 0) or grid 2, one per point.
void ks_grid_weights(const Molecule* mol, Basis* fit, Grid* grid, double* weights, const double* atomic,
                     int32_t selector);
// Ex, Ec and w_s,P = the integral of v_xc,s chi_P over the grid.
void ks_xc_energy_potential(const Molecule* mol, Basis* fit, Grid* grid, const double* weights,
                            const double* ca, const double* cb, double* wa, double* wb, double* ex, double* ec,
                            const FunctionalDescriptor& functional, int32_t closed, int32_t selector);
// out_s = the response of w_s to the perturbed fitted densities pa, pb
// (first order, one set) at the ground densities ca, cb.
void ks_xc_kernel_response(const Molecule* mol, Basis* fit, Grid* grid, const double* weights, const double* ca,
                           const double* cb, const double* pa, const double* pb, double* out_a, double* out_b,
                           const FunctionalDescriptor& functional, int32_t closed, int32_t selector);
// gradient (3N, master) += the nuclear gradient of Ex + Ec.
void ks_xc_gradient(const Molecule* mol, Basis* fit, Grid* grid, const double* ca, const double* cb,
                    const double* atomic, double* gradient, const FunctionalDescriptor& functional,
                    int32_t closed);

}  // namespace kelvane
