// History repulsion of THERMOSTAT: stored structures of a window of ages
// repel the current structure harmonically within a superposition distance.
#include <cmath>
#include <cstdio>

#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"
#include "molecule/quaternion.h"

namespace kelvane {

using namespace dyn;

void dyn_history_repulsion(double* energy, double* gradient, const double* x, const double* ring,
                           const double* ring_s, double s, double a1, double a0, double w, double c0,
                           double r0, int32_t n3, int32_t M, int32_t p) {
  *energy = 0.0;
  for (int32_t i = 0; i < n3; ++i) gradient[i] = 0.0;
  Vec X(n3), dX(n3), dY(n3);
  double previous = -1.0;  // arc length of the slot visited before, -1 for none
  for (int32_t o = p; o < p + M; ++o) {
    const int32_t t = o % M;
    const double st = ring_s[t];
    const bool newest = o == p + M - 1;
    const double before = previous;
    previous = st;
    if (st < 0.0) continue;
    const double g = s - st;
    if (g > a1) continue;
    double c = c0, sw[4];
    if (g <= a0) {
      c = 0.0;
    } else if (g - a0 < w) {
      vec_switching_function(sw, 2.0 * (g - a0) / w - 1.0, 0);
      c = c0 * (1.0 + sw[0]) / 2.0;
    } else if (a1 - g < w) {
      vec_switching_function(sw, 2.0 * (a1 - g) / w - 1.0, 0);
      c = c0 * (1.0 + sw[0]) / 2.0;
    }
    const double v_prev = before > 0.0 ? st - before : 0.0;
    const double v_next = newest ? s - st : ring_s[(o + 1) % M] - st;
    const double d = 0.5 * (v_prev + v_next);
    for (int32_t i = 0; i < n3; ++i) X[i] = x[i];
    double r2 = 0.0;
    rig_superpose_iterative(&r2, dX.data(), dY.data(), X.data(), ring + static_cast<int64_t>(t) * n3, nullptr,
                            n3 / 3, 0);
    const double r = std::sqrt(std::fmax(r2, 0.0));
    double e = 0.0;
    if (r <= r0) {
      e = 0.5 * (r - r0) * (r - r0);
      *energy += c * d * e;
      // A stored structure equal to the current one gives no direction: its
      // energy counts, its force is zero (the repulsion's gradient vanishes
      // on both sides only in the mean).
      if (r > 0.0) {
        const double f = c * d * (r - r0) * 0.5 / r;
        for (int32_t i = 0; i < n3; ++i) gradient[i] += f * dX[i];
      }
    }
    std::printf(" t=%9.6lf r=%9.6lf c=%8.6lf d=%8.6lf e=%8.6lf\n", g, r, c, d, e);
  }
}

}  // namespace kelvane
