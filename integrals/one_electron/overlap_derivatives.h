// Nuclear-derivative kernels of the overlap and kinetic-energy integrals of an
// atom pair, and their block builders.
//
// Derivatives are taken with respect to centre A of atom a (the first atom;
// its functions index the columns) only, B fixed. Output: blocks of
// n_b x n_a doubles one after another (element (mu of b, nu of a) at
// mu n_a + nu). First derivatives: 3 blocks d/dA_x, d/dA_y, d/dA_z; second
// derivatives: 6 blocks xx, xy, yy, xz, yz, zz. The derivatives with respect
// to B follow by translational invariance (d/dB = -d/dA; d2/dAdB = -d2/dA2,
// d2/dB2 = d2/dA2). A threshold <= 0 means none (mu R^2 <= 50 kept).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

void oei_kernel_overlap_deriv(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b,
                              const double* centre_a, const double* centre_b, double threshold);
void oei_kernel_overlap_deriv2(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold);
void oei_kernel_kinetic_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, double* out, double threshold);
void oei_kernel_kinetic_deriv2(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold);

// Spherical blocks (2lb+1) x (2la+1), block k at k (2la+1)(2lb+1), from the
// overlap tables X, Y, Z (and kinetic tables T) with their derivative layers
// (layer 1 at +529, layer 2 at +1058).
void oei_assemble_overlap_deriv_blocks(double* out, const double* X, const double* Y, const double* Z,
                                       const int32_t* const* lists, int la, int lb);
void oei_assemble_overlap_deriv2_blocks(double* out, const double* X, const double* Y, const double* Z,
                                        const int32_t* const* lists, int la, int lb);
void oei_assemble_kinetic_deriv_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                       const double* Tx, const double* Ty, const double* Tz,
                                       const int32_t* const* lists, int la, int lb);
void oei_assemble_kinetic_deriv2_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                        const double* Tx, const double* Ty, const double* Tz,
                                        const int32_t* const* lists, int la, int lb);

}  // namespace kelvane
