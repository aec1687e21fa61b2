// CIS+SD: with one state it is CISD of the ground state (oracle), the pair
// kernels and the explicit triples give the same roots, with two electrons
// three states are the lowest full-CI roots (the blocks then span one
// space and the overlap is singular), and the scratch records go; the
// canonical orthogonalisation against a Cholesky solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cissd.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::higher_test {
namespace {

// The values of the last " E:" line.
Vec last_roots(const std::string& out, int ne) {
  const size_t at = out.rfind(" E:\n");
  return at == std::string::npos ? Vec{} : list_after(out, " E:", ne, at);
}

using DriverCissd = void (*)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t);

std::string run_cissd(DriverCissd driver, const MoBlockSet& b, int ne, int ie, double* energy) {
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { driver(kBlockNames, energy, b.no, b.nv, ne, ie); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  for (const char* r : {"tmp_X", "tmp_Y", "tmp_Z"}) EXPECT_FALSE(rec_exists(r)) << r;
  return out;
}

class CisSd : public StoreTest {};

TEST_F(CisSd, OneStateIsTheGroundStateCisd) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 41), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const double want = oracle_roots(sys, 2)[0];
  for (DriverCissd d : {gen_s_cissd, gen_s_cissd_n8}) {
    double energy = NAN;
    const Vec e = last_roots(run_cissd(d, b, 1, 0, &energy), 1);
    ASSERT_EQ(e.size(), size_t(1));
    EXPECT_NEAR(e[0], want, 1e-8);
    EXPECT_NEAR(energy, e[0], 1e-8);
  }
}

TEST_F(CisSd, PairKernelsAndExplicitTriplesAgree) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 43), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double e1 = NAN, e2 = NAN;
  const Vec pairs = last_roots(run_cissd(gen_s_cissd, b, 3, 2, &e1), 3);
  const Vec whole = last_roots(run_cissd(gen_s_cissd_n8, b, 3, 2, &e2), 3);
  ASSERT_EQ(pairs.size(), size_t(3));
  ASSERT_EQ(whole.size(), size_t(3));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pairs[k], whole[k], 1e-9) << k;
  EXPECT_NEAR(e1, e2, 1e-9);
  EXPECT_NEAR(e1, pairs[2], 1e-8);
}

TEST_F(CisSd, TwoElectronsGiveTheLowestFullCiRoots) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({1, 1, 2, 2}, 7), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const Vec fci = oracle_roots(sys, 2);
  for (DriverCissd d : {gen_s_cissd, gen_s_cissd_n8}) {
    double energy = NAN;
    const Vec e = last_roots(run_cissd(d, b, 3, 0, &energy), 3);
    ASSERT_EQ(e.size(), size_t(3));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], fci[k], 1e-8) << k;
  }
}

// One state at a time: state 0 is CISD of the ground state, the first
// " E:" of state k is its zeroth-order (CIS) energy, the stored energy is
// that of state IE, and the excited states lie above the ground state.
TEST_F(CisSd, OneStateAtATime) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 41), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int n1 = b.no * b.nv;
  Vec A(int64_t{n1} * (n1 + 1) / 2), C(int64_t{n1} * n1), w(n1);
  gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), b.no, b.nv);
  la_eigen_symmetric(A.data(), C.data(), w.data(), n1);
  double energy = NAN;
  const std::string out = run_cissd(gen_s_cissd1, b, 3, 1, &energy);
  const Vec states = numbers_after(out, ": E=");
  ASSERT_EQ(states.size(), size_t(3)) << out;
  EXPECT_NEAR(states[0], oracle_roots(sys, 2)[0], 1e-8);
  EXPECT_NEAR(energy, states[1], 1e-9);
  for (int k = 1; k < 3; ++k) {
    const size_t at = out.find(" state " + std::string(k < 10 ? " " : "") + std::to_string(k - 1) + ":");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(list_after(out, " E:", 1, at)[0], w[k - 1], 1e-8) << k;
    EXPECT_GT(states[k], states[0]);
  }
}

TEST_F(CisSd, RequestsOutsideTheModelStop) {
  double energy = NAN;
  const std::string many = testing_support::fatal_output([&] { gen_s_cissd(kBlockNames, &energy, 2, 2, 6, 0); });
  EXPECT_NE(many.find("CISSD: 6 states asked for"), std::string::npos) << many;
  const std::string state = testing_support::fatal_output([&] { gen_s_cissd_n8(kBlockNames, &energy, 2, 2, 2, 2); });
  EXPECT_NE(state.find("CISSD_N8: the selected state 2 is not among the 2 states"), std::string::npos) << state;
  EXPECT_TRUE(std::isnan(energy));
}

// Random positive definite S and symmetric H of order 5: the roots equal
// those of L^-1 H L^-T (S = L L^T); the eigenvectors are S-normalised; a
// basis with one vector twice keeps 5 directions and the same roots.
TEST_F(CisSd, CanonicalOrthogonalisationCholeskyAndADuplicatedVector) {
  const int n = 5;
  const Vec B = bf::random_values(n * n, 3, 1.0), Hd = bf::random_values(n * n, 4, 1.0);
  // S = B B^T + I, H symmetric, dense column-major.
  Vec S(n * n, 0.0), H(n * n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      for (int k = 0; k < n; ++k) S[r + n * c] += B[r + n * k] * B[c + n * k];
      S[r + n * c] += r == c ? 1.0 : 0.0;
      H[r + n * c] = Hd[r + n * c] + Hd[c + n * r];
    }
  auto packed = [](const Vec& M, int m) {
    Vec p;
    for (int r = 0; r < m; ++r)
      for (int c = 0; c <= r; ++c) p.push_back(M[r + m * c]);
    return p;
  };
  // Cholesky S = L L^T, then M = L^-1 H L^-T.
  Vec L(n * n, 0.0);
  for (int j = 0; j < n; ++j) {
    double d = S[j + n * j];
    for (int k = 0; k < j; ++k) d -= L[j + n * k] * L[j + n * k];
    L[j + n * j] = std::sqrt(d);
    for (int i = j + 1; i < n; ++i) {
      double s = S[i + n * j];
      for (int k = 0; k < j; ++k) s -= L[i + n * k] * L[j + n * k];
      L[i + n * j] = s / L[j + n * j];
    }
  }
  auto solve_lower = [&](Vec M) {  // L^-1 M, column by column
    for (int c = 0; c < n; ++c)
      for (int i = 0; i < n; ++i) {
        double s = M[i + n * c];
        for (int k = 0; k < i; ++k) s -= L[i + n * k] * M[k + n * c];
        M[i + n * c] = s / L[i + n * i];
      }
    return M;
  };
  Vec M = solve_lower(H), Mt(n * n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) Mt[r + n * c] = M[c + n * r];
  const Vec want = eigenvalues(solve_lower(Mt), n);

  Vec V(n * n), e(n), work(2 * n * n);
  ASSERT_EQ(gen_canonical_orthogonalise(packed(S, n).data(), packed(H, n).data(), V.data(), e.data(), n, work.data()),
            n);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(e[k], want[k], 1e-10) << k;
    double norm = 0.0;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) norm += V[k * n + r] * S[r + n * c] * V[k * n + c];
    EXPECT_NEAR(norm, 1.0, 1e-10) << k;
  }

  // Basis vector 2 once more at the end.
  const int m = n + 1;
  auto widened = [&](const Vec& A) {
    Vec W(m * m);
    auto src = [&](int q) { return q == n ? 2 : q; };
    for (int r = 0; r < m; ++r)
      for (int c = 0; c < m; ++c) W[r + m * c] = A[src(r) + n * src(c)];
    return W;
  };
  Vec V2(m * m), e2(m), work2(2 * m * m);
  EXPECT_EQ(gen_canonical_orthogonalise(packed(widened(S), m).data(), packed(widened(H), m).data(), V2.data(),
                                        e2.data(), m, work2.data()),
            n);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(e2[k], want[k], 1e-9) << k;
}

}  // namespace
}  // namespace kelvane::higher_test
