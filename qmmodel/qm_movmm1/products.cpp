/*
 * Adds alpha op(A) op(B) into C for block-sparse matrices on row-start/column patterns.
 * qm_bsm_multiply packs atom blocks into larger part blocks, hands the part-level patterns to
 * qm_bsm_multiply_redistributed and unpacks C afterwards. The redistributed product selects the
 * operand entries its local C pattern can use, lays out room for them, fetches them and runs the
 * local triple loop. Pool memory is taken in stages and given back in reverse order at every
 * level. Block pointers, columns and owner data share one index, so an entry's position in its
 * pattern identifies it throughout.
 */
#include "qmmodel/qm_movmm1/products.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "qmmodel/qm_movmm1/exchange.h"
#include "runtime/runtime.h"

namespace kelvane {

// Releases in argument order, so release() passes data before starts, the reverse of how they were
// taken. Null pointers are skipped, which lets a default-constructed ProductOperands be released.
void ProductOperands::mem_release_pair(int32_t* first, int32_t* second) {
  if (first) mem_release(first);
  if (second) mem_release(second);
}

// Works in two rounds: whole global rows are reserved for every row that might matter, then only
// entries taking part in some A(i, k) B(k, j) with C(i, j) in the pattern are filled in.
// Compaction drops the rest. The result owns two pool blocks that the caller must release.
ProductOperands qm_bsm_select_product_operands(const int32_t* b_columns, const int32_t* a_columns,
                                               const int32_t* b_data, const int32_t* a_data,
                                               const int32_t* b_row_starts, const int32_t* a_row_starts,
                                               const int32_t* c_columns, const int32_t* c_row_starts, int32_t n) {
  ProductOperands out;
  // Rows of A that a local C row needs, and the inner rows of B they reach.
  std::vector<char> a_row(std::max(1, n), 0), b_row(std::max(1, n), 0);
  for (int32_t i = 0; i < n; ++i) {
    // An empty C row needs no row of A, and so reaches no row of B through it.
    if (c_row_starts[i] == c_row_starts[i + 1]) continue;
    a_row[i] = 1;
    for (int32_t q = a_row_starts[i]; q < a_row_starts[i + 1]; ++q) b_row[a_columns[q]] = 1;
  }
  // Provisional room: the whole global row of every flagged row.
  out.starts = mem_take<int32_t>(2 * (int64_t{n} + 1));
  int32_t* bs = out.starts;
  int32_t* as = out.starts + n + 1;
  int32_t nb = 0, na = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Unflagged rows get an empty range rather than being left out, so both sub-patterns keep all
    // n rows and the original row numbers.
    bs[i] = nb;
    as[i] = na;
    if (b_row[i]) nb += b_row_starts[i + 1] - b_row_starts[i];
    if (a_row[i]) na += a_row_starts[i + 1] - a_row_starts[i];
  }
  bs[n] = nb;
  as[n] = na;
  out.data = mem_take<int32_t>(std::max<int64_t>(1, 2 * (int64_t{nb} + na)));
  int32_t* bc = out.data;
  int32_t* ac = bc + nb;
  int32_t* bd = ac + na;
  int32_t* ad = bd + nb;
  // A column of -1 means "not needed". The data halves need no fill, since compaction reads them
  // only where the column was set.
  std::fill(bc, bc + nb + na, -1);
  std::vector<char> marked(std::max(1, n), 0);
  for (int32_t i = 0; i < n; ++i) {
    if (!a_row[i]) continue;
    // marked holds the columns of C row i for constant-time lookup. The same entries are cleared
    // after the row, which avoids a pass over all n for each row.
    for (int32_t q = c_row_starts[i]; q < c_row_starts[i + 1]; ++q) marked[c_columns[q]] = 1;
    for (int32_t p = a_row_starts[i]; p < a_row_starts[i + 1]; ++p) {
      const int32_t k = a_columns[p];
      for (int32_t r = b_row_starts[k]; r < b_row_starts[k + 1]; ++r) {
        const int32_t j = b_columns[r];
        if (!marked[j]) continue;
        // Translates global positions to provisional ones by keeping the distance from the row
        // start: with b_row_starts[k] = 10, r = 12 and bs[k] = 4, pb is 6. Several (i, k, j) may
        // hit one slot, but they write the same values, so no duplicates arise.
        const int32_t pb = bs[k] + (r - b_row_starts[k]), pa = as[i] + (p - a_row_starts[i]);
        bc[pb] = j;
        bd[pb] = b_data[r];
        ac[pa] = k;
        ad[pa] = a_data[p];
      }
    }
    for (int32_t q = c_row_starts[i]; q < c_row_starts[i + 1]; ++q) marked[c_columns[q]] = 0;
  }
  // Compact both sub-patterns, columns and data side by side.
  auto compact = [n](int32_t* starts, int32_t* cols, int32_t* data) {
    int32_t w = 0;
    for (int32_t i = 0; i < n; ++i) {
      // Both bounds are read before starts[i] is overwritten, and starts[i + 1] is still the old
      // value at that point. Since w never passes q, packing in place is possible. Starts {0, 2,
      // 2, 5} with columns {-1, 2, 0, -1, 1} become {0, 1, 1, 3} and {2, 0, 1}.
      const int32_t begin = starts[i], end = starts[i + 1];
      starts[i] = w;
      for (int32_t q = begin; q < end; ++q)
        if (cols[q] >= 0) {
          cols[w] = cols[q];
          data[w] = data[q];
          ++w;
        }
    }
    starts[n] = w;
    return w;
  };
  // From here the local nb and na are the provisional sizes that locate the old sections, while
  // out.nb and out.na are the final ones.
  out.nb = compact(bs, bc, bd);
  out.na = compact(as, ac, ad);
  // Move the A columns and the data next to the compacted B columns.
  std::copy(ac, ac + out.na, bc + out.nb);
  // The accessors of ProductOperands expect the four sections without gaps. With 5 and 3
  // provisional entries and 2 and 1 kept, the A columns move from offset 5 to 2, the B data from 8
  // to 3 and the A data from 13 to 5. Copying the data out first keeps the moves independent of
  // overlap.
  std::vector<int32_t> data_b(bd, bd + out.nb), data_a(ad, ad + out.na);
  std::copy(data_b.begin(), data_b.end(), bc + out.nb + out.na);
  std::copy(data_a.begin(), data_a.end(), bc + 2 * out.nb + out.na);
  return out;
}

// Walks A by rows and, for each inner index k, row k of B. position maps a column j to the index
// of C(i, j) in the pattern, or -1 where the current row has no such block.
void qm_bsm_multiply_local(double** b, double** a, double** c, const int32_t* cc, const int32_t* rk,
                           const int32_t* rc, const int32_t* b_columns, const int32_t* a_columns,
                           const int32_t* c_columns, const int32_t* b_row_starts, const int32_t* a_row_starts,
                           const int32_t* c_row_starts, double alpha, int32_t n) {
  std::vector<int32_t> position(std::max(1, n), -1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t q = c_row_starts[i]; q < c_row_starts[i + 1]; ++q) position[c_columns[q]] = q;
    const int32_t h = rc[i + 1] - rc[i];
    for (int32_t p = a_row_starts[i]; p < a_row_starts[i + 1]; ++p) {
      const int32_t k = a_columns[p], inner = rk[k + 1] - rk[k];
      for (int32_t r = b_row_starts[k]; r < b_row_starts[k + 1]; ++r) {
        const int32_t j = b_columns[r], at = position[j];
        // Still needed after operand selection, because a B entry may have been kept for another
        // row. If C holds (0,0) and (1,1), and both rows of A use k = 0, B(0,1) is present for row
        // 1 but must be ignored in row 0.
        if (at < 0) continue;
        // C(i, j) (h x w) += alpha A(i, k) (h x inner) B(k, j) (inner x w)
        la_multiply_blocked(a[p], b[r], c[at], h, inner, cc[j + 1] - cc[j], -1, -1, -1, alpha, 1.0);
      }
    }
    // Clears just what this row set; a leftover index would send the next row's product into a
    // block of this row.
    for (int32_t q = c_row_starts[i]; q < c_row_starts[i + 1]; ++q) position[c_columns[q]] = -1;
  }
}

void qm_bsm_multiply_redistributed(double** b, double** a, double** c, const int32_t* cc, const int32_t* rk,
                                   const int32_t* rc, const int32_t* b_local_columns,
                                   const int32_t* a_local_columns, const int32_t* c_columns,
                                   const int32_t* b_local_row_starts, const int32_t* a_local_row_starts,
                                   const int32_t* c_row_starts, const int32_t* b_global_columns,
                                   const int32_t* a_global_columns, const int32_t* b_owners,
                                   const int32_t* a_owners, const int32_t* b_global_row_starts,
                                   const int32_t* a_global_row_starts, double alpha, int32_t n,
                                   BlockStorageMode b_mode, BlockStorageMode a_mode) {
  // Selection runs on the global patterns of op(X), with the owners as per-entry data, so the
  // fetch below knows where each kept block comes from.
  const ProductOperands s =
      qm_bsm_select_product_operands(b_global_columns, a_global_columns, b_owners, a_owners, b_global_row_starts,
                                     a_global_row_starts, c_columns, c_row_starts, n);
  const int32_t* bs = s.b_starts();
  const int32_t* as = s.a_starts(n);
  // A null pointer array makes this a sizing pass. The sizes are 64-bit because block totals can
  // exceed the int32_t range even when the entry counts do not.
  const int64_t size_b = qm_bsm_set_layout(nullptr, cc, rk, s.b_columns(), bs, n, 0);
  const int64_t size_a = qm_bsm_set_layout(nullptr, rk, rc, s.a_columns(), as, n, 0);
  double** blocks = mem_take<double*>(std::max(1, s.nb + s.na));
  double* storage = mem_take<double>(std::max<int64_t>(1, size_b + size_a));
  double** sub_b = blocks;
  double** sub_a = blocks + s.nb;
  // The pointer arrays of the layout want the storage start in element 0.
  double* start_b = storage;
  double* start_a = storage + size_b;
  // The guards matter because both pointer arrays share one allocation: with nb = 3 and na = 0,
  // sub_a points just past the last element, and with nb = 0, sub_b[0] is the same slot as
  // sub_a[0].
  if (s.nb > 0) {
    sub_b[0] = start_b;
    qm_bsm_set_layout(sub_b, cc, rk, s.b_columns(), bs, n, 0);
  }
  if (s.na > 0) {
    sub_a[0] = start_a;
    qm_bsm_set_layout(sub_a, rk, rc, s.a_columns(), as, n, 0);
  }
  // The movers read the local parts with the offsets of op(X).
  qm_bsm_fetch_blocks(s.nb > 0 ? sub_b : &start_b, b, cc, rk, s.b_columns(), b_local_columns, s.b_data(), bs,
                      b_local_row_starts, n, b_mode);
  qm_bsm_fetch_blocks(s.na > 0 ? sub_a : &start_a, a, rk, rc, s.a_columns(), a_local_columns, s.a_data(), as,
                      a_local_row_starts, n, a_mode);
  qm_bsm_multiply_local(sub_b, sub_a, c, cc, rk, rc, s.b_columns(), s.a_columns(), c_columns, bs, as, c_row_starts,
                        alpha, n);
  // Newest first, the order the pool blocks require; the operand patterns were taken before these
  // two and go last.
  mem_release(storage);
  mem_release(blocks);
  s.release();
}

void qm_bsm_gather_groups(double** part_blocks, double** atom_blocks, const int32_t* atom_columns_offsets,
                          const int32_t* atom_row_offsets, const int32_t* inpart_columns, const int32_t* inpart_rows,
                          const int32_t* part_column_offsets, const int32_t* part_row_offsets, const int32_t* part_of,
                          const int32_t* atom_columns, const int32_t* atom_row_starts, const int32_t* part_columns,
                          const int32_t* part_row_starts, int32_t n, int32_t k, int32_t symmetric,
                          int32_t direction) {
  // Sizes are widened to 64 bits before subtracting, so the products for strides and block lengths
  // below are also computed in 64 bits.
  auto w = [&](int32_t j) { return int64_t{atom_columns_offsets[j + 1]} - atom_columns_offsets[j]; };
  auto h = [&](int32_t i) { return int64_t{atom_row_offsets[i + 1]} - atom_row_offsets[i]; };
  auto part_width = [&](int32_t Q) { return int64_t{part_column_offsets[Q + 1]} - part_column_offsets[Q]; };
  auto part_height = [&](int32_t P) { return int64_t{part_row_offsets[P + 1]} - part_row_offsets[P]; };
  // Atom blocks absent from the pattern leave gaps in a part block, and these must count as zero
  // in the product.
  if (direction == 0)
    for (int32_t P = 0; P < k; ++P)
      for (int32_t q = part_row_starts[P]; q < part_row_starts[P + 1]; ++q)
        std::fill(part_blocks[q], part_blocks[q] + part_height(P) * part_width(part_columns[q]), 0.0);
  // mark gives, for the part row in work, the index of the part block in each part column.
  // mark_row uses only the sign of its second argument: non-negative enters the row's indices,
  // negative clears them.
  std::vector<int32_t> mark(std::max(1, k), -1);
  auto mark_row = [&](int32_t P, int32_t value_if_set) {
    for (int32_t q = part_row_starts[P]; q < part_row_starts[P + 1]; ++q)
      mark[part_columns[q]] = value_if_set < 0 ? -1 : q;
  };
  // The callers go on to index with the value they just checked, so this relies on run_fatal_stop
  // not returning. The flush gets the message out before the stop.
  auto stop = [](const char* format, int32_t a, int32_t b, int32_t c, int32_t d) {
    std::printf(format, a, b, c, d);
    std::fflush(stdout);
    run_fatal_stop();
  };
  for (int32_t i = 0; i < n; ++i) {
    const int32_t P = part_of[i];
    mark_row(P, 0);
    for (int32_t q = atom_row_starts[i]; q < atom_row_starts[i + 1]; ++q) {
      const int32_t j = atom_columns[q], Q = part_of[j];
      // With triangles stored, part block (P, Q) above the diagonal does not exist. Such an atom
      // block is handled by the transposed pass: for part_of {1, 0, 1}, atom block (1,0) would
      // fall into part (0,1) and goes to part (1,0) instead.
      if (!symmetric && P < Q) continue;
      if (mark[Q] < 0) stop("ir,jr=%d,%d ic,jc=%d,%d\n", j, i, Q, P);
      double* part = part_blocks[mark[Q]];
      const int64_t stride = part_width(Q);
      double* atom = atom_blocks[q];
      for (int64_t r = 0; r < h(i); ++r) {
        // Part blocks are row-major with the part's full width as stride. For stride 5, in-part
        // row 2, in-part column 3 and r = 1, the atom row starts at (2 + 1) * 5 + 3 = 18.
        double* row = part + (inpart_rows[i] + r) * stride + inpart_columns[j];
        if (direction == 1)
          std::copy(row, row + w(j), atom + r * w(j));
        else
          std::copy(atom + r * w(j), atom + (r + 1) * w(j), row);
      }
    }
    mark_row(P, -1);
  }
  // A non-zero value means the pattern lists every block itself, so no mirrored side remains to be
  // filled.
  if (symmetric) return;
  // The transposed side: atom block (ir, j) into part block (part(j), part(ir)).
  std::vector<int32_t> tcols(std::max(1, atom_row_starts[n])), tstarts(int64_t{n} + 1);
  qm_transpose_pattern(tcols.data(), tstarts.data(), atom_columns, atom_row_starts, n);
  // cursor[ir] is the next unused entry of atom row ir. Because j ascends, it finds block (ir, j)
  // without a search if the row's columns ascend. A row with columns {2, 0} fails at j = 0, where
  // the cursor still shows column 2, and the run stops.
  std::vector<int32_t> cursor(atom_row_starts, atom_row_starts + std::max(1, n));
  for (int32_t j = 0; j < n; ++j) {
    const int32_t Pj = part_of[j];
    mark_row(Pj, 0);
    for (int32_t t = tstarts[j]; t < tstarts[j + 1]; ++t) {
      const int32_t ir = tcols[t];
      const int32_t q = cursor[ir];
      if (q >= atom_row_starts[ir + 1] || atom_columns[q] != j) stop("ir,jr=%d,%d iir=%d jjr=%d\n", j, ir, q, t);
      // Must advance before the part test below, or a skipped block would leave the cursor behind
      // for the next column.
      ++cursor[ir];
      const int32_t Q = part_of[ir];
      // Here the untransposed block lies strictly below the part diagonal and the first pass has
      // already moved it. Blocks inside a diagonal part pass both tests, so in direction 1 the
      // atom block ends up with the mirrored copy.
      if (Pj < Q) continue;
      if (mark[Q] < 0) stop("jr,ir=%d,%d jc,ic=%d,%d\n", ir, j, Q, Pj);
      double* part = part_blocks[mark[Q]];
      const int64_t stride = part_width(Q);
      double* atom = atom_blocks[q];
      // part(row inpart(j) + c, column inpart(ir) + r) = atom(r, c)
      for (int64_t r = 0; r < h(ir); ++r)
        for (int64_t c = 0; c < w(j); ++c) {
          // Column c of the atom block becomes a row of the part block, placed with the row offset
          // of j. This needs rows and columns to share the same offsets, as in a matrix stored by
          // its triangle.
          double& x = part[(inpart_rows[j] + c) * stride + inpart_columns[ir] + r];
          if (direction == 1)
            atom[r * w(j) + c] = x;
          else
            x = atom[r * w(j) + c];
        }
    }
    mark_row(Pj, -1);
  }
}

// C must be gathered as well as the operands, since the part-level product adds to it and the
// scatter overwrites the atom blocks. Entries that fill in inside a part block without an atom
// block in the C pattern are dropped on the way back.
void qm_bsm_multiply(const BsmGroupedMatrix& b, const BsmGroupedMatrix& a, const BsmGroupedMatrix& c,
                     const BsmGrouping& g, double alpha) {
  const int32_t k = g.k;
  // A negative mode marks an operand stored transposed. Its local blocks then have row and column
  // offsets exchanged, while the global pattern and the product keep those of op(X).
  const bool bt = b.mode < 0, at = a.mode < 0;
  // Stored offsets (columns, rows) of the part-level matrices.
  const int32_t* b_cols = bt ? g.part_rk : g.part_cc;
  const int32_t* b_rows = bt ? g.part_cc : g.part_rk;
  const int32_t* a_cols = at ? g.part_rc : g.part_rk;
  const int32_t* a_rows = at ? g.part_rk : g.part_rc;
  const int32_t nb = b.part_row_starts[k], na = a.part_row_starts[k], nc = c.part_row_starts[k];
  const int64_t sb = qm_bsm_set_layout(nullptr, b_cols, b_rows, b.part_columns, b.part_row_starts, k, 0);
  const int64_t sa = qm_bsm_set_layout(nullptr, a_cols, a_rows, a.part_columns, a.part_row_starts, k, 0);
  const int64_t sc = qm_bsm_set_layout(nullptr, g.part_cc, g.part_rc, c.part_columns, c.part_row_starts, k, 0);
  double** blocks = mem_take<double*>(std::max(1, nb + na + nc));
  double* storage = mem_take<double>(std::max<int64_t>(1, sb + sa + sc));
  double** pb = blocks;
  double** pa = blocks + nb;
  double** pc = blocks + nb + na;
  // The array gives each storage start an address, so that an empty operand can pass &starts[0] or
  // &starts[1] in place of a pointer array.
  double* starts[3] = {storage, storage + sb, storage + sb + sa};
  // The comma joins both steps under the condition: element 0 has to hold the storage start before
  // the layout pass derives the other pointers from it.
  if (nb > 0) pb[0] = starts[0], qm_bsm_set_layout(pb, b_cols, b_rows, b.part_columns, b.part_row_starts, k, 0);
  if (na > 0) pa[0] = starts[1], qm_bsm_set_layout(pa, a_cols, a_rows, a.part_columns, a.part_row_starts, k, 0);
  if (nc > 0)
    pc[0] = starts[2], qm_bsm_set_layout(pc, g.part_cc, g.part_rc, c.part_columns, c.part_row_starts, k, 0);
  // Gather: the atom and in-part offsets of a transposed operand exchanged.
  qm_bsm_gather_groups(pb, b.blocks, bt ? g.rk : g.cc, bt ? g.cc : g.rk, bt ? g.inpart_rk : g.inpart_cc,
                       bt ? g.inpart_cc : g.inpart_rk, b_cols, b_rows, g.part_of, b.columns, b.row_starts,
                       b.part_columns, b.part_row_starts, g.n, k, b.mode, 0);
  qm_bsm_gather_groups(pa, a.blocks, at ? g.rc : g.rk, at ? g.rk : g.rc, at ? g.inpart_rc : g.inpart_rk,
                       at ? g.inpart_rk : g.inpart_rc, a_cols, a_rows, g.part_of, a.columns, a.row_starts,
                       a.part_columns, a.part_row_starts, g.n, k, a.mode, 0);
  qm_bsm_gather_groups(pc, c.blocks, g.cc, g.rc, g.inpart_cc, g.inpart_rc, g.part_cc, g.part_rc, g.part_of,
                       c.columns, c.row_starts, c.part_columns, c.part_row_starts, g.n, k, c.mode, 0);
  qm_bsm_multiply_redistributed(nb > 0 ? pb : &starts[0], na > 0 ? pa : &starts[1], pc, g.part_cc, g.part_rk,
                                g.part_rc, b.part_columns, a.part_columns, c.part_columns, b.part_row_starts,
                                a.part_row_starts, c.part_row_starts, b.part_global_columns, a.part_global_columns,
                                b.part_owners, a.part_owners, b.part_global_row_starts, a.part_global_row_starts,
                                alpha, k, b.mode, a.mode);
  // Direction 1 copies the updated part blocks back into the same atom blocks they were gathered
  // from, so the arguments must match the gather of C above.
  qm_bsm_gather_groups(pc, c.blocks, g.cc, g.rc, g.inpart_cc, g.inpart_rc, g.part_cc, g.part_rc, g.part_of,
                       c.columns, c.row_starts, c.part_columns, c.part_row_starts, g.n, k, c.mode, 1);
  mem_release(storage);
  mem_release(blocks);
}

// A counting sort by column. Visiting rows in ascending order makes every output row ascending,
// even if the input columns are not. Row starts {0, 1, 1, 3} with columns {0, 0, 2} give starts
// {0, 2, 2, 3} and columns {0, 2, 2}.
void qm_transpose_pattern(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                          const int32_t* row_starts, int32_t n) {
  std::fill(out_row_starts, out_row_starts + n + 1, 0);
  // Counts go one place further on, so the running sum turns them directly into row starts, with
  // the total in element n.
  for (int32_t q = 0; q < row_starts[n]; ++q) ++out_row_starts[columns[q] + 1];
  for (int32_t j = 0; j < n; ++j) out_row_starts[j + 1] += out_row_starts[j];
  // A separate copy serves as write positions, leaving the finished row starts untouched. For n =
  // 0 the single element copied is the closing zero.
  std::vector<int32_t> next(out_row_starts, out_row_starts + std::max(1, n));
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) out_columns[next[columns[q]]++] = i;
}

}  // namespace kelvane
