// Probe-point functions of the FREP model: the model function of a point,
// its projection onto a contour and the contour's frame and curvatures.
#include <cmath>
#include <cstdio>

#include "geometry/frep/frep.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"

namespace kelvane {

namespace {

inline double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

inline void cross3(double* out, const double* a, const double* b) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v in place to length one. v must be non-zero, because the length is used as a divisor.
inline void unit3(double* v) {
  const double n = norm3(v);
  for (int32_t k = 0; k < 3; ++k) v[k] /= n;
}

}  // namespace

// Sums into local accumulators and copies them out at the end by level, so gradient may be null at
// level 0 and hessian may be null below level 2.
void frep_probe_value(double* value, double* gradient, double* hessian, const double* point,
                      const double* xyz, const int32_t* atomic_number, const double* table,
                      int32_t natom, int32_t level) {
  double f = 0.0;
  double g[3] = {0.0, 0.0, 0.0};
  double h[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int32_t i = 0; i < natom; ++i) {
    const double* R = xyz + 3 * static_cast<int64_t>(i);
    const double d[3] = {point[0] - R[0], point[1] - R[1], point[2] - R[2]};
    const double r = norm3(d);
    const double t = std::exp(-2.0 * (r - 0.5 * table[atomic_number[i]]));
    f += t;
    if (level < 1) continue;
    // D is the radial derivative -2t divided by r, which makes d * D the gradient. From level 1 on
    // the point must not coincide with an atom, since r divides.
    const double D = -2.0 * t / r;
    for (int32_t k = 0; k < 3; ++k) g[k] += d[k] * D;
    if (level < 2) continue;
    // C completes the second derivative d d^T C + D I. With t = 1 and d = (2, 0, 0), D = -1 and C
    // = 1.25, so xx = 4 * 1.25 - 1 = 4, the expected 4t.
    const double C = (4.0 * t - D) / (r * r);
    h[0] += d[0] * d[0] * C + D;
    h[1] += d[0] * d[1] * C;
    h[2] += d[1] * d[1] * C + D;
    h[3] += d[0] * d[2] * C;
    h[4] += d[1] * d[2] * C;
    h[5] += d[2] * d[2] * C + D;
  }
  *value = f;
  if (level >= 1)
    for (int32_t k = 0; k < 3; ++k) gradient[k] = g[k];
  if (level >= 2)
    for (int32_t k = 0; k < 6; ++k) hessian[k] = h[k];
}

int32_t frep_probe_project(double* point, const double* direction, const double* xyz,
                           const int32_t* atomic_number, const double* table, double target,
                           double tolerance, int32_t natom, int32_t mode, int32_t max_iterations,
                           int32_t print) {
  // frep_probe_value indexes the table unchecked, so the numbers are checked once before the loop.
  frep_check_atomic_numbers(atomic_number, natom);
  bool crossed = false;
  double f = 0.0, g[3] = {0.0, 0.0, 0.0}, step = 0.0;
  for (int32_t it = 0; it < max_iterations; ++it) {
    frep_probe_value(&f, g, nullptr, point, xyz, atomic_number, table, natom, 1);
    if (f > 0.5 * target) crossed = true;
    double d[3];
    if (direction == nullptr || mode == 0) {
      const double n = norm3(g);
      for (int32_t k = 0; k < 3; ++k) d[k] = -g[k] / n;
    } else if (mode > 0) {
      for (int32_t k = 0; k < 3; ++k) d[k] = direction[k];
    } else {
      double t[3];
      // The double product equals minus the part of g across direction, times |direction|^2. After
      // unit3 d points downhill, and direction needs no unit length but must not be parallel to g.
      cross3(t, direction, g);
      cross3(d, direction, t);
      unit3(d);
    }
    const double s = g[0] * d[0] + g[1] * d[1] + g[2] * d[2];
    if (std::fabs(s) <= 1e-8 || f < 0.01 * target) {
      step = -0.1;
    } else if (crossed) {
      // Newton step on the linearised f, capped at 0.1. With target 0.05, f = 0.04 and s = -0.08
      // it is -0.125, cut to -0.1.
      step = (target - f) / s;
      if (std::fabs(step) > 0.1) step = step > 0.0 ? 0.1 : -0.1;
    } else {
      step = s < 0.0 ? -0.1 : 0.1;
    }
    // Tested before the move, so on success the point is the one where f was evaluated. A
    // tolerance of 0.1 or more accepts the first step, as no step exceeds 0.1.
    if (!(tolerance < std::fabs(step))) {
      if (print)
        std::printf(" it=%3d %c f=%12.10lf d=%13.10lf g/f=%10.8lf\n", it, '*', f, step, norm3(g) / f);
      return 1;
    }
    for (int32_t k = 0; k < 3; ++k) point[k] += step * d[k];
  }
  // Without iterations f is still 0, and g/f could not be formed.
  if (print && max_iterations > 0)
    std::printf(" it=%3d %c f=%12.10lf d=%13.10lf g/f=%10.8lf\n", max_iterations, '?', f, step,
                norm3(g) / f);
  return 0;
}

void frep_probe_frame(double* frame, double* curvatures, const double* point, const double* xyz,
                      const int32_t* atomic_number, const double* table, int32_t natom) {
  frep_check_atomic_numbers(atomic_number, natom);
  double f, g[3], H[6];
  frep_probe_value(&f, g, H, point, xyz, atomic_number, table, natom, 2);
  const double gn = norm3(g);
  double* n = frame + 6;
  // f falls away from the atoms, so the outward normal is minus the gradient.
  for (int32_t k = 0; k < 3; ++k) n[k] = -g[k] / gn;
  // Crossing n with the axis of its smallest component keeps the product's length at least
  // sqrt(2/3), well away from zero.
  int32_t axis = 0;
  for (int32_t k = 1; k < 3; ++k)
    if (std::fabs(g[k]) < std::fabs(g[axis])) axis = k;
  const double e[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
  cross3(frame + 3, e, n);
  unit3(frame + 3);
  cross3(frame, frame + 3, n);
  // K = T H T^T over the two tangent rows T.
  double W[6], K[3], values[2];
  la_multiply_blocked(frame, H, W, 2, 3, 3, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(W, frame, K, 2, 3, 2, -1, 1, 0, 1.0, 0.0);
  la_jacobi_eigen(K, frame, values, 2, 3);
  // For a single atom the tangential Hessian is -2t/r and |g| is 2t, giving -1/r: a sphere has
  // negative curvatures.
  curvatures[0] = values[0] / gn;
  curvatures[1] = values[1] / gn;
}

}  // namespace kelvane
