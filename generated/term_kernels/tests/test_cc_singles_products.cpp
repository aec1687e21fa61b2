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

// The energy kernel adds to what is there (s = 0 keeps it); each product
// kernel is linear in its singles factors (any one zero keeps R1); the
// scratch is the stated size and goes back to the pool.
TEST(CcSinglesProducts, ZeroFactorsAndPool) {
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
