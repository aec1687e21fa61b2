// Closed forms shared by the primitive tests.
#pragma once

#include <cmath>

namespace kelvane::closed_forms {

inline double binom(int n, int k) {
  double r = 1;
  for (int q = 1; q <= k; ++q) r = r * (n - k + q) / q;
  return r;
}

// Ratio I(i, j)/I(0, 0) of the one-dimensional overlap by the binomial closed
// form: sum_k sum_l C(i,k) C(j,l) X_PA^(i-k) X_PB^(j-l) M(k+l), M(m) =
// (m-1)!!/(2p)^(m/2) for even m, 0 for odd m.
inline double overlap_ratio(int i, int j, double xpa, double xpb, double p) {
  double sum = 0;
  for (int k = 0; k <= i; ++k)
    for (int l = 0; l <= j; ++l) {
      const int m = k + l;
      if (m % 2) continue;
      double M = 1;
      for (int q = m - 1; q > 0; q -= 2) M *= q;
      M /= std::pow(2 * p, m / 2);
      sum += binom(i, k) * binom(j, l) * std::pow(xpa, i - k) * std::pow(xpb, j - l) * M;
    }
  return sum;
}

// True one-dimensional integral int (x-A)^i (x-B)^j exp(-a (x-A)^2 - b (x-B)^2) dx.
inline double overlap_exact(int i, int j, double a, double b, double A, double B) {
  const double p = a + b, P = (a * A + b * B) / p;
  return std::sqrt(M_PI / p) * std::exp(-a * b / p * (A - B) * (A - B)) * overlap_ratio(i, j, P - A, P - B, p);
}

}  // namespace kelvane::closed_forms
