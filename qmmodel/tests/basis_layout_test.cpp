// Function-set layout of the QM model on a structure.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/params/tests/parse_text.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks how a small parameter text turns into function offsets, shell lists, occupations and
// diagonals, and that an element absent from the text stops the run. Each test parses its own
// block, hands it to the layout routines and releases it at the end.
QmData* block_basis_layout(const char* text) { return qm_block_from_text(text); }

TEST(QmBasisLayout, OffsetsShellsAndVectors) {
  QmData* b = block_basis_layout("$qmdata m 1 0 0 0 n 1 0 1 1 n 6 1 0 2 2 fa 1 0 -0.5 f2a 1 1 0.3 fa 6 1 -0.4 $end");
  int32_t off[5], n1, n2, n3, ne, shells[5];
  const int32_t h[1] = {1};
  qm_lay_out_basis(off, nullptr, nullptr, nullptr, &n1, &n2, &n3, &ne, h, b, 1);
  EXPECT_EQ(std::vector<int32_t>(off, off + 3), (std::vector<int32_t>{0, 1, 5}));
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 4);
  EXPECT_EQ(n3, 0);
  EXPECT_EQ(ne, 1);
  EXPECT_EQ(qm_list_shell_sizes(shells, h, b, 1), 1);
  EXPECT_EQ(shells[1], 0);
  const int32_t cc[2] = {6, 6};
  // With one offset array given, set 2 continues after set 1 and they share the boundary entry, so
  // n atoms need 2n + 1 entries: 0, 4, 8 for set 1, then 8, 9, 10.
  qm_lay_out_basis(off, nullptr, nullptr, nullptr, &n1, &n2, nullptr, &ne, cc, b, 2);
  EXPECT_EQ(std::vector<int32_t>(off, off + 5), (std::vector<int32_t>{0, 4, 8, 9, 10}));
  EXPECT_EQ(ne, 8);
  EXPECT_EQ(qm_list_shell_sizes(shells, cc, b, 2), 4);
  // A 0 ends the list, so the array needs one entry more than there are shells.
  EXPECT_EQ(std::vector<int32_t>(shells, shells + 5), (std::vector<int32_t>{1, 3, 1, 3, 0}));
  // Separate arrays are not shifted.
  int32_t s1[3], s2[3];
  qm_lay_out_basis(s1, s2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cc, b, 2);
  EXPECT_EQ(std::vector<int32_t>(s2, s2 + 3), (std::vector<int32_t>{0, 1, 2}));
  const int32_t hc[2] = {1, 6};
  std::vector<double> occ(5), diag(5 + 5);
  qm_fill_reference_occupations(occ.data(), hc, b, 2);
  EXPECT_EQ(occ, (std::vector<double>{1.0, 2.0, 2.0 / 3, 2.0 / 3, 2.0 / 3}));
  qm_fill_onecentre_diagonal(diag.data(), hc, b, 2);
  // Set 1 of both atoms comes first, then set 2; shells the text gives no value for are 0.
  EXPECT_EQ(diag, (std::vector<double>{-0.5, 0.0, -0.4, -0.4, -0.4, 0.0, 0.3, 0.3, 0.3, 0.0}));
  double x[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const int32_t groups[] = {1, 3, 5, 0};
  // Input and output are the same array. The groups average to 1, (2 + 3 + 4) / 3 = 3 and 35 / 5 =
  // 7.
  qm_average_groups(x, x, groups);
  EXPECT_EQ(std::vector<double>(x, x + 9), (std::vector<double>{1, 3, 3, 3, 7, 7, 7, 7, 7}));
  double y[2] = {0.0, 1.0}, v[2] = {3.0, 1.0};
  // The expected v fit -2 v / (1 + y)^2 with the old y: -2 * 3 / 1 = -6 and -2 * 1 / 4 = -0.5.
  qm_apply_reciprocal_one_plus(y, v, 2);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(v[0], -6.0);
  EXPECT_EQ(v[1], -0.5);
  mem_release(b);
}

TEST(QmBasisLayout, ElementWithoutParametersStops) {
  struct Stopped {};
  // Throwing from the hook leaves the fatal stop by an exception, so the test can go on to check
  // the printed message.
  run_fatal_stop_hook = [] { throw Stopped(); };
  QmData* b = block_basis_layout("$qmdata m 1 0 0 0 n 1 0 -1 1 $end");
  const int32_t z[1] = {8};
  testing::internal::CaptureStdout();
  EXPECT_THROW(qm_count_orbital_functions(z, b, 1), Stopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n QM model: no parameters for atomic number 8 in the parameter set\n");
  mem_release(b);
}

}  // namespace
}  // namespace kelvane
