// Matrix-vector products, rank updates and packed-matrix utilities.
#include "linalg/packed.h"

#include <cmath>

#include "linalg/vector.h"

namespace kelvane {

namespace {

// Start of row i plus column j in the row-wise lower triangle; needs i >= j. (3, 1) gives 6 + 1 =
// 7. The 64-bit arguments keep i * (i + 1) from overflowing for large 32-bit indices.
inline int64_t tri(int64_t i, int64_t j) { return i * (i + 1) / 2 + j; }
// Packed position of the symmetric element (i, j) in either order.
inline int64_t sym(int64_t i, int64_t j) { return i >= j ? tri(i, j) : tri(j, i); }
// Diagonal position for a row-length code (0: packed).
inline int64_t diag(int64_t k, int32_t code) { return code != 0 ? k * (code + 1) : k * (k + 3) / 2; }

// Full complex product a·b into out.
inline void cmul(double* out, double ar, double ai, double br, double bi) {
  // The factors arrive by value, so out may be the storage they were read from.
  out[0] = ar * br - ai * bi;
  out[1] = ar * bi + ai * br;
}

// Shared body of the two Gershgorin bounds: sign -1 gives the lower, +1 the upper bound.
double gershgorin(const double* A, int32_t n, double sign) {
  double best = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // Diagonal element plus or minus the absolute sum of the rest of its row; elements right of
    // the diagonal are fetched from column i of the later rows. For the matrix (2, 1; 1, -3) the
    // lower bound is min(1, -4) = -4 and the upper max(3, -2) = 3. The first row sets best, and n
    // = 0 returns 0.
    double v = A[tri(i, i)];
    for (int32_t j = 0; j < i; ++j) v += sign * std::fabs(A[tri(i, j)]);
    for (int32_t j = i + 1; j < n; ++j) v += sign * std::fabs(A[tri(j, i)]);
    if (i == 0 || (sign < 0 ? v < best : v > best)) best = v;
  }
  return best;
}

// Shared body of the dense and complex block additions; w doubles per element.
void block_axpy_rows(double* M, const double* B, double a, int32_t L, int32_t fc, int32_t fr,
                     int32_t columns, int32_t rows, int32_t w) {
  // L, fc and fr count elements, and w turns them into doubles. B is stored without gaps, its rows
  // being columns elements long.
  if (columns <= 0) return;
  for (int32_t r = 0; r < rows; ++r)
    vec_axpy(M + w * ((static_cast<int64_t>(fr) + r) * L + fc),
             B + static_cast<int64_t>(w) * r * columns, a, static_cast<int64_t>(w) * columns);
}

}  // namespace

// ------------------------------------------- matrix-vector, rank updates
void vec_matrix_vector(const double* A, const double* x, double* y, int32_t m, int32_t n,
                       int32_t layout, double alpha, double beta) {
  // beta is applied once up front, after which the branches merely add. Callers such as
  // la_gram_schmidt pass a fresh buffer with beta 0 and rely on vec_scale to clear it. x and y
  // must not overlap, because y is written while x is still being read.
  vec_scale(y, beta, m);
  // Negative: A has m rows of length n and each result is a dot. Positive: A has n rows of length
  // m, which are summed with weights x[i]. Zero: packed symmetric of order m, and n is not read.
  if (layout < 0) {
    for (int32_t i = 0; i < m; ++i) y[i] += alpha * vec_dot(A + static_cast<int64_t>(i) * n, x, n);
  } else if (layout > 0) {
    for (int32_t i = 0; i < n; ++i) vec_axpy(y, A + static_cast<int64_t>(i) * m, x[i] * alpha, m);
  } else {
    for (int32_t i = 0; i < m; ++i) {
      const double* row = A + tri(i, 0);
      // Each packed row is used twice: the dot covers columns up to the diagonal, the axpy adds
      // the mirrored elements. Its length i, not i + 1, keeps the diagonal from counting twice.
      y[i] += alpha * vec_dot(row, x, i + 1);
      vec_axpy(y, row, x[i] * alpha, i);
    }
  }
}

namespace {

// Error-free transformations: s + e = a + b and p + e = a b exactly (Dekker's
// split, which needs products and sums rounded one at a time, as this
// project compiles them).
inline void two_sum(double a, double b, double* s, double* e) {
  *s = a + b;
  // z is the part of b that reached the rounded sum, so e collects what both operands lost,
  // whichever is larger. For a = 2^53 and b = 1: s = 2^53, z = 0, e = 1.
  const double z = *s - a;
  *e = (a - (*s - z)) + (b - z);
}

// Cuts a into two halves short enough that products of halves are exact. The product with 2^27 + 1
// overflows once |a| reaches about 2^997, which makes the halves useless.
inline void split(double a, double* hi, double* lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  *hi = c - (c - a);
  *lo = a - *hi;
}

inline void two_product(double a, double b, double* p, double* e) {
  *p = a * b;
  // The partial products are taken off p from the largest to the smallest, so each subtraction is
  // exact; reordering the expression would lose the error term.
  double ah, al, bh, bl;
  split(a, &ah, &al);
  split(b, &bh, &bl);
  *e = al * bl - (((*p - ah * bh) - al * bh) - ah * bl);
}

// A running sum s + c of products a b.
inline void add_product(double a, double b, double* s, double* c) {
  // The rounding errors of the product and of the addition both go into c, which is summed in
  // ordinary arithmetic; s alone is the plain rounded sum.
  double p, ep, es;
  two_product(a, b, &p, &ep);
  two_sum(*s, p, s, &es);
  *c += es + ep;
}

}  // namespace

// Overwrites Y. Each result walks its full matrix row, reading elements beyond the diagonal from
// later packed rows, so that one (s, c) pair serves one y[i]; the one-pass scheme of
// vec_matrix_vector would need a correction for each element of y. X and Y must not overlap.
void vec_packed_times_vectors_compensated(const double* A, const double* X, double* Y, int32_t n,
                                          int32_t count) {
  for (int32_t v = 0; v < count; ++v) {
    const double* x = X + static_cast<int64_t>(v) * n;
    double* y = Y + static_cast<int64_t>(v) * n;
    for (int32_t i = 0; i < n; ++i) {
      double s = 0, c = 0;
      const double* row = A + tri(i, 0);
      for (int32_t j = 0; j <= i; ++j) add_product(row[j], x[j], &s, &c);
      for (int32_t j = i + 1; j < n; ++j) add_product(A[tri(j, i)], x[j], &s, &c);
      // The correction joins at the very end; adding it to s earlier would round it away again.
      y[i] = s + c;
    }
  }
}

void vec_rank_update(double* A, const double* x, const double* y, int32_t m, int32_t n,
                     int32_t layout, double alpha, double beta) {
  // Codes 1 and -1 store alpha x y^T as n rows of length m or as m rows of length n. Other codes
  // than 1, -1 and 0 leave A unchanged, whereas vec_matrix_vector looks at the sign alone.
  if (layout == 1) {
    for (int32_t i = 0; i < n; ++i) {
      double* row = A + static_cast<int64_t>(i) * m;
      if (beta != 1.0) vec_scale(row, beta, m);
      vec_axpy(row, x, y[i] * alpha, m);
    }
  } else if (layout == -1) {
    for (int32_t i = 0; i < m; ++i) {
      double* row = A + static_cast<int64_t>(i) * n;
      if (beta != 1.0) vec_scale(row, beta, n);
      vec_axpy(row, y, x[i] * alpha, n);
    }
  } else if (layout == 0) {
    // The packed case adds alpha/2 (x y^T + y x^T), which is symmetric for any x and y. With x = y
    // it is the full alpha x x^T: x = y = 2 and alpha = 1 add 2 + 2 = 4.
    const double h = alpha / 2;
    for (int32_t i = 0; i < m; ++i) {
      double* row = A + tri(i, 0);
      if (beta != 1.0) vec_scale(row, beta, i + 1);
      vec_axpy(row, x, y[i] * h, i + 1);
      vec_axpy(row, y, x[i] * h, i + 1);
    }
  }
}

void vec_matrix_vector_hermitian(const double* A, const double* x, double* y, int32_t m,
                                 int32_t n, int32_t layout, const double* alpha, double beta) {
  // beta is real and is widened to a complex factor for the scaling routine.
  const double b[2] = {beta, 0.0};
  vec_scale_complex(y, b, m);
  const double ar = alpha[0], ai = alpha[1];
  double d[2], t[2];
  if (layout == 0) {
    for (int32_t i = 0; i < m; ++i) {
      const double* row = A + 2 * tri(i, 0);
      vec_dot_complex(d, row, x, i + 1);
      cmul(t, ar, ai, d[0], d[1]);
      y[2 * i] += t[0];
      y[2 * i + 1] += t[1];
      // The axpy applies the stored elements unconjugated to the mirrored positions, so the dot
      // above has to conjugate the row for the two halves to form a Hermitian matrix. Length i
      // again leaves the diagonal to the dot.
      cmul(t, ar, ai, x[2 * i], x[2 * i + 1]);
      vec_axpy_complex(y, row, t, i);
    }
  } else if (layout < 0) {
    for (int32_t i = 0; i < m; ++i) {
      vec_dot_complex(d, A + 2 * static_cast<int64_t>(i) * n, x, n);
      cmul(t, ar, ai, d[0], d[1]);
      y[2 * i] += t[0];
      y[2 * i + 1] += t[1];
    }
  } else {
    for (int32_t i = 0; i < n; ++i) {
      cmul(t, x[2 * i], x[2 * i + 1], ar, ai);
      vec_axpy_complex(y, A + 2 * static_cast<int64_t>(i) * m, t, m);
    }
  }
}

void vec_rank_update_hermitian(double* A, const double* x, const double* y, int32_t m,
                               int32_t n, int32_t layout, const double* alpha, double beta) {
  const double b[2] = {beta, 0.0};
  const double ar = alpha[0], ai = alpha[1];
  double t[2];
  if (layout == 1) {
    for (int32_t i = 0; i < n; ++i) {
      double* row = A + 2 * static_cast<int64_t>(i) * m;
      vec_scale_complex(row, b, m);
      // Row i gains alpha conj(y_i) x, so the row index carries the conjugate; in the next layout
      // it is conj(x_i) times y.
      cmul(t, y[2 * i], -y[2 * i + 1], ar, ai);
      vec_axpy_complex(row, x, t, m);
    }
  } else if (layout == -1) {
    for (int32_t i = 0; i < m; ++i) {
      double* row = A + 2 * static_cast<int64_t>(i) * n;
      vec_scale_complex(row, b, n);
      cmul(t, ar, ai, x[2 * i], -x[2 * i + 1]);
      vec_axpy_complex(row, y, t, n);
    }
  } else if (layout == 0) {
    // Row i gains alpha/2 (conj(y_i) x + conj(x_i) y). For a real alpha the diagonal gain is real:
    // x_i = 1 + i, y_i = 1, alpha = 1 give ((1 + i) + (1 - i)) / 2 = 1.
    const double hr = ar / 2, hi = ai / 2;
    for (int32_t i = 0; i < m; ++i) {
      double* row = A + 2 * tri(i, 0);
      if (beta != 1.0) vec_scale_complex(row, b, i + 1);
      cmul(t, hr, hi, y[2 * i], -y[2 * i + 1]);
      vec_axpy_complex(row, x, t, i + 1);
      cmul(t, hr, hi, x[2 * i], -x[2 * i + 1]);
      vec_axpy_complex(row, y, t, i + 1);
    }
  }
}

void vec_add_pair_sums(double* A, const double* x, const double* y, int32_t m, int32_t n,
                       int32_t layout, double a) {
  // The dense form adds a (x_j + y_i) to n rows of length m. The packed form takes both terms from
  // x and reads neither y nor n.
  if (layout != 0) {
    for (int32_t i = 0; i < n; ++i) {
      double* row = A + static_cast<int64_t>(i) * m;
      for (int32_t j = 0; j < m; ++j) row[j] += (x[j] + y[i]) * a;
    }
  } else {
    for (int32_t i = 0; i < m; ++i) {
      double* row = A + tri(i, 0);
      for (int32_t j = 0; j <= i; ++j) row[j] += (x[i] + x[j]) * a;
    }
  }
}

// ------------------------------------------- whole-matrix combinations
void vec_add_transposed(double* A, const double* B, double a, double b, int32_t n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      // A = a A + b B^T, handled by mirrored pairs. Both elements of a pair are read before either
      // is written, so A and B may be the same matrix; on the diagonal the two writes store the
      // same value.
      const int64_t ij = i * n + j, ji = j * n + i;
      const double bij = B[ij], bji = B[ji];
      // With a = 0 the old A is not read, so undefined or NaN contents do not reach the result.
      if (a == 0.0) {
        A[ij] = bji * b;
        A[ji] = bij * b;
      } else {
        const double aij = A[ij], aji = A[ji];
        A[ij] = bji * b + aij * a;
        A[ji] = bij * b + aji * a;
      }
    }
}

void vec_add_adjoint(double* A, const double* B, double a, double b, int32_t n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      // The same pairwise scheme with conjugation, in place as well. Diagonal elements are
      // conjugated too: 1 + 2i in B adds b (1 - 2i).
      const int64_t ij = 2 * (i * n + j), ji = 2 * (j * n + i);
      const double bij_r = B[ij], bij_i = B[ij + 1], bji_r = B[ji], bji_i = B[ji + 1];
      if (a == 0.0) {
        A[ij] = b * bji_r;
        A[ij + 1] = b * -bji_i;
        A[ji] = b * bij_r;
        A[ji + 1] = b * -bij_i;
      } else {
        const double aij_r = A[ij], aij_i = A[ij + 1], aji_r = A[ji], aji_i = A[ji + 1];
        A[ij] = a * aij_r + b * bji_r;
        A[ij + 1] = a * aij_i + b * -bji_i;
        A[ji] = a * aji_r + b * bij_r;
        A[ji + 1] = a * aji_i + b * -bij_i;
      }
    }
}

void vec_add_symmetric_converted(double* A, const double* B, double a, int32_t n, int32_t dense) {
  // Nonzero dense: packed B is added to both halves of the dense A, the diagonal once. Zero: the
  // roles turn round, and the packed A gains the symmetric part of a dense B, so mirrored elements
  // 1 and 3 with a = 1 add 2.
  if (dense != 0) {
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j <= i; ++j) {
        const double v = a * B[tri(i, j)];
        A[i * n + j] += v;
        if (j != i) A[j * n + i] += v;
      }
  } else {
    const double h = a * 0.5;
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j <= i; ++j) A[tri(i, j)] += h * (B[i * n + j] + B[j * n + i]);
  }
}

void vec_packed_scatter_add(double* A, const double* B, const int32_t* index, double a,
                            int32_t n) {
  // index may be in any order, as sym folds each target into the lower triangle: with index = (4,
  // 2), element (1, 0) goes to position 10 + 2 = 12. If two entries of index are equal, their
  // off-diagonal element is added to the diagonal once, not twice.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[sym(index[i], index[j])] += B[tri(i, j)] * a;
}

void vec_packed_subblock_copy(double* big, double* small, int32_t offset, int32_t n,
                              int32_t direction) {
  for (int32_t i = 0; i < n; ++i) {
    // Row i of the block lies in packed row offset + i, starting at column offset: offset 2 and i
    // = 1 start at 6 + 2 = 8. A nonzero direction copies from big to small, zero copies back.
    double* b = big + tri(static_cast<int64_t>(offset) + i, offset);
    double* s = small + tri(i, 0);
    if (direction != 0)
      vec_copy(s, b, i + 1);
    else
      vec_copy(b, s, i + 1);
  }
}

// ------------------------------------------- traces and bounds
double vec_trace(const double* A, int32_t n, int32_t dense) {
  double s = 0.0;
  // The dense diagonal has stride n + 1; the packed one sits at 0, 2, 5, 9 and so on.
  for (int64_t i = 0; i < n; ++i) s += A[dense != 0 ? i * (n + 1) : i * (i + 3) / 2];
  return s;
}

double vec_trace_product(const double* A, const double* B, int32_t n, int32_t layoutA,
                         int32_t layoutB) {
  double s = 0.0;
  // Off-diagonal products stand for two mirrored elements, so the sum is doubled at the end and
  // the diagonal enters with one half.
  if (layoutA == 0 && layoutB == 0) {
    for (int64_t i = 0; i < n; ++i) {
      const int64_t r = tri(i, 0);
      for (int64_t j = 0; j < i; ++j) s += A[r + j] * B[r + j];
      s += (A[r + i] * 0.5) * B[r + i];
    }
    return s + s;
  }
  // B need not be symmetric here, which is why both of its mirrored elements are summed against
  // the single packed one.
  if (layoutA == 0 && layoutB == 1) {
    for (int64_t i = 0; i < n; ++i) {
      const int64_t r = tri(i, 0);
      for (int64_t j = 0; j < i; ++j) s += (B[i * n + j] + B[j * n + i]) * A[r + j];
      s += B[i * n + i] * A[r + i];
    }
    return s;
  }
  if (layoutA == 1 && layoutB == 1) {
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) s += A[i * n + j] * B[j * n + i];
    return s;
  }
  // Other layout pairs give 0, among them dense A with packed B. Such a caller has to exchange the
  // factors, which leaves the trace unchanged.
  return 0.0;
}

double vec_trace_product_hermitian(const double* A, const double* B, int32_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const int64_t k = 2 * tri(i, j);
      // Real part of A times conj(B). The imaginary parts of mirrored elements cancel, so doubling
      // the real part covers both.
      const double t = A[k] * B[k] + A[k + 1] * B[k + 1];
      s += j == i ? t : 2.0 * t;
    }
  return s;
}

// For a symmetric matrix no eigenvalue lies below this value, nor above the upper one, by
// Gershgorin's theorem; the bounds can be far from the true extremes.
double vec_gershgorin_lower(const double* A, int32_t n) { return gershgorin(A, n, -1.0); }
double vec_gershgorin_upper(const double* A, int32_t n) { return gershgorin(A, n, 1.0); }

// ------------------------------------------- diagonals
void vec_add_to_diagonal(double* A, const double* x, double a, int32_t first, int32_t count,
                         int32_t code) {
  // first moves the place on the diagonal, while x is read from its start. For first = 2 and i = 1
  // the target is 3 * 6 = 18 with row length 5, and 9 when packed.
  for (int32_t i = 0; i < count; ++i) A[diag(first + i, code)] += x[i] * a;
}

void vec_get_diagonal(const double* A, double* out, int32_t first, int32_t count, int32_t code) {
  for (int32_t i = 0; i < count; ++i) out[i] = A[diag(first + i, code)];
}

void vec_shift_diagonal(double* A, double value, int32_t n, int32_t dense) {
  // Here dense is a flag, which is turned into the row-length code that diag expects.
  const int32_t code = dense != 0 ? n : 0;
  for (int32_t i = 0; i < n; ++i) A[diag(i, code)] += value;
}

void vec_packed_shift_diagonal_range(double* A, double value, int32_t first, int32_t count) {
  for (int32_t i = 0; i < count; ++i) A[diag(first + i, 0)] += value;
}

void vec_packed_scale_diagonal(double* A, double a, int32_t n) {
  for (int32_t i = 0; i < n; ++i) A[diag(i, 0)] = A[diag(i, 0)] * a;
}

void vec_packed_zero_diagonal(double* A, int32_t n) {
  for (int32_t i = 0; i < n; ++i) A[diag(i, 0)] = 0.0;
}

void vec_packed_unit_diagonal(double* A, double* d, int32_t n) {
  // All factors are taken before any element is scaled, because the second loop overwrites the
  // diagonal they come from. Diagonal elements must be positive: zero gives an infinite factor, a
  // negative one NaN. d is left holding the factors; diagonal (4, 9) with off-diagonal 2 gives d =
  // (1/2, 1/3) and 1/3.
  for (int32_t i = 0; i < n; ++i) d[i] = std::sqrt(1.0 / A[diag(i, 0)]);
  for (int32_t i = 0; i < n; ++i) {
    double* row = A + tri(i, 0);
    for (int32_t j = 0; j <= i; ++j) row[j] = (d[i] * d[j]) * row[j];
  }
}

// ------------------------------------------- rows and columns
void vec_scale_rows(double* A, const double* B, const double* d, int32_t L, int32_t rows) {
  for (int64_t i = 0; i < rows; ++i) {
    double* a = A + i * L;
    // A null B means scaling A in place; otherwise A accumulates the scaled rows of B and its old
    // contents count.
    if (B) {
      vec_axpy(a, B + i * L, d[i], L);
    } else {
      // A plain product: a zero factor keeps NaN elements, unlike vec_scale.
      for (int32_t j = 0; j < L; ++j) a[j] = a[j] * d[i];
    }
  }
}

void vec_scale_columns(double* A, const double* B, const double* d, int32_t L, int32_t rows) {
  for (int64_t i = 0; i < rows; ++i) {
    // The factors run along the row here, so d has L entries, against one per row in
    // vec_scale_rows.
    if (B)
      vec_multiply_add_elementwise(A + i * L, d, B + i * L, L);
    else
      vec_multiply_elementwise(A + i * L, A + i * L, d, L);
  }
}

void vec_scale_rows_power(double* X, const double* d, int32_t L, int32_t rows, int32_t code) {
  for (int64_t i = 0; i < rows; ++i) {
    double f;
    // Codes 1, 2, -1 and -2 give |d| to the power -1/2, -1/4, 1/2 and 1/4: d = 16 gives 0.25, 0.5,
    // 4 and 2. The sign of d is dropped in these four, while any other code uses d itself. A zero
    // d makes the factors of codes 1 and 2 infinite.
    switch (code) {
      case 1: f = std::sqrt(1.0 / std::fabs(d[i])); break;
      case 2: f = std::sqrt(std::sqrt(1.0 / std::fabs(d[i]))); break;
      case -1: f = std::sqrt(std::fabs(d[i])); break;
      case -2: f = std::sqrt(std::sqrt(std::fabs(d[i]))); break;
      default: f = d[i]; break;
    }
    vec_scale(X + i * L, f, L);
  }
}

void vec_add_row_dots(double* y, const double* A, const double* B, int32_t L, int32_t rows) {
  // Adds the diagonal of A B^T, one dot per row; vec_add_column_products adds that of A^T B, with
  // y of length L.
  for (int64_t i = 0; i < rows; ++i) y[i] += vec_dot(A + i * L, B + i * L, L);
}

void vec_add_column_products(double* y, const double* A, const double* B, int32_t L,
                             int32_t rows) {
  for (int64_t i = 0; i < rows; ++i) vec_multiply_add_elementwise(y, A + i * L, B + i * L, L);
}

void vec_packed_scale_by_vector(double* A, const double* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double* row = A + tri(i, 0);
    // Both indices are scaled in one step, so the packed matrix stays symmetric: element (i, j)
    // gets d_i d_j, the diagonal d_i squared.
    for (int32_t j = 0; j <= i; ++j) row[j] = (d[j] * d[i]) * row[j];
  }
}

void vec_scale_by_sums(double* A, const double* d, int32_t m, int32_t n, int32_t layout) {
  // Packed: element (i, j) is multiplied by d_i + d_j, so the diagonal gets 2 d_i. Code 1 scales n
  // rows of length m by d[i], code -1 their columns by d[j], so d then needs m entries. Other
  // codes change nothing.
  if (layout == 0) {
    for (int32_t i = 0; i < n; ++i) {
      double* row = A + tri(i, 0);
      for (int32_t j = 0; j <= i; ++j) row[j] = (d[i] + d[j]) * row[j];
    }
  } else if (layout == 1) {
    for (int64_t i = 0; i < n; ++i) vec_scale(A + i * m, d[i], m);
  } else if (layout == -1) {
    vec_scale_columns(A, nullptr, d, m, n);
  }
}

// ------------------------------------------- block additions
void vec_block_axpy(double* M, const double* B, double a, int32_t fc, int32_t fr,
                    int32_t columns, int32_t rows, int32_t L) {
  // A positive L selects a dense M with that row length, otherwise M is packed. L comes last in
  // this argument list, but right after a in the dense and complex variants.
  if (L > 0) {
    block_axpy_rows(M, B, a, L, fc, fr, columns, rows, 1);
    return;
  }
  // The block must not cross the diagonal: with fr = 3 and fc = 1, row 3 has room for three
  // columns. Comparing the two starts decides the side, without a check of the extent.
  if (fc < fr) {
    // Below the diagonal: each block row is a piece of one packed row.
    for (int32_t r = 0; r < rows; ++r)
      vec_axpy(M + tri(static_cast<int64_t>(fr) + r, fc), B + static_cast<int64_t>(r) * columns,
               a, columns);
  } else if (fr < fc) {
    // Above the diagonal: the transpose is added.
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c)
        M[tri(static_cast<int64_t>(fc) + c, fr + r)] += B[static_cast<int64_t>(r) * columns + c] * a;
  } else {
    // A block on the diagonal is taken as square of order columns; rows is not read, and neither
    // is the upper triangle of B.
    for (int32_t r = 0; r < columns; ++r)
      vec_axpy(M + tri(static_cast<int64_t>(fr) + r, fr), B + static_cast<int64_t>(r) * columns, a,
               r + 1);
  }
}

void vec_block_axpy_dense(double* M, const double* B, double a, int32_t L, int32_t fc,
                          int32_t fr, int32_t columns, int32_t rows) {
  block_axpy_rows(M, B, a, L, fc, fr, columns, rows, 1);
}

void vec_block_axpy_complex(double* M, const double* B, double a, int32_t L, int32_t fc,
                            int32_t fr, int32_t columns, int32_t rows) {
  // The factor is real, so complex elements are handled as pairs of doubles.
  block_axpy_rows(M, B, a, L, fc, fr, columns, rows, 2);
}

void vec_block_axpy_complex_get(const double* M, double* B, double a, int32_t L, int32_t fc,
                                int32_t fr, int32_t columns, int32_t rows) {
  // The opposite direction: B gains a times the block of M, so it has to hold defined values on
  // entry.
  if (columns <= 0) return;
  for (int32_t r = 0; r < rows; ++r)
    vec_axpy(B + 2 * static_cast<int64_t>(r) * columns,
             M + 2 * ((static_cast<int64_t>(fr) + r) * L + fc), a,
             2 * static_cast<int64_t>(columns));
}

void vec_block_axpy_strided(double* M, const double* B, double a, int32_t lenK, int32_t lenJ,
                            int32_t firstK, int32_t firstJ, int32_t firstI, int32_t countK,
                            int32_t countJ, int32_t countI, int32_t order) {
  if (countK <= 0) return;
  for (int64_t i = 0; i < countI; ++i)
    for (int64_t j = 0; j < countJ; ++j) {
      // K runs fastest in M, then J, then I: with lenK = 10 and lenJ = 5, element I = 2, J = 1, K
      // = 3 lies at (2 * 5 + 1) * 10 + 3 = 113.
      double* m = M + ((firstI + i) * lenJ + (firstJ + j)) * lenK + firstK;
      const double* b = B + (order == 1 ? i * countJ + j : j * countI + i) * countK;
      vec_axpy(m, b, a, countK);
    }
}

// ------------------------------------------- packed index operations
void vec_packed_swap_indices(double* A, int32_t p, int32_t q, int32_t n) {
  auto swap = [A](int64_t u, int64_t v) {
    const double t = A[u];
    A[u] = A[v];
    A[v] = t;
  };
  // Needs p <= q. The other indices k fall into three ranges, below p, between p and q, and above
  // q, because the lower triangle stores the elements as row or column pieces accordingly. Element
  // (q, p) maps onto itself and is not touched.
  swap(tri(p, p), tri(q, q));
  for (int32_t k = 0; k < p; ++k) swap(tri(p, k), tri(q, k));
  for (int32_t k = p + 1; k < q; ++k) swap(tri(k, p), tri(q, k));
  for (int32_t k = q + 1; k < n; ++k) swap(tri(k, p), tri(k, q));
}

// Multiplies K by divided differences of f(e) = 1/sqrt(e), with f taken as zero for the last m
// indices. The first n values of e must be positive.
void vec_inverse_sqrt_divided_differences(double* out, const double* K, const double* e,
                                          int32_t n, int32_t m) {
  for (int32_t i = 0; i < n + m; ++i) {
    const int64_t r = tri(i, 0);
    for (int32_t j = 0; j <= i; ++j) {
      // First block: (f(e_i) - f(e_j)) / (e_i - e_j) rewritten without a difference, so equal
      // values are no problem; e_i = 4, e_j = 1 give -1/6. Mixed block: f(e_j) / (e_j - e_i),
      // which needs e_j different from e_i. Among the last m both terms vanish, hence zero.
      if (i < n)
        out[r + j] = -K[r + j] / (e[i] * std::sqrt(e[j]) + std::sqrt(e[i]) * e[j]);
      else if (j < n)
        out[r + j] = K[r + j] / (std::sqrt(e[j]) * (e[j] - e[i]));
      else
        out[r + j] = 0.0;
    }
  }
}

}  // namespace kelvane
