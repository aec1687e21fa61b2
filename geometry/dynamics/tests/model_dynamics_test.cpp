// Model-potential dynamics on a small MM0 model: the wall, the rescaling to
// the target energy, a trajectory at rest, and the quench.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/dynamics/model_dynamics.h"
#include "mm/mm0_data.h"

namespace kelvane {
namespace {

// Hydrogen atoms bound pairwise by b0/(2 cosh(ar (r - ro))) with b0 < 0: a
// well of depth 0.05 at 2 bohr.
std::unique_ptr<Mm0Data> well_model(double b0) {
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = std::tmpfile();
  std::fprintf(f, "$mm0data\nmodel eq 2 nv 2 vmm 0\ntype\n H = @1\natom { a0 }\n H 1.0\nbond { ro ar b0 }\n"
                  " H 0 H 2.0 1.2 %.6f\n$end\n",
               b0);
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  return d;
}

struct Cluster {
  std::unique_ptr<Mm0Data> model;
  std::vector<int32_t> z;
  ModelPotential p;
  explicit Cluster(int32_t n, double b0 = -0.1) : model(well_model(b0)), z(n, 1) {
    p.atomic_numbers = z.data();
    p.mm0 = model.get();
  }
};

TEST(ModelDynamics, WallActsOnlyBeyondItsRadius) {
  const double x[6] = {3.0, 0.0, 0.0, 0.0, 4.0, 3.0};  // |x_0| = 3, |x_1| = 5
  double e = 0.0, g[6] = {};
  mm_add_spherical_wall(&e, g, x, 3.0, 1);
  EXPECT_EQ(e, 0.0);
  for (double v : g) EXPECT_EQ(v, 0.0);
  mm_add_spherical_wall(&e, g, x, 3.0, 2);
  EXPECT_DOUBLE_EQ(e, 2.0);
  EXPECT_DOUBLE_EQ(g[4], 2.0 / 5.0 * 4.0);
  EXPECT_DOUBLE_EQ(g[5], 2.0 / 5.0 * 3.0);
  e = 0.0;
  mm_add_spherical_wall(&e, g, x, 0.0, 2);
  EXPECT_EQ(e, 0.0);
}

TEST(ModelDynamics, AtRestWithoutForcesNothingMoves) {
  Cluster c(3, 0.0);
  std::vector<double> x = {0.0, 0.0, 0.0, 2.5, 0.0, 0.0, 0.0, 2.7, 0.1}, x0 = x, v(9, 0.0), slots(9), energies(1);
  double umin = 0.0;
  int32_t count = -1;
  mm_run_model_dynamics(slots.data(), energies.data(), x.data(), v.data(), &umin, &count, c.p, 3, 0.0, 0.003,
                        0.003, 0.1, 1e-8, 3, 0, 32, 0);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(v[k], 0.0);
    EXPECT_EQ(x[k], x0[k]);
  }
  EXPECT_EQ(count, 0);
}

TEST(ModelDynamics, OneStepTargetsTheStartEnergy) {
  Cluster c(3);
  std::vector<double> x = {0.0, 0.0, 0.0, 2.5, 0.0, 0.0, 0.4, 2.2, 0.1}, v(9, 0.0), slots(9), energies(1);
  double umin = 0.0;
  int32_t count = 0;
  testing::internal::CaptureStdout();
  mm_run_model_dynamics(slots.data(), energies.data(), x.data(), v.data(), &umin, &count, c.p, 3, 20.0, 0.009,
                        0.02, 0.1, 1e-8, 1, 0, 32, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  double E, U, T, s;
  ASSERT_EQ(std::sscanf(out.c_str(), " E=%lf U=%lf T=%lf s=%lf", &E, &U, &T, &s), 4) << out;
  EXPECT_NEAR(T, 0.009, 1e-10);
  EXPECT_NEAR(E, U + 0.009, 1e-10);
  EXPECT_NEAR(umin, U, 1e-9);
}

TEST(ModelDynamics, QuenchOfAPerturbedClusterConverges) {
  Cluster c(3);
  // An equilateral triangle of side 2 is the minimum; start away from it.
  std::vector<double> x = {0.0, 0.0, 0.0, 2.3, 0.1, 0.0, 0.8, 1.9, 0.2};
  double e = 0.0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(mm_quench_structure(x.data(), &e, c.p, 3, 0.25, 1e-8, 40, 1), 1);
  testing::internal::GetCapturedStdout();
  auto r = [&](int a, int b) {
    return std::hypot(x[3 * a] - x[3 * b], x[3 * a + 1] - x[3 * b + 1], x[3 * a + 2] - x[3 * b + 2]);
  };
  EXPECT_NEAR(r(0, 1), r(1, 2), 1e-6);
  EXPECT_NEAR(r(0, 1), r(0, 2), 1e-6);
  // At the minimum the first iteration converges and a second evaluation
  // confirms it.
  testing::internal::CaptureStdout();
  EXPECT_EQ(mm_quench_structure(x.data(), &e, c.p, 3, 0.25, 1e-8, 40, 1), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  int lines = 0;
  for (size_t at = out.find(" it="); at != std::string::npos; at = out.find(" it=", at + 1)) ++lines;
  EXPECT_EQ(lines, 2) << out;
}

}  // namespace
}  // namespace kelvane
