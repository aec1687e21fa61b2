// Finite-field dipole tasks through the energy engine.
#include "properties/polarizability.h"

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class FiniteField : public AnalysisTest {
 protected:
  // Runs the task on water (STO-3G) and returns its output.
  std::string run_task(int32_t level, int32_t mixed) {
    set_up(std::string("$control task=dipole theory=hf $end\n$scf conv=1e-9 $end\n") + kWaterSto3g + kSto3g);
    testing::internal::CaptureStdout();
    prop_numeric_polarizability(level, mixed, job_evaluate_energy);
    return captured_stdout();
  }
};

// DIPOLE: 19 evaluations with gradients; the field is zero afterwards; alpha
// agrees with the energy second differences w, g with the dipole, the
// off-diagonal elements of a planar C2v molecule vanish, and the atomic polar
// tensors add up to zero for a neutral molecule.
TEST_F(FiniteField, DipoleWithGradientsAndMixedPairs) {
  const std::string out = run_task(1, 1);
  EXPECT_EQ(read_value<int32_t>("NEval"), 19);
  EXPECT_EQ(read_doubles("field", 3), (std::vector<double>{0, 0, 0}));
  EXPECT_NE(out.find(" asym(3) = "), std::string::npos) << out;
  EXPECT_NE(out.find("num>$Energy"), std::string::npos) << out;
  const std::vector<double> alpha = read_doubles("Polariz", 6);
  double D[3], g[3], a[6], w[6];
  const size_t at = out.find("\n  Dipole Moment:");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at,
                        " Dipole Moment: x : %lf (%lf) y : %lf (%lf) z : %lf (%lf) norm : %*f (%*f)"
                        " Polarizability: xx : %lf (%lf) xy : %lf (%lf) yy : %lf (%lf) xz : %lf (%lf)"
                        " yz : %lf (%lf) zz : %lf (%lf)",
                        &D[0], &g[0], &D[1], &g[1], &D[2], &g[2], &a[0], &w[0], &a[1], &w[1], &a[2], &w[2], &a[3],
                        &w[3], &a[4], &w[4], &a[5], &w[5]),
            18)
      << out;
  for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(g[k], D[k], 2e-5) << k;
  const int32_t diagonal[3] = {0, 2, 5}, off[3] = {1, 3, 4};
  for (int32_t k : diagonal) {
    EXPECT_LT(a[k], 0.0);  // the engine adds the field as +F . mu
    EXPECT_NEAR(a[k], w[k], 2e-4) << k;
    EXPECT_NEAR(alpha[k], a[k], 1e-8);
  }
  for (int32_t k : off) {
    EXPECT_NEAR(a[k], 0.0, 1e-5) << k;
    EXPECT_NEAR(w[k], 0.0, 1e-5) << k;
  }
  const std::vector<double> apt = read_doubles("DipoleX", 27);
  for (int32_t k = 0; k < 9; ++k) EXPECT_NEAR(apt[k] + apt[9 + k] + apt[18 + k], 0.0, 1e-5) << k;
  expect_pool_balanced();
}

// DIPOLE1: 7 energy-only evaluations, no polar tensors, no asym(3) line; the
// step is |F_x| of the control group.
TEST_F(FiniteField, EnergyOnlyWithoutMixedPairs) {
  set_up(std::string("$control task=dipole1 theory=hf field=-0.002,5,5 $end\n") + kWaterSto3g + kSto3g);
  testing::internal::CaptureStdout();
  prop_numeric_polarizability(0, 0, job_evaluate_energy);
  const std::string out = captured_stdout();
  EXPECT_EQ(read_value<int32_t>("NEval"), 7);
  EXPECT_EQ(out.find("asym(3)"), std::string::npos) << out;
  EXPECT_EQ(out.find("Atomic Polar Tensors"), std::string::npos) << out;
  EXPECT_NE(out.find("\n field=-0.002000, 0.000000, 0.000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  (  0.00000000)\n   yy :"), std::string::npos) << out;  // w_xy
  EXPECT_EQ(read_doubles("field", 3), (std::vector<double>{0, 0, 0}));
}

TEST(Symmetrize, SecondAndThirdOrder) {
  double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(prop_symmetrize_second_order(a), 4.0);
  EXPECT_EQ(a[1], 3.0);
  EXPECT_EQ(a[3], 3.0);
  EXPECT_EQ(a[6], 5.0);
  double beta[27] = {};
  beta[9 * 2 + 3 * 1 + 0] = 6.0;  // (z, y, x)
  EXPECT_EQ(prop_symmetrize_third_order(beta), 6.0);
  for (int32_t k : {5, 7, 11, 15, 19, 21}) EXPECT_EQ(beta[k], 1.0) << k;
  EXPECT_EQ(prop_symmetrize_third_order(beta), 0.0);
}

}  // namespace
}  // namespace kelvane::test
