// Field derivatives of the overlap and kinetic-energy matrices over
// field-dependent (London) orbitals, gauge origin at the coordinate origin.
//
// Each result is 3 antisymmetric matrices (field components x, y, z) of
// n(n+1)/2 doubles, one after another: element (r, c), r > c, at
// r(r+1)/2 + c, (c, r) = -(r, c), diagonal slots 0. Element (r, c) is the
// imaginary part of d/dB_k <omega_r | X | omega_c> at zero field. All nodes
// call the drivers together; the matrices are written on the master only.
#pragma once

#include "molecule/basis_record.h"

namespace kelvane {

void intd_overlap_magnetic(double* M, const Basis* basis, double threshold);
void intd_kinetic_magnetic(double* M, const Basis* basis, double threshold);

}  // namespace kelvane
