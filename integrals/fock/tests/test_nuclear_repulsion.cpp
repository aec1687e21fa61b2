// Point-charge repulsion: closed forms for two charges, the gradient and
// Hessian of four charges against central differences, the moments, and the
// calls that must leave their outputs alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/fock/nuclear_repulsion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks the repulsion energy, gradient and Hessian of point charges against closed forms and
// central differences, and the charge moments against worked numbers. The Hessian comes back as a
// packed lower triangle, so the tests read it through this lookup, which swaps row and column when
// r < c: element (1, 3) is read from 3 * 4 / 2 + 1 = 7. Where clearing or leaving alone matters,
// the output buffers are prefilled with a nonzero value. One test changes the global run_state and
// restores it before its expectations.
double packed_nuclear_repulsion(const std::vector<double>& H, int r, int c) {
  return r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
}

TEST(NuclearRepulsion, TwoUnitChargesTwoBohrApart) {
  const double xyz[6] = {0, 0, 0, 2, 0, 0}, q[2] = {1, 1};
  std::vector<double> g(6, 7.0), H(21, 7.0);
  EXPECT_DOUBLE_EQ(jk_nuclear_repulsion(g.data(), H.data(), xyz, q, 2), 0.5);
  // The energy is 1 / r, so moving the first charge towards the second raises it by 1 / r^2 = 0.25
  // per bohr.
  EXPECT_EQ(g, (std::vector<double>{0.25, 0, 0, -0.25, 0, 0}));
  for (int a = 0; a < 2; ++a) {
    // Along the axis the second derivative is 2 / r^3 = 0.25, across it -1 / r^3 = -0.125. The
    // blocks that couple the two charges carry the opposite signs.
    EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 3 * a, 3 * a), 0.25);
    EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 3 * a + 1, 3 * a + 1), -0.125);
    EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 3 * a + 2, 3 * a + 2), -0.125);
    EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 3 * a + 1, 3 * a), 0.0);
  }
  EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 3, 0), -0.25);
  EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 4, 1), 0.125);
  EXPECT_DOUBLE_EQ(packed_nuclear_repulsion(H, 5, 2), 0.125);
  // the hydrogen molecule at 1.4 bohr
  const double h2[6] = {0, 0, 0, 0, 0, 1.4};
  // Both derivative outputs may be null when just the energy is wanted.
  EXPECT_DOUBLE_EQ(jk_nuclear_repulsion(nullptr, nullptr, h2, q, 2), 1 / 1.4);
}

TEST(NuclearRepulsion, OneChargeOrNoneGivesZeroAndClearedOutputs) {
  const double xyz[3] = {1, 2, 3}, q[1] = {8};
  std::vector<double> g(3, 5.0), H(6, 5.0);
  EXPECT_EQ(jk_nuclear_repulsion(g.data(), H.data(), xyz, q, 1), 0.0);
  EXPECT_EQ(g, std::vector<double>(3, 0.0));
  EXPECT_EQ(H, std::vector<double>(6, 0.0));
  EXPECT_EQ(jk_nuclear_repulsion(g.data(), H.data(), xyz, q, 0), 0.0);
}

TEST(NuclearRepulsion, GradientAndHessianMatchDifferences) {
  std::vector<double> xyz = {0.1, -0.2, 0.3, 1.7, 0.4, -0.6, -0.9, 1.3, 0.8, 0.5, -1.4, 1.9};
  const double q[4] = {8, 1, 6, 2.5};
  const int M = 12;
  std::vector<double> g(M), H(M * (M + 1) / 2);
  const double E = jk_nuclear_repulsion(g.data(), H.data(), xyz.data(), q, 4);
  double closed = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < a; ++b) {
      const double dx = xyz[3 * a] - xyz[3 * b], dy = xyz[3 * a + 1] - xyz[3 * b + 1], dz = xyz[3 * a + 2] - xyz[3 * b + 2];
      closed += q[a] * q[b] / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  EXPECT_NEAR(E, closed, 1e-13);
  const double h = 1e-4;
  double sum[3] = {0, 0, 0};
  for (int c = 0; c < M; ++c) {
    const double x0 = xyz[c];
    std::vector<double> gp(M), gm(M);
    xyz[c] = x0 + h;
    const double ep = jk_nuclear_repulsion(gp.data(), nullptr, xyz.data(), q, 4);
    xyz[c] = x0 - h;
    const double em = jk_nuclear_repulsion(gm.data(), nullptr, xyz.data(), q, 4);
    xyz[c] = x0;
    EXPECT_NEAR(g[c], (ep - em) / (2 * h), 1e-7) << c;
    // Column c of the Hessian is the change of the whole gradient with coordinate c. Running r
    // over all rows reads each off-diagonal element from both sides of the diagonal.
    for (int r = 0; r < M; ++r) EXPECT_NEAR(packed_nuclear_repulsion(H, r, c), (gp[r] - gm[r]) / (2 * h), 1e-7) << r << " " << c;
    sum[c % 3] += g[c];
  }
  // Shifting all charges together leaves the energy as it is, so the gradient sums to zero along
  // each axis.
  for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-12);
}

TEST(NuclearRepulsion, OtherNodesReturnZeroAndLeaveTheirBuffers) {
  const double xyz[6] = {0, 0, 0, 2, 0, 0}, q[2] = {1, 1};
  std::vector<double> g(6, 3.0), H(21, 3.0);
  const RunState saved = run_state;
  run_state.master = 0;
  run_state.node = 1;
  run_state.nodes = 2;
  const double e = jk_nuclear_repulsion(g.data(), H.data(), xyz, q, 2);
  run_state = saved;
  EXPECT_EQ(e, 0.0);
  EXPECT_EQ(g, std::vector<double>(6, 3.0));
  EXPECT_EQ(H, std::vector<double>(21, 3.0));
}

TEST(PointChargeMoments, SingleChargeAndSum) {
  const double xyz[6] = {1, 2, 3, -1, 0.5, 2}, q[2] = {2, 3};
  double m[9];
  jk_point_charge_moments(m, xyz, q, 1);
  // Order: x, y, z, then xx, yy, zz, then xy, xz, yz. Charge 2 at (1, 2, 3) gives zz = 2 * 9 = 18
  // and yz = 2 * 6 = 12.
  const double one[9] = {2, 4, 6, 2, 8, 18, 4, 6, 12};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(m[k], one[k]);
  // m still holds the first result, so the call has to overwrite it, not add to it.
  jk_point_charge_moments(m, xyz, q, 2);
  const double two[9] = {2 - 3, 4 + 1.5, 6 + 6, 2 + 3, 8 + 0.75, 18 + 12, 4 - 1.5, 6 - 6, 12 + 3};
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(m[k], two[k]) << k;
}

}  // namespace
}  // namespace kelvane
