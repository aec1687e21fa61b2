// Fitted atomic fragments of the density (PRINT CHARGE_F and CHARGE_B): the
// density is fitted by a sum of atom-centred functions on a molecular grid of
// atom-centred shells shared between the atoms by fuzzy cells, with Lebedev
// orders raised shell by shell until the partitioned integrals of the basis
// functions stay.
//
// CHARGE_F fits each atom's fragment by orthonormal spherical Laguerre
// functions; CHARGE_B by the functions of the fitting basis in three stages
// (s functions; s and p functions with every atom's stockholder dipole held
// at zero; the whole fitting basis with the same constraint) and prints the
// atomic charges, dipoles and quadrupoles after each stage.
//
// Points are stored 3 doubles each; a (atom, shell) pair is numbered
// atom * shells + shell.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// The two analyses. All nodes call them together.
void prop_atomic_fragments_f(const char* molecule, const char* basis, const char* density);
void prop_atomic_fragments_b(const char* molecule, const char* basis, const char* fitting_basis,
                             const char* density);

// For the pairs first .. first + count - 1, the largest over the basis
// functions of the partitioned integral of phi^2 on the pair's shell (into
// values[pair]).
void prop_shell_function_norms(double* values, const double* atoms, const Basis* basis, const double* radii,
                               const double* volume_weights, const int32_t* orders, int32_t shells,
                               int32_t natoms, int32_t first, int32_t count);

// All nodes: the Lebedev orders of every pair, raised from 50 while the
// partitioned function integrals change by more than tolerance / shells.
void prop_adapt_angular_orders(int32_t* orders, const double* atoms, const Basis* basis, const double* radii,
                               const double* volume_weights, int32_t shells, int32_t natoms, double tolerance);

// The points of the pairs first .. first + count - 1 with their weights: the
// fuzzy-cell weight of the pair's atom times the volume weight of the shell
// times the Lebedev weight (summing to 1 per sphere).
void prop_place_partitioned_points(double* points, double* weights, const double* atoms, const double* radii,
                                   const double* volume_weights, const int32_t* orders, int32_t first,
                                   int32_t count, int32_t shells, int32_t natoms);

// The (L+1)^2 K Laguerre functions of one atom at a point: block l starts at
// K l^2, then harmonic components, K values each. Orthonormal over space.
void prop_laguerre_functions_at_point(double* values, const double* point, const double* centre, double exponent,
                                      int32_t L, int32_t K);

// The Laguerre fit of the density on the points (added to E, gradient and
// the packed Hessian, which the caller clears): mode < 0 least squares, 0
// least squares weighted by 1/rho, >= 1 the information measure.
void prop_laguerre_fit_objective(double* E, double* gradient, double* hessian, const double* coefficients,
                                 const double* centres, const double* densities, const double* points,
                                 const double* weights, double exponent, int32_t L, int32_t K, int32_t natoms,
                                 int32_t mode, int64_t npoints);

// The fit by the functions of a basis (added to E, gradient and packed
// Hessian): the information measure with the flag set where the model is
// positive, the least squares weighted by 1/rho otherwise.
void prop_basis_fit_objective(double* E, double* gradient, double* hessian, const double* coefficients,
                              const Basis* basis, const double* densities, const double* points,
                              const double* weights, int32_t information, int64_t npoints);

// The stockholder dipoles of the fragments (3 per atom, added to q) and,
// when derivatives is not null, their derivatives by the coefficients (3 x
// atoms rows of n, added).
void prop_fragment_dipoles_basis(double* q, double* derivatives, const double* coefficients, const double* atoms,
                                 const Basis* basis, const double* densities, const double* points,
                                 const double* weights, int64_t npoints);

// The regular solid-harmonic moments up to L of every atom's stockholder
// share ((L+1)^2 per atom, added).
void prop_fragment_multipoles_basis(double* multipoles, const double* coefficients, const double* atoms,
                                    const Basis* basis, const double* densities, const double* points,
                                    const double* weights, int32_t L, int64_t npoints);

}  // namespace kelvane
