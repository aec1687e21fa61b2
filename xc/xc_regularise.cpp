// Density regularisation: regularised densities and gradient weights with
// their derivatives, plain and two-spin.
#include "xc/xc_regularise.h"

#include <cmath>

#include "xc/functional.h"

namespace kelvane {

namespace {

// Position of a derivative in a two-variable record: the value, then the
// derivatives of each order with the indices (0 or 1) sorted, so that the
// position only depends on the order and the number of second variables.
constexpr int at1(int i) { return 1 + i; }
constexpr int at2(int i, int j) { return 3 + i + j; }
constexpr int at3(int i, int j, int k) { return 6 + i + j + k; }

double floor_of(double c) { return c > 0 ? c : kFunctionalDensityFloor; }

// out(v) = F(f1(v), f2(v)) for two variables v up to `order`; F holds the
// derivatives of F by its two arguments, f1 and f2 those of the inner
// functions by v (their values are not read).
void chain_two(double out[10], const double f[10], const double f1[10], const double f2[10],
               int order) {
  const double* g[2] = {f1, f2};
  out[0] = f[0];
  if (order < 1) return;
  for (int i = 0; i < 2; ++i) {
    double sum = 0;
    for (int a = 0; a < 2; ++a) sum += f[at1(a)] * g[a][at1(i)];
    out[at1(i)] = sum;
  }
  if (order < 2) return;
  for (int i = 0; i < 2; ++i) {
    for (int j = i; j < 2; ++j) {
      double sum = 0;
      for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) sum += f[at2(a, b)] * g[a][at1(i)] * g[b][at1(j)];
        sum += f[at1(a)] * g[a][at2(i, j)];
      }
      out[at2(i, j)] = sum;
    }
  }
  if (order < 3) return;
  for (int i = 0; i < 2; ++i) {
    for (int j = i; j < 2; ++j) {
      for (int k = j; k < 2; ++k) {
        double sum = 0;
        for (int a = 0; a < 2; ++a) {
          for (int b = 0; b < 2; ++b) {
            for (int c = 0; c < 2; ++c)
              sum += f[at3(a, b, c)] * g[a][at1(i)] * g[b][at1(j)] * g[c][at1(k)];
            sum += f[at2(a, b)] * (g[a][at2(i, j)] * g[b][at1(k)] + g[a][at2(i, k)] * g[b][at1(j)] +
                                   g[a][at2(j, k)] * g[b][at1(i)]);
          }
          sum += f[at1(a)] * g[a][at3(i, j, k)];
        }
        out[at3(i, j, k)] = sum;
      }
    }
  }
}

// Entries 1.. of a two-variable record up to `order` set to 0.
void clear_derivatives(double r[10], int order) {
  const int n = order >= 3 ? 10 : order == 2 ? 6 : order == 1 ? 3 : 1;
  for (int i = 1; i < n; ++i) r[i] = 0;
}

// The regimes where R does not depend on the scale: a negative density
// (the floor), a density far above the scale or no scale at all (the
// density, never below the floor). Writes R and dR/drho and returns true
// there; the caller has cleared the other derivatives.
bool density_unscaled(double* value, double* slope, double rho, double t, double c) {
  if (rho < 0) {
    *value = c;
    *slope = 0;
    return true;
  }
  if (!(t > 0) || rho * (1 / t) > 64) {
    *value = rho > c ? rho : c;
    *slope = rho > c ? 1 : 0;
    return true;
  }
  return false;
}

// The regimes where W does not depend on the scale: 0 for a negative
// density (and for a zero density without a scale), 1 far above the scale
// or without one. Writes W and returns true there.
bool weight_unscaled(double* value, double rho, double t) {
  if (rho < 0 || (!(t > 0) && !(rho > 0))) {
    *value = 0;
    return true;
  }
  if (!(t > 0) || rho > 64 * t) {
    *value = 1;
    return true;
  }
  return false;
}

}  // namespace

void xc_regularised_density(double r[5], double rho, double t, double c) {
  c = floor_of(c);
  r[1] = r[2] = r[3] = r[4] = 0;
  if (density_unscaled(&r[0], &r[1], rho, t, c)) return;
  const double x = rho * (1 / t);
  const double em = std::expm1(-x);
  const double e = em + 1;
  const double k = 1 - c / t;
  const double y = x * k;
  r[0] = c * (1 + x) * e - rho * em;
  r[1] = e * y - em;
  r[2] = (k + 1 - y) * e / t;
  r[3] = -(2 * k + 1 - y) * e / (t * t);
  r[4] = (1 + 3 * k - y) * e / (t * t * t);
}

void xc_gradient_weight(double w[4], double rho, double t) {
  w[1] = w[2] = w[3] = 0;
  if (weight_unscaled(&w[0], rho, t)) return;
  const double x = rho * (1 / t);
  const double e = std::exp(-x);
  if (x < 0.03125) {
    w[0] = x * x *
           (0.5 - x * (0.3333333333333333 -
                       x * (0.125 - x * (0.03333333333333333 -
                                         x * (0.006944444444444444 -
                                              x * (0.0011904761904761906 -
                                                   0.00017361111111111112 * x))))));
  } else {
    w[0] = -std::expm1(-x) * (1 + x) - x;
  }
  w[1] = x * e / t;
  w[2] = (1 - x) * e / (t * t);
  w[3] = (x - 2) * e / (t * t * t);
}

void xc_regularise_polarisation(double z[10], double rho_a, double rho_b, double c2, int order) {
  const double d = rho_a - rho_b;
  const double num = d * d;
  const double den = c2 + rho_a * rho_a + rho_b * rho_b;
  const double q = 1 / den;
  z[0] = num * q;
  if (order < 1) return;
  // z = N q with q = 1/D; N and D are quadratics, so their third
  // derivatives vanish.
  const double n1[2] = {2 * d, -2 * d};
  const double d1[2] = {2 * rho_a, 2 * rho_b};
  const double n2[2][2] = {{2, -2}, {-2, 2}};
  const double d2[2][2] = {{2, 0}, {0, 2}};
  double q1[2], q2[2][2], q3[2][2][2];
  for (int i = 0; i < 2; ++i) q1[i] = -d1[i] * q * q;
  for (int i = 0; i < 2; ++i) z[at1(i)] = n1[i] * q + num * q1[i];
  if (order < 2) return;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) q2[i][j] = 2 * d1[i] * d1[j] * q * q * q - d2[i][j] * q * q;
  for (int i = 0; i < 2; ++i)
    for (int j = i; j < 2; ++j)
      z[at2(i, j)] = n2[i][j] * q + n1[i] * q1[j] + n1[j] * q1[i] + num * q2[i][j];
  if (order < 3) return;
  const double q4 = q * q * q * q;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        q3[i][j][k] = -6 * d1[i] * d1[j] * d1[k] * q4 +
                      2 * (d2[i][j] * d1[k] + d2[i][k] * d1[j] + d2[j][k] * d1[i]) * q * q * q;
  for (int i = 0; i < 2; ++i)
    for (int j = i; j < 2; ++j)
      for (int k = j; k < 2; ++k)
        z[at3(i, j, k)] = n2[i][j] * q1[k] + n2[i][k] * q1[j] + n2[j][k] * q1[i] +
                          n1[i] * q2[j][k] + n1[j] * q2[i][k] + n1[k] * q2[i][j] +
                          num * q3[i][j][k];
}

void xc_regularise_power(double p[4], double z, double s, int order) {
  const double z2 = z * z;
  p[0] = s * z2 * z2;
  if (order >= 1) p[1] = 4 * s * z2 * z;
  if (order >= 2) p[2] = 12 * s * z2;
  if (order >= 3) p[3] = 24 * s * z;
}

void xc_regularise_scale_chain(double scale[10], const double p[4], const double z[10],
                               int order) {
  // P as a function of (z, nothing).
  double f[10] = {p[0], 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (order >= 1) f[1] = p[1];
  if (order >= 2) f[3] = p[2];
  if (order >= 3) f[6] = p[3];
  const double none[10] = {};
  chain_two(scale, f, z, none, order);
}

void xc_regularised_density_scaled(double r[10], double rho, double t, double c, int order) {
  c = floor_of(c);
  clear_derivatives(r, order);
  double slope = 0;
  if (density_unscaled(&r[0], &slope, rho, t, c)) {
    if (order >= 1) r[1] = slope;
    return;
  }
  const double x = rho * (1 / t);
  const double u = 1 / t;
  const double em = std::expm1(-x);
  const double e = em + 1;
  const double k = 1 - c * u;
  const double y = x * k;
  r[0] = c * (1 + x) * e - rho * em;
  if (order < 1) return;
  r[1] = e * y - em;
  r[2] = -x * x * k * e;
  if (order < 2) return;
  r[3] = (k + 1 - y) * e * u;
  r[4] = x * u * e * k * (x - 2);
  r[5] = x * x * u * e * (3 * k - 1 - y);
  if (order < 3) return;
  const double u2 = u * u;
  r[6] = -(2 * k + 1 - y) * e * u2;
  r[7] = e * k * (4 * x - x * x - 2) * u2;
  r[8] = u2 * x * e * (6 * k - 2 - 6 * y + x + x * y);
  r[9] = x * x * u2 * e * (6 - 12 * k - 2 * x + 8 * y - x * y);
}

void xc_gradient_weight_scaled(double w[10], double rho, double t, int order) {
  clear_derivatives(w, order);
  if (weight_unscaled(&w[0], rho, t)) return;
  double plain[4];
  xc_gradient_weight(plain, rho, t);
  w[0] = plain[0];
  if (order < 1) return;
  // W = f(x) with x = rho / t: f' = x e, f'' = (1 - x) e, f''' = (x - 2) e.
  const double u = 1 / t;
  const double x = rho * u;
  const double e = std::exp(-x);
  w[1] = plain[1];
  w[2] = -x * x * u * e;
  if (order < 2) return;
  const double u2 = u * u, u3 = u2 * u;
  w[3] = plain[2];
  w[4] = -u2 * x * e * (2 - x);
  w[5] = x * x * u2 * e * (3 - x);
  if (order < 3) return;
  w[6] = plain[3];
  w[7] = -u3 * e * (x * x - 4 * x + 2);
  w[8] = u3 * e * x * (x * x - 6 * x + 6);
  w[9] = -u3 * e * x * x * (x * x - 8 * x + 12);
}

void xc_regularise_chain(double out_alpha[10], double out_beta[10], const double alpha[10],
                         const double beta[10], const double scale[10], int order) {
  // The scale seen from beta: own and other exchanged.
  const double swapped[10] = {scale[0], scale[2], scale[1], scale[5], scale[4],
                              scale[3], scale[9], scale[8], scale[7], scale[6]};
  const double own[10] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  chain_two(out_alpha, alpha, own, scale, order);
  chain_two(out_beta, beta, own, swapped, order);
}

void xc_regularise_two_spin(double r_alpha[10], double r_beta[10], double w_alpha[10],
                            double w_beta[10], double rho_a, double rho_b, double t0, double s,
                            double c, int order) {
  c = floor_of(c);
  double z[10], p[4], scale[10];
  xc_regularise_polarisation(z, rho_a, rho_b, c * c, order);
  xc_regularise_power(p, z[0], s, order);
  xc_regularise_scale_chain(scale, p, z, order);
  const double t = t0 + scale[0];
  double ra[10], rb[10], wa[10], wb[10];
  xc_regularised_density_scaled(ra, rho_a, t, c, order);
  xc_regularised_density_scaled(rb, rho_b, t, c, order);
  xc_gradient_weight_scaled(wa, rho_a, t, order);
  xc_gradient_weight_scaled(wb, rho_b, t, order);
  xc_regularise_chain(r_alpha, r_beta, ra, rb, scale, order);
  xc_regularise_chain(w_alpha, w_beta, wa, wb, scale, order);
}

}  // namespace kelvane
