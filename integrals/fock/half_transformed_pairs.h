// Half-transformed pair integrals for integral-direct MP2: for a batch of
// norb orbitals and every pair of basis shells (a, b), a >= b, the
// exchange-type integrals (a_x i|b_y j) = sum over functions c, d of
// C(c, i) C(d, j) (a_x c|b_y d), computed from four-centre integrals shell
// pair by shell pair without storing the integrals over basis functions.
//
// HalfTransformedPairList record (bytes, no padding): int64 blocks B, int64
// values V, int32 largest block smax^2, int32 nshells, int32 shell bounds
// (nshells + 1), int32 blocks per orbital pair (norb^2, index i norb + j),
// int32 values per orbital pair (norb^2); then B blocks of one label word
// (uint32 (a << 16) | b, uint32 (i << 16) | j) and na nb doubles, value
// (a_x i|b_y j) at x nb + y. Both orbital orders are present, only shell
// pairs a >= b; blocks whose largest magnitude is not above the threshold
// are left out. Order: atom A, atom B <= A, shell a of A, shell b <= a of
// B, then i and j ascending.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// Bytes of the head of a record over nshells shells and norb orbitals.
inline int64_t jk_pair_list_head_bytes(int64_t nshells, int64_t norb) {
  return 28 + 4 * nshells + 8 * norb * norb;
}

// Writes this node's record (declared by the caller with room for its
// predicted blocks and values): the blocks of the atom pairs that `owners`
// (packed over atom pairs, A >= B) gives to this node. coefficients: n x norb,
// C(c, i) at c norb + i. estimates: the packed shell-pair bounds ("QNN").
// The node's own entries of `blocks` and `values` receive its counts.
void jk_store_half_transformed_pairs(const char* record, AtomBasis* const* atom_basis, const double* centres,
                                     const double* coefficients, const double* estimates,
                                     const int32_t* shell_bounds, const int32_t* atom_shells,
                                     const int32_t* owners, int64_t* blocks, int64_t* values, int32_t natoms,
                                     int32_t nshells, int32_t norb, double threshold);

}  // namespace kelvane
