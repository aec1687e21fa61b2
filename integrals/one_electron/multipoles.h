// Multipole-moment kernels of an atom pair and of the functions of one atom.
//
// Every moment is taken about centre A of atom a (the first atom; columns of
// the output): the x moment of (nu of a, mu of b) is <chi_nu | (x - A_x) |
// chi_mu>. Output blocks n_b x n_a (element (mu, nu) at mu n_a + nu), one
// after another:
//  - oei_kernel_dipole: 4 blocks: overlap, x, y, z;
//  - oei_kernel_second_moments: 10 blocks: overlap, x, y, z, xx, yy, zz, xy,
//    xz, yz;
//  - oei_kernel_moment_deriv: 16 blocks, block 4d + m = <d/dA_d [(r - A)_m
//    chi_nu] | chi_mu> with m = 0 (no moment), 1..3 (x, y, z) and d = 0 (no
//    derivative), 1..3 (A_x, A_y, A_z); the moment function moves with A.
// A threshold <= 0 means none (mu R^2 <= 50 kept).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

void oei_kernel_dipole(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b, const double* centre_a,
                       const double* centre_b, double threshold);
void oei_kernel_moment_deriv(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b,
                             const double* centre_a, const double* centre_b, double threshold);
void oei_kernel_second_moments(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold);

// For the n functions f of one atom: out[k n + f], k = 0 the integral of chi_f
// over all space, k = 1, 2, 3 its x, y, z moments about the atom's centre.
void oei_basis_function_moments(double* out, const AtomBasis* basis);

// Spherical blocks (2lb+1) x (2la+1) of a primitive pair from its overlap
// tables (layer 1 at +529 for the derivative blocks): 4, 16 and 10 blocks.
void oei_assemble_dipole_blocks(double* out, const double* X, const double* Y, const double* Z,
                                const int32_t* const* lists, int la, int lb);
void oei_assemble_moment_deriv_blocks(double* out, const double* X, const double* Y, const double* Z,
                                      const int32_t* const* lists, int la, int lb);
void oei_assemble_second_moment_blocks(double* out, const double* X, const double* Y, const double* Z,
                                       const int32_t* const* lists, int la, int lb);

// out[q (2l+1) ...], q = 0..3: the integral and the x, y, z moments of the
// 2l+1 spherical functions of degree l of one primitive, from one-dimensional
// moment arrays m[k] = int t^k exp(-alpha t^2) dt indexed by the power.
void oei_assemble_single_centre_moments(double* out, const double* mx, const double* my, const double* mz,
                                        const int32_t* const* lists, int l);

// Kinetic-moment blocks of the relativistic kernels from overlap tables S,
// kinetic tables T and coordinate-kinetic tables M (prim_kinetic_1d_table with
// offset 1): block m (0..3) = <chi_a | 1/2 ((r-A)_m T + T (r-A)_m) | chi_b>,
// block 0 the kinetic energy; the deriv member gives block 4d + m, d the
// derivative with respect to A_d with the moment moving with A, as in
// oei_kernel_moment_deriv (tables with one derivative layer).
void oei_assemble_kinetic_moment_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                        const double* Tx, const double* Ty, const double* Tz, const double* Mx,
                                        const double* My, const double* Mz, const int32_t* const* lists, int la,
                                        int lb);
void oei_assemble_kinetic_moment_deriv_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                              const double* Tx, const double* Ty, const double* Tz,
                                              const double* Mx, const double* My, const double* Mz,
                                              const int32_t* const* lists, int la, int lb);

}  // namespace kelvane
