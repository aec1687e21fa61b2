// Energy and derivatives of a rigid dimer in its rigid-body coordinates: the
// analytic and numeric variants agree, the printed check agrees with
// differences, too-close trial points are rejected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "geometry/frep/frep.h"
#include "geometry/rigid/dimer.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

void frep_engine(int32_t level) { frep_evaluate("Energy", "Gradient", "Hessian", "Molecule", "frep", level); }

// The "6-12" pair model over all atom pairs, r^-12 - 2 r^-6, with its
// analytic Hessian.
void lj_engine(int32_t level) {
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t n = mol->natom;
  const int64_t n3 = 3 * n;
  Vec g(n3, 0.0), H(n3 * (n3 + 1) / 2, 0.0);
  double E = 0.0;
  for (int32_t j = 1; j < n; ++j)
    for (int32_t i = 0; i < j; ++i) {
      double d[3];
      for (int k = 0; k < 3; ++k) d[k] = mol->xyz[3 * i + k] - mol->xyz[3 * j + k];
      const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      const double r6 = r2 * r2 * r2, r12 = r6 * r6;
      E += 1.0 / r12 - 2.0 / r6;
      const double D = (-12.0 / r12 + 12.0 / r6) / r2;  // (1/r) dV/dr
      const double C = (168.0 / r12 - 96.0 / r6) / (r2 * r2);
      for (int a = 0; a < 3; ++a) {
        g[3 * i + a] += D * d[a];
        g[3 * j + a] -= D * d[a];
        for (int b = 0; b < 3; ++b) {
          const double v = C * d[a] * d[b] + (a == b ? D : 0.0);
          auto at = [&](int64_t r, int64_t c) -> double& { return r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r]; };
          if (a >= b) {
            at(3 * i + a, 3 * i + b) += v;
            at(3 * j + a, 3 * j + b) += v;
          }
          at(3 * j + a, 3 * i + b) -= v;
        }
      }
    }
  rec_write("Energy", 0, &E, 8);
  if (level >= 1) rec_write("Gradient", 0, g.data(), 8 * n3);
  if (level >= 2) rec_write("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  mem_release(mol);
}

class DimerEvaluate : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) mem_hook(nullptr, 32LL << 20, 0), created = true;
  }
  void SetUp() override {
    rec_open_store("", -64);
    FrepParameters p{};
    p.p[1] = 2.0;
    p.p[6] = 3.0;
    p.p[8] = 2.8;
    rec_write("frep", 0, p.p, sizeof p.p);
  }
  void TearDown() override { rec_close_store(); }

  // The dimer of two fragments given as "$molecule" text; returns the image
  // (written as "Molecule") with the body coordinates and the starting pose.
  Molecule* load(const std::string& atoms1, const std::string& atoms2, int32_t* N1, int32_t* N2) {
    const std::string text = "$molecule un=b cart\n" + atoms1 + "/\n" + atoms2 + "$end\n";
    const std::string name = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/kelvane_dimer_eval." + std::to_string(static_cast<long long>(::getpid()));
    std::FILE* f = std::fopen(name.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    Molecule* mol = mol_read_input(name.c_str(), "molecule", 1, 0);
    std::remove(name.c_str());
    mol_write("Molecule", mol);
    rec_write("Natom", 0, &mol->natom, 4);
    *N1 = mol->frag_atoms[0];
    *N2 = mol->natom - *N1;
    body.assign(3 * mol->natom, 0.0);
    double r1, r2;
    testing::internal::CaptureStdout();
    rig_dimer_set_up(mol->xyz, body.data(), pose, &r1, &r2, &nt, &nr, *N1, *N2);
    testing::internal::GetCapturedStdout();
    rig_dimer_transform(nullptr, nullptr, nullptr, body.data(), pose, basis, theta, nt, nr, -1);
    return mol;
  }

  // Analytic and numeric variants at theta moved off the reference.
  void compare_variants(const std::string& a1, const std::string& a2, RigEvaluate engine, double tolerance) {
    SCOPED_TRACE(a2);
    int32_t N1, N2;
    Molecule* mol = load(a1, a2, &N1, &N2);
    const int32_t h = nt + nr, pairs = h * (h + 1) / 2;
    const double shift[6] = {0.05, -0.03, 0.04, 0.06, -0.05, 0.03};
    for (int k = 0; k < h; ++k) theta[k] += shift[k];
    const double steps[2] = {1e-4, 1e-4};
    double Ea, Fa, Ga[6], Ha[21], FGa[6], FHa[21], En, Fn, Gn[6], Hn[21], FGn[6], FHn[21];
    ASSERT_GE(rig_dimer_evaluate(&Ea, Ga, Ha, &Fa, FGa, FHa, theta, basis, body.data(), steps, mol, N1, N2, nt, nr, 1,
                                 engine),
              0);
    double kept[6];
    std::copy(theta, theta + 6, kept);
    ASSERT_EQ(rig_dimer_evaluate(&En, Gn, Hn, &Fn, FGn, FHn, theta, basis, body.data(), steps, mol, N1, N2, nt, nr, 0,
                                 engine),
              1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(theta[k], kept[k]);
    EXPECT_NEAR(Ea, En, 1e-12);
    EXPECT_NEAR(Fa, Fn, 1e-12);
    for (int k = 0; k < h; ++k) {
      EXPECT_NEAR(Ga[k], Gn[k], 1e-12) << k;
      EXPECT_NEAR(FGa[k], FGn[k], tolerance) << k;
    }
    for (int k = 0; k < pairs; ++k) {
      // Differences of differenced gradients: relative to the size of large elements.
      EXPECT_NEAR(Ha[k], Hn[k], tolerance * std::fmax(1.0, std::fabs(Ha[k]))) << k;
      EXPECT_NEAR(FHa[k], FHn[k], tolerance * std::fmax(1.0, std::fabs(FHa[k]))) << k;
    }
    // And the analytic variant against differences of its own E, G, F, FG.
    testing::internal::CaptureStdout();
    const double worst_e = rig_dimer_check_derivatives(theta, basis, body.data(), steps, mol, N1, N2, nt, nr, 1, 0, engine);
    const double worst_f = rig_dimer_check_derivatives(theta, basis, body.data(), steps, mol, N1, N2, nt, nr, 1, 1, engine);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(worst_e, tolerance) << out;
    EXPECT_LT(worst_f, tolerance) << out;
    EXPECT_GT(std::fabs(FGa[0]) + std::fabs(FHa[0]), 0.0);
    mem_release(mol);
  }

  Vec body;
  double pose[7] = {}, basis[16] = {}, theta[6] = {};
  int32_t nt = 0, nr = 0;
};

const char* kWater = " 8 0.0 0.0 0.0\n 1 1.43 1.1 0.0\n 1 -1.43 1.1 0.0\n";
const char* kWater2 = " 8 0.3 0.2 6.0\n 1 1.5 -0.6 7.0\n 1 -0.9 -0.5 7.3\n";

TEST_F(DimerEvaluate, AnalyticAndNumericVariantsAgree) {
  compare_variants(kWater, kWater2, frep_engine, 1e-5);                        // non-linear pair
  compare_variants(kWater, " 6 0.5 0.4 5.5\n", frep_engine, 1e-5);             // molecule 2 an atom
  compare_variants(kWater, " 6 0.5 0.4 5.5\n 8 0.9 -1.2 7.4\n", frep_engine, 1e-5);  // molecule 2 linear
  compare_variants(" 1 0.0 0.0 -0.7\n 1 0.0 0.0 0.7\n", kWater2, frep_engine, 1e-5);  // molecule 1 linear
  compare_variants(" 18 0.0 0.0 0.0\n 18 1.0 0.2 0.1\n 18 0.1 1.1 -0.2\n",
                   " 18 0.4 0.5 1.4\n 18 1.4 0.9 1.5\n", lj_engine, 1e-5);
}

TEST_F(DimerEvaluate, TooCloseTrialPointsAreRejected) {
  int32_t N1, N2;
  Molecule* mol = load(" 2 0.0 0.0 0.0\n", " 2 0.0 0.0 1.0\n", &N1, &N2);
  ASSERT_EQ(nt, 1);
  ASSERT_EQ(nr, 0);
  EXPECT_EQ(theta[0], 1.0);
  // A marker in "Molecule" shows whether it was written again.
  const double mark = 42.0;
  rec_write("Molecule", 0, &mark, 8);
  double E = -7.0, G[1] = {-7.0};
  EXPECT_EQ(rig_dimer_evaluate(&E, G, nullptr, nullptr, nullptr, nullptr, theta, basis, body.data(), nullptr, mol,
                               N1, N2, nt, nr, 1, frep_engine),
            -1);
  double back = 0.0;
  rec_read("Molecule", 0, &back, 8);
  EXPECT_EQ(back, 42.0);
  EXPECT_EQ(E, -7.0);
  EXPECT_EQ(G[0], -7.0);
  // A little farther: evaluated, energy and gradient only (one engine call, result 0).
  theta[0] = 1.5;
  EXPECT_EQ(rig_dimer_evaluate(&E, G, nullptr, nullptr, nullptr, nullptr, theta, basis, body.data(), nullptr, mol,
                               N1, N2, nt, nr, 1, frep_engine),
            0);
  EXPECT_NEAR(E, std::exp(-2.0 * 1.5), 1e-15);
  EXPECT_NEAR(G[0], -2.0 * std::exp(-3.0), 1e-15);
  // Numerically, a displaced point inside 1 bohr rejects the whole call.
  theta[0] = 1.00005;
  const double steps[2] = {1e-4, 1e-4};
  double H[1];
  EXPECT_EQ(rig_dimer_evaluate(&E, G, H, nullptr, nullptr, nullptr, theta, basis, body.data(), steps, mol, N1, N2,
                               nt, nr, 0, frep_engine),
            -1);
  EXPECT_EQ(theta[0], 1.00005);
  mem_release(mol);
}

TEST_F(DimerEvaluate, ExtremalPointsOfAContourLieOnTheSymmetryLines) {
  // A helium atom about H2 (nt 2, nr 0): on the FREP contour through the
  // start, a point where the objective's gradient is parallel to the energy's.
  int32_t N1, N2;
  Molecule* mol = load(" 1 0.0 0.0 -0.7\n 1 0.0 0.0 0.7\n", " 2 2.2 0.0 1.3\n", &N1, &N2);
  ASSERT_EQ(nt, 2);
  ASSERT_EQ(nr, 0);
  double E0 = 0.0, B[16], t[6], G[6];
  rig_dimer_transform(nullptr, nullptr, nullptr, body.data() + 3 * N1, pose, B, t, nt, nr, -1);
  rig_dimer_evaluate(&E0, G, nullptr, nullptr, nullptr, nullptr, t, B, body.data(), nullptr, mol, N1, N2, nt, nr, 1,
                     frep_engine);
  const double steps[2] = {1e-4, 1e-4};
  double E = 0.0, F = 0.0;
  testing::internal::CaptureStdout();
  const int32_t r = rig_dimer_extremal_point(&E, &F, pose, body.data(), steps, mol, N1, N2, nt, nr, 1, 0.25, 1e-8, 40,
                                             0, frep_engine);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(r, 0) << out;
  EXPECT_NEAR(E, E0, 1e-8) << out;
  double FG[6], Ec, Fc;
  rig_dimer_transform(nullptr, nullptr, nullptr, body.data() + 3 * N1, pose, B, t, nt, nr, -1);
  rig_dimer_evaluate(&Ec, G, nullptr, &Fc, FG, nullptr, t, B, body.data(), steps, mol, N1, N2, nt, nr, 1, frep_engine);
  EXPECT_NEAR(Ec, E0, 1e-8);
  EXPECT_LT(std::fabs(G[0] * FG[1] - G[1] * FG[0]), 1e-9 * std::hypot(G[0], G[1]) * std::hypot(FG[0], FG[1])) << out;
  // The tangent of the curve through that point: a unit change of the position.
  double direction[7], distance = 0.0;
  EXPECT_EQ(rig_dimer_extremal_tangent(&distance, direction, pose, body.data(), steps, mol, N1, N2, nt, nr, 1,
                                       frep_engine),
            1);
  EXPECT_NEAR(std::hypot(direction[0], direction[2]), 1.0, 1e-12);
  EXPECT_EQ(direction[1], 0.0);
  mem_release(mol);
}

}  // namespace
}  // namespace kelvane
