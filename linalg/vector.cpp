// Block movers for every storage code and the vector kernels.
#include "linalg/vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "linalg/lanes.h"
#include "runtime/build_options.h"

// The element-wise loops are the innermost loops of the program: let the
// vectoriser add a scalar tail and alias checks (-O2 alone allows neither).
// Element-wise results do not depend on it, and the reductions keep their
// fixed summation orders.
#pragma GCC optimize("vect-cost-model=dynamic")

namespace kelvane {

namespace {

// Packed position of (i, j), j <= i, with diagonal slots.
inline int64_t tri(int64_t i, int64_t j) { return i * (i + 1) / 2 + j; }
// Packed position of (i, j), j < i, without diagonal slots.
inline int64_t tri_strict(int64_t i, int64_t j) { return i * (i - 1) / 2 + j; }

// ---------------------------------------------------------- block movers
// The transposed layout (-1) moves eight block columns at a time: each pass
// reads eight contiguous runs of M and writes whole cache lines of B, rather
// than one element per line of M at a power-of-two stride.
template <class Move>
void transposed_in_eights(int32_t columns, int32_t rows, Move move) {
  // c0 outlives the first loop: on leaving it, c0 is the number of columns already moved. With 19
  // columns the first loop takes 0-7 and 8-15, and the tail below starts at 16 and moves the last
  // three.
  int32_t c0 = 0;
  for (; c0 + 8 <= columns; c0 += 8)
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t q = 0; q < 8; ++q) move(r, c0 + q);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = c0; c < columns; ++c) move(r, c);
}

// Copies the block at row fr, column fc of M into B, which is always dense and row by row with
// `columns` elements a row. Layout 1 stores M by rows at stride rs and -1 by columns at stride cs.
// Layout 0 is a packed symmetric lower triangle, 2 and -2 are packed antisymmetric with diagonal
// slots, 3 and -3 the same without them.
void block_read_real(const double* M, double* B, int64_t rs, int64_t cs, int32_t layout,
                     int32_t fc, int32_t fr, int32_t columns, int32_t rows) {
  if (layout == -1) {
    transposed_in_eights(columns, rows, [&](int32_t r, int32_t c) {
      B[static_cast<int64_t>(r) * columns + c] = M[(fc + c) * cs + fr + r];
    });
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t R = fr + r;
    double* b = B + static_cast<int64_t>(r) * columns;
    // Layout -1 has returned above and the caller admits only -3 to 3, so the default branch sees
    // nothing but the four antisymmetric codes.
    switch (layout) {
      case 1: {
        const double* m = M + R * rs + fc;
        for (int32_t c = 0; c < columns; ++c) b[c] = m[c];
        break;
      }
      case 0:
        for (int32_t c = 0; c < columns; ++c) {
          const int64_t C = fc + c;
          // Only the lower triangle exists, so an element above the diagonal is fetched from its
          // mirror place: (1, 3) reads tri(3, 1) = 3 * 4 / 2 + 1 = 7.
          b[c] = C <= R ? M[tri(R, C)] : M[tri(C, R)];
        }
        break;
      default: {  // antisymmetric codes 2, -2, 3, -3
        // A positive code stores the elements below the diagonal as they are, a negative code
        // stores them negated. For layout 3, element (3, 1) is M[tri_strict(3, 1)] = M[4] and (1,
        // 3) is the same slot with the opposite sign. The diagonal is zero without a look at M.
        const double sign = layout > 0 ? 1.0 : -1.0;
        const bool slots = layout == 2 || layout == -2;
        for (int32_t c = 0; c < columns; ++c) {
          const int64_t C = fc + c;
          if (C < R)
            b[c] = sign * M[slots ? tri(R, C) : tri_strict(R, C)];
          else if (C > R)
            b[c] = -sign * M[slots ? tri(C, R) : tri_strict(C, R)];
          else
            b[c] = 0.0;
        }
        break;
      }
    }
  }
}

// The inverse of block_read_real, with the same meaning for layouts and offsets. Slots of M that
// no element of the block maps to keep their values, apart from diagonal slots of the
// antisymmetric layouts, which are set to zero below.
void block_write_real(double* M, const double* B, int64_t rs, int64_t cs, int32_t layout,
                      int32_t fc, int32_t fr, int32_t columns, int32_t rows) {
  if (layout == -1) {
    transposed_in_eights(columns, rows, [&](int32_t r, int32_t c) {
      M[(fc + c) * cs + fr + r] = B[static_cast<int64_t>(r) * columns + c];
    });
    return;
  }
  if (layout == 1) {
    for (int32_t r = 0; r < rows; ++r) {
      const int64_t R = fr + r;
      const double* b = B + static_cast<int64_t>(r) * columns;
      double* m = M + R * rs + fc;
      for (int32_t c = 0; c < columns; ++c) m[c] = b[c];
    }
    return;
  }
  // Packed forms: the lower part row by row first, then the upper part column
  // by column, so that where both (r, c) and (c, r) are in the block the
  // element above the diagonal is the one kept.
  const bool slots = layout == 0 || layout == 2 || layout == -2;
  // These signs undo those applied when reading. Each is 1 or -1 and so its own inverse, which is
  // why the same factor serves both ways. For layout 0 both are 1, otherwise the upper sign is the
  // negated lower one.
  const double lower_sign = layout == -2 || layout == -3 ? -1.0 : 1.0;
  const double upper_sign = layout == 0 ? 1.0 : -lower_sign;
  const bool strict = layout != 0;
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t R = fr + r;
    const double* b = B + static_cast<int64_t>(r) * columns;
    // The number of leading columns in this row that lie below the diagonal, with the diagonal
    // itself counted for layout 0 only. With fc = 2, R = 5 and 8 columns that is 3 (columns 2, 3,
    // 4), or 4 for layout 0. For a row wholly above the diagonal it is zero or negative and the
    // loop does not run.
    const int64_t cend = std::min<int64_t>(columns, R - fc + (strict ? 0 : 1));
    for (int64_t c = 0; c < cend; ++c) {
      const int64_t C = fc + c;
      M[slots ? tri(R, C) : tri_strict(R, C)] = lower_sign * b[c];
    }
    // The diagonal of an antisymmetric matrix is zero, so its slot gets 0.0 whatever B holds
    // there. Layouts 3 and -3 have no such slot, hence the test on slots.
    if (strict && slots && R < fc + columns) M[tri(R, R)] = 0.0;
  }
  // This pass must stay after the lower one. For a 3 x 3 block at the origin in layout 2, the
  // first pass puts B[6], element (2, 0), into slot 3, and this pass then replaces it by -B[2],
  // from element (0, 2). Going down a column also walks M contiguously, since tri(C, R) grows by
  // one with R.
  for (int32_t c = 0; c < columns; ++c) {
    const int64_t C = fc + c;
    for (int32_t r = 0; r < rows; ++r) {
      const int64_t R = fr + r;
      if (C <= R) break;  // rows ascend: the rest of the column is on or below the diagonal
      M[slots ? tri(C, R) : tri_strict(C, R)] = upper_sign * B[static_cast<int64_t>(r) * columns + c];
    }
  }
}

// Complex counterpart of block_read_real. Numbers are pairs of doubles, real part first, so
// element positions are doubled. Layout -1 holds the conjugate of the transposed matrix, and
// layout 0 a packed Hermitian lower triangle; there are no antisymmetric forms.
void block_read_complex(const double* M, double* B, int64_t rs, int64_t cs, int32_t layout,
                        int32_t fc, int32_t fr, int32_t columns, int32_t rows) {
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t R = fr + r;
    double* b = B + 2 * static_cast<int64_t>(r) * columns;
    for (int32_t c = 0; c < columns; ++c) {
      const int64_t C = fc + c;
      const double* src;
      bool conj;
      if (layout == 1) {
        src = M + 2 * (R * rs + C);
        conj = false;
      } else if (layout == -1) {
        src = M + 2 * (C * cs + R);
        conj = true;
      } else {
        // Strictly above the diagonal the mirror element is read and conjugated. A diagonal
        // element is delivered as stored, imaginary part included.
        conj = C > R;
        src = M + 2 * (conj ? tri(C, R) : tri(R, C));
      }
      b[2 * c] = src[0];
      b[2 * c + 1] = conj ? -src[1] : src[1];
    }
  }
}

// The inverse of block_read_complex: layout -1 conjugates on the way in, so that a write followed
// by a read gives back the same block.
void block_write_complex(double* M, const double* B, int64_t rs, int64_t cs, int32_t layout,
                         int32_t fc, int32_t fr, int32_t columns, int32_t rows) {
  if (layout == 1 || layout == -1) {
    for (int32_t r = 0; r < rows; ++r) {
      const int64_t R = fr + r;
      const double* b = B + 2 * static_cast<int64_t>(r) * columns;
      for (int32_t c = 0; c < columns; ++c) {
        const int64_t C = fc + c;
        if (layout == 1) {
          double* m = M + 2 * (R * rs + C);
          m[0] = b[2 * c];
          m[1] = b[2 * c + 1];
        } else {
          double* m = M + 2 * (C * cs + R);
          m[0] = b[2 * c];
          m[1] = -b[2 * c + 1];
        }
      }
    }
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t R = fr + r;
    const double* b = B + 2 * static_cast<int64_t>(r) * columns;
    // Columns up to and including the diagonal; zero or negative when the whole row lies above it.
    const int64_t cend = std::min<int64_t>(columns, R - fc + 1);
    for (int64_t c = 0; c < cend; ++c) {
      double* m = M + 2 * tri(R, fc + c);
      m[0] = b[2 * c];
      m[1] = b[2 * c + 1];
    }
  }
  // A square block on the diagonal is Hermitian by assumption: its lower
  // triangle is all that is stored.
  if (fr == fc && rows == columns) return;
  // Any other block may hold elements above the diagonal whose mirror images are not in it, so
  // these are stored conjugated in the mirror slots. Where both are present, the one above the
  // diagonal is written last and stays.
  for (int32_t c = 0; c < columns; ++c) {
    const int64_t C = fc + c;
    for (int32_t r = 0; r < rows; ++r) {
      const int64_t R = fr + r;
      if (C <= R) break;
      const double* b = B + 2 * (static_cast<int64_t>(r) * columns + c);
      double* m = M + 2 * tri(C, R);
      m[0] = b[0];
      m[1] = -b[1];
    }
  }
}

// ---------------------------------------------------------- generic helpers
template <class T>
void gather_t(T* y, const T* x, const int32_t* index, int32_t n) {
  // y must not overlap x in general: an entry written early could be read again through a later
  // index.
  for (int32_t i = 0; i < n; ++i) y[i] = x[index[i]];
}
// The reverse of gather_t. When an index occurs twice the later x[i] stays, and entries of y that
// are not named keep their values.
template <class T>
void scatter_t(T* y, const T* x, const int32_t* index, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[index[i]] = x[i];
}
template <class T>
void gather_rows_t(T* Y, const T* X, const int32_t* index, int32_t L, int32_t count) {
  // A negative L would turn into a huge size_t in the memcpy below. The rows copied must not
  // overlap, as memcpy requires.
  if (L <= 0) return;
  for (int32_t i = 0; i < count; ++i)
    std::memcpy(Y + static_cast<int64_t>(i) * L, X + static_cast<int64_t>(index[i]) * L,
                sizeof(T) * static_cast<size_t>(L));
}
// Rows are written in ascending i, so a target row named twice ends up with the later source row.
template <class T>
void scatter_rows_t(T* Y, const T* X, const int32_t* index, int32_t L, int32_t count) {
  if (L <= 0) return;
  for (int32_t i = 0; i < count; ++i)
    std::memcpy(Y + static_cast<int64_t>(index[i]) * L, X + static_cast<int64_t>(i) * L,
                sizeof(T) * static_cast<size_t>(L));
}
template <class T>
void swap_t(T* x, T* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const T t = x[i];
    x[i] = y[i];
    y[i] = t;
  }
}

// Sum in the G4 order of the terms term(0) .. term(n-1).
template <class Term>
inline double sum_g4(int64_t n, Term term) {
  // The n mod 4 leftover terms come first, then whole groups of four, each added up by itself
  // before it joins the total. For n = 10 this is ((t0 + t1) + (t2 + t3 + t4 + t5)) + (t6 + t7 +
  // t8 + t9). Another grouping rounds differently and changes the last bits of the result.
  if (n <= 0) return 0.0;
  const int64_t r = n % 4;
  double total = 0.0;
  if (r > 0) {
    total = term(0);
    for (int64_t i = 1; i < r; ++i) total += term(i);
  }
  for (int64_t i = r; i < n; i += 4) {
    double g = term(i);
    g += term(i + 1);
    g += term(i + 2);
    g += term(i + 3);
    total += g;
  }
  return total;
}

// Left without the square root, because the point searches only compare distances and take one
// root at the end.
inline double squared_distance3(const double* p, const double* q) {
  const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
  return dx * dx + dy * dy + dz * dz;
}

// Cell number of a point for vec_bin_points.
inline int32_t cell_of(const double* x, const int32_t* counts, const double* min, double inv) {
  int32_t ix[3];
  for (int k = 0; k < 3; ++k) {
    // The quarter moves the cell borders: in units of the cell size, cell v takes offsets from v -
    // 0.25 up to v + 0.75, so 1.8 falls into cell 2. The conversion truncates towards zero, so a
    // point slightly below min still lands in cell 0.
    const int32_t v = static_cast<int32_t>((x[k] - min[k]) * inv + 0.25);
    // Points at the upper end are held in the last cell; without this the shift could carry them
    // past it. There is no matching limit at the lower end, so min must be a true lower bound, up
    // to rounding.
    ix[k] = v < counts[k] - 1 ? v : counts[k] - 1;
  }
  // The first coordinate runs fastest. With counts {4, 3, 2}, cell (1, 2, 1) has number 1 + 4 * (2
  // + 3 * 1) = 21.
  return ix[0] + counts[0] * (ix[1] + counts[1] * ix[2]);
}

// Index of the first extreme of value(0 .. n-1): a later value replaces the
// current extreme only when better(value, extreme) holds; 0 for n < 1.
template <class Value, class Better>
int64_t first_extreme(int64_t n, Value value, Better better) {
  if (n < 1) return 0;
  int64_t k = 0;
  // Seeding with the first value rather than zero makes the search right for all-negative data
  // too. A NaN here stays the extreme, since every comparison with it is false; a NaN further on
  // is passed over for the same reason.
  auto m = value(0);
  for (int64_t i = 1; i < n; ++i) {
    const auto a = value(i);
    if (better(a, m)) {
      m = a;
      k = i;
    }
  }
  return k;
}

// Shared body of the two partial selections; better(v, b) tells whether the
// value v goes strictly before the kept value b.
template <class Better>
void select_k(const double* x, double* best, int32_t* best_index, int32_t n, int32_t k,
              Better better) {
  if (k <= 0) return;
  // -1 marks a slot that no input reached, which happens when n < k. The matching entry of best is
  // left as the caller had it, so the index must be checked first.
  for (int32_t t = 0; t < k; ++t) best_index[t] = -1;
  // f is the number of kept entries. best[0 .. f-1] is sorted from best to worst throughout.
  // Selecting the 3 smallest of 5, 2, 4, 1 gives {5}, {2, 5}, {2, 4, 5} and finally {1, 2, 4},
  // with 5 dropped.
  int32_t f = 0;
  for (int32_t j = 0; j < n; ++j) {
    const double v = x[j];
    int32_t pos;
    // f is tested first so that best[0] is not read before it has been filled. The front gets its
    // own test, which is why the scan below starts at 1.
    if (f == 0 || better(v, best[0])) {
      pos = 0;
    } else {
      // Behind all kept entries unless the scan finds one to pass. Since better is strict, a value
      // equal to a kept one goes after it, and ties stay in input order.
      pos = f;
      for (int32_t m = 1; m < f; ++m)
        if (better(v, best[m])) {
          pos = m;
          break;
        }
    }
    // pos can equal k only when all slots are taken and the value beats none of them.
    if (pos == k) continue;
    // Move the kept entries behind the position up by one; the one at k-1
    // drops out.  Slots not yet filled keep what they held.
    const int32_t top = f < k - 1 ? f : k - 1;
    // Runs downwards so that each entry is moved before its slot is overwritten.
    for (int32_t t = top; t > pos; --t) {
      best[t] = best[t - 1];
      best_index[t] = best_index[t - 1];
    }
    best[pos] = v;
    best_index[pos] = j;
    if (f < k) ++f;
  }
}

}  // namespace

// ------------------------------------------------------------ block movers
void vec_block_copy(double* M, double* B, int32_t row_stride, int32_t column_stride,
                    int32_t layout, int32_t first_column, int32_t first_row, int32_t columns,
                    int32_t rows, int32_t direction) {
  // Empty blocks and unknown layouts leave both M and B untouched, without any report.
  if (rows <= 0 || columns <= 0) return;
  if (layout < -3 || layout > 3) return;
  // A non-zero direction reads from M into B, zero writes B back into M.
  if (direction != 0)
    block_read_real(M, B, row_stride, column_stride, layout, first_column, first_row, columns,
                    rows);
  else
    block_write_real(M, B, row_stride, column_stride, layout, first_column, first_row, columns,
                     rows);
}

void vec_block_copy_complex(double* M, double* B, int32_t row_stride, int32_t column_stride,
                            int32_t layout, int32_t first_column, int32_t first_row,
                            int32_t columns, int32_t rows, int32_t direction) {
  if (rows <= 0 || columns <= 0) return;
  // Complex blocks know only by rows, by columns and packed Hermitian; the antisymmetric codes do
  // nothing here.
  if (layout < -1 || layout > 1) return;
  if (direction != 0)
    block_read_complex(M, B, row_stride, column_stride, layout, first_column, first_row,
                       columns, rows);
  else
    block_write_complex(M, B, row_stride, column_stride, layout, first_column, first_row,
                        columns, rows);
}

// ------------------------------------------------ fill, copy, convert, swap
void vec_fill(double* x, double value, int64_t n) {
  for (int64_t i = 0; i < n; ++i) x[i] = value;
}

void vec_fill_complex(double* z, const double* value, int32_t n) {
  // Both parts are taken before the loop, so value may point into z itself.
  const double re = value[0], im = value[1];
  for (int32_t i = 0; i < n; ++i) {
    z[2 * i] = re;
    z[2 * i + 1] = im;
  }
}

void vec_add_scalar(double* x, double value, int32_t n) {
  for (int32_t i = 0; i < n; ++i) x[i] += value;
}

// memmove allows overlapping ranges. The test on n keeps a negative count from becoming a huge
// size.
void vec_copy(double* dst, const double* src, int64_t n) {
  if (n > 0 && dst != src) std::memmove(dst, src, sizeof(double) * static_cast<size_t>(n));
}

void vec_copy(int64_t* dst, const int64_t* src, int64_t n) {
  if (n > 0 && dst != src) std::memmove(dst, src, sizeof(int64_t) * static_cast<size_t>(n));
}

// n counts complex numbers, hence two doubles for each.
void vec_copy_complex(double* dst, const double* src, int32_t n) {
  if (n > 0 && dst != src) std::memmove(dst, src, 2 * sizeof(double) * static_cast<size_t>(n));
}

void vec_real_to_complex(double* z, const double* x, int32_t n) {
  // Going from the end allows z and x to start at the same address: element i is written to 2i and
  // 2i + 1, never below i, so the entries still to be read are intact. With n = 3 in place, x[2]
  // goes to z[4], then x[1] to z[2], then x[0] to z[0].
  for (int32_t i = n - 1; i >= 0; --i) {
    const double v = x[i];
    z[2 * i + 1] = 0.0;
    z[2 * i] = v;
  }
}

void vec_complex_real_part(double* x, const double* z, int32_t n) {
  // Ascending order suits in-place use here, as the read position 2i never falls behind the write
  // position i.
  for (int32_t i = 0; i < n; ++i) x[i] = z[2 * i];
}

void vec_conjugate(double* z, int32_t n) {
  for (int32_t i = 0; i < n; ++i) z[2 * i + 1] = -z[2 * i + 1];
}

void vec_swap(double* x, double* y, int32_t n) { swap_t(x, y, n); }
void vec_swap(int64_t* x, int64_t* y, int32_t n) { swap_t(x, y, n); }
void vec_swap_int(int32_t* x, int32_t* y, int32_t n) { swap_t(x, y, n); }

// ------------------------------------------------ scaling, element-wise
void vec_scale(double* x, double a, int64_t n) {
  // Filling instead of multiplying gives clean zeros even where x holds an infinity or NaN, whose
  // product with zero would be NaN.
  if (a == 0.0) {
    vec_fill(x, 0.0, n);
    return;
  }
  for (int64_t i = 0; i < n; ++i) x[i] = a * x[i];
}

void vec_scale_complex(double* z, const double* a, int32_t n) {
  const double ar = a[0], ai = a[1];
  // A factor of one leaves z untouched, and a factor of zero clears it in the same way as
  // vec_scale.
  if (ai == 0.0 && ar == 1.0) return;
  if (ai == 0.0 && ar == 0.0) {
    vec_fill(z, 0.0, n > 0 ? 2 * static_cast<int64_t>(n) : 0);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    // Both parts are held in locals because the new imaginary part still needs the old real part.
    const double zr = z[2 * i], zi = z[2 * i + 1];
    z[2 * i] = ar * zr - ai * zi;
    z[2 * i + 1] = ar * zi + ai * zr;
  }
}

void vec_divide_shifted(double* y, const double* x, const double* d, double shift, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] = x[i] / (d[i] + shift);
}

void vec_multiply_elementwise(double* y, const double* x, const double* z, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] = x[i] * z[i];
}

void vec_multiply_add_elementwise(double* y, const double* x, const double* z, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] += x[i] * z[i];
}

void vec_scale_complex_elementwise(double* w, const double* z, const double* r, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    w[2 * i] = r[i] * z[2 * i];
    w[2 * i + 1] = r[i] * z[2 * i + 1];
  }
}

// ------------------------------------------------ lane forms of axpy and dot
namespace {

// Compiled for AVX2 regardless of how its surroundings are compiled, so it may be called only
// after machine_avx2() has returned true. The same holds for dot_avx2.
[[gnu::target("avx2")]] void axpy_avx2(double* y, const double* x, double a, int64_t n) {
  vec_axpy_lanes(y, x, a, n);
}
[[gnu::target("avx2")]] double dot_avx2(const double* x, const double* y, int64_t n) {
  return vec_dot_lanes(x, y, n);
}

bool machine_avx2() {
  // The processor is asked on the first call only; the static keeps the answer, and the language
  // makes its initialisation thread-safe.
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return RT_CPU_SUPPORTS("avx2") != 0;
  }();
  return avx2;
}

}  // namespace

// ------------------------------------------------ axpy family
void vec_axpy(double* y, const double* x, double a, int64_t n) {
  // Overlapping vectors (other than y == x) keep the element-by-element
  // course, whose later elements read the updated ones.
  const uintptr_t yb = reinterpret_cast<uintptr_t>(y), xb = reinterpret_cast<uintptr_t>(x);
  // A negative n counts as an empty range here instead of wrapping to a huge one.
  const uintptr_t bytes = static_cast<uintptr_t>(n > 0 ? n : 0) * sizeof(double);
  // True when the vectors start together or one ends before the other begins. If y starts one
  // element after x in memory 1, 1, 1 with a = 1 and n = 2, the scalar loop gives 1, 2, 3; loading
  // several elements at once would give 1, 2, 2.
  const bool apart = yb == xb || xb + bytes <= yb || yb + bytes <= xb;
  // Vectors under eight elements go straight to the plain loop, which also saves them the
  // processor test.
  if (n >= 8 && apart && machine_avx2()) return axpy_avx2(y, x, a, n);
  vec_axpy_reference(y, x, a, n);
}

// The ascending order is part of the contract, as vec_axpy hands overlapping vectors to this loop.
void vec_axpy_reference(double* y, const double* x, double a, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] += a * x[i];
}

void vec_axpy_scatter(double* y, const double* x, const int32_t* index, double a, int32_t n) {
  // An index that occurs several times collects all its contributions, so the updates cannot be
  // treated as independent of each other.
  for (int32_t i = 0; i < n; ++i) y[index[i]] += a * x[i];
}

void vec_axpy_complex(double* y, const double* x, const double* a, int32_t n) {
  const double ar = a[0], ai = a[1];
  for (int32_t i = 0; i < n; ++i) {
    // x is read into locals before y changes, so y and x may be the same vector.
    const double xr = x[2 * i], xi = x[2 * i + 1];
    y[2 * i] += ar * xr - ai * xi;
    y[2 * i + 1] += ar * xi + ai * xr;
  }
}

void vec_axpy_complex_real(double* y, const double* x, double a, int32_t n) {
  // A real factor acts alike on both parts, so this is a real axpy over 2n doubles. n is widened
  // before doubling to keep the count from overflowing 32 bits.
  vec_axpy(y, x, a, n > 0 ? 2 * static_cast<int64_t>(n) : 0);
}

void vec_axpy_strided(double* y, const double* x, double a, int32_t n, int32_t sy, int32_t sx) {
  // The 64-bit counter makes the products with the strides 64-bit as well. Negative strides walk
  // down from the given pointers.
  for (int64_t i = 0; i < n; ++i) y[i * sy] += a * x[i * sx];
}

// ------------------------------------------------ gathers and scatters
void vec_gather(double* y, const double* x, const int32_t* index, int32_t n) {
  gather_t(y, x, index, n);
}
void vec_gather(int64_t* y, const int64_t* x, const int32_t* index, int32_t n) {
  gather_t(y, x, index, n);
}
void vec_scatter(double* y, const double* x, const int32_t* index, int32_t n) {
  scatter_t(y, x, index, n);
}
void vec_scatter(int64_t* y, const int64_t* x, const int32_t* index, int32_t n) {
  scatter_t(y, x, index, n);
}
void vec_gather_rows(double* Y, const double* X, const int32_t* index, int32_t L, int32_t count) {
  gather_rows_t(Y, X, index, L, count);
}
void vec_gather_rows(int64_t* Y, const int64_t* X, const int32_t* index, int32_t L,
                     int32_t count) {
  gather_rows_t(Y, X, index, L, count);
}
void vec_scatter_rows(double* Y, const double* X, const int32_t* index, int32_t L,
                      int32_t count) {
  scatter_rows_t(Y, X, index, L, count);
}
void vec_scatter_rows(int64_t* Y, const int64_t* X, const int32_t* index, int32_t L,
                      int32_t count) {
  scatter_rows_t(Y, X, index, L, count);
}

// ------------------------------------------------ reductions
double vec_dot(const double* x, const double* y, int64_t n) {
  // No overlap test is needed as in vec_axpy, because nothing is written.
  if (n >= 8 && machine_avx2()) return dot_avx2(x, y, n);
  return vec_dot_reference(x, y, n);
}

double vec_dot_reference(const double* x, const double* y, int64_t n) {
  if (n <= 0) return 0.0;
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  const int64_t r = n % 4;
  // The n mod 4 leading products start the first sums, then every group of four feeds one product
  // to each. For n = 6, s0 gets products 0 and 2, s1 gets 1 and 3, s2 gets 4 and s3 gets 5.
  if (r > 0) s0 += x[0] * y[0];
  if (r > 1) s1 += x[1] * y[1];
  if (r > 2) s2 += x[2] * y[2];
  for (int64_t i = r; i < n; i += 4) {
    s0 += x[i] * y[i];
    s1 += x[i + 1] * y[i + 1];
    s2 += x[i + 2] * y[i + 2];
    s3 += x[i + 3] * y[i + 3];
  }
  // The order in which the four sums are joined is fixed too; changing it alters the rounding of
  // the result.
  return (s2 + (s0 + s1)) + s3;
}

double vec_dot3(const double* x, const double* y, const double* z, int32_t n) {
  return sum_g4(n, [=](int64_t i) { return (x[i] * y[i]) * z[i]; });
}

// Conjugates x: for x = 1 + 2i and y = 3 + 4i the result is 11 - 2i. out[0] is stored before the
// second sum reads the vectors, so out must not lie inside x or y.
void vec_dot_complex(double* out, const double* x, const double* y, int32_t n) {
  out[0] = sum_g4(n, [=](int64_t i) { return x[2 * i] * y[2 * i] + x[2 * i + 1] * y[2 * i + 1]; });
  out[1] = sum_g4(n, [=](int64_t i) { return x[2 * i] * y[2 * i + 1] - x[2 * i + 1] * y[2 * i]; });
}

double vec_dot_complex_real(const double* x, const double* y, int32_t n) {
  if (n <= 0) return 0.0;
  // The terms are the 2n real products in storage order; the head holds the
  // products of the first n mod 4 elements, every group those of four elements.
  const int64_t m = 2 * static_cast<int64_t>(n);
  // n mod 4 complex elements give twice as many real products. For n = 5, h = 2 and m = 10: the
  // head takes products 0 and 1, and one group takes 2 to 9. The groups hold eight single
  // products, so the rounding can differ from out[0] of vec_dot_complex.
  const int64_t h = 2 * (n % 4);
  double total = 0.0;
  if (h > 0) {
    total = x[0] * y[0];
    for (int64_t i = 1; i < h; ++i) total += x[i] * y[i];
  }
  for (int64_t i = h; i < m; i += 8) {
    double g = x[i] * y[i];
    for (int64_t k = 1; k < 8; ++k) g += x[i + k] * y[i + k];
    total += g;
  }
  return total;
}

void vec_dot_real_complex(double* out, const double* x, const double* z, int32_t n) {
  // As in vec_dot_complex, out must not overlap the inputs, since the second sum runs after the
  // first store.
  out[0] = sum_g4(n, [=](int64_t i) { return x[i] * z[2 * i]; });
  out[1] = sum_g4(n, [=](int64_t i) { return x[i] * z[2 * i + 1]; });
}

double vec_sum(const double* x, int64_t n) {
  // A plain left-to-right sum, not the grouped order of sum_g4. vec_distance_squared adds in the
  // same way.
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += x[i];
  return s;
}

double vec_distance_squared(const double* x, const double* y, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double d = x[i] - y[i];
    s += d * d;
  }
  return s;
}

double vec_max_abs(const double* x, int64_t n) {
  // Starting at zero is enough for absolute values and is also the answer for an empty vector. A
  // NaN fails the comparison and is ignored.
  double m = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double a = std::fabs(x[i]);
    m = a > m ? a : m;
  }
  return m;
}

double vec_max_abs_complex(const double* z, int32_t n) {
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // hypot avoids the overflow and underflow that squaring large or tiny parts could bring.
    const double a = std::hypot(z[2 * i], z[2 * i + 1]);
    m = a > m ? a : m;
  }
  return m;
}

double vec_max_block_norm(const double* x, int64_t n, int64_t block) {
  // Blocks of one element have their absolute value as norm, so no squares are needed.
  if (block < 2) return vec_max_abs(x, n);
  double m = 0.0;
  // Only whole blocks count: with n = 10 and block = 4, elements 0 to 7 are looked at and the last
  // two are not. The largest squared norm is kept, so a single root at the end is enough.
  for (int64_t s = 0; s + block <= n; s += block) {
    const double d = vec_dot(x + s, x + s, block);
    m = d > m ? d : m;
  }
  return std::sqrt(m);
}

int32_t vec_count_not_less(const double* x, double value, int32_t n) {
  int32_t count = 0;
  // Equal values count, NaN does not.
  for (int32_t i = 0; i < n; ++i) count += x[i] >= value ? 1 : 0;
  return count;
}

// ------------------------------------------------ extremes and searches
int64_t vec_index_max_abs(const double* x, int64_t n) {
  // The strict comparison keeps the lowest index among equal values; this holds for all the
  // searches built on first_extreme.
  return first_extreme(n, [=](int64_t i) { return std::fabs(x[i]); }, std::greater<double>());
}

int64_t vec_index_min_abs(const double* x, int64_t n) {
  return first_extreme(n, [=](int64_t i) { return std::fabs(x[i]); }, std::less<double>());
}

int64_t vec_index_max(const double* x, int64_t n) {
  return first_extreme(n, [=](int64_t i) { return x[i]; }, std::greater<double>());
}

int64_t vec_index_min(const double* x, int64_t n) {
  return first_extreme(n, [=](int64_t i) { return x[i]; }, std::less<double>());
}

int64_t vec_index_min_int(const int32_t* v, int64_t n) {
  return first_extreme(n, [=](int64_t i) { return v[i]; }, std::less<int32_t>());
}

int32_t vec_index_max_abs_complex(const double* z, int32_t n) {
  int32_t k = 0;
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // Squared moduli rank the same way as the moduli, so the root is left out. As m starts at
    // zero, a vector of zeros gives index 0.
    const double a = z[2 * i] * z[2 * i] + z[2 * i + 1] * z[2 * i + 1];
    if (a > m) {
      m = a;
      k = i;
    }
  }
  return k;
}

int64_t vec_index_max_abs_strided(const double* x, int64_t n, int64_t stride) {
  // The result counts elements, so the caller multiplies it by stride to reach the entry in x.
  return first_extreme(n, [=](int64_t i) { return std::fabs(x[i * stride]); },
                       std::greater<double>());
}

// A result of n means not found, except that an empty or negative n gives 0. The comparison is
// exact: 0.0 matches -0.0, and NaN is never found.
int64_t vec_find_value(const double* x, double value, int64_t n) {
  if (n <= 0) return 0;
  for (int64_t i = 0; i < n; ++i)
    if (x[i] == value) return i;
  return n;
}

// ------------------------------------------------ selection, counting sort
void vec_select_smallest(const double* x, double* best, int32_t* best_index, int32_t n,
                         int32_t k) {
  select_k(x, best, best_index, n, k, [](double v, double b) { return v < b; });
}

void vec_select_largest_abs(const double* x, double* best, int32_t* best_index, int32_t n,
                            int32_t k) {
  // Only the ranking uses absolute values; best receives the entries with their signs.
  select_k(x, best, best_index, n, k,
           [](double v, double b) { return std::fabs(v) > std::fabs(b); });
}

// A stable counting sort: order lists the positions grouped by key, and the positions of key k are
// order[starts[k]] up to order[starts[k + 1] - 1]. Keys must lie in 0 .. nkeys - 1, and starts
// needs nkeys + 1 entries.
void vec_bucket_sort(int32_t* order, int32_t* starts, const int32_t* keys, int32_t n,
                     int32_t nkeys) {
  for (int32_t k = 0; k <= nkeys; ++k) starts[k] = 0;
  // Counts go one place up, so the running sum below turns starts[k] into the number of smaller
  // keys. Keys {1, 0, 1} with nkeys = 2 give {0, 1, 2} here and {0, 1, 3} after summing.
  for (int32_t i = 0; i < n; ++i) starts[keys[i] + 1] += 1;
  for (int32_t k = 1; k <= nkeys; ++k) starts[k] += starts[k - 1];
  // Each placement advances the start of its key, so afterwards starts[k] is the end of group k.
  // The example ends with order {1, 0, 2} and starts {1, 3, 3}.
  for (int32_t i = 0; i < n; ++i) order[starts[keys[i]]++] = i;
  // The end of group k - 1 is the start of group k, so moving everything up by one restores {0, 1,
  // 3}. It must run downwards, or starts[0] would spread over the whole array.
  for (int32_t k = nkeys; k > 0; --k) starts[k] = starts[k - 1];
  if (nkeys >= 0) starts[0] = 0;
}

// ------------------------------------------------ plane rotations
void vec_plane_rotation(double* x, double* y, double s, double c, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // Both old values are needed for both results, so they are saved before x[i] is overwritten.
    const double xi = x[i], yi = y[i];
    x[i] = c * xi + s * yi;
    y[i] = c * yi - s * xi;
  }
}

// Computes x = c x + s y and y = c y - conj(s) x from the old values; c itself is not conjugated.
void vec_plane_rotation_complex(double* x, double* y, const double* s, const double* c,
                                int32_t n) {
  const double sr = s[0], si = s[1], cr = c[0], ci = c[1];
  // With a real c the products with its imaginary part drop out, which saves four multiplications
  // per element.
  if (ci == 0.0) {
    for (int32_t i = 0; i < n; ++i) {
      const double xr = x[2 * i], xi = x[2 * i + 1], yr = y[2 * i], yi = y[2 * i + 1];
      x[2 * i] = cr * xr + (sr * yr - si * yi);
      x[2 * i + 1] = cr * xi + (sr * yi + si * yr);
      y[2 * i] = cr * yr - (sr * xr + si * xi);
      y[2 * i + 1] = cr * yi - (sr * xi - si * xr);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double xr = x[2 * i], xi = x[2 * i + 1], yr = y[2 * i], yi = y[2 * i + 1];
    x[2 * i] = (cr * xr - ci * xi) + (sr * yr - si * yi);
    x[2 * i + 1] = (cr * xi + ci * xr) + (sr * yi + si * yr);
    y[2 * i] = (cr * yr - ci * yi) - (sr * xr + si * xi);
    y[2 * i + 1] = (cr * yi + ci * yr) - (sr * xi - si * xr);
  }
}

// Applies the rotation to rows and columns p and q of a packed symmetric matrix of order n, stored
// with diagonal slots. p must be less than q, since tri(q, p) addresses the lower triangle.
void vec_packed_rotation(double* A, int32_t p, int32_t q, double s, double c, int32_t n) {
  const double c2 = c * c, s2 = s * s, g = (s + s) * c;
  const int64_t pp = tri(p, p), qq = tri(q, q), qp = tri(q, p);
  // Each of the three new pivot elements depends on the old ones, so all are read before any is
  // stored.
  const double app = A[pp], aqq = A[qq], aqp = A[qp];
  A[pp] = aqq * s2 + (app * c2 + g * aqp);
  A[qq] = app * s2 + (aqq * c2 - g * aqp);
  A[qp] = (aqq - app) * (c * s) + aqp * (c2 - s2);
  for (int32_t k = 0; k < n; ++k) {
    // The crossing elements were finished above; rotating them again would spoil them.
    if (k == p || k == q) continue;
    // Row p continues as column p beyond the diagonal, so the larger index goes first. For p = 2,
    // k = 1 is at tri(2, 1) = 4 and k = 4 at tri(4, 2) = 12.
    const int64_t pk = k < p ? tri(p, k) : tri(k, p);
    const int64_t qk = k < q ? tri(q, k) : tri(k, q);
    const double apk = A[pk], aqk = A[qk];
    A[pk] = c * apk + s * aqk;
    A[qk] = c * aqk - s * apk;
  }
}

// ------------------------------------------------ point sets
void vec_centroid3(double* c, double* points, int32_t n) {
  double sum[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) sum[k] += points[3 * i + k];
  // An empty set has its centroid at the origin.
  const double inv = n > 0 ? 1.0 / n : 0.0;
  for (int k = 0; k < 3; ++k) sum[k] *= inv;
  // With c given, the centroid is stored there and the points stay as they are. With c null, the
  // points themselves are shifted so that their centroid is at the origin.
  if (c) {
    for (int k = 0; k < 3; ++k) c[k] = sum[k];
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) points[3 * i + k] -= sum[k];
}

int32_t vec_farthest_point(double* distance, const double* p, const double* points, int32_t n) {
  int32_t k = 0;
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double d = squared_distance3(p, points + 3 * i);
    // Among equally distant points the last one is returned. An empty set gives index 0 and
    // distance 0.
    if (d >= m) {
      m = d;
      k = i;
    }
  }
  if (distance) *distance = std::sqrt(m);
  return k;
}

int32_t vec_nearest_point(double* distance, const double* p, const double* points, int32_t n) {
  if (n < 1) {
    if (distance) *distance = 0.0;
    return 0;
  }
  int32_t k = 0;
  // The search needs a real distance to start from, which is why the empty set is handled first.
  // The comparison below lets the last of equally near points win.
  double m = squared_distance3(p, points);
  for (int32_t i = 1; i < n; ++i) {
    const double d = squared_distance3(p, points + 3 * i);
    if (d <= m) {
      m = d;
      k = i;
    }
  }
  if (distance) *distance = std::sqrt(m);
  return k;
}

void vec_displacement_inertia(double* T, const double* a, const double* b, int32_t n) {
  double t[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    const double dx = a[3 * i] - b[3 * i];
    const double dy = a[3 * i + 1] - b[3 * i + 1];
    const double dz = a[3 * i + 2] - b[3 * i + 2];
    t[0] += dy * dy + dz * dz;
    t[1] += dx * dy;
    t[2] += dx * dx + dz * dz;
    t[3] += dx * dz;
    t[4] += dy * dz;
    t[5] += dx * dx + dy * dy;
  }
  // The order is the packed lower triangle xx, yx, yy, zx, zy, zz, with the mixed sums negated. A
  // single displacement (1, 2, 3) gives {13, -2, 10, -3, -6, 5}. Storing only now lets T overlap a
  // or b.
  T[0] = t[0];
  T[1] = -t[1];
  T[2] = t[2];
  T[3] = -t[3];
  T[4] = -t[4];
  T[5] = t[5];
}

void vec_bounding_box(double* min, double* max, const double* points, int32_t n) {
  if (n < 1) {
    for (int k = 0; k < 3; ++k) min[k] = max[k] = 0.0;
    return;
  }
  // Starting from the first point, not from zero, keeps the origin out of the box.
  for (int k = 0; k < 3; ++k) min[k] = max[k] = points[k];
  for (int32_t i = 1; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const double v = points[3 * i + k];
      if (v < min[k]) min[k] = v;
      if (v > max[k]) max[k] = v;
    }
}

int32_t vec_cell_counts(int32_t* counts, const double* min, const double* max, double size) {
  const double inv = 1.0 / size;
  // Truncation plus one gives at least one cell per axis when max >= min: extents of 2.0 and 2.5
  // at size 1 both give 3. size must not be zero, and the product of the counts must fit in 32
  // bits.
  for (int k = 0; k < 3; ++k) counts[k] = static_cast<int32_t>((max[k] - min[k]) * inv + 1.0);
  return counts[0] * counts[1] * counts[2];
}

// The counting sort of vec_bucket_sort with cell numbers as keys, so points in one cell keep their
// input order. starts needs one entry more than there are cells; min and size should be those used
// for counts.
void vec_bin_points(int32_t* order, int32_t* starts, const int32_t* counts,
                    const double* points, const double* min, double size, int32_t n) {
  const int32_t cells = counts[0] * counts[1] * counts[2];
  const double inv = 1.0 / size;
  for (int32_t c = 0; c <= cells; ++c) starts[c] = 0;
  for (int32_t i = 0; i < n; ++i) starts[cell_of(points + 3 * i, counts, min, inv) + 1] += 1;
  for (int32_t c = 1; c <= cells; ++c) starts[c] += starts[c - 1];
  // The cell is worked out again instead of being stored, so order and starts must not overlap the
  // points or the grid data: both passes have to find the same cell.
  for (int32_t i = 0; i < n; ++i) order[starts[cell_of(points + 3 * i, counts, min, inv)]++] = i;
  for (int32_t c = cells; c > 0; --c) starts[c] = starts[c - 1];
  if (cells >= 0) starts[0] = 0;
}

}  // namespace kelvane
