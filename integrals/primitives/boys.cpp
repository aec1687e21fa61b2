// Boys function: piecewise degree-12 polynomials on 35 intervals for the
// highest requested order, downward recursion for the lower ones, and the
// asymptotic form for large arguments.
#include "integrals/primitives/boys.h"

#include <immintrin.h>

#include <cmath>

namespace kelvane {

BoysTable boys_table = {1, {}, {}, {}};

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kPiQuarter = 0.7853981633974483;
constexpr int kBoysOrders = 41;

// The polynomial value of order m at T (the table path, 2m + 36 > T).
inline double boys_table_top(double T, int m) {
  const int k = boys_table.interval_index[static_cast<int>(10 * T)];
  const double y = T - boys_table.expansion_point[k];
  const double* c = boys_table.poly_coefficients + 533 * k + 13 * m;
  // Estrin's scheme: the same polynomial with a short dependency chain
  const double y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
  const double b0 = (c[0] + c[1] * y) + (c[2] + c[3] * y) * y2;
  const double b1 = (c[4] + c[5] * y) + (c[6] + c[7] * y) * y2;
  const double b2 = (c[8] + c[9] * y) + (c[10] + c[11] * y) * y2;
  return (b0 + b1 * y4) + (b2 + c[12] * y4) * y8;
}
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
    out[m] = boys_table_top(T, m);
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

namespace {

// Eight arguments side by side in two vectors of four (two independent
// chains of divisions in flight), every lane with the operations of
// prim_boys_function in the same order (the vector divisions, square roots,
// products and sums round as the scalar ones do).
constexpr int kBoysLanes = 8;

// Lanes from `live` on repeat the arguments of lane live - 1: they take its
// scalar values (table value, exponential) instead of computing them again.
[[gnu::target("avx2")]] void boys_lanes_avx2(double* const* out, const double* R2, const double* s,
                                             const double* c, int m, int live) {
  alignas(32) double T[kBoysLanes], top[kBoysLanes], e[kBoysLanes], poly[kBoysLanes];
  alignas(32) double v[41 * kBoysLanes];
  int npoly = 0;
  for (int j = 0; j < kBoysLanes; ++j) {
    if (j >= live) {
      T[j] = T[live - 1];
      poly[j] = poly[live - 1];
      top[j] = top[live - 1];
      e[j] = e[live - 1];
      npoly += poly[j] != 0.0;
      continue;
    }
    T[j] = R2[j] * s[j];
    poly[j] = 2 * m + 36 > T[j] ? 1.0 : 0.0;
    if (poly[j] != 0.0) {
      ++npoly;
      top[j] = boys_table_top(T[j], m);
      e[j] = m > 0 ? std::exp(-T[j]) / 2 : 0.0;
    } else {
      top[j] = 0.0;
      e[j] = 0.0;
    }
  }
  const __m256d T0 = _mm256_load_pd(T), T1 = _mm256_load_pd(T + 4);
  if (npoly > 0) {
    // downward recursion from the table value of order m
    const __m256d e0 = _mm256_load_pd(e), e1 = _mm256_load_pd(e + 4);
    __m256d x0 = _mm256_load_pd(top), x1 = _mm256_load_pd(top + 4);
    _mm256_store_pd(v + 8 * m, x0);
    _mm256_store_pd(v + 8 * m + 4, x1);
    for (int n = m; n >= 1; --n) {
      const __m256d d = _mm256_set1_pd(n - 0.5);
      x0 = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(T0, x0), e0), d);
      x1 = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(T1, x1), e1), d);
      _mm256_store_pd(v + 8 * (n - 1), x0);
      _mm256_store_pd(v + 8 * (n - 1) + 4, x1);
    }
  }
  if (npoly < kBoysLanes) {
    // the asymptotic form, upward; lanes of the table path keep their values
    const __m256d quarter = _mm256_set1_pd(kPiQuarter);
    const __m256d i0 = _mm256_div_pd(_mm256_set1_pd(1.0), T0), i1 = _mm256_div_pd(_mm256_set1_pd(1.0), T1);
    __m256d x0 = _mm256_sqrt_pd(_mm256_mul_pd(quarter, i0)), x1 = _mm256_sqrt_pd(_mm256_mul_pd(quarter, i1));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d k0 = _mm256_cmp_pd(_mm256_load_pd(poly), zero, _CMP_NEQ_OQ);
    const __m256d k1 = _mm256_cmp_pd(_mm256_load_pd(poly + 4), zero, _CMP_NEQ_OQ);
    for (int n = 0;; ++n) {
      double* w = v + 8 * n;
      if (npoly == 0) {
        _mm256_store_pd(w, x0);
        _mm256_store_pd(w + 4, x1);
      } else {
        _mm256_store_pd(w, _mm256_blendv_pd(x0, _mm256_load_pd(w), k0));
        _mm256_store_pd(w + 4, _mm256_blendv_pd(x1, _mm256_load_pd(w + 4), k1));
      }
      if (n == m) break;
      const __m256d h = _mm256_set1_pd(n + 0.5);
      x0 = _mm256_mul_pd(_mm256_mul_pd(x0, h), i0);
      x1 = _mm256_mul_pd(_mm256_mul_pd(x1, h), i1);
    }
  }
  // scaling: c sqrt(s) (-2s)^n
  const __m256d s0 = _mm256_loadu_pd(s), s1 = _mm256_loadu_pd(s + 4);
  __m256d f0 = _mm256_mul_pd(_mm256_loadu_pd(c), _mm256_sqrt_pd(s0));
  __m256d f1 = _mm256_mul_pd(_mm256_loadu_pd(c + 4), _mm256_sqrt_pd(s1));
  const __m256d two = _mm256_set1_pd(-2.0);
  const __m256d step0 = _mm256_mul_pd(two, s0), step1 = _mm256_mul_pd(two, s1);
  _mm256_store_pd(v, _mm256_mul_pd(_mm256_load_pd(v), f0));
  _mm256_store_pd(v + 4, _mm256_mul_pd(_mm256_load_pd(v + 4), f1));
  for (int n = 1; n <= m; ++n) {
    f0 = _mm256_mul_pd(f0, step0);
    f1 = _mm256_mul_pd(f1, step1);
    _mm256_store_pd(v + 8 * n, _mm256_mul_pd(_mm256_load_pd(v + 8 * n), f0));
    _mm256_store_pd(v + 8 * n + 4, _mm256_mul_pd(_mm256_load_pd(v + 8 * n + 4), f1));
  }
  for (int j = 0; j < kBoysLanes; ++j)
    for (int n = 0; n <= m; ++n) out[j][n] = v[kBoysLanes * n + j];
}

bool boys_has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

void prim_boys_function_batch(double* out, int64_t stride, const double* R2, const double* s, const double* c,
                              int count, int m) {
  if (boys_table.needs_build) {
    prim_boys_table_init();
    boys_table.needs_build = 0;
  }
  static const bool avx2 = boys_has_avx2();
  if (!avx2 || count < kBoysLanes / 2) {
    for (int k = 0; k < count; ++k) prim_boys_function(out + k * stride, R2[k], s[k], c[k], m);
    return;
  }
  double* lanes[kBoysLanes];
  for (int k = 0; k < count; k += kBoysLanes) {
    if (k + kBoysLanes <= count) {
      for (int j = 0; j < kBoysLanes; ++j) lanes[j] = out + (k + j) * stride;
      boys_lanes_avx2(lanes, R2 + k, s + k, c + k, m, kBoysLanes);
      continue;
    }
    // the last arguments, the spare lanes repeating the last one into a scratch row
    double a[3][kBoysLanes], spare[41];
    for (int j = 0; j < kBoysLanes; ++j) {
      const int i = k + j < count ? k + j : count - 1;
      a[0][j] = R2[i];
      a[1][j] = s[i];
      a[2][j] = c[i];
      lanes[j] = k + j < count ? out + (k + j) * stride : spare;
    }
    boys_lanes_avx2(lanes, a[0], a[1], a[2], m, count - k);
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
