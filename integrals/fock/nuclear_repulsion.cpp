/*
 * Sums the Coulomb energy of point charges over pairs and, on request, adds each pair's
 * derivatives to a gradient and a packed Hessian; a second routine sums charge-weighted moments.
 * The derivatives depend only on the separation of the two charges, so what one centre receives is
 * mirrored on the other. Positions must be distinct, because the distance is a divisor.
 */
#include "integrals/fock/nuclear_repulsion.h"

#include <cmath>

#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

double jk_nuclear_repulsion(double* gradient, double* hessian, const double* coordinates, const double* charges,
                            int32_t count) {
  if (!run_state.master) return 0.0;
  // A negative count is treated as zero, so nothing is cleared.
  const int64_t m = 3 * static_cast<int64_t>(count > 0 ? count : 0);
  if (gradient) vec_fill(gradient, 0.0, m);
  if (hessian) vec_fill(hessian, 0.0, m * (m + 1) / 2);
  if (count < 1) return 0.0;
  double energy = 0.0;
  for (int32_t j = 1; j < count; ++j) {
    const double* Rj = coordinates + 3 * j;
    for (int32_t b = 0; b < j; ++b) {
      const double* Rb = coordinates + 3 * b;
      const double d[3] = {Rb[0] - Rj[0], Rb[1] - Rj[1], Rb[2] - Rj[2]};
      const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      const double r = std::sqrt(r2);
      const double w = charges[b] * charges[j] / r;
      energy += w;
      const double h = w / r2;
      if (gradient)
        for (int k = 0; k < 3; ++k) {
          // For unit charges with b at x = 2 and j at x = 0, w = 0.5 and h = 0.125, so b gets
          // -0.25 and j gets +0.25.
          gradient[3 * b + k] -= d[k] * h;
          gradient[3 * j + k] += d[k] * h;
        }
      if (hessian) {
        const double hp = h / r2;
        const double xx = d[0] * d[0], yy = d[1] * d[1], zz = d[2] * d[2];
        // T_kl = h'(3 d_k d_l - delta_kl r^2) in the packed order xx, yx, yy, zx, zy, zz
        const double t[6] = {(2 * xx - yy - zz) * hp, 3 * d[0] * d[1] * hp, (2 * yy - zz - xx) * hp,
                             3 * d[0] * d[2] * hp,    3 * d[1] * d[2] * hp, (2 * zz - xx - yy) * hp};
        const int64_t pb = 3 * static_cast<int64_t>(b), pj = 3 * static_cast<int64_t>(j);
        for (int k = 0, e = 0; k < 3; ++k)
          for (int l = 0; l <= k; ++l, ++e) {
            hessian[(pb + k) * (pb + k + 1) / 2 + pb + l] += t[e];
            hessian[(pj + k) * (pj + k + 1) / 2 + pj + l] += t[e];
          }
        // off-diagonal block: rows the coordinates of j, columns those of b (j > b)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) {
            // t holds only the lower triangle, so the indices are swapped when l > k: k = 0, l = 2
            // gives 3, the zx slot.
            const int e = k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k;
            hessian[(pj + k) * (pj + k + 1) / 2 + pb + l] -= t[e];
          }
      }
    }
  }
  return energy;
}

void jk_point_charge_moments(double* out, const double* coordinates, const double* charges, int32_t count) {
  vec_fill(out, 0.0, 9);
  for (int32_t a = 0; a < count; ++a) {
    const double q = charges[a];
    const double x = coordinates[3 * a], y = coordinates[3 * a + 1], z = coordinates[3 * a + 2];
    out[0] += q * x;
    out[1] += q * y;
    out[2] += q * z;
    out[3] += q * x * x;
    out[4] += q * y * y;
    out[5] += q * z * z;
    out[6] += q * x * y;
    out[7] += q * x * z;
    out[8] += q * y * z;
  }
}

}  // namespace kelvane
