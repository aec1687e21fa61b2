// The analysis "S12": how the closed-shell SCF energy answers to integral
// approximations written over the symmetrically orthonormalised basis
// functions (those of S^(-1/2)): classes of integrals dropped by their atom
// centres, taken from the unorthogonalised basis, or orthonormalised atom
// pair by atom pair, some with a first-order correction from the atomic
// density guess. Every SCF prints its energy and orbital energies against
// the orthonormalised reference.
//
// Square matrices are N x N; four-index arrays hold V[p + N q + N^2 r + N^3 s]
// = (pq|rs). A packed matrix holds (p, q), p >= q, at p(p+1)/2 + q; the
// packed pair-of-pairs array U holds (pq|rs) with P = pair(p,q) >= R =
// pair(r,s) at P(P+1)/2 + R. `offsets` are the atoms + 1 first functions of
// the atoms (offsets[natoms] = N); per-atom matrices lie atom after atom.
#pragma once

#include <cstdint>

namespace kelvane {

// The whole study on the full-space records and the packed records "T",
// "Vq" (one matrix per atom), "D0" and the offsets "nr_b". `energy` gets the
// energy of the last SCF. `ea` is not read.
void oo_study_orthogonal_basis_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                         const char* T, const char* Vq, const char* D0, const char* nr_b,
                                         const char* Ca, const char* ea, double* energy, double nuclear_repulsion,
                                         int32_t natoms, int32_t N, int32_t nocc);

// Hp (packed) and U from the orthonormalised attraction matrices Vqp and
// integrals Vp, leaving out the integral classes of the level (0 to 4).
void oo_build_neglect_level_integrals(double* Hp, double* U, const double* Vqp, const double* Vp,
                                      const int32_t* offsets, int32_t natoms, int32_t level);
// Hp and U over functions orthonormalised within each atom pair only.
void oo_build_pairwise_orthogonal_integrals(double* Hp, double* U, const double* Vq, const double* V,
                                            const double* S, const int32_t* offsets, int32_t natoms);
// U by the integral type typ (-2 to 2) from the unorthogonalised V, the
// half-orthonormalised Vh (first pair) and the orthonormalised Vp.
void oo_build_typed_integrals(double* U, const double* V, const double* Vh, const double* Vp,
                              const int32_t* offsets, int32_t natoms, int32_t typ);
// Zeroes the blocks of a packed matrix between functions of two atoms.
void oo_zero_interatomic_blocks(double* A, const int32_t* offsets, int32_t natoms);
// Keeps of U the blocks (AA|BB) only (A = B included).
void oo_keep_atom_pair_coulomb_blocks(double* U, const int32_t* offsets, int32_t natoms);
// One line per atom quartet i >= j, k >= l: l, k, j, i and the largest
// absolute element of that block of U.
void oo_print_atom_quartet_maxima(const double* U, const int32_t* offsets, int32_t natoms);

}  // namespace kelvane
