/*
 * Checks the one-dimensional overlap, kinetic and Gaussian-moment recurrences against closed forms
 * or directly written formulas. A test puts the start value in entry 0, runs the routine and reads
 * entry (i, j) of a block at i + 23 * j, with derivative blocks following at multiples of
 * kOverlap1DBlock. The kinetic routine works from an overlap table that must be filled first.
 * Sentinel values left in a buffer show how far a call writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "closed_forms.h"
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {
namespace {

constexpr double kSentinelOverlap1d = -555.5;

using closed_forms::overlap_exact;

struct PairOverlap1d {
  double a, b, A, B;
};

TEST(Overlap1D, ClosedFormAndCentreDerivatives) {
  for (const PairOverlap1d& q : {PairOverlap1d{0.9, 1.6, 0.25, -0.8}, PairOverlap1d{3.0, 0.2, -1.0, 0.4}, PairOverlap1d{1.1, 1.1, 0.3, 0.3}}) {
    const int imax = 8, jmax = 9;
    std::vector<double> tab(3 * kOverlap1DBlock, kSentinelOverlap1d);
    const double c = 0.75;  // arbitrary start value
    tab[0] = c;
    prim_overlap_1d_table(tab.data(), q.a, q.b, q.A - q.B, imax, jmax, 2);
    // The table scales with its start value, so c / K turns the closed form into the expected
    // entry. K stays at the unmoved centres, which keeps the change of the Gaussian prefactor
    // inside the differences below.
    const double K = overlap_exact(0, 0, q.a, q.b, q.A, q.B);
    const double h = 1e-4;
    for (int j = 0; j <= jmax; ++j)
      for (int i = 0; i <= imax + 2; ++i) {
        const double ref = c / K * overlap_exact(i, j, q.a, q.b, q.A, q.B);
        EXPECT_NEAR(tab[i + 23 * j], ref, 1e-12 * (1 + std::fabs(ref))) << i << " " << j;
        // Each derivative order uses up one first index: values reach imax + 2 = 10, first
        // derivatives 9, second derivatives 8.
        if (i <= imax + 1) {
          const double d1 = c / K * (overlap_exact(i, j, q.a, q.b, q.A + h, q.B) - overlap_exact(i, j, q.a, q.b, q.A - h, q.B)) / (2 * h);
          EXPECT_NEAR(tab[kOverlap1DBlock + i + 23 * j], d1, 1e-7 * (1 + std::fabs(d1))) << i << " " << j;
        }
        if (i <= imax) {
          const double d2 = c / K *
                            (overlap_exact(i, j, q.a, q.b, q.A + h, q.B) - 2 * overlap_exact(i, j, q.a, q.b, q.A, q.B) +
                             overlap_exact(i, j, q.a, q.b, q.A - h, q.B)) / (h * h);
          // The tolerance is wider because the second difference divides by h * h = 1e-8, which
          // magnifies rounding in the overlaps.
          EXPECT_NEAR(tab[2 * kOverlap1DBlock + i + 23 * j], d2, 2e-5 * (1 + std::fabs(d2))) << i << " " << j;
        }
      }
    // nothing beyond the formed ranges
    EXPECT_EQ(tab[imax + 3], kSentinelOverlap1d);
    // Probed at i = 1 because (0, jmax + 1) may be written: the smallest call below fills (0, 1)
    // with jmax = 0.
    EXPECT_EQ(tab[23 * (jmax + 1) + 1], kSentinelOverlap1d);
    EXPECT_EQ(tab[kOverlap1DBlock + imax + 2], kSentinelOverlap1d);
    EXPECT_EQ(tab[2 * kOverlap1DBlock + imax + 1], kSentinelOverlap1d);
    // extra adds first indices only: block 0 unchanged for i <= imax
    std::vector<double> plain(kOverlap1DBlock, kSentinelOverlap1d);
    plain[0] = c;
    prim_overlap_1d_table(plain.data(), q.a, q.b, q.A - q.B, imax, jmax, 0);
    for (int j = 0; j <= jmax; ++j)
      for (int i = 0; i <= imax; ++i) EXPECT_EQ(plain[i + 23 * j], tab[i + 23 * j]);
  }
}

TEST(Overlap1D, SmallestCallAndCoincidentCentres) {
  std::vector<double> tab(kOverlap1DBlock, kSentinelOverlap1d);
  tab[0] = 2.0;
  prim_overlap_1d_table(tab.data(), 0.5, 1.5, 0.8, 0, 0, 0);
  // The count of 3 includes tab[0], set by the test. Even with imax = jmax = 0 the call writes (1,
  // 0) and (0, 1), so index 23 must exist.
  int written = 0;
  for (double v : tab) written += v != kSentinelOverlap1d;
  EXPECT_EQ(written, 3);
  // One step from the start value 2: (P - A) * 2 = -1.2 here, (P - B) * 2 = 0.4 on the next line.
  EXPECT_DOUBLE_EQ(tab[1], -1.5 * 0.8 / 2.0 * 2.0);
  EXPECT_DOUBLE_EQ(tab[23], 0.5 * 0.8 / 2.0 * 2.0);

  tab.assign(kOverlap1DBlock, 0.0);
  tab[0] = 1.0;
  prim_overlap_1d_table(tab.data(), 0.7, 1.2, 0.0, 6, 6, 0);
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 6; ++j) {
      // With coincident centres the integrand is odd about them whenever i + j is odd, so these
      // entries are exactly zero.
      if ((i + j) % 2) {
        EXPECT_EQ(tab[i + 23 * j], 0.0);
      }
      // Here x - A equals x - B, so one power can move between the factors; j < 6 keeps j + 1 in
      // range.
      if (i > 0 && j < 6) {
        EXPECT_NEAR(tab[i + 23 * j], tab[i - 1 + 23 * (j + 1)], 1e-15);
      }
    }
}

TEST(Overlap1D, DerivativeEdgeCases) {
  const double a = 1.4, b = 0.6;
  std::vector<double> t1(2 * kOverlap1DBlock, kSentinelOverlap1d), t2(3 * kOverlap1DBlock, kSentinelOverlap1d);
  t1[0] = t2[0] = 1.0;
  prim_overlap_1d_table(t1.data(), a, b, 0.5, 0, 3, 1);
  for (int j = 0; j <= 3; ++j) {
    EXPECT_EQ(t1[kOverlap1DBlock + 23 * j], 2 * a * t1[1 + 23 * j]);
    EXPECT_EQ(t1[kOverlap1DBlock + 1 + 23 * j], kSentinelOverlap1d);
  }
  prim_overlap_1d_table(t2.data(), a, b, 0.5, 0, 3, 2);
  for (int j = 0; j <= 3; ++j) {
    // Differentiating 2a S(1, j) once more gives 2a (2a S(2, j) - S(0, j)).
    EXPECT_EQ(t2[2 * kOverlap1DBlock + 23 * j], 4 * a * a * t2[2 + 23 * j] - 2 * a * t2[23 * j]);
    // Asking for second derivatives extends the first-derivative block to i = 1, which the
    // one-order call left untouched.
    EXPECT_NE(t2[kOverlap1DBlock + 1 + 23 * j], kSentinelOverlap1d);
  }
}

TEST(Kinetic1D, AgainstDirectFormulaAndSFunctions) {
  const double a = 0.9, b = 1.7, A = 0.2, B = -0.6;
  const int imax = 5, jmax = 4;
  std::vector<double> S(kOverlap1DBlock, 0.0), S2(kOverlap1DBlock, 0.0), T(3 * kOverlap1DBlock, kSentinelOverlap1d);
  S[0] = 1.0;
  // T(i, j) reads S(i + 1, j + 1), and two derivative orders push i to imax + 2, hence imax + 3
  // and jmax + 1.
  prim_overlap_1d_table(S.data(), a, b, A - B, imax + 3, jmax + 1, 0);
  prim_kinetic_1d_table(T.data(), S.data(), a, b, 0, imax, jmax, 2);
  const double K = overlap_exact(0, 0, a, b, A, B);
  auto I = [&](int i, int j) { return i < 0 || j < 0 ? 0.0 : overlap_exact(i, j, a, b, A, B) / K; };
  // T(i, j) = 1/2 int phi_i' chi_j', phi_i' = i (x-A)^(i-1) - 2a (x-A)^(i+1)
  auto Tref = [&](int i, int j, double AA) {
    auto Ia = [&](int p, int q) { return p < 0 || q < 0 ? 0.0 : overlap_exact(p, q, a, b, AA, B) / K; };
    return 0.5 * (i * j * Ia(i - 1, j - 1) - 2 * b * i * Ia(i - 1, j + 1) - 2 * a * j * Ia(i + 1, j - 1) +
                  4 * a * b * Ia(i + 1, j + 1));
  };
  for (int j = 0; j <= jmax; ++j)
    for (int i = 0; i <= imax + 2; ++i) {
      EXPECT_NEAR(T[i + 23 * j], Tref(i, j, A), 1e-12) << i << " " << j;
      if (i <= imax + 1) {
        const double h = 1e-4;
        EXPECT_NEAR(T[kOverlap1DBlock + i + 23 * j], (Tref(i, j, A + h) - Tref(i, j, A - h)) / (2 * h), 1e-6);
      }
    }
  (void)I;
  // s functions: 1/2 int phi' chi' = (ab/p)(1 - 2 (ab/p) X^2) times the overlap
  const double mu = a * b / (a + b), X = A - B;
  EXPECT_NEAR(T[0], mu * (1 - 2 * mu * X * X), 1e-14);
  // single entry: T(0, 0) = 2ab S(1, 1)
  std::vector<double> one(kOverlap1DBlock, kSentinelOverlap1d);
  prim_kinetic_1d_table(one.data(), S.data(), a, b, 0, 0, 0, 0);
  EXPECT_EQ(one[0], 2 * a * b * S[1 + 23]);
  EXPECT_EQ(one[1], kSentinelOverlap1d);
  EXPECT_EQ(one[23], kSentinelOverlap1d);
  // offset 1: one extra power of (x - A) on the first factor
  std::vector<double> off(kOverlap1DBlock, kSentinelOverlap1d);
  prim_kinetic_1d_table(off.data(), S.data(), a, b, 1, 2, 2, 0);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) {
      // The offset raises the power read from S but not the derivative factor i: the raised term
      // reads i + 2, the lowered one i.
      double ref = 0.5 * 4 * a * b * S[i + 2 + 23 * (j + 1)];
      if (i > 0) ref -= 0.5 * 2 * b * i * S[i + 23 * (j + 1)];
      if (j > 0) ref -= 0.5 * 2 * a * j * S[i + 2 + 23 * (j - 1)];
      if (i > 0 && j > 0) ref += 0.5 * i * j * S[i + 23 * (j - 1)];
      EXPECT_NEAR(off[i + 23 * j], ref, 1e-14);
    }
  (void)S2;
}

TEST(GaussianMoments, EvenAndOddMoments) {
  const double x = 1.3;
  double m[12];
  for (double& v : m) v = kSentinelOverlap1d;
  m[0] = std::sqrt(M_PI / x);
  prim_gaussian_moments_1d(m, x, 10);
  for (int k = 0; k <= 10; ++k) {
    if (k % 2) {
      EXPECT_EQ(m[k], 0.0);
    } else {
      double df = 1;
      // Double factorial (k - 1)!!: for k = 4 it is 3, so m[4] = m[0] * 3 / 2.6^2.
      for (int q = k - 1; q > 0; q -= 2) df *= q;
      EXPECT_NEAR(m[k], m[0] * df / std::pow(2 * x, k / 2), 1e-14);
    }
  }
  EXPECT_EQ(m[11], kSentinelOverlap1d);
  double n[4] = {1.0, kSentinelOverlap1d, kSentinelOverlap1d, kSentinelOverlap1d};
  prim_gaussian_moments_1d(n, x, 0);
  // Entry 1 is written even for a maximum order of 0, so a buffer needs at least two elements.
  EXPECT_EQ(n[1], 0.0);
  EXPECT_EQ(n[2], kSentinelOverlap1d);
  prim_gaussian_moments_1d(n, x, 1);
  EXPECT_EQ(n[2], kSentinelOverlap1d);
}

}  // namespace
}  // namespace kelvane
