// The Newton iteration onto constrained internal coordinates and the tangent
// projection: a bend and a torsion of a four-atom chain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/constraints.h"
#include "geometry/internal.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// A stretch, a bend and a torsion over atoms 0 to 3; unused slots hold -1 and the entry of type 0
// ends the list.
const std::vector<InternalCoordinate> kList = {{1, 0, 1, -1, -1}, {2, 0, 1, 2, -1}, {3, 0, 1, 2, 3}, {0, -1, -1, -1, -1}};
const std::vector<double> kChain = {0.1, 0.0, 0.0, 1.5, 0.2, 0.0, 2.0, 1.6, 0.1, 3.4, 1.9, 0.9};

std::vector<double> values_constraints(const std::vector<double>& x) {
  std::vector<double> q(3);
  icoord_evaluate(q.data(), nullptr, nullptr, x.data(), kList.data());
  return q;
}

TEST(Constraints, NewtonReachesTheTargetsAndStopsAtOnceOnTheSurface) {
  testing::internal::CaptureStdout();
  std::vector<double> x = kChain;
  std::vector<double> q0 = values_constraints(x);
  // The targets are shifted from the current values by a small amount each, so the iteration
  // starts close to a solution.
  q0[0] += 0.1, q0[1] -= 0.05, q0[2] += 0.2;
  EXPECT_EQ(icoord_enforce_constraints(x.data(), nullptr, q0.data(), kList.data(), 12, 3, 1, 32, 1e-10), 0);
  const std::vector<double> q = values_constraints(x);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(q[c], q0[c], 1e-10);
  // On the surface: one iteration with nothing to do.
  std::string out = testing::internal::GetCapturedStdout();
  // Capturing starts afresh so that the search for "iter=1" sees only the output of the second
  // call.
  testing::internal::CaptureStdout();
  const std::vector<double> on = x;
  // The tolerance is looser than the 1e-10 reached before, so the starting point already counts as
  // converged.
  EXPECT_EQ(icoord_enforce_constraints(x.data(), nullptr, q0.data(), kList.data(), 12, 3, 1, 32, 1e-8), 0);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("iter=1"), std::string::npos) << out;
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(x[i], on[i], 1e-12);
  // No iterations allowed: not converged, nothing moved.
  q0[0] += 0.1;
  // A limit of 0 with a shifted target returns 1, and the exact comparison below shows that no
  // coordinate was touched.
  EXPECT_EQ(icoord_enforce_constraints(x.data(), nullptr, q0.data(), kList.data(), 12, 3, 1, 0, 1e-8), 1);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(x[i], on[i]);
}

TEST(Constraints, ProjectionRemovesTheConstraintGradients) {
  std::vector<double> q(3), B(3 * kBMatrixBlock), u(12), Bu(3);
  icoord_evaluate(q.data(), B.data(), nullptr, kChain.data(), kList.data());
  // An arbitrary direction with components along the constraints; after the projection its product
  // with every row of B must vanish, meaning that no constrained value changes to first order.
  for (int i = 0; i < 12; ++i) u[i] = std::sin(1.0 + i);
  icoord_project_constraints(u.data(), kChain.data(), kList.data(), 12, 3, 1e-12);
  icoord_bmatrix_times(Bu.data(), B.data(), u.data(), kList.data(), 3);
  for (double b : Bu) EXPECT_NEAR(b, 0.0, 1e-10);
}

}  // namespace
}  // namespace kelvane
