// CISS against the determinant oracle: the second-order estimate of each
// state, and the energy of its first iteration as the expectation value of
// H - E_ref over X + X^T with the start amplitudes; the identities between
// the printed lines; the requests that print or stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/higher_drivers/ciss.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/solver_limits.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::higher_test {
namespace {

class Ciss : public StoreTest {};

TEST_F(Ciss, StatesAgainstTheOracle) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 23), 0.6);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int no = b.no, nv = b.nv, n1 = no * nv, states = 3;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_ciss(kBlockNames, no, nv, states); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);

  Vec A(int64_t{n1} * (n1 + 1) / 2), C(int64_t{n1} * n1), omega(n1);
  gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
  la_eigen_symmetric(A.data(), C.data(), omega.data(), n1);
  ASSERT_EQ(numbers_after(out, " E2=").size(), size_t(states)) << out;
  std::vector<size_t> starts;
  for (size_t at = out.find(" State "); at != std::string::npos; at = out.find(" State ", at + 1)) starts.push_back(at);
  ASSERT_EQ(starts.size(), size_t(states));
  starts.push_back(out.size());
  auto d1 = [&](int a, int i) { return b.foo[i + int64_t{no} * i] - b.fvv[a + int64_t{nv} * a]; };
  for (int s = 0; s < states; ++s) {
    const std::string part = out.substr(starts[s], starts[s + 1] - starts[s]);
    const Vec X(C.begin() + int64_t{s} * n1, C.begin() + int64_t{s + 1} * n1);
    // W = the doubles of H X; its second-order sum; T0 = (X . W) / D1.
    const Vec W = bf::oracle_sigma_block(sys, X, 1, 2);
    double want2 = 0.0;
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int bb = 0; bb < nv; ++bb)
          for (int a = 0; a < nv; ++a) {
            const double w = W[a + nv * (bb + int64_t{nv} * (i + int64_t{no} * j))];
            want2 += 0.25 * w * w / (d1(a, i) + d1(bb, j));
          }
    EXPECT_NEAR(numbers_after(part, " E2=")[0], want2, 1e-8) << "state " << s;
    Vec T(n1, 0.0);
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        double g = 0.0;
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c) g += W[a + nv * (c + int64_t{nv} * (i + int64_t{no} * k))] * X[c + nv * k];
        T[a + nv * i] = g / d1(a, i);
      }
    oracle::SparseState psi = oracle::excite(X.data(), 1, no, nv, oracle::reference_state(no));
    oracle::add_to(psi, oracle::excite(T.data(), 1, no, nv, psi));
    const double want = oracle::dot(psi, oracle::apply_normal_hamiltonian(sys.ints, no, psi)) / oracle::dot(psi, psi);
    const Vec tt = numbers_after(part, " TT="), gt = numbers_after(part, " GT="), t = numbers_after(part, " T=");
    const Vec en = numbers_after(part, " E=");  // E2 line first, then the iterations
    ASSERT_GE(en.size(), size_t(2));
    EXPECT_NEAR(en[1], want, 1e-8) << "state " << s;
    // Each step lowers the energy (the gradient steps are small here).
    for (size_t k = 2; k < en.size(); ++k) EXPECT_LE(en[k], en[k - 1] + 1e-12) << "state " << s << " step " << k;
    ASSERT_EQ(gt.size(), 2 * tt.size());
    for (size_t k = 0; k < tt.size(); ++k) {
      EXPECT_NEAR(tt[k], t[k] * t[k], 1e-8);
      EXPECT_NEAR(gt[2 * k], gt[2 * k + 1], 1e-8);
    }
  }
}

TEST_F(Ciss, NoStatesPrintsTheTitleOnlyAndTooManyStop) {
  const std::string out = testing_support::printed([&] { gen_s_ciss(kBlockNames, 2, 2, 0); });
  EXPECT_EQ(out, "\n CISS:\n");
  const std::string stop = testing_support::fatal_output([&] { gen_s_ciss(kBlockNames, 2, 2, 5); });
  EXPECT_NE(stop.find("CISS: 5 excited states asked for"), std::string::npos) << stop;
}

}  // namespace
}  // namespace kelvane::higher_test
