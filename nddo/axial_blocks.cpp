// Axial and azimuthal two-centre angular blocks.
#include "nddo/axial_blocks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxDegree = 15;  // highest power of x + iy in the tables

int32_t ncomp(int32_t l) { return 2 * l + 1; }
// Position of +m inside a shell; plus and minus both give 0 for m = 0, which has no partner. In a
// d shell, m = 2 sits at 3 and 4.
int32_t plus(int32_t m) { return m == 0 ? 0 : 2 * m - 1; }
int32_t minus(int32_t m) { return m == 0 ? 0 : 2 * m; }
double sign_of_power(int32_t n) { return (n % 2 == 0) ? 1.0 : -1.0; }

// Real and imaginary parts of the derivative of (x + iy)^n, n = 0..N:
// order 0 the power, 1 d/dx, 2 d/dy, 3 d2/dx2, 4 d2/dxdy, 5 d2/dy2. The
// derivative is c i^p (x + iy)^(n-d) with c = n (d = 1) or n(n-1) (d = 2).
struct PowerTable {
  double P[kMaxDegree + 1];
  double Q[kMaxDegree + 1];
  // Conjugates for negative exponents (x and y are real, so derivatives
  // commute with the conjugation).
  double re(int32_t n) const { return P[n < 0 ? -n : n]; }
  // (x + iy)^-n stands here for the conjugate power, not the reciprocal, so only the imaginary
  // part changes sign. With k - j = -1 the pair is (x, -y).
  double im(int32_t n) const { return n < 0 ? -Q[-n] : Q[n]; }
};

// Builds the plain powers by repeated complex multiplication, then shifts, scales and rotates them
// into the requested derivative. Example: n = 3, order 4 gives 6i(x + iy), so P[3] = -6y and Q[3]
// = 6x.
void power_table(PowerTable& t, double x, double y, int32_t N, int32_t order) {
  // The tables have kMaxDegree + 1 entries, so the degree is tested before anything is written to
  // them.
  if (N > kMaxDegree)
    run_fatal_stop_printf("azimuthal block of total degree %d: at most %d is supported\n", N, kMaxDegree);
  double zr[kMaxDegree + 1], zi[kMaxDegree + 1];
  zr[0] = 1.0;
  zi[0] = 0.0;
  for (int32_t n = 1; n <= N; ++n) {
    zr[n] = zr[n - 1] * x - zi[n - 1] * y;
    zi[n] = zr[n - 1] * y + zi[n - 1] * x;
  }
  const int32_t d = order == 0 ? 0 : (order <= 2 ? 1 : 2);
  // i^p: order 2 (y) and 4 (xy) one factor i, order 5 (yy) i^2 = -1.
  const int32_t p = (order == 2 || order == 4) ? 1 : (order == 5 ? 2 : 0);
  for (int32_t n = 0; n <= N; ++n) {
    // Differentiating d times kills powers below d; the early exit also keeps the index n - d from
    // going negative.
    if (n < d) {
      t.P[n] = t.Q[n] = 0.0;
      continue;
    }
    const double c = d == 0 ? 1.0 : (d == 1 ? n : double(n) * (n - 1));
    const double a = c * zr[n - d], b = c * zi[n - d];
    if (p == 0) {
      t.P[n] = a;
      t.Q[n] = b;
    } else if (p == 1) {
      // Multiplying a + ib by i gives -b + ia.
      t.P[n] = -b;
      t.Q[n] = a;
    } else {
      t.P[n] = -a;
      t.Q[n] = -b;
    }
  }
}

// Fills the block of shells l1 (columns) and l2 (rows) from the value list
// with the given power table; returns the number of values used.
int32_t fill_azimuthal(double* block, const double* v, const PowerTable& t, int32_t l1, int32_t l2) {
  // The order in which v is consumed depends only on l1 and l2, never on the table, so one value
  // list serves the block and all its derivatives. For l1 = l2 = 1 it takes five values: (j,k) =
  // (0,0), (0,1), (1,0), then the pair u, w of (1,1).
  const int32_t n1 = ncomp(l1);
  auto at = [&](int32_t c1, int32_t c2) -> double& { return block[c2 * n1 + c1]; };
  vec_fill(block, 0.0, int64_t{n1} * ncomp(l2));
  int32_t used = 0;
  for (int32_t j = 0; j <= l2; ++j)
    for (int32_t k = 0; k <= l1; ++k) {
      const double s = sign_of_power(l1 - k);
      if (j == 0 && k == 0) {
        at(0, 0) = s * v[used++] * t.re(0);
      } else if (j == 0) {
        const double a = s * v[used++];
        // The real part of the k-th power goes to component +k and the imaginary part to -k.
        at(plus(k), 0) = a * t.re(k);
        at(minus(k), 0) = a * t.im(k);
      } else if (k == 0) {
        const double a = s * v[used++];
        at(0, plus(j)) = a * t.re(j);
        at(0, minus(j)) = a * t.im(j);
      } else {
        // u carries the power k - j and w the power k + j. On the axis y = 0 the imaginary parts
        // of order 0 vanish, leaving only (+,+) and (-,-) elements; nddo_azimuthal_block_values
        // relies on this to separate u from w.
        const double u = s * v[used], w = s * v[used + 1];
        used += 2;
        at(plus(k), plus(j)) = t.re(k - j) * u + t.re(k + j) * w;
        at(minus(k), minus(j)) = t.re(k - j) * u - t.re(k + j) * w;
        at(minus(k), plus(j)) = t.im(k - j) * u + t.im(k + j) * w;
        at(plus(k), minus(j)) = -t.im(k - j) * u + t.im(k + j) * w;
      }
    }
  return used;
}

int32_t azimuthal_with_orders(double* const* out, const int32_t* orders, int32_t count, const double* values,
                              double x, double y, int32_t l1, int32_t l2) {
  int32_t used = 0;
  for (int32_t i = 0; i < count; ++i) {
    PowerTable t;
    // The largest exponent fill_azimuthal looks up is k + j = l1 + l2. Every order rereads the
    // values from the start, so used is the same after each pass and is not summed.
    power_table(t, x, y, l1 + l2, orders[i]);
    used = fill_azimuthal(out[i], values, t, l1, l2);
  }
  return used;
}

// The multipole range L = |l1-l2|, +2, .. <= min(lmax, l1+l2); first < 0
// when it is empty.
int32_t multipole_top(int32_t l1, int32_t l2, int32_t lmax) { return l1 + l2 < lmax ? l1 + l2 : lmax; }

int32_t azimuthal_multipole(double* const* out, const int32_t* orders, int32_t count, const double* values,
                            double x, double y, int32_t l1, int32_t l2, int32_t lmax) {
  const int32_t n12 = ncomp(l1) * ncomp(l2);
  // The contraction below accumulates over L, so the outputs must start at zero; this also leaves
  // a zero block when the range of L is empty.
  for (int32_t i = 0; i < count; ++i) vec_fill(out[i], 0.0, n12);
  const int32_t top = multipole_top(l1, l2, lmax);
  int32_t used = 0;
  // For l1 = l2 = 1 and lmax = 2 this visits L = 0 and 2 and uses 1 + 3 values; lmax = 1 stops
  // after L = 0.
  for (int32_t L = std::abs(l1 - l2); L <= top; L += 2) {
    const int32_t nL = ncomp(L);
    double* C = mem_take<double>(int64_t{n12 + 1} * nL);
    ang_coupling_block(C, L, l1, l2);
    for (int32_t i = 0; i < count; ++i) {
      PowerTable t;
      power_table(t, x, y, L, orders[i]);
      // Filled as a block with l1 = 0: its sign factor is then 1 and the row length 1, so g is
      // simply the vector of the 2L + 1 components of degree L. The degree check in power_table
      // runs first and keeps L within this array.
      double g[2 * kMaxDegree + 1];
      fill_azimuthal(g, values + used, t, 0, L);
      // out[c1 + n1 c2] += sum over M of C[M + nL (c1 + n1 c2)] g[M]
      la_multiply_blocked(C, g, out[i], n12, nL, 1, -1, -1, -1, 1.0, 1.0);
    }
    // Advanced only after all orders are done, because each of them reads the same L + 1 values.
    used += L + 1;
    mem_release(C);
  }
  return used;
}

}  // namespace

// ------------------------------------------------------------ axial blocks

int32_t nddo_axial_coupling_matrix(double* block, const double* values, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1);
  // Tested before the fill because two negative degrees can give a positive size: l1 = l2 = -1
  // would make (-1)(-1) = 1 element.
  if (l1 >= 0 && l2 >= 0) vec_fill(block, 0.0, int64_t{n1} * ncomp(l2));
  // Components of the larger shell beyond the smaller degree keep their zeros. For l1 = 2, l2 = 1
  // the entries set are block[0] = values[0] and block[6] = block[12] = -values[1].
  const int32_t n = l1 < l2 ? l1 : l2;
  if (n < 0) return 0;
  block[0] = sign_of_power(l1) * values[0];
  for (int32_t m = 1; m <= n; ++m) {
    const double v = sign_of_power(l1 - m) * values[m];
    block[plus(m) * n1 + plus(m)] = v;
    block[minus(m) * n1 + minus(m)] = v;
  }
  return n + 1;
}

// The signs are their own inverse, so they are applied again rather than divided out. Off-diagonal
// elements are ignored, and unequal +-m partners yield their mean.
int32_t nddo_axial_coupling_values(double* values, const double* block, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1), n = l1 < l2 ? l1 : l2;
  if (n < 0) return 0;
  values[0] = sign_of_power(l1) * block[0];
  for (int32_t m = 1; m <= n; ++m)
    values[m] = sign_of_power(l1 - m) * 0.5 * (block[plus(m) * n1 + plus(m)] + block[minus(m) * n1 + minus(m)]);
  return n + 1;
}

int32_t nddo_axial_interaction_matrix(double* block, const double* values, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1);
  if (l1 >= 0 && l2 >= 0) vec_fill(block, 0.0, int64_t{n1} * ncomp(l2));
  const int32_t n = l1 < l2 ? l1 : l2;
  if (n < 0) return 0;
  // Room for m = 0..6, which is where the limit l <= 6 comes from; callers have to keep to it.
  double f[7];
  ang_axial_coupling_row(f, l1, l2);
  block[0] = f[0] * values[0];
  for (int32_t m = 1; m <= n; ++m) {
    block[plus(m) * n1 + plus(m)] = f[m] * values[m];
    block[minus(m) * n1 + minus(m)] = f[m] * values[m];
  }
  return n + 1;
}

// Undoes the factors by division, so it needs f[m] to be nonzero for every m up to the smaller
// degree.
int32_t nddo_axial_interaction_values(double* values, const double* block, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1), n = l1 < l2 ? l1 : l2;
  if (n < 0) return 0;
  double f[7];
  ang_axial_coupling_row(f, l1, l2);
  values[0] = block[0] / f[0];
  for (int32_t m = 1; m <= n; ++m)
    values[m] = 0.5 * (block[plus(m) * n1 + plus(m)] + block[minus(m) * n1 + minus(m)]) / f[m];
  return n + 1;
}

int32_t nddo_axial_multipole_matrix(double* block, const double* weights, int32_t l1, int32_t l2, int32_t lmax) {
  const int32_t n12 = ncomp(l1) * ncomp(l2);
  vec_fill(block, 0.0, n12);
  const int32_t top = multipole_top(l1, l2, lmax);
  int32_t k = 0;
  for (int32_t L = std::abs(l1 - l2); L <= top; L += 2, ++k) {
    double* C = mem_take<double>(int64_t{n12} * ncomp(L));
    // With L as the last shell its component runs slowest, so the M = 0 slice is the first n12
    // entries and can be added directly.
    ang_coupling_block(C, l1, l2, L);
    vec_axpy(block, C, weights[k], n12);
    mem_release(C);
  }
  return k;
}

// Works as a projection: slices of different L are orthogonal, so each weight is found
// independently of the others and parts of the block outside the range of L drop out.
int32_t nddo_axial_multipole_weights(double* weights, const double* block, int32_t l1, int32_t l2, int32_t lmax) {
  const int32_t n12 = ncomp(l1) * ncomp(l2);
  const int32_t top = multipole_top(l1, l2, lmax);
  int32_t k = 0;
  for (int32_t L = std::abs(l1 - l2); L <= top; L += 2, ++k) {
    const int32_t nL = ncomp(L);
    double* C = mem_take<double>(int64_t{n12 + 1} * nL);
    ang_coupling_block(C, L, l1, l2);
    // The squared norm over all 2L + 1 components M. Each M has an equal share, so s * nL / e
    // below divides by the norm of the M = 0 slice alone.
    const double e = vec_dot(C, C, int64_t{n12} * nL);
    // y[0] = (2L+1)/e sum over (c1, c2) of C[0 + nL (c1 + n1 c2)] block(c1, c2)
    double s = 0.0;
    // Here L is the first shell and M runs fastest, hence the stride nL to stay on M = 0.
    for (int32_t i = 0; i < n12; ++i) s += C[int64_t{i} * nL] * block[i];
    weights[k] = s * nL / e;
    mem_release(C);
  }
  return k;
}

// -------------------------------------------------------- azimuthal blocks

int32_t nddo_azimuthal_block(double* block, const double* values, double x, double y, int32_t l1, int32_t l2) {
  // The order codes are those of power_table: 0 the value, 1 and 2 the gradient, 3 to 5 the
  // Hessian, listed in the same sequence as the output pointers.
  const int32_t orders[1] = {0};
  double* out[1] = {block};
  return azimuthal_with_orders(out, orders, 1, values, x, y, l1, l2);
}

int32_t nddo_azimuthal_block_gradient(double* dx, double* dy, const double* values, double x, double y, int32_t l1,
                                      int32_t l2) {
  const int32_t orders[2] = {1, 2};
  double* out[2] = {dx, dy};
  return azimuthal_with_orders(out, orders, 2, values, x, y, l1, l2);
}

int32_t nddo_azimuthal_block_hessian(double* dxx, double* dxy, double* dyy, const double* values, double x,
                                     double y, int32_t l1, int32_t l2) {
  const int32_t orders[3] = {3, 4, 5};
  double* out[3] = {dxx, dxy, dyy};
  return azimuthal_with_orders(out, orders, 3, values, x, y, l1, l2);
}

int32_t nddo_azimuthal_multipole_block(double* block, const double* values, double x, double y, int32_t l1,
                                       int32_t l2, int32_t lmax) {
  const int32_t orders[1] = {0};
  double* out[1] = {block};
  return azimuthal_multipole(out, orders, 1, values, x, y, l1, l2, lmax);
}

int32_t nddo_azimuthal_multipole_gradient(double* dx, double* dy, const double* values, double x, double y,
                                          int32_t l1, int32_t l2, int32_t lmax) {
  const int32_t orders[2] = {1, 2};
  double* out[2] = {dx, dy};
  return azimuthal_multipole(out, orders, 2, values, x, y, l1, l2, lmax);
}

int32_t nddo_azimuthal_multipole_hessian(double* dxx, double* dxy, double* dyy, const double* values, double x,
                                         double y, int32_t l1, int32_t l2, int32_t lmax) {
  const int32_t orders[3] = {3, 4, 5};
  double* out[3] = {dxx, dxy, dyy};
  return azimuthal_multipole(out, orders, 3, values, x, y, l1, l2, lmax);
}

void nddo_check_azimuthal_derivatives(const double* values, double x, double y, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1), n = n1 * ncomp(l2);
  const double h = 1e-4;
  // One allocation cut into eleven blocks: five analytic results, then the work space for
  // displaced values and differences.
  double* w = mem_take<double>(int64_t{11} * n);
  double *gx = w, *gy = w + n, *hxx = w + 2 * n, *hxy = w + 3 * n, *hyy = w + 4 * n;
  double *p = w + 5 * n, *m = w + 6 * n, *num = w + 7 * n, *px = w + 8 * n, *py = w + 9 * n, *d = w + 10 * n;
  nddo_azimuthal_block_gradient(gx, gy, values, x, y, l1, l2);
  nddo_azimuthal_block_hessian(hxx, hxy, hyy, values, x, y, l1, l2);
  // Reads the numerical derivative from num, which therefore has to be filled before each call.
  auto report = [&](const char* label, const double* analytic) {
    double mx = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      d[i] = num[i] - analytic[i];
      mx = std::fmax(mx, std::fabs(d[i]));
    }
    std::printf("%s: max=%12.10lf\n", label, mx);
    vec_print_matrix(analytic, n1, n1, 0);
    std::printf("d:\n");
    vec_print_matrix(d, n1, n1, 0);
  };
  // Value differences against the gradient.
  for (int32_t dir = 0; dir < 2; ++dir) {
    const double ex = dir == 0 ? h : 0.0, ey = dir == 0 ? 0.0 : h;
    nddo_azimuthal_block(p, values, x + ex, y + ey, l1, l2);
    nddo_azimuthal_block(m, values, x - ex, y - ey, l1, l2);
    // 5000 is 1 / (2h) for h = 1e-4; the two must be changed together.
    for (int32_t i = 0; i < n; ++i) num[i] = (p[i] - m[i]) * 5000.0;
    report(dir == 0 ? "vx" : "vy", dir == 0 ? gx : gy);
  }
  // Gradient differences against the Hessian.
  nddo_azimuthal_block_gradient(p, px, values, x + h, y, l1, l2);
  // px and py are not x and y parts here: p and px hold d/dx and d/dy at the forward point, m and
  // py the same at the backward point. The mixed derivative is thus tested twice against hxy, once
  // from each gradient component.
  nddo_azimuthal_block_gradient(m, py, values, x - h, y, l1, l2);
  for (int32_t i = 0; i < n; ++i) num[i] = (p[i] - m[i]) * 5000.0;
  report("vxx", hxx);
  for (int32_t i = 0; i < n; ++i) num[i] = (px[i] - py[i]) * 5000.0;
  report("vyx", hxy);
  nddo_azimuthal_block_gradient(p, px, values, x, y + h, l1, l2);
  nddo_azimuthal_block_gradient(m, py, values, x, y - h, l1, l2);
  for (int32_t i = 0; i < n; ++i) num[i] = (p[i] - m[i]) * 5000.0;
  report("vxy", hxy);
  for (int32_t i = 0; i < n; ++i) num[i] = (px[i] - py[i]) * 5000.0;
  report("vyy", hyy);
  std::fflush(stdout);
  mem_release(w);
}

int32_t nddo_azimuthal_block_values(double* values, const double* block, double x, int32_t l1, int32_t l2) {
  const int32_t n1 = ncomp(l1);
  if (l1 + l2 > kMaxDegree)
    run_fatal_stop_printf("azimuthal block of total degree %d: at most %d is supported\n", l1 + l2, kMaxDegree);
  double inv[kMaxDegree + 1];
  inv[0] = 1.0;
  // Inverse powers of x replace the table, since (x + iy)^n is just x^n at y = 0; x = 0 would
  // divide by zero.
  for (int32_t n = 1; n <= l1 + l2; ++n) inv[n] = inv[n - 1] / x;
  auto at = [&](int32_t c1, int32_t c2) { return block[c2 * n1 + c1]; };
  int32_t k_out = 0;
  for (int32_t j = 0; j <= l2; ++j)
    for (int32_t k = 0; k <= l1; ++k) {
      const double s = sign_of_power(l1 - k);
      if (j == 0 && k == 0) {
        values[k_out++] = s * at(0, 0);
      } else if (j == 0) {
        values[k_out++] = s * at(plus(k), 0) * inv[k];
      } else if (k == 0) {
        values[k_out++] = s * at(0, plus(j)) * inv[j];
      } else {
        // Half the sum isolates u and half the difference w. Example with l1 = l2 = 1, x = 2, u =
        // 3, w = 1: a = 3 + 4 = 7 and b = 3 - 4 = -1, giving back 6/2 = 3 and 8/2/4 = 1.
        const double a = at(plus(k), plus(j)), b = at(minus(k), minus(j));
        // The absolute value suffices because the real part is the same for a power and its
        // conjugate.
        values[k_out++] = s * (a + b) * 0.5 * inv[std::abs(k - j)];
        values[k_out++] = s * (a - b) * 0.5 * inv[k + j];
      }
    }
  return k_out;
}

}  // namespace kelvane
