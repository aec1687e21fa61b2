// Overlap and kinetic-energy kernels of an atom pair, and the block builders
// that turn the one-dimensional tables of a primitive pair into a spherical
// block.
//
// Output blocks: n_b rows x n_a columns, row-major; element (mu of atom b,
// nu of atom a) at mu n_a + nu. A threshold <= 0 means no threshold
// (primitive pairs with mu R^2 <= 50 are kept).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// out[mu n_a + nu] = <chi_nu^a | chi_mu^b>
void oei_kernel_overlap(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b, const double* centre_a,
                        const double* centre_b, double threshold);

// out[mu n_a + nu] = <chi_nu^a | -1/2 nabla^2 | chi_mu^b>
void oei_kernel_kinetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                        const AtomBasis* basis_b, double* out, double threshold);

// Spherical (2lb+1) x (2la+1) block of a primitive pair from its x, y, z
// overlap tables (block 0); lists are the per-L start tables of the Cartesian
// component tables.
void oei_assemble_overlap_block(double* out, const double* X, const double* Y, const double* Z,
                                const int32_t* const* lists, int la, int lb);

// The same for the kinetic energy: Tx Sy Sz + Sx Ty Sz + Sx Sy Tz.
void oei_assemble_kinetic_block(double* out, const double* Sx, const double* Sy, const double* Sz,
                                const double* Tx, const double* Ty, const double* Tz,
                                const int32_t* const* lists, int la, int lb);

}  // namespace kelvane
