// The polarizable gas model: the volumes of its quadrature, the field of a
// net charge outside the ball, and its pieces.
#include <cmath>
#include <string>
#include <vector>

#include "properties/polarizable_gas.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class PolarizableGas : public AnalysisTest {};

// HeH+ with s functions only: a closed-shell cation.
constexpr const char* kHeliumHydride =
    "$molecule charge=1 units=b cartesian\n 2 0 0 0\n 1 0 0 1.46\n$end\n"
    "$basis\n1 1\n0 1\n 0.5 1.0\n2 2\n0 1\n 3.0 1.0\n0 1\n 0.6 1.0\n$end\n";

// The lattice and the inner shells together fill the ball of radius rb;
// outside it a net charge of +1 has |g| = 1/r^2, so E3 = -2 pi / rb.
TEST_F(PolarizableGas, VolumesAndTheFieldOfTheNetCharge) {
  const std::string out = energy("task=energy theory=hf print=pgmodel", kHeliumHydride);
  ASSERT_NE(out.find("\n Polarizable Gass Model\n"), std::string::npos) << out;
  PgModelResult r{};
  testing::internal::CaptureStdout();
  prop_polarizable_gas_model("Molecule", "Basis", "D", 0, 1e-20, &r);
  const std::string again = testing::internal::GetCapturedStdout();
  const double ball = 4.0 * M_PI / 3.0 * r.rb * r.rb * r.rb;
  EXPECT_NEAR(r.V1 + r.V2, ball, 1e-6 * ball);
  EXPECT_NEAR(r.E3, -2.0 * M_PI / r.rb, 1e-4);
  EXPECT_GT(r.V1 - r.Vk, 1.0);  // the dense core carries no medium
  EXPECT_LT(r.E1, r.E2);        // most of the energy is near the molecule
  EXPECT_LT(r.E2, 0.0);
  const std::vector<double> E1 = numbers_after(again, "Polarization Energy (1) =");
  ASSERT_EQ(E1.size(), 1u);
  EXPECT_NEAR(E1[0], r.E1, 1e-10);
  expect_pool_balanced();
}

TEST_F(PolarizableGas, SwitchAndExclusion) {
  EXPECT_EQ(prop_pgmodel_switch(0.0), 1.0);
  EXPECT_EQ(prop_pgmodel_switch(-1.0), 1.0);
  EXPECT_EQ(prop_pgmodel_switch(1.0), 0.0);
  EXPECT_NEAR(prop_pgmodel_switch(0.5), 0.5, 1e-15);
  for (double h : {0.1, 0.37, 0.8}) {
    double d = 0;
    const double s = prop_pgmodel_switch(h, &d);
    EXPECT_NEAR(s + prop_pgmodel_switch(1.0 - h), 1.0, 1e-14);
    EXPECT_NEAR(d, (prop_pgmodel_switch(h + 1e-5) - prop_pgmodel_switch(h - 1e-5)) / 2e-5, 1e-8) << h;
  }
  // Density 0.01 or more: no medium; 0 keeps the full weight; the order of
  // the kept points is kept.
  std::vector<double> rho = {0.0, 0.01, 0.02, 0.005, 0.0099999}, w = {1, 1, 1, 1, 1}, p(15);
  for (int i = 0; i < 15; ++i) p[i] = i;
  const int32_t kept = prop_pgmodel_exclude_dense_points(rho.data(), w.data(), p.data(), 1000.0, 0.01, 1e-20, 5);
  ASSERT_EQ(kept, 2);
  EXPECT_EQ(w[0], 1.0);
  EXPECT_NEAR(w[1], std::exp(-10.0 * 0.005 / 0.005), 1e-15);
  EXPECT_EQ(p[3], 9.0);
  // A box well inside ro: every point kept with weight dx^3.
  const double o[3] = {0, 0, 0}, corner[3] = {-1, -1, -1};
  std::vector<double> pts(3 * 64), wts(64);
  EXPECT_EQ(prop_pgmodel_box_points(pts.data(), wts.data(), o, corner, 10.0, 18.0, 0.5, 4), 64);
  for (double v : wts) EXPECT_EQ(v, 0.125);
  EXPECT_EQ(pts[3 * 63 + 0], 0.5);
  // A box beyond rb: nothing.
  const double far[3] = {20, 20, 20};
  EXPECT_EQ(prop_pgmodel_box_points(pts.data(), wts.data(), o, far, 10.0, 18.0, 0.5, 4), 0);
}

}  // namespace
}  // namespace kelvane::test
