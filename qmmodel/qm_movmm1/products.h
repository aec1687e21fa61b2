// Products of distributed block-sparse matrices: C += alpha op(A) op(B) with
// the result pattern fixed in advance. Every node computes the C blocks of
// its local pattern: it works out which operand blocks those need (on the
// patterns alone), fetches them from their owners (exchange.h) and
// multiplies block by block.
//
// Offsets: Rc the rows of C and op(A), Rk the inner functions (columns of
// op(A), rows of op(B)), Cc the columns of C and op(B). Each operand comes
// with its local part (blocks, columns, row starts, stored in its
// BlockStorageMode) and its global pattern over the blocks of op(X) (both
// triangles for mode 0) with the owner of every entry.
#pragma once

#include <cstdint>

#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {

// The operand entries that the local C pattern needs: for every C entry
// (i, j) the pairs (i, k) of A and (k, j) of B. Writes the sub-patterns
// (columns, per-entry data such as owners, row starts) into two pool blocks
// that the caller releases newest first: *data (B columns, A columns, B
// data, A data) after *starts (B row starts, A row starts).
struct ProductOperands {
  int32_t* starts = nullptr;  // 2 (n + 1): B, then A
  int32_t* data = nullptr;    // B columns, A columns, B data, A data
  int32_t nb = 0, na = 0;
  const int32_t* b_starts() const { return starts; }
  const int32_t* a_starts(int32_t n) const { return starts + n + 1; }
  const int32_t* b_columns() const { return data; }
  const int32_t* a_columns() const { return data + nb; }
  const int32_t* b_data() const { return data + nb + na; }
  const int32_t* a_data() const { return data + 2 * nb + na; }
  void release() const {
    mem_release_pair(data, starts);
  }
  static void mem_release_pair(int32_t* first, int32_t* second);
};
ProductOperands qm_bsm_select_product_operands(const int32_t* b_columns, const int32_t* a_columns,
                                               const int32_t* b_data, const int32_t* a_data,
                                               const int32_t* b_row_starts, const int32_t* a_row_starts,
                                               const int32_t* c_columns, const int32_t* c_row_starts, int32_t n);

// C blocks += alpha A(i, k) B(k, j) over the local sub-matrices.
void qm_bsm_multiply_local(double** b, double** a, double** c, const int32_t* cc, const int32_t* rk,
                           const int32_t* rc, const int32_t* b_columns, const int32_t* a_columns,
                           const int32_t* c_columns, const int32_t* b_row_starts, const int32_t* a_row_starts,
                           const int32_t* c_row_starts, double alpha, int32_t n);

// C += alpha op(A) op(B) at the level of atom blocks. Collective.
void qm_bsm_multiply_redistributed(double** b, double** a, double** c, const int32_t* cc, const int32_t* rk,
                                   const int32_t* rc, const int32_t* b_local_columns,
                                   const int32_t* a_local_columns, const int32_t* c_columns,
                                   const int32_t* b_local_row_starts, const int32_t* a_local_row_starts,
                                   const int32_t* c_row_starts, const int32_t* b_global_columns,
                                   const int32_t* a_global_columns, const int32_t* b_owners,
                                   const int32_t* a_owners, const int32_t* b_global_row_starts,
                                   const int32_t* a_global_row_starts, double alpha, int32_t n,
                                   BlockStorageMode b_mode, BlockStorageMode a_mode);

// One matrix of a product through part blocks: its atom-level local part
// and its part-level local pattern; the operands also their part-level
// global pattern with owners. mode: the operand's BlockStorageMode; for C 0
// when C is symmetric and kept as its lower triangle, otherwise non-zero.
struct BsmGroupedMatrix {
  double** blocks;
  const int32_t *columns, *row_starts;
  const int32_t *part_columns, *part_row_starts;
  const int32_t *part_global_columns = nullptr, *part_owners = nullptr, *part_global_row_starts = nullptr;
  BlockStorageMode mode = 1;
};
// The atom grouping: atom offsets (Cc, Rk, Rc), the atoms' offsets inside
// their parts and the parts' offsets (qm_group_offsets), the part of every
// atom, n atoms and k parts.
struct BsmGrouping {
  const int32_t *cc, *rk, *rc;
  const int32_t *inpart_cc, *inpart_rk, *inpart_rc;
  const int32_t *part_cc, *part_rk, *part_rc;
  const int32_t* part_of;
  int32_t n, k;
};
// C += alpha op(A) op(B) through the blocks of parts of atoms: gathers the
// three matrices into part blocks, multiplies those (redistributed at the
// part level) and scatters C back. Collective.
void qm_bsm_multiply(const BsmGroupedMatrix& b, const BsmGroupedMatrix& a, const BsmGroupedMatrix& c,
                     const BsmGrouping& g, double alpha);

// Atom blocks to (direction 0, part blocks zeroed first) or from
// (direction 1) the blocks of the parts that hold them: atom block (i, j)
// sits in part block (part(i), part(j)) at the in-part offsets of i and j.
// symmetric == 0: both levels keep lower triangles (part diagonal blocks
// whole); an atom block then also goes transposed into part block
// (part(j), part(i)) when part(j) >= part(i), which fills the diagonal part
// blocks on both sides. A missing part block or an atom pattern that is not
// ascending stops the run.
void qm_bsm_gather_groups(double** part_blocks, double** atom_blocks, const int32_t* atom_columns_offsets,
                          const int32_t* atom_row_offsets, const int32_t* inpart_columns, const int32_t* inpart_rows,
                          const int32_t* part_column_offsets, const int32_t* part_row_offsets, const int32_t* part_of,
                          const int32_t* atom_columns, const int32_t* atom_row_starts, const int32_t* part_columns,
                          const int32_t* part_row_starts, int32_t n, int32_t k, int32_t symmetric,
                          int32_t direction);

// The transposed pattern (columns ascending in every row).
void qm_transpose_pattern(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                          const int32_t* row_starts, int32_t n);

}  // namespace kelvane
