// The internally contracted general CI: the forward and backward maps
// between contracted functions and configurations, and the contracted
// solver against the uncontracted roots of the same classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_contracted.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using gci_test::put;

struct Contracted {
  GciSpace s;
  int n = 0;
  int64_t L = 0;
  std::vector<int32_t> ko;
  Contracted(int no, int nf, int nv, int na, int nb, int level) {
    n = no + nf + nv;
    s = gci_make_space(no, nf, na, nb, nv, level);
    ko.assign(s.nto() * (s.wa() + s.wb()) + 1, 0);
    GciSpace t;
    gci_setup_space(nullptr, ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, na, nb,
                    nv, level);
    for (int i = 0; i < s.nclass; ++i) L += gci_contracted_class_length(s.classes[i], no, nf, nv);
  }
  // Vector 0 of "t.conf" <-> vector 0 of "t.contr" over reference vector 0
  // of "t.c0".
  std::vector<double> map(const std::vector<double>& in, int direction) {
    const bool forward = direction > 0;
    put("t.ko", ko);
    put("t.conf", forward ? std::vector<double>(s.nt(), 7.0) : in);
    put("t.contr", forward ? in : std::vector<double>(L, 7.0));
    gci_transform_contracted("t.conf", "t.contr", "t.c0", "t.ko", s.nto_offset, s.classes, n, s.no, s.nf, s.wa(),
                             s.wb(), s.nclass, 0, 0, 0, direction);
    std::vector<double> out(forward ? s.nt() : L);
    rec_read(forward ? "t.conf" : "t.contr", 0, out.data(), 8 * static_cast<int64_t>(out.size()));
    for (const char* name : {"t.contr", "t.conf", "t.ko"}) rec_free(name);
    return out;
  }
};

std::vector<double> random_vector(int64_t n, uint64_t seed) {
  ci_oracle::Random g(seed);
  std::vector<double> v(n);
  for (double& x : v) x = g.next();
  return v;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

TEST(GciContracted, ForwardAndBackwardMapsAreTransposes) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level;
  };
  const Case cases[] = {{2, 2, 3, 1, 1, 2}, {2, 3, 2, 2, 1, 2}, {1, 4, 2, 2, 2, 2}, {2, 2, 3, 1, 1, 1}, {3, 0, 3, 0, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv << " level=" << c.level);
    Contracted t(c.no, c.nf, c.nv, c.na, c.nb, c.level);
    put("t.c0", random_vector(t.s.nt_offset[1], 3));
    const std::vector<double> x = random_vector(t.s.nt(), 11), y = random_vector(t.L, 12);
    const double a = dot(y, t.map(x, -1)), b = dot(x, t.map(y, 1));
    EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::fabs(a)));
    EXPECT_NE(a, 0.0);
    // Without active orbitals the contracted space is the CI space.
    if (c.nf == 0) {
      EXPECT_EQ(t.L, t.s.nt());
    }
    rec_free("t.c0");
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciContracted, UnitReferenceAndTheSinglesOfTheReferenceClass) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  // CAS(2,2) with inactive and virtual orbitals.
  Contracted t(2, 2, 3, 1, 1, 2);
  const int64_t NT0 = t.s.nt_offset[1];
  // c0 = unit vector j: the plain operator 0 of the reference class gives
  // configuration j.
  for (int64_t j = 0; j < NT0; ++j) {
    std::vector<double> c0(NT0, 0.0), y(t.L, 0.0);
    c0[j] = 1.0;
    y[0] = 1.0;
    put("t.c0", c0);
    const std::vector<double> x = t.map(y, 1);
    for (int64_t k = 0; k < t.s.nt(); ++k) EXPECT_EQ(x[k], k == j ? 1.0 : 0.0) << "j=" << j << " k=" << k;
    rec_free("t.c0");
  }
  // Sub-blocks 2 and 3 of the reference class (operators 1 to 4 here): each
  // maps a reference function with every configuration present onto a
  // non-zero vector inside the reference class.
  int64_t sub[6];
  gci_contracted_sub_blocks(sub, t.s.classes[0], t.s.no, t.s.nf);
  ASSERT_EQ(sub[1], 2);
  ASSERT_EQ(sub[2], 2);
  put("t.c0", std::vector<double>{0.8, 0.3, -0.4, 0.33});
  for (int64_t op = 1; op <= 4; ++op) {
    std::vector<double> y(t.L, 0.0);
    y[op] = 1.0;
    const std::vector<double> x = t.map(y, 1);
    double inside = 0.0, outside = 0.0;
    for (int64_t k = 0; k < t.s.nt(); ++k) (k < NT0 ? inside : outside) += std::fabs(x[k]);
    EXPECT_GT(inside, 0.1) << "operator " << op;
    EXPECT_EQ(outside, 0.0) << "operator " << op;
  }
  rec_free("t.c0");
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// Lowest root of the contracted solver and of the direct solver of the same
// classes on random integrals.
void roots(int no, int nf, int nv, int na, int nb, int level, double threshold, double* contracted, double* direct,
           std::string* printed) {
  const int n = no + nf + nv;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 321 + n);
  Contracted t(no, nf, nv, na, nb, level);
  put("ci.Fm", x.h);
  put("ci.Rmm", x.v);
  put("ci.Ko", t.ko);
  const int64_t NT = t.s.nt();
  for (int solver = 0; solver < 2; ++solver) {
    rec_allocate("ci.E", 8);
    rec_allocate("ci.T", 8 * NT);
    const std::string out = testing_support::printed([&] {
      if (solver == 0)
        gci_solve_contracted("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", t.s.nto_offset, t.s.classes, n, t.s.wa(),
                             t.s.wb(), no, nf, t.s.nclass, 1, -1.0, threshold);
      else
        gci_davidson_direct("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A",
                            t.s.nt_offset, t.s.nto_offset, t.s.classes, t.s.nclass, n, t.s.wa(), t.s.wb(), no, nf, 1,
                            -1.0, 1e-9);
    });
    if (solver == 0) *printed = out;
    rec_read("ci.E", 0, solver == 0 ? contracted : direct, 8);
    if (solver == 0) {
      // The root's vector has unit norm.
      std::vector<double> v(NT);
      rec_read("ci.T", 0, v.data(), 8 * NT);
      EXPECT_NEAR(dot(v, v), 1.0, 1e-8);
    }
    rec_free("ci.T");
    rec_free("ci.E");
  }
  for (const char* name : {"ci.Ko", "ci.Rmm", "ci.Fm"}) rec_free(name);
}

TEST(GciContracted, RootsLieAtOrAboveTheUncontractedRoots) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  double c = 0.0, d = 0.0;
  std::string out;
  // Without active orbitals the two spaces are the same.
  roots(3, 0, 3, 0, 0, 2, 1e-8, &c, &d, &out);
  EXPECT_NEAR(c, d, 1e-8) << out;
  for (int level : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    roots(2, 2, 3, 1, 1, level, 1e-8, &c, &d, &out);
    EXPECT_GE(c, d - 1e-9) << out;
    EXPECT_NE(out.find(" E0:\n"), std::string::npos);
    EXPECT_NE(out.find(" C0:\n"), std::string::npos);
    EXPECT_NE(out.find(" it=  1: E="), std::string::npos);
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    // The run's threshold changes nothing.
    double c2 = 0.0, d2 = 0.0;
    std::string out2;
    roots(2, 2, 3, 1, 1, level, 1.0, &c2, &d2, &out2);
    EXPECT_EQ(out, out2);
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
