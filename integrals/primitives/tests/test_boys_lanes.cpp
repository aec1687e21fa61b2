// Boys values in vector lanes against the one-argument function.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_lanes.h"

namespace kelvane {
namespace {

uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof(b));
  return b;
}

// Arguments T of order m: zero and tiny, both sides of interval ends
// (10 T on a square), a sweep through every interval below the switch
// 2m + 36, the last double below the switch, the switch itself and past it,
// far past, past the interval table (T > 122.5) and a NaN; eleven in a row
// past the switch, so that whole blocks (arguments 8..15 of a sweep of
// eights) and partial ones take the asymptotic form only.
std::vector<double> lane_arguments(int m) {
  const double edge = 2.0 * m + 36;
  std::vector<double> T = {0.0,   1e-300, 1e-12, 0.05,         std::nextafter(edge, 0.0), edge,  edge + 0.5, 2 * edge,
                           300.0, 1e4,    130.0, std::nan(""), 3 * edge,                  150.0, 5 * edge,   1e3};
  for (int k = 1; k * k < 10 * edge; k += 3) {
    T.push_back(0.1 * k * k);
    T.push_back(std::nextafter(0.1 * k * k, 0.0));
  }
  for (int j = 0; j < 61; ++j) T.push_back(edge * std::fmod(0.6180339887498949 * (j + 1), 1.0));
  return T;
}

// count arguments taking the values T in turn, with varied exponents and
// factors (a zero exponent and negative factors among them).
void lane_inputs(const std::vector<double>& T, int count, std::vector<double>& R2, std::vector<double>& s,
                 std::vector<double>& c) {
  R2.resize(count);
  s.resize(count);
  c.resize(count);
  for (int k = 0; k < count; ++k) {
    s[k] = k % 11 == 5 ? 0.0 : 0.3 + 0.45 * (k % 7);
    R2[k] = s[k] == 0.0 ? 2.5 : T[k % T.size()] / s[k];
    c[k] = k % 3 == 0 ? -1.75 : 0.6 + 0.1 * k;
  }
}

// How close the lanes come to prim_boys_function: a few units in the last
// place where they share its table (orders above 8); the orders up to 8
// take rows of their own, closer to the true values than the one-argument
// function is there (its polynomials part from them by up to 3e-14 at order
// 8; the series test below holds the lanes to 2e-15).
double scalar_tolerance(int m) { return m <= 8 ? 4e-14 : 1e-14; }

// Every order 0..40 and count 1..17 (one block, two, tails), the arguments
// of lane_arguments taken in turn with varied exponents and factors (a zero
// exponent and negative factors among them): each value within
// scalar_tolerance of prim_boys_function's relative to it (NaN where it gives NaN) and the same
// bits in any lane of any block (blocks of one or two arguments take a lone
// form), zeros (+0) in the lanes past count, nothing written past the last
// block, and every form the same bits as the plain one.
TEST(BoysVectorLanes, AgreeWithTheScalarFunctionAndTheirFormsBitForBit) {
  const int best = prim_boys_vector_lanes_best_form();
  constexpr int kRoom = 3 * 8 * 41 + 8;
  std::vector<double> plain(kRoom), other(kRoom);
  double one[41];
  for (int m = 0; m <= 40; ++m) {
    const std::vector<double> T = lane_arguments(m);
    const int n_args = static_cast<int>(T.size());
    std::vector<double> R2, s, c;
    lane_inputs(T, n_args + 17, R2, s, c);
    // every argument in full blocks: the values each argument has wherever
    // it lies (any lane, a block of one, two or eight)
    std::vector<double> whole(8 * ((n_args + 24) / 8) * (m + 1));
    prim_boys_vector_lanes(0, whole.data(), R2.data(), s.data(), c.data(), n_args + 17, m);
    for (int count = 1; count <= 17; ++count)
      for (int first = 0; first < n_args; first += count) {
        const int blocks = (count + 7) / 8;
        for (double& v : plain) v = 123.0;
        prim_boys_vector_lanes(0, plain.data(), R2.data() + first, s.data() + first, c.data() + first, count, m);
        for (int k = 0; k < 8 * blocks; ++k) {
          if (k < count) prim_boys_function(one, R2[first + k], s[first + k], c[first + k], m);
          for (int n = 0; n <= m; ++n) {
            const double v = plain[8 * ((k / 8) * (m + 1) + n) + k % 8];
            const int a = first + k;
            if (k >= count) {
              ASSERT_EQ(bits_of(v), bits_of(0.0)) << "m=" << m << " count=" << count << " lane " << k;
            } else if (std::isnan(one[n])) {
              ASSERT_TRUE(std::isnan(v));
            } else {
              ASSERT_EQ(bits_of(v), bits_of(whole[8 * ((a / 8) * (m + 1) + n) + a % 8]))
                  << "m=" << m << " count=" << count << " argument " << a << " n=" << n;
              const double error = std::fabs(v - one[n]);
              ASSERT_LE(error, scalar_tolerance(m) * std::fabs(one[n]))
                  << "m=" << m << " n=" << n << " T=" << R2[first + k] * s[first + k];
            }
          }
        }
        for (int i = 8 * blocks * (m + 1); i < kRoom; ++i) ASSERT_EQ(plain[i], 123.0) << i;
        for (int form = 1; form <= 2; ++form) {
          for (double& v : other) v = 123.0;
          prim_boys_vector_lanes(form, other.data(), R2.data() + first, s.data() + first, c.data() + first, count,
                                 m);
          ASSERT_EQ(std::memcmp(other.data(), plain.data(), kRoom * sizeof(double)), 0)
              << "form " << form << " (machine's best " << best << ") m=" << m << " count=" << count;
        }
      }
  }
  // no arguments: nothing written
  for (double& v : plain) v = 123.0;
  const double x = 1.0;
  prim_boys_vector_lanes(best, plain.data(), &x, &x, &x, 0, 4);
  for (double v : plain) ASSERT_EQ(v, 123.0);
}

// The rows form over the same arguments, orders 0..40 and counts 1..5, rows
// three doubles apart: each value the bits of its argument's lane in
// prim_boys_vector_lanes (so within scalar_tolerance of prim_boys_function, NaN where
// it gives NaN), the doubles between and after the rows untouched, and no
// arguments write nothing.
TEST(BoysVectorLanes, RowsFormHoldsTheLanesBits) {
  for (int m = 0; m <= 40; ++m) {
    const std::vector<double> T = lane_arguments(m);
    const int n_args = static_cast<int>(T.size());
    std::vector<double> R2, s, c;
    lane_inputs(T, n_args + 5, R2, s, c);
    std::vector<double> lanes(8 * ((n_args + 12) / 8) * (m + 1));
    prim_boys_vector_lanes(0, lanes.data(), R2.data(), s.data(), c.data(), n_args + 5, m);
    const int stride = m + 4;
    std::vector<double> rows(5 * stride + 8);
    double one[41];
    for (int count = 1; count <= 5; ++count)
      for (int first = 0; first < n_args; first += count) {
        for (double& v : rows) v = 123.0;
        prim_boys_vector_rows(rows.data(), stride, R2.data() + first, s.data() + first, c.data() + first, count, m);
        for (int k = 0; k < count; ++k) {
          const int a = first + k;
          prim_boys_function(one, R2[a], s[a], c[a], m);
          for (int n = 0; n <= m; ++n) {
            const double v = rows[k * stride + n];
            ASSERT_EQ(bits_of(v), bits_of(lanes[8 * ((a / 8) * (m + 1) + n) + a % 8]))
                << "m=" << m << " count=" << count << " argument " << a << " n=" << n;
            if (std::isnan(one[n])) {
              ASSERT_TRUE(std::isnan(v));
            } else {
              ASSERT_LE(std::fabs(v - one[n]), scalar_tolerance(m) * std::fabs(one[n]))
                  << "m=" << m << " n=" << n << " T=" << R2[a] * s[a];
            }
          }
          for (int i = m + 1; i < stride; ++i) ASSERT_EQ(rows[k * stride + i], 123.0);
        }
        for (int i = count * stride; i < static_cast<int>(rows.size()); ++i) ASSERT_EQ(rows[i], 123.0);
      }
  }
  std::vector<double> rows(8, 123.0);
  const double x = 1.0;
  prim_boys_vector_rows(rows.data(), 1, &x, &x, &x, 0, 4);
  for (double v : rows) ASSERT_EQ(v, 123.0);
}


// F_n(T) by its series in extended precision: exp(-T) sum_k (2T)^k / ((2n + 1)
// (2n + 3) ... (2n + 2k + 1)), every term positive.
long double boys_series(int n, long double T) {
  long double term = 1.0L / (2 * n + 1), sum = term;
  for (int k = 1; term > 1e-26L * sum; ++k) {
    term *= 2 * T / (2 * n + 2 * k + 1);
    sum += term;
  }
  return expl(-T) * sum;
}

// The orders 0..8 below the switch to the asymptotic form, every form:
// each value c sqrt(s) (-2s)^n F_n(T) within 2e-15 of the series' (relative),
// at the rows' points T = i / 32, half way between two of them (the ties of
// the nearest point), the doubles on either side of both, and a sweep.
TEST(BoysVectorLanes, LowOrdersAgreeWithTheSeries) {
  for (int m = 0; m <= 8; ++m) {
    const double edge = 2.0 * m + 36;
    std::vector<double> T;
    for (int i = 0; i < 32 * edge; i += 7) {
      for (const double t : {i / 32.0, (i + 0.5) / 32.0}) {
        T.push_back(t);
        T.push_back(std::nextafter(t, 0.0));
        T.push_back(std::nextafter(t, edge));
      }
    }
    for (int j = 0; j < 500; ++j) T.push_back(edge * std::fmod(0.6180339887498949 * (j + 1), 1.0));
    T.push_back(std::nextafter(edge, 0.0));
    const int count = static_cast<int>(T.size());
    std::vector<double> R2(count), s(count), c(count);
    for (int k = 0; k < count; ++k) {
      s[k] = 0.5 + 0.25 * (k % 5);
      R2[k] = T[k] / s[k];
      c[k] = k % 2 ? -0.75 : 1.25;
    }
    std::vector<double> out(8 * ((count + 7) / 8) * (m + 1));
    for (int form = 0; form <= 2; ++form) {
      prim_boys_vector_lanes(form, out.data(), R2.data(), s.data(), c.data(), count, m);
      for (int k = 0; k < count; ++k) {
        const long double t = static_cast<long double>(R2[k]) * s[k];
        if (!(t < edge)) continue;
        long double scale = c[k] * sqrtl(static_cast<long double>(s[k]));
        for (int n = 0; n <= m; ++n, scale *= -2.0L * s[k]) {
          const long double exact = scale * boys_series(n, t);
          const double v = out[8 * ((k / 8) * (m + 1) + n) + k % 8];
          ASSERT_LE(fabsl(v - exact), 2e-15L * fabsl(exact)) << "form " << form << " m=" << m << " n=" << n
                                                             << " T=" << T[k];
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
