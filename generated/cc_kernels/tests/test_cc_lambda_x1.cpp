// The left-hand terms linear in a singles weight array. Spin orbitals: the
// outputs are the derivatives of the scalar Phi (written out below from its
// determinant form): R1(a,i) is Phi at a unit singles array, and 1/4 sum R2 U
// is Phi at any antisymmetric doubles array U in the T2 slot. Closed shell:
// the alpha and alpha-beta blocks of the spin-orbital result on closed-shell
// images. Then the hygiene cases.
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

struct Dims {
  int no, nv;
  int64_t s(int a, int i) const { return a + int64_t{nv} * i; }
  int64_t d(int a, int b, int i, int j) const { return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j)); }
};

// Phi of the spin-orbital flavour, term by term as defined.
double phi(const Dims& n, const Vec& X1, const Vec& T1, const Vec& T2, const Vec& V) {
  double p = 0, e2 = 0, ov = 0;
  for (int a = 0; a < n.nv; ++a)
    for (int i = 0; i < n.no; ++i) {
      double x = 0;
      for (int e = 0; e < n.nv; ++e)
        for (int f = 0; f < n.nv; ++f)
          for (int m = 0; m < n.no; ++m)
            for (int k = 0; k < n.no; ++k)
              x += -0.5 * T1[n.s(e, i)] * T2[n.d(a, f, m, k)] * V[n.d(e, f, m, k)] -
                   0.5 * T1[n.s(a, m)] * T2[n.d(e, f, i, k)] * V[n.d(e, f, m, k)] +
                   T2[n.d(a, e, i, m)] * T1[n.s(f, k)] * V[n.d(e, f, m, k)];
      p += X1[n.s(a, i)] * x;
      ov += X1[n.s(a, i)] * T1[n.s(a, i)];
    }
  for (size_t q = 0; q < T2.size(); ++q) e2 += T2[q] * V[q];
  return p + 0.25 * e2 * ov;
}

TEST(CcLambdaSingles, SpinOrbitalOutputsAreTheDerivativesOfPhi) {
  bf::ensure_pool();
  for (auto [no, nv] : {std::pair{4, 4}, std::pair{3, 5}}) {
    const Dims n{no, nv};
    const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
    const Vec T1 = bf::random_values(n1, 1), X1 = bf::random_values(n1, 2);
    const Vec T2 = bf::antisymmetrized(bf::random_values(n2, 3), no, nv);
    const Vec V = bf::antisymmetrized(bf::random_values(n2, 4), no, nv);
    Vec R1(n1, 0.0), R2(n2, 0.0);
    gk_s_cc_r12_t1t2x1(R1.data(), R2.data(), T1.data(), T2.data(), X1.data(), V.data(), 1.0, no, nv);
    // R1: Phi is linear in T1, so R1(a,i) = Phi(T1 = unit at (a,i)) with T2 kept.
    double worst = 0, scale = 0;
    for (int64_t q = 0; q < n1; ++q) {
      Vec unit(n1, 0.0);
      unit[q] = 1.0;
      const double want = phi(n, X1, unit, T2, V);
      worst = std::max(worst, std::fabs(R1[q] - want));
      scale = std::max(scale, std::fabs(want));
    }
    EXPECT_LT(worst, 1e-12 * scale) << no << " " << nv;
    // R2: 1/4 sum R2 U = Phi(T2 = U) for antisymmetric U, with T1 kept.
    for (uint64_t seed : {11, 12, 13}) {
      const Vec U = bf::antisymmetrized(bf::random_values(n2, seed), no, nv);
      double dot = 0;
      for (int64_t q = 0; q < n2; ++q) dot += 0.25 * R2[q] * U[q];
      const double want = phi(n, X1, T1, U, V);
      EXPECT_NEAR(dot, want, 1e-12 * std::max(1.0, std::fabs(want))) << seed;
    }
    // with X1 = T1 as well: sum R1 T1 = 1/4 sum R2 T2 = Phi
    double r1t1 = 0, r2t2 = 0;
    for (int64_t q = 0; q < n1; ++q) r1t1 += R1[q] * T1[q];
    for (int64_t q = 0; q < n2; ++q) r2t2 += 0.25 * R2[q] * T2[q];
    const double p = phi(n, X1, T1, T2, V);
    EXPECT_NEAR(r1t1, p, 1e-12 * std::max(1.0, std::fabs(p)));
    EXPECT_NEAR(r2t2, p, 1e-12 * std::max(1.0, std::fabs(p)));
    // the doubles increment is antisymmetric in both pairs
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            ASSERT_NEAR(R2[n.d(a, b, i, j)], -R2[n.d(b, a, i, j)], 1e-13);
            ASSERT_NEAR(R2[n.d(a, b, i, j)], -R2[n.d(a, b, j, i)], 1e-13);
          }
  }
}

TEST(CcLambdaSingles, ClosedShellEqualsTheSpinOrbitalBlocksOnClosedShellImages) {
  bf::ensure_pool();
  const int no = 3, nv = 4;
  const bf::Shape sh{no, no, nv, nv};
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const Vec T1 = bf::random_values(n1, 21), X1 = bf::random_values(n1, 22);
  const Vec T2 = bf::pair_symmetrized(bf::random_values(n2, 23), no, nv);
  const Vec V = bf::pair_symmetrized(bf::random_values(n2, 24), no, nv);
  Vec R1 = bf::random_values(n1, 25), R2 = bf::pair_symmetrized(bf::random_values(n2, 26), no, nv);
  Vec sR1 = bf::s_singles(bf::u_from_r_singles(R1), sh), sR2 = bf::s_doubles(bf::u_from_r_doubles(R2, no, nv), sh);
  gk_r_cc_r12_t1t2x1(R1.data(), R2.data(), T1.data(), T2.data(), X1.data(), V.data(), 0.8, no, nv);
  gk_s_cc_r12_t1t2x1(sR1.data(), sR2.data(), bf::s_singles(bf::u_from_r_singles(T1), sh).data(),
                     bf::s_doubles(bf::u_from_r_doubles(T2, no, nv), sh).data(),
                     bf::s_singles(bf::u_from_r_singles(X1), sh).data(),
                     bf::s_doubles(bf::u_from_r_doubles(V, no, nv), sh).data(), 0.8, sh.no(), sh.nv());
  EXPECT_LT(relative_difference(bf::u_singles(sR1, sh).a, R1), 1e-13);
  EXPECT_LT(relative_difference(bf::u_doubles(sR2, sh).ab, R2), 1e-13);
  // pair symmetry of the closed-shell increment
  const Dims n{no, nv};
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) ASSERT_NEAR(R2[n.d(a, b, i, j)], R2[n.d(b, a, j, i)], 1e-13);
}

TEST(CcLambdaSingles, HygieneTable) {
  using K = void (*)(double*, double*, const double*, const double*, const double*, const double*, double, int32_t, int32_t);
  const K kernels[] = {gk_s_cc_r12_t1t2x1, gk_r_cc_r12_t1t2x1};
  for (K k : kernels) {
    // empty spaces: nothing written; one pool block of No^2 + Nv^2 + No Nv
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      Sentinels sent;
      const std::string out = testing_support::printed([&, no = no, nv = nv] {
        expect_pool_use([&] { k(sent.make(), sent.make(), sent.make(), sent.make(), sent.make(), sent.make(), 1.0, no, nv); },
                        int64_t{no} * no + int64_t{nv} * nv + int64_t{no} * nv);
      });
      EXPECT_EQ(out, "");
      EXPECT_TRUE(sent.untouched());
    }
    const int no = 3, nv = 4;
    const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
    expect_pool_use([&] {
      Vec a(n1), b(n2);
      const Vec t1 = bf::random_values(n1, 1), t2 = bf::random_values(n2, 2), v = bf::random_values(n2, 3);
      k(a.data(), b.data(), t1.data(), t2.data(), t1.data(), v.data(), 1.0, no, nv);
    }, int64_t{no} * no + int64_t{nv} * nv + int64_t{no} * nv);
    // a zero factor (s, X1, T2 for R1, T1 for R2) leaves the outputs as they were
    const Vec T1 = bf::random_values(n1, 5), T2 = bf::random_values(n2, 6), X1 = bf::random_values(n1, 7),
              V = bf::random_values(n2, 8), z1(n1, 0.0), z2(n2, 0.0);
    struct Row {
      const Vec &t1, &t2, &x1;
      double s;
      bool r1_kept, r2_kept;
    };
    const Row rows[] = {{T1, T2, X1, 0.0, true, true}, {T1, T2, z1, 1.0, true, true},
                        {T1, z2, X1, 1.0, true, false}, {z1, T2, X1, 1.0, false, true}};
    for (const Row& row : rows) {
      Vec R1 = bf::random_values(n1, 9), R2 = bf::random_values(n2, 10);
      const Vec R10 = R1, R20 = R2;
      k(R1.data(), R2.data(), row.t1.data(), row.t2.data(), row.x1.data(), V.data(), row.s, no, nv);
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
