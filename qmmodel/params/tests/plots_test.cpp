// Pair-function plots: file names, grids, training distances and values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/radial.h"
#include "qmmodel/params/tests/parse_text.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

std::vector<std::pair<double, double>> lines(const std::string& name) {
  std::vector<std::pair<double, double>> v;
  std::ifstream in(name);
  double r, f;
  while (in >> r >> f) v.emplace_back(r, f);
  return v;
}

TEST(QmPlots, FilesGridsAndValues) {
  QmData* b = qm_block_from_text(
      "$qmdata m 1 0 0 0 n 1 0 -1 1 n 6 1 -1 2 2\n"
      "r0 1 1.5 r0 6 2.5 afb 1 0 0.8 1.1 afb 6 0 0.9 1.3\n"
      "ag6 1 0 0.5 1.2 ag6 6 0 2.0 0.7 agb 1 0 0.6 agb 6 0 0.4 qa 6 1 1 2 0.3\n"
      "fb 1 6 0 0 0 a* 1.0 0.1 0 0.9\n"
      "fb 1 6 0 1 0 b -0.5 0 0 1.1 0.4\n"
      "gb 1 6 0 0 0 0 0 0 0 a* 0.5 0 0 0.7\n"
      "fb 6 6 0 0 0 a 1 0 0 1\n"
      "$end");
  // Two molecules: CH (one pair), then an atom alone, then H-C-H.
  int32_t z1[2] = {6, 1}, z2[1] = {1}, z3[3] = {1, 6, 1};
  double x1[6] = {0, 0, 0, 0, 0, 2.0}, x2[3] = {0, 0, 0}, x3[9] = {0, 0, -2.2, 0, 0, 0, 0, 0, 1.9};
  Molecule m[3] = {};
  m[0].natom = 2, m[0].atomic_number = z1, m[0].xyz = x1;
  m[1].natom = 1, m[1].atomic_number = z2, m[1].xyz = x2;
  m[2].natom = 3, m[2].atomic_number = z3, m[2].xyz = x3;
  const auto dir = std::filesystem::temp_directory_path() / ("kelvane_plots_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  testing::internal::CaptureStdout();
  qm_plot_pair_functions(b, m, 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n Nrr=4\n atoms  1, 1 Nrr=1\n atoms  1, 6 Nrr=3\n");
  EXPECT_TRUE(std::filesystem::exists("fb_0106_000_n.dat"));
  EXPECT_FALSE(std::filesystem::exists("fb_0601_000_n.dat"));
  EXPECT_FALSE(std::filesystem::exists("fb_0606_000_n.dat"));  // no C-C pair in the set
  const auto grid = lines("fb_0106_000_n.dat");
  ASSERT_EQ(grid.size(), 250u);
  EXPECT_NEAR(grid.front().first, 0.01, 1e-12);
  EXPECT_NEAR(grid.back().first, 625.0, 1e-12);
  // The training distances in ascending order, and values of the kernels
  // with the harmonic-mean scales of "afb" (mean 1).
  const auto train = lines("fb_0106_000_m.dat");
  ASSERT_EQ(train.size(), 3u);
  EXPECT_NEAR(train[0].first, 1.9, 1e-8);
  EXPECT_NEAR(train[1].first, 2.0, 1e-8);
  EXPECT_NEAR(train[2].first, 2.2, 1e-8);
  QmPairFunction e{0.9, 1.0, 0.1, 0.0, 0.0, 0, 1};
  double v;
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 2 * 1.1 * 1.3 / 2.4, 0.8 * 0.9, 2.0, 4.0);
  EXPECT_NEAR(train[1].second, v, 1e-8);
  // "fb" with mean 0: both scales 1.
  const auto fb1 = lines("fb_0106_010_m.dat");
  QmPairFunction e1{1.1, -0.5, 0, 0, 0.4, 1, 0};
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e1, 1.0, 1.0, 2.2, 4.0);
  EXPECT_NEAR(fb1[2].second, v, 1e-8);
  // "gb" of order 0: screened Coulomb with s = sA sB / (sA + sB).
  const auto gb = lines("gb_0106_0000000_n.dat");
  ASSERT_EQ(gb.size(), 250u);
  QmPairFunction g{0.7, 0.5, 0, 0, 0, 0, 1};
  qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &g, 1.2 * 0.8 / 2.0, grid[100].first, 4.0, 1);
  EXPECT_NEAR(gb[100].second, v, 1e-8);
  // "ag6": C = cA cB = 0.5 * 2.0, beta the harmonic mean of 1.2 and 0.7.
  const auto g6 = lines("g6_0106_00_n.dat");
  ASSERT_EQ(g6.size(), 250u);
  qm_eval_radial_damped_r6(&v, nullptr, nullptr, 2 * 1.2 * 0.7 / 1.9, 1.0, grid[200].first, 4.0);
  EXPECT_NEAR(g6[200].second, v, 1e-8);
  std::filesystem::current_path(here);
  std::filesystem::remove_all(dir);
  mem_release(b);
}

}  // namespace
}  // namespace kelvane
