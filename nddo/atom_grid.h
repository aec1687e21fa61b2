// Atom-centred grid of the atomic-density exchange-correlation terms of the
// NDDO model: 120 radial shells per atom on the map r = -R ln(1 - x^3),
// Lebedev spheres turned by the atom's frame with the degree chosen shell by
// shell from the atoms' own o functions, fuzzy-cell (Becke) weights over
// the atoms of the call, and the derivative of the grid with respect to the
// atom positions. Also the values of all NDDO functions of the atoms at a
// point.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoSpecies;

// Lebedev point counts (natom x shells, atom after atom): the higher of the
// first two successive degrees (17 .. 131 in steps of 6) whose integrals of
// the squares of every o function agree to `accuracy`; 17 when the degree-17
// integrals are within the accuracy of zero.
void nddo_atom_grid_angular_orders(int32_t* counts, const double* coordinates, const NddoSpecies* const* atoms,
                                   double accuracy, double R, int32_t shells, int32_t natom);
// Weights (sphere weight times the fuzzy-cell weight of the owner) and
// points (3 per point) in the order of the counts.
void nddo_atom_grid_points(double* weights, double* points, const int32_t* counts, const double* coordinates,
                           double R, int32_t shells, int32_t natom);
// gradient += the terms of the grid motion for the integrand values u and
// their point gradients q (3 per point): every point moves with its owner
// atom, the fuzzy-cell weights change with all atoms.
void nddo_atom_grid_weight_gradient(double* gradient, const double* u, const double* q, const int32_t* counts,
                                    const double* coordinates, double R, int32_t shells, int32_t natom);
// Self-check of the grid motion: for fixed u and q the gradient above is that
// of L = sum_p w_p u_p + sum_p point_p . q_p; every atom coordinate is moved
// by +-0.001 (and restored), the grid rebuilt with the same counts, and
// "g(%2d)=%10.7lf (%10.7lf)" printed with the analytic value and analytic
// minus numerical. Returns the largest deviation.
double nddo_check_atom_grid_gradient(const double* u, const double* q, const int32_t* counts, double* coordinates,
                                     double R, int32_t shells, int32_t natom);
// Values of every o (and v) function of the atoms at the point: 1, 4
// (value, x, y, z) or 10 (and xx, yy, zz, xy, xz, yz) per function for order
// 0, 1, 2; o and v values in separate arrays (either may be null).
void nddo_function_values_at_point(double* o_values, double* v_values, const double* point,
                                   const double* coordinates, const NddoSpecies* const* atoms, int32_t order,
                                   int32_t natom);

}  // namespace kelvane
