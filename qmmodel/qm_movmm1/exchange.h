// Moving the blocks of distributed block-sparse matrices (block_sparse.h)
// between patterns and between nodes. Every block lives on one node, its
// owner; a product, an update or a dot product needs, on every node, blocks
// that other nodes own. The exchange splits the needed pattern by owner,
// plans the node-to-node exchanges in stages (the pairs with the most data
// first, disjoint pairs in one stage) and moves each needed block once.
//
// Messages: a request is the requester's n + 1 row starts of the
// sub-pattern it needs from the partner, then its columns; the answer is the
// blocks of that sub-pattern in the general layout. Within a pair the
// higher-numbered node requests first.
#pragma once

#include <cstdint>
#include <functional>

#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {

// For every entry (l, j) of Y's pattern copies block (l, j) of op(X) (mode
// per BlockStorageMode; X is stored with the offsets of op(X), exchanged for
// mode < 0): direction >= 1 from X into Y, direction < 1 from Y into X
// (transposed back where the mode transposes). Every block of Y must exist
// in X (X may hold more); a missing one stops the run with
// "<node>: i,j=<j>,<l> f=qm_movmm1 l=<case>" (case 31 mode > 0, 60 mode < 0,
// 91 mode 0 with j <= l, 111 mode 0 with j > l).
void qm_bsm_move_blocks(double** x, double** y, const int32_t* columns, const int32_t* rows,
                        const int32_t* x_column_atoms, const int32_t* y_column_atoms, const int32_t* x_row_starts,
                        const int32_t* y_row_starts, int32_t n, BlockStorageMode mode, int32_t direction);

// Regroups the entries of a pattern by owner (negative owners dropped):
// grouped columns (owner 0 first, row order kept), the row starts of every
// owner (nodes x (n + 1), each starting at 0) and each owner's first
// position in the grouped columns.
void qm_split_pattern_by_owner(int32_t* grouped, int32_t* row_start_table, int32_t* owner_first,
                               const int32_t* column_atoms, const int32_t* owners, const int32_t* row_starts,
                               int32_t n, int32_t nodes);

// For every local entry the owner of the same (row, column) entry of the
// global pattern, -1 where the global pattern has none.
void qm_match_block_owners(int32_t* owners, const int32_t* local_column_atoms, const int32_t* local_row_starts,
                           const int32_t* global_owners, const int32_t* global_column_atoms,
                           const int32_t* global_row_starts, int32_t n);

// The schedule (nodes x nodes): row p lists the partners of node p in
// exchange order, then -1. volume[p nodes + q] = doubles node p needs from
// node q. With one node the schedule is the single value -1.
void qm_plan_exchange_stages(int32_t* schedule, const int64_t* volume, int32_t nodes);

// What a node does with the blocks it receives: a buffer laid out over the
// sub-pattern (general layout), its column atoms and row starts.
using BlockConsumer = std::function<void(double** blocks, const int32_t* column_atoms, const int32_t* row_starts)>;

// The exchange shared by the fetch, the distributed update and the dot
// product: every node hands the consumer the blocks of the needed pattern
// (owners per entry, -1 skipped) that each node owns, taken from the
// source's local blocks (read in `mode`). Collective.
void qm_bsm_exchange(const int32_t* needed_column_atoms, const int32_t* needed_owners,
                     const int32_t* needed_row_starts, double** source, const int32_t* source_column_atoms,
                     const int32_t* source_row_starts, const int32_t* columns, const int32_t* rows, int32_t n,
                     BlockStorageMode mode, const BlockConsumer& consume);

// Zeroes the target and fills every target entry with the block of
// op(source) held by the entry's owner (entries with owner -1 stay zero);
// the source is the local part of a distributed matrix. Collective.
void qm_bsm_fetch_blocks(double** target, double** source, const int32_t* columns, const int32_t* rows,
                         const int32_t* target_column_atoms, const int32_t* source_column_atoms,
                         const int32_t* target_owners, const int32_t* target_row_starts,
                         const int32_t* source_row_starts, int32_t n, BlockStorageMode source_mode);

}  // namespace kelvane
