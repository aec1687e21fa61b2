// Per-element data (symbols, masses, atomic radii, finite-nucleus model) and
// the closed-form Gaussian radial integrals.
#pragma once

#include <cstdint>

namespace kelvane {

// Symbol of element Z for 1 <= Z <= 105 ("Ku" 104, "Ns" 105), else "?".
const char* mol_element_symbol(int32_t Z);
// Mass in atomic mass units for 1 <= Z <= 105, else 0.
double mol_isotope_mass(int32_t Z);
// Atomic radius in angstrom from the table, Z = 0 .. 105 (0.1 for Z = 0);
// -1 outside the table.
double mol_atomic_radius(int32_t Z);
// Radius in bohr as the molecule input uses it (angstrom x 1.89, Z = 0..104);
// -1 outside that range.
double mol_connection_radius(int32_t Z);
// Gaussian nucleus rho(r) = Z (zeta/pi)^(3/2) exp(-zeta r^2) of element Z,
// 0 <= Z <= 118; the prefactor is Z (zeta/pi)^(3/2) (0 for Z = 0).
void mol_finite_nucleus_parameters(double* exponent, double* prefactor, int32_t Z);
// 4 pi Int_0^inf r^n exp(-alpha r^2) dr for 0 <= n <= 21; 0 for n < 0.
double bas_gaussian_radial_integral(int32_t n, double alpha);
// Coulomb interaction of two spherical Gaussians of angular momentum l
// (0 <= l <= 9) with exponents alpha and beta.
double bas_coulomb_norm_integral(int32_t l, double alpha, double beta);

}  // namespace kelvane
