// Densities and electric field gradients at the nuclei (PRINT EFG) and spin
// densities with the dipolar spin tensors (PRINT ESR), from the
// electrostatic potential of the density and its second derivatives at
// every nucleus.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// All nodes. mode >= 0: the total density alpha + beta with the field
// gradient of the other nuclei; mode < 0: the spin density alpha - beta
// alone. Prints the density at each nucleus (by Poisson's equation) and the
// traceless tensor with its eigenvalues and axes. four: relativistic level.
void prop_nuclear_density_efg(const char* molecule, const char* basis, const char* alpha, const char* beta,
                              int32_t mode, int32_t four);

// All nodes; blocks and D on the master. The 10 values per nucleus (V; x, y,
// z; xx, yy, zz; xy, xz, yz) of the potential of the density D, less that of
// the other nuclei when mode > 0, in the sign in which the density counts
// positive.
void prop_nuclear_potential_blocks(double* blocks, const Molecule* mol, const Basis* bas, const double* D,
                                   int32_t mode, int32_t four);

// The density -(V_xx + V_yy + V_zz) / 4 pi of one potential block (V; x, y, z;
// xx, yy, zz; xy, xz, yz), whose last six places become the traceless tensor
// packed xx; xy, yy; xz, yz, zz.
double prop_traceless_field_gradient(double* block);

}  // namespace kelvane
