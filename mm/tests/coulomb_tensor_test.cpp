// Coulomb tensors of point multipoles: the straight-line tensor against a
// plain level-by-level Hermite recursion and against central differences of
// the order below, the solid-harmonic blocks against closed forms, their
// symmetry under swapping the sites, their derivative blocks, and the
// contractions against their loop form.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mm/coulomb_tensor.h"

namespace kelvane {
namespace {

// d^a d^b d^c (1/r) by the recursion with every level kept apart.
std::vector<double> reference_tensor(const double* R, int n) {
  // R must not be zero, since r2 is a divisor below, and n must stay at or under 8: the 729 = 9^3
  // entries give each axis the degrees 0 to 8.
  const double r2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  // level[k][a + 9b + 81c]
  std::vector<std::vector<double>> level(n + 1, std::vector<double>(729, 0.0));
  for (int k = 0; k <= n; ++k) {
    double d = 1.0 / std::sqrt(r2);
    // The seed of level k is (-1)^k (2k-1)!! / r^(2k+1). With r2 = 4 the first three are 1/2, -1/8
    // and 3/32.
    for (int j = 1; j <= k; ++j) d *= -(2.0 * j - 1.0) / r2;
    level[k][0] = d;
  }
  // Level k reads level k + 1 only, so the walk goes down from n - 1. Level k is filled to degree
  // n - k, which is just enough for the next one; level n needs no more than its seed.
  for (int k = n - 1; k >= 0; --k)
    for (int m = 1; m <= n - k; ++m)
      for (int c = 0; c <= m; ++c)
        for (int b = 0; b <= m - c; ++b) {
          const int a = m - b - c;
          const int at = a + 9 * b + 81 * c;
          const std::vector<double>& up = level[k + 1];
          double v;
          // One power is taken off the first axis that has one, and the second term appears only
          // from power 2 on. Without that guard the index would run into a neighbouring row or
          // below zero. Example: a = 2, b = c = 0 gives x up[1] + up[0].
          if (a > 0) v = R[0] * up[at - 1] + (a > 1 ? (a - 1) * up[at - 2] : 0.0);
          else if (b > 0) v = R[1] * up[at - 9] + (b > 1 ? (b - 1) * up[at - 18] : 0.0);
          else v = R[2] * up[at - 81] + (c > 1 ? (c - 1) * up[at - 162] : 0.0);
          level[k][at] = v;
        }
  // Level 0 holds the plain derivatives of 1/r; the higher levels are only intermediates.
  return level[0];
}

std::vector<double> tensor(const double* R, int n) {
  // Nine radial values cover orders 0 to 8, the same limit on n as the 9-per-axis table.
  double D[9];
  mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], n);
  std::vector<double> T(729, 0.0);
  mm0_build_coulomb_tensor(T.data(), D, R, n);
  return T;
}

TEST(CoulombTensor, RadialDerivatives) {
  double D[4];
  // The second argument is r squared, so 4.0 means r = 2 and the third value is 3/2^5 = 3/32.
  mm0_coulomb_radial_derivatives(D, 4.0, 3);
  EXPECT_DOUBLE_EQ(D[0], 0.5);
  EXPECT_DOUBLE_EQ(D[1], -1.0 / 8.0);
  EXPECT_DOUBLE_EQ(D[2], 3.0 / 32.0);
  EXPECT_DOUBLE_EQ(D[3], -15.0 / 128.0);
}

TEST(CoulombTensor, MatchesLoopRecursionAndStridedForm) {
  const double R[3] = {0.7, -1.1, 1.9};
  for (int n = 0; n <= 8; ++n) {
    const std::vector<double> ref = reference_tensor(R, n);
    const std::vector<double> T = tensor(R, n);
    double D[9];
    mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], n);
    // Stride 11 differs from the fixed 9, so an index step that ignored the stride argument would
    // put values in the wrong place. The same entry sits at a + 9b + 81c in T and at a + 11b +
    // 121c in S.
    std::vector<double> S(11 * 11 * 11, 0.0);
    mm0_build_coulomb_tensor_strided(S.data(), D, R, 11, n);
    for (int c = 0; c <= n; ++c)
      for (int b = 0; b + c <= n; ++b)
        for (int a = 0; a + b + c <= n; ++a) {
          const double v = ref[a + 9 * b + 81 * c];
          // The tolerance is relative, with a floor of 1e-16 for entries close to zero.
          EXPECT_NEAR(T[a + 9 * b + 81 * c], v, 1e-13 * (std::fabs(v) + 1e-3)) << n << a << b << c;
          EXPECT_NEAR(S[a + 11 * b + 121 * c], v, 1e-13 * (std::fabs(v) + 1e-3));
        }
  }
}

TEST(CoulombTensor, EachOrderIsTheDerivativeOfTheOrderBelow) {
  const double R[3] = {1.3, 0.4, -0.9};
  const double h = 1e-5;
  for (int n = 1; n <= 8; ++n) {
    const std::vector<double> T = tensor(R, n);
    for (int axis = 0; axis < 3; ++axis) {
      double Rp[3] = {R[0], R[1], R[2]}, Rm[3] = {R[0], R[1], R[2]};
      Rp[axis] += h;
      Rm[axis] -= h;
      const std::vector<double> P = tensor(Rp, n - 1), M = tensor(Rm, n - 1);
      // Raising the power along an axis by one moves the index by this step. For n = 2 along y
      // with b = c = 0, T[1 + 9] is compared with the y difference of entry 1.
      const int step = axis == 0 ? 1 : (axis == 1 ? 9 : 81);
      for (int c = 0; c < n; ++c)
        for (int b = 0; b + c < n; ++b) {
          // Only entries of total degree exactly n - 1 are visited, so each comparison lands in
          // the top degree of T.
          const int a = n - 1 - b - c;
          const int at = a + 9 * b + 81 * c;
          const double fd = (P[at] - M[at]) / (2.0 * h);
          EXPECT_NEAR(T[at + step], fd, 1e-7 * (std::fabs(fd) + 1.0)) << n << " " << axis;
        }
    }
  }
}

TEST(CoulombTensor, SolidHarmonicBlocksAlongZ) {
  const double Z = 1.7, R[3] = {0.0, 0.0, Z};
  double out[9 * 10 + 4];
  mm0_build_multipole_interaction_sh(out, R, 0, 1, 0);
  // The sign is positive because the derivative for the second site acts on -R; sqrt(3) is the
  // scale of the degree-1 harmonics.
  EXPECT_NEAR(out[0], std::sqrt(3.0) / (Z * Z), 1e-15);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 0.0);
  mm0_build_multipole_interaction_sh(out, R, 1, 1, 0);
  const double z3 = Z * Z * Z;
  for (int i = 0; i < 9; ++i) {
    // Components run z, x, y, so entry 0 is zz and entries 4 and 8 are xx and yy. The two sqrt(3)
    // factors turn -2/z^3 into -6/z^3 and 1/z^3 into 3/z^3.
    const double expect = i == 0 ? -6.0 / z3 : (i == 4 || i == 8 ? 3.0 / z3 : 0.0);
    EXPECT_NEAR(out[i], expect, 1e-14) << i;
  }
  // l1 = l2 = 0: 1/r, then its gradient; nothing written beyond four blocks.
  const double S[3] = {0.3, -0.4, 1.2};
  // The fill value marks untouched entries. S has length sqrt(0.09 + 0.16 + 1.44) = 1.3.
  for (double& v : out) v = 99.0;
  mm0_build_multipole_interaction_sh(out, S, 0, 0, 1);
  EXPECT_NEAR(out[0], 1.0 / 1.3, 1e-15);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[1 + k], -S[k] / std::pow(1.3, 3), 1e-15);
  EXPECT_EQ(out[4], 99.0);
}

// S_lm(R) from the closed polynomials of the component list.
void solid_harmonics(double* s, const double* R, int l) {
  // The scaling makes the squares of one degree sum to (2l + 1) r^(2l): on the z axis l = 2 leaves
  // only sqrt(5) z^2. Degree 3 takes the default branch, so s needs room for seven values there.
  const double x = R[0], y = R[1], z = R[2];
  switch (l) {
    case 0: s[0] = 1.0; break;
    case 1: s[0] = std::sqrt(3.0) * z, s[1] = std::sqrt(3.0) * x, s[2] = std::sqrt(3.0) * y; break;
    case 2:
      s[0] = std::sqrt(5.0) * (z * z - (x * x + y * y) / 2.0);
      s[1] = std::sqrt(15.0) * x * z;
      s[2] = std::sqrt(15.0) * y * z;
      s[3] = std::sqrt(15.0) / 2.0 * (x * x - y * y);
      s[4] = std::sqrt(15.0) * x * y;
      break;
    default:
      s[0] = std::sqrt(7.0) * (z * z * z - 1.5 * (x * x * z + y * y * z));
      s[1] = std::sqrt(21.0 / 8.0) * (4 * x * z * z - x * x * x - x * y * y);
      s[2] = std::sqrt(21.0 / 8.0) * (4 * y * z * z - x * x * y - y * y * y);
      s[3] = std::sqrt(105.0) / 2.0 * (x * x * z - y * y * z);
      s[4] = std::sqrt(105.0) * x * y * z;
      s[5] = std::sqrt(35.0 / 8.0) * (x * x * x - 3 * x * y * y);
      s[6] = std::sqrt(35.0 / 8.0) * (3 * x * x * y - y * y * y);
  }
}

TEST(CoulombTensor, ChargeBlocksAreHarmonicsOverPowers) {
  // For a harmonic S of degree l: S(d/dR)(1/r) = (-1)^l (2l-1)!! S(R)/r^(2l+1),
  // so the charge row (l1 = 0) is (2l-1)!! S(R)/r^(2l+1), and by the swap
  // symmetry the charge column the same with (-1)^l.
  const double R[3] = {0.8, -0.5, 1.1};
  const double r = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
  for (int l = 0; l <= 3; ++l) {
    double s[7], out[7];
    solid_harmonics(s, R, l);
    // This is (2l-1)!! for l = 0 to 3: 1, 1, 3, 15.
    const double dfact = l <= 1 ? 1.0 : (l == 2 ? 3.0 : 15.0);
    mm0_build_multipole_interaction_sh(out, R, 0, l, 0);
    for (int m = 0; m < 2 * l + 1; ++m)
      EXPECT_NEAR(out[m], dfact * s[m] / std::pow(r, 2 * l + 1), 1e-13) << l << m;
    mm0_build_multipole_interaction_sh(out, R, l, 0, 0);
    for (int m = 0; m < 2 * l + 1; ++m)
      EXPECT_NEAR(out[m], (l & 1 ? -1.0 : 1.0) * dfact * s[m] / std::pow(r, 2 * l + 1), 1e-13);
  }
}

TEST(CoulombTensor, SwappingSitesTransposesAndDerivativeBlocks) {
  const double R[3] = {0.9, 1.2, -0.7}, N[3] = {-0.9, -1.2, 0.7};
  const double h = 1e-5;
  for (int l1 = 0; l1 <= 3; ++l1)
    for (int l2 = 0; l2 <= 3; ++l2) {
      const int n1 = 2 * l1 + 1, n2 = 2 * l2 + 1, size = n1 * n2;
      // Ten blocks: the value, three first derivatives and six second derivatives. The swapped
      // block b needs the value alone.
      std::vector<double> a(10 * size), b(size);
      mm0_build_multipole_interaction_sh(a.data(), R, l1, l2, 2);
      // Swapping the sites reverses the vector, hence N = -R with l1 and l2 exchanged. Both blocks
      // store the first site's index fastest, so the comparison reads b transposed.
      mm0_build_multipole_interaction_sh(b.data(), N, l2, l1, 0);
      for (int m1 = 0; m1 < n1; ++m1)
        for (int m2 = 0; m2 < n2; ++m2)
          EXPECT_NEAR(a[m1 + n1 * m2], b[m2 + n2 * m1], 1e-13);
      // First derivatives from block 0, second (xx, xy, yy, xz, yz, zz)
      // from the first-derivative blocks.
      const int pair[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
      for (int axis = 0; axis < 3; ++axis) {
        double Rp[3] = {R[0], R[1], R[2]}, Rm[3] = {R[0], R[1], R[2]};
        Rp[axis] += h;
        Rm[axis] -= h;
        std::vector<double> p(4 * size), m(4 * size);
        mm0_build_multipole_interaction_sh(p.data(), Rp, l1, l2, 1);
        mm0_build_multipole_interaction_sh(m.data(), Rm, l1, l2, 1);
        for (int k = 0; k < size; ++k)
          EXPECT_NEAR(a[(1 + axis) * size + k], (p[k] - m[k]) / (2 * h), 1e-7 * (std::fabs(p[k]) + 1.0));
        for (int q = 0; q < 6; ++q) {
          // Each second derivative is tested once, by differencing the first derivative along
          // pair[q][0] over the axis pair[q][1]. The x axis covers xx, y covers xy and yy, and z
          // covers xz, yz and zz.
          if (pair[q][1] != axis) continue;
          const double* pp = p.data() + (1 + pair[q][0]) * size;
          const double* mm = m.data() + (1 + pair[q][0]) * size;
          for (int k = 0; k < size; ++k) {
            const double fd = (pp[k] - mm[k]) / (2 * h);
            EXPECT_NEAR(a[(4 + q) * size + k], fd, 1e-7 * (std::fabs(fd) + 1.0));
          }
        }
      }
    }
}

TEST(CoulombTensor, CartesianBlocksAndContractions) {
  const double R[3] = {-0.6, 1.4, 0.5};
  // Order 8 is enough for every contraction below, whose highest combined degree is 4 + 3 = 7.
  const std::vector<double> T = tensor(R, 8);
  // A Cartesian block applied to a multipole equals the contraction.
  double M[20];
  // Magnitudes all differ and signs alternate (0.1, -0.2, 0.3, ...), so exchanged components do
  // not cancel out unnoticed. Twenty entries hold degrees 0 to 3.
  for (int j = 0; j < 20; ++j) M[j] = 0.1 * (j + 1) * (j % 2 ? -1.0 : 1.0);
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; b <= 3; ++b) {
      // The number of Cartesian components up to degree a, for example 3 * 4 * 5 / 6 = 10 for a =
      // 2.
      const int na = (a + 1) * (a + 2) * (a + 3) / 6, nb = (b + 1) * (b + 2) * (b + 3) / 6;
      std::vector<double> block(10 * na * nb);
      // Derivative blocks are requested too, hence the factor 10 in the size, but only the leading
      // na * nb block enters the sum.
      mm0_build_multipole_interaction_cart(block.data(), R, a, b, 2);
      std::vector<double> field(na, 0.0);
      mm0_contract_coulomb_tensor(field.data(), T.data(), M, a, b, 1);
      for (int i = 0; i < na; ++i) {
        double s = 0.0;
        for (int j = 0; j < nb; ++j) s += block[i + na * j] * M[j];
        EXPECT_NEAR(field[i], s, 1e-12 * (std::fabs(s) + 1.0));
      }
    }
  for (int lf = 0; lf <= 4; ++lf)
    for (int lm = 0; lm <= 3; ++lm)
      for (int sign : {1, -1}) {
        // Degree 4 needs 35 entries. Both arrays start at zero and are compared in full even for
        // smaller lf, so a nonzero value written past the end by just one form shows up.
        double x[35] = {}, y[35] = {};
        mm0_contract_coulomb_tensor(x, T.data(), M, lf, lm, sign);
        mm0_contract_coulomb_tensor_any(y, T.data(), M, lf, lm, sign, 0);
        for (int i = 0; i < 35; ++i) EXPECT_NEAR(x[i], y[i], 1e-12 * (std::fabs(y[i]) + 1.0));
      }
  // lm = 0: M_0 T(c_i), with sign -1 (-1)^deg(i) M_0 T(c_i).
  double plus[4] = {}, minus[4] = {};
  const double q = 2.5;
  mm0_contract_coulomb_tensor(plus, T.data(), &q, 1, 0, 1);
  mm0_contract_coulomb_tensor(minus, T.data(), &q, 1, 0, -1);
  EXPECT_EQ(plus[0], q * T[0]);
  // Components run 1, x, y, z, so entry 2 is y, which is T[9] in the 9-per-axis layout.
  EXPECT_EQ(plus[2], q * T[9]);
  EXPECT_EQ(minus[2], -q * T[9]);
  double e[4] = {1, 2, 3, 4};
  // Up to degree 1, the constant keeps its sign and the three linear components flip.
  mm0_negate_odd_degrees(e, 1);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_EQ(e[3], -4.0);
}

}  // namespace
}  // namespace kelvane
