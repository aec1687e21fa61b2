/*
 * Checks the four solid-harmonics evaluators, from values alone up to third derivatives, for
 * degrees 0 to 9 against independent references. Most tests go through eval, which fills a point
 * record, picks a family member by its highest derivative order and returns the whole output
 * block. Component k of degree l sits at l*l + k, and each component owns kSlots[f] consecutive
 * doubles, value first. Numeric tests compare with hand-derived numbers, a closed form, polynomial
 * identities and finite differences within tolerances; the range and batch tests compare bits and
 * look for untouched sentinels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "integrals/angular/solid_harmonics.h"

namespace kelvane {
namespace {

using Fn = void (*)(double*, double*, int32_t);
const Fn kFamily[4] = {ang_solid_harmonics, ang_solid_harmonics_grad, ang_solid_harmonics_hess,
                       ang_solid_harmonics_third};
// Running totals of the distinct Cartesian derivatives: 1 value, then 3 first, 6 second and 10
// third derivatives give 1, 4, 10 and 20.
const int kSlots[4] = {1, 4, 10, 20};
constexpr double kSentinel = -31.5;

// Evaluates member f at (x, y, z) into a vector of slots*100 doubles.
std::vector<double> eval(int f, double x, double y, double z, int order = 9) {
  std::vector<double> out(kSlots[f] * 100, kSentinel);
  // p[0] stays unset and the slots from 4 on are the evaluator's own cache; the caller supplies
  // just x, y and z.
  double p[kPointMonomialsSize];
  p[1] = x, p[2] = y, p[3] = z;
  kFamily[f](out.data(), p, order);
  return out;
}

// One past the last cache slot for monomials up to degree k, counting the constant: k = 2 gives
// 3*4*5/6 = 10 and k = 9 gives 220.
int cache_end(int k) { return (k + 1) * (k + 2) * (k + 3) / 6; }

// Independent closed form: N_lm r^l P_l^m(cos theta) {cos, sin}(m phi), with
// P_l^m without the Condon-Shortley phase, by the usual recurrences.
std::vector<double> closed_form(double x, double y, double z) {
  std::vector<double> out(100);
  const double r = std::sqrt(x * x + y * y + z * z);
  const double ct = z / r, st = std::sqrt(x * x + y * y) / r, phi = std::atan2(y, x);
  double P[10][10] = {};
  P[0][0] = 1;
  // The diagonal comes first, then the first subdiagonal, because the three-term recurrence below
  // needs both P[l-1][m] and P[l-2][m].
  for (int m = 1; m <= 9; ++m) P[m][m] = (2 * m - 1) * st * P[m - 1][m - 1];
  for (int m = 0; m <= 8; ++m) P[m + 1][m] = (2 * m + 1) * ct * P[m][m];
  for (int m = 0; m <= 9; ++m)
    for (int l = m + 2; l <= 9; ++l) P[l][m] = ((2 * l - 1) * ct * P[l - 1][m] - (l + m - 1) * P[l - 2][m]) / (l - m);
  for (int l = 0; l <= 9; ++l) {
    for (int m = 0; m <= l; ++m) {
      double ratio = 1;
      // Builds (l-m)!/(l+m)! without large factorials: l = 2, m = 1 divides by 2 and 3 and leaves
      // 1/6; for m = 0 the loop is empty.
      for (int q = l - m + 1; q <= l + m; ++q) ratio /= q;
      const double N = std::sqrt((2 * l + 1) * (m ? 2.0 : 1.0) * ratio);
      const double v = N * std::pow(r, l) * P[l][m];
      if (m == 0) {
        out[l * l] = v;
      } else {
        // Cosine precedes sine for each m, so degree 2 fills 4 (m = 0), 5 and 6 (m = 1), 7 and 8
        // (m = 2).
        out[l * l + 2 * m - 1] = v * std::cos(m * phi);
        out[l * l + 2 * m] = v * std::sin(m * phi);
      }
    }
  }
  return out;
}

TEST(SolidHarmonics, TellingValues) {
  const double s3 = std::sqrt(3.0), s5 = std::sqrt(5.0), s15 = std::sqrt(15.0), s10 = std::sqrt(10.0);
  std::vector<double> v = eval(0, 1, 2, 3);
  // Degree 1 is ordered z, x, y. Entry 4 is sqrt(5)*(2z^2 - x^2 - y^2)/2, which at (1, 2, 3) is
  // (18 - 5)/2 = 6.5 times sqrt(5).
  const double first9[9] = {1, 3 * s3, s3, 2 * s3, 6.5 * s5, 3 * s15, 6 * s15, -1.5 * s15, 2 * s15};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(v[i], first9[i], 1e-13) << i;
  EXPECT_NEAR(v[16], 3.0 / 8 * (8 * 81 - 24 * 9 - 24 * 4 * 9 + 3 + 6 * 4 + 3 * 16), 1e-12);

  // unit vectors
  v = eval(0, 0, 0, 1);
  for (int l = 0; l <= 9; ++l)
    for (int k = 0; k <= 2 * l; ++k) EXPECT_NEAR(v[l * l + k], k == 0 ? std::sqrt(2 * l + 1.0) : 0.0, 1e-13);
  std::vector<double> vx = eval(0, 1, 0, 0), vy = eval(0, 0, 1, 0);
  for (int l = 1; l <= 9; ++l) {
    double f = 1;  // (2l)! / (l!)^2
    // Multiplying before dividing keeps f a whole number at each step: for l = 2 it goes 1, 3, 6,
    // so ref is sqrt(5)*sqrt(12)/4 = sqrt(15)/2.
    for (int q = 1; q <= l; ++q) f = f * (l + q) / q;
    const double ref = std::sqrt(2 * l + 1.0) * std::sqrt(2 * f) / std::pow(2.0, l);
    EXPECT_NEAR(vx[l * l + 2 * l - 1], ref, 1e-12 * ref);
    // at (0, 1, 0): (i y)^l is imaginary for odd l and real for even l
    EXPECT_NEAR(std::fabs(vy[l * l + 2 * l - (l % 2 ? 0 : 1)]), ref, 1e-12 * ref);
    EXPECT_EQ(vy[l * l + 2 * l - (l % 2 ? 1 : 0)], 0.0);
    for (int m = 1; m <= l; ++m) EXPECT_EQ(vx[l * l + 2 * m], 0.0);
  }

  // component 17 at (1, 2, 3): all twenty slots; component 81 at (0, 0, 1)
  std::vector<double> t = eval(3, 1, 2, 3);
  const double c17[20] = {47.25, 33.75, -27, 69.75, -40.5, -13.5, 54, -27, 65.25, -9,
                          -40.5, 0,     18,  0,     -13.5, -13.5, -4.5, 54, 0,     -9};
  for (int s = 0; s < 20; ++s) EXPECT_NEAR(t[20 * 17 + s], s10 * c17[s], 1e-12) << s;
  t = eval(3, 0, 0, 1);
  // Harmonicity shows in the numbers: the second derivatives -36, -36, 72 and the z-derivative
  // terms 504, -252, -252 each sum to zero.
  const double c81[20] = {1, 0, 0, 9, -36, -36, 72, 0, 0, 0, 0, 0, 504, 0, -252, 0, -252, 0, 0, 0};
  for (int s = 0; s < 20; ++s) EXPECT_NEAR(t[20 * 81 + s], std::sqrt(19.0) * c81[s], 1e-11) << s;
  std::vector<double> g = eval(1, 1, 2, 3);
  EXPECT_NEAR(g[16], 6.5 * s5, 1e-13);
  EXPECT_NEAR(g[17], -s5, 1e-14);
  EXPECT_NEAR(g[18], -2 * s5, 1e-14);
  EXPECT_NEAR(g[19], 6 * s5, 1e-14);
  // third derivatives of degree 3 are constants
  t = eval(3, 0.3, -0.7, 1.1);
  EXPECT_NEAR(t[20 * 9 + 12], 6 * std::sqrt(7.0), 1e-13);
  EXPECT_NEAR(t[20 * 14 + 10], 1.5 * std::sqrt(70.0), 1e-13);
  EXPECT_NEAR(t[20 * 13 + 19], std::sqrt(105.0), 1e-13);
}

TEST(SolidHarmonics, ClosedFormSumOfSquaresAndScaling) {
  const double points[2][3] = {{0.3, -1.2, 0.7}, {-2.1, 0.4, -0.05}};
  for (const double* pt : points) {
    const std::vector<double> v = eval(0, pt[0], pt[1], pt[2]);
    const std::vector<double> ref = closed_form(pt[0], pt[1], pt[2]);
    const double r2 = pt[0] * pt[0] + pt[1] * pt[1] + pt[2] * pt[2];
    for (int l = 0; l <= 9; ++l) {
      const double scale = std::pow(r2, 0.5 * l) * std::sqrt(2 * l + 1.0);
      double sum = 0;
      for (int k = 0; k <= 2 * l; ++k) {
        EXPECT_NEAR(v[l * l + k], ref[l * l + k], 1e-13 * scale) << l << " " << k;
        sum += v[l * l + k] * v[l * l + k];
      }
      EXPECT_NEAR(sum, (2 * l + 1) * std::pow(r2, l), 1e-13 * (2 * l + 1) * std::pow(r2, l));
    }
    const std::vector<double> w = eval(3, 1.7 * pt[0], 1.7 * pt[1], 1.7 * pt[2]);
    const std::vector<double> u = eval(3, pt[0], pt[1], pt[2]);
    const int order_of_slot[20] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int l = 0; l <= 9; ++l)
      for (int k = 0; k <= 2 * l; ++k)
        for (int s = 0; s < 20; ++s) {
          const int i = 20 * (l * l + k) + s;
          // An n-th derivative of a degree-l polynomial is homogeneous of degree l - n: a second
          // derivative at l = 4 grows by 1.7^2 = 2.89. Below l = n it vanishes, so zero is
          // expected instead of a negative power.
          const double expect = l >= order_of_slot[s] ? u[i] * std::pow(1.7, l - order_of_slot[s]) : 0.0;
          EXPECT_NEAR(w[i], expect, 1e-12 * (1 + std::fabs(expect)));
        }
  }
}

// Laplace's equation and Euler's relation for homogeneous polynomials, on
// every component and derivative level.
TEST(SolidHarmonics, LaplaceAndEulerIdentities) {
  const double x = 0.8, y = -0.45, z = 1.3;
  const std::vector<double> t = eval(3, x, y, z);
  for (int l = 0; l <= 9; ++l)
    for (int k = 0; k <= 2 * l; ++k) {
      const double* s = &t[20 * (l * l + k)];
      // The point has r of about 1.59, so 2^l outgrows r^l and the bound widens with the degree,
      // up to about 2.6e-8 at l = 9.
      const double tol = 1e-12 * std::pow(2.0, l) * 50;
      EXPECT_NEAR(s[4] + s[5] + s[6], 0.0, tol);
      EXPECT_NEAR(s[10] + s[15] + s[17], 0.0, tol);
      EXPECT_NEAR(s[13] + s[11] + s[18], 0.0, tol);
      EXPECT_NEAR(s[14] + s[16] + s[12], 0.0, tol);
      EXPECT_NEAR(x * s[1] + y * s[2] + z * s[3], l * s[0], tol);
      // Each differentiation lowers the degree by one, hence l - 1 here and l - 2 for the second
      // derivatives; where that factor is negative the derivative itself is zero.
      EXPECT_NEAR(x * s[4] + y * s[7] + z * s[8], (l - 1) * s[1], tol);
      EXPECT_NEAR(x * s[7] + y * s[5] + z * s[9], (l - 1) * s[2], tol);
      EXPECT_NEAR(x * s[8] + y * s[9] + z * s[6], (l - 1) * s[3], tol);
      EXPECT_NEAR(x * s[10] + y * s[13] + z * s[14], (l - 2) * s[4], tol);
      EXPECT_NEAR(x * s[15] + y * s[11] + z * s[16], (l - 2) * s[5], tol);
      EXPECT_NEAR(x * s[17] + y * s[18] + z * s[12], (l - 2) * s[6], tol);
      EXPECT_NEAR(x * s[13] + y * s[15] + z * s[19], (l - 2) * s[7], tol);
      EXPECT_NEAR(x * s[14] + y * s[19] + z * s[17], (l - 2) * s[8], tol);
      EXPECT_NEAR(x * s[19] + y * s[16] + z * s[18], (l - 2) * s[9], tol);
    }
}

// Each derivative slot against central differences of the slots one order
// lower, for every member of the family.
TEST(SolidHarmonics, DerivativesAgainstCentralDifferences) {
  const double pt[3] = {0.6, -0.9, 0.4};
  // With this step the truncation error, of order h^2, and the rounding error, of order 1e-16/h,
  // both stay far below the 1e-6 tolerance.
  const double h = 1e-5;
  // slot of d/d(axis) applied to slot s (orders 0..2), by exponents
  const int expo[20][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2},
                           {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 1, 0},
                           {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 1}};
  auto slot_of = [&](int a, int b, int c) {
    for (int s = 0; s < 20; ++s)
      if (expo[s][0] == a && expo[s][1] == b && expo[s][2] == c) return s;
    return -1;
  };
  for (int f = 1; f < 4; ++f) {
    const int ns = kSlots[f];
    const std::vector<double> base = eval(f, pt[0], pt[1], pt[2]);
    for (int axis = 0; axis < 3; ++axis) {
      double plus[3] = {pt[0], pt[1], pt[2]}, minus[3] = {pt[0], pt[1], pt[2]};
      plus[axis] += h;
      minus[axis] -= h;
      const std::vector<double> vp = eval(f, plus[0], plus[1], plus[2]);
      const std::vector<double> vm = eval(f, minus[0], minus[1], minus[2]);
      for (int i = 0; i < 100; ++i)
        for (int s = 0; s < ns; ++s) {
          int e[3] = {expo[s][0], expo[s][1], expo[s][2]};
          ++e[axis];
          const int d = slot_of(e[0], e[1], e[2]);
          // A raised exponent may leave the table (fourth order, -1) or belong to an order this
          // member does not deliver: for f = 1, the x derivative of slot 1 is slot 4, past its 4
          // slots.
          if (d < 0 || d >= ns) continue;
          const double fd = (vp[ns * i + s] - vm[ns * i + s]) / (2 * h);
          EXPECT_NEAR(base[ns * i + d], fd, 1e-6 * (1 + std::fabs(fd))) << f << " " << i << " " << s << " " << d;
        }
    }
  }
}

// Shared slots are bit for bit the same across the family, and so is the
// monomial cache; the output covers exactly the requested degrees and the
// cache exactly the requested slots.
TEST(SolidHarmonics, FamilyAgreesBitForBitAndWritesExactRanges) {
  const double pt[3] = {-0.77, 1.21, 0.33};
  for (int order : {0, 1, 2, 3, 5, 8, 9, 10, 50}) {
    const int L = order > 9 ? 9 : order;
    std::vector<double> outs[4];
    double caches[4][kPointMonomialsSize];
    for (int f = 0; f < 4; ++f) {
      outs[f].assign(kSlots[f] * 100 + 5, kSentinel);
      double* p = caches[f];
      // NaN serves two checks: arithmetic on a slot read before it is filled carries NaN into the
      // output, and a slot still NaN afterwards was never written.
      for (int i = 0; i < kPointMonomialsSize; ++i) p[i] = std::nan("");  // garbage cache
      p[0] = kSentinel;
      p[1] = pt[0], p[2] = pt[1], p[3] = pt[2];
      kFamily[f](outs[f].data(), p, order);
      const int written = kSlots[f] * (L + 1) * (L + 1);
      for (int i = 0; i < static_cast<int>(outs[f].size()); ++i) {
        if (i < written) {
          EXPECT_NE(outs[f][i], kSentinel);
          EXPECT_FALSE(std::isnan(outs[f][i]));
        } else {
          EXPECT_EQ(outs[f][i], kSentinel);
        }
      }
      EXPECT_EQ(p[0], kSentinel);
      EXPECT_EQ(p[1], pt[0]);
      // Below degree 2 nothing is cached beyond the supplied coordinates, so the range ends at 4;
      // order 2 ends at 10.
      const int end = L >= 2 ? cache_end(L) : 4;
      for (int i = 4; i < kPointMonomialsSize; ++i) EXPECT_EQ(std::isnan(p[i]), i >= end) << i;
    }
    for (int f = 1; f < 4; ++f) {
      EXPECT_EQ(std::memcmp(caches[0] + 1, caches[f] + 1, sizeof(double) * (cache_end(L) - 1)), 0);
      for (int i = 0; i < (L + 1) * (L + 1); ++i)
        for (int g = 0; g < f; ++g)
          for (int s = 0; s < kSlots[g]; ++s)
            ASSERT_EQ(std::memcmp(&outs[f][kSlots[f] * i + s], &outs[g][kSlots[g] * i + s], sizeof(double)), 0)
                << order << " " << f << " " << g << " " << i << " " << s;
    }
  }
  // order 0 reads and writes nothing of the record; orders 9, 10 and 50 agree
  for (int f = 0; f < 4; ++f) {
    double p[4] = {kSentinel, std::nan(""), std::nan(""), std::nan("")};
    std::vector<double> o(kSlots[f]);
    kFamily[f](o.data(), p, 0);
    EXPECT_EQ(o[0], 1.0);
    for (int s = 1; s < kSlots[f]; ++s) EXPECT_EQ(o[s], 0.0);
    EXPECT_EQ(eval(f, 0.1, 0.2, 0.3, 9), eval(f, 0.1, 0.2, 0.3, 50));
  }
}

TEST(SolidHarmonics, BatchFormEqualsSinglePointBitForBit) {
  using BatchFn = void (*)(double*, double*, int32_t, int32_t);
  const BatchFn batch[4] = {ang_solid_harmonics_batch, ang_solid_harmonics_grad_batch, ang_solid_harmonics_hess_batch,
                            ang_solid_harmonics_third_batch};
  constexpr int B = kAngBatchPoints;
  // An odd count below the batch size (vector tails), one point at the origin.
  const int n = 37;
  std::vector<double> mono(static_cast<size_t>(kPointMonomialsSize) * B);
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c) mono[(1 + c) * B + k] = k == 11 ? 0.0 : std::sin(1.3 * k + 2.1 * c + 0.4) * (1 + k % 3);
  for (int f = 0; f < 4; ++f)
    for (int order : {0, 2, 5, 9}) {
      const int count = kSlots[f] * (order + 1) * (order + 1);
      std::vector<double> out(static_cast<size_t>(kSlots[f]) * 100 * B, kSentinel);
      // Each call gets its own copy because the batch functions take the record as writable, while
      // the single-point reference still needs the original coordinates.
      std::vector<double> record = mono;
      batch[f](out.data(), record.data(), order, n);
      for (int k = 0; k < n; ++k) {
        const std::vector<double> one = eval(f, mono[B + k], mono[2 * B + k], mono[3 * B + k], order);
        for (int j = 0; j < count; ++j)
          ASSERT_EQ(0, std::memcmp(&out[static_cast<size_t>(j) * B + k], &one[j], sizeof(double)))
              << "member " << f << " order " << order << " point " << k << " slot " << j;
      }
      // Nothing beyond the n points or the degrees asked for.
      for (int j = 0; j < count; ++j) EXPECT_EQ(out[static_cast<size_t>(j) * B + n], kSentinel);
      // At order 9 count*B equals the size of out, so there is no following slot to inspect.
      if (order < 9) {
        EXPECT_EQ(out[static_cast<size_t>(count) * B], kSentinel);
      }
    }
}

TEST(SolidHarmonics, Origin) {
  const std::vector<double> t = eval(3, 0, 0, 0);
  for (int i = 0; i < 100; ++i) {
    // Component i belongs to degree floor(sqrt(i)), since degree l covers l*l to l*l + 2l; 17
    // gives 4.
    const int l = static_cast<int>(std::sqrt(static_cast<double>(i)));
    for (int s = 0; s < 20; ++s) {
      const int n = s == 0 ? 0 : s < 4 ? 1 : s < 10 ? 2 : 3;
      // At the origin an n-th derivative of a degree-l homogeneous polynomial survives only for n
      // = l; lower orders keep a power of the coordinates, higher ones are zero.
      if (n != l) {
        EXPECT_EQ(t[20 * i + s], 0.0) << i << " " << s;
      }
    }
  }
  EXPECT_EQ(t[0], 1.0);
  EXPECT_NEAR(t[20 * 1 + 3], std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(t[20 * 4 + 6], 2 * std::sqrt(5.0), 1e-15);
}

}  // namespace
}  // namespace kelvane
