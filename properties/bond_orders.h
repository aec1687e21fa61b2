// Mulliken charges and spin populations per atom and bond indices per atom
// pair, from the occupied orbitals and the overlap matrix.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Reads the records named (the beta orbital record is the alpha
// one again for restricted orbitals), prints the table on the master.
void prop_bond_orders(const char* molecule, const char* basis, const char* overlap, const char* alpha, const char* beta,
                      int32_t na, int32_t nb);

// Master: " Overlap populations:" and " Bond orders:" tables; pairs with
// |B| <= threshold are left out. B is packed over the atoms.
void prop_print_bond_orders(const double* B, const double* charges, const double* spins, const int32_t* atomic_number,
                            double threshold, int32_t natoms);

// One spin (sign >= 0 alpha, < 0 beta) of M = P S (row-major N x N, M[a][b] =
// (P S)_ab) added to the charges, spin populations and bond indices; the
// function offsets have natoms + 1 entries.
void prop_accumulate_bond_orders(const double* M, double* B, double* charges, double* spins, const int32_t* offsets,
                                 int32_t N, int32_t sign, int32_t natoms);

}  // namespace kelvane
