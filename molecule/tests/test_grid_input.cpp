// Radial grids per element from the library group "sgrid".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "molecule/grid_input.h"
#include "molecule/tests/basis_test_support.h"

namespace kelvane {

// The grid subsystem's radial map and writer, as this test sees them: the
// writer keeps a copy of the set it is handed.
namespace {
struct Captured {
  std::string record;
  int32_t natoms = 0, nshells = 0, npoints = 0;
  std::vector<double> frame, radius, weight;
  std::vector<int32_t> code, first;
} captured;
}  // namespace

void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i) {
  // x runs through 1/(n+1) ... n/(n+1) for i = 0 ... n-1, strictly between 0 and 1, which keeps
  // the logarithm finite. The weight is dr/dx times the step 1/(n+1), without the r^2 of the
  // volume element.
  double x = (i + 1.0) / (n + 1.0);
  *r = -scale * std::log1p(-x * x * x);
  *w = scale / (n + 1) * 3 * x * x / (1 - x * x * x);
}

void grid_write_shell_grid(const char* record, const GridInputSet* set) {
  captured.record = record;
  captured.natoms = set->natoms;
  captured.nshells = set->nshells;
  captured.npoints = set->npoints;
  // Array lengths follow from the counts: 9 frame values per atom, one value per shell, and natoms
  // + 1 offsets, the last of which closes the final atom's range.
  captured.frame.assign(set->frame, set->frame + 9 * set->natoms);
  captured.radius.assign(set->shell_radius, set->shell_radius + set->nshells);
  captured.weight.assign(set->shell_weight, set->shell_weight + set->nshells);
  captured.code.assign(set->shell_code, set->shell_code + set->nshells);
  captured.first.assign(set->atom_first_shell, set->atom_first_shell + set->natoms + 1);
}

namespace {

using namespace basis_test;

class GridInput : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
  std::string run(const std::string& text) {
    path_ = write_library(text);
    return printed([&] { bas_read_grid_input(path_.c_str(), "sgrid", "sGrid", "Molecule"); });
  }
  // Checks the header naming the library and strips it, so the expected messages need not contain
  // the path of the written file. The path is kept in path_ because it is known after writing.
  std::string fails(const std::string& text) {
    path_ = write_library(text);
    std::string out =
        fatal_output([&] { bas_read_grid_input(path_.c_str(), "sgrid", "sGrid", "Molecule"); });
    std::string header = "\n Grid input: '" + path_ + "'\n";
    EXPECT_EQ(out.rfind(header, 0), 0u);
    return out.substr(header.size());
  }
  std::string path_;
};

TEST_F(GridInput, MappedAndExplicitGridsLaidOutPerAtom) {
  // two O share their kind's points; H has explicit points scaled by 2
  write_molecule({{8, 0, 0, 0}, {1, 0, 0, 1.8}, {8, 0, 0, 3.6}});
  std::string out = run("$sgrid\n8 50 a 5.0\n110 *50\n1 2 r 2.0\n 0.5 0.25 26\n 1.5 0.5 38\n$end\n");
  EXPECT_EQ(out, "\n Grid input: '" + path_ + "'\n");
  EXPECT_EQ(captured.record, "sGrid");
  EXPECT_EQ(captured.natoms, 3);
  EXPECT_EQ(captured.nshells, 102);
  EXPECT_EQ(captured.npoints, 2 * 50 * 110 + 26 + 38);
  // Shells of atom a are first[a] up to first[a + 1]: 50 for O, 2 for H and 50 again for the
  // second O, which gets its own copy of the shells.
  EXPECT_EQ(captured.first, (std::vector<int32_t>{0, 50, 52, 102}));
  for (int k = 0; k < 50; ++k) EXPECT_EQ(captured.code[k], 110);
  double x = 1.0 / 51, r = -5.0 * std::log1p(-x * x * x), w = 5.0 / 51 * 3 * x * x / (1 - x * x * x);
  EXPECT_DOUBLE_EQ(captured.radius[0], r);
  // Mapped weights take in the full sphere, 4 pi r^2 w.
  EXPECT_DOUBLE_EQ(captured.weight[0], 12.566370614359172 * r * r * w);
  EXPECT_EQ(captured.radius[52], captured.radius[0]);
  // Explicit radii scale by 2 and weights by 2^3, with no 4 pi r^2 added: 0.5 becomes 1.0, 0.25
  // becomes 2.0 and 0.5 becomes 4.0.
  EXPECT_EQ(captured.radius[50], 1.0);
  EXPECT_EQ(captured.weight[50], 2.0);
  EXPECT_EQ(captured.weight[51], 4.0);
  EXPECT_EQ(captured.code[51], 38);
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 9; ++k) EXPECT_EQ(captured.frame[9 * a + k], k % 4 == 0 ? 1.0 : 0.0);
}

TEST_F(GridInput, SetNamesAndMissingElements) {
  write_molecule({{8, 0, 0, 0, "A"}, {8, 0, 0, 2, "B&C"}, {6, 0, 2, 0}});
  std::string out = run("$sgrid\nset = B\n8 1\n 1.0 1.0 6\n$end\n");
  EXPECT_NE(out.find("no data for 8 'A'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("no data for 6 ''\n"), std::string::npos) << out;
  // Atoms without data do not stop the run; they get an empty range. The atom named "B&C" takes
  // the entry of set B.
  EXPECT_EQ(captured.first, (std::vector<int32_t>{0, 0, 1, 1}));
  // entries of no kind are read and dropped
  out = run("$sgrid default = A\n7 2\n 1 1 6\n 2 2 6\n8 1\n 1.0 1.0 6\n$end\n");
  EXPECT_EQ(captured.first, (std::vector<int32_t>{0, 1, 1, 1}));
}

TEST_F(GridInput, ErrorsAndLimits) {
  write_molecule({{8, 0, 0, 0}});
  // A second entry for the same element and set is an error, reported like the malformed entries
  // below.
  EXPECT_EQ(fails("$sgrid\n8 1\n 1 1 6\n8 1\n 1 1 6\n$end\n"), "\n 8 ''?\n");
  EXPECT_EQ(fails("$sgrid\n8 2 a 5.0\n6 x\n$end\n"), "\n 8 ''?\n");
  EXPECT_EQ(fails("$sgrid\n8 1\n 1 1\n$end\n"), "\n 8 ''?\n");
  EXPECT_EQ(fails("$other\n$end\n").rfind("\n'sgrid'?\n the grid-based theories (names beginning with PS_) take their "
                                         "radial grids per element from group '$sgrid' of the basis library '",
                                         0),
            0u);
  EXPECT_EQ(fails("$sgrid\n8 1025 a 5.0\n$end\n"), "\n 8 '': 1025 points (at most 1024)\n");
  // The repeats add up to 1000 + 30 = 1030, past the 1024 points declared.
  EXPECT_EQ(fails("$sgrid\n8 1024 a 5.0\n6 *1000\n6 *30\n$end\n"), "\n 8 '': repeat past point 1024\n");
  // Called directly, since fails would write a library first. The header appears even though the
  // file cannot be opened.
  EXPECT_EQ(fatal_output([&] { bas_read_grid_input("/nonexistent/g", "sgrid", "sGrid", "Molecule"); }),
            "\n Grid input: '/nonexistent/g'\n\nfile '/nonexistent/g'?\n the basis library cannot be opened (No such "
            "file or directory): name an existing file with basis= in group '$control'\n");
}

}  // namespace
}  // namespace kelvane
