// Point-charge repulsion: the Coulomb energy of a set of point charges (in
// practice the nuclei) with its gradient and Hessian, and the charge-weighted
// first and second moments of the charges.
//
// Coordinates: 3 doubles per charge (bohr); gradient: 3N doubles, index
// 3a + k; Hessian: packed lower triangle over the 3N coordinates, element
// (p, q), p >= q, at p(p+1)/2 + q.
#pragma once

#include <cstdint>

namespace kelvane {

// Returns the sum over pairs of q_b q_j / r on the master (0 elsewhere, the
// outputs untouched there). The gradient and Hessian, when given, are
// cleared and then filled with the derivatives of that energy.
double jk_nuclear_repulsion(double* gradient, double* hessian, const double* coordinates, const double* charges,
                            int32_t count);

// out (9 doubles, cleared first): sum q x, q y, q z, q x^2, q y^2, q z^2,
// q x y, q x z, q y z over the charges. Runs on every node that calls it.
void jk_point_charge_moments(double* out, const double* coordinates, const double* charges, int32_t count);

}  // namespace kelvane
