// The one-variable forms of the functional kernels written over jets
// (xc/xc_jet.h), shared by the record functions of xc/xc_forms.h and the
// kernels of xc_evaluate.
#pragma once

#include <array>
#include <cmath>

#include "xc/xc_jet.h"

namespace kelvane::xc {

constexpr double kCx = 0.9305257363491001;  // (3/2)(3/(4 pi))^(1/3)
constexpr double kKf = 3.897777089720754;   // (6 pi^2)^(1/3)

struct Pw92Parameters {
  double a, alpha1, beta1, beta2, beta3, beta4;
};
struct VwnParameters {
  double a, b, c, x0;
};

// [f, f', f'', f'''] of a one-variable form at x, to order K.
template <int K, class F>
inline std::array<double, 4> record_at(double x, F&& f) {
  const Jet<1, K> j = f(Jet<1, K>::variable(0, x));
  std::array<double, 4> r{};
  const double factorial[4] = {1, 1, 2, 6};
  for (int k = 0; k <= K; ++k) r[k] = j.c[k] * factorial[k];
  return r;
}

template <class J>
KELVANE_JET_INLINE J pw92_g(const J& rs, const Pw92Parameters& p) {
  const J q = sqrt(rs);
  const J q1 = 2 * p.a * q * (p.beta1 + q * (p.beta2 + q * (p.beta3 + q * p.beta4)));
  return -2 * p.a * (1 + p.alpha1 * rs) * log1p(1.0 / q1);
}

template <class J>
KELVANE_JET_INLINE J vwn_form(const J& rs, const VwnParameters& p) {
  const double xx0 = p.x0 * p.x0 + p.b * p.x0 + p.c;
  const double q = std::sqrt(4 * p.c - p.b * p.b);
  const double h0 = -p.b * p.x0 / xx0;
  const double l = (2 * p.b + (2 * p.b + 4 * p.x0) * h0) / q;
  const J x = sqrt(rs);
  const J xx = x * x + p.b * x + p.c;
  return p.a * (log(rs) - (1 + h0) * log(xx) + l * atan(q / (2 * x + p.b)) + 2 * h0 * log(x - p.x0));
}

template <class J>
KELVANE_JET_INLINE J spin_interpolation(const J& zeta) {
  const J bp = (1 + zeta) * (1 + zeta) + 1e-24;
  const J bm = (1 - zeta) * (1 - zeta) + 1e-24;
  const J cp = cbrt(bp), cm = cbrt(bm);
  return cp * cp + cm * cm - 2.0;
}

template <class J>
KELVANE_JET_INLINE J spin_phi(const J& zeta) {
  const J bp = (1 + zeta) * (1 + zeta) + 1e-24;
  const J bm = (1 - zeta) * (1 - zeta) + 1e-24;
  return 0.5 * (cbrt(bp) + cbrt(bm));
}

// F(x) in its three regimes: the small-x polynomial, the closed form and
// the series in 1/x^2 for large x.
template <class J>
inline J attenuation_factor(const J& x) {
  constexpr double c = 2.363271801207355;  // 4 sqrt(pi) / 3
  const double v = x.value();
  if (v < 1.0 / 6) {
    const J x2 = x * x;
    return 1 - c * x + 2 * x2 - (2.0 / 3) * x2 * x2;
  }
  if (v < 3) {
    const J x2 = x * x;
    const J y = 1.0 / x;
    return 1 + (2.0 / 3) * x2 - c * x * erf(y) - ((4.0 / 3) - (2.0 / 3) * x2) * x2 * expm1(-(y * y));
  }
  const J f = 1.0 / (x * x);
  const double s[7] = {0.11111111111111116,    -0.016666666666666663, 0.0023809523809523794,
                       -0.000308641975308643,  0.000036075036075036183, -3.815628815628856e-6,
                       3.6743092298648105e-7};
  J sum = f * s[6];
  for (int n = 5; n >= 0; --n) sum = (sum + s[n]) * f;
  return sum;
}

template <class J>
inline J lda_exchange_attenuated(const J& r, double length) {
  const double b = 1 / (length * kKf);
  const J c = cbrt(r);
  const J x = b / c;
  if (!(std::isfinite(x.value()))) return J(0.0);
  return -0.9305257363491 * r * c * attenuation_factor(x);
}

}  // namespace kelvane::xc
