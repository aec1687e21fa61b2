// The left-hand terms linear in a doubles weight array. Both outputs are
// the derivatives of one scalar Phi that is linear in T1 and in T2, so each
// determines the other: with antisymmetric inputs, R1(a,i) = 1/4 sum R2 T2
// with a unit singles array at (a,i) in the T1 slot, and 1/4 sum R2 U =
// sum R1 T1 with an antisymmetric U in the T2 slot. The closed-shell member
// against the alpha and alpha-beta blocks of the spin-orbital one on
// closed-shell blocks of one system; then the hygiene cases.
#include <functional>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

namespace bf = kelvane::block_fixture;
using Vec = std::vector<double>;

double weighted_dot(const Vec& x, const Vec& y, double w = 1.0) {
  double s = 0;
  for (size_t q = 0; q < x.size(); ++q) s += x[q] * y[q];
  return w * s;
}

struct Call {
  int no, nv;
  const Vec *fvo, *rvooo, *rvvvo;
  // R1 and R2 from zero for the given singles, doubles and weight arrays
  std::pair<Vec, Vec> operator()(const Vec& T1, const Vec& T2, const Vec& X2, bool closed = false) const {
    Vec R1(T1.size(), 0.0), R2(T2.size(), 0.0);
    (closed ? gk_r_cc_r12_t1t2x2 : gk_s_cc_r12_t1t2x2)(R1.data(), R2.data(), T1.data(), T2.data(), X2.data(), fvo->data(),
                                                     rvooo->data(), rvvvo->data(), 1.0, no, nv);
    return {R1, R2};
  }
};

TEST(CcLambdaDoubles, SpinOrbitalOutputsAreDerivativesOfOneScalar) {
  bf::ensure_pool();
  for (auto [no, nv] : {std::pair{4, 4}, std::pair{3, 5}}) {
    const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
    const bf::SpinOrbitalSystem sys = bf::make_system(bf::Shape{no, 0, nv, 0}, 5);
    const MoBlockSet b = bf::s_blocks(sys);
    const Call call{no, nv, &b.fvo, &b.rvooo, &b.rvvvo};
    const Vec T1 = bf::random_values(n1, 1);
    const Vec T2 = bf::antisymmetrized(bf::random_values(n2, 2), no, nv);
    const Vec X2 = bf::antisymmetrized(bf::random_values(n2, 3), no, nv);
    const auto [R1, R2] = call(T1, T2, X2);
    // R1 element by element from the doubles output
    double worst = 0, scale = 1e-300;
    for (int64_t q = 0; q < n1; ++q) {
      Vec unit(n1, 0.0);
      unit[q] = 1.0;
      const double want = weighted_dot(call(unit, T2, X2).second, T2, 0.25);
      worst = std::max(worst, std::fabs(R1[q] - want));
      scale = std::max(scale, std::fabs(want));
    }
    EXPECT_LT(worst, 1e-12 * scale) << no << " " << nv;
    // R2 projected on antisymmetric doubles arrays from the singles output
    for (uint64_t seed : {11, 12, 13}) {
      const Vec U = bf::antisymmetrized(bf::random_values(n2, seed), no, nv);
      const double want = weighted_dot(call(T1, U, X2).first, T1);
      EXPECT_NEAR(weighted_dot(R2, U, 0.25), want, 1e-12 * std::max(1.0, std::fabs(want))) << seed;
    }
    // the doubles increment is antisymmetric in both pairs
    const auto at = [&](int a, int c, int i, int j) { return a + int64_t{nv} * (c + int64_t{nv} * (i + int64_t{no} * j)); };
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int a = 0; a < nv; ++a) {
            ASSERT_NEAR(R2[at(a, c, i, j)], -R2[at(c, a, i, j)], 1e-13);
            ASSERT_NEAR(R2[at(a, c, i, j)], -R2[at(a, c, j, i)], 1e-13);
          }
  }
}

TEST(CcLambdaDoubles, ClosedShellEqualsTheSpinOrbitalBlocksOnOneClosedShellSystem) {
  bf::ensure_pool();
  const int no = 3, nv = 4;
  const bf::Shape sh{no, no, nv, nv};
  const bf::SpinOrbitalSystem sys = bf::make_system(sh, 7, true);
  const MoBlockSet sb = bf::s_blocks(sys), rb = bf::r_blocks(sys);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const Vec T1 = bf::random_values(n1, 31);
  const Vec T2 = bf::pair_symmetrized(bf::random_values(n2, 32), no, nv);
  const Vec X2 = bf::pair_symmetrized(bf::random_values(n2, 33), no, nv);
  const auto [R1, R2] = Call{no, nv, &rb.fvo, &rb.rvooo, &rb.rvvvo}(T1, T2, X2, true);
  const auto [S1, S2] = Call{sh.no(), sh.nv(), &sb.fvo, &sb.rvooo, &sb.rvvvo}(
      bf::s_singles(bf::u_from_r_singles(T1), sh), bf::s_doubles(bf::u_from_r_doubles(T2, no, nv), sh),
      bf::s_doubles(bf::u_from_r_doubles(X2, no, nv), sh));
  EXPECT_LT(relative_difference(bf::u_singles(S1, sh).a, R1), 1e-12);
  EXPECT_LT(relative_difference(bf::u_doubles(S2, sh).ab, R2), 1e-12);
}

TEST(CcLambdaDoubles, HygieneTable) {
  using K = void (*)(double*, double*, const double*, const double*, const double*, const double*, const double*,
                     const double*, double, int32_t, int32_t);
  struct Member {
    K kernel;
    int vovo_regions;
  };
  const Member members[] = {{gk_s_cc_r12_t1t2x2, 1}, {gk_r_cc_r12_t1t2x2, 2}};
  for (const Member& m : members) {
    auto scratch = [&](int no, int nv) {
      const int64_t o = no, v = nv;
      return o * o * o * o + o * o * o * v + m.vovo_regions * o * o * v * v + o * o + o * v + v * v;
    };
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      Sentinels sent;
      const std::string out = testing_support::printed([&, no = no, nv = nv] {
        expect_pool_use([&] {
          m.kernel(sent.make(), sent.make(), sent.make(), sent.make(), sent.make(), sent.make(), sent.make(), sent.make(),
                   1.0, no, nv);
        }, scratch(no, nv));
      });
      EXPECT_EQ(out, "");
      EXPECT_TRUE(sent.untouched());
    }
    const int no = 3, nv = 4;
    const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
    const Vec T1 = bf::random_values(n1, 5), T2 = bf::random_values(n2, 6), X2 = bf::random_values(n2, 7),
              F = bf::random_values(n1, 8), A = bf::random_values(int64_t{nv} * no * no * no, 9),
              B = bf::random_values(int64_t{nv} * nv * nv * no, 10), z1(n1, 0.0), z2(n2, 0.0);
    // a zero factor (s, X2, T2 for R1, T1 for R2) leaves the outputs as they were
    struct Row {
      const Vec &t1, &t2, &x2;
      double s;
      bool r1_kept, r2_kept;
    };
    const Row rows[] = {{T1, T2, X2, 0.0, true, true}, {T1, T2, z2, 1.0, true, true},
                        {T1, z2, X2, 1.0, true, false}, {z1, T2, X2, 1.0, false, true}};
    for (const Row& row : rows) {
      Vec R1 = bf::random_values(n1, 11), R2 = bf::random_values(n2, 12);
      const Vec R10 = R1, R20 = R2;
      expect_pool_use([&] {
        m.kernel(R1.data(), R2.data(), row.t1.data(), row.t2.data(), row.x2.data(), F.data(), A.data(), B.data(), row.s, no,
                 nv);
      }, scratch(no, nv));
      if (row.r1_kept) {
        EXPECT_EQ(R1, R10);
      }
      if (row.r2_kept) {
        EXPECT_EQ(R2, R20);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane::gen_test
