// Model-potential dynamics on a small MM0 model: the wall, the rescaling to
// the target energy, a trajectory at rest, and the quench.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/dynamics/model_dynamics.h"
#include "mm/mm0_data.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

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

// Springs k (r - 2)^2 between every atom pair with a deliberately soft
// Hessian eps 1: the Newton step overshoots the minimum a hundredfold, so
// even its eighth raises the energy.
struct SoftSprings {
  double k = 1.0, eps = 0.01;
};

void soft_springs(double* energy, double* gradient, double* hessian, const double* x, const void* context,
                  int32_t n) {
  const SoftSprings& s = *static_cast<const SoftSprings*>(context);
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  *energy = 0.0;
  for (int64_t k = 0; k < n3; ++k) gradient[k] = 0.0;
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b < a; ++b) {
      double d[3], r2 = 0.0;
      for (int c = 0; c < 3; ++c) d[c] = x[3 * a + c] - x[3 * b + c], r2 += d[c] * d[c];
      const double r = std::sqrt(r2), u = r - 2.0;
      *energy += s.k * u * u;
      for (int c = 0; c < 3; ++c) {
        gradient[3 * a + c] += 2.0 * s.k * u * d[c] / r;
        gradient[3 * b + c] -= 2.0 * s.k * u * d[c] / r;
      }
    }
  if (!hessian) return;
  for (int64_t i = 0; i < n3; ++i)
    for (int64_t j = 0; j <= i; ++j) hessian[i * (i + 1) / 2 + j] = i == j ? s.eps : 0.0;
}

TEST(ModelDynamics, LineSearchFailingFourTimesKeepsAnEighthOfTheStep) {
  SoftSprings springs;
  ModelPotential p;
  p.evaluator = soft_springs;
  p.context = &springs;
  const std::vector<double> x0 = {0.0, 0.0, 0.0, 2.02, 0.0, 0.0, 1.0, 1.74, 0.05};
  double E0 = 0.0;
  std::vector<double> g0(9);
  soft_springs(&E0, g0.data(), nullptr, x0.data(), &springs, 3);
  std::vector<double> x = x0;
  double e = 0.0;
  testing::internal::CaptureStdout();
  // One iteration; the trust radius is wide enough for the plain Newton step
  // -g/eps (the spring gradient has no rigid-motion part).
  EXPECT_EQ(mm_quench_structure(x.data(), &e, p, 3, 1e3, 1e-8, 1, 1), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  int failures = 0;
  for (size_t at = out.find("dE="); at != std::string::npos; at = out.find("dE=", at + 1)) ++failures;
  EXPECT_EQ(failures, 3) << out;
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(x[k], x0[k] - g0[k] / springs.eps / 8.0, 1e-10) << k;
  // The energy out is that of the last trial, above the start.
  double E8 = 0.0;
  std::vector<double> g8(9);
  soft_springs(&E8, g8.data(), nullptr, x.data(), &springs, 3);
  EXPECT_DOUBLE_EQ(e, E8);
  EXPECT_GT(e, E0);
}

// The QM model's hydrogen molecule of a small synthetic parameter set
// (model 0; minimum near 1.902 bohr).
const char* kQmH2 =
    "$qmdata\nm 0 ec fc uc\nn 1 0 -1 1\nn 6 1 -1 2 2\nea 1 -0.5\nea 6 -37.6\nfa 1 0 -0.5\nfa 6 0 -0.7\n"
    "fa 6 1 -0.4\nr0 1 3.0\nr0 6 3.5\nga 1 0 0 0 0 0 0.4\nga 6 0 0 0 0 0 0.4\neb 1 1 a 2.0 0 0 1.0\n"
    "eb 1 6 a 2.0 0 0 1.0\neb 6 6 a 2.0 0 0 1.0\nfb 1 1 0 0 0 a -1.5 0 0 0.6\n"
    "fb 1 6 0 0 0 b* -1.5 0 0 0.6 1.0\nfb 1 6 0 1 0 a -1.2 0 0 0.6\nfb 6 6 0 0 0 a -1.5 0 0 0.6\n"
    "fb 6 6 1 0 0 a -1.2 0 0 0.6\nfb 6 6 0 1 0 a -1.2 0 0 0.6\nfb 6 6 1 1 0 a 0.4 0 0 0.5\n"
    "fb 6 6 1 1 1 a -0.2 0 0 0.5\nec 1 1 1 a 0.1 0.2 0.3 0.5 0.6 0.7 0.8\n$end\n";

// Largest change of the total energy over one step before the rescaling
// (U + T unscaled against the previous step's total) of an unquenched
// trajectory of two atoms starting at rest a distance r apart, over the
// time 2 in steps of dt: the integrator's drift.
double largest_drift(const ModelPotential& p, double r, double dt) {
  std::vector<double> x = {0.0, 0.0, 0.0, 0.0, 0.0, r}, v(6, 0.0), slots(6), energies(1);
  double umin = 0.0;
  int32_t count = 0;
  testing::internal::CaptureStdout();
  mm_run_model_dynamics(slots.data(), energies.data(), x.data(), v.data(), &umin, &count, p, 2, 0.0, 0.002, 0.002, dt,
                        1e-8, static_cast<int32_t>(2.0 / dt + 0.5), 0, 32, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  double largest = 0.0, previous = 0.0;
  int lines = 0;
  for (size_t at = out.find(" E="); at != std::string::npos; at = out.find(" E=", at + 1), ++lines) {
    double E, U, T, s;
    if (std::sscanf(out.c_str() + at, " E=%lf U=%lf T=%lf s=%lf", &E, &U, &T, &s) != 4) return -1.0;
    if (lines > 0) largest = std::max(largest, std::fabs(U + T / s - previous));
    previous = E;
  }
  return lines > 2 ? largest : -1.0;
}

TEST(ModelDynamics, QmTrajectoryKeepsTheDriftBoundOfTheMm0One) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
  std::FILE* f = std::tmpfile();
  std::fputs(kQmH2, f);
  std::rewind(f);
  QmData* data = qm_parse_parameter_group(f, "qmdata", 0);
  std::fclose(f);
  ASSERT_NE(data, nullptr);
  QmCtrl controls{};
  qm_default_controls(&controls);
  const int32_t z[2] = {1, 1};
  std::vector<double> orbitals(2 * (2 * 2 + 2), 0.0);
  ModelPotential qm;
  qm.atomic_numbers = z;
  qm.model = 1;
  qm.qm = data;
  qm.qm_controls = &controls;
  qm.qm_orbitals = orbitals.data();
  Cluster mm0(2);
  // Both stretched by about 0.2 bohr from their minima. The drift per step
  // of a sound gradient falls as dt^3 (velocity Verlet's local energy
  // error) and stays below 1e-6 Eh at dt 0.1, the bound the MM0 run keeps
  // (measured: QM 3.0e-7, MM0 4.4e-8).
  const double qm_coarse = largest_drift(qm, 2.1, 0.1), qm_fine = largest_drift(qm, 2.1, 0.05);
  const double mm_coarse = largest_drift(mm0.p, 2.2, 0.1), mm_fine = largest_drift(mm0.p, 2.2, 0.05);
  mem_release(data);
  ASSERT_GT(qm_coarse, 0.0);
  ASSERT_GT(mm_coarse, 0.0);
  for (const auto& [coarse, fine] : {std::pair{qm_coarse, qm_fine}, std::pair{mm_coarse, mm_fine}}) {
    EXPECT_LT(coarse, 1e-6);
    EXPECT_LT(fine, coarse / 6.0);
  }
}

}  // namespace
}  // namespace kelvane
