// Cube cells around the molecule: the cells an atom reaches, repeats removed
// in z, y, x order, and the printed list.
#include <string>
#include <vector>

#include "properties/cube_cells.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class CubeCells : public AnalysisTest {};

// Radius 0 at a cell centre: that cell alone (the face neighbours' centres
// are 1.6 bohr away, beyond sqrt(3)/2 x 1.6).
TEST_F(CubeCells, PointAtACellCentreReachesOneCell) {
  const double p[3] = {0.8, 2.4, -0.8};
  int32_t cells[3 * 27];
  ASSERT_EQ(prop_cells_near_atom(cells, p, 0.0, 1.6), 1);
  EXPECT_EQ(cells[0], 0);
  EXPECT_EQ(cells[1], 1);
  EXPECT_EQ(cells[2], -1);
  // A corner with a small radius reaches the eight cells around it; with
  // radius 0 none (the centres lie exactly at sqrt(3)/2 x 1.6, not below).
  const double corner[3] = {0, 0, 0};
  EXPECT_EQ(prop_cells_near_atom(nullptr, corner, 0.1, 1.6), 8);
}

// Two atoms closer than the edge: L counts the shared cells twice, M once;
// the list is ordered by z, then y, then x, without repeats.
TEST_F(CubeCells, SharedCellsCountOnceInOrder) {
  const double xyz[6] = {0.1, 0.2, 0.3, 0.9, 0.2, 0.3}, radii[2] = {1.0, 1.0};
  const int32_t L = prop_cells_near_atom(nullptr, xyz, 1.0, 1.6) + prop_cells_near_atom(nullptr, xyz + 3, 1.0, 1.6);
  std::vector<int32_t> cells;
  testing::internal::CaptureStdout();
  const int32_t M = prop_collect_cube_cells(&cells, xyz, radii, 1.6, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(M, L);
  EXPECT_EQ(out, " L=" + std::to_string(L) + " M=" + std::to_string(M) + "\n");
  for (int32_t k = 1; k < M; ++k) {
    const int32_t* a = cells.data() + 3 * (k - 1);
    const int32_t* b = cells.data() + 3 * k;
    const bool before = a[2] < b[2] || (a[2] == b[2] && (a[1] < b[1] || (a[1] == b[1] && a[0] < b[0])));
    EXPECT_TRUE(before) << k;
  }
  testing::internal::CaptureStdout();
  const int32_t Z[2] = {1, 8};
  prop_print_cube_cells(Z, xyz, cells.data(), 1.6, 2, 1);
  const std::string list = testing::internal::GetCapturedStdout();
  EXPECT_EQ(list.substr(0, 69),
            "\n Atomic Coordinates:\n  1   0.05291772   0.10583545   0.15875317\n  8 ");
  EXPECT_EQ(count(list, "\n0 "), 1);
  EXPECT_EQ(list.substr(list.size() - 3), " #\n");
}

// PRINT TEST_GRID2 after an SCF prints the radii and the list.
TEST_F(CubeCells, PrintAfterTheScf) {
  const std::string out = energy("task=energy theory=hf print=test_grid2", std::string(kHydrogen) + kSto3g);
  EXPECT_NE(out.find("ra:\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" L="), std::string::npos);
  EXPECT_NE(out.find("\n  1   0.00000000   0.00000000   0.74084815\n0 "), std::string::npos);
}

}  // namespace
}  // namespace kelvane::test
