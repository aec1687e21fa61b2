// Coupled-cluster singles products: at T2 = 0 the singles residual built
// from the linear singles kernel and the two product kernels with their
// caller's factors is the oracle's <Phi_i^a| H_N exp(T1) |0> - E t(a,i), and
// the energy kernel gives E; linearity, zero factors and the pool rules.
#include <gtest/gtest.h>

#include "generated/term_kernels/cc_singles_products.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

TEST(CcSinglesProducts, SinglesResidualAtZeroDoublesMatchesTheOracle) {
  ensure_pool();
  const int cases[][2] = {{2, 3}, {3, 3}, {3, 4}};
  for (const auto& c : cases) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 21);
    const MoBlockSet b = s_blocks(sys);
    const std::vector<double> t1 = random_values(int64_t{nv} * no, 5, 0.3);
    oracle::SparseState psi = oracle::reference_state(no), term = psi;
    for (int n = 1; n <= 4; ++n) {
      term = oracle::excite(t1.data(), 1, no, nv, term);
      oracle::add_to(psi, term, 1.0 / std::tgamma(n + 1.0));
    }
    const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, no, psi);
    const double e = oracle::dot(oracle::reference_state(no), h);
    std::vector<double> want = oracle::amplitudes(oracle::project(h, no, 1), 1, no, nv);
    for (size_t k = 0; k < want.size(); ++k) want[k] -= e * t1[k];

    double energy = 0.0;
    for (size_t k = 0; k < t1.size(); ++k) energy += b.fvo[k] * t1[k];
    gk_s_cc_e_t1t1(&energy, t1.data(), t1.data(), b.rvvoo.data(), 0.5, no, nv);
    EXPECT_NEAR(energy, e, 1e-12);
    std::vector<double> r1 = b.fvo;
    gk_s_ci_r1_t1(r1.data(), t1.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
    gk_s_cc_r1_t1t1(r1.data(), t1.data(), t1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
    gk_s_cc_r1_t1t1t1(r1.data(), t1.data(), t1.data(), t1.data(), b.rvvoo.data(), 1.0 / 3.0, no, nv);
    for (size_t k = 0; k < r1.size(); ++k) r1[k] -= energy * t1[k];
    EXPECT_LT(relative_difference(r1, want), 1e-12);
  }
}

// With X1 = Y1 = Z1 = T1 and s = 1/3 the two full-contraction terms of the
// cubic kernel, X1(a,i) h + Y1(a,i) sum G Z1, add T1 times the singles-squared
// energy E1; the other three terms are evaluated here directly.
TEST(CcSinglesProducts, FullContractionTermsAddTheSinglesEnergy) {
  ensure_pool();
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 29));
  const std::vector<double> t = random_values(int64_t{nv} * no, 11, 0.3);
  auto t1 = [&](int a, int i) { return t[a + nv * i]; };
  auto r4 = [&](int a, int bb, int i, int j) { return b.rvvoo[a + nv * (bb + nv * (i + int64_t{no} * j))]; };
  double e1 = 0.0;
  gk_s_cc_e_t1t1(&e1, t.data(), t.data(), b.rvvoo.data(), 0.5, no, nv);
  std::vector<double> r(t.size(), 0.0);
  gk_s_cc_r1_t1t1t1(r.data(), t.data(), t.data(), t.data(), b.rvvoo.data(), 1.0 / 3.0, no, nv);
  std::vector<double> want(t.size());
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) {
      double rest = 0.0;  // - X1 P - X1 V - Y1(a,l) G(d,l) Z1(d,i)
      for (int l = 0; l < no; ++l)
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c)
            for (int d = 0; d < nv; ++d) {
              rest -= t1(a, l) * t1(d, i) * r4(d, c, l, k) * t1(c, k);  // P(l,i)
              rest -= t1(c, i) * t1(a, l) * r4(c, d, l, k) * t1(d, k);  // V(c,a), e = d
              rest -= t1(a, l) * t1(c, k) * r4(d, c, l, k) * t1(d, i);  // G(d,l) Z1(d,i)
            }
      want[a + nv * i] = t1(a, i) * e1 + rest / 3.0;
    }
  EXPECT_GT(std::fabs(e1), 1e-4);
  EXPECT_LT(relative_difference(r, want), 1e-12);
}

// The energy kernel adds to what is there (s = 0 keeps it); each product
// kernel is linear in its singles factors (any one zero keeps R1); the
// scratch is the stated size and goes back to the pool.
TEST(CcSinglesProducts, ZeroFactorsAndPool) {
  ensure_pool();
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 23));
  const std::vector<double> t1 = random_values(int64_t{nv} * no, 7, 0.3), z(t1.size(), 0.0);
  double same = 1.5;
  gk_s_cc_e_t1t1(&same, t1.data(), t1.data(), b.rvvoo.data(), 0.0, no, nv);
  EXPECT_EQ(same, 1.5);
  const std::vector<double> keep(t1.size(), 0.25);
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    std::vector<double> r = keep;
    const double* in[3] = {t1.data(), t1.data(), t1.data()};
    in[which] = z.data();
    gk_s_cc_r1_t1t1t1(r.data(), in[0], in[1], in[2], b.rvvoo.data(), 0.7, no, nv);
    EXPECT_EQ(r, keep);
    if (which < 2) {
      r = keep;
      gk_s_cc_r1_t1t1(r.data(), in[0], in[1], b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
      EXPECT_EQ(r, keep);
    }
  }
  std::vector<double> r(t1.size(), 0.0);
  gen_test::expect_pool_use([&] {
    gk_s_cc_r1_t1t1t1(r.data(), t1.data(), t1.data(), t1.data(), b.rvvoo.data(), 1.0 / 3.0, no, nv);
  }, no * no + no * nv + nv * nv);
  gen_test::expect_pool_use([&] {
    gk_s_cc_r1_t1t1(r.data(), t1.data(), t1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
  }, no * no + nv * nv);
}

}  // namespace
}  // namespace kelvane::block_fixture
