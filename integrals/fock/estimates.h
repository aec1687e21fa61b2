// Shell-pair integral estimates (Schwarz-type bounds) and the balance of
// four-index work over the nodes.
//
// ShellPairEstimates: packed triangle over the shells of a Basis (element
// (i, j), i >= j, at i(i+1)/2 + j), nshells(nshells+1)/2 doubles; the
// product e(K,L) e(I,J) bounds the integrals of the quartet (KL|IJ).
//
// GroupPairOwnerTable: int32 packed over group pairs (g, h), g >= h, at
// g(g+1)/2 + h: the node that owns the pair, -1 when no counted quartet of it
// survives. Groups are atoms or shell classes, given by ngroups + 1 first
// shells.
//
// NodeIntegralCounts: int64 arrays of blocks (shell quartets) and integrals
// per node, nodes + 1 entries with the total last (the dense variant fills
// nodes entries only).
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Collective. Fills `estimates` (needed on the master only; other nodes may
// pass null and work in scratch of their own). Class pairs are dealt over the
// nodes by their running number; the result is summed onto the master.
void jk_pair_estimates(const Basis* basis, double* estimates, double threshold);

// Collective; the estimates must be the same on every node. On return every
// node holds the same owner table and per-node counts (nodes + 1 entries).
// triangular != 0 counts a listed shell pair against itself and the pairs
// before it, 0 against every listed pair. With `chunks` (2 npairs + 2
// int32) every node also gets the group pairs cut into chunks for work
// claimed at run time: chunks[0] = n chunks, then the n + 1 first pairs of
// the chunks (packed order; the last entry npairs), then the n chunk numbers
// in the order of claiming (the chunks of most integrals first). The chunks
// depend on the counts only, not on the number of nodes: about kJkChunks of
// them, at most kJkChunks + 1.
constexpr int64_t kJkChunks = 256;
void jk_balance_pair_blocks(const double* estimates, const int32_t* shell_bounds, const int32_t* group_bounds,
                            int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t nshells, int32_t ngroups,
                            int32_t triangular, double threshold, int32_t* chunks = nullptr);

// Variant of the half-transformed pair integrals: bounds hold one row of
// row_length values per shell; group pair P is counted by node P mod nodes;
// the per-node arrays get nodes entries (no total). nshells is not used.
void jk_balance_pair_blocks_dense(const double* bounds, const int32_t* shell_bounds, const int32_t* group_bounds,
                                  int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t row_length,
                                  int32_t nshells, int32_t ngroups, double threshold);

}  // namespace kelvane
