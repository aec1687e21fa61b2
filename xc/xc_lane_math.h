// The elementary functions of the functional's lane forms in the default
// arithmetic: exp, log, log1p, cbrt and atan of four lanes at once, each a
// range reduction and a polynomial written once over four-lane vectors in
// plain operations (no contraction), so that every form the compiler makes
// of them (baseline, AVX2, AVX-512 registers) gives the same bits, lane by
// lane whatever the other lanes hold. Accuracy: within a few ulp of the
// correctly rounded function over the whole double range, with the edge
// values of the library (zero, negative arguments, infinities, NaN,
// subnormals).
#pragma once

#include <cstdint>
#include <limits>
#include "linalg/exp_taylor.h"

namespace kelvane::xc {

// Lane values pass by value between inlined functions only (no call
// crosses an ABI boundary with them).
#pragma GCC diagnostic ignored "-Wpsabi"

// Four points at once: four doubles to a vector, the conditions a mask of
// lanes, the integer views of the bits.
typedef double Lanes __attribute__((vector_size(32)));
typedef decltype(Lanes{} < Lanes{}) LaneMask;
typedef int64_t LaneBits __attribute__((vector_size(32)));

namespace lane_math {

constexpr double kRoundShift = kExpRoundShift;
constexpr double kLn2High = kExpLn2High;
constexpr double kLn2Low = kExpLn2Low;
constexpr double kLog2E = kExpLog2E;
constexpr double kSmallest = 2.2250738585072014e-308;  // the smallest normal double
constexpr double kTwo54 = 18014398509481984.0;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kMantissa = (int64_t{1} << 52) - 1;
constexpr int64_t kOneBits = int64_t{1023} << 52;
constexpr int64_t kSign = int64_t{1} << 63;

[[gnu::always_inline]] inline Lanes all(double v) { return Lanes{v, v, v, v}; }
[[gnu::always_inline]] inline LaneBits bits_of(Lanes x) { return reinterpret_cast<LaneBits>(x); }
[[gnu::always_inline]] inline Lanes lanes_of(LaneBits b) { return reinterpret_cast<Lanes>(b); }

// 2^k for lanes holding integers -1022 <= k <= 1023 (as doubles).
[[gnu::always_inline]] inline Lanes power_of_two(Lanes k) {
  const Lanes shifted = k + kRoundShift;
  return lanes_of((bits_of(shifted) - bits_of(all(kRoundShift)) + 1023) << 52);
}

// The nearest integer (ties to even) for |x| < 2^51.
[[gnu::always_inline]] inline Lanes nearest(Lanes x) { return (x + kRoundShift) - kRoundShift; }

// The unbiased exponent (as doubles) of lanes holding positive normal
// doubles, and their mantissas in [1, 2).
[[gnu::always_inline]] inline void split(Lanes x, Lanes* exponent, Lanes* mantissa) {
  const LaneBits b = bits_of(x);
  // the biased exponent below 2^11, put into the mantissa of 2^52
  const Lanes biased = lanes_of((b >> 52) | bits_of(all(4503599627370496.0))) - 4503599627370496.0;
  *exponent = biased - 1023.0;
  *mantissa = lanes_of((b & kMantissa) | kOneBits);
}

}  // namespace lane_math

// e^x: x = k ln 2 + r, |r| <= ln 2 / 2, the Taylor polynomial of degree 13
// of e^r (truncation below 4e-18 relative) by Estrin's scheme, times 2^k in
// two factors (each normal; only the last product rounds into the
// subnormals). 0 below -745.2, infinity above 709.8, NaN stays NaN.
[[gnu::always_inline]] inline Lanes lane_exp(Lanes x) {
  using namespace lane_math;
  const Lanes v = x < -1000.0 ? all(-1000.0) : (x > 1000.0 ? all(1000.0) : x);
  const Lanes k = nearest(v * kLog2E);
  const Lanes r = (v - k * kLn2High) - k * kLn2Low;
  const Lanes p = exp_taylor13(r);
  const Lanes h = nearest(0.5 * k);
  const Lanes y = (p * power_of_two(h)) * power_of_two(k - h);
  return x != x ? x : y;
}

// ln x: x = 2^e m with sqrt(1/2) <= m < sqrt(2), f = m - 1 (exact),
// s = f / (2 + f), ln m = f - s (f - R(s^2)) with R the series of
// 2 atanh(s) / s - 2 to degree 11 in s^2 (truncation below 2e-18
// relative), plus e ln 2 in two parts. Subnormals are scaled first; the
// edge values as the library's (-inf at 0, NaN below, inf at inf).
[[gnu::always_inline]] inline Lanes lane_log(Lanes x) {
  using namespace lane_math;
  const auto tiny = x < kSmallest;
  const Lanes a = tiny ? x * kTwo54 : x;
  Lanes e, m;
  split(a, &e, &m);
  e = tiny ? e - 54.0 : e;
  const auto high = m > 1.4142135623730951;
  m = high ? 0.5 * m : m;
  e = high ? e + 1.0 : e;
  const Lanes f = m - 1.0;
  const Lanes s = f / (2.0 + f);
  const Lanes z = s * s;
  // R(z) = sum over n >= 1 of 2 z^n / (2n + 1)
  constexpr double c[12] = {0,          2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11,
                            2.0 / 13,   2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21, 2.0 / 23};
  Lanes R = all(c[11]);
#pragma GCC unroll 10
  for (int n = 10; n >= 1; --n) R = R * z + c[n];
  R = R * z;
  const Lanes y = e * kLn2High + ((f - s * (f - R)) + e * kLn2Low);
  Lanes out = x == 0.0 ? all(-kInf) : y;
  out = x < 0.0 ? all(kNaN) : out;
  out = x == kInf ? all(kInf) : out;
  return x != x ? x : out;
}

// ln(1 + x) from ln u, u = 1 + x rounded, times x / (u - 1) (the factor
// corrects the rounding of u); x where u rounds to 1.
[[gnu::always_inline]] inline Lanes lane_log1p(Lanes x) {
  using namespace lane_math;
  const Lanes u = 1.0 + x;
  const Lanes d = u - 1.0;
  const Lanes y = lane_log(u) * (x / (d == 0.0 ? all(1.0) : d));
  Lanes out = d == 0.0 ? x : y;
  out = x == kInf ? all(kInf) : out;
  return x != x ? x : out;
}

// The cube root: |x| = 2^(3q + j) m, j in {0, 1, 2}, m in [1, 2); a cubic
// in m times 2^(j/3) (within 1.1e-4) and two Halley steps on a = 2^j m,
// y <- y (y^3 + 2a) / (2 y^3 + a), then times 2^q and the sign. Zero,
// infinities and NaN come back as they are; subnormals are scaled first.
[[gnu::always_inline]] inline Lanes lane_cbrt(Lanes x) {
  using namespace lane_math;
  const LaneBits sign = bits_of(x) & kSign;
  Lanes a = lanes_of(bits_of(x) & ~kSign);
  const auto tiny = a < kSmallest;
  a = tiny ? a * kTwo54 : a;
  Lanes e, m;
  split(a, &e, &m);
  const Lanes q = nearest((e - 1.0) * (1.0 / 3));
  const Lanes j = e - 3.0 * q;
  const Lanes scale = j == 0.0 ? all(1.0) : (j == 1.0 ? all(2.0) : all(4.0));
  const Lanes root = j == 0.0 ? all(1.0) : (j == 1.0 ? all(1.2599210498948732) : all(1.5874010519681994));
  const Lanes t = m * scale;
  Lanes y = (0.5557909602691387 + m * (0.5808263911380954 + m * (-0.158662460053191 + m * 0.022148699208245207))) *
            root;
#pragma GCC unroll 2
  for (int step = 0; step < 2; ++step) {
    const Lanes y3 = y * y * y;
    y = y * ((y3 + 2.0 * t) / (2.0 * y3 + t));
  }
  y = y * power_of_two(tiny ? q - 18.0 : q);
  const Lanes out = lanes_of(bits_of(y) | sign);
  return (a == 0.0) | (a == kInf) | (x != x) ? x : out;
}

// The arc tangent: |x| > 1 through pi/2 - atan(1/|x|), two halvings
// atan t = 2 atan(t / (1 + sqrt(1 + t^2))) to |t| <= tan(pi/16), the Taylor
// series to degree 25 (truncation below 1e-18 relative), the sign last.
[[gnu::always_inline]] inline Lanes lane_atan(Lanes x) {
  using namespace lane_math;
  const LaneBits sign = bits_of(x) & kSign;
  const Lanes a = lanes_of(bits_of(x) & ~kSign);
  const auto inverted = a > 1.0;
  Lanes t = inverted ? 1.0 / a : a;
#pragma GCC unroll 2
  for (int step = 0; step < 2; ++step) {
    Lanes w = 1.0 + t * t;
    w = Lanes{__builtin_sqrt(w[0]), __builtin_sqrt(w[1]), __builtin_sqrt(w[2]), __builtin_sqrt(w[3])};
    t = t / (1.0 + w);
  }
  const Lanes z = t * t;
  // (-1)^n / (2n + 1)
  constexpr double c[13] = {1.0,       -1.0 / 3,  1.0 / 5,   -1.0 / 7,  1.0 / 9,   -1.0 / 11, 1.0 / 13,
                            -1.0 / 15, 1.0 / 17,  -1.0 / 19, 1.0 / 21,  -1.0 / 23, 1.0 / 25};
  Lanes p = all(c[12]);
#pragma GCC unroll 11
  for (int n = 11; n >= 1; --n) p = p * z + c[n];
  p = p * z;
  const Lanes r = 4.0 * (t + t * p);
  const Lanes y = inverted ? (1.5707963267948966 - r) + 6.123233995736766e-17 : r;
  // atan x = x to the last bit below 2^-30 (and the halvings would lose the
  // subnormals)
  return (x != x) | (a < 9.313225746154785e-10) ? x : lanes_of(bits_of(y) | sign);
}

}  // namespace kelvane::xc
