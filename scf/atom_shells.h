// Small routines over the atoms' shells that other parts of the program
// call: radial moments of atomic orbitals and a natural cubic spline; the
// per-function core / valence / rest lists ("n_cov") and occupations
// ("n_o1") of the atomic solutions come with the basis blocks.
#pragma once

#include <cstdint>

// atom_shell_function_lists and atom_basis_function_occupations read only
// the basis blocks and are declared with them.
#include "molecule/basis_record.h"

namespace kelvane {

struct AtomBasis;

// Packed <chi_i| r^k |chi_j> over the radial functions of l (out packed).
void atom_radial_moment_matrix(double* out, const AtomBasis* basis, int32_t l, int32_t k);
// For every l <= lmax: moments[l][v] = v^T M_l v for the first counts[l]
// orbitals (rows of orbitals[l] over the shells of l), M_l the r^k matrix.
// Relativistic blocks (Hamiltonian level non-zero) are not available.
void atom_orbital_radial_moments(double* const* moments, const double* const* orbitals, const AtomBasis* basis,
                                 const int32_t* counts, int32_t k, int32_t lmax);

// Natural cubic spline through (x_0, y_0) .. (x_n, y_n), x ascending:
// m_0 = m_n = 0 and for i = 1 .. n-1 (no factor 6 on the right-hand side,
// so m_i is one sixth of the second derivative at x_i).
void atom_spline_moments(const double* x, const double* y, double* m, int32_t n);

// out (count x a, cleared) gains value (i, j) at (i, index[j]).
void guess_scatter_add_rows(double* out, const double* values, const int32_t* index, int32_t count, int32_t n,
                            int32_t a);

}  // namespace kelvane
