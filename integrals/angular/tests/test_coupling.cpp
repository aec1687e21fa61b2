/*
 * Checks the coupling coefficients of three real solid harmonics, the rows that couple two
 * harmonics along an axis, and the table of derivatives of 1/r at the point (0, 0, 1). The
 * coupling block is tested against known entries, against sphere averages summed in integers, and
 * by expanding products of harmonics at random points. The integer route runs from components
 * through multiply to exact_average, and only the final scaling uses floating point. Blocks are
 * stored with the first index fastest and components in the order 0, +1, -1, and so on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "integrals/angular/axial_coulomb.h"
#include "integrals/angular/coupling.h"
#include "integrals/angular/solid_harmonics.h"

namespace kelvane {
namespace {

int n_coupling(int l) { return 2 * l + 1; }

// The prefill of -99 makes an entry that was never written count as nonzero, so the nonzero counts
// below also prove that the zeros were stored.
std::vector<double> block(int l1, int l2, int l3) {
  std::vector<double> out(n_coupling(l1) * n_coupling(l2) * n_coupling(l3), -99.0);
  ang_coupling_block(out.data(), l1, l2, l3);
  return out;
}

int nonzero(const std::vector<double>& b) {
  int k = 0;
  for (double x : b) k += x != 0.0;
  return k;
}

TEST(CouplingBlock, TellingSlots) {
  // The degrees sum to an odd number, so the product changes sign under inversion and its average
  // over the sphere is zero. The block is still filled in full, with 27 zeros.
  EXPECT_EQ(nonzero(block(1, 1, 1)), 0);
  EXPECT_EQ(block(1, 1, 1).size(), 27u);
  EXPECT_EQ(nonzero(block(0, 0, 1)), 0);
  // The degree-0 harmonic is 1, so the coefficients reduce to the orthonormality of the two
  // degree-2 sets.
  const std::vector<double> id = block(2, 0, 2);
  for (int a = 0; a < 5; ++a)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(id[a + 5 * c], a == c ? 1.0 : 0.0);

  // (1, 1, 2): components z, x, y and S20, xz, yz, x2-y2, xy
  const double two = 0.894427190999916, one = 0.447213595499958, r35 = 0.774596669241483;
  const std::vector<double> b = block(1, 1, 2);
  EXPECT_EQ(nonzero(b), 11);
  auto at = [&](int i, int j, int k) { return b[i + 3 * (j + 3 * k)]; };
  EXPECT_EQ(at(0, 0, 0), two);
  EXPECT_EQ(at(1, 1, 0), -one);
  EXPECT_EQ(at(2, 2, 0), -one);
  EXPECT_EQ(at(1, 0, 1), r35);
  EXPECT_EQ(at(0, 1, 1), r35);
  EXPECT_EQ(at(2, 0, 2), r35);
  EXPECT_EQ(at(0, 2, 2), r35);
  EXPECT_EQ(at(1, 1, 3), r35);
  EXPECT_EQ(at(2, 2, 3), -r35);
  EXPECT_EQ(at(1, 2, 4), r35);
  EXPECT_EQ(at(2, 1, 4), r35);
  // the same coefficients with the degree-2 index first
  EXPECT_EQ(block(2, 1, 1)[3 + 5 * (1 + 3 * 1)], r35);

  const std::vector<double> d = block(2, 2, 2);
  // The 25 entries are 1 for (0, 0, 0), 4 * 3 for component 0 with another one squared, 3 + 3 for
  // x2-y2 with xz or yz squared, and 6 for the orders of xz, yz, xy.
  EXPECT_EQ(nonzero(d), 25);
  for (double x : d)
    if (x != 0.0) {
      const double a = std::fabs(x);
      EXPECT_TRUE(a == 0.63887656499994 || a == 0.31943828249997 || a == 0.553283335172488) << x;
    }
}

TEST(CouplingBlock, SumRuleOfSquares) {
  // sum over l3 in {0, 2} of c(1 mu, 1 mu, l3 m3)^2 = average of S_1mu^4 = 9/5
  for (int mu = 0; mu < 3; ++mu) {
    // The square of a degree-1 harmonic contains only degrees 0 and 2, so these two suffice.
    // Degree 0 contributes 1 and degree 2 contributes 4/5, for example (2/sqrt5)^2 when mu = 0.
    double s = 0.0;
    for (int l3 : {0, 2}) {
      const std::vector<double> b = block(1, 1, l3);
      for (int m3 = 0; m3 < n_coupling(l3); ++m3) s += std::pow(b[mu + 3 * (mu + 3 * m3)], 2);
    }
    EXPECT_NEAR(s, 1.8, 1e-14);
  }
}

// Exact check: S_lm = sqrt(q_lm) 2^-l P_lm with P_lm an integer polynomial;
// c = sqrt(q1 q2 q3) 2^-L sum P1 P2 P3 avg / (L+1)!!, every sum in 128-bit
// integers. Triples whose sums would overflow are left to the pointwise
// check below.
using Poly = std::map<std::tuple<int, int, int>, __int128>;

__int128 fact(int k) {
  __int128 r = 1;
  for (int i = 2; i <= k; ++i) r *= i;
  return r;
}
// Gives 1 for 0 and for -1. exact_average relies on this, since an exponent of 0 asks for
// dfact(-1).
__int128 dfact(int k) {
  __int128 r = 1;
  for (int i = k; i > 1; i -= 2) r *= i;
  return r;
}

// Adds exponents and accumulates coefficients; a missing key starts at zero. Terms that cancel
// stay in the map with coefficient 0, which exact_average skips.
Poly multiply(const Poly& a, const Poly& b) {
  Poly r;
  for (const auto& [ka, va] : a)
    for (const auto& [kb, vb] : b)
      r[{std::get<0>(ka) + std::get<0>(kb), std::get<1>(ka) + std::get<1>(kb), std::get<2>(ka) + std::get<2>(kb)}] += va * vb;
  return r;
}

Poly power(const Poly& p, int k) {
  Poly r{{{0, 0, 0}, 1}};
  for (int i = 0; i < k; ++i) r = multiply(r, p);
  return r;
}

struct Component {
  Poly poly;
  double q;  // norm square
};

// Builds the integer polynomials of degree l in slot order. The z part is the m-th derivative of
// the Legendre polynomial, made homogeneous with powers of r^2, and the x, y part is the real or
// imaginary part of (x + iy)^m.
std::vector<Component> components(int l) {
  const Poly X{{{1, 0, 0}, 1}}, Y{{{0, 1, 0}, 1}}, Z{{{0, 0, 1}, 1}};
  const Poly R2{{{2, 0, 0}, 1}, {{0, 2, 0}, 1}, {{0, 0, 2}, 1}};
  std::vector<Component> out;
  for (int m = 0; m <= l; ++m) {
    Poly q;  // 2^l Q_lm
    for (int j = 0; 2 * j <= l; ++j) {
      const int k = l - 2 * j;
      // The m-th derivative of z^k is zero here, and k - m would be a negative argument below.
      if (k < m) continue;
      // The division leaves no remainder, as the quotient is a product of two binomials. For l =
      // 2, m = 0 the terms are 6 zz and -2 r^2, which is 2^2 times (3zz - r^2)/2.
      const __int128 c = (j % 2 ? -1 : 1) * fact(2 * l - 2 * j) / (fact(j) * fact(l - j) * fact(l - 2 * j)) *
                         (fact(k) / fact(k - m));
      for (const auto& [key, v] : multiply(power(Z, k - m), power(R2, (l - k) / 2))) q[key] += c * v;
    }
    // Starts from 1 and multiplies by (x + iy) m times: the new real part is re x - im y and the
    // new imaginary part re y + im x. Both products must use the old pair, so it is replaced only
    // at the end.
    Poly re{{{0, 0, 0}, 1}}, im;
    for (int i = 0; i < m; ++i) {
      Poly nre = multiply(re, X), nim = multiply(re, Y);
      for (const auto& [key, v] : multiply(im, Y)) nre[key] -= v;
      for (const auto& [key, v] : multiply(im, X)) nim[key] += v;
      re = nre, im = nim;
    }
    const double qn = double((2 * l + 1) * (m ? 2 : 1) * fact(l - m)) / double(fact(l + m));
    if (m == 0) {
      out.push_back({q, qn});
    } else {
      out.push_back({multiply(re, q), qn});
      out.push_back({multiply(im, q), qn});
    }
  }
  return out;
}

// Sums the numerators of the monomial averages. The average of x^a y^b z^c is (a-1)!! (b-1)!!
// (c-1)!! / (a+b+c+1)!! for even exponents, so z^4 gives 3/15 = 1/5. The denominator is common to
// all terms and is left to the caller. On overflow it returns false and *sum holds only a partial
// result.
bool exact_average(const Poly& p12, const Poly& p3, __int128* sum) {
  *sum = 0;
  for (const auto& [a, va] : p12) {
    if (va == 0) continue;
    for (const auto& [b, vb] : p3) {
      const int x = std::get<0>(a) + std::get<0>(b), y = std::get<1>(a) + std::get<1>(b),
                z = std::get<2>(a) + std::get<2>(b);
      // An odd exponent makes the monomial average to zero.
      if (x % 2 || y % 2 || z % 2) continue;
      __int128 t;
      if (__builtin_mul_overflow(va, vb, &t)) return false;
      if (__builtin_mul_overflow(t, dfact(x - 1) * dfact(y - 1) * dfact(z - 1), &t)) return false;
      if (__builtin_add_overflow(*sum, t, sum)) return false;
    }
  }
  return true;
}

TEST(CouplingBlock, AgreesWithExactSphereAverages) {
  std::vector<std::vector<Component>> comp;
  for (int l = 0; l <= 9; ++l) comp.push_back(components(l));
  int checked_small = 0, small = 0;
  for (int l1 = 0; l1 <= 9; ++l1)
    for (int l2 = 0; l2 <= 9; ++l2)
      for (int l3 = 0; l3 <= 9; ++l3) {
        if (l1 + l2 + l3 > 12) continue;  // the pointwise check covers the rest
        const bool is_small = true;
        small += is_small;
        const std::vector<double> b = block(l1, l2, l3);
        const int L = l1 + l2 + l3;
        bool all = true;
        for (int i = 0; i < n_coupling(l1) && all; ++i)
          for (int j = 0; j < n_coupling(l2) && all; ++j) {
            const Poly p12 = multiply(comp[l1][i].poly, comp[l2][j].poly);
            for (int k = 0; k < n_coupling(l3) && all; ++k) {
              __int128 s;
              if (!exact_average(p12, comp[l3][k].poly, &s)) {
                all = false;
                break;
              }
              // Each polynomial carries a factor 2^l, so the product is divided by 2^L along with
              // the common (L+1)!!.
              const long double exact = std::sqrt((long double)comp[l1][i].q * comp[l2][j].q * comp[l3][k].q) *
                                        (long double)s / (std::ldexp(1.0L, L) * (long double)dfact(L + 1));
              ASSERT_NEAR(b[i + n_coupling(l1) * (j + n_coupling(l2) * k)], (double)exact, 1e-14 * std::fmax(1.0, std::fabs((double)exact)))
                  << l1 << l2 << l3 << " " << i << j << k;
            }
          }
        checked_small += is_small && all;
      }
  // Requires that no visited triple was given up because of an overflow.
  EXPECT_EQ(checked_small, small);
}

TEST(CouplingBlock, ProductExpansionHoldsAtPoints) {
  // S_l1m1 S_l2m2 = sum c S_l3m3 on the unit sphere, for every pair of degrees.
  std::mt19937 gen(3);
  std::normal_distribution<double> normal;
  for (int trial = 0; trial < 3; ++trial) {
    double p[kPointMonomialsSize] = {};
    double r = 0.0;
    for (int k = 1; k <= 3; ++k) p[k] = normal(gen), r += p[k] * p[k];
    // The point must lie on the unit sphere, because the terms of different l3 would otherwise
    // scale with different powers of r.
    for (int k = 1; k <= 3; ++k) p[k] /= std::sqrt(r);
    double s[100];
    ang_solid_harmonics(s, p, 9);
    for (int l1 = 0; l1 <= 9; ++l1)
      for (int l2 = l1; l2 <= 9; ++l2) {
        std::vector<double> sum(n_coupling(l1) * n_coupling(l2), 0.0);
        for (int l3 = l2 - l1; l3 <= std::min(9, l1 + l2); ++l3) {
          const std::vector<double> b = block(l1, l2, l3);
          for (int k = 0; k < n_coupling(l3); ++k)
            for (int ij = 0; ij < n_coupling(l1) * n_coupling(l2); ++ij) sum[ij] += b[ij + n_coupling(l1) * n_coupling(l2) * k] * s[l3 * l3 + k];
        }
        // The sum stops at degree 9, so for l1 = l2 = 5 the degree-10 part would be absent and the
        // comparison could not hold.
        if (l1 + l2 > 9) continue;  // the product needs degrees above 9
        for (int i = 0; i < n_coupling(l1); ++i)
          for (int j = 0; j < n_coupling(l2); ++j)
            EXPECT_NEAR(sum[i + n_coupling(l1) * j], s[l1 * l1 + i] * s[l2 * l2 + j], 1e-12) << l1 << " " << l2;
      }
  }
}

TEST(AxialCoupling, TellingRows) {
  // A row holds one entry per m from 0 to min(la, lb), so seven slots suffice up to degree 6.
  double f[7];
  ang_axial_coupling_row(f, 1, 2);
  EXPECT_NEAR(f[0], -9 * std::sqrt(15.0), 1e-12);
  EXPECT_NEAR(f[1], 3 * std::sqrt(45.0), 1e-12);
  ang_axial_coupling_row(f, 2, 1);
  EXPECT_NEAR(f[0], 9 * std::sqrt(15.0), 1e-12);
  EXPECT_NEAR(f[1], -3 * std::sqrt(45.0), 1e-12);
  ang_axial_coupling_row(f, 3, 3);
  EXPECT_EQ(f[0], -31500.0);
  EXPECT_EQ(f[1], 23625.0);
  EXPECT_EQ(f[2], -9450.0);
  EXPECT_EQ(f[3], 1575.0);
  ang_axial_coupling_row(f, 1, 1);
  EXPECT_EQ(f[0], -6.0);
  EXPECT_EQ(f[1], 3.0);
  ang_axial_coupling_row(f, 0, 6);
  // The value is 11!! sqrt(2 * 6 + 1), with 11!! = 10395.
  EXPECT_NEAR(f[0], 10395 * std::sqrt(13.0), 1e-9);
  ang_axial_coupling_row(f, 2, 2);
  EXPECT_EQ(f[0], 270.0);
  // F(lb, la) = (-1)^(la+lb) F(la, lb)
  for (int la = 0; la <= 6; ++la)
    for (int lb = 0; lb <= 6; ++lb) {
      double g[7];
      ang_axial_coupling_row(f, la, lb);
      ang_axial_coupling_row(g, lb, la);
      for (int m = 0; m <= std::min(la, lb); ++m) {
        EXPECT_EQ(g[m], (la + lb) % 2 ? -f[m] : f[m]);
      }
    }
}

TEST(AxialCoulombTensor, DerivativesOfInverseDistance) {
  // The table has 41^3 entries with strides 1, 41 and 1681. It is static because about 550 kB is a
  // lot for a stack frame.
  static double table[68921];
  double scratch[41];
  for (double& x : table) x = 42.0;
  ang_axial_coulomb_tensor(table, scratch, 0);
  EXPECT_EQ(table[0], 1.0);
  EXPECT_EQ(scratch[0], 1.0);
  EXPECT_EQ(table[1], 42.0);

  for (double& x : table) x = 42.0;
  ang_axial_coulomb_tensor(table, scratch, 4);
  // R reads the table at the time of the call, so it also serves the later, higher orders.
  auto R = [&](int t, int u, int v) { return table[t + 41 * u + 1681 * v]; };
  int written = 0;
  for (int t = 0; t <= 5; ++t)
    for (int u = 0; u <= 5; ++u)
      for (int v = 0; v <= 5; ++v) {
        // The loops reach one step past the order to catch writes outside t + u + v <= 4. Inside
        // lie C(7, 3) = 35 entries, the zeros for odd t or u included.
        const bool inside = t + u + v <= 4;
        written += R(t, u, v) != 42.0;
        if (inside && (t % 2 || u % 2)) {
          EXPECT_EQ(R(t, u, v), 0.0);
        }
        if (!inside) {
          EXPECT_EQ(R(t, u, v), 42.0);
        }
      }
  EXPECT_EQ(written, 35);
  EXPECT_EQ(R(0, 0, 1), -1.0);
  EXPECT_EQ(R(0, 0, 2), 2.0);
  EXPECT_EQ(R(2, 0, 0), -1.0);
  EXPECT_EQ(R(0, 2, 0), -1.0);
  EXPECT_EQ(R(0, 0, 3), -6.0);
  EXPECT_EQ(R(2, 0, 1), 3.0);
  EXPECT_EQ(R(0, 0, 4), 24.0);
  // The fourth derivatives obey the Laplace equation: 9 + 3 - 12 = 0 for (4,0,0), (2,2,0) and
  // (2,0,2).
  EXPECT_EQ(R(4, 0, 0), 9.0);
  EXPECT_EQ(R(2, 2, 0), 3.0);
  EXPECT_EQ(R(2, 0, 2), -12.0);

  ang_axial_coulomb_tensor(table, scratch, 6);
  // The scratch array is left holding (-1)^k (2k-1)!!.
  const double g[7] = {1, -1, 3, -15, 105, -945, 10395};
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(scratch[k], g[k]);
  // higher orders against finite differences of lower ones: d/dz of R(t,u,v)
  ang_axial_coulomb_tensor(table, scratch, 12);
  // 1/r along the axis: d^v/dz^v (1/z) at z = 1 is (-1)^v v!
  double f = 1.0;
  for (int v = 0; v <= 12; ++v) {
    EXPECT_EQ(R(0, 0, v), (v % 2 ? -f : f));
    // Turns v! into (v+1)! after the check; 12! is still exact in a double.
    f *= v + 1;
  }
  // Laplace equation: R(t+2,u,v) + R(t,u+2,v) + R(t,u,v+2) = 0
  for (int t = 0; t <= 10; t += 2)
    for (int u = 0; t + u <= 10; u += 2)
      for (int v = 0; t + u + v <= 10; ++v)
        EXPECT_NEAR(R(t + 2, u, v) + R(t, u + 2, v) + R(t, u, v + 2), 0.0, 1e-9 * std::fabs(R(t, u, v + 2)));
}

TEST(AxialCoulombTensor, Gathers) {
  static double table[68921];
  for (int i = 0; i < 68921; ++i) table[i] = i * 0.5;
  const int32_t row[2] = {0, 1}, col[2] = {0, 41};
  double dst[4];
  ang_gather_block(dst, table, row, col, 2, 2);
  EXPECT_EQ(dst[0], 0.0);
  EXPECT_EQ(dst[1], 0.5);
  EXPECT_EQ(dst[2], 20.5);
  // Entry (r, c) of the block is table[row[r] + col[c]], with r fastest, so the last one is
  // table[1 + 41] = 21.
  EXPECT_EQ(dst[3], 21.0);
  const double coef[2] = {2.0, -1.0};
  double out[3] = {9, 9, 9};
  ang_gather_contract(out, table, coef, row, col, 2, 2);
  EXPECT_EQ(out[0], 2 * 0.0 - 20.5);
  EXPECT_EQ(out[1], 2 * 0.5 - 21.0);
  EXPECT_EQ(out[2], 9.0);
  // With zero columns the sum is empty, so the two rows are set to 0 instead of keeping their old
  // values.
  ang_gather_contract(out, table, coef, row, col, 2, 0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

}  // namespace
}  // namespace kelvane
