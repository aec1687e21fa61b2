// The fitted-Coulomb set-up: the records it leaves, what it prints, a store
// that keeps nothing (no sparsity ratio). The magnetic store: test_fit_magnetic.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_nuclear.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Runs the fitted-Coulomb set-up on a small water molecule while capturing its output, then reads
// back the named records it wrote. The shell offsets, atom owners and partner lists are checked
// against known values, and the nuclear vector against a direct call. The stored integrals are
// tested by use: a random fit vector goes through the store, and the resulting matrix is compared
// with one computed without it. A second run under other record names keeps no integrals.
TEST(CoulombFitSetup, LeavesItsRecordsAndPrintsTheStoredCounts) {
  FitSystem s;
  s.load_small_water();
  const std::string out = printed([&] {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNs", "Kprs", "Krrs", "mm_bs", "vmqs", "ICs", "Cmnns",
                           "IMNNs", "VMNNs", nullptr, nullptr, 0, 0, 1e-12, 1e-10);
  });
  EXPECT_NE(out.find(" integrals total\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" sparsity="), std::string::npos) << out;
  std::vector<int32_t> owners(s.N), partners(s.N * s.N), offsets(s.fit->nshell + 1);
  rec_read("Kprs", 0, owners.data(), 4 * s.N);
  rec_read("Krrs", 0, partners.data(), 4 * s.N * s.N);
  rec_read("mm_bs", 0, offsets.data(), 4 * static_cast<int64_t>(offsets.size()));
  EXPECT_EQ(owners, (std::vector<int32_t>{0, 0, 0}));
  // Row a of this N by N table lists the partners of atom a; for three atoms each row is 0, 1, 2.
  EXPECT_EQ(partners, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
  // One entry more than there are fitting shells, so the last is the total function count.
  EXPECT_EQ(offsets.back(), s.nfit);
  std::vector<double> v(s.nfit), v0(s.nfit);
  rec_read("vmqs", 0, v.data(), 8 * s.nfit);
  intd_fit_nuclear_potential(s.mol, s.fit, v0.data());
  // Exact equality: the record must hold the same bits as the direct call gives.
  EXPECT_EQ(v, v0);
  // the store serves the Coulomb matrix
  const std::vector<double> c = random_vector(s.nfit, 3);
  // The coefficients are passed by record name, so they must be written before the stored build
  // reads them.
  rec_write("cs", 0, c.data(), 8 * s.nfit);
  intd_coulomb_from_fit_stored("IMNNs", "VMNNs", "Js", "cs", 1);
  std::vector<double> J(s.np), J0(s.np, 0.0);
  rec_read("Js", 0, J.data(), 8 * s.np);
  intd_coulomb_from_fit(J0.data(), c.data(), s.bas, s.fit, 1, 0.0, 1e-15);
  for (int64_t k = 0; k < s.np; ++k) EXPECT_NEAR(J[k], J0[k], 1e-9) << k;
}

TEST(CoulombFitSetup, AStoreThatKeepsNothingPrintsNoSparsity) {
  FitSystem s;
  s.load_small_water();
  const std::string out = printed([&] {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNe", "Kpre", "Krre", nullptr, nullptr, nullptr,
                           nullptr, "IMNNe", "VMNNe", nullptr, nullptr, 0, 1, 1e30, 0.0);
  });
  EXPECT_NE(out.find(" 0 integrals total\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("sparsity"), std::string::npos) << out;
  std::vector<int32_t> owners(s.N);
  rec_read("Kpre", 0, owners.data(), 4 * s.N);
  // With nothing kept, the three atoms have owner -1, where the first run has 0.
  EXPECT_EQ(owners, (std::vector<int32_t>{-1, -1, -1}));
}

}  // namespace
}  // namespace kelvane
