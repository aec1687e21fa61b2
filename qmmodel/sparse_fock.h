// Coulomb- and exchange-type Fock builds of the QM model on the sparse path,
// and the matching pair densities, over the function-pair blocks of an
// atom-pair pattern (sparse_two_electron.h).
//
// Function counts: N1(i) = set1[i + 1] - set1[i], N2(i) = set2[i + 1] -
// set2[i]. Pair blocks, one pointer per pattern entry (i, j):
// - set 1, j = i: the eight-fold packed one-centre tensor of atom i;
// - set 1, j != i: (a b | c d), a b of atom j, c d of atom i, at
//   pair(a, b) + P1(j) pair(c, d);
// - mixed, j = i: (a' b | c d), a' set 2, at pair(c, d) N2 N1 + b N2 + a';
// - mixed, j != i: (a'_j b_j | c_i d_i) in that layout, then, N2(j) N1(j)
//   P1(i) doubles later, (a'_i b_i | c_j d_j).
// Dense blocks are row-major: set 1 N1(i) x N1(j); mixed N1(i) (set 1) x
// N2(j) (set 2). A mixed atom-pair entry (i, j) holds the partner block
// N1(j) x N2(i) after its first block (|mode| = 1) or the partner is the
// entry (j, i) of the same pattern (|mode| = 2).
//
// Mode 0: set 1 only. Coulomb and exchange builds: mode > 0 takes set-1
// densities and adds to mixed outputs, mode < 0 takes mixed densities and
// adds to set-1 outputs.
#pragma once

#include <cstdint>

namespace kelvane {

// F_i += the Coulomb-type potential of the one-centre densities D over the
// entries of the pattern (each unordered atom pair once; one entry feeds
// both atoms). Per-atom blocks: set 1 N1 x N1, mixed N1 x N2.
void qm_sparse_build_coulomb(double** F, double** D, double** blocks, const int32_t* set1, const int32_t* set2,
                             const int32_t* columns, const int32_t* row_starts, int32_t mode, int32_t n);

// Overwrites every pair-density block of the pattern with the Coulomb part:
// 1/2 D_i D_i on the diagonal, D_j D_i off it (mixed: 2 X D in both
// sub-blocks). X: mixed one-centre densities, used with the flag.
void qm_sparse_build_coulomb_pair_density(double** D, double** X, double** pair_density, const int32_t* set1,
                                          const int32_t* set2, const int32_t* columns, const int32_t* row_starts,
                                          int32_t mixed, int32_t n);

// Adds the exchange-type contraction to the blocks F of pattern 1, from the
// density blocks D of pattern 2 and the pair blocks of pattern 3; only atom
// pairs present in all three patterns contribute. A partner entry (j, i)
// missing from its pattern (|mode| >= 2) stops the run naming the atoms.
void qm_sparse_build_exchange(double** F, double** D, double** blocks, const int32_t* set1, const int32_t* set2,
                              const int32_t* columns1, const int32_t* columns2, const int32_t* columns3,
                              const int32_t* row_starts1, const int32_t* row_starts2, const int32_t* row_starts3,
                              int32_t mode, int32_t n);

// Adds s times the exchange part to the pair densities of pattern 3 from
// the set-1 density blocks D (pattern 1) and, for mode != 0, the mixed
// density blocks X (pattern 2; null columns2 and row_starts2 mean pattern
// 1). Partners of X as in the exchange build (mode 1 or 2).
void qm_sparse_build_exchange_pair_density(double** D, double** X, double** pair_density, const int32_t* set1,
                                           const int32_t* set2, const int32_t* columns1, const int32_t* columns2,
                                           const int32_t* columns3, const int32_t* row_starts1,
                                           const int32_t* row_starts2, const int32_t* row_starts3, int32_t mode,
                                           int32_t n, double s);

}  // namespace kelvane
