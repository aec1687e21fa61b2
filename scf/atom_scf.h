// Solvers of one spherical atom in its own basis functions: orbitals of a
// fixed model potential, the fit of the atom's density in the s functions
// of a fitting basis, and the spherical Kohn-Sham SCF with fractional,
// spherically averaged occupations.
//
// Everything is blocked by angular momentum l = 0 .. lmax of the AtomBasis:
// C[l] holds n_l x n_l orbital coefficients (orbital after orbital, over the
// shells of l), e[l] their n_l energies (ascending). Occupations are given
// per radial orbital of l.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct AtomPotential;
struct FunctionalDescriptor;

// Exchange-correlation energy densities and first derivatives at one point
// (alpha and beta densities as [rho, d/dx, d/dy, d/dz]; derivatives
// [d/drho, d/dgx, d/dgy, d/dgz] per spin). By default the functional of the
// descriptor through xc_evaluate; tests may install their own (without one
// the spherical-atom SCF stops with a message).
using AtomXcEvaluator = void (*)(double* ex, double* ec, double* d1a, double* d1b,
                                 const double* rho_a, const double* rho_b,
                                 const FunctionalDescriptor* functional);
extern AtomXcEvaluator atom_xc_evaluator;

// Orbitals of the nucleus (charge z less the ECP's core electrons, a
// Gaussian nucleus when zeta is not 0) screened by the element's model
// density, with the ECP terms: per l diagonalised in the S-orthonormalised
// basis, ascending energies, signs fixed. four >= 2 takes the form below.
void atom_model_orbitals(double* const* C, double* const* e, const AtomBasis* basis,
                         const AtomPotential* potential, double zeta, double speed_of_light, int32_t z,
                         int32_t four);

// Four-component form: one block per spinor index b = 0 .. 2 lmax (l =
// (b + 1) / 2; b = 2l - 1 the spinors of j = l - 1/2, b = 2l those of j =
// l + 1/2), C[b] and e[b] over the shells of l. The nucleus (charge z, a
// Gaussian nucleus when zeta is not 0) screened by the element's model
// density, large and small components with the speed of light; no ECP, no
// sign fixing.
void atom_model_orbitals_four(double* const* C, double* const* e, const AtomBasis* basis, double zeta,
                              double speed_of_light, int32_t z);

// Four-component form of atom_fit_density: occupation[b][k] are the
// electrons of each spinor of radial orbital k of block b (each of its 2j+1
// spinors), orbitals from the first one with zero occupation on left out.
void atom_fit_density_four(double* const* C, const double* const* occupation, double* coefficients,
                           const AtomBasis* basis, const AtomBasis* fit);

// Fitted coefficients (one per fitting function of l = 0) of the density
// Sum_l Sum_k occupation[l][k] (2l+1) C_k C_k^T; orbitals from the first one
// with zero occupation on are left out.
void atom_fit_density(double* const* C, const double* const* occupation, double* coefficients,
                      const AtomBasis* basis, const AtomBasis* fit, int32_t four);

// The spherical-atom SCF; returns the final energy. alpha[l][k] and
// beta[l][k] are the electrons of radial orbital k of l. C is the start
// (skip_start != 0) and receives the final orbitals, e their energies;
// coefficients (with a fitting basis) the fitted final density.
double atom_atomic_scf(int32_t z, double zeta, int32_t four, const AtomPotential* potential,
                       const FunctionalDescriptor* functional, const AtomBasis* basis, const AtomBasis* fit,
                       const double* const* alpha, const double* const* beta, double* const* C,
                       double* const* e, double* coefficients, double speed_of_light, int32_t skip_start,
                       int32_t fitxc);

// Radial grid of the SCF: point count for element z, and point i = 1 .. n
// (radius and weight 4 pi r^2 dr/dx / (n + 1)).
int32_t atom_radial_grid_size(int32_t z);
void atom_radial_grid_point(double* r, double* w, int32_t i, int32_t n);

}  // namespace kelvane
