// Hessian block adders with translational invariance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/hessian_add.h"

namespace kelvane {
namespace {

// Checks two routines that add second-derivative blocks into a packed lower-triangular Hessian for
// three atoms. The two-centre adder is compared with a dense 9x9 matrix built independently in
// reference(), over all 27 assignments of a, b and c to atoms, coincident ones included. Two
// smaller tests pin down the same-atom case and the pair adder by explicit formulas. Positions
// passed to the adders are offsets of an atom's x coordinate, 3 * atom, not atom numbers.
constexpr int kAtoms = 3;
constexpr int kN = 3 * kAtoms;

// Reads the packed triangle as a symmetric matrix: (2, 5) is swapped to (5, 2) and read from H[5 *
// 6 / 2 + 2] = H[17].
double full(const std::vector<double>& H, int i, int j) {
  return j <= i ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
}

std::vector<double> values21(double phase) {
  std::vector<double> v(21);
  for (int k = 0; k < 21; ++k) v[k] = std::sin(phase + 0.7 * k);
  return v;
}

// Reference: the full 9x9 second-derivative matrix of the term with the C
// blocks from translational invariance, folded onto the atoms a, b, c.
std::vector<double> reference(const std::vector<double>& v, int a, int b, int c) {
  // The 21 values are the lower triangle of AA (0-5), that of BB (6-11), then the full M by rows
  // (12-20), with B's axis as row and A's as column.
  double AA[3][3], BB[3][3], M[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      AA[i][j] = AA[j][i] = v[i * (i + 1) / 2 + j];
      BB[i][j] = BB[j][i] = v[6 + i * (i + 1) / 2 + j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = v[12 + 3 * i + j];
  // centre blocks G[u][v][i][j] = d2E/du_i dv_j, u, v in {A, B, C}
  double G[3][3][3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      G[0][0][i][j] = AA[i][j];
      G[1][1][i][j] = BB[i][j];
      G[1][0][i][j] = M[i][j];
      G[0][1][i][j] = M[j][i];
    }
  // Must run before the CC block below, which reads the G[0][2] and G[1][2] filled here as
  // transposes.
  for (int u = 0; u < 2; ++u)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) G[2][u][i][j] = G[u][2][j][i] = -(G[0][u][i][j] + G[1][u][i][j]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) G[2][2][i][j] = -(G[0][2][i][j] + G[1][2][i][j]);
  const int index[3] = {a, b, c};
  std::vector<double> F(kN * kN, 0.0);
  // Accumulates because coincident atoms send several blocks to the same place; with a == b == c
  // all nine land on one and cancel.
  for (int u = 0; u < 3; ++u)
    for (int w = 0; w < 3; ++w)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) F[(index[u] + i) * kN + index[w] + j] += G[u][w][i][j];
  return F;
}

TEST(HessianAdd, TwoCentreBlockMatchesTheFullMatrixForEveryAtomOrder) {
  const std::vector<double> v = values21(0.3);
  for (int a = 0; a < kAtoms; ++a)
    for (int b = 0; b < kAtoms; ++b)
      for (int c = 0; c < kAtoms; ++c) {
        // The nonzero start value shows that the adder adds to H instead of overwriting it.
        std::vector<double> H(kN * (kN + 1) / 2, 0.25);
        eri_hessian_add_two_centre_block(H.data(), v.data(), 3 * a, 3 * b, 3 * c);
        const std::vector<double> F = reference(v, 3 * a, 3 * b, 3 * c);
        for (int i = 0; i < kN; ++i) {
          for (int j = 0; j <= i; ++j) EXPECT_NEAR(full(H, i, j) - 0.25, F[i * kN + j], 1e-14) << a << b << c;
          // translational invariance: each row sums to zero over the atoms per axis
          for (int axis = 0; axis < 3; ++axis) {
            double s = 0;
            for (int atom = 0; atom < kAtoms; ++atom) s += full(H, i, 3 * atom + axis) - 0.25;
            EXPECT_NEAR(s, 0.0, 1e-14);
          }
        }
        if (a == b && b == c) {
          for (double x : H) EXPECT_NEAR(x, 0.25, 1e-15);  // all six steps cancel
        }
      }
}

TEST(HessianAdd, SameAtomPairEntersAsMPlusTranspose) {
  const std::vector<double> v = values21(1.1);
  std::vector<double> H(kN * (kN + 1) / 2, 0.0);
  eri_hessian_add_two_centre_block(H.data(), v.data(), 3, 3, 6);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      // M enters in both orders, so for i = 1, j = 0 the sum is v[1] + v[7] + v[15] + v[13].
      const double expected = v[i * (i + 1) / 2 + j] + v[6 + i * (i + 1) / 2 + j] + v[12 + 3 * i + j] + v[12 + 3 * j + i];
      EXPECT_NEAR(full(H, 3 + i, 3 + j), expected, 1e-14);
    }
}

TEST(HessianAdd, PairBlock) {
  const double block[6] = {1.0, 0.2, 2.0, -0.3, 0.4, 3.0};
  std::vector<double> H(kN * (kN + 1) / 2, 0.0);
  eri_hessian_add_pair_block(H.data(), block, 0, 6);
  const double B[3][3] = {{1.0, 0.2, -0.3}, {0.2, 2.0, 0.4}, {-0.3, 0.4, 3.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(full(H, i, j), B[i][j]);
      EXPECT_EQ(full(H, 6 + i, 6 + j), B[i][j]);
      EXPECT_EQ(full(H, 6 + i, j), -B[i][j]);
      // Atom 1 lies between the two offsets, so its block with atom 0 must stay untouched.
      EXPECT_EQ(full(H, 3 + i, j), 0.0);
    }
}

}  // namespace
}  // namespace kelvane
