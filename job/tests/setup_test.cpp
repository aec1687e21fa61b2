// The job set-up of the electronic-structure theories: which records it
// creates and in which order (the record store is a stack, so the order is
// part of what later stages rely on), for Hartree-Fock, DFT, task
// "FUNCTIONAL" and the "PS_" theories.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "grid/grid_record.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// Water in STO-3G, a small fitting set and a radial grid per element; with
// no library file named, the set-up reads these groups from the input.
constexpr const char* kWaterSetup =
    "$molecule cartesian\n"
    " 8  0.000000  0.000000  0.117300\n"
    " 1  0.000000  0.757200 -0.469200\n"
    " 1  0.000000 -0.757200 -0.469200\n"
    "$end\n";
constexpr const char* kLibrary =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n"
    "8 3\n0 3\n 130.7093200 0.15432897\n 23.8088610 0.53532814\n 6.4436083 0.44463454\n"
    "0 3\n 5.0331513 -0.09996723\n 1.1695961 0.39951283\n 0.3803890 0.70011547\n"
    "1 3\n 5.0331513 0.15591627\n 1.1695961 0.60768372\n 0.3803890 0.39195739\n"
    "$end\n"
    "$basis2\n"
    "1 2\n0 1\n 2.0 1.0\n1 1\n 1.0 1.0\n"
    "8 3\n0 1\n 40.0 1.0\n0 1\n 4.0 1.0\n2 1\n 1.5 1.0\n"
    "$end\n"
    "$sgrid\n"
    "1 3 a 5.0 26 *3\n"
    "8 4 a 5.0 50 *2 26 *2\n"
    "$end\n";

class JobSetup : public EngineTest {
 protected:
  // Group "control" with these keys, the water molecule and the library.
  std::string set_up_water(const std::string& control) {
    return set_up("$control " + control + " $end\n" + kWaterSetup + kLibrary);
  }

  // The names of the records from `first` to the newest, in store order:
  // freeing a record that is not the newest is refused with a list of it and
  // every newer record, which is the order of creation.
  static std::vector<std::string> records_from(const char* first) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(rec_free(first), FatalStop);
    std::istringstream lines(captured_stdout());
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
      int index = 0;
      char name[64] = {};
      if (line.rfind(' ', 0) == 0 && std::sscanf(line.c_str(), " %d %63s", &index, name) == 2)
        names.push_back(name);
    }
    return names;
  }

  // `expected` appears in `names` in this order (other records may lie in
  // between).
  static void expect_in_order(const std::vector<std::string>& names,
                              const std::vector<std::string>& expected) {
    auto at = names.begin();
    for (const std::string& name : expected) {
      auto found = std::find(at, names.end(), name);
      ASSERT_NE(found, names.end()) << "'" << name << "' missing or out of order";
      at = found + 1;
    }
  }
};

TEST_F(JobSetup, HartreeFockCreatesTheRecordsInOrder) {
  const std::string out = set_up_water("task=energy theory=hf");
  const std::vector<std::string> names = records_from("Natom");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Natom");
  expect_in_order(names, {"Natom", "Molecule", "Nbasis", "Necp", "Atoms", "Basis", "Nbasis1",
                          "Nfit", "esp_na", "functional", "scf_data", "Grid", "ci_Niter", "esp_d",
                          "guess.type", "confine.L", "anchor.N", "haveE"});
  // Hartree-Fock without "fit" has no fitting basis; no ECP in this library.
  for (const char* absent : {"Basis1", "Basis2", "Basis3", "sGrid", "MCSCF.conv"})
    EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
  EXPECT_EQ(read_value<int32_t>("Nbasis"), 7);
  EXPECT_EQ(read_value<int32_t>("Nbasis1"), 0);
  EXPECT_EQ(read_value<int32_t>("Nfit"), 0);
  EXPECT_EQ(read_value<int32_t>("esp_na"), 0);
  EXPECT_NE(out.find(" | Dimension of wavefunction basis      7\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n scf: conv = "), std::string::npos) << out;
  expect_pool_balanced();
}

TEST_F(JobSetup, DftReadsTheFittingBasisAndTheGrid) {
  const std::string out = set_up_water("task=energy theory=dft");
  const std::vector<std::string> names = records_from("Molecule");
  expect_in_order(names, {"Molecule", "Nbasis", "Necp", "Atoms", "Basis", "Nbasis1", "Basis2",
                          "esp_na", "functional", "scf_data", "Ngrid", "Grid", "grid_W",
                          "grid_W1", "guess.type", "haveE"});
  // H: s + p = 4 functions; O: 2 s + d = 7.
  EXPECT_EQ(read_value<int32_t>("Nfit"), 7 + 2 * 4);
  EXPECT_NE(out.find(" | Dimension of   auxiliary  basis     15\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n grid: accuracy="), std::string::npos) << out;
  expect_pool_balanced();
}

TEST_F(JobSetup, TaskFunctionalAddsTheExtraFittingBasis) {
  set_up_water("task=functional theory=dft");
  const std::vector<std::string> names = records_from("Molecule");
  // The reader writes the count record before the basis.
  expect_in_order(names, {"Basis", "Nfit", "Basis2", "esp_na", "Basis3", "scf_data"});
  // "esp_na" counts the functions of "Basis3" (the same group here).
  EXPECT_EQ(read_value<int32_t>("esp_na"), 15);
}

TEST_F(JobSetup, GridTheoriesTakeTheGridPerElementInsteadOfGroupGrid) {
  const std::string out = set_up_water("task=energy theory=ps_hf");
  const std::vector<std::string> names = records_from("Molecule");
  expect_in_order(names, {"Basis", "Nfit", "esp_na", "sGrid", "scf_data", "guess.type"});
  for (const char* absent : {"Grid", "Ngrid"})
    EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
  EXPECT_EQ(out.find("\n grid: accuracy="), std::string::npos) << out;

  // O: 2 shells of 50 and 2 of 26 points; each H: 3 shells of 26; the
  // radii follow the radial map with the given scale.
  ShellGrid* grid = grid_read_shell_grid("sGrid", 0);
  EXPECT_EQ(grid->natoms, 3);
  EXPECT_EQ(grid->nshells, 4 + 3 + 3);
  EXPECT_EQ(grid->npoints, 2 * 50 + 2 * 26 + 2 * 3 * 26);
  const double x = 1.0 / 5.0;
  const double r = -5.0 * std::log1p(-x * x * x);
  EXPECT_DOUBLE_EQ(grid->shell_radius[0], r);
  EXPECT_DOUBLE_EQ(grid->shell_weight[0],
                   4 * std::numbers::pi * r * r * (5.0 / 5.0 * 3 * x * x / (1 - x * x * x)));
  mem_release(grid);
  expect_pool_balanced();
}

TEST_F(JobSetup, ActiveSpaceTheoriesReadGroupMcscfLast) {
  set_up_water("task=energy theory=casscf");
  const std::vector<std::string> names = records_from("Molecule");
  expect_in_order(names, {"scf_data", "guess.type", "MCSCF.conv", "haveE"});
  // The active-space reader runs after the SCF reader, so it decides.
  EXPECT_EQ(read_value<int32_t>("restrict"), 1);
}

TEST_F(JobSetup, FourComponentRunsTakeNoEcpAndTheFiniteNucleus) {
  // Two coefficients per primitive for the four-component level; the "ecp"
  // group would stop the run if it were read.
  const std::string out = set_up(
      "$control task=energy theory=hf four=1 $end\n"
      "$molecule cartesian\n 1 0 0 0\n 1 0 0 0.74\n$end\n"
      "$basis\n1 1\n0 1\n 1.0 1.0 1.0\n$end\n"
      "$ecp\n not an entry\n$end\n");
  EXPECT_FALSE(rec_exists("ECP"));
  EXPECT_NE(out.find("\n Finite nucleus model (1):\n"), std::string::npos) << out;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t model = mol->nucleus_model;
  mem_release(mol);
  EXPECT_EQ(model, 1);
}

}  // namespace
}  // namespace kelvane::test
