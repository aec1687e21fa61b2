#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "integrals/primitives/boys.h"

namespace kelvane {
namespace {

#include "boys_reference.inc"

// Relative error allowed for a call of highest order m in the table branch:
// the accuracy of the degree-12 fit falls with the order (about 4e-15 up to
// order 5, 1e-13 at 10, 6e-12 at 20, 7e-11 at 30, 7e-10 at 40; interpolated
// in the logarithm, with a factor 2 for the interval edges). The lower orders
// follow by downward recursion and inherit the error of the highest one.
double table_envelope(int m) {
  const double anchors[6][2] = {{0, 4e-15}, {5, 4e-15}, {10, 1e-13}, {20, 6e-12}, {30, 7e-11}, {40, 7e-10}};
  for (int i = 1; i < 6; ++i) {
    if (m <= anchors[i][0]) {
      const double f = (m - anchors[i - 1][0]) / (anchors[i][0] - anchors[i - 1][0]);
      return 2 * std::exp(std::log(anchors[i - 1][1]) + f * (std::log(anchors[i][1]) - std::log(anchors[i - 1][1])));
    }
  }
  return 2 * 7e-10;
}
// The asymptotic form leaves out a term of relative size
// Gamma(m+1/2, T) / Gamma(m+1/2), about (1 + (m-1/2)/T) T^(m-1/2) exp(-T) /
// Gamma(m+1/2): at most about 2e-14, near m = 10 at its threshold T = 2m + 36;
// m recursion steps add rounding.
double asymptotic_envelope(int m, double T) {
  const double tail = std::exp((m - 0.5) * std::log(T) - T - std::lgamma(m + 0.5));
  return 1.25 * (1 + (m - 0.5) / T) * tail + (m + 4) * 2.2e-16;
}

TEST(Boys, TellingValues) {
  double out[41];
  prim_boys_function(out, 1.0, 1.0, 1.0, 2);
  EXPECT_NEAR(out[0], 0.746824132812427, 1e-15);
  EXPECT_NEAR(out[1], -0.378944691640985, 1e-15);
  EXPECT_NEAR(out[2], 0.401075192580070, 1e-15);
  EXPECT_NEAR(out[0], std::sqrt(M_PI) / 2 * std::erf(1.0), 1e-15);

  // asymptotic branch: 50 >= 2*3 + 36
  prim_boys_function(out, 50.0, 1.0, 1.0, 3);
  EXPECT_NEAR(out[0], 0.125331413731550, 1e-15);
  EXPECT_DOUBLE_EQ(out[0], std::sqrt(M_PI / 200));
  for (int n = 0; n < 3; ++n) EXPECT_DOUBLE_EQ(out[n + 1], out[n] * -2 * (n + 0.5) / 50);
}

TEST(Boys, CoincidentCentresAndZeroExponent) {
  double out[41];
  const double s = 0.7, c = 1.3;
  prim_boys_function(out, 0.0, s, c, 40);
  for (int n = 0; n <= 40; ++n)
    EXPECT_NEAR(out[n], c * std::sqrt(s) * std::pow(-2 * s, n) / (2 * n + 1), 1e-14 * std::fabs(out[n])) << n;
  prim_boys_function(out, 3.0, 0.0, 1.0, 40);
  for (int n = 0; n <= 40; ++n) EXPECT_EQ(out[n], 0.0);
}

TEST(Boys, OnlyRequestedOrdersWritten) {
  double out[42];
  for (double& v : out) v = 123.0;
  prim_boys_function(out, 2.5, 1.0, 1.0, 0);
  EXPECT_NE(out[0], 123.0);
  for (int n = 1; n < 42; ++n) EXPECT_EQ(out[n], 123.0);
  prim_boys_function(out, 2.5, 1.0, 1.0, 7);
  for (int n = 8; n < 42; ++n) EXPECT_EQ(out[n], 123.0);
}

TEST(Boys, NotANumberTakesAsymptoticBranch) {
  double out[5];
  prim_boys_function(out, std::nan(""), 1.0, 1.0, 4);
  for (double v : out) EXPECT_TRUE(std::isnan(v));
}

// The lower orders of the table branch are the downward recursion
// F_(n-1) = (T F_n + exp(-T) / 2) / (n - 1/2) from the top order, bit for bit,
// each step a true division (the divisor read through a volatile, so that no
// step is folded into a product): with s = c = 1 the outputs are F_n (-2)^n,
// exact powers of two apart. Orders 1..40, arguments across the table
// branch, 0 and the last double below the switch to the asymptotic form.
TEST(Boys, DownwardRecursionDividesAtEveryStep) {
  static volatile double half = 0.5;
  double out[41], F[41];
  for (int m = 1; m <= 40; ++m) {
    const double edge = 2.0 * m + 36;
    for (int i = 0; i <= 260; ++i) {
      const double T = i == 0 ? 0.0 : i == 260 ? std::nextafter(edge, 0.0) : edge * std::fmod(0.6180339887 * i, 1.0);
      prim_boys_function(out, T, 1.0, 1.0, m);
      F[m] = out[m] / std::ldexp(m % 2 ? -1.0 : 1.0, m);
      const double e = std::exp(-T) / 2;
      for (int n = m; n >= 1; --n) F[n - 1] = (T * F[n] + e) / (n - half);
      for (int n = 0; n < m; ++n)
        ASSERT_EQ(out[n], F[n] * std::ldexp(n % 2 ? -1.0 : 1.0, n)) << "m=" << m << " n=" << n << " T=" << T;
    }
  }
}

// The asymptotic form, bit for bit: F_0 = sqrt(pi/4 (1/T)), then
// F_(n+1) = F_n (n + 1/2) (1/T), from the switch T = 2m + 36 on (orders 0..40).
TEST(Boys, AsymptoticFormMultipliesAtEveryStep) {
  static volatile double half = 0.5;
  double out[41], F[41];
  for (int m = 0; m <= 40; ++m)
    for (int i = 0; i <= 50; ++i) {
      const double T = (2.0 * m + 36) * (1 + 0.37 * i);
      prim_boys_function(out, T, 1.0, 1.0, m);
      const double inv = 1 / T;
      F[0] = std::sqrt(0.7853981633974483 * inv);
      for (int n = 0; n < m; ++n) F[n + 1] = F[n] * (n + half) * inv;
      for (int n = 0; n <= m; ++n)
        ASSERT_EQ(out[n], F[n] * std::ldexp(n % 2 ? -1.0 : 1.0, n)) << "m=" << m << " n=" << n << " T=" << T;
    }
}

// Every order m = 0..40 at every reference argument: all m + 1 outputs
// against the high-precision values, inside the error envelope of m. The
// arguments include the interval edges, the double just below each edge and
// the switch to the asymptotic form (T = 2m + 36 and just below).
TEST(Boys, AgainstHighPrecisionReference) {
  double out[41];
  for (int m = 0; m <= 40; ++m) {
    for (int r = 0; r < kBoysReferenceCount; ++r) {
      const double T = kBoysReference[r][0];
      prim_boys_function(out, T, 1.0, 1.0, m);
      for (int n = 0; n <= m; ++n) {
        const double ref = kBoysReference[r][1 + n];
        const double value = out[n] / std::ldexp(n % 2 ? -1.0 : 1.0, n);
        const double rel = std::fabs(value - ref) / ref;
        EXPECT_LE(rel, T >= 2 * m + 36 ? asymptotic_envelope(m, T) : table_envelope(m)) << "m=" << m << " n=" << n << " T=" << T;
      }
    }
  }
}

// The batch equals one call per argument bit for bit, in every form the
// machine has (one call per argument, AVX2, AVX-512): arguments on both sides
// of the switch to the asymptotic form (lanes of one vector mixed), at it and
// just below, zero, a NaN, past the interval table, every count 1..17 (one
// vector, two, and remainders) and order 0..16 and 40, rows of m + 1 values
// (as the integral-direct pass lays them out) and of 41; nothing past the m + 1
// values of a row or past the last row is written.
TEST(Boys, BatchEqualsOneCallPerArgument) {
  const double args[] = {0.0,  1e-12, 0.37, 2.5,  11.9,  35.99, 36.0,         37.5, 44.0, 52.0,
                         75.0, 115.9, 121.0, 300.0, 1e4, std::nan(""), 0.1,  6.4,  18.0, 40.0};
  constexpr int count = sizeof(args) / sizeof(args[0]);
  constexpr int kBatch = 24 * 41 + 41;  // room for three lane-major blocks of order 40
  double R2[count], s[count], c[count];
  double batch[kBatch], lanes[kBatch], one[41];
  for (int form = 0; form <= prim_boys_batch_best_form(); ++form)
    for (int shift = 0; shift < 3; ++shift) {
      // each shift puts other arguments side by side in one vector
      for (int k = 0; k < count; ++k) {
        const int a = (k * (2 * shift + 1) + shift) % count;
        s[k] = 0.5 + 0.25 * (k % 5);
        R2[k] = args[a] / s[k];
        c[k] = k % 3 == 0 ? -1.75 : 0.6 + k;
      }
      for (int m = 0; m <= 17; ++m) {
        const int order = m == 17 ? 40 : m;
        // arguments just below, at and past the switch 2m + 36 of this order
        R2[count - 3] = std::nextafter(2.0 * order + 36, 0.0) / s[count - 3];
        R2[count - 2] = (2.0 * order + 36) / s[count - 2];
        R2[count - 1] = (2.0 * order + 37) / s[count - 1];
        for (int stride : {order + 1, 41})
          for (int n_args = 1; n_args <= 17; ++n_args) {
            // the last arguments of the list, so that the switch lies in every batch
            const int first = count - n_args;
            for (double& v : batch) v = 123.0;
            prim_boys_function_batch_form(form, batch, stride, R2 + first, s + first, c + first, n_args, order);
            for (int k = 0; k < n_args; ++k) {
              prim_boys_function(one, R2[first + k], s[first + k], c[first + k], order);
              for (int n = 0; n <= order; ++n) {
                const double b = batch[stride * k + n];
                if (std::isnan(one[n])) ASSERT_TRUE(std::isnan(b));
                else ASSERT_EQ(b, one[n]) << "form=" << form << " m=" << order << " count=" << n_args << " k=" << k
                                          << " n=" << n << " T=" << R2[first + k] * s[first + k];
              }
              for (int n = order + 1; n < stride; ++n) ASSERT_EQ(batch[stride * k + n], 123.0);
            }
            for (int i = stride * n_args; i < kBatch; ++i) ASSERT_EQ(batch[i], 123.0) << i;
            if (stride == order + 1) {
              // lane-major blocks of eight (every form): the values of
              // argument 8 b + r at 8 (b (m + 1) + n) + r, zeros in the lanes
              // past the arguments, nothing written past the last block
              const int blocks = (n_args + 7) / 8;
              for (double& v : lanes) v = 123.0;
              prim_boys_function_lanes_form(form, lanes, R2 + first, s + first, c + first, n_args, order);
              for (int k = 0; k < 8 * blocks; ++k) {
                if (k < n_args) prim_boys_function(one, R2[first + k], s[first + k], c[first + k], order);
                for (int n = 0; n <= order; ++n) {
                  const double b = lanes[8 * ((k / 8) * (order + 1) + n) + k % 8];
                  if (k >= n_args) ASSERT_EQ(b, 0.0);
                  else if (std::isnan(one[n])) ASSERT_TRUE(std::isnan(b));
                  else ASSERT_EQ(b, one[n]) << "lane-major form=" << form << " m=" << order << " count=" << n_args
                                            << " k=" << k << " n=" << n;
                }
              }
              for (int i = 8 * blocks * (order + 1); i < kBatch; ++i) ASSERT_EQ(lanes[i], 123.0) << i;
            }
            if (form == prim_boys_batch_best_form()) {
              // the entry the callers use takes the machine's best form
              double again[kBatch];
              for (double& v : again) v = 123.0;
              prim_boys_function_batch(again, stride, R2 + first, s + first, c + first, n_args, order);
              ASSERT_EQ(std::memcmp(again, batch, sizeof(batch)), 0) << "m=" << order << " count=" << n_args;
              if (stride == order + 1) {
                for (double& v : again) v = 123.0;
                prim_boys_function_lanes(again, R2 + first, s + first, c + first, n_args, order);
                ASSERT_EQ(std::memcmp(again, lanes, sizeof(lanes)), 0)
                    << "lane-major m=" << order << " count=" << n_args;
              }
            }
          }
      }
    }
  // no arguments: nothing written
  for (double& v : batch) v = 123.0;
  prim_boys_function_batch(batch, 41, R2, s, c, 0, 4);
  prim_boys_function_lanes(batch, R2, s, c, 0, 4);
  for (double v : batch) ASSERT_EQ(v, 123.0);
}

// Every pattern of table and asymptotic arguments over the lanes of one
// call, in rows and lane-major (one to eight arguments: no table lane, all,
// only the first or the second vector of four, and every mix), in every form
// the machine has, bit for bit against one call per argument (signed zeros
// alike). The table
// arguments run through all intervals below the switch 2m + 36 (zero and the
// last double below it among them), the asymptotic ones from the switch on;
// orders 0, 1, 2, 5, 16 and 40.
TEST(Boys, EveryLanePatternBitwise) {
  double R2[8], s[8], c[8], batch[8 * 41], lanes[8 * 41], one[41];
  for (int form = 0; form <= prim_boys_batch_best_form(); ++form)
    for (int m : {0, 1, 2, 5, 16, 40}) {
      const double edge = 2.0 * m + 36;
      int drawn = 0;
      for (int count = 1; count <= 8; ++count)
        for (unsigned pattern = 0; pattern < (1u << count); ++pattern) {
          for (int j = 0; j < count; ++j, ++drawn) {
            const double u = std::fmod(0.6180339887498949 * drawn, 1.0);
            const double T = pattern >> j & 1 ? edge * (1 + 3 * u * u)
                             : drawn % 97 == 0 ? 0.0
                             : drawn % 89 == 0 ? std::nextafter(edge, 0.0)
                                               : edge * u;
            s[j] = 0.5 + 0.375 * j;
            R2[j] = T / s[j];
            c[j] = j % 2 ? -0.75 - j : 1.25 + j;
          }
          prim_boys_function_batch_form(form, batch, m + 1, R2, s, c, count, m);
          prim_boys_function_lanes_form(form, lanes, R2, s, c, count, m);
          for (int j = 0; j < count; ++j) {
            prim_boys_function(one, R2[j], s[j], c[j], m);
            ASSERT_EQ(std::memcmp(batch + j * (m + 1), one, (m + 1) * sizeof(double)), 0)
                << "form=" << form << " m=" << m << " count=" << count << " pattern=" << pattern << " lane=" << j;
            for (int n = 0; n <= m; ++n)
              ASSERT_EQ(std::memcmp(lanes + 8 * n + j, one + n, sizeof(double)), 0)
                  << "lane-major form=" << form << " m=" << m << " count=" << count << " pattern=" << pattern
                  << " lane=" << j << " n=" << n;
          }
        }
    }
}

TEST(Boys, SeriesMatchesReferenceAndZero) {
  double v[41];
  prim_boys_series(v, 0.0, 40);
  for (int n = 0; n <= 40; ++n) EXPECT_DOUBLE_EQ(v[n], 1.0 / (2 * n + 1));
  for (int r = 0; r < kBoysReferenceCount; ++r) {
    prim_boys_series(v, kBoysReference[r][0], 40);
    for (int n = 0; n <= 40; ++n) EXPECT_NEAR(v[n], kBoysReference[r][1 + n], 5e-14 * kBoysReference[r][1 + n]);
  }
}

TEST(Boys, TableLayout) {
  double out[1];
  prim_boys_function(out, 1.0, 1.0, 1.0, 0);
  EXPECT_EQ(boys_table.needs_build, 0);
  EXPECT_DOUBLE_EQ(boys_table.expansion_point[0], 0.05);
  EXPECT_DOUBLE_EQ(boys_table.expansion_point[34], 119.05);
  EXPECT_EQ(boys_table.interval_index[1224], 34);
  EXPECT_EQ(boys_table.interval_index[1160], 34);
  EXPECT_EQ(boys_table.interval_index[9], 3);
  EXPECT_EQ(boys_table.interval_index[8], 2);
  // The general builder with the same parameters gives the same table.
  static double ep[35], pc[35 * 41 * 13];
  static int32_t ii[1225];
  prim_boys_table_build(ep, pc, ii, 0.1, 35, 12);
  for (int i = 0; i < 35 * 41 * 13; ++i) ASSERT_EQ(pc[i], boys_table.poly_coefficients[i]);
}

TEST(Boys, Attenuated) {
  double a[41], b[41], c[41];
  const double R2 = 2.3, s = 0.8, w2 = 0.09;
  prim_boys_function_attenuated(a, R2, s, w2, 1.7, 0.0, 12);
  prim_boys_function(b, R2, s, 1.7, 12);
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(a[n], b[n]);
  prim_boys_function_attenuated(a, R2, s, w2, 1.0, -1.0, 12);
  prim_boys_function(c, R2, s * w2 / (w2 + s), 1.0, 12);
  for (int n = 0; n <= 12; ++n) EXPECT_NEAR(a[n], b[n] / 1.7 - c[n], 1e-15 * std::fabs(b[n]));
}

}  // namespace
}  // namespace kelvane
