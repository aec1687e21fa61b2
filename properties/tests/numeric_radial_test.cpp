// Task NUMERIC: the radial grids, record "Radial", and the orbitals rebuilt
// from the tables against the basis functions themselves.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "grid/grid_basis_values.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/numeric_radial.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class NumericRadial : public AnalysisTest {
 protected:
  // Task NUMERIC on water with cc-pVDZ (its own energy evaluation first).
  std::string stopped_or_run() {
    const std::string input = "$control task=numeric theory=hf basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
                              kWaterPeers;
    set_up(input);
    bool stopped = false;
    const std::string out = run(input, task_handler("NUMERIC"), &stopped);
    EXPECT_FALSE(stopped) << out;
    return out;
  }
};

TEST_F(NumericRadial, GridsOfTheElements) {
  const int32_t Z[4] = {1, 6, 8, 0};
  NumericRadialGrids g;
  prop_numeric_radial_grid(&g, Z, 0.001, 20.0, 1.1, 3, 1, 4);
  EXPECT_EQ(g.centres[0].n, 80);
  EXPECT_EQ(g.centres[0].parameters, 1296);
  EXPECT_EQ(g.centres[1].n, 99);
  EXPECT_EQ(g.centres[2].n, 102);
  const NumericRadialCentre& h = g.centres[0];
  EXPECT_EQ(h.radii[0], 0.0);
  EXPECT_EQ(h.radii[80], 20.0);
  EXPECT_LT(h.radii[1], 0.001);
  EXPECT_GT(h.radii[1], 0.0009);
  for (int32_t k = 2; k <= 80; ++k)
    EXPECT_NEAR((h.radii[k] - h.radii[k - 1]) / (h.radii[k - 1] - h.radii[k - 2]), 1.1, 1e-9) << k;
  // Atomic number 0: no radial functions.
  EXPECT_EQ(g.centres[3].n, 0);
  EXPECT_EQ(g.centres[3].parameters, 0);
  EXPECT_EQ(g.parameters, 16 * (81 + 100 + 103));
}

// "Radial" reads back as written: the headers, the radii and the reserved
// values, 32 N + 12 S bytes.
TEST_F(NumericRadial, RecordReadsBackAsWritten) {
  const int32_t Z[3] = {8, 1, 1};
  NumericRadialGrids g, back;
  prop_numeric_radial_grid(&g, Z, 0.001, 20.0, 1.1, 3, 1, 3);
  for (size_t k = 0; k < g.reserved.size(); ++k) g.reserved[k] = static_cast<int32_t>(7 * k);
  prop_numeric_write_radial("Radial", g, 3);
  prop_numeric_read_radial("Radial", &back, 3);
  ASSERT_EQ(back.radii.size(), g.radii.size());
  EXPECT_EQ(back.radii, g.radii);
  EXPECT_EQ(back.reserved, g.reserved);
  EXPECT_EQ(back.parameters, g.parameters);
  for (int32_t a = 0; a < 3; ++a) {
    EXPECT_EQ(back.centres[a].n, g.centres[a].n);
    EXPECT_EQ(back.centres[a].h, 1);
    EXPECT_EQ(back.centres[a].lmax, 3);
    EXPECT_EQ(back.centres[a].radii[back.centres[a].n], 20.0);
  }
  const int64_t S = static_cast<int64_t>(g.radii.size());
  std::vector<char> bytes(32 * 3 + 12 * S + 1);
  rec_read("Radial", 0, bytes.data(), 32 * 3 + 12 * S);  // exactly this long
}

// The orbitals of water (cc-pVDZ: s, p and d shells) rebuilt from the
// tables agree with the basis functions at random points and on a nucleus.
TEST_F(NumericRadial, OrbitalsFromTheTablesMatchTheBasis) {
  const std::string out = stopped_or_run();
  EXPECT_NE(out.find("\n Numeric Parameters:   4240\n"), std::string::npos) << out.substr(0, 3000);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  bas_compute_extents(basis, 1e-20);
  const int32_t N = mol->natom, n = basis->nfunc, Na = 5;
  NumericRadialGrids g;
  prop_numeric_read_radial("Radial", &g, N);
  const std::vector<double> C = read_doubles("Ca", static_cast<int64_t>(n) * Na);
  std::vector<double> table;
  testing::internal::CaptureStdout();
  prop_numeric_radial_table(g, basis, &table, C.data(), Na, N);
  testing::internal::GetCapturedStdout();
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-2.5, 2.5);
  std::vector<double> values(n + 1), numeric(Na);
  std::vector<int32_t> index(n + 1), offsets(N + 1), list = {0, 1, 2, -1};
  // Per orbital the largest difference against the largest value met (the
  // cubic interpolation on intervals that grow by 10 % leaves a few 1e-4 of
  // a value where it is small).
  std::vector<double> largest(Na, 0.0), error(Na, 0.0);
  for (int32_t t = 0; t < 41; ++t) {
    double p[3] = {u(random), u(random), u(random) + 0.5};
    if (t == 40) p[0] = p[1] = p[2] = 0.0;  // on the oxygen nucleus
    prop_numeric_orbital_values(g, mol->xyz, p, table.data(), numeric.data(), Na, N);
    const int32_t K = grid_basis_values(basis, p, list.data(), values.data(), index.data(), offsets.data());
    for (int32_t o = 0; o < Na; ++o) {
      double direct = 0;
      for (int32_t k = 0; k < K; ++k) direct += C[static_cast<size_t>(o) * n + index[k]] * values[k];
      largest[o] = std::fmax(largest[o], std::fabs(direct));
      error[o] = std::fmax(error[o], std::fabs(numeric[o] - direct));
      if (t == 40) { EXPECT_NEAR(numeric[o], direct, 1e-6 * std::fabs(direct) + 1e-12) << o; }
    }
  }
  for (int32_t o = 0; o < Na; ++o) {
    EXPECT_LT(error[o], 1e-4 * largest[o]) << o;
    EXPECT_GT(error[o], 0.0) << o;
  }
  mem_release(mol);
}

// A shell above l = 3 has no channel: the table says it leaves it out.
TEST_F(NumericRadial, ShellsAboveFReportedAsLeftOut) {
  const std::string input = "$control task=numeric theory=hf $end\n" + std::string(kHydrogen) +
                            "$basis\n1 2\n0 1\n 1.0 1.0\n4 1\n 1.0 1.0\n$end\n";
  set_up(input);
  bool stopped = false;
  const std::string out = run(input, task_handler("NUMERIC"), &stopped);
  EXPECT_FALSE(stopped) << out;
  EXPECT_NE(out.find(" atom 1: shell 2 (l=4) has no channel of the table and is left out\n"), std::string::npos)
      << out.substr(0, 4000);
  EXPECT_NE(out.find(" atom 2: shell 2 (l=4)"), std::string::npos);
}

}  // namespace
}  // namespace kelvane::test
