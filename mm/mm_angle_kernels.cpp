// Angle kernels of the MM model. Every term is a function f(r1, r2, t) of the
// two arm lengths and the dot product t = s1 . s2 of the arms: the Legendre
// sum in power form, sum_k C_k R_k(r1) S_k(r2) t^k with R_k = F1/r1^k and
// S_k = F2/r2^k, equals F1 F2 L(cos). The Cartesian blocks follow from the
// partial derivatives of f by the chain rule.
#include <cmath>

#include "linalg/special.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

// Partial derivatives of f(r1, r2, t).
struct AnglePartials {
  double f, f1, f2, ft, f11, f22, f12, f1t, f2t, ftt;
};

// Power-form coefficients of the Legendre sum.
void power_coefficients(double* C, const double* c) {
  C[0] = c[0] - 0.5 * c[2];
  C[1] = c[1] - 1.5 * c[3];
  C[2] = 1.5 * c[2];
  C[3] = 2.5 * c[3];
}

// Partials of sum_k C_k R_k S_k t^k from the radial tables R (arm 1), S (arm 2).
AnglePartials legendre_partials(const double* c, const double* R, const double* S, double t,
                                int32_t order) {
  double C[4];
  power_coefficients(C, c);
  const double tp[4] = {1.0, t, t * t, t * t * t};
  AnglePartials p{};
  for (int k = 0; k < 4; ++k) {
    const double w = C[k] * tp[k];
    p.f += w * R[k] * S[k];
    if (order < 1) continue;
    const double wt = k >= 1 ? k * C[k] * tp[k - 1] : 0.0;
    p.f1 += w * R[4 + k] * S[k];
    p.f2 += w * R[k] * S[4 + k];
    p.ft += wt * R[k] * S[k];
    if (order < 2) continue;
    const double wtt = k >= 2 ? k * (k - 1) * C[k] * tp[k - 2] : 0.0;
    p.f11 += w * R[8 + k] * S[k];
    p.f22 += w * R[k] * S[8 + k];
    p.f12 += w * R[4 + k] * S[4 + k];
    p.f1t += wt * R[4 + k] * S[k];
    p.f2t += wt * R[k] * S[4 + k];
    p.ftt += wtt * R[k] * S[k];
  }
  return p;
}

// Multiplies f by T(r1 - r2) with T, T', T'' in its argument.
AnglePartials times_difference_switch(const AnglePartials& g, const double* T) {
  AnglePartials p;
  p.f = T[0] * g.f;
  p.f1 = T[1] * g.f + T[0] * g.f1;
  p.f2 = -T[1] * g.f + T[0] * g.f2;
  p.ft = T[0] * g.ft;
  p.f11 = T[2] * g.f + 2.0 * T[1] * g.f1 + T[0] * g.f11;
  p.f22 = T[2] * g.f - 2.0 * T[1] * g.f2 + T[0] * g.f22;
  p.f12 = -T[2] * g.f + T[1] * (g.f2 - g.f1) + T[0] * g.f12;
  p.f1t = T[1] * g.ft + T[0] * g.f1t;
  p.f2t = -T[1] * g.ft + T[0] * g.f2t;
  p.ftt = T[0] * g.ftt;
  return p;
}

struct AngleGeometry {
  double s1[3], s2[3], r1, r2, t;
};

AngleGeometry angle_geometry(const double* A, const double* B, const double* C) {
  AngleGeometry g;
  for (int c = 0; c < 3; ++c) {
    g.s1[c] = A[c] - C[c];
    g.s2[c] = B[c] - C[c];
  }
  g.r1 = std::sqrt(g.s1[0] * g.s1[0] + g.s1[1] * g.s1[1] + g.s1[2] * g.s1[2]);
  g.r2 = std::sqrt(g.s2[0] * g.s2[0] + g.s2[1] * g.s2[1] + g.s2[2] * g.s2[2]);
  g.t = g.s1[0] * g.s2[0] + g.s1[1] * g.s2[1] + g.s1[2] * g.s2[2];
  return g;
}

// Writes the MmAngleBlock from the partials: r1 depends on A through s1/r1,
// r2 on B through s2/r2, t on A through s2 and on B through s1.
void write_angle_block(double* out, const AngleGeometry& g, const AnglePartials& p, int32_t order) {
  out[0] = p.f;
  if (order < 1) return;
  const double* s1 = g.s1;
  const double* s2 = g.s2;
  const double i1 = 1.0 / g.r1, i2 = 1.0 / g.r2;
  const double a1 = p.f1 * i1, b2 = p.f2 * i2;
  for (int c = 0; c < 3; ++c) {
    out[1 + c] = a1 * s1[c] + p.ft * s2[c];
    out[4 + c] = b2 * s2[c] + p.ft * s1[c];
  }
  if (order < 2) return;
  // AA: f11 s1 s1/r1^2 + f1 (I/r1 - s1 s1/r1^3) + f1t (s1 s2 + s2 s1)/r1 + ftt s2 s2.
  const double aa = (p.f11 - a1) * i1 * i1;
  const double bb = (p.f22 - b2) * i2 * i2;
  const double at = p.f1t * i1, bt = p.f2t * i2;
  int k = 7;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c <= r; ++c) {
      out[k] = aa * s1[r] * s1[c] + at * (s1[r] * s2[c] + s2[r] * s1[c]) + p.ftt * s2[r] * s2[c] +
               (r == c ? a1 : 0.0);
      out[k + 15] = bb * s2[r] * s2[c] + bt * (s2[r] * s1[c] + s1[r] * s2[c]) + p.ftt * s1[r] * s1[c] +
                    (r == c ? b2 : 0.0);
      ++k;
    }
  // BA, rows B q, columns A p.
  const double f12 = p.f12 * i1 * i2;
  for (int q = 0; q < 3; ++q)
    for (int pp = 0; pp < 3; ++pp)
      out[13 + 3 * q + pp] = f12 * s2[q] * s1[pp] + at * s1[q] * s1[pp] + bt * s2[q] * s2[pp] +
                             p.ftt * s1[q] * s2[pp] + (q == pp ? p.ft : 0.0);
}

void zero_powers(double* out, int32_t order) {
  const int32_t m = 4 * (order + 1);
  for (int32_t i = 0; i < m; ++i) out[i] = 0.0;
}

// R_k from F, F', F'' in out[0], out[4], out[8] (order-limited).
void fill_powers(double* out, double x, const double* F, int32_t order) {
  const double ix = 1.0 / x;
  double xk = 1.0;  // x^-k
  for (int k = 0; k < 4; ++k) {
    out[k] = F[0] * xk;
    if (order >= 1) out[4 + k] = F[1] * xk - k * F[0] * xk * ix;
    if (order >= 2) out[8 + k] = F[2] * xk - 2.0 * k * F[1] * xk * ix + k * (k + 1) * F[0] * xk * ix * ix;
    xk *= ix;
  }
}

int32_t clamp_order(int32_t order) { return order < 0 ? 0 : order > 2 ? 2 : order; }

}  // namespace

void mm_inverse_powers(double* out, double x, int32_t order) {
  const double F[3] = {1.0, 0.0, 0.0};
  fill_powers(out, x, F, clamp_order(order));
}

void mm_radial_peak_powers(double* out, double x, double a, double r0, double rc, int32_t order) {
  order = clamp_order(order);
  if (x > rc) {
    zero_powers(out, order);
    return;
  }
  double F[3] = {1.0, 0.0, 0.0};
  if (a > 0.0) {
    const double p = a * r0;
    const double q = std::pow(x / r0, p);
    double E[3] = {0.0, 0.0, 0.0};
    vec_exp_cutoff_wide(E, a * (x - r0), a * (rc - r0), order);
    F[0] = q * E[0];
    F[1] = p / x * F[0] + a * q * E[1];
    F[2] = a * a * q * E[2] + 2.0 * a * (p / x) * q * E[1] + p * (p - 1.0) * F[0] / (x * x);
  }
  fill_powers(out, x, F, order);
}

void mm_kernel_angle_legendre(double* out, const double* A, const double* B, const double* C,
                              const double* c, int32_t order) {
  order = clamp_order(order);
  const AngleGeometry g = angle_geometry(A, B, C);
  double R[12], S[12];
  mm_inverse_powers(R, g.r1, order);
  mm_inverse_powers(S, g.r2, order);
  write_angle_block(out, g, legendre_partials(c, R, S, g.t, order), order);
}

void mm_kernel_angle_radial(double* out, const double* A, const double* B, const double* C,
                            const double* c, double a1, double a2, double r01, double r02, double rc1,
                            double rc2, int32_t kind1, int32_t kind2, int32_t order) {
  order = clamp_order(order);
  const AngleGeometry g = angle_geometry(A, B, C);
  double R[12], S[12];
  if (kind1 == 2) mm_radial_peak_powers(R, g.r1, a1, r01, rc1, order);
  else mm_inverse_powers(R, g.r1, order);
  if (kind2 == 2) mm_radial_peak_powers(S, g.r2, a2, r02, rc2, order);
  else mm_inverse_powers(S, g.r2, order);
  write_angle_block(out, g, legendre_partials(c, R, S, g.t, order), order);
}

void mm_kernel_angle_pair(double* out1, double* out2, const double* A, const double* B,
                          const double* C, const double* c, const double* c2, double t, double a1,
                          double a2, double r01, double r02, double rc1, double rc2, int32_t order) {
  order = clamp_order(order);
  const AngleGeometry g = angle_geometry(A, B, C);
  double R[12], S[12];
  mm_radial_peak_powers(R, g.r1, a1, r01, rc1, order);
  mm_radial_peak_powers(S, g.r2, a2, r02, rc2, order);
  write_angle_block(out1, g, legendre_partials(c, R, S, g.t, order), order);
  const double T0 = std::tanh(t * (g.r1 - g.r2));
  const double T1 = t * (1.0 - T0 * T0);
  const double T[3] = {T0, T1, -2.0 * t * T0 * T1};
  write_angle_block(out2, g, times_difference_switch(legendre_partials(c2, R, S, g.t, order), T), order);
}

}  // namespace kelvane
