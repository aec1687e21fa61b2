// AFIT, DFIT and task TEST_V: density fits in the Coulomb metric.
#include "properties/density_fit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class DensityFit : public AnalysisTest {
 protected:
  // The "e = " values of the printed fits, in order.
  static std::vector<double> fit_errors(const std::string& out) { return numbers_after(out, "; e = "); }
};

// An s-only fitting basis: no penalised pair, so the 26 fits are identical,
// L = 0 and every atom line holds its charge alone, summing to the charge q.
constexpr const char* kSOnlyFit =
    "$basis2\n1 2\n0 1\n 1.0 1.0\n0 1\n 0.3 1.0\n8 3\n0 1\n 20.0 1.0\n0 1\n 5.0 1.0\n0 1\n 1.0 1.0\n$end\n";

TEST_F(DensityFit, AfitWithSFunctionsOnly) {
  const std::string out = energy("task=energy theory=hf print=AFIT", std::string(kWaterSto3g) + kSto3g + kSOnlyFit);
  EXPECT_NE(out.find("\nL=0 Nr=3\n"), std::string::npos) << out;
  const std::vector<double> e = fit_errors(out);
  ASSERT_EQ(e.size(), 26u) << out;
  for (double v : e) EXPECT_EQ(v, e[0]);
  EXPECT_GT(e[0], 0.0);
  const size_t q = out.find(" q =");
  ASSERT_NE(q, std::string::npos) << out;
  EXPECT_EQ(count(out, out.substr(q, out.find('\n', q) - q)), 26) << out;
  for (const char* name : {"fit_A", "fit_v", "fit_s", "fit_Q", "fit_q", "fit_l"}) EXPECT_EQ(rec_exists(name), 0);
  expect_pool_balanced();
}

// cc-pVDZ water with its Coulomb fitting set: the self-energy E_J of the
// preparation is the Coulomb energy of the SCF, the first fit's error is
// small and not negative, and no penalty lowers an eigenvalue.
TEST_F(DensityFit, AfitCoulombEnergyAndErrorOfTheLadder) {
  const std::string out = energy("task=energy theory=hf print=AFIT basis=" + shipped_basis("cc-pvdz.bas"), kWaterPeers);
  double coulomb = 0.0;
  prop_fit_prepare("Molecule", "Basis", "Basis2", "D", "fit_A", "fit_v", "fit_s", "fit_Q", "fit_q", "fit_l", &coulomb,
                   0);
  EXPECT_NEAR(coulomb, read_value<double>("EJ"), 1e-8);
  const int32_t M = read_value<int32_t>("Nfit");
  const std::vector<double> e = fit_errors(out);
  ASSERT_EQ(e.size(), 26u) << out;
  EXPECT_GE(e[0], 0.0);
  EXPECT_LT(e[0], 1e-3);
  for (size_t k = 1; k < e.size(); ++k) EXPECT_GE(e[k], e[0] - 1e-12) << k;
  // The first fit's error is E_J - 1/2 gamma^T V^-1 gamma (V solved by
  // Gaussian elimination here).
  const std::vector<double> packed = read_doubles("fit_A", int64_t{M} * (M + 1) / 2);
  const std::vector<double> gamma = read_doubles("fit_v", M), c = solve_packed(packed, gamma, 0.0, M);
  double projected = 0.0;
  for (int32_t k = 0; k < M; ++k) projected += gamma[k] * c[k];
  EXPECT_NEAR(e[0], coulomb - 0.5 * projected, 1e-7 + 1e-6 * e[0]);
  EXPECT_NE(out.find("\nL=3 Nr=3\n"), std::string::npos) << out;
  // Integrals of the fitting functions: only s functions carry charge.
  const std::vector<double> s = read_doubles("fit_s", M);
  const std::vector<int32_t> labels = [&] {
    std::vector<int32_t> l(4 * static_cast<size_t>(M));
    rec_read("fit_l", 0, l.data(), 16 * static_cast<int64_t>(M));
    return l;
  }();
  for (int32_t k = 0; k < M; ++k) {
    if (labels[4 * k + 1] > 0) {
      EXPECT_NEAR(s[k], 0.0, 1e-12) << k;
    }
  }
}

// DFIT: the three "dfit" groups after the basis group, nothing left behind.
TEST_F(DensityFit, DfitWritesGroupsAndReleasesItsRecords) {
  const std::string out = energy("task=energy theory=hf print=DFIT", std::string(kWaterSto3g) + kSto3g + kSOnlyFit);
  EXPECT_NE(out.find("\ndf>$ndf\ndf>q=8,1,1\ndf>L=0,0,0\ndf>n=3,\ndf>  2,\ndf>  2\ndf>o=5,5\ndf>$end\n"
                     "df>$sdf\ndf>s=\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(count(out, "df>$dfit\ndf> N=7\n"), 3) << out;
  EXPECT_EQ(out.find("\nL="), std::string::npos) << out;
  for (const char* name : {"fit_A", "fit_v", "fit_s"}) EXPECT_EQ(rec_exists(name), 0);
}

// TEST_V with one s function per atom: the preconditioner is exact and the
// first iteration converges; a set whose charge-carrying functions do not
// match the atoms stops with a message.
TEST_F(DensityFit, TestVSolver) {
  const std::string head = std::string("$control task=test_v theory=hf fit=V $end\n") + kWaterSto3g + kSto3g;
  set_up(head + "$basis2\n1 1\n0 1\n 0.5 1.0\n8 1\n0 1\n 2.0 1.0\n$end\n");
  testing::internal::CaptureStdout();
  prop_test_v_solver("Molecule", "Basis2");
  std::string out = captured_stdout();
  EXPECT_EQ(out.substr(0, 15), "\n Nr=3 N=3\n it=") << out;
  EXPECT_EQ(count(out, " it="), 1) << out;

  free_job_records();
  // One s and one p function per atom: the p functions carry no charge, and
  // the loop ends within M = 12 iterations.
  set_up(head + "$basis2\n1 2\n0 1\n 0.5 1.0\n1 1\n 0.8 1.0\n8 2\n0 1\n 2.0 1.0\n1 1\n 1.5 1.0\n$end\n");
  testing::internal::CaptureStdout();
  prop_test_v_solver("Molecule", "Basis2");
  out = captured_stdout();
  const int32_t iterations = count(out, " it=");
  EXPECT_GE(iterations, 1);
  EXPECT_LE(iterations, 12);
  EXPECT_NE(out.find("\n Nr=3 N=12\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" it=  0: g="), std::string::npos) << out;

  free_job_records();
  const std::string bad = head + "$basis2\n1 1\n0 1\n 0.5 1.0\n8 2\n0 1\n 2.0 1.0\n0 1\n 0.4 1.0\n$end\n";
  set_up(bad);
  out = stopped_run(bad, [] { prop_test_v_solver("Molecule", "Basis2"); });
  EXPECT_NE(out.find("\n task TEST_V: 4 fitting functions carry charge, but the molecule has 3 atoms\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane::test
