// Radial functions of the QM model with their first and second derivatives.
#include "qmmodel/radial.h"

#include <cmath>

#include "linalg/damping.h"
#include "linalg/special.h"

namespace kelvane {
namespace {

// Builds each radial function as a triple of value, first and second derivative in r. The factors
// (polynomial, exponential, damping, inverse power) get their own triples, which the product rule
// joins. Where a cut-off rc is given, a shared switch acts from 0.75 rc to rc: it takes
// exponentials to zero, but damping factors to one. The evaluators with three output pointers work
// out the full triple and then store the orders asked for, so a caller that passes a second
// pointer must pass a first one too.
int32_t order_of(const double* first, const double* second) {
  return second ? 2 : first ? 1 : 0;
}

void store(const double* f, double* value, double* first, double* second, int32_t order) {
  *value = f[0];
  if (order >= 1) *first = f[1];
  if (order >= 2) *second = f[2];
}

// (a b), (a b)', (a b)'' from the triples of a and b.
void product(double* out, const double* a, const double* b) {
  // out must not overlap a or b: out[0] is written while a[0] and b[0] are still needed below.
  out[0] = a[0] * b[0];
  out[1] = a[1] * b[0] + a[0] * b[1];
  out[2] = a[2] * b[0] + 2.0 * a[1] * b[1] + a[0] * b[2];
}

// The switch S and its derivatives at r (S = 1 below r_on, 0 from r_off on).
void switch_triple(double* s, double r, double r_on, double r_off) {
  s[0] = 1.0;
  s[1] = s[2] = 0.0;
  if (r_off <= 0.0 || r <= r_on) return;
  if (r >= r_off) {
    s[0] = 0.0;
    return;
  }
  const double w = r_off - r_on;
  // Maps r_on..r_off onto -1..1: with r_on = 6 and r_off = 8, r = 6.5 gives x = -0.5.
  const double x = (r - 0.5 * (r_on + r_off)) * 2.0 / w;
  double t[3];
  vec_switching_function(t, x, 2);
  s[0] = 0.5 * (1.0 - t[0]);
  // Chain rule with dx/dr = 2 / w: the factor 0.5 cancels the 2 here and leaves 2 / w^2 in the
  // second derivative.
  s[1] = -t[1] / w;
  s[2] = -2.0 * t[2] / (w * w);
}

// A damping triple D, replaced under a cut-off by 1 + S (D - 1).
void switch_damping(double* d, double r, double rc) {
  if (rc <= 0.0) return;
  double s[3];
  switch_triple(s, r, 0.75 * rc, rc);
  // Switching D - 1 instead of D makes the damping end at 1, so from rc on d is {1, 0, 0} and the
  // undamped function remains.
  const double m[3] = {d[0] - 1.0, d[1], d[2]};
  double p[3];
  product(p, s, m);
  d[0] = 1.0 + p[0];
  d[1] = p[1];
  d[2] = p[2];
}

}  // namespace

void qm_apply_cutoff_switch(double* f, double r, double r_on, double r_off, int32_t order) {
  // f stays as it is below r_on, and also when r_off <= 0, which means no cut-off.
  if (r_off <= 0.0 || r <= r_on) return;
  if (r >= r_off) {
    for (int32_t k = 0; k <= order; ++k) f[k] = 0.0;
    return;
  }
  double s[3];
  switch_triple(s, r, r_on, r_off);
  // Updated in place from the highest order down, because f[2] needs the old f[1] and f[0], and
  // f[1] the old f[0].
  if (order >= 2) f[2] = s[0] * f[2] + 2.0 * s[1] * f[1] + s[2] * f[0];
  if (order >= 1) f[1] = s[0] * f[1] + s[1] * f[0];
  f[0] = s[0] * f[0];
}

void qm_eval_radial_exponential(double* f, double r, double z, int32_t bounded, int32_t order) {
  const double u = std::exp(-z * r);
  if (!bounded) {
    f[0] = u;
    if (order >= 1) f[1] = -z * u;
    if (order >= 2) f[2] = z * z * u;
    return;
  }
  // The bounded form u / (1 + u^2) equals 1 / (2 cosh(z r)). It is even in r and at most 0.5,
  // whereas the plain exponential grows without limit for negative r.
  const double q = 1.0 + u * u;
  f[0] = u / q;
  if (order >= 1) f[1] = -z * u * (1.0 - u * u) / (q * q);
  if (order >= 2) f[2] = z * z * u * (u * u * u * u - 6.0 * u * u + 1.0) / (q * q * q);
}

void qm_eval_radial_pair_function(double* value, double* first, double* second,
                                  const QmPairFunction* e, double exponent_scale, double b,
                                  double r, double rc) {
  const int32_t order = order_of(first, second);
  const double z = exponent_scale * e->z;
  double f[3] = {0.0, 0.0, 0.0};
  // Zero is stored for z <= 0, which also protects the division by z below, and from rc on.
  if (z > 0.0 && !(rc > 0.0 && r >= rc)) {
    // The function is centred at r0 / z: with z = 2 and r0 = 3, r = 1.5 gives s = 0. Since ds/dr =
    // 1, derivatives in s are also derivatives in r.
    const double s = r - e->r0 / z;
    double p[3], x[3];
    p[0] = b * ((e->c1 + 3.0 * e->c2 + 6.0 * e->c3) - z * (2.0 * e->c2 + 8.0 * e->c3) * s +
                2.0 * e->c3 * z * z * s * s);
    p[1] = b * (-z * (2.0 * e->c2 + 8.0 * e->c3) + 4.0 * e->c3 * z * z * s);
    p[2] = 4.0 * b * e->c3 * z * z;
    qm_eval_radial_exponential(x, s, z, e->form, 2);
    // The switch takes the true distance r, not s. Applying it to the exponential alone is enough,
    // as the product carries it to the polynomial.
    if (rc > 0.0) qm_apply_cutoff_switch(x, r, 0.75 * rc, rc, 2);
    product(f, p, x);
  }
  store(f, value, first, second, order);
}

void qm_eval_radial_screened_coulomb(double* value, double* first, double* second,
                                     const QmPairFunction* e, double exponent_scale, double r,
                                     double rc, int32_t mode) {
  const int32_t order = order_of(first, second);
  const double z = exponent_scale * e->z;
  double x[3];
  qm_eval_radial_exponential(x, r, z, 0, 2);
  // From rc on x is zero, so a positive mode leaves the bare 1 / r and a negative mode leaves
  // nothing.
  if (rc > 0.0) qm_apply_cutoff_switch(x, r, 0.75 * rc, rc, 2);
  const double p[3] = {z * (e->c1 + 3.0 * e->c2 + 6.0 * e->c3) -
                           z * z * (2.0 * e->c2 + 8.0 * e->c3) * r + 2.0 * e->c3 * z * z * z * r * r,
                       -z * z * (2.0 * e->c2 + 8.0 * e->c3) + 4.0 * e->c3 * z * z * z * r,
                       4.0 * e->c3 * z * z * z};
  double f[3];
  product(f, p, x);
  const double v = mode > 0 ? (1.0 - x[0]) / r : mode < 0 ? -x[0] / r : 0.0;
  if (mode != 0) {
    // Differentiating v r = const - x once gives v' = (-x' - v) / r, and twice gives v'' = (-x'' -
    // 2 v') / r.
    const double a = (-x[1] - v) / r;
    f[0] += v;
    f[1] += a;
    f[2] += (-x[2] - 2.0 * a) / r;
  }
  store(f, value, first, second, order);
}

void qm_eval_radial_damped_multipole(double* value, double* first, double* second,
                                     const QmPairFunction* e, double exponent_scale, double b,
                                     double r, double rc, int32_t l) {
  const int32_t order = order_of(first, second);
  const double z = exponent_scale * e->z;
  double f[3] = {0.0, 0.0, 0.0};
  if (z > 0.0) {
    double d[4];
    mm_eval_damping(d, z * r, 2 * l, 2);
    // The damping derivatives are in z r; each order in r brings one more factor z.
    d[1] *= z;
    d[2] *= z * z;
    switch_damping(d, r, rc);
    double g[3];
    // tgamma(2 l + 1) is (2 l)!, so l = 1 gives z^2 exp(-z r) / 2.
    g[0] = std::pow(z, 2 * l) * std::exp(-z * r) / std::tgamma(2.0 * l + 1.0);
    g[1] = -z * g[0];
    g[2] = z * z * g[0];
    if (rc > 0.0) qm_apply_cutoff_switch(g, r, 0.75 * rc, rc, 2);
    // Q(r) = r^l q(r) with q a quadratic.
    const double q0 = e->c1 + (2 * l + 3) * e->c2 + (l + 2) * (2 * l + 3) * e->c3;
    // At l = 0 the three coefficients reduce to those of the pair function's polynomial, with r in
    // place of s.
    const double q1 = -2.0 * z * (e->c2 + (2 * l + 4) * e->c3);
    const double q2 = 2.0 * e->c3 * z * z;
    const double q[3] = {q0 + q1 * r + q2 * r * r, q1 + 2.0 * q2 * r, 2.0 * q2};
    const double rl = std::pow(r, l);
    // The guards avoid 0 times a negative power of r for small l.
    const double w[3] = {rl, l >= 1 ? l * std::pow(r, l - 1) : 0.0,
                         l >= 2 ? l * (l - 1) * std::pow(r, l - 2) : 0.0};
    double qq[3], t1[3], t2[3];
    product(qq, w, q);
    product(t2, qq, g);
    // b scales the multipole part only, not the exponential part t2. Example for the triple below:
    // l = 1, b = 1, r = 2 gives 0.25, -0.25, 0.375.
    const double inv = b / std::pow(r, l + 1);
    const double m[3] = {inv, -(l + 1) * inv / r, (l + 1) * (l + 2) * inv / (r * r)};
    product(t1, d, m);
    for (int32_t k = 0; k < 3; ++k) f[k] = t1[k] + t2[k];
  }
  store(f, value, first, second, order);
}

void qm_eval_radial_damped_r6(double* value, double* first, double* second, double beta,
                              double c, double r, double rc) {
  const int32_t order = order_of(first, second);
  double f[3] = {0.0, 0.0, 0.0};
  if (r > 0.0) {
    double d[4];
    mm_eval_damping(d, beta * r, 9, 2);
    d[1] *= beta;
    d[2] *= beta * beta;
    // Only the damping is switched, so beyond rc the plain c / r^6 goes on.
    switch_damping(d, r, rc);
    const double r6 = std::pow(r, 6);
    f[0] = c * d[0] / r6;
    f[1] = c * (d[1] / r6 - 6.0 * d[0] / (r6 * r));
    // The factors come from r^-6: 12 = 2 * 6 for the cross term and 42 = 6 * 7 for its second
    // derivative.
    f[2] = c * (d[2] / r6 - 12.0 * d[1] / (r6 * r) + 42.0 * d[0] / (r6 * r * r));
  }
  store(f, value, first, second, order);
}

void qm_eval_radial_inverse_power(double* value, double* first, double* second, double r,
                                  double b, int32_t l) {
  const int32_t order = order_of(first, second);
  // The power is l + 1, so l = 0 is b / r; r must not be zero.
  const double f0 = b / std::pow(r, l + 1);
  const double f[3] = {f0, -(l + 1) * f0 / r, (l + 1) * (l + 2) * f0 / (r * r)};
  store(f, value, first, second, order);
}

void qm_eval_radial_inverse_distance(double* value, double* first, double* second, double r) {
  qm_eval_radial_inverse_power(value, first, second, r, 1.0, 0);
}

}  // namespace kelvane
