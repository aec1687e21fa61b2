#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <vector>

#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"

namespace kelvane {
namespace {

constexpr double kSentinelHermiteDerivatives = -777.25;
using Table = std::vector<double>;

inline double at_hermite_derivatives(const Table& tab, int t, int i, int j) {
  return tab[t + kHermiteCoeffStrideI * i + kHermiteCoeffStrideJ * j];
}

// One-dimensional Gaussian pair with its coefficient table filled to
// (imax + 3, jmax + 3), the bound every member here needs.
struct PairHermiteDerivatives {
  double alpha, beta, A, B;
  int imax, jmax;
  Table E;
  PairHermiteDerivatives(double a, double b, double A_, double B_, int im, int jm)
      : alpha(a), beta(b), A(A_), B(B_), imax(im), jmax(jm), E(kHermiteCoeffTableSize, 0.0) {
    const double p = a + b, P = (a * A + b * B) / p;
    prim_hermite_coeffs(E.data(), imax + 3, jmax + 3, A - P, B - P, p);
  }
  // exp(-(ab/p)(A-B)^2) sum_t T(t; i, j) Lambda_t(x), Lambda_t at this pair's P.
  double value(const Table& T, int i, int j, int top, double x) const {
    const double p = alpha + beta, P = (alpha * A + beta * B) / p;
    const double s = std::sqrt(p) * (x - P);
    double H[48];
    H[0] = 1;
    H[1] = 2 * s;
    for (int t = 1; t < 46; ++t) H[t + 1] = 2 * s * H[t] - 2 * t * H[t - 1];
    double sum = 0;
    for (int t = 0; t <= top; ++t) sum += at_hermite_derivatives(T, t, i, j) * std::pow(p, 0.5 * t) * H[t];
    return sum * std::exp(-p * (x - P) * (x - P)) * std::exp(-alpha * beta / p * (A - B) * (A - B));
  }
};

enum Member { a1, a2, b1, b2, a1b1, a2b1, a1b2, a3b1, a2b2, a1b3 };
struct MemberInfo {
  int kA, kB;
};
constexpr MemberInfo kInfo[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 2}, {3, 1}, {2, 2}, {1, 3}};

Table derive(const PairHermiteDerivatives& q, Member m) {
  Table out(kHermiteCoeffTableSize, kSentinelHermiteDerivatives);
  const double* E = q.E.data();
  switch (m) {
    case a1: prim_gauss_deriv_a1(out.data(), E, q.imax, q.jmax, q.alpha); break;
    case a2: prim_gauss_deriv_a2(out.data(), E, q.imax, q.jmax, q.alpha); break;
    case b1: prim_gauss_deriv_b1(out.data(), E, q.imax, q.jmax, q.beta); break;
    case b2: prim_gauss_deriv_b2(out.data(), E, q.imax, q.jmax, q.beta); break;
    case a1b1: prim_gauss_deriv_a1b1(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
    case a2b1: prim_gauss_deriv_a2b1(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
    case a1b2: prim_gauss_deriv_a1b2(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
    case a3b1: prim_gauss_deriv_a3b1(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
    case a2b2: prim_gauss_deriv_a2b2(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
    case a1b3: prim_gauss_deriv_a1b3(out.data(), E, q.imax, q.jmax, q.alpha, q.beta); break;
  }
  return out;
}

// Each member against a central difference (h = 1e-4) of the expansion one
// order lower (the coefficient table itself for first derivatives), moved
// along A or B with everything (P, prefactor, Lambda_t) recomputed.
TEST(HermiteDerivatives, AgainstDifferencesOfLowerOrder) {
  struct Step {
    Member member;
    int lower;  // -1: the coefficient table, else a Member
    bool along_a;
  };
  const Step steps[] = {{a1, -1, true},  {b1, -1, false}, {a2, a1, true}, {b2, b1, false},
                        {a1b1, a1, false}, {a2b1, a2, false}, {a1b2, b2, true},
                        {a3b1, a2b1, true}, {a2b2, a2b1, false}, {a1b3, a1b2, false}};
  const double h = 1e-4;
  for (const Step& st : steps) {
    const PairHermiteDerivatives q(1.3, 0.7, -0.35, 0.55, 4, 3);
    const Table D = derive(q, st.member);
    const int k = kInfo[st.member].kA + kInfo[st.member].kB;
    // the moved pairs and their lower-order tables, once per step
    const PairHermiteDerivatives moved[2] = {PairHermiteDerivatives(q.alpha, q.beta, q.A + (st.along_a ? h : 0), q.B + (st.along_a ? 0 : h), q.imax, q.jmax),
                           PairHermiteDerivatives(q.alpha, q.beta, q.A - (st.along_a ? h : 0), q.B - (st.along_a ? 0 : h), q.imax, q.jmax)};
    Table lower[2];
    for (int sgn = 0; sgn < 2; ++sgn)
      lower[sgn] = st.lower < 0 ? moved[sgn].E : derive(moved[sgn], static_cast<Member>(st.lower));
    for (double x : {-1.1, -0.2, 0.4, 1.3}) {
      for (int i = 0; i <= q.imax; ++i)
        for (int j = 0; j <= q.jmax; ++j) {
          double f[2];
          for (int sgn = 0; sgn < 2; ++sgn) f[sgn] = moved[sgn].value(lower[sgn], i, j, i + j + k - 1, x);
          const double fd = (f[0] - f[1]) / (2 * h);
          const double an = q.value(D, i, j, i + j + k, x);
          EXPECT_NEAR(an, fd, 1e-7 * (1 + std::fabs(an))) << st.member << " " << i << " " << j << " x=" << x;
        }
    }
  }
}

// d/dA + d/dB = -d/dx for a product of x - A and x - B: in coefficients
// D_a1 + D_b1 = E(t-1), D_a2 + 2 D_a1b1 + D_b2 = E(t-2), D_a2b1 + D_a1b2 =
// D_a1b1(t-1), over every filled row and t up to i+j+4; also the stored zeros.
TEST(HermiteDerivatives, TranslationIdentitiesAndStoredZeros) {
  const PairHermiteDerivatives q(0.9, 2.1, 0.8, -0.3, 6, 5);
  Table D[7];
  for (int m = 0; m < 7; ++m) D[m] = derive(q, static_cast<Member>(m));
  auto prev = [](const Table& T, int t, int i, int j, int n) { return t - n >= 0 ? at_hermite_derivatives(T, t - n, i, j) : 0.0; };
  for (int i = 0; i <= q.imax; ++i)
    for (int j = 0; j <= q.jmax; ++j) {
      for (int t = 0; t <= i + j + 4; ++t) {
        const double s1 = std::fabs(at_hermite_derivatives(D[a1], t, i, j)) + std::fabs(at_hermite_derivatives(D[b1], t, i, j)) + 1;
        EXPECT_NEAR(at_hermite_derivatives(D[a1], t, i, j) + at_hermite_derivatives(D[b1], t, i, j), prev(q.E, t, i, j, 1), 1e-12 * s1);
        const double s2 = std::fabs(at_hermite_derivatives(D[a2], t, i, j)) + std::fabs(at_hermite_derivatives(D[b2], t, i, j)) + 1;
        EXPECT_NEAR(at_hermite_derivatives(D[a2], t, i, j) + 2 * at_hermite_derivatives(D[a1b1], t, i, j) + at_hermite_derivatives(D[b2], t, i, j), prev(q.E, t, i, j, 2),
                    1e-12 * s2);
        const double s3 = std::fabs(at_hermite_derivatives(D[a2b1], t, i, j)) + std::fabs(at_hermite_derivatives(D[a1b2], t, i, j)) + 1;
        EXPECT_NEAR(at_hermite_derivatives(D[a2b1], t, i, j) + at_hermite_derivatives(D[a1b2], t, i, j), prev(D[a1b1], t, i, j, 1), 1e-12 * s3);
      }
      for (int m = 0; m < 7; ++m) {
        const int k = kInfo[m].kA + kInfo[m].kB;
        for (int t = i + j + k + 1; t <= i + j + 4; ++t) EXPECT_EQ(at_hermite_derivatives(D[m], t, i, j), 0.0) << m;
        // nothing above t = i + j + 4, nor outside the filled rows
        for (int t = i + j + 5; t < 46; ++t) ASSERT_EQ(at_hermite_derivatives(D[m], t, i, j), kSentinelHermiteDerivatives);
      }
    }
  for (int m = 0; m < 7; ++m) {
    EXPECT_EQ(at_hermite_derivatives(D[m], 0, q.imax + 1, 0), kSentinelHermiteDerivatives);
    EXPECT_EQ(at_hermite_derivatives(D[m], 0, 0, q.jmax + 1), kSentinelHermiteDerivatives);
  }
}

// The fourth-order members: D_a3b1 + D_a2b2 = D_a2b1(t-1), D_a2b2 + D_a1b3 =
// D_a1b2(t-1); every entry up to t = i+j+4 written, nothing above it.
TEST(HermiteDerivatives, FourthOrderTranslationIdentities) {
  const PairHermiteDerivatives q(0.9, 2.1, 0.8, -0.3, 5, 4);
  Table D[10];
  for (int m = 0; m < 10; ++m) D[m] = derive(q, static_cast<Member>(m));
  auto prev = [](const Table& T, int t, int i, int j) { return t >= 1 ? at_hermite_derivatives(T, t - 1, i, j) : 0.0; };
  for (int i = 0; i <= q.imax; ++i)
    for (int j = 0; j <= q.jmax; ++j) {
      for (int t = 0; t <= i + j + 4; ++t) {
        const double s1 = std::fabs(at_hermite_derivatives(D[a3b1], t, i, j)) + std::fabs(at_hermite_derivatives(D[a2b2], t, i, j)) + 1;
        EXPECT_NEAR(at_hermite_derivatives(D[a3b1], t, i, j) + at_hermite_derivatives(D[a2b2], t, i, j), prev(D[a2b1], t, i, j), 1e-12 * s1);
        const double s2 = std::fabs(at_hermite_derivatives(D[a1b3], t, i, j)) + std::fabs(at_hermite_derivatives(D[a2b2], t, i, j)) + 1;
        EXPECT_NEAR(at_hermite_derivatives(D[a2b2], t, i, j) + at_hermite_derivatives(D[a1b3], t, i, j), prev(D[a1b2], t, i, j), 1e-12 * s2);
      }
      for (int m = a3b1; m <= a1b3; ++m)
        for (int t = i + j + 5; t < 46; ++t) ASSERT_EQ(at_hermite_derivatives(D[m], t, i, j), kSentinelHermiteDerivatives);
    }
  // the top entry is the leading term alone
  const double a = 2 * q.alpha, b = 2 * q.beta;
  EXPECT_NEAR(at_hermite_derivatives(D[a2b2], 4, 0, 0), a * a * b * b * at_hermite_derivatives(q.E, 4, 2, 2), 1e-14);
}

TEST(HermiteDerivatives, SmallestRowsAndUnreadEntries) {
  const double alpha = 1.1, beta = 0.45;
  Table E(kHermiteCoeffTableSize, 0.0);
  const double p = alpha + beta;
  prim_hermite_coeffs(E.data(), 3, 3, -0.2, 0.3, p);
  // a1 at imax = jmax = 0 writes exactly five entries.
  Table out(kHermiteCoeffTableSize, kSentinelHermiteDerivatives);
  prim_gauss_deriv_a1(out.data(), E.data(), 0, 0, alpha);
  int written = 0;
  for (double v : out) written += v != kSentinelHermiteDerivatives;
  EXPECT_EQ(written, 5);
  EXPECT_EQ(out[0], 2 * alpha * at_hermite_derivatives(E, 0, 1, 0));
  EXPECT_EQ(out[1], 2 * alpha * at_hermite_derivatives(E, 1, 1, 0));
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(out[4], 0.0);
  // a2b1 at (0, 0): (2a)^2 (2b) E(t; 2, 1) - (2a)(2b) E(t; 0, 1), then the first term alone.
  std::fill(out.begin(), out.end(), kSentinelHermiteDerivatives);
  prim_gauss_deriv_a2b1(out.data(), E.data(), 0, 0, alpha, beta);
  const double a = 2 * alpha, b = 2 * beta;
  for (int t = 0; t <= 1; ++t) EXPECT_NEAR(out[t], a * a * b * at_hermite_derivatives(E, t, 2, 1) - a * b * at_hermite_derivatives(E, t, 0, 1), 1e-14);
  for (int t = 2; t <= 3; ++t) EXPECT_EQ(out[t], a * a * b * at_hermite_derivatives(E, t, 2, 1));
  EXPECT_EQ(out[4], 0.0);
  EXPECT_EQ(out[5], kSentinelHermiteDerivatives);

  // Rows above each member's bound and the zeros stored above filled rows are
  // never read: garbage there changes nothing.
  const int imax = 2, jmax = 3;
  Table clean(kHermiteCoeffTableSize, 0.0);
  prim_hermite_coeffs(clean.data(), imax + 2, jmax + 2, -0.2, 0.3, p);
  for (int m = 0; m < 7; ++m) {
    const int kA = kInfo[m].kA, kB = kInfo[m].kB;
    Table fill(kHermiteCoeffTableSize, 1e300);  // only the rows this member may read
    for (int j = 0; j <= jmax + kB; ++j)
      for (int i = 0; i <= imax + kA; ++i)
        for (int t = 0; t <= i + j; ++t) fill[t + 46 * i + 1058 * j] = at_hermite_derivatives(clean, t, i, j);
    PairHermiteDerivatives q(alpha, beta, 0, 0, imax, jmax);
    q.E = clean;
    const Table ref = derive(q, static_cast<Member>(m));
    q.E = fill;
    const Table got = derive(q, static_cast<Member>(m));
    for (size_t n = 0; n < ref.size(); ++n) ASSERT_EQ(std::memcmp(&ref[n], &got[n], 8), 0) << m << " " << n;
  }
}

}  // namespace
}  // namespace kelvane
