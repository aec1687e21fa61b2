// The MCSCF driver on water STO-3G: with every orbital active the energy
// is the full CI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correlation/casscf/mcscf.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

// Water STO-3G at the peers' geometry with converged RHF orbitals in "Ca".
int rhf_water(double* nuclear, double* rhf) {
  const int n = scf_test::load_hf_system(
      {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}},
      "sto-3g.bas", nuclear);
  double e1, ej, ek;
  scf_test::printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", rhf, &e1, &ej, &ek, nuclear, 5, 5, n, 0, 1, 1e-11, 200);
  });
  return n;
}

// One state, threshold 1e-6; the printed output.
std::string run_mcscf(double nuclear, double* energy, int n, int Nc, int No, int Nactive, int nci, int iterations) {
  const double weight = 1.0;
  testing::internal::CaptureStdout();
  corr_mcscf("S", "H", "VNNNN", "Ca", "ea", "Da", "Db", "D", "W", "Rnnno", "Rnnoo", "Rnono", "Rnooo", "Roooo", "Poooo",
             &nuclear, energy, &weight, Nc, No, Nactive, Nactive, n, nci, 1, 1e-6, iterations, 0);
  return testing::internal::GetCapturedStdout();
}

TEST(Mcscf, WaterMinimalBasisAllActiveIsFullCi) {
  double nuclear = 0, rhf = 0;
  const int n = rhf_water(&nuclear, &rhf);
  ASSERT_EQ(n, 7);
  double energy = 0;
  const std::string out = run_mcscf(nuclear, &energy, n, 0, 7, 5, 10, 6);
  // Full CI, water STO-3G at this geometry (all electrons).
  EXPECT_NEAR(energy, -75.01240365895922, 1e-8) << out;
  EXPECT_NE(out.find(" MCSCF Calculation:"), std::string::npos);
  EXPECT_NE(out.find(" ITERATION  0: E ="), std::string::npos);
  EXPECT_NE(out.find(" o:"), std::string::npos);
  // The densities: tr(D S) = 10 electrons.
  const std::vector<double> D = scf_test::get("D", 28), S = scf_test::get("S", 28);
  double tr = 0;
  for (int p = 0, k = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q, ++k) tr += (p == q ? 1.0 : 2.0) * D[k] * S[k];
  EXPECT_NEAR(tr, 10.0, 1e-10);
}

TEST(Mcscf, WaterMinimalBasisSmallActiveSpaceConverges) {
  // CAS(4,4) over three inactive orbitals: the largest orbital gradient
  // falls below the threshold and the energy lies between RHF and full CI.
  double nuclear = 0, rhf = 0;
  const int n = rhf_water(&nuclear, &rhf);
  double energy = 0;
  const std::string out = run_mcscf(nuclear, &energy, n, 3, 4, 2, 4, 40);
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_LT(energy, rhf - 1e-3) << out;
  EXPECT_NEAR(rhf, -74.96292824649963, 1e-8);
  EXPECT_GT(energy, -75.01240365895922);
}

}  // namespace
}  // namespace kelvane
