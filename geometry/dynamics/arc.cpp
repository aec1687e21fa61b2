// The arc-length step of THERMOSTAT: moving along a circular arc that starts
// along a unit direction and bends towards a curvature vector, with the arc
// length chosen by a chord length, by the largest atomic displacement or
// given outright.
#include <algorithm>
#include <cmath>

#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"

namespace kelvane {

using namespace dyn;

namespace {

constexpr double kStraight = 9.094947017729282e-13;  // 2^-40
constexpr double kSeriesCurvature = 0.000244140625;  // 2^-12
constexpr double kAccept = 2.9802322387695312e-08;   // 2^-25

// Largest real root of the cubic m^3 + a m^2 + b m + c (closed form, then
// Newton steps on the cubic itself).
double largest_cubic_root(double a, double b, double c) {
  const double Q = (a * a - 3.0 * b) / 9.0, R = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 54.0;
  double m;
  if (R * R < Q * Q * Q) {
    const double theta = std::acos(std::clamp(R / std::sqrt(Q * Q * Q), -1.0, 1.0));
    m = -2.0 * std::sqrt(Q) * std::cos(theta / 3.0) - a / 3.0;
    m = std::max(m, -2.0 * std::sqrt(Q) * std::cos((theta + 2.0 * kPi) / 3.0) - a / 3.0);
    m = std::max(m, -2.0 * std::sqrt(Q) * std::cos((theta - 2.0 * kPi) / 3.0) - a / 3.0);
  } else {
    const double A = -std::copysign(std::cbrt(std::fabs(R) + std::sqrt(R * R - Q * Q * Q)), R);
    const double B = A != 0.0 ? Q / A : 0.0;
    m = A + B - a / 3.0;
  }
  for (int it = 0; it < 4; ++it) {
    const double f = ((m + a) * m + b) * m + c, d = (3.0 * m + 2.0 * a) * m + b;
    if (d == 0.0) break;
    const double step = f / d;
    m -= step;
    if (std::fabs(step) <= 1e-15 * std::fabs(m)) break;
  }
  return m;
}

// Real roots of z^4 + c3 z^3 + c2 z^2 + c1 z + c0 (Ferrari's method on the
// scaled, depressed quartic, each root refined by Newton steps on the
// original); returns their count (up to 4).
int32_t quartic_real_roots(double* roots, double c3, double c2, double c1, double c0) {
  const double scale = std::max({std::fabs(c3), std::sqrt(std::fabs(c2)), std::cbrt(std::fabs(c1)),
                                 std::sqrt(std::sqrt(std::fabs(c0)))});
  if (scale == 0.0) {
    roots[0] = 0.0;
    return 1;
  }
  const double a3 = c3 / scale, a2 = c2 / (scale * scale), a1 = c1 / (scale * scale * scale),
               a0 = c0 / (scale * scale * scale * scale);
  const double s = a3 / 4.0;
  const double p = a2 - 6.0 * s * s;
  const double q = a1 - 2.0 * a2 * s + 8.0 * s * s * s;
  const double r = a0 - a1 * s + a2 * s * s - 3.0 * s * s * s * s;
  double w[4];
  int32_t count = 0;
  auto quadratic = [&](double b, double c) {
    const double disc = b * b - 4.0 * c;
    if (disc < 0.0) return;
    const double t = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    if (t != 0.0) {
      w[count++] = t;
      w[count++] = c / t;
    } else {
      w[count++] = 0.0;
      w[count++] = 0.0;
    }
  };
  if (std::fabs(q) <= 1e-14 * (std::fabs(p) + std::fabs(r) + 1e-300)) {
    // Biquadratic: w^2 = y with y^2 + p y + r = 0.
    double y[4];
    int32_t ny = 0;
    const double disc = p * p - 4.0 * r;
    if (disc >= 0.0) {
      const double t = -0.5 * (p + std::copysign(std::sqrt(disc), p));
      y[ny++] = t;
      y[ny++] = t != 0.0 ? r / t : 0.0;
    }
    for (int32_t i = 0; i < ny; ++i)
      if (y[i] >= 0.0) {
        w[count++] = std::sqrt(y[i]);
        w[count++] = -std::sqrt(y[i]);
      }
  } else {
    // (w^2 + p/2 + m)^2 = 2m (w - q/(4m))^2 with m the positive root of the
    // resolvent cubic 8 m^3 + 8 p m^2 + (2 p^2 - 8 r) m - q^2 = 0.
    const double m = largest_cubic_root(p, p * p / 4.0 - r, -q * q / 8.0);
    if (m > 0.0) {
      const double t = std::sqrt(2.0 * m);
      quadratic(-t, 0.5 * p + m + q / (2.0 * t));
      quadratic(t, 0.5 * p + m - q / (2.0 * t));
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    double z = (w[i] - s) * scale;
    for (int it = 0; it < 6; ++it) {
      const double f = (((z + c3) * z + c2) * z + c1) * z + c0;
      const double d = ((4.0 * z + 3.0 * c3) * z + 2.0 * c2) * z + c1;
      if (d == 0.0) break;
      const double step = f / d;
      z -= step;
      if (std::fabs(step) <= 1e-15 * std::fabs(z)) break;
    }
    roots[i] = z;
  }
  return count;
}

}  // namespace

double dyn_arc_length_series(double A, double B, double C) {
  if (!(A > 0.0) && !(C > 0.0)) return 0.0;
  const double tiny = 0.0009765625;  // 2^-10
  if (A > 0.0 && std::fabs(B) <= tiny * A * std::sqrt(A) && std::fabs(C) <= tiny * A * A) {
    const double g = 1.0 / std::sqrt(A);
    const double b = B * g * g * g, c = C * g * g * g * g;
    return g / (1.0 + 0.5 * (b + c) - b * ((0.375 - 0.5 * b) * b + c) - 0.625 * c * c);
  }
  double x[4];
  const int32_t n = quartic_real_roots(x, 0.0, -A, -B, -C);
  double best = 0.0;
  for (int32_t i = 0; i < n; ++i) best = std::max(best, x[i]);
  return best > 0.0 ? 1.0 / best : 0.0;
}

double dyn_arc_angle_exact(double A, double B, double C) {
  if (A + C <= 0.25) return kPi;
  // q = sin^2(theta/2), z = 1/q: (z^2 - 4A z - 4(C - A))^2 = 64 B^2 (z - 1).
  const double a = -4.0 * A, b = -4.0 * (C - A);
  double z[4];
  const int32_t n = quartic_real_roots(z, 2.0 * a, a * a + 2.0 * b, 2.0 * a * b - 64.0 * B * B,
                                       b * b + 64.0 * B * B);
  double best = kPi;
  for (int32_t i = 0; i < n; ++i) {
    if (!(z[i] >= 1.0)) continue;
    const double theta = 2.0 * std::asin(std::sqrt(1.0 / z[i]));
    const double sn = std::sin(theta), c1 = 1.0 - std::cos(theta);
    const double f = A * sn * sn + 2.0 * B * sn * c1 + C * c1 * c1;
    if (std::fabs(f - 1.0) <= kAccept) best = std::min(best, theta);
  }
  return std::min(best, kPi);
}

double dyn_arc_length_limit(const double* u, const double* F, double kappa, double h, double a, int32_t n) {
  if (!(kappa > kStraight)) {
    const double m = max_atom_norm(u, n);
    return m > 0.0 ? h / m : h;
  }
  if (kappa <= kSeriesCurvature) {
    double s = a / kappa;
    const double h2 = h * h;
    for (int32_t i = 0; i + 2 < n; i += 3) {
      const double U = dot(u + i, u + i, 3), B = dot(u + i, F + i, 3), C = dot(F + i, F + i, 3);
      const double r = dyn_arc_length_series(U / h2, B / h2, (C / 4.0 - kappa * kappa * U / 3.0) / h2);
      if (r > 0.0) s = std::min(s, r);
    }
    return s;
  }
  double theta = a;
  const double kh = kappa * h;
  for (int32_t i = 0; i + 2 < n; i += 3) {
    const double U = dot(u + i, u + i, 3), B = dot(u + i, F + i, 3), C = dot(F + i, F + i, 3);
    theta = std::min(theta, dyn_arc_angle_exact(U / (kh * kh), B / (kappa * kh * kh),
                                                C / (kappa * kappa * kh * kh)));
  }
  return theta / kappa;
}

void dyn_arc_step(double* S, const double* u, double* F, const double* P, double* s_out, double* s_back,
                  double* kappa_out, double h, double a, int32_t n, int32_t mode) {
  const double uf = dot(u, F, n);
  for (int32_t i = 0; i < n; ++i) F[i] -= uf * u[i];
  const double kappa = norm(F, n);
  if (kappa_out != nullptr) *kappa_out = kappa;
  const bool curved = kappa > kStraight;
  const double rho = curved ? 1.0 / kappa : 0.0;
  // A chord longer than the circle's diameter has no arc: the arguments of
  // the arcsines are held within [-1, 1] (half a circle at most).
  if (s_back != nullptr && P != nullptr)
    *s_back = curved ? rho * std::asin(std::clamp(kappa * dot(u, P, n), -1.0, 1.0)) : dot(u, P, n);
  double s;
  if (mode > 0)
    s = dyn_arc_length_limit(u, F, kappa, h, a, n);
  else if (mode == 0 && curved)
    s = 2.0 * rho * std::asin(std::min(kappa * h / 2.0, 1.0));
  else
    s = h;
  if (curved) {
    const double c1 = std::sin(kappa * s) / kappa, half = std::sin(0.5 * kappa * s) / kappa;
    const double c2 = 2.0 * half * half;
    for (int32_t i = 0; i < n; ++i) S[i] = u[i] * c1 + F[i] * c2;
  } else {
    for (int32_t i = 0; i < n; ++i) S[i] = s * u[i];
  }
  if (s_out != nullptr) *s_out = s;
}

}  // namespace kelvane
