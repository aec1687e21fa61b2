// The model-Hessian kernels: assembled matrices are symmetric, annihilate
// rigid translations and, for the rank-one forms, have the sum of the
// diagonal-block traces as their one non-zero eigenvalue.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/eigen.h"
#include "mm/hessian_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Dense 3n x 3n matrix from the blocks (1,1), (2,1), (2,2), ... of n atoms.
std::vector<double> assemble(const std::vector<std::vector<double>>& blocks, int n) {
  std::vector<double> M(9 * n * n, 0.0);
  const int N = 3 * n;
  int b = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j, ++b) {
      // Since b advances with j, it equals i * (i + 1) / 2 + j: the pair i = 2, j = 1 reads
      // blocks[4]. Three atoms need six blocks and four atoms need ten.
      const std::vector<double>& B = blocks[b];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          double v;
          if (i == j) {
            // A diagonal block holds only its lower triangle, packed by rows, so the larger index
            // must select the row: r = 0, c = 2 gives hi = 2, lo = 0 and element 3. Off-diagonal
            // blocks hold all nine values, with r running over the coordinates of atom i.
            const int hi = r > c ? r : c, lo = r > c ? c : r;
            v = B[hi * (hi + 1) / 2 + lo];
          } else {
            v = B[3 * r + c];
          }
          M[(3 * i + r) * N + 3 * j + c] = v;
          // The mirror write fills the upper triangle. Inside a diagonal block it only repeats
          // values, because (r, c) and (c, r) look up the same element.
          M[(3 * j + c) * N + 3 * i + r] = v;
        }
    }
  return M;
}

// Symmetric (by construction), zero block-row sums; returns the eigenvalues.
std::vector<double> check_hessian_kernels(const std::vector<double>& M, int n, double tol) {
  const int N = 3 * n;
  double scale = 0;
  for (double v : M) scale = std::max(scale, std::fabs(v));
  for (int r = 0; r < N; ++r)
    for (int t = 0; t < 3; ++t) {
      double sum = 0;
      // Summing column t over all atoms multiplies row r by a unit shift of the whole molecule
      // along axis t.
      for (int a = 0; a < n; ++a) sum += M[r * N + 3 * a + t];
      EXPECT_NEAR(sum, 0.0, tol * scale) << r << " " << t;
    }
  std::vector<double> P(N * (N + 1) / 2), V(N * N), e(N);
  for (int r = 0, p = 0; r < N; ++r)
    for (int c = 0; c <= r; ++c) P[p++] = M[r * N + c];
  // A function-local static is initialised once, so mem_hook runs before the first eigenvalue call
  // and is skipped on later ones; the comma expression just supplies the value true.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
  la_eigen_symmetric(P.data(), V.data(), e.data(), N);
  return e;
}

double diagonal_trace(const std::vector<double>& M, int n) {
  double t = 0;
  for (int r = 0; r < 3 * n; ++r) t += M[r * 3 * n + r];
  return t;
}

// A matrix c u u^T has the single non-zero eigenvalue c |u|^2, which is also its trace. Taking
// e.back() as that eigenvalue relies on the solver returning them in ascending order.
void expect_rank_one(const std::vector<double>& M, int n) {
  const std::vector<double> e = check_hessian_kernels(M, n, 1e-13);
  const double top = e.back();
  EXPECT_NEAR(top, diagonal_trace(M, n), 1e-12 * std::fabs(top));
  for (size_t k = 0; k + 1 < e.size(); ++k) EXPECT_NEAR(e[k], 0.0, 1e-12 * std::fabs(top));
}

const double X1[3] = {1.3, 0.2, -0.3}, X2[3] = {-0.4, 1.5, 0.6}, X3[3] = {0.1, -0.1, 0.05},
             X4[3] = {0.9, 1.2, 1.7};

TEST(ModelHessianKernels, BondBlock) {
  const double a[3] = {1, 2, 2}, b[3] = {0, 0, 0};
  double B[6];
  // The last two arguments are the exponent and the cut-off. The distance here is 3, so a weight
  // of 1 shows that a cut-off of 0 means no cut-off at all.
  EXPECT_EQ(mm0_build_hess_bond_block(B, a, b, 0.0, 0.0), 1.0);
  // Packed outer product of a - b = (1, 2, 2) with itself, not divided by r^2: xx = 1, yx = 2, yy
  // = 4, zx = 2, zy = 4, zz = 4.
  const double expected[6] = {1, 2, 4, 2, 4, 4};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(B[k], expected[k]);
  // The cut-off: zero at and beyond it, exp(-a r) well inside it.
  EXPECT_EQ(mm0_build_hess_bond_block(B, a, b, 1.0, 3.0), 0.0);
  EXPECT_EQ(mm0_build_hess_bond_block(B, a, b, 1.0, 2.9), 0.0);
  EXPECT_EQ(mm0_build_hess_bond_block(B, a, b, 1.0, 5.0), std::exp(-3.0));
  // At r = 3 a cut-off of 5 leaves the exponential untouched, while a cut-off of 4 already damps
  // it, so the weight must fall strictly between 0 and exp(-3).
  const double w = mm0_build_hess_bond_block(B, a, b, 1.0, 4.0);
  EXPECT_GT(w, 0.0);
  EXPECT_LT(w, std::exp(-3.0));
}

TEST(ModelHessianKernels, AngleOutOfPlaneAndTorsionAssembleToRankOne) {
  std::vector<std::vector<double>> h(10, std::vector<double>(9));
  mm0_build_hess_angle_blocks(h[0].data(), h[1].data(), h[2].data(), h[3].data(), h[4].data(),
                              h[5].data(), X1, X2, X3, 0.7, 0.9, 0.0, 9.0);
  // Only the first six blocks belong to the angle. The later kernels reuse h, so they have to
  // overwrite old blocks rather than add to them.
  expect_rank_one(assemble({h.begin(), h.begin() + 6}, 3), 3);
  mm0_build_hess_oop_blocks(h[0].data(), h[1].data(), h[2].data(), h[3].data(), h[4].data(),
                            h[5].data(), h[6].data(), h[7].data(), h[8].data(), h[9].data(), X1, X2,
                            X4, X3, 0.5, 0.6, 0.7, 0.0, 0.0, 0.0);
  expect_rank_one(assemble(h, 4), 4);
  mm0_build_hess_torsion_blocks(h[0].data(), h[1].data(), h[2].data(), h[3].data(), h[4].data(),
                                h[5].data(), h[6].data(), h[7].data(), h[8].data(), h[9].data(), X1,
                                X2, X3, X4, 0.5, 0.6, 0.7, 0.0, 0.0, 0.0);
  expect_rank_one(assemble(h, 4), 4);
}

TEST(ModelHessianKernels, LinearAngleUsesTheCurvatureOfTheCosine) {
  // X1, X3, X2 on a line: finite blocks, H11 = W (I - e e^T)/r1^2.
  const double a[3] = {2, 0, 0}, b[3] = {-1, 0, 0}, v[3] = {0, 0, 0};
  std::vector<std::vector<double>> h(6, std::vector<double>(9));
  mm0_build_hess_angle_blocks(h[0].data(), h[1].data(), h[2].data(), h[3].data(), h[4].data(),
                              h[5].data(), a, b, v, 0.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(h[0][0], 0.0, 1e-15);
  // Here e is the x axis, r1 = 2 and W = 1, so H11 is diag(0, 1/4, 1/4); packed elements 0, 2 and
  // 5 are its diagonal.
  EXPECT_NEAR(h[0][2], 0.25, 1e-15);
  EXPECT_NEAR(h[0][5], 0.25, 1e-15);
  // No rank-one check here: both directions perpendicular to the line contribute, so H11 alone
  // already has rank two.
  check_hessian_kernels(assemble(h, 3), 3, 1e-13);
  // A collinear torsion chain and a planar-perpendicular centre give zeros.
  std::vector<std::vector<double>> t(10, std::vector<double>(9));
  // Only c1, c3 and c4 share a line; c2 lies off it, so one straight angle is enough to require
  // zero blocks.
  const double c1[3] = {-1, 0, 0}, c2[3] = {2, 1, 0}, c3[3] = {0, 0, 0}, c4[3] = {1, 0, 0};
  mm0_build_hess_torsion_blocks(t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(),
                                t[5].data(), t[6].data(), t[7].data(), t[8].data(), t[9].data(), c1,
                                c2, c3, c4, 1, 1, 1, 0, 0, 0);
  for (const auto& blk : t)
    for (double x : blk) EXPECT_EQ(std::fabs(x), 0.0);
  const double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {0, 0, 1};
  mm0_build_hess_oop_blocks(t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(),
                            t[5].data(), t[6].data(), t[7].data(), t[8].data(), t[9].data(), p1, p2,
                            p3, v, 1, 1, 1, 0, 0, 0);
  for (const auto& blk : t)
    for (double x : blk) EXPECT_EQ(std::fabs(x), 0.0);
}

}  // namespace
}  // namespace kelvane
