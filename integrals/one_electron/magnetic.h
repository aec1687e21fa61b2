// Magnetic-field derivatives of the overlap and kinetic-energy integrals over
// field-dependent (London) orbitals
//   omega_X(r) = exp(-(i/2) (Bfield x R_X) . r) chi_X(r),
// R_X the centre of the function, gauge origin at the coordinate origin.
// At zero field the first derivatives are purely imaginary and antisymmetric;
// the kernels return their imaginary parts.
//
// Output: 3 blocks (field components x, y, z) of n_b rows x n_a columns, one
// after another; element (mu of atom b, nu of atom a) of block k at
// k n_a n_b + mu n_a + nu is Im d/dB_k <omega_mu | X | omega_nu> at B = 0, X
// the unit operator or 1/2 pi^2 with pi = -i nabla + 1/2 Bfield x r. A
// threshold <= 0 means none (mu R^2 <= 50 kept).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// 1/2 (B - A) x <chi_nu | r | chi_mu>, the moment about the origin.
void oei_kernel_overlap_magnetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, double* out, double threshold);
// 1/4 <chi_a | (2r - A - B) x nabla | chi_b> + 1/2 (B - A) x W with W the
// symmetrised moment 1/2 (r T + T r) of the kinetic energy about the origin.
void oei_kernel_kinetic_magnetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, double* out, double threshold);

// Block builders of one primitive pair: 3 spherical blocks (2lb+1) x (2la+1)
// from the overlap tables X, Y, Z (atom a's power raised by one) and, for the
// kinetic form, overlap tables S with their d/dA layer (at +529) and kinetic
// tables T, both with both powers raised; A and B the two centres.
void oei_assemble_overlap_magnetic_blocks(double* out, const double* X, const double* Y, const double* Z,
                                          const int32_t* const* lists, double Ax, double Ay, double Az,
                                          double Bx, double By, double Bz, int la, int lb);
void oei_assemble_kinetic_magnetic_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                          const double* Tx, const double* Ty, const double* Tz,
                                          const int32_t* const* lists, double Ax, double Ay, double Az,
                                          double Bx, double By, double Bz, int la, int lb);

}  // namespace kelvane
