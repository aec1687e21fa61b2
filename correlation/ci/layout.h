// Layout of determinant-CI vectors and the addressing of orbital strings.
//
// A CI vector over an excitation-limited space holds every determinant whose
// alpha string is at excitation level ka and beta string at level kb with
// ka + kb <= K, relative to the reference determinant (alpha orbitals
// 0..Na-1, beta orbitals 0..Nb-1). Determinants are stored block by block,
// blocks (ka, kb) ordered by total level and, within one level, by kb
// ascending; inside a block the position is ((hb Ha + ha) Pb + pb) Pa + pa
// (alpha particles fastest, beta holes slowest).
//
// A sorted index set p_0 < ... < p_{k-1} has the colexicographic rank
// sum_r C(p_r, r+1), read from a BinomialTable: k rows of m int32 entries,
// row r holding C(j, r+1) for j = 0..m-1.
//
// The layout block (CiBlockLayout) is one pool block of int32 entries:
//   NT[0..K]   determinants per total level, then two zeros
//   NTa[0..K]  alpha strings per level, then two zeros
//   NTb[0..K]  beta strings per level, then two zeros
//   offsets    (K+1)^2 entries, block (ka, kb) at ka + (K+1) kb
// The zeros make NTa[-1], NTa[-2], NTb[-1], NTb[-2], NT[K+1], NT[K+2],
// NTa[K+1], NTa[K+2], NTb[K+1] and NTb[K+2] read as zero, so that neighbour
// tests need no range checks. The whole block is zeroed first, so offsets of
// blocks beyond level K read as zero too.
#pragma once

#include <cstdint>

namespace kelvane {

// Largest CI-space dimension the int32 tables of the engine can address.
constexpr int64_t kCiMaxDeterminants = 2147483647;

// Builds the layout block for (Na, Nb, Norb, K) and hands out pointers into
// it: *block (also the NT table), *nta, *ntb, *offsets. *nk receives the
// vector length and *mt (when mt is not null) the largest block size. With a
// null `block` only the sizes are produced and the pool is left as it was.
// The caller releases the block with mem_release (which also releases every
// later allocation). K < 0 gives NK = MT = 1 and no block offsets.
// Counts are formed in 64 bits; a space that the int32 tables cannot address
// stops the run with a message.
void dci_setup_string_blocks(int32_t** block, int32_t** nta, int32_t** ntb, int32_t** offsets, int64_t* nk,
                             int64_t* mt, int32_t na, int32_t nb, int32_t norb, int32_t k);

// Pool entries of the layout block for excitation level K.
int64_t dci_layout_entries(int32_t k);

// Fills k rows of m columns (row 0 even for k < 1, when m > 0); returns the
// element offset of the last row, (k-1) m, or 0 for k <= 1. Entries above
// the int32 range are stored as 2147483647 (no valid rank reaches them).
int32_t dci_build_binomial_table(int32_t* table, int32_t m, int32_t k);

// The binomial coefficient C(n, k): 0 for k < 0 or k > n, 1 for k = 0.
int64_t dci_binomial(int32_t n, int32_t k);

}  // namespace kelvane
