// Boys function: piecewise degree-12 polynomials on 35 intervals for the
// highest requested order, downward recursion for the lower ones, and the
// asymptotic form for large arguments.
#include "integrals/primitives/boys.h"

#include <cmath>

namespace kelvane {

BoysTable boys_table = {1, {}, {}, {}};

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kPiQuarter = 0.7853981633974483;
constexpr int kBoysOrders = 41;
}  // namespace

void prim_boys_series(double* values, double x, int m) {
  if (x < 200.0) {
    double term = 1.0 / (m + 0.5);
    double sum = term;
    for (int i = 1;; ++i) {
      term = term * x / (m + i + 0.5);
      const double next = sum + term;
      if (next == sum) break;
      sum = next;
    }
    const double ex = std::exp(-x);
    values[m] = (sum / 2) * ex;
    const double e = ex / 2;
    for (int n = m; n >= 1; --n) values[n - 1] = (x * values[n] + e) / (n - 0.5);
  } else {
    values[0] = std::sqrt(kPiQuarter / x);
    for (int n = 0; n < m; ++n) values[n + 1] = values[n] * (n + 0.5) / x;
  }
}

void prim_boys_table_build(double* expansion_point, double* poly_coefficients, int32_t* interval_index,
                           double scale, int N, int d) {
  const int nodes = d + 1;
  const int block = kBoysOrders * nodes;
  for (int i = 0; i < N * N; ++i) interval_index[i] = static_cast<int32_t>(std::sqrt(static_cast<double>(i)));
  double f[kBoysOrders];
  double cheb[64];   // Chebyshev coefficients of one order
  double tk[64];     // y-coefficients of Ch_r
  double tkm1[64];   // y-coefficients of Ch_(r-1)
  for (int k = 0; k < N; ++k) {
    const double a = scale * (k * k);
    const double b = scale * ((k + 1) * (k + 1));
    expansion_point[k] = (a + b) / 2;
    double* c = poly_coefficients + static_cast<long>(block) * k;
    for (int i = 0; i < block; ++i) c[i] = 0.0;
    // Chebyshev fit through the d+1 nodes of the interval.
    const double w = 2.0 / nodes;
    for (int j = 0; j < nodes; ++j) {
      const double xj = std::cos((j + 0.5) * kPi / nodes);
      const double t = ((a + b) + xj * (b - a)) / 2;
      prim_boys_series(f, t, kBoysOrders - 1);
      for (int r = 0; r < nodes; ++r) {
        const double cr = w * std::cos(r * kPi * (j + 0.5) / nodes);
        for (int n = 0; n < kBoysOrders; ++n) c[nodes * n + r] += cr * f[n];
      }
    }
    // Rewrite c_0/2 + sum_r c_r Ch_r(h y) as a power series in y = T - T_k.
    const double h = 2.0 / (b - a);
    for (int n = 0; n < kBoysOrders; ++n) {
      double* dn = c + nodes * n;
      for (int r = 0; r < nodes; ++r) cheb[r] = dn[r];
      for (int p = 0; p < nodes; ++p) dn[p] = 0.0;
      dn[0] = cheb[0] / 2;
      if (nodes > 1) dn[1] = h * cheb[1];
      // Ch_0 = 1, Ch_1 = h y
      for (int p = 0; p < nodes; ++p) tkm1[p] = tk[p] = 0.0;
      tkm1[0] = 1.0;
      tk[1] = h;
      for (int r = 2; r < nodes; ++r) {
        // Ch_r = 2 h y Ch_(r-1) - Ch_(r-2)
        double next[64];
        next[0] = -tkm1[0];
        for (int p = 1; p <= r; ++p) next[p] = 2 * h * tk[p - 1] - (p < r - 1 ? tkm1[p] : 0.0);
        for (int p = 0; p <= r; ++p) {
          tkm1[p] = tk[p];
          tk[p] = next[p];
        }
        for (int p = 0; p <= r; ++p) dn[p] += cheb[r] * tk[p];
      }
    }
  }
}

void prim_boys_table_init() {
  prim_boys_table_build(boys_table.expansion_point, boys_table.poly_coefficients, boys_table.interval_index,
                        0.1, 35, 12);
}

void prim_boys_function(double* out, double R2, double s, double c, int m) {
  if (boys_table.needs_build) {
    prim_boys_table_init();
    boys_table.needs_build = 0;
  }
  const double T = R2 * s;
  if (2 * m + 36 > T) {
    const int k = boys_table.interval_index[static_cast<int>(10 * T)];
    const double y = T - boys_table.expansion_point[k];
    const double* c = boys_table.poly_coefficients + 533 * k + 13 * m;
    // Estrin's scheme: the same polynomial with a short dependency chain
    const double y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
    const double b0 = (c[0] + c[1] * y) + (c[2] + c[3] * y) * y2;
    const double b1 = (c[4] + c[5] * y) + (c[6] + c[7] * y) * y2;
    const double b2 = (c[8] + c[9] * y) + (c[10] + c[11] * y) * y2;
    out[m] = (b0 + b1 * y4) + (b2 + c[12] * y4) * y8;
    if (m > 0) {
      const double e = std::exp(-T) / 2;
      for (int n = m; n >= 1; --n) out[n - 1] = (T * out[n] + e) / (n - 0.5);
    }
  } else {
    out[0] = std::sqrt(kPiQuarter * (1 / T));
    const double inv = 1 / T;
    for (int n = 0; n < m; ++n) out[n + 1] = out[n] * (n + 0.5) * inv;
  }
  double f = c * std::sqrt(s);
  out[0] = out[0] * f;
  const double step = -2 * s;
  for (int n = 1; n <= m; ++n) {
    f = f * step;
    out[n] = out[n] * f;
  }
}

void prim_boys_function_attenuated(double* out, double R2, double s, double omega2, double c1, double c2,
                                   int m) {
  double local[42];
  prim_boys_function(out, R2, s, c1, m);
  prim_boys_function(local, R2, s * omega2 / (omega2 + s), c2, m);
  for (int n = 0; n <= m; ++n) out[n] += local[n];
}

}  // namespace kelvane
