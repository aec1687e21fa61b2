// Small routines over the atoms' shells that other parts of the program
// call: the per-function core / valence / rest lists ("n_cov") and
// occupations ("n_o1") of the atomic solutions, radial moments of atomic
// orbitals, and a natural cubic spline.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// For every atom, l, shell a of l and its 2l+1 functions (0-based global
// indices): to the core list when a < core shells of l, the valence list
// when a < minimal shells of l, else the rest list. Returns nothing; the
// lists are filled in order (each must hold the functions it receives).
void atom_shell_function_lists(int32_t* core, int32_t* valence, int32_t* rest, const AtomBasis* const* blocks,
                               int32_t natom);

// Electrons per basis function in basis order: the shells of l take 2 per
// function while the electrons of l fill them, the next shell the rest
// spread over its 2l+1 functions, later shells 0.
void atom_basis_function_occupations(double* out, const AtomBasis* const* blocks, int32_t natom);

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
