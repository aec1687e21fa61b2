// Dipole, damped R^-6 and direction blocks: closed forms, symmetry, the
// cut-off behaviour and derivatives of the R^-6 block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qmmodel/coupling_blocks.h"
#include "qmmodel/radial.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_coupling_blocks() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

TEST(QmCouplingBlocks, DipoleBlocks) {
  ensure_pool_coupling_blocks();
  const double q[8] = {0.4, 0.7, 0.9, 0.3, 0.2, 0.5, 0.6, 0.8};
  double s[3] = {1, 1, 1};
  qm_build_onecentre_dipole_blocks(s, q, 0, 0, 0);
  EXPECT_EQ(s[0] + s[1] + s[2], 0.0);
  // (1, 1) symmetric: slots (0,0) 1, (1,0) 1, (1,1) 2; p(1,0) = q[1].
  double b[3 * 16];
  qm_build_onecentre_dipole_blocks(b, q, 1, 1, 0);
  for (int x = 0; x < 3; ++x) {
    const double* m = b + 16 * x;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(m[i * 4 + j], m[j * 4 + i]);
        if ((i == 0) == (j == 0)) { EXPECT_EQ(m[i * 4 + j], 0.0); }
      }
    // <s| x |p_x> etc.: the p component of x, y, z is 1, 2, 0 (order z, x, y).
    const int comp = x == 0 ? 1 : x == 1 ? 2 : 0;
    for (int c = 0; c < 3; ++c) {
      const double want = c == comp ? q[1] * std::sqrt(3.0) : 0.0;
      EXPECT_NEAR(m[(1 + c) * 4 + 0], want, 1e-15) << x << c;
    }
  }
}

TEST(QmCouplingBlocks, DampedR6Block) {
  const double sa[4] = {1.2, 0.8, 0.9, 1.5}, sb[6] = {1.2, 2.0, 1.0, 0.5, 0.0, 3.0};
  const double xa[3] = {0.5, 1.1, -0.4}, xb[3] = {-0.6, 0.2, 1.3};
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  std::vector<double> v(4 * 9), g(3 * 4 * 9), H(6 * 4 * 9);
  qm_build_pair_g6_block(v.data(), xa, xb, sa, sb, 0.0, 1, 2, 0);
  // Equal exponents: the damping argument is e r; constant over shell pairs.
  double want;
  qm_eval_radial_damped_r6(&want, nullptr, nullptr, 1.2, -0.8 * 2.0, r, 0.0);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(v[c], c == 0 ? want : v[1]);
  for (int row = 4; row < 9; ++row) EXPECT_EQ(v[row * 4], 0.0);  // shell of B with no exponent
  // Beyond the cut-off: the undamped -cA cB / r^6.
  qm_build_pair_g6_block(v.data(), xa, xb, sa, sb, 1.0, 1, 2, 0);
  EXPECT_NEAR(v[0], -0.8 * 2.0 / std::pow(r, 6), 1e-15);
  // Derivatives against central differences, inside the switch.
  const double rc = r / 0.85;
  qm_build_pair_g6_block(g.data(), xa, xb, sa, sb, rc, 1, 2, 1);
  qm_build_pair_g6_block(H.data(), xa, xb, sa, sb, rc, 1, 2, 2);
  const double h = 1e-5;
  for (int j = 0; j < 3; ++j) {
    double p[4 * 9 * 4], m[4 * 9 * 4];
    double a[3] = {xa[0], xa[1], xa[2]};
    a[j] += h;
    qm_build_pair_g6_block(p, a, xb, sa, sb, rc, 1, 2, 0);
    qm_build_pair_g6_block(p + 36, a, xb, sa, sb, rc, 1, 2, 1);
    a[j] -= 2 * h;
    qm_build_pair_g6_block(m, a, xb, sa, sb, rc, 1, 2, 0);
    qm_build_pair_g6_block(m + 36, a, xb, sa, sb, rc, 1, 2, 1);
    for (int i = 0; i < 36; ++i) EXPECT_NEAR(g[j * 36 + i], (p[i] - m[i]) / (2 * h), 1e-9);
    for (int k = 0; k < 3; ++k) {
      const int q = j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
      for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(H[q * 36 + i], (p[36 + k * 36 + i] - m[36 + k * 36 + i]) / (2 * h), 1e-8);
    }
  }
  double coef[9];
  qm_expand_shell_coefficients(coef, sb, 2);
  EXPECT_EQ(coef[0], 2.0);
  EXPECT_EQ(coef[3], 0.5);
  EXPECT_EQ(coef[8], 3.0);
}

TEST(QmCouplingBlocks, DirectionBlock) {
  ensure_pool_coupling_blocks();
  const double xa[3] = {0.3, -0.2, 1.1}, xb[3] = {1.0, 0.4, -0.5};
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double q[16] = {0.3, 0.5, 0.7, 0.2, 0.4, 0.6, 0.35, 0.45, 0.55, 0.65, 0.25, 0.15, 0.1, 0.2, 0.3, 0.4};
  double b = 5.0;
  qm_build_onecentre_direction_block(&b, xa, xb, q, 0, 0, 1);
  EXPECT_EQ(b, 0.0);
  qm_build_onecentre_direction_block(&b, xa, xb, q, 0, 0, 0);
  EXPECT_NEAR(b, 1.0 / r, 1e-15);
  // A symmetric block is symmetric; the s-p element is the dipole over r^2
  // along the bond.
  double B[16];
  qm_build_onecentre_direction_block(B, xa, xb, q, 1, 1, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(B[i * 4 + j], B[j * 4 + i], 1e-15);
  double norm = 0;
  for (int c = 1; c < 4; ++c) norm += B[c * 4] * B[c * 4];
  EXPECT_GT(norm, 0.0);
  // Agreement with the two-electron block of a nearly point-like neighbour.
  for (int rect : {0, 1}) {
    testing::internal::CaptureStdout();
    qm_test_onecentre_direction_block(xa, xb, q, 2, 2, rect);
    const std::string s = testing::internal::GetCapturedStdout();
    const size_t at = s.find("max=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(std::stod(s.substr(at + 4)), 1e-10) << s;
  }
}

}  // namespace
}  // namespace kelvane
