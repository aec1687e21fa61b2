// Matrix printers: exact text of every layout and printer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "linalg/print.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

TEST(MatrixPrinter, PackedLayoutAndNumberCells) {
  const double P[3] = {1, 2, 3};
  // Layout 0 prints the packed triangle, row i with i + 1 cells. A cell is a space plus a field of
  // digits + 3 characters, here 1 + 7.
  EXPECT_EQ(printed([&] { vec_print_matrix(P, 2, 0, 4); }), "  1.0000\n  2.0000  3.0000\n");
  // digits 0 means 8: width 11, and 123.456 has two more integer digits.
  const double v[3] = {123.456, 1e12, -0.0};
  EXPECT_EQ(printed([&] { vec_print_matrix(v, 1, -1, 0); }), "  123.456000\n");
  // Thirteen integer digits use up the precision, yet one decimal remains and the cell grows
  // beyond its width of 11.
  EXPECT_EQ(printed([&] { vec_print_matrix(v + 1, 1, -1, 8); }), " 1000000000000.0\n");
  // The sign of a negative zero is kept.
  EXPECT_EQ(printed([&] { vec_print_matrix(v + 2, 1, -1, 3); }), " -0.000\n");
  EXPECT_EQ(printed([&] { vec_print_matrix(v, 0, -1, 3); }), "");
}

TEST(MatrixPrinter, RowAndColumnMajorLayouts) {
  const double A[6] = {0, 1, 2, 3, 4, 5};
  // A negative column count means contiguous rows; a positive one, as in the next check, means
  // contiguous columns, so row 0 reads elements 0, 2 and 4.
  EXPECT_EQ(printed([&] { vec_print_matrix(A, 2, -3, 1); }),
            "  0.0  1.0  2.0\n  3.0  4.0  5.0\n");
  EXPECT_EQ(printed([&] { vec_print_matrix(A, 2, 3, 1); }),
            "  0.0  2.0  4.0\n  1.0  3.0  5.0\n");
  const int32_t M[6] = {1, -2, 3, 4, 5, 600000};
  EXPECT_EQ(printed([&] { vec_print_int_matrix(M, 3, 0); }),
            "      1\n     -2      3\n      4      5 600000\n");
}

TEST(MatrixPrinter, ComplexCellsUseTheModulus) {
  const double Z[2] = {1, 2};
  // Layout 0 prints the imaginary part with its sign flipped, whereas the row layout in the next
  // check prints it as stored.
  EXPECT_EQ(printed([&] { vec_print_complex_matrix(Z, 1, 0, 0); }), " ( 1.00000000,-2.00000000)\n");
  EXPECT_EQ(printed([&] { vec_print_complex_matrix(Z, 1, -1, 3); }), " ( 1.000, 2.000)\n");
  const double W[2] = {0.5, 30};  // modulus above 10: one decimal fewer on both parts
  EXPECT_EQ(printed([&] { vec_print_complex_matrix(W, 1, 1, 3); }), " (  0.50, 30.00)\n");
}

TEST(MatrixPrinter, BlocksWithSeparatorsAndMarks) {
  const double A[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The bounds are block starts followed by the end: rows 0-1 and 2-3, columns 0 and 1. The bar
  // replaces the leading space of the next cell, so the line length does not change.
  const int32_t rows[3] = {0, 2, 4}, cols[3] = {0, 1, 2};
  EXPECT_EQ(printed([&] { vec_print_matrix_blocks(A, rows, cols, 4, -2, 2); }),
            "  1.00| 2.00\n"
            "  3.00| 4.00\n"
            "------+-----\n"
            "  5.00| 6.00\n"
            "  7.00| 8.00\n");
  // Packed layout: the separator spans the columns of the line above.
  const double P[6] = {1, 2, 3, 4, 5, 6};
  const int32_t prow[3] = {0, 2, 3};
  EXPECT_EQ(printed([&] { vec_print_matrix_blocks(P, prow, nullptr, 3, 0, 1); }),
            "  1.0\n"
            "  2.0  3.0\n"
            "----------\n"
            "  4.0  5.0  6.0\n");
}

TEST(MatrixPrinter, ThresholdPatternCountsRunOn) {
  const double A[4] = {5, 0, std::nan(""), 1};
  // NaN is marked, which a plain |x| > 1 would miss, and the value equal to the threshold is not.
  // The count carries on from row to row: 1, then 2.
  EXPECT_EQ(printed([&] { vec_print_threshold_pattern(A, 1.0, 2, -2); }),
            "|* |\n n=1,1\n|* |\n n=2,2\n");
  const int32_t M[4] = {1, 0, 0, 2};
  EXPECT_EQ(printed([&] { vec_print_pattern(M, 2, 2); }), "*.\n.*\n");
}

TEST(MatrixPrinter, MagnitudeHistogramByDecade) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  // With less than 1 MiB free the pool is set up with 16 MiB and queried again, so that the later
  // comparison starts from the right figure.
  if (free_bytes < (1 << 20)) {
    mem_hook(nullptr, 16 << 20, 0);
    mem_hook(&free_bytes, 0, 'm');
  }
  // Decades away from exact powers of ten, the zero, and values of 1 and above.
  const double X[10] = {0.05, 0.5, 3.0, 1e-12, 0, 2e-5, 3e-6, 0.2, 0.02, 5e-10};
  // A label is the upper end of its decade: 0.05 counts under 0.1 and 2e-5 under 0.0001. The first
  // line also takes 3.0, and the last takes 1e-12 and the zero. Each group of five values has its
  // own column.
  const std::string expected =
      " 1.000000000          2          1\n"
      " 0.100000000          1          1\n"
      " 0.010000000          0          0\n"
      " 0.001000000          0          0\n"
      " 0.000100000          0          1\n"
      " 0.000010000          0          1\n"
      " 0.000001000          0          0\n"
      " 0.000000100          0          0\n"
      " 0.000000010          0          0\n"
      " 0.000000001          2          1\n";
  EXPECT_EQ(printed([&] { vec_print_magnitude_histogram(X, 5, 2); }), expected);
  int64_t after = 0;
  mem_hook(&after, 0, 'm');
  EXPECT_EQ(after, free_bytes);  // the counters went back to the pool
  // With no groups the labels are still printed, and the line ends right after the label: 1 + 11 +
  // 1 = 13 characters.
  std::string empty = printed([&] { vec_print_magnitude_histogram(X, 5, 0); });
  EXPECT_EQ(empty.substr(0, 13), " 1.000000000\n");
}

}  // namespace
}  // namespace kelvane
