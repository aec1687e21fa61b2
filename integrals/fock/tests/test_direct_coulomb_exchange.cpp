// The integral-direct Coulomb and exchange build against the build from
// stored integrals (water in STO-3G and cc-pVDZ, closed and open shells),
// a one-shell atom in closed form, a zero density, the counters, and the
// density block norms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/ks_two_electron.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

class DirectCoulombExchange : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
  int64_t blocks_[2] = {-1, -1}, integrals_[2] = {-1, -1};

  void direct(int32_t closed, double threshold) {
    jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks_, integrals_,
                               closed, threshold);
  }
};

void write_packed(const char* name, const std::vector<double>& v) {
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

TEST_F(DirectCoulombExchange, OneShellAtomInClosedForm) {
  // One normalised s primitive: (ss|ss) = 2 sqrt(alpha / pi) = 2 sqrt(0.8 / pi).
  System s;
  s.load_text({{1, 0.3, -0.2, 0.1}}, driver_test::kSinglePrimitives);
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  const double eri = 2 * std::sqrt(0.8 / M_PI);
  write_packed("Da", {0.7});
  direct(1, 1e-10);
  EXPECT_NEAR(read_doubles("FJ", 1)[0], 2 * eri * 0.7, 1e-14);
  EXPECT_NEAR(read_doubles("FKa", 1)[0], -eri * 0.7, 1e-14);
  EXPECT_EQ(blocks_[0], 1);
  EXPECT_EQ(blocks_[1], 1);
  EXPECT_EQ(integrals_[0], 1);
  EXPECT_EQ(integrals_[1], 1);
  // closed shell: "Db" is never read (it does not exist) and "FKb" never written
  EXPECT_FALSE(rec_exists("Db"));
  EXPECT_FALSE(rec_exists("FKb"));
}

TEST_F(DirectCoulombExchange, ZeroDensityComputesNothingAndWritesZeros) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  const int64_t m = s.np;
  write_packed("Da", std::vector<double>(m, 0.0));
  write_packed("Db", std::vector<double>(m, 0.0));
  for (const char* name : {"FJ", "FKa", "FKb"}) write_packed(name, std::vector<double>(m, 9.0));
  direct(0, 1e-10);
  for (const char* name : {"FJ", "FKa", "FKb"})
    EXPECT_EQ(read_doubles(name, m), std::vector<double>(m, 0.0)) << name;
  EXPECT_EQ(blocks_[1], 0);
  EXPECT_EQ(integrals_[1], 0);
}

// Direct against stored, closed and open shell, at thresholds below every
// screening effect; then, at the default threshold, the energy terms.
void against_stored(const char* library, int64_t* blocks, int64_t* integrals) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
  const int64_t n = s.n, m = s.np;
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 0, 1e-14); });
  const std::vector<double> Da = pack(random_symmetric(n, 3), n), Db = pack(random_symmetric(n, 4), n);
  write_packed("Da", Da);
  write_packed("Db", Db);

  jk_coulomb_exchange_stored("J", "K", "Da", "VNNNN", static_cast<int32_t>(n));
  jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks, integrals, 1,
                             1e-14);
  EXPECT_LT(max_difference(read_doubles("FJ", m), read_doubles("J", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKa", m), read_doubles("K", m)), 1e-10);
  EXPECT_EQ(blocks[0], blocks[1]);
  EXPECT_EQ(integrals[0], integrals[1]);
  EXPECT_GT(blocks[1], 0);

  jk_coulomb_exchange_stored_uhf("Ju", "Ka", "Kb", "Da", "Db", "VNNNN", static_cast<int32_t>(n));
  jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks, integrals, 0,
                             1e-14);
  EXPECT_LT(max_difference(read_doubles("FJ", m), read_doubles("Ju", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKa", m), read_doubles("Ka", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKb", m), read_doubles("Kb", m)), 1e-10);
}

TEST_F(DirectCoulombExchange, WaterMatchesTheStoredBuild) {
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    SCOPED_TRACE(library);
    ensure_runtime();
    against_stored(library, blocks_, integrals_);
  }
}

// Two waters 9 bohr apart, so that quartets across the gap fall below the
// screening thresholds.
std::vector<driver_test::TestAtom> two_waters() {
  std::vector<driver_test::TestAtom> atoms = driver_test::distorted_water();
  for (const driver_test::TestAtom& a : driver_test::distorted_water())
    atoms.push_back({a.z, a.x + 9.0, a.y - 0.5, a.z_coord + 0.3});
  return atoms;
}

TEST_F(DirectCoulombExchange, DensityScreeningKeepsTheEnergyTerms) {
  // The screening at the default threshold skips quartets but moves Tr(D J)
  // and Tr(D K) by far less than 1e-8.
  System s;
  s.load(two_waters(), driver_test::shipped_library("cc-pvdz.bas"));
  const int64_t n = s.n, m = s.np;
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  std::vector<double> D = pack(random_symmetric(n, 5), n);
  for (double& x : D) x *= 0.1;
  write_packed("Da", D);
  direct(1, 1e-14);
  const std::vector<double> J0 = read_doubles("FJ", m), K0 = read_doubles("FKa", m);
  const int64_t all = integrals_[1];
  direct(1, 1e-10);
  EXPECT_LT(integrals_[1], all);
  const std::vector<double> J1 = read_doubles("FJ", m), K1 = read_doubles("FKa", m);
  EXPECT_NEAR(driver_test::trace_product(J1.data(), D.data(), n), driver_test::trace_product(J0.data(), D.data(), n),
              1e-8);
  EXPECT_NEAR(driver_test::trace_product(K1.data(), D.data(), n), driver_test::trace_product(K0.data(), D.data(), n),
              1e-8);
}

TEST(DirectCoulombExchangeNorms, PackedAndDenseBlocksAddToTheNorms) {
  // Shells of sizes 1 and 2 over three functions.
  const int32_t bounds[3] = {0, 1, 3};
  // symmetric M = [[1, -2, 3], [-2, 4, -5], [3, -5, 6]]
  const double packed[6] = {1, -2, 4, 3, -5, 6};
  const double dense[9] = {1, -2, 3, -2, 4, -5, 3, -5, 6};
  double norms[3] = {10, 20, 30};
  jk_shell_pair_density_norms(packed, norms, bounds, 2, 0);
  // (0,0): 1; (1,0): 2 + 3; (1,1): 4 + 5 + 6 (stored triangle only)
  EXPECT_DOUBLE_EQ(norms[0], 11);
  EXPECT_DOUBLE_EQ(norms[1], 25);
  EXPECT_DOUBLE_EQ(norms[2], 45);
  double square[3] = {0, 0, 0};
  jk_shell_pair_density_norms(dense, square, bounds, 2, 1);
  EXPECT_DOUBLE_EQ(square[0], 2);
  EXPECT_DOUBLE_EQ(square[1], 10);
  EXPECT_DOUBLE_EQ(square[2], 2 * (4 + 5 + 5 + 6));
}

}  // namespace
}  // namespace kelvane
