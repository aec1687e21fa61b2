/*
 * Checks the text that the output routines print, mostly by comparing a captured string with the
 * exact characters expected. The energy block is given names of records, so its test first stores
 * them with rec_write, while the other printers get their arrays directly. The callable handed to
 * printed makes the calls whose output comes back as a string. Widths, blank lines and digits are
 * part of what is compared, so a change of format has to be made here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "molecule/output.h"
#include "molecule/tests/molecule_test_support.h"

namespace kelvane {
namespace {

using namespace molecule_test;

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

TEST_F(OutputTest, PrintOptionLookup) {
  struct Case {
    const char* text;
    const char* name;
    int32_t result;
  };
  // Result 1 is a name found plain or after '+', -1 one found after '-', and 0 no match. The whole
  // word has to match: FIT inside DFIT and MBF at the start of MBF0 give 0. A partial match does
  // not end the search, so +MBF0+MBF gives 1. When the name occurs twice the first one decides, so
  // -ENERGY+ENERGY gives -1.
  for (const Case& c : {Case{"MOLDEN", "MOLDEN", 1}, Case{"+DFIT-MOLDEN", "DFIT", 1},
                        Case{"+DFIT-MOLDEN", "MOLDEN", -1}, Case{"+DFIT-MOLDEN", "FIT", 0},
                        Case{"MBF0", "MBF", 0}, Case{"", "ENERGY", 0},
                        Case{"ENERGY-ENERGY", "ENERGY", 1}, Case{"-ENERGY+ENERGY", "ENERGY", -1},
                        Case{"XENERGY+ENERGY", "ENERGY", 1}, Case{"+MBF0+MBF", "MBF", 1},
                        Case{"GUESS", "GUESSX", 0}}) {
    EXPECT_EQ(out_find_print_option(c.text, c.name), c.result) << c.text << " " << c.name;
  }
}

TEST_F(OutputTest, EnergyBlockOfOneAtom) {
  const double e = -76.4;
  // The 9s must not show up in the output: the block prints just the first three of these nine
  // values.
  const double d[9] = {0.1, -0.2, 0.3, 9, 9, 9, 9, 9, 9};
  // The leading six values are a packed lower triangle, printed as rows of one, two and three
  // numbers: 1, then 0 2, then 0 0 3.
  double a[33] = {1, 0, 2, 0, 0, 3};
  const double g[3] = {0.003, -0.004, 0.0};
  const double h[6] = {1, 2, 3, 4, 5, 6};
  rec_write("eb.E", 0, &e, 8);
  rec_write("eb.D", 0, d, sizeof d);
  rec_write("eb.A", 0, a, sizeof a);
  rec_write("eb.G", 0, g, sizeof g);
  rec_write("eb.H", 0, h, sizeof h);
  std::string out = printed([] {
    out_print_energy_block("eb.E", "eb.G", "eb.H", "eb.D", "eb.A", nullptr, nullptr, 1, "eng>", -1);
  });
  // G(max) is the length of an atom's vector, not its largest component: sqrt(0.003^2 + 0.004^2) =
  // 0.005, not 0.004. With one atom |G| is the same number. The index -1 leaves $Energy without
  // digits; the 5 used below gives 005.
  EXPECT_EQ(out,
            "\n\neng>$Energy\n"
            "eng> E=-7.6400000000000e+01\n"
            "eng> D= 1.00000000e-01 -2.00000000e-01  3.00000000e-01\n"
            "eng> A= 1.00000000e+00\n"
            "eng>    0.00000000e+00  2.00000000e+00\n"
            "eng>    0.00000000e+00  0.00000000e+00  3.00000000e+00\n"
            "eng> G= 3.00000000e-03 -4.00000000e-03  0.00000000e+00\n"
            "eng> H= 1.00000000e+00  2.00000000e+00  3.00000000e+00  4.00000000e+00  "
            "5.00000000e+00  6.00000000e+00\n"
            "eng>$end\n\n"
            " G(max) = 0.00500000  |G| = 0.00500000\n\n");
  // Numbered block, derivative records, Hessian of two atoms (7 triplets).
  std::vector<double> dx(18), ax(198, 0.0), h2(21);
  // Two atoms have 6 coordinates, hence 6 * 3 = 18 values for Dx, 6 * 33 = 198 for Ax and 6 * 7 /
  // 2 = 21 for the packed Hessian.
  for (int k = 0; k < 18; ++k) dx[k] = k;
  ax[0] = 1;  // first coordinate's packed components only
  for (int k = 0; k < 21; ++k) h2[k] = k;
  rec_write("eb.DX", 0, dx.data(), 8 * 18);
  rec_write("eb.AX", 0, ax.data(), 8 * 198);
  rec_write("eb.H2", 0, h2.data(), 8 * 21);
  out = printed([] {
    out_print_energy_block(nullptr, nullptr, "eb.H2", nullptr, nullptr, "eb.DX", "eb.AX", 2, "num>", 5);
  });
  EXPECT_EQ(out.substr(0, 17), "\n\nnum>$Energy005\n");
  EXPECT_NE(out.find("num> Dx= 0.00000000e+00  1.00000000e+00  2.00000000e+00\n"
                     "num>     3.00000000e+00"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("num> Ax= 1.00000000e+00\n"), std::string::npos);
  EXPECT_NE(out.find("num>     0.00000000e+00\n"), std::string::npos);  // later coordinates
  // The Dx values stop at 17, so this line can come only from the Hessian.
  EXPECT_NE(out.find("  1.80000000e+01  1.90000000e+01  2.00000000e+01\n"), std::string::npos);
  // No gradient record was named, so the summary line is left out.
  EXPECT_EQ(out.find("G(max)"), std::string::npos);
  // 7 triplets: three full lines and a last one ended alone.
  size_t h_line = out.find("num> H=");
  ASSERT_NE(h_line, std::string::npos);
  std::string tail = out.substr(h_line);
  // Two triplets fill a line, so 7 triplets take 3 + 1 = 4 lines.
  EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 4 + 2);  // H lines, $end, blank
}

TEST_F(OutputTest, AtomicCoordinatesWithFormulaAndNeighbours) {
  // Two hydrogens 0.74 angstrom apart are neighbours; at 1.2 they are not.
  const int32_t Z[2] = {1, 1};
  // Coordinates go in as bohr and come out in angstrom, so 0.74 * kBohr prints as 0.74000000.
  double xyz[6] = {0, 0, 0, 0.74 * kBohr, 0, 0};
  std::string out = printed([&] { out_print_atomic_coordinates(Z, xyz, 2, 1); });
  EXPECT_EQ(out,
            "\n Atomic Coordinates:\n"
            "   1     0.00000000   0.00000000   0.00000000\n"
            "   1     0.74000000   0.00000000   0.00000000\n"
            " #\n"
            "  formula: H2\n"
            "  internuclear distances:\n"
            "  H1    |  H2   : 0.74000\n"
            "  H2    |  H1   : 0.74000\n"
            "     largest =    0.74000\n\n");
  xyz[3] = 1.2 * kBohr;
  out = printed([&] { out_print_atomic_coordinates(Z, xyz, 2, 1); });
  EXPECT_NE(out.find("  H1    |\n  H2    |\n"), std::string::npos) << out;

  // A ghost counts as "__" in the formula and keeps its element label; five
  // neighbours take two lines.
  const int32_t Z6[7] = {6, 1, 1, 1, 1, -1, 8};
  double x6[21] = {0};
  const double r = 1.0 * kBohr;
  const double dirs[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int k = 0; k < 6; ++k)
    for (int x = 0; x < 3; ++x) x6[3 * (k + 1) + x] = r * dirs[k][x];
  out = printed([&] { out_print_atomic_coordinates(Z6, x6, 7, 1); });
  EXPECT_NE(out.find("  formula: __H4CO\n"), std::string::npos) << out;
  // The ghost lies as near to the carbon as the five listed atoms, but it is no neighbour.
  EXPECT_NE(out.find("  C1    |  H1   : 1.00000  H2   : 1.00000  H3   : 1.00000  H4   : 1.00000"
                     "\n        |  O1   : 1.00000\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  H5    |"), std::string::npos);  // the ghost's label
  EXPECT_STREQ(mol_formula_string(Z6, 7), "?H4CO");
}

TEST_F(OutputTest, InternalCoordinateTable) {
  const InternalCoordinate list[2] = {{1, 0, 1, -1, -1}, {2, 1, 0, 2, -1}};
  const double values[2] = {1.8897259885789233, 1.5707963267948966};
  const double raw[2] = {0.25, 0.5};
  // The flag 1 converts by coordinate type: 1.88973 bohr prints as 1.0 angstrom and pi/2 as 90
  // degrees. The flag 0 prints the numbers as they are. Atom indices go up by one, which turns an
  // unused -1 into 0.
  const InternalCoordinateColumn columns[2] = {{"value", values, 1}, {"force", raw, 0}};
  std::string out = printed([&] { out_print_internal_coordinates(list, 2, 2, columns); });
  const std::string dashes = "\n " + std::string(30 + 2 * 12, '-');
  EXPECT_EQ(out, "\n INTERNAL COORDINATES" + dashes + "\n  No.  Type      i   j   k   l        value       force" +
                     dashes + "\n    1 stretch    1   2   0   0     1.000000    0.250000" +
                     "\n    2 bend       2   1   3   0    90.000000    0.500000" + dashes + "\n");
}

TEST_F(OutputTest, MatrixColumnsInBlocksOfFive) {
  std::vector<double> m(2 * 7, 0.5);
  m[0] = 12.5;
  std::string out = printed([&] { out_print_matrix_columns(m.data(), nullptr, 2, 7); });
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "       1          2          3          4          5   \n");
  // Numbers keep nine characters and give up decimals as they grow: 0.5000000 has seven, 12.500000
  // has six.
  EXPECT_NE(out.find("\n  12.500000  0.5000000  0.5000000  0.5000000  0.5000000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("       6          7   \n"), std::string::npos);
}

TEST_F(OutputTest, CharacterPlotCorners) {
  const double x[3] = {0, 1, 2}, y[3] = {5, 6, 9};
  std::string out = printed([&] { out_plot_points(x, y, 3); });
  // A line is 65 plot columns and a newline, so line l, column c is at out[66 * l + c]. The size
  // is asserted first because the checks below index into the string.
  ASSERT_EQ(out.size(), 33u * 66u);
  EXPECT_EQ(out[64], '*');               // x_max, y_max: line 0, column 64
  EXPECT_EQ(out[32 * 66 + 0], '*');      // x_min, y_min: line 32, column 0
  EXPECT_EQ(out.substr(66, 66), "|" + std::string(63, ' ') + "|\n");
}

}  // namespace
}  // namespace kelvane
