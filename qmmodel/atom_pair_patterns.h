// Atom-pair patterns of the sparse QM theories (CSR patterns with ascending
// columns, as the block-sparse matrices use them): union and intersection,
// the distributed symbolic product, patterns over groups of atoms (parts)
// and the transfer of block values from parts to atoms, block owners, a
// node's local pattern, the parity rule that deals mixed atom pairs between
// two parts, and the diagnostic printers.
//
// Builders run in two passes with the same arguments: with a null column
// array they count and return the total (and fill the row starts where
// stated), with a column array of that size they fill it and return the
// total again.
#pragma once

#include <cstdint>

namespace kelvane {

// Union (flag != 0) or intersection (flag 0) of patterns A and B, row by
// row; both passes fill the row starts.
int32_t qm_merge_patterns(int32_t* columns, int32_t* row_starts, const int32_t* columns_a, const int32_t* columns_b,
                          const int32_t* row_starts_a, const int32_t* row_starts_b, int32_t n, int32_t flag);

// The pattern T union S R (T optional): collective, every node computes the
// rows it owns (owner per row) and the counts and columns are summed over
// the nodes, so every node ends with the whole pattern. The counting pass
// fills row_starts[0 .. n-1] with the counts.
int32_t qm_build_product_pattern(int32_t* columns, int32_t* row_starts, const int32_t* r_columns,
                                 const int32_t* r_row_starts, const int32_t* s_columns, const int32_t* s_row_starts,
                                 const int32_t* t_columns, const int32_t* t_row_starts, const int32_t* owners,
                                 int32_t n);

// The pattern over k parts: part Q is in row P when an atom of P has a
// partner in Q. The counting pass stores the counts in row_starts[0 .. k-1].
int32_t qm_build_group_pattern(int32_t* columns, int32_t* row_starts, const int32_t* atom_columns,
                               const int32_t* atom_row_starts, const int32_t* members, const int32_t* part_starts,
                               const int32_t* part_of, int32_t k);

// Every atom entry (i, j) takes the value of the part entry (part(i),
// part(j)), or -1 where the part pattern has none.
void qm_copy_group_block_values(int32_t* atom_values, const int32_t* atom_columns, const int32_t* atom_row_starts,
                                const int32_t* part_values, const int32_t* part_columns,
                                const int32_t* part_row_starts, const int32_t* part_of, int32_t n, int32_t k);

// Owners of the entries from the owner of each atom: mode > 0 the row
// atom's, < 0 the column atom's, 0 (structurally symmetric pattern) blocks
// between two owners dealt alternately, the first to the higher-numbered,
// and every upper entry the owner of its mirrored lower entry (a missing
// mirror stops the run with "<node>: i,j=<j>,<i>").
void qm_assign_block_owners(int32_t* owners, const int32_t* columns, const int32_t* row_starts,
                            const int32_t* atom_owner, int32_t n, int32_t owner_count, int32_t mode);

// The entries owned by `node` (with all == 0 only those with column <=
// row); both passes fill the row starts.
int32_t qm_select_owned_blocks(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                               const int32_t* owners, const int32_t* row_starts, int32_t n, int32_t node,
                               int32_t all);

// The lower entries of part b: pairs within b, and its share of the mixed
// pairs with every other part v (alternately, the first to the
// higher-numbered part). With `rows` the whole rows of b's atoms instead.
int32_t qm_select_part_pairs(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                             const int32_t* row_starts, const int32_t* part_of, int32_t n, int32_t parts, int32_t b,
                             int32_t rows);

// The same over all pairs j <= i of the n atoms. Pairs of a given pattern:
// with given owners taken when their owner is b, without never taken.
int32_t qm_select_part_pairs_all(int32_t* out_columns, int32_t* out_row_starts, const int32_t* part_of,
                                 const int32_t* given_columns, const int32_t* given_owners,
                                 const int32_t* given_row_starts, int32_t n, int32_t parts, int32_t b);

// Printers (standard output).
void qm_print_pattern(const int32_t* columns, const int32_t* row_starts, int32_t width, int32_t rows);
void qm_print_pattern_rows(const int32_t* columns, const int32_t* row_starts, int32_t n);
void qm_print_pattern_values(const int32_t* columns, const int32_t* values, const int32_t* row_starts, int32_t n);
void qm_print_block_owner_map(const int32_t* values, const int32_t* columns, const int32_t* row_starts, int32_t n);
void qm_print_partitioned_pattern(const int32_t* columns, const int32_t* row_starts, const int32_t* members,
                                  const int32_t* part_starts, int32_t n, int32_t k);
// Largest Frobenius norm of the atom blocks of a packed matrix per 1-bohr
// bin of the atom distance, with the number of pairs.
void qm_print_density_decay(const double* packed, const double* positions, const int32_t* offsets, int32_t n);

}  // namespace kelvane
