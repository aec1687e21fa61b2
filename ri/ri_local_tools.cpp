/*
 * Handles the sparse bookkeeping of local correlation: index lists are chosen by threshold, and
 * matrix elements or whole blocks are then gathered, expanded and added along those lists.
 * Symmetric matrices are stored as a packed lower triangle, and segment offsets turn a segment
 * number into a range of functions. The significance lists are made first and then passed
 * unchanged to the pack, expand and accumulate routines, which all derive the compact layout from
 * them. The ten_ routines that take record names return at once on nodes other than the master,
 * which reads whole records, computes in memory and writes the result.
 */
#include "ri/ri_local_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "ri/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {
// Position in a packed lower triangle stored row by row; the arguments may come in either order.
// Both tri(3, 1) and tri(1, 3) give 3 * 4 / 2 + 1 = 7.
inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Positions of the indices common to two ascending lists, in both lists.
void common_positions(const int32_t* listY, const int32_t* listX, int32_t nY, int32_t nX, std::vector<int32_t>& py,
                      std::vector<int32_t>& px) {
  // One pass that always advances the smaller entry, so both lists must ascend without repeats.
  // With listY {1, 4, 6} and listX {4, 5, 6} the result is py {1, 2} and px {0, 2}.
  for (int32_t p = 0, q = 0; p < nY && q < nX;) {
    if (listY[p] < listX[q]) {
      ++p;
    } else if (listX[q] < listY[p]) {
      ++q;
    } else {
      py.push_back(p++);
      px.push_back(q++);
    }
  }
}
}  // namespace

int32_t ri_merge_index_lists(int32_t* out, const int32_t* a, const int32_t* b, int32_t na, int32_t nb) {
  int32_t i = 0, j = 0, k = 0;
  while (i < na && j < nb) {
    if (a[i] < b[j]) {
      out[k++] = a[i++];
    } else if (b[j] < a[i]) {
      out[k++] = b[j++];
    } else {
      // A common entry is taken from a and skipped in b, which keeps it single: {1, 3} and {3, 5}
      // merge to {1, 3, 5} with length 3.
      out[k++] = a[i++];
      ++j;
    }
  }
  while (i < na) out[k++] = a[i++];
  while (j < nb) out[k++] = b[j++];
  return k;
}

void ri_print_pattern(const int32_t* lists, const int32_t* counts, int32_t width, int32_t rows) {
  // One character more than width, for the terminator that printf needs. It is set once, since the
  // memset in the loop clears just the first width characters.
  char* line = mem_take<char>(int64_t{width} + 1);
  line[width] = '\0';
  for (int32_t r = 0; r < rows; ++r) {
    std::memset(line, ' ', width);
    // Entries must lie in 0 .. width - 1; an entry equal to width would overwrite the terminator.
    // The row stride is width, whatever the count.
    for (int32_t k = 0; k < counts[r]; ++k) line[lists[int64_t{r} * width + k]] = '*';
    std::printf(" '%s'\n", line);
  }
  mem_release(line);
  std::fflush(stdout);
}

// The list needs no particular order, because tri accepts either side of the diagonal. For list
// {1, 3} the output is A[2], A[7], A[9], the elements (1,1), (3,1) and (3,3).
void ri_extract_packed_subtriangle(const double* A, double* out, const int32_t* list, int32_t n) {
  int64_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) out[k++] = A[tri(list[i], list[j])];
}

void ri_list_significant_packed(const double* A, int32_t* lists, int32_t* counts, int32_t n, double threshold) {
  for (int32_t i = 0; i < n; ++i) {
    int32_t c = 0;
    int32_t* row = lists + int64_t{i} * n;
    for (int32_t k = 0; k < n; ++k)
      if (std::fabs(A[tri(i, k)]) >= threshold) row[c++] = k;
    // A full row has no room for the -1, so a reader cannot rely on the terminator alone;
    // counts[i] is valid in both cases.
    if (c < n) row[c] = -1;
    counts[i] = c;
  }
}

void ri_pack_significant_elements(double* A, double** pointers, const int32_t* lists, const int32_t* counts, int32_t n,
                                  int32_t mode) {
  // The caller sets pointers[0] to a buffer that holds the sum of all counts; the other pointers
  // are filled in here, in both modes.
  double* run = pointers[0];
  for (int32_t i = 0; i < n; ++i) {
    pointers[i] = run;
    const int32_t* row = lists + int64_t{i} * n;
    for (int32_t k = 0; k < counts[i]; ++k) {
      // An off-diagonal element has one packed slot but may be listed by both of its rows.
      // Gathering then stores it in two runs, and scattering writes the slot twice, so the run of
      // the higher row number decides the final value.
      double& a = A[tri(i, row[k])];
      if (mode > 0)
        run[k] = a;
      else
        a = run[k];
    }
    run += counts[i];
  }
}

void ri_add_common_index_block(double* Y, const double* X, const int32_t* listY, const int32_t* listX, int32_t nY,
                               int32_t nX, double factor) {
  std::vector<int32_t> py, px;
  common_positions(listY, listX, nY, nX, py, px);
  const size_t m = py.size();
  // When every entry of both lists is common the lists are identical, so X and Y have the same
  // shape and can be added straight through without the position lists.
  if (m == static_cast<size_t>(nY) && m == static_cast<size_t>(nX)) {
    for (int64_t k = 0; k < int64_t{nY} * nY; ++k) Y[k] += factor * X[k];
    return;
  }
  // General case: positions in the lists, not the indices themselves, address the blocks. With
  // listY {2, 5} and listX {5, 7} the common index 5 adds factor * X[0] to Y[3].
  for (size_t a = 0; a < m; ++a) {
    double* y = Y + int64_t{py[a]} * nY;
    const double* x = X + int64_t{px[a]} * nX;
    for (size_t b = 0; b < m; ++b) y[py[b]] += factor * x[px[b]];
  }
}

void ri_add_common_index_rows(double* Y, const double* X, const int32_t* listY, const int32_t* listX, int64_t w,
                              int32_t nY, int32_t nX) {
  // Only the rows are matched through the lists; the columns of X and Y must already agree, as all
  // w of them are added one to one.
  std::vector<int32_t> py, px;
  common_positions(listY, listX, nY, nX, py, px);
  for (size_t a = 0; a < py.size(); ++a) {
    double* y = Y + py[a] * w;
    const double* x = X + px[a] * w;
    for (int64_t k = 0; k < w; ++k) y[k] += x[k];
  }
}

void ri_extract_packed_block(const double* A, double* out, const int32_t* offsets, const int32_t* listA,
                             const int32_t* listB, int32_t countA, int32_t countB) {
  // k runs through out without gaps, so the row length is the total number of functions in list A.
  // The offsets need an entry after the last listed segment, since each segment ends where the
  // next begins.
  int64_t k = 0;
  for (int32_t b = 0; b < countB; ++b)
    for (int32_t r = offsets[listB[b]]; r < offsets[listB[b] + 1]; ++r)
      for (int32_t a = 0; a < countA; ++a)
        for (int32_t c = offsets[listA[a]]; c < offsets[listA[a] + 1]; ++c) out[k++] = A[tri(r, c)];
}

void ri_add_symmetrized_block_to_packed(double* A, const double* block, const int32_t* offsets, const int32_t* listA,
                                        const int32_t* listB, int32_t countA, int32_t countB) {
  // The loop order must be that of ri_extract_packed_block, since k alone locates the block
  // element. If a segment pair occurs both ways round, both elements land in the same packed slot,
  // which gives block + block^T: a full 2 x 2 block {1, 2, 3, 4} adds 2, 5 and 8.
  int64_t k = 0;
  for (int32_t b = 0; b < countB; ++b)
    for (int64_t r = offsets[listB[b]]; r < offsets[listB[b] + 1]; ++r)
      for (int32_t a = 0; a < countA; ++a)
        for (int64_t c = offsets[listA[a]]; c < offsets[listA[a] + 1]; ++c, ++k)
          A[tri(r, c)] += r == c ? 2 * block[k] : block[k];
}

namespace {
// Per column segment c the ascending row segments r whose block (rows of r,
// columns of c) has sum element(i, j)^2 >= threshold^2.
template <class Element>
void list_significant_blocks(const int32_t* column_offsets, const int32_t* row_offsets, int32_t* lists,
                             int32_t* counts, int32_t columns, int32_t rows, double threshold, Element&& element) {
  for (int32_t c = 0; c < columns; ++c) {
    counts[c] = 0;
    for (int32_t r = 0; r < rows; ++r) {
      double sum = 0;
      for (int64_t i = row_offsets[r]; i < row_offsets[r + 1]; ++i)
        for (int64_t j = column_offsets[c]; j < column_offsets[c + 1]; ++j) sum += element(i, j) * element(i, j);
      // Comparing squares saves the root. A threshold of zero lists every block, even one that is
      // all zeros. The stride is rows, so a column segment can list all row segments.
      if (sum >= threshold * threshold) lists[int64_t{c} * rows + counts[c]++] = r;
    }
  }
}
}  // namespace

void ri_list_significant_packed_blocks(const double* A, const int32_t* offsets, int32_t* lists, int32_t* counts,
                                       int32_t s, double threshold) {
  list_significant_blocks(offsets, offsets, lists, counts, s, s, threshold,
                          [&](int64_t i, int64_t j) { return A[tri(i, j)]; });
}

void ri_list_significant_dense_blocks(const double* M, const int32_t* column_offsets, const int32_t* row_offsets,
                                      int32_t* lists, int32_t* counts, int32_t columns, int32_t rows,
                                      double threshold) {
  // The last column offset is the full row length of M, so the columns of M must be exactly the
  // functions of these segments.
  const int64_t width = column_offsets[columns];
  list_significant_blocks(column_offsets, row_offsets, lists, counts, columns, rows, threshold,
                          [&](int64_t i, int64_t j) { return M[i * width + j]; });
}

namespace {
// Walks the target list's segments together with the significance list of
// the source segment: act(target position, row offset in the compact block)
// for the significant ones (-1 for the others).
template <class Act>
void walk_significant(const int32_t* row_offsets, const int32_t* sig, int32_t nsig, const int32_t* target,
                      int32_t ntarget, Act&& act) {
  // q never moves back, so sig and target must both ascend. With segment sizes 2, 3, 1, sig {0, 2}
  // and target {1, 2}, the first target gets -1 and the second gets offset 2, the length of
  // segment 0 that was passed over.
  int32_t q = 0;
  int64_t run = 0;
  for (int32_t t = 0; t < ntarget; ++t) {
    while (q < nsig && sig[q] < target[t]) run += row_offsets[sig[q] + 1] - row_offsets[sig[q]], ++q;
    act(t, q < nsig && sig[q] == target[t] ? run : -1);
  }
}

// Expands (add = false) or accumulates (add = true) along the lists.
void move_significant_blocks(double* dense, const double* const* pointers, const int32_t* row_offsets,
                             const int32_t* column_offsets, const int32_t* lists, const int32_t* counts,
                             const int32_t* target, const int32_t* source, int32_t ntarget, int32_t nsource,
                             int32_t stride, bool add, double* const* out) {
  // The dense row length counts all functions of the target list, significant or not, so every
  // source function has a row of the same length.
  int64_t width = 0;
  for (int32_t t = 0; t < ntarget; ++t) width += row_offsets[target[t] + 1] - row_offsets[target[t]];
  int64_t row = 0;
  for (int32_t s = 0; s < nsource; ++s) {
    const int32_t c = source[s];
    // The lists are indexed by the segment number c, not by its position s in the source list;
    // stride must be the one the lists were built with.
    const int32_t* sig = lists + int64_t{c} * stride;
    int64_t R = 0;
    // R is the row length of the compact block of c and must come out as in
    // ri_pack_significant_blocks, so the lists may not change between packing and use.
    for (int32_t k = 0; k < counts[c]; ++k) R += row_offsets[sig[k] + 1] - row_offsets[sig[k]];
    for (int32_t f = 0; f < column_offsets[c + 1] - column_offsets[c]; ++f, ++row) {
      double* d = dense + row * width;
      int64_t col = 0;
      walk_significant(row_offsets, sig, counts[c], target, ntarget, [&](int32_t t, int64_t at) {
        const int32_t len = row_offsets[target[t] + 1] - row_offsets[target[t]];
        if (add) {
          if (at >= 0) {
            // Accumulation writes through out and does not touch pointers; a target segment
            // missing from the significance list has no storage, and its dense values are skipped.
            double* x = out[c] + f * R + at;
            for (int32_t e = 0; e < len; ++e) x[e] += d[col + e];
          }
        } else if (at >= 0) {
          std::memcpy(d + col, pointers[c] + f * R + at, 8 * static_cast<size_t>(len));
        } else {
          // Zeros are written explicitly, so the caller need not clear the dense buffer before
          // expanding.
          std::fill_n(d + col, len, 0.0);
        }
        // The column moves on for insignificant segments too, which keeps later segments at their
        // place in the dense row.
        col += len;
      });
    }
  }
}
}  // namespace

void ri_pack_significant_blocks(double* M, double** pointers, const int32_t* column_offsets,
                                const int32_t* row_offsets, const int32_t* lists, const int32_t* counts,
                                int32_t columns, int32_t rows, int32_t mode) {
  const int64_t width = column_offsets[columns];
  // As for the element runs, pointers[0] is input: the start of a buffer large enough for all
  // compact blocks.
  double* run = pointers[0];
  for (int32_t c = 0; c < columns; ++c) {
    pointers[c] = run;
    const int32_t* sig = lists + int64_t{c} * rows;
    int64_t R = 0;
    for (int32_t k = 0; k < counts[c]; ++k) R += row_offsets[sig[k] + 1] - row_offsets[sig[k]];
    for (int64_t f = 0; f < column_offsets[c + 1] - column_offsets[c]; ++f) {
      int64_t rho = 0;
      for (int32_t k = 0; k < counts[c]; ++k)
        for (int64_t i = row_offsets[sig[k]]; i < row_offsets[sig[k] + 1]; ++i, ++rho) {
          // The compact block is the transpose of its part of M: a column function f of M becomes
          // a row, and the significant row functions lie next to each other along it. Scattering
          // leaves elements of M outside the listed blocks unchanged.
          double& m = M[i * width + column_offsets[c] + f];
          if (mode > 0)
            run[f * R + rho] = m;
          else
            m = run[f * R + rho];
        }
    }
    // A column segment with 2 functions and R = 5 takes 10 doubles. One without significant rows
    // takes none, so its pointer equals that of the next segment.
    run += (column_offsets[c + 1] - column_offsets[c]) * R;
  }
}

void ri_expand_significant_blocks(double* dense, double* const* pointers, const int32_t* row_offsets,
                                  const int32_t* column_offsets, const int32_t* lists, const int32_t* counts,
                                  const int32_t* target, const int32_t* source, int32_t ntarget, int32_t nsource,
                                  int32_t stride) {
  // No output pointers are needed, because with add false the shared routine writes to dense
  // alone.
  move_significant_blocks(dense, pointers, row_offsets, column_offsets, lists, counts, target, source, ntarget,
                          nsource, stride, false, nullptr);
}

void ri_accumulate_significant_blocks(const double* dense, double* const* pointers, const int32_t* row_offsets,
                                      const int32_t* column_offsets, const int32_t* lists, const int32_t* counts,
                                      const int32_t* target, const int32_t* source, int32_t ntarget,
                                      int32_t nsource, int32_t stride) {
  // The cast is sound because dense is only read when add is true; the sums go through the last
  // argument, the same pointers that name the compact blocks.
  move_significant_blocks(const_cast<double*>(dense), pointers, row_offsets, column_offsets, lists, counts, target,
                          source, ntarget, nsource, stride, true, pointers);
}

void ri_add_common_segment_block(double* Y, const double* X, const int32_t* offsets, const int32_t* listY,
                                 const int32_t* listX, int32_t nY, int32_t nX, double factor) {
  std::vector<int32_t> py, px;
  common_positions(listY, listX, nY, nX, py, px);
  // function starts of every listed segment in Y's and X's rows
  std::vector<int64_t> sy(nY + 1, 0), sx(nX + 1, 0);
  // Running sums turn a position in the list into a row and column start. With offsets {0, 2, 5},
  // listY {0, 1} gives {0, 2, 5} and listX {1} gives {0, 3}, so the first element of X goes to
  // Y(2, 2), which is Y[12].
  for (int32_t k = 0; k < nY; ++k) sy[k + 1] = sy[k] + offsets[listY[k] + 1] - offsets[listY[k]];
  for (int32_t k = 0; k < nX; ++k) sx[k + 1] = sx[k] + offsets[listX[k] + 1] - offsets[listX[k]];
  const int64_t wy = sy[nY], wx = sx[nX];
  for (size_t a = 0; a < py.size(); ++a)
    for (int64_t r = 0; r < sy[py[a] + 1] - sy[py[a]]; ++r) {
      double* y = Y + (sy[py[a]] + r) * wy;
      const double* x = X + (sx[px[a]] + r) * wx;
      for (size_t b = 0; b < py.size(); ++b) {
        // The length is taken from Y but holds for X as well, because a common segment has the
        // same offsets in both.
        const int64_t len = sy[py[b] + 1] - sy[py[b]];
        double* yy = y + sy[py[b]];
        const double* xx = x + sx[px[b]];
        for (int64_t e = 0; e < len; ++e) yy[e] += factor * xx[e];
      }
    }
}

void ten_transform_packed_matrix_block(const char* Z, const char* A, const char* C, int32_t N, int32_t first,
                                       int32_t count) {
  if (!run_state.master) return;
  const int64_t n = N, o = count, nn = n * (n + 1) / 2;
  // Each buffer has at least one element, so data() can be passed on even when N or count is zero.
  std::vector<double> a(std::max<int64_t>(1, nn)), c(std::max<int64_t>(1, n * o)), t(std::max<int64_t>(1, n * o)),
      z(std::max<int64_t>(1, o * (o + 1) / 2));
  if (nn) rec_read(A, 0, a.data(), 8 * nn);
  // The offset is in bytes and skips the orbitals before first: with N = 10 and first = 3 reading
  // starts at byte 240.
  if (n * o != 0) rec_read(C, 8 * n * first, c.data(), 8 * n * o);
  // T (count x N) = C_b^T A; Z = T C_b packed
  ri_multiply(c.data(), a.data(), t.data(), o, n, n, -1, 0, 1.0, 0.0);
  // z has room for the triangle alone, so this product must be formed in packed form; count = 3
  // gives 6 values.
  ri_multiply(t.data(), c.data(), z.data(), o, n, o, -1, 1, 1.0, 0.0, 0);
  if (o) rec_write(Z, 0, z.data(), 8 * (o * (o + 1) / 2));
}

void ten_select_virtual_domains(const char* E, const char* Fo, const char* Fv, const char* K, int32_t No,
                                int32_t Nv, double threshold) {
  if (!run_state.master) return;
  const int64_t nvo = int64_t{No} * Nv;
  std::vector<double> e(std::max<int64_t>(1, nvo)), fo(std::max<int64_t>(1, int64_t{No} * (No + 1) / 2)),
      fv(std::max<int64_t>(1, int64_t{Nv} * (Nv + 1) / 2));
  if (nvo) rec_read(E, 0, e.data(), 8 * nvo);
  if (No) rec_read(Fo, 0, fo.data(), 8 * (int64_t{No} * (No + 1) / 2));
  if (Nv) rec_read(Fv, 0, fv.data(), 8 * (int64_t{Nv} * (Nv + 1) / 2));
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      double& x = e[int64_t{i} * Nv + a];
      // a(a + 3)/2 is the packed position of a diagonal element, for example 5 for a = 2. The
      // estimates replace E in memory; the record E itself is not rewritten.
      x = x * x / (fv[int64_t{a} * (a + 3) / 2] - fo[int64_t{i} * (i + 3) / 2]);
    }
  std::printf("Evo:\n");
  vec_print_matrix(e.data(), Nv, No, 8);
  // One buffer holds the counts followed by the lists, so a single write produces the whole
  // record. With No = 2 and Nv = 3 it has 8 words, and the list of orbital 1 starts at word 5.
  std::vector<int32_t> words(No + nvo, 0);
  int32_t* counts = words.data();
  int32_t* lists = counts + No;
  for (int32_t i = 0; i < No; ++i) {
    int32_t c = 0;
    for (int32_t a = 0; a < Nv; ++a)
      if (e[int64_t{i} * Nv + a] >= threshold) lists[int64_t{i} * Nv + c++] = a;
    if (c < Nv) lists[int64_t{i} * Nv + c] = -1;
    counts[i] = c;
  }
  rec_write(K, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  std::printf("Lv:\n");
  vec_print_int_matrix(counts, No, 1);
  std::printf("Kvo:\n");
  ri_print_pattern(lists, counts, Nv, No);
}

}  // namespace kelvane

namespace kelvane {

namespace {
// Does not test for the master itself; the callers return on the other nodes first. The offset
// counts doubles, and an empty request reads nothing but still returns one element.
std::vector<double> read_master(const char* name, int64_t offset_doubles, int64_t n) {
  std::vector<double> x(std::max<int64_t>(1, n));
  if (n) rec_read(name, 8 * offset_doubles, x.data(), 8 * n);
  return x;
}
}  // namespace

void ten_project_orbital_space(const char* S, const char* F, const char* C, const char* S_out, const char* F_out,
                               const char* P_out, int32_t N, int32_t n) {
  if (!run_state.master) return;
  const int64_t nb = N, o = n, nn = nb * (nb + 1) / 2;
  std::vector<double> s = read_master(S, 0, nn), f = read_master(F, 0, nn), c = read_master(C, 0, nb * o);
  // T (n rows of N) = (S C)^T, U = (F C)^T
  std::vector<double> T(std::max<int64_t>(1, nb * o)), U(std::max<int64_t>(1, nb * o));
  // T and U hold one orbital per row. S and F are symmetric, so C^T S is the transpose of S C and
  // each product is needed once.
  ri_multiply(c.data(), s.data(), T.data(), o, nb, nb, -1, 0, 1.0, 0.0);
  ri_multiply(c.data(), f.data(), U.data(), o, nb, nb, -1, 0, 1.0, 0.0);
  // P = 1 - C T^T, column-major: P(mu, nu) at nu N + mu = delta - sum_k C(mu, k) T(nu, k)
  std::vector<double> P(std::max<int64_t>(1, nb * nb));
  ri_multiply(T.data(), c.data(), P.data(), nb, o, nb, 1, -1, -1.0, 0.0);
  // Without orbitals the product has no terms; clearing P here makes the result the identity
  // whatever the multiplication left in the buffer.
  if (o == 0) vec_fill(P.data(), 0.0, nb * nb);
  for (int64_t k = 0; k < nb; ++k) P[k * nb + k] += 1.0;
  // S' = S - T^T T; F' = F - T^T U - U^T T + T^T (C^T U^T...) : G = C^T F C, F' += T^T G T
  std::vector<double> G(std::max<int64_t>(1, o * o)), GT(std::max<int64_t>(1, nb * o));
  ri_multiply(U.data(), c.data(), G.data(), o, nb, o, -1, 1, 1.0, 0.0);  // G = U C  (n x n)
  ri_multiply(G.data(), T.data(), GT.data(), o, o, nb, -1, -1, 1.0, 0.0);  // G T (n rows of N)
  std::vector<double> sp(s), fp(f);
  // k follows the packed order, row r with columns q up to r, so it equals tri(r, q) without
  // computing it.
  for (int64_t r = 0, k = 0; r < nb; ++r)
    for (int64_t q = 0; q <= r; ++q, ++k) {
      double st = 0, ft = 0;
      for (int64_t a = 0; a < o; ++a) {
        const double tr = T[a * nb + r], tq = T[a * nb + q];
        st += tr * tq;
        // The last term has a minus sign because ft is subtracted below, which turns it into + T^T
        // G T. With one function, S = C = 1 and F = 3, ft is 3 + 3 - 3 = 3 and F' is 0: nothing is
        // left outside the orbital space. This relies on orbitals orthonormal under S.
        ft += tr * U[a * nb + q] + U[a * nb + r] * tq - tr * GT[a * nb + q];
      }
      sp[k] -= st;
      fp[k] -= ft;
    }
  rec_write(P_out, 0, P.data(), 8 * nb * nb);
  if (nn) rec_write(S_out, 0, sp.data(), 8 * nn);
  if (nn) rec_write(F_out, 0, fp.data(), 8 * nn);
}

void ten_select_by_fraction(const double* values, int32_t* lists, int32_t* counts, int32_t width, int32_t rows,
                            double fraction) {
  for (int32_t r = 0; r < rows; ++r) {
    const double* v = values + int64_t{r} * width;
    int32_t* l = lists + int64_t{r} * width;
    // Starting from zero means a row without positive values gets the limit 0, so an all-zero row
    // selects every position. For {0.5, 0.2, 0.04} and fraction 0.1 the limit is 0.05 and
    // positions 0 and 1 are kept.
    double big = 0;
    for (int32_t k = 0; k < width; ++k) big = std::max(big, v[k]);
    int32_t c = 0;
    for (int32_t k = 0; k < width; ++k)
      if (v[k] >= fraction * big) l[c++] = k;
    // The filler 0 is also a valid position, so the end of a list can be told from counts alone.
    for (int32_t k = c; k < width; ++k) l[k] = 0;
    counts[r] = c;
  }
}

void ten_select_atom_domains(const char* S, const char* C, const int32_t* atom_offsets, const char* K, int32_t N,
                             int32_t first, int32_t n, int32_t natom, double fraction) {
  if (!run_state.master) return;
  const int64_t nb = N, nn = nb * (nb + 1) / 2;
  // Just the n orbitals from first on are read, so row i of the results belongs to orbital first +
  // i.
  std::vector<double> s = read_master(S, 0, nn), c = read_master(C, int64_t{first} * nb, nb * n);
  std::vector<double> T(std::max<int64_t>(1, nb * n)), Q(std::max<int64_t>(1, int64_t{n} * natom), 0.0);
  ri_multiply(c.data(), s.data(), T.data(), n, nb, nb, -1, 0, 1.0, 0.0);
  // Each atom owns the functions from its offset up to the next, so atom_offsets needs natom + 1
  // entries. A row of T {0.6, 0, 0.8} with offsets {0, 2, 3} gives Q {0.36, 0.64}.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t A = 0; A < natom; ++A)
      for (int32_t mu = atom_offsets[A]; mu < atom_offsets[A + 1]; ++mu)
        Q[int64_t{i} * natom + A] += T[i * nb + mu] * T[i * nb + mu];
  // Counts come first and lists after them, hence the selection is called with words.data() + n
  // for the lists and words.data() for the counts.
  std::vector<int32_t> words(n + int64_t{n} * natom, 0);
  ten_select_by_fraction(Q.data(), words.data() + n, words.data(), natom, n, fraction);
  rec_write(K, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  std::printf("Qro:\n");
  vec_print_matrix(Q.data(), natom, n, 8);
  std::printf("kro:\n");
  vec_print_int_matrix(words.data() + n, natom, n);
}

}  // namespace kelvane

namespace kelvane {

void ten_add_projector_gradient(const char* Z, const char* C, const char* S, const char* F, const char* Q,
                                const char* D, const char* W, int32_t N, int32_t n) {
  (void)F, (void)D, (void)W;  // the derivative goes through the projector alone
  if (!run_state.master) return;
  const int64_t nb = N, o = n, nn = nb * (nb + 1) / 2;
  std::vector<double> s = read_master(S, 0, nn), c = read_master(C, 0, nb * o), q = read_master(Q, 0, nb * nb);
  std::vector<double> z = read_master(Z, 0, nb * o);
  // orbitals as rows: T = C^T S, Z^T -= T Q^T + (C^T Q) S (q as stored is Q^T)
  std::vector<double> T(std::max<int64_t>(1, nb * o));
  ri_multiply(c.data(), s.data(), T.data(), o, nb, nb, -1, 0, 1.0, 0.0);
  // The final factor 1.0 keeps what Z already holds, so the gradient is added to earlier
  // contributions.
  ri_multiply(T.data(), q.data(), z.data(), o, nb, nb, -1, -1, -1.0, 1.0);
  // T is reused here, which is possible only because the product above has already consumed C^T S.
  // With N = n = 1, C = 2, S = 1 and Q = 3 the two steps subtract 6 each, matching the derivative
  // -2 Q S C = -12.
  ri_multiply(c.data(), q.data(), T.data(), o, nb, nb, -1, 1, 1.0, 0.0);
  ri_multiply(T.data(), s.data(), z.data(), o, nb, nb, -1, 0, -1.0, 1.0);
  if (nb * o != 0) rec_write(Z, 0, z.data(), 8 * nb * o);
  std::printf("%s:\n", Z);
  vec_print_matrix(z.data(), n, -N, 8);
}

}  // namespace kelvane
