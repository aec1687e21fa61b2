// Shell-blocked matrices: every shell pair (I, J) owns one dense row-major
// block of nI x nJ elements, blocks row after row (I slower); S interleaved
// sets and C slabs per block. Element (x, y) of block (I, J), slab c, set s
// lies at S (C offset(I, J) + c nI nJ + x nJ + y) + s.
//
// Users keep the boundaries (nshells + 1), the sizes (nshells) and the offset
// table (nshells^2 + 1, the last entry n^2) in one int32 allocation of
// nshells^2 + 2 nshells + 2 entries, in that order.
#pragma once

#include <cstdint>

namespace kelvane {

// Storage of the ordinary matrix on the other side of jk_shell_block_copy.
enum ShellBlockLayout : int32_t {
  kShellBlockPacked = 0,         // packed symmetric
  kShellBlockSquare = 1,         // n x n row-major
  kShellBlockAntisymmetric = 2,  // packed antisymmetric with (zero) diagonal slots
};

// Sizes nI and the ShellPairOffsetTable; nshells <= 0 writes offsets[0] = 0.
void jk_shell_pair_offsets(int32_t* offsets, int32_t* sizes, const int32_t* bounds, int32_t nshells);

// Moves set `set` of `sets`, slab `slab` of `slabs` of a blocked buffer from
// (direction 1) or into (direction 0) an ordinary matrix of the layout.
// Direction 0 with a packed layout folds: packed (r, q) = B(r, q) + B(q, r)
// (layout 0) or B(r, q) - B(q, r) (layout 2); layout 1 overwrites.
void jk_shell_block_copy(double* matrix, double* blocked, const int32_t* bounds, const int32_t* offsets,
                         int32_t set, int32_t sets, int32_t slab, int32_t slabs, int32_t nshells, int32_t layout,
                         int32_t direction);

}  // namespace kelvane
