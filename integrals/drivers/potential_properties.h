// Potentials of point-like charges in magnetic and property integrals: the
// field derivative of the nuclear-attraction matrix over London orbitals,
// the potential of the electron density and its derivatives at points and at
// the nuclei, and the attraction of external point charges.
//
// All nodes call every driver together in the row frame of the attraction
// drivers (row atoms dealt cyclically, pair blocks (i, j) with atom j as the
// first centre, density strips handed out by the master, off-diagonal blocks
// doubled, results collected or summed onto the master). Arguments marked
// master only may be null elsewhere.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// M (master only): three antisymmetric matrices (x, y, z; n(n+1)/2 doubles
// each, element (r, c), r > c, at r(r+1)/2 + c, diagonal slots 0) += the
// imaginary parts of the field derivatives of the attraction of all nuclei
// over London orbitals, gauge origin at the coordinate origin.
void intd_nuclear_attraction_magnetic(double* M, const Basis* basis, const Molecule* molecule, double threshold);

// Operators of a nuclear magnetic moment at each of P points (positions and
// finite-nucleus exponents, 0 = point, read on the master and broadcast), as
// packed matrices on the master (overwritten): slot r(r+1)/2 + c, r >= c,
// holds element (r, c) throughout. Moment: 3P matrices, 3k + b component b
// of the orbital hyperfine operator (r - C) x grad / |r - C|^3 at point k
// (antisymmetric); moment with field: 9P matrices, 9k + 3i + j the mixed
// second derivative with respect to field component i and moment component j
// over London orbitals.
void intd_nuclear_moment_matrices(double* M, const Basis* basis, const double* positions, const double* exponents,
                                  int32_t P, double threshold);
void intd_nuclear_moment_field_matrices(double* M, const Basis* basis, const double* positions,
                                        const double* exponents, int32_t P, double threshold);
// R (master only, 9P, accumulated): R[9k + 3a + b] += sum over all function
// pairs of A_a(r, s) times operator b of point k, A three antisymmetric
// matrices (layout of intd_nuclear_attraction_magnetic, master only).
void intd_nuclear_moment_expectation(const double* A, double* R, const Basis* basis, const double* positions,
                                     const double* exponents, int32_t P, double threshold);
// R (master only, 9P, accumulated): R[t] += tr(D V_t) over the 9P
// moment-with-field operators, D a packed density (master only).
void intd_nuclear_moment_field_expectation(const double* D, double* R, const Basis* basis, const double* positions,
                                           const double* exponents, int32_t P, double threshold);

// Number of values per point for derivative order k: (k+1)(k+2)(k+3)/6 (the
// potential, then x, y, z, then xx, yy, zz, xy, xz, yz, ...).
int32_t intd_field_values(int32_t order);

// R (master only, P g values, accumulated) += the potential int rho(r') /
// |r - r'| of the density D (packed, master only) at the P points and its
// derivatives with respect to the point up to `order`: a positive density
// gives a positive value. positions are read on the master and broadcast.
// With relativistic set the pair densities carry the small-component scalar
// term 0.25 D as well.
void intd_density_field_at_points(double* R, const double* positions, const double* D, const Basis* basis,
                                  int32_t order, int32_t P, int32_t relativistic, double threshold);
// The same on the calling node alone: every argument is needed there and
// nothing is exchanged.
void intd_density_field_at_points_serial(double* R, const double* positions, const double* D, const Basis* basis,
                                         int32_t order, int32_t P, int32_t relativistic, double threshold);
// The same at every nucleus (N g values), each nucleus smeared with its
// finite-nucleus exponent; screening threshold 1e-12.
void intd_density_field_at_nuclei(const Molecule* molecule, const Basis* basis, const double* D, double* R,
                                  int32_t order);
// With the small-component scalar term 0.25 D in the pair densities.
void intd_density_field_at_nuclei_dirac(const Molecule* molecule, const Basis* basis, const double* D, double* R,
                                        int32_t order);

// M (packed, master only) += the attraction of P point charges (charges and
// 3P positions read on the master and broadcast). With relativistic set the
// block is the large-component block plus 0.25 the small-component block.
void intd_point_charge_attraction(double* M, const double* charges, const double* positions, const Basis* basis,
                                  int32_t P, int32_t relativistic, double threshold);

}  // namespace kelvane
