// The exponent search shared by the fits in one and in three variables: the
// Newton iteration on a common exponent and the scan of starting exponents.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace kelvane {
namespace nddo_exponent {

// Newton iteration on the exponent: fit(a, gradient sum) leaves its errors
// and coefficients in the caller's arrays. Pass after pass the fits at
// a + delta and a - delta give the curvature, the fit at a the outputs; the
// iteration ends one pass after a step within the tolerance, or after 16
// passes. print: the line of the Laguerre family on convergence.
template <class Fit>
void newton(double* exponent, double relative_delta, double tolerance, bool print, const double* errors,
            int32_t nsets, Fit&& fit) {
  double a = *exponent;
  bool small = false;
  for (int32_t pass = 0; pass < 16; ++pass) {
    const double delta = relative_delta * a;
    const double gp = fit(a + delta), gm = fit(a - delta), g = fit(a);
    const double h = (gp - gm) / (2 * delta);
    double d = h != 0.0 ? -g / std::fabs(h) : 0.0;
    if (std::fabs(d) > 0.25 * a) d = std::copysign(0.25 * a, d);
    if (small || tolerance < 0.0) {
      if (print && tolerance >= 0.0) {
        double f = 0.0;
        for (int32_t j = 0; j < nsets; ++j) f += errors[j];
        std::printf("a=%12.10lf f=%14.12lf g=%13.10lf h=%13.10lf d=%13.10lf\n", a, f, g, h, d);
        std::fflush(stdout);
      }
      break;
    }
    if (pass == 15) break;
    small = std::fabs(d) <= tolerance;
    a += d;
  }
  *exponent = a;
}

// Starts amin (amax/amin)^(i/nscan), i = 0..nscan; the strictly smallest
// total error wins; then one more run from the winner. nscan < 0: one run
// from the exponent passed in.
template <class Run>
void scan(double* exponent, const double* errors, int32_t nsets, int32_t nscan, double amin, double amax, Run&& run) {
  if (nscan >= 0) {
    double best = std::numeric_limits<double>::infinity(), chosen = amin;
    for (int32_t i = 0; i <= nscan; ++i) {
      double a = i == 0 ? amin : amin * std::pow(amax / amin, static_cast<double>(i) / nscan);
      run(&a);
      double total = 0.0;
      for (int32_t j = 0; j < nsets; ++j) total += errors[j];
      if (total < best) {
        best = total;
        chosen = a;
      }
    }
    *exponent = chosen;
  }
  run(exponent);
}

}  // namespace nddo_exponent
}  // namespace kelvane
