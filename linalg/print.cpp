// Matrix printers.
#include "linalg/print.h"

#include <cmath>
#include <cstdio>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Number of values on line i and the position of value j of that line.
struct LineShape {
  // In this struct rows serves only as the column stride of a positive layout.
  int32_t rows, layout;
  int32_t count(int32_t i) const {
    return layout == 0 ? i + 1 : (layout < 0 ? -layout : layout);
  }
  // The 64-bit arguments keep the products from overflowing int32_t. Element (2, 1) is at 2*3/2 +
  // 1 = 4 for layout 0, at 2*3 + 1 = 7 for layout -3, and at 2 + 1*4 = 6 for layout 4 with 4 rows.
  int64_t at(int64_t i, int64_t j) const {
    if (layout == 0) return i * (i + 1) / 2 + j;
    if (layout < 0) return i * -static_cast<int64_t>(layout) + j;
    return i + j * rows;
  }
};

inline int32_t effective_digits(int32_t digits) { return digits < 1 ? 8 : digits; }

// Precision of the number cell for a value of magnitude m.
inline int32_t cell_precision(double m, int32_t digits) {
  int32_t g = 0;
  if (m != 0.0) {
    const double l = std::log10(m);
    // Testing the cap first also catches infinity, so the cast below only sees small finite
    // values. The cap leaves at least one decimal.
    if (l >= digits - 1)
      g = digits - 1;
    else if (l >= 1.0)
      g = static_cast<int32_t>(l);  // trunc; NaN and values below 10 keep 0
  }
  return digits - g;
}

}  // namespace

void vec_print_matrix(const double* A, int32_t rows, int32_t layout, int32_t digits) {
  digits = effective_digits(digits);
  const LineShape s{rows, layout};
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < s.count(i); ++j) {
      const double a = A[s.at(i, j)];
      // With 8 digits, -123.456 has g = 2 and prints as -123.456000, which fills the 11 characters
      // exactly. From 1e8 on, the cell grows wider and the columns shift.
      std::printf(" %*.*lf", digits + 3, cell_precision(std::fabs(a), digits), a);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void vec_print_int_matrix(const int32_t* M, int32_t rows, int32_t layout) {
  const LineShape s{rows, layout};
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < s.count(i); ++j) std::printf(" %6d", M[s.at(i, j)]);
    std::printf("\n");
  }
  std::fflush(stdout);
}

void vec_print_complex_matrix(const double* Z, int32_t rows, int32_t layout, int32_t digits) {
  digits = effective_digits(digits);
  const LineShape s{rows, layout};
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < s.count(i); ++j) {
      const double* z = Z + 2 * s.at(i, j);
      // Both parts take their precision from the modulus, so a small part beside a large one shows
      // no extra decimals.
      const int32_t p = cell_precision(std::hypot(z[0], z[1]), digits);
      const double im = layout == 0 ? -z[1] : z[1];
      std::printf(" (%*.*lf,%*.*lf)", digits + 3, p, z[0], digits + 3, p, im);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void vec_print_matrix_blocks(const double* A, const int32_t* row_starts,
                             const int32_t* column_starts, int32_t rows, int32_t layout,
                             int32_t digits) {
  digits = effective_digits(digits);
  const LineShape s{rows, layout};
  // Entry 0 is the top edge and gets no rule. The index moves only on a match, so the starts must
  // increase strictly, and the closing total is the entry left waiting after the last cut.
  int32_t rp = 1;
  for (int32_t r = 0; r < rows; ++r) {
    if (row_starts && r == row_starts[rp]) {
      ++rp;
      // In a packed triangle the rule spans the r cells of the line above it.
      const int32_t columns = layout == 0 ? r : (layout < 0 ? -layout : layout);
      int32_t cp = 1;
      for (int32_t c = 0; c < columns; ++c) {
        const bool mark = column_starts && c == column_starts[cp];
        if (mark) ++cp;
        std::putchar(mark ? '+' : '-');
        // One mark plus digits + 3 dashes is as wide as one number cell, which keeps '+' above
        // '|'.
        for (int32_t k = 0; k < digits + 3; ++k) std::putchar('-');
      }
      std::printf("\n");
    }
    int32_t cp = 1;
    for (int32_t c = 0; c < s.count(r); ++c) {
      const bool mark = column_starts && c == column_starts[cp];
      if (mark) ++cp;
      const double a = A[s.at(r, c)];
      std::printf("%c%*.*lf", mark ? '|' : ' ', digits + 3, cell_precision(std::fabs(a), digits),
                  a);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void vec_print_threshold_pattern(const double* A, double threshold, int32_t rows,
                                 int32_t layout) {
  const LineShape s{rows, layout};
  // Not reset between lines: each line reports the totals so far.
  int32_t above = 0, below = 0;
  for (int32_t i = 0; i < rows; ++i) {
    std::putchar('|');
    for (int32_t j = 0; j < s.count(i); ++j) {
      const bool small = std::fabs(A[s.at(i, j)]) <= threshold;  // false for NaN
      std::putchar(small ? ' ' : '*');
      ++(small ? below : above);
    }
    std::printf("|\n n=%d,%d\n", above, below);
  }
}

void vec_print_magnitude_histogram(const double* X, int32_t L, int32_t rows) {
  int32_t* bins = nullptr;
  if (rows > 0) {
    // Ten int32_t counters for each row of X.
    bins = static_cast<int32_t*>(mem_hook(nullptr, static_cast<int64_t>(rows) * 40, 1));
    for (int64_t k = 0; k < static_cast<int64_t>(rows) * 10; ++k) bins[k] = 0;
    for (int64_t i = 0; i < rows; ++i)
      for (int64_t j = 0; j < L; ++j) {
        const double x = X[i * L + j];
        // Zeros count with the smallest magnitudes.
        int32_t bin = 9;
        if (x != 0.0) {
          // 0.05 gives floor(1.30) = 1, so bin 1 holds 0.01 < |x| <= 0.1. Bin 0 also takes
          // everything above 1, and NaN, which fails the comparison below.
          const double f = std::floor(-std::log10(std::fabs(x)));
          bin = f > 0.0 ? (f < 9.0 ? static_cast<int32_t>(f) : 9) : 0;
        }
        ++bins[i * 10 + bin];
      }
  }
  // The table is transposed: one line per decade, labelled with its upper bound, and one column
  // per row of X. Without rows only the labels appear and bins stays null.
  for (int32_t k = 0; k < 10; ++k) {
    std::printf(" %11.9lf", std::pow(10.0, -k));
    for (int64_t i = 0; i < rows; ++i) std::printf(" %10d", bins[i * 10 + k]);
    std::printf("\n");
  }
  std::fflush(stdout);
  if (bins) mem_hook(bins, 0, -1);
}

void vec_print_pattern(const int32_t* M, int32_t rows, int32_t columns) {
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < columns; ++j) std::putchar(M[i + j * rows] != 0 ? '*' : '.');
    std::putchar('\n');
  }
}

}  // namespace kelvane
