// The closed-shell amplitude equations with the whole Fock blocks: all three
// solvers equal one Jacobi step for diagonal blocks, the iterative and the
// direct solver agree on rotated blocks and leave a vanishing residual, the
// basis change is undone by its transpose, and a solver that runs out of
// steps says so in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/tests/amplitude_test_support.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

using amplitude_test::random_vector;

std::vector<double> pair_symmetric(int no, int nv, uint64_t seed) {
  std::vector<double> X = random_vector(int64_t{nv} * nv * no * no, seed);
  gk_r_amp_t2_symmetrize(X.data(), no, nv);
  return X;
}

// Rows: an orthogonal n x n matrix (eigenvectors of a random symmetric one).
std::vector<double> orthogonal(int n, uint64_t seed) {
  std::vector<double> A = random_vector(int64_t{n} * (n + 1) / 2, seed), U(int64_t{n} * n), e(n);
  la_eigen_symmetric(A.data(), U.data(), e.data(), n);
  return U;
}

// U^T diag(values) U, first index fastest; `mix` 0 gives the diagonal matrix.
std::vector<double> block(const std::vector<double>& values, double mix, uint64_t seed) {
  const int n = static_cast<int>(values.size());
  std::vector<double> U = orthogonal(n, seed), F(int64_t{n} * n, 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      double v = 0;
      for (int k = 0; k < n; ++k) v += U[k * n + a] * values[k] * U[k * n + b];
      F[a + n * b] = mix * v + (a == b ? (1 - mix) * values[a] : 0.0);
    }
  return F;
}

std::vector<double> spread(int n, double first, double step) {
  std::vector<double> v(n);
  for (int k = 0; k < n; ++k) v[k] = first + step * k;
  return v;
}

double max_difference(const std::vector<double>& x, const std::vector<double>& y) {
  double e = 0;
  for (size_t k = 0; k < x.size(); ++k) e = std::max(e, std::fabs(x[k] - y[k]));
  return e;
}

class AmplitudeSolvers : public ::testing::Test {
 protected:
  void SetUp() override { basis_test::ensure_runtime(); }
};

TEST_F(AmplitudeSolvers, DiagonalFockGivesTheJacobiStepForEverySolver) {
  struct Size {
    int no, nv;
  };
  for (Size s : {Size{1, 1}, Size{2, 3}, Size{4, 6}}) {
    const std::vector<double> Foo = block(spread(s.no, -2.0, 0.3), 0.0, 1), Fvv = block(spread(s.nv, 0.5, 0.4), 0.0, 2);
    const int64_t n = int64_t{s.nv} * s.nv * s.no * s.no;
    const std::vector<double> B = pair_symmetric(s.no, s.nv, 3);
    std::vector<double> jacobi(n, 0.0), solved(n, 5.0), divided(n, -5.0);  // garbage in the outputs
    gk_r_amp_t2_update(jacobi.data(), B.data(), Foo.data(), Fvv.data(), 0.0, s.no, s.nv);
    const std::string out = printed([&] {
      gk_r_amp_t2_solve(solved.data(), B.data(), Foo.data(), Fvv.data(), s.no, s.nv);
      gk_r_amp_t2_divide_fock(divided.data(), B.data(), Foo.data(), Fvv.data(), s.no, s.nv);
    });
    EXPECT_EQ(out, "");
    EXPECT_LT(max_difference(solved, jacobi), 1e-15);
    EXPECT_LT(max_difference(divided, jacobi), 1e-14);

    const std::vector<double> B1 = random_vector(int64_t{s.no} * s.nv, 4);
    std::vector<double> j1(B1.size(), 0.0), x1(B1.size(), 9.0);
    gk_r_amp_t1_update(j1.data(), B1.data(), Foo.data(), Fvv.data(), 0.0, s.no, s.nv);
    EXPECT_EQ(printed([&] { gk_r_amp_t1_solve(x1.data(), B1.data(), Foo.data(), Fvv.data(), s.no, s.nv); }), "");
    EXPECT_LT(max_difference(x1, j1), 1e-15);

    // Zero right-hand side: the first step stops with a zero solution.
    std::vector<double> zero(n, 0.0), z(n, 3.0);
    EXPECT_EQ(printed([&] { gk_r_amp_t2_solve(z.data(), zero.data(), Foo.data(), Fvv.data(), s.no, s.nv); }), "");
    EXPECT_EQ(z, zero);
  }
}

TEST_F(AmplitudeSolvers, RotatedFockIterativeAndDirectSolutionsAgree) {
  const int no = 3, nv = 5;
  const std::vector<double> Foo = block(spread(no, -1.5, 0.25), 0.3, 5), Fvv = block(spread(nv, 0.4, 0.35), 0.3, 6);
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> B = pair_symmetric(no, nv, 7);
  std::vector<double> solved(n), divided(n);
  EXPECT_EQ(printed([&] { gk_r_amp_t2_solve(solved.data(), B.data(), Foo.data(), Fvv.data(), no, nv); }), "");
  gk_r_amp_t2_divide_fock(divided.data(), B.data(), Foo.data(), Fvv.data(), no, nv);
  EXPECT_LT(max_difference(solved, divided), 1e-11);
  std::vector<double> residual = B;
  gk_r_ci_r2_fock(residual.data(), divided.data(), Foo.data(), Fvv.data(), 1.0, no, nv);
  EXPECT_LT(max_difference(residual, std::vector<double>(n, 0.0)), 1e-13);
  // Singles: B + A1 X = 0.
  const std::vector<double> B1 = random_vector(int64_t{no} * nv, 8);
  std::vector<double> x1(B1.size());
  EXPECT_EQ(printed([&] { gk_r_amp_t1_solve(x1.data(), B1.data(), Foo.data(), Fvv.data(), no, nv); }), "");
  std::vector<double> r1 = B1;
  gk_r_ci_r1_fock(r1.data(), x1.data(), Foo.data(), Fvv.data(), no, nv);
  EXPECT_LT(max_difference(r1, std::vector<double>(B1.size(), 0.0)), 1e-11);
}

TEST_F(AmplitudeSolvers, TransformRoundTripAndPairSymmetricResult) {
  const int no = 3, nv = 4;
  const std::vector<double> Uo = orthogonal(no, 9), Uv = orthogonal(nv, 10);
  const std::vector<double> X0 = pair_symmetric(no, nv, 11);
  std::vector<double> X = X0;
  gk_r_amp_t2_transform(X.data(), Uo.data(), Uv.data(), no, nv, 1);
  EXPECT_GT(max_difference(X, X0), 1e-3);
  gk_r_amp_t2_transform(X.data(), Uo.data(), Uv.data(), no, nv, -1);
  EXPECT_LT(max_difference(X, X0), 1e-14);
  // Blocks with first index above the second are ignored: a non-symmetric
  // input comes out pair-symmetric.
  std::vector<double> Y = random_vector(X0.size(), 12);
  gk_r_amp_t2_transform(Y.data(), Uo.data(), Uv.data(), no, nv, 1);
  std::vector<double> Ys = Y;
  gk_r_amp_t2_symmetrize(Ys.data(), no, nv);
  EXPECT_EQ(Y, Ys);
}

TEST_F(AmplitudeSolvers, RunningOutOfStepsPrintsOneWarning) {
  // Strongly rotated, widely spread virtual block: the diagonal
  // preconditioner is poor and 64 steps do not meet the threshold.
  const int no = 2, nv = 8;
  const std::vector<double> Foo = block(spread(no, -1.0, 0.1), 1.0, 13);
  const std::vector<double> Fvv = block({0.05, 0.1, 0.5, 2.0, 8.0, 20.0, 40.0, 80.0}, 1.0, 14);
  const std::vector<double> B = pair_symmetric(no, nv, 15);
  std::vector<double> T(B.size());
  const std::string out = printed([&] { gk_r_amp_t2_solve(T.data(), B.data(), Foo.data(), Fvv.data(), no, nv); });
  EXPECT_NE(out.find("warning: the doubles equations with the whole Fock blocks did not converge in 64 steps"),
            std::string::npos)
      << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

}  // namespace
}  // namespace kelvane
