// The Taylor polynomial of degree 13 of e^r for |r| <= ln 2 / 2 (truncation
// below 5e-18 relative) by Estrin's scheme, and the constants of the
// reduction x = k ln 2 + r, for one double or a vector of doubles: one
// expression in plain operations (no contraction), so every lane and the
// lone value take the same operations and give the same bits. The lane
// forms of the exponential (the Boys values, the functional) share it.
#pragma once

namespace kelvane {

// Vector values pass by value between inlined functions only (no call
// crosses an ABI boundary with them).
#pragma GCC diagnostic ignored "-Wpsabi"

// 1.5 2^52: adding it rounds a double of magnitude below 2^51 to an integer,
// which the low bits of the sum then hold.
constexpr double kExpRoundShift = 6755399441055744.0;
// ln 2 in two parts, the first with trailing zero bits (its products with
// the integers of the reduction are exact), and 1 / ln 2.
constexpr double kExpLn2High = 6.93147180369123816490e-01;
constexpr double kExpLn2Low = 1.90821492927058770002e-10;
constexpr double kExpLog2E = 1.44269504088896338700e+00;

// 1 / n!, n = 0..13
constexpr double kExpTaylor13[14] = {1.0,           1.0,            0.5,             1.0 / 6,
                                     1.0 / 24,      1.0 / 120,      1.0 / 720,       1.0 / 5040,
                                     1.0 / 40320,   1.0 / 362880,   1.0 / 3628800,   1.0 / 39916800,
                                     1.0 / 479001600, 1.0 / 6227020800.0};

// sum r^n / n!, n = 0..13
template <class V>
[[gnu::always_inline]] inline V exp_taylor13(const V& r) {
  constexpr const double* c = kExpTaylor13;
  const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
  const V b0 = (c[0] + c[1] * r) + (c[2] + c[3] * r) * r2;
  const V b1 = (c[4] + c[5] * r) + (c[6] + c[7] * r) * r2;
  const V b2 = (c[8] + c[9] * r) + (c[10] + c[11] * r) * r2;
  const V b3 = c[12] + c[13] * r;
  return (b0 + b1 * r4) + (b2 + b3 * r4) * r8;
}

// The same polynomial for the forms that fuse: the same Estrin tree with
// each product and its sum one fused multiply-add, F::fma(a, b, c) = a b + c
// rounded once (one helper per form, so that every lane and the lone value
// still take the same operations).
template <class F, class V>
[[gnu::always_inline]] inline V exp_taylor13_fused(const V& r) {
  constexpr const double* c = kExpTaylor13;
  // the coefficients in every lane (constants: no operation at run time)
  const V z{};
  const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
  const V b0 = F::fma(F::fma(z + c[3], r, z + c[2]), r2, F::fma(z + c[1], r, z + c[0]));
  const V b1 = F::fma(F::fma(z + c[7], r, z + c[6]), r2, F::fma(z + c[5], r, z + c[4]));
  const V b2 = F::fma(F::fma(z + c[11], r, z + c[10]), r2, F::fma(z + c[9], r, z + c[8]));
  const V b3 = F::fma(z + c[13], r, z + c[12]);
  return F::fma(F::fma(b3, r4, b2), r8, F::fma(b1, r4, b0));
}

}  // namespace kelvane
