// Damping functions and their derivatives.
#include "linalg/damping.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/special.h"

namespace kelvane {

namespace {

// The last series index the tail sum may reach; it also ends the loop when x is NaN, since next ==
// f then never holds.
constexpr int32_t kLastTailTerm = 1023;

// The value of f_n and the terms t_(n-2), t_(n-1), t_n (t_k = 0 for k < 0);
// returns the number of series terms formed.
int32_t damping_core(double* value, double* terms, double x, int32_t n) {
  double t = std::exp(-x);
  double tm2 = 0.0, tm1 = 0.0;
  int32_t formed = 1;
  // 1 minus the partial sum cancels badly when f is small, so smaller x sums the tail instead.
  // With n = 6 the switch lies at 3.5: x = 4 subtracts, x = 3 sums from t_7 on.
  if (x > static_cast<double>(n + 1) * 0.5) {
    // Large x: 1 - t_0 - t_1 - ... - t_n loses nothing.
    double f = 1.0 - t;
    for (int32_t k = 1; k <= n; ++k) {
      tm2 = tm1;
      tm1 = t;
      t = t * (x / k);
      f -= t;
      ++formed;
    }
    *value = f;
  } else {
    for (int32_t k = 1; k <= n; ++k) {
      tm2 = tm1;
      tm1 = t;
      t = t * (x / k);
      ++formed;
    }
    // The tail t_(n+1) + t_(n+2) + ... until the sum stops changing.
    double f = 0.0;
    if (n + 1 <= kLastTailTerm) {
      double term = t * (x / (n + 1));
      ++formed;
      f = 0.0 + term;
      // A first term of zero (x = 0 or underflow) leaves the tail at zero.
      if (term != 0.0) {
        for (int32_t k = n + 2; k <= kLastTailTerm; ++k) {
          term = term * (x / k);
          ++formed;
          const double next = f + term;
          if (next == f) break;
          f = next;
        }
      }
    }
    *value = f;
  }
  if (n == 0) tm1 = tm2 = 0.0;
  if (n == 1) tm2 = 0.0;
  terms[0] = tm2;
  terms[1] = tm1;
  terms[2] = t;
  return formed;
}

}  // namespace

// Since t_k' = t_(k-1) - t_k, the sum telescopes to f' = t_n, and the higher derivatives need just
// the two terms before it. out must hold order + 1 values; orders above 3 add nothing.
int32_t mm_eval_damping(double* out, double x, int32_t n, int32_t order) {
  double t[3];
  const int32_t formed = damping_core(&out[0], t, x, n);
  if (order >= 1) out[1] = t[2];
  if (order >= 2) out[2] = t[1] - t[2];
  if (order >= 3) out[3] = t[0] - 2.0 * t[1] + t[2];
  return formed;
}

double mm_eval_damping_value(double x, int32_t n) {
  double f, t[3];
  damping_core(&f, t, x, n);
  return f;
}

// Computes 1 - S_n(a) e, with e and its derivatives from vec_exp_cutoff_wide. As S_n' = S_(n-1),
// the product rule gives out[1] and out[2]; no third derivative is written.
void mm_eval_damping_cutoff(double* out, double a, double b, int32_t n, int32_t order) {
  double e[3] = {};
  vec_exp_cutoff_wide(e, a, b, order > 2 ? 2 : order);
  double s0, s1, s2;  // S_n, S_(n-1), S_(n-2)
  if (n <= 0) {
    s0 = 1.0, s1 = 0.0, s2 = 0.0;
  } else if (n == 1) {
    s0 = a + 1.0, s1 = 1.0, s2 = 0.0;
  } else if (n == 2) {
    s0 = 0.5 * a * a + (a + 1.0), s1 = a + 1.0, s2 = 1.0;
  } else {
    // For n = 3, a = 2: s2 = 1 + 2 = 3, s1 = 3 + 2 = 5, s0 = 5 + 4/3.
    double term = 1.0, sum = 1.0;
    for (int32_t k = 1; k <= n - 2; ++k) {
      term = term * (a / k);
      sum += term;
    }
    s2 = sum;
    term = (a / (n - 1)) * term;
    s1 = s2 + term;
    term = (a / n) * term;
    s0 = s1 + term;
  }
  out[0] = 1.0 - s0 * e[0];
  if (order >= 1) out[1] = -(s1 * e[0] + s0 * e[1]);
  if (order >= 2) out[2] = -(s0 * e[2] + 2.0 * s1 * e[1] + s2 * e[0]);
}

void mm_test_damping_derivatives(double x, int32_t n) {
  const double h = 1e-4 * x;
  double f[4], p[4], m[4];
  mm_eval_damping(f, x, n, 3);
  mm_eval_damping(p, x + h, n, 2);
  mm_eval_damping(m, x - h, n, 2);
  // Central differences of each order check the analytic value one order higher; the differences
  // are printed in parentheses.
  const double d0 = (p[0] - m[0]) / (2.0 * h), d1 = (p[1] - m[1]) / (2.0 * h),
               d2 = (p[2] - m[2]) / (2.0 * h);
  std::printf("x=%14.10lf v=%13.10lf, %13.10lf (%13.10lf), %13.10lf (%13.10lf), %13.10lf (%13.10lf)\n",
              x, f[0], f[1], f[1] - d0, f[2], f[2] - d1, f[3], f[3] - d2);
}

// Entries lie width characters apart, so with width 8 entry 3 starts at 24. The first match wins;
// a shorter name matches only an entry that ends with a null at the same place.
int32_t mm_find_column_name(const char* names, const char* name, int32_t width, int32_t count) {
  for (int32_t k = 0; k < count; ++k)
    if (std::strncmp(names + static_cast<int64_t>(k) * width, name, width) == 0) return k;
  return -1;
}

}  // namespace kelvane
