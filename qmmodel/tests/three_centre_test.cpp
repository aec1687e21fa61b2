// Three-centre terms: every class of the scalar term and both block modes
// against central differences over both moving atoms, and the closed forms
// of the radial classes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "qmmodel/three_centre.h"
#include "qmmodel/tests/two_position_check.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_three_centre() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

QmThreeCentreEntry entry_three_centre(std::mt19937& gen, int cls, int power) {
  std::uniform_real_distribution<double> U(0, 1);
  QmThreeCentreEntry e{};
  e.w[0] = 0.5 + 0.5 * U(gen);
  e.w[1] = 0.5 + 0.5 * U(gen);
  e.w[2] = cls == 0 ? 0.0 : 0.3 + 0.4 * U(gen);
  e.w[3] = 1.5 + U(gen);
  e.w[4] = 1.5 + U(gen);
  e.w[5] = cls == 0 || cls == 3 ? 0.0 : 2.0 + U(gen);
  for (int k = 0; k < 30; ++k) e.w[6 + k] = cls == 1 && k >= 5 ? 0.0 : U(gen) - 0.5;
  e.kind = cls;
  e.option = power;
  return e;
}


const double kXa[3] = {0.3, 1.5, -0.4}, kXb[3] = {-1.2, -0.3, 0.6}, kXc[3] = {0.8, -0.7, 1.1};

TEST(QmThreeCentre, ScalarTermDerivativesForEveryClass) {
  std::mt19937 gen(9);
  for (int cls : {0, 1, 2, 3, 5})
    for (int power : {0, 1}) {
      const QmThreeCentreEntry e = entry_three_centre(gen, cls, power);
      check_two_position_derivatives([&](double* o, const double* a, const double* b,
                int order) { qm_eval_three_centre_term(o, a, b, kXc, &e, order); },
            1, kXa, kXb, "class " + std::to_string(cls));
    }
}

int entry_count(int la, int lb, int mode) {
  int n = 0;
  for (int l1 = 0; l1 <= lb; ++l1)
    for (int l2 = 0; l2 <= (mode == 0 ? l1 : la); ++l2) n += mode == 0 ? (l1 + 1) * (l2 + 1) : (l1 + 1) * (l2 + 1) + l1 * l2;
  return n;
}

// The blocks carry the Laguerre series and azimuthal powers of the offset:
// a step of 3e-5 keeps the difference error (order h^2) below 1e-7.
TEST(QmThreeCentre, ModulatedBlockDerivatives) {
  ensure_pool_three_centre();
  std::mt19937 gen(12);
  struct Case {
    int cls, la, lb, mode;
  };
  const Case cases[] = {{1, 2, 1, 1}, {0, 1, 2, 1}, {5, 1, 1, 1}, {2, 2, 2, 0}, {0, 1, 1, 0}, {5, 3, 3, 0}};
  for (const Case& c : cases) {
    std::vector<QmThreeCentreEntry> e(entry_count(c.la, c.lb, c.mode));
    for (auto& x : e) x = entry_three_centre(gen, c.cls, 0);
    const int n = (c.la + 1) * (c.la + 1) * (c.lb + 1) * (c.lb + 1);
    check_two_position_derivatives([&](double* o, const double* a, const double* b,
              int order) { qm_build_twocentre_block_three_body(o, a, b, kXc, e.data(), c.la, c.lb, c.mode, order); },
          n, kXa, kXb, "block class " + std::to_string(c.cls) + " mode " + std::to_string(c.mode), 3e-5);
  }
}

TEST(QmThreeCentre, ClosedFormsAndSymmetry) {
  ensure_pool_three_centre();
  std::mt19937 gen(3);
  // Class 0 with c = (c0, 0, 0): c0 F_A F_B, no D dependence.
  QmThreeCentreEntry e = entry_three_centre(gen, 0, 0);
  for (int k = 1; k < 30; ++k) e.w[6 + k] = 0.0;
  double v, g[3], h[6];
  qm_eval_triple_angular(&v, g, h, &e, e.w[3], 2.0, 0.3);
  const double FB = std::exp(-e.w[1] * (2.0 - e.w[4])) * std::pow(2.0 / e.w[4], e.w[1] * e.w[4]);
  EXPECT_NEAR(v, e.w[6] * FB, 1e-14);
  EXPECT_NEAR(g[0], 0.0, 1e-14);  // F_A peaks at its centre
  EXPECT_EQ(g[2], 0.0);
  EXPECT_EQ(h[5], 0.0);
  // Class 5 at every centre: 1/8 of the Legendre series at eta.
  QmThreeCentreEntry s = entry_three_centre(gen, 5, 0);
  const double eta = (s.w[3] - s.w[4]) / s.w[5];
  qm_eval_triple_sech_legendre(&v, nullptr, nullptr, &s, s.w[3], s.w[4], s.w[5]);
  const double* c = s.w + 6;
  const double series = c[0] + c[1] * eta + c[2] * (1.5 * eta * eta - 0.5) + c[3] * (2.5 * eta * eta - 1.5) * eta +
                        c[4] * ((4.375 * eta * eta - 3.75) * eta * eta + 0.375);
  EXPECT_NEAR(v, series / 8, 1e-14);
  // The power flag changes nothing without an R centre.
  QmThreeCentreEntry p0 = entry_three_centre(gen, 2, 0);
  p0.w[5] = 0.0;
  QmThreeCentreEntry p1 = p0;
  p1.option = 1;
  double a, b;
  qm_eval_triple_laguerre_legendre(&a, nullptr, nullptr, &p0, 2.0, 2.5, 3.0);
  qm_eval_triple_laguerre_legendre(&b, nullptr, nullptr, &p1, 2.0, 2.5, 3.0);
  EXPECT_EQ(a, b);
  // Absent entry: zeros.
  QmThreeCentreEntry z{};
  double out[21];
  std::fill(out, out + 21, 1.0);
  qm_eval_three_centre_term(out, kXa, kXb, kXc, &z, 2);
  for (double x : out) EXPECT_EQ(x, 0.0);
  // Mode 0 blocks are exactly symmetric.
  std::vector<QmThreeCentreEntry> list(entry_count(2, 2, 0));
  for (auto& x : list) x = entry_three_centre(gen, 1, 0);
  double T[81];
  qm_build_twocentre_block_three_body(T, kXa, kXb, kXc, list.data(), 2, 2, 0, 0);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(T[i * 9 + j], T[j * 9 + i], 1e-15);
  // A third atom on the pair axis: only equal-|m| couplings survive.
  std::vector<QmThreeCentreEntry> l1(entry_count(1, 1, 1));
  for (auto& x : l1) x = entry_three_centre(gen, 1, 0);
  const double xa[3] = {0, 0, 1.0}, xb[3] = {0, 0, -1.2}, xc[3] = {0, 0, 2.5};
  double B[16];
  qm_build_twocentre_block_three_body(B, xa, xb, xc, l1.data(), 1, 1, 1, 0);
  // Components of p: z (m = 0), x, y. s-p_x, s-p_y, p_z-p_x and p_x-p_y vanish.
  EXPECT_EQ(B[0 * 4 + 2], 0.0);
  EXPECT_EQ(B[0 * 4 + 3], 0.0);
  EXPECT_EQ(B[3 * 4 + 0], 0.0);
  EXPECT_EQ(B[1 * 4 + 2], 0.0);
  EXPECT_EQ(B[2 * 4 + 3], 0.0);
  EXPECT_NE(B[2 * 4 + 2], 0.0);
  EXPECT_NE(B[1 * 4 + 1], 0.0);
  // The printed check of the Laguerre-Legendre form.
  testing::internal::CaptureStdout();
  qm_test_triple_laguerre_legendre(&p1, 2.0, 2.5, 3.0);
  const std::string out_text = testing::internal::GetCapturedStdout();
  EXPECT_NE(out_text.find("gk="), std::string::npos);
  EXPECT_NE(out_text.find(" h="), std::string::npos);
}

}  // namespace
}  // namespace kelvane
