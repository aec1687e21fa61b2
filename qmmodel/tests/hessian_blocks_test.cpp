// The 3 x 3 block adders of the packed Hessian: diagonal cases, transposed
// forms, scaled forms, and zero row sums of two- and three-body terms.
#include <gtest/gtest.h>

#include <vector>

#include "qmmodel/hessian_blocks.h"

namespace kelvane {
namespace {

constexpr int kAtoms = 4, kDim = 3 * kAtoms, kPacked = kDim * (kDim + 1) / 2;

double full_hessian_blocks(const std::vector<double>& H, int r, int c) {
  return r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
}

TEST(QmHessianBlocks, DiagonalTransposedAndScaledForms) {
  const double M[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, MT[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  const double S[6] = {1, 2, 3, 4, 5, 6};
  std::vector<double> H(kPacked, 0.0);
  qm_hessian_add_block(H.data(), M, 1, 1);
  EXPECT_EQ(full_hessian_blocks(H, 3, 3), 2.0);
  EXPECT_EQ(full_hessian_blocks(H, 4, 3), 2.0 + 4.0);
  H.assign(kPacked, 0.0);
  qm_hessian_add_sym_block(H.data(), S, 2, 2);
  EXPECT_EQ(full_hessian_blocks(H, 6, 6), 1.0);
  EXPECT_EQ(full_hessian_blocks(H, 8, 7), 5.0);
  std::vector<double> A(kPacked, 0.0), B(kPacked, 0.0), C(kPacked, 0.0), D(kPacked, 0.0);
  qm_hessian_add_block(A.data(), M, 3, 1);
  qm_hessian_add_block(B.data(), MT, 1, 3);
  qm_hessian_add_scaled_block(C.data(), M, 1.0, 3, 1);
  EXPECT_EQ(A, B);
  EXPECT_EQ(A, C);
  // rows of b (1), columns of a (3) hold M.
  EXPECT_EQ(full_hessian_blocks(A, 3 + 0, 9 + 1), M[1]);
  qm_hessian_add_sym_block(D.data(), S, 3, 0);
  std::vector<double> E(kPacked, 0.0);
  qm_hessian_add_scaled_sym_block(E.data(), S, 1.0, 3, 0);
  EXPECT_EQ(D, E);
  std::vector<double> F(kPacked, 0.0);
  qm_hessian_add_half_block(F.data(), M, 3, 1);
  qm_hessian_add_half_block(F.data(), M, 3, 1);
  qm_hessian_sub_block(F.data(), M, 3, 1);
  qm_hessian_add_half_sym_block(F.data(), S, 0, 0);
  qm_hessian_sub_half_sym_block(F.data(), S, 0, 0);
  qm_hessian_add_half_block(F.data(), M, 2, 2);
  qm_hessian_sub_half_block(F.data(), M, 2, 2);
  for (double x : F) EXPECT_EQ(x, 0.0);
}

TEST(QmHessianBlocks, TermRowsSumToZero) {
  const double S[6] = {1.5, -0.2, 2.0, 0.3, 0.7, -1.1}, S2[6] = {0.4, 0.1, -0.6, 0.9, 0.2, 1.3};
  const double M[9] = {0.2, -0.5, 1.1, 0.7, 0.3, -0.9, 0.4, 0.6, -0.1};
  std::vector<double> H(kPacked, 0.0);
  // Two-body term of atoms p = 2, q = 0.
  qm_hessian_add_sym_block(H.data(), S, 2, 2);
  qm_hessian_add_sym_block(H.data(), S, 0, 0);
  qm_hessian_sub_sym_block(H.data(), S, 2, 0);
  // Three-body term, apex A = 1, P = 3, Q = 0, weight 1/2.
  const int A = 1, P = 3, Q = 0;
  qm_hessian_add_half_sym_block(H.data(), S, P, P);
  qm_hessian_add_half_sym_block(H.data(), S2, Q, Q);
  qm_hessian_sub_half_sym_block(H.data(), S, P, A);
  qm_hessian_sub_half_sym_block(H.data(), S2, Q, A);
  qm_hessian_add_half_block(H.data(), M, P, Q);
  qm_hessian_sub_half_block(H.data(), M, P, A);
  qm_hessian_sub_half_block(H.data(), M, A, Q);
  double sum[6];
  for (int k = 0; k < 6; ++k) sum[k] = 0.5 * (S[k] + S2[k]);
  qm_hessian_add_sym_block(H.data(), sum, A, A);
  qm_hessian_add_half_block(H.data(), M, A, A);
  // Every row summed over the x (y, z) coordinates of all atoms is zero.
  for (int r = 0; r < kDim; ++r)
    for (int c = 0; c < 3; ++c) {
      double s = 0.0;
      for (int atom = 0; atom < kAtoms; ++atom) s += full_hessian_blocks(H, r, 3 * atom + c);
      EXPECT_NEAR(s, 0.0, 1e-14) << r << " " << c;
    }
}

}  // namespace
}  // namespace kelvane
