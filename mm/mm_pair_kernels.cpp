// Radial pair kernels of the MM model: each forms E(r), E'(r), E''(r)
// analytically and writes the Cartesian block.
#include <cmath>

#include "linalg/damping.h"
#include "linalg/special.h"
#include "mm/mm0_kernels.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

// Evaluates radial functions of the distance between two points and writes them as a block: the
// value, then three first derivatives with respect to A at order 1, then six packed second
// derivatives at order 2. The Cartesian kernels take the difference vector and its length, form E,
// E' and E'' in r, often by the chain rule from a cut-off function of s*r, and pass them to
// store_block, which overwrites, or add_block, which accumulates. Nothing is kept between calls.
// The two points must not coincide, because the derivatives divide by r.
double pair_vector(double* d, const double* A, const double* B) {
  d[0] = A[0] - B[0];
  d[1] = A[1] - B[1];
  d[2] = A[2] - B[2];
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Stores E, E', E'' at distance r into the block up to the order.
void store_block(double* out, const double* d, double r, double e0, double e1, double e2,
                 int32_t order) {
  out[0] = e0;
  if (order >= 1) mm0_pair_blocks(out + 1, order >= 2 ? out + 4 : nullptr, d, r, e1, e2);
}

// Only the first m entries of b are filled at a given order, so the sum stops at 1, 4 or 10; going
// further would mix unset memory into out. The caller must have initialised out.
void add_block(double* out, const double* d, double r, double e0, double e1, double e2, int32_t order) {
  double b[kMmPairBlock];
  store_block(b, d, r, e0, e1, e2, order);
  const int32_t m = order <= 0 ? 1 : order == 1 ? 4 : 10;
  for (int32_t i = 0; i < m; ++i) out[i] += b[i];
}

// The wide exponential cut-off e^-x (x <= xc) with its first two derivatives.
void cutoff(double* e, double x, double xc, int32_t order) {
  // Zeroed first because callers form E' and E'' from e[1] and e[2] even at order 0. The
  // derivatives are in x, so each caller supplies its own factors s and s*s.
  e[1] = e[2] = 0.0;
  vec_exp_cutoff_wide(e, x, xc, order < 2 ? order : 2);
}

}  // namespace

void mm_kernel_harmonic_over_r(double* out, const double* A, const double* B, double e0, double k,
                               double r0, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  // With u = (r - r0)/r the derivatives are E' = k u (2 - u) and E'' = 2k (1 - u)^2 / r. For r0 =
  // 1, r = 2, k = 1: u = 0.5, E - e0 = 0.5, E' = 0.75, E'' = 0.25.
  const double u = (r - r0) / r;
  store_block(out, d, r, e0 + k * (r - r0) * (r - r0) / r, k * u * (2.0 - u),
              k / r * (2.0 * u * u - 4.0 * u + 2.0), order);
}

void mm_kernel_poly_exp_add(double* out, const double* A, const double* B, const double* c, double s,
                            double rc, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  // The negated test also returns for a NaN distance. Beyond rc out keeps what it held before.
  if (!(r <= rc)) return;
  const double x = s * r;
  double e[3];
  cutoff(e, x, s * rc, order);
  const double p = c[0] + x * (c[1] + x * c[2]);
  const double p1 = c[1] + 2.0 * c[2] * x;
  const double p2 = 2.0 * c[2];
  add_block(out, d, r, p * e[0], s * (p1 * e[0] + p * e[1]),
            s * s * (p2 * e[0] + 2.0 * p1 * e[1] + p * e[2]), order);
}

void mm_kernel_exp_add(double* out, const double* A, const double* B, double w, double s, double rc,
                       int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  if (!(r <= rc)) return;
  double e[3];
  cutoff(e, s * r, s * rc, order);
  add_block(out, d, r, w * e[0], w * s * e[1], w * s * s * e[2], order);
}

void mm_kernel_shielded_coulomb(double* out, const double* A, const double* B, double a, double s,
                                double rc, int32_t full, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  double T[3] = {0.0, 0.0, 0.0};
  if (r < rc) cutoff(T, s * r, s * rc, order);
  // full = 0 is the same function less the bare 1/r: beyond rc, where T is zero, it vanishes,
  // while the full form becomes exactly 1/r.
  const double h = full != 0 ? (1.0 - T[0]) / r : -T[0] / r;
  // m is h', found by differentiating h r = 1 - T (or -T); differentiating once more gives h'' =
  // -(2m + s*s*T[2])/r, used below.
  const double m = -(h + s * T[1]) / r;
  store_block(out, d, r, a * s * T[0] + h, a * s * s * T[1] + m,
              a * s * s * s * T[2] - (2.0 * m + s * s * T[2]) / r, order);
}

void mm_kernel_coulomb(double* out, const double* A, const double* B, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  const double ri = 1.0 / r;
  store_block(out, d, r, ri, -ri * ri, 2.0 * ri * ri * ri, order);
}

void mm_kernel_damped_dispersion(double* out, const double* A, const double* B, double s, double rc,
                                 int32_t n, int32_t full, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  double F[3] = {1.0, 0.0, 0.0};
  if (r < rc) mm_eval_damping_cutoff(F, s * r, s * rc, n, order < 2 ? order : 2);
  const double G = full != 0 ? F[0] : F[0] - 1.0;
  const double r2 = r * r;
  const double r6 = r2 * r2 * r2;
  const double L = -6.0 / (r6 * r);
  store_block(out, d, r, G / r6, s * F[1] / r6 + L * G,
              2.0 * L * s * F[1] - 7.0 * L * G / r + s * s * F[2] / r6, order);
}

void mm_kernel_inverse_r6(double* out, const double* A, const double* B, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  const double r2 = r * r;
  const double r6 = r2 * r2 * r2;
  store_block(out, d, r, 1.0 / r6, -6.0 / (r6 * r), 42.0 / (r6 * r2), order);
}

void mm_radial_peak(double* out, double x, double a, double r0, double rc, int32_t order) {
  // a <= 0 is tested first and means that there is no peak: the value is 1 at any distance, even
  // past rc.
  if (a <= 0.0 || x > rc) {
    out[0] = a <= 0.0 ? 1.0 : 0.0;
    if (order >= 1) out[1] = 0.0;
    if (order >= 2) out[2] = 0.0;
    return;
  }
  const double p = a * r0;
  const double q = std::pow(x / r0, p);
  double S[3];
  // At x = r0 the power is 1 and, for a plain e^-x, the slope p/x - a is zero, so the maximum lies
  // there: a = 2, r0 = 1 gives 2 - 2 = 0. r0 must not be zero.
  cutoff(S, a * (x - r0), a * (rc - r0), order);
  out[0] = q * S[0];
  if (order >= 1) out[1] = q * (p * S[0] / x + a * S[1]);
  if (order >= 2)
    out[2] = a * a * S[2] * q + 2.0 * a * S[1] * (p * q / x) + (p / x - 1.0 / x) * (p * q / x) * S[0];
}

void mm_kernel_radial_linear(double* out, const double* A, const double* B, double c0, double c1,
                             double a, double r0, double rc, int32_t order) {
  double d[3];
  const double r = pair_vector(d, A, B);
  double P[3];
  mm_radial_peak(P, r, a, r0, rc, order < 2 ? order : 2);
  const double L = c0 + c1 * (r - r0);
  // P is unset above the requested order; the conditions keep those entries from being read.
  store_block(out, d, r, L * P[0], order >= 1 ? L * P[1] + c1 * P[0] : 0.0,
              order >= 2 ? 2.0 * c1 * P[1] + L * P[2] : 0.0, order);
}

namespace {

// T = Ec(s (r - r0); s (rc - r0)) and its derivatives in r.
double switch_argument(double* T, double* d, const double* A, const double* B, double s, double r0,
                       double rc, int32_t order) {
  const double r = pair_vector(d, A, B);
  cutoff(T, s * (r - r0), s * (rc - r0), order);
  T[1] *= s;
  T[2] *= s * s;
  return r;
}

}  // namespace

void mm_kernel_fermi_switch(double* out, const double* A, const double* B, double w, double s,
                            double r0, double rc, int32_t order) {
  double d[3], T[3];
  const double r = switch_argument(T, d, A, B, s, r0, rc, order);
  // T is near 1 at r0, so the value there is about w/2; it approaches w at short range, where T
  // grows, and 0 far out.
  const double u = 1.0 / (1.0 + T[0]);
  store_block(out, d, r, w * T[0] * u, w * T[1] * u * u,
              w * (T[2] * u * u - 2.0 * T[1] * T[1] * u * u * u), order);
}

void mm_kernel_double_exp_switch(double* out, const double* A, const double* B, double /*w*/,
                                 double s, double r0, double rc, int32_t order) {
  double d[3], T[3];
  const double r = switch_argument(T, d, A, B, s, r0, rc, order);
  // expm1 in the value keeps the digits of 1 - exp(-T) for tiny T, where a plain subtraction would
  // cancel. The amplitude is 1, so w has no effect.
  const double e = std::exp(-T[0]);
  store_block(out, d, r, -std::expm1(-T[0]), e * T[1], e * (T[2] - T[1] * T[1]), order);
}

}  // namespace kelvane
