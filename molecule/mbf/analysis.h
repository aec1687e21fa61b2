// Analysis of a density over a set of MBF (all core functions of all atoms
// first, then all open functions): populations, Mayer bond orders, pair
// multipoles, the "bo>" bond list and the radial functions.
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

// Per atom " charge spin core" and the open population per l, from the
// diagonals of S.D of both spins (dense O x O); Z the nuclear charges.
void mbf_print_populations(const double* sda, const double* sdb, const double* z, MbfCounts core, MbfCounts open,
                           const int32_t* lmax, int32_t atoms);
// Mayer bond orders (out: L(L-1)/2, pair (A, B < A) at A(A-1)/2 + B),
// printed under " bond:"; per-atom core and open counts.
void mbf_print_bond_orders(double* bonds, const double* sda, const double* sdb, const int32_t* core,
                           const int32_t* open, int32_t atoms);
// Charges, dipoles and second moments of every atom pair (B <= A) about
// the pair's midpoint, both spins (D, S packed O; K = 3 or 9 packed
// multipole matrices per spin: x y z [xx yy zz xy xz yz]).
void mbf_print_pair_multipoles(const double* da, const double* db, const double* sa, const double* sb,
                               const double* ma, const double* mb, const double* z, const double* coordinates,
                               const int32_t* core, const int32_t* open, int32_t atoms, int32_t level);
// "bo> Zb Za distance order" for every pair A > B.
void mbf_print_bond_list(const double* bonds, const double* coordinates, const int32_t* atomic_numbers,
                         int32_t atoms);
// Per atom and l with core + open > 0: occupations, mean radii and the
// coefficients of the occupied radial functions over the shells.
void mbf_print_radial_functions(MbfBlocks blocks, MbfBlocks occupations, MbfBlocks radii, MbfCounts n,
                                MbfCounts core, MbfCounts open, const int32_t* lmax, int32_t atoms);

}  // namespace kelvane
