// Grids over point triples: the t rule, the elliptic grid's points carry
// exactly its t, s and r, an odd t count stops, and the self-check's three
// relabelled test integrals agree on each grid and between the grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "nddo/tests/angular_test_util.h"
#include "nddo/triple_grids.h"

namespace kelvane {
namespace {

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(NddoTripleGrids, EllipticPointsCarryTheirVariables) {
  angular_test::ensure_pool();
  const int32_t Mt = 6, Ms = 5, Mr = 4;
  std::vector<NddoPointTriple> p(Mt * Ms * Mr);
  std::vector<double> w(p.size()), t(Mt), wt(Mt), s(Ms), ws(Ms), r(Mr), wr(Mr);
  nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(), 25.0,
                            3, Mt, Ms, Mr);
  for (int32_t i = 1; i < Mt; ++i) EXPECT_GT(t[i], t[i - 1]);
  EXPECT_NEAR(t[0], -t[Mt - 1], 1e-15);
  for (int32_t ir = 0; ir < Mr; ++ir)
    for (int32_t is = 0; is < Ms; ++is)
      for (int32_t it = 0; it < Mt; ++it) {
        const NddoPointTriple& q = p[(ir * Ms + is) * Mt + it];
        const double *A = q.xyz, *B = q.xyz + 3, *C = q.xyz + 6;
        const double ab = distance(A, B), ac = distance(A, C), bc = distance(B, C);
        EXPECT_NEAR(ab, r[ir], 1e-12 * r[ir]);
        EXPECT_NEAR((bc - ac) / ab, t[it], 1e-10);
        EXPECT_NEAR(0.5 * (ac + bc - ab), s[is], 1e-10 * (1.0 + s[is]));
        EXPECT_NEAR(w[(ir * Ms + is) * Mt + it], r[ir] * r[ir] * ac * bc * wt[it] * ws[is] * wr[ir],
                    1e-10 * w[(ir * Ms + is) * Mt + it]);
      }
  // Mt = 2: the two-point Gauss rule.
  std::vector<double> t2(2), w2(2), rs(1), wrs(1);
  std::vector<NddoPointTriple> one(2);
  std::vector<double> w1(2);
  nddo_spherical_triple_grid(one.data(), w1.data(), t2.data(), w2.data(), rs.data(), wrs.data(), 25.0, 5, 2, 1);
  EXPECT_NEAR(t2[0], -1.0 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(t2[1], 1.0 / std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(w2[0], 1.0, 1e-15);
  EXPECT_NEAR(w2[1], 1.0, 1e-15);
}

TEST(NddoTripleGrids, SelfCheckSumsAgree) {
  angular_test::ensure_pool();
  testing::internal::CaptureStdout();
  nddo_check_triple_grids(20, 40, 40);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Nt=20 Nr=40\n", 0), 0u);
  EXPECT_NE(out.find("Nt=20 Ns=40 Nr=40\n"), std::string::npos);
  std::vector<double> sums;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    double x;
    if (std::sscanf(line.c_str(), "s=%lf", &x) == 1) sums.push_back(x);
  }
  ASSERT_EQ(sums.size(), 6u);
  for (double x : sums) EXPECT_NEAR(x, sums[0], 1e-3 * sums[0]) << out;
}

TEST(NddoTripleGridsDeathTest, AnOddTCountStops) {
  std::vector<NddoPointTriple> p(3);
  std::vector<double> w(3), t(3), wt(3), r(1), wr(1);
  EXPECT_DEATH(nddo_spherical_triple_grid(p.data(), w.data(), t.data(), wt.data(), r.data(), wr.data(), 25.0, 5, 3, 1),
               "");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// exp(-(|QO| + |PQ|/2 + 3|PO|/4)) over all P, Q with O fixed: on the
// elliptic grid every ordering gives 8[(a+b+g)^3 + abg]/((a+b)(b+g)(g+a))^3
// for a, b, g = 1/2, 3/4, 1, that is 1028096/385875; the spherical grid
// agrees to a part in a thousand.
TEST(NddoTripleGrids, FullGridSumsMatchTheClosedForm) {
  angular_test::ensure_pool();
  testing::internal::CaptureStdout();
  nddo_check_triple_grids(20, 50, 50);
  const std::string out = testing::internal::GetCapturedStdout();
  std::vector<double> sums;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    double x;
    if (std::sscanf(line.c_str(), "s=%lf", &x) == 1) sums.push_back(x);
  }
  ASSERT_EQ(sums.size(), 6u) << out;
  const double exact = 1028096.0 / 385875.0;
  for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(sums[k], exact, 1e-3 * exact) << out;
  for (int32_t k = 3; k < 6; ++k) EXPECT_NEAR(sums[k], exact, 1e-12) << out;
}

}  // namespace
}  // namespace kelvane
