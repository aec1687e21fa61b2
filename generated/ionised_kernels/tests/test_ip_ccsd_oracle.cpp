// The coupled-cluster ionised sigma row of the spin-orbital driver against
// the determinant oracle: for a two-hole-one-particle vector and the doubles
// of a converged CCSD ground state (singles left out), the configuration-
// interaction terms plus the doubles term give the one-hole and
// two-hole-one-particle projection of e^-T2 (H - E_ref) e^T2 R |ref>.
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"

namespace kelvane::ip_test {
namespace {

TEST(IonisedCcsdRow, DoublesTermsMatchSimilarityTransformedHamiltonian) {
  for (const Shape sh : {Shape{4, 0, 4, 0}, Shape{2, 1, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 181);
    const MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    Vec t1, t2;
    ASSERT_TRUE(oracle::solve_ccsd(sys.ints, no, nv, t1, t2));
    std::fill(t1.begin(), t1.end(), 0.0);
    const Vec x1(no, 0.0), x2 = antisymmetric_ionised(2, no, nv, 4);
    ensure_pool();
    Pair s = s_sigma(b, {x1, x2});
    gk_s_ip_s1_x2t1(s.x1.data(), t1.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
    gk_s_ip_s2_x2t1(s.x2.data(), t1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
    gk_s_ip_s2_x2t2(s.x2.data(), t2.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
    const oracle::SparseState e = oracle::exp_excite(t1.data(), t2.data(), no, nv, oracle::ionise(x2.data(), 2, no, nv));
    const oracle::SparseState h = oracle::exp_excite(
        t1.data(), t2.data(), no, nv, oracle::apply_normal_hamiltonian(sys.ints, no, e), -1.0);
    EXPECT_LT(max_gap(s.x1, oracle::ionised_amplitudes(oracle::project(h, no, 0), 1, no, nv)), 1e-10) << no;
    EXPECT_LT(max_gap(s.x2, oracle::ionised_amplitudes(oracle::project(h, no, 1), 2, no, nv)), 1e-10) << no;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
