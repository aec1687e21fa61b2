/*
 * Runs over the stored blocks of a block-sparse matrix, row by row of atoms, and turns each pair's
 * separation into a smooth switching value. One pass scales the blocks or adds the penalty to
 * them, optionally with its energy; the other adds the matching forces to a gradient. Both derive
 * the switch anew from positions and radii and share no stored state, so they must be given the
 * same radii, width and mode.
 */
#include "qmmodel/distance_penalty.h"

#include <cmath>

#include "linalg/special.h"
#include "linalg/vector.h"

namespace kelvane {
namespace {

double distance(const double* xyz, int32_t i, int32_t j, double* unit) {
  double d2 = 0;
  for (int32_t k = 0; k < 3; ++k) {
    unit[k] = xyz[3 * j + k] - xyz[3 * i + k];
    d2 += unit[k] * unit[k];
  }
  const double d = std::sqrt(d2);
  // Coinciding positions, as for a diagonal block, give a zero vector instead of a division by
  // zero.
  for (int32_t k = 0; k < 3; ++k) unit[k] = d > 0 ? unit[k] / d : 0.0;
  return d;
}

}  // namespace

void qm_bsm_apply_distance_penalty(double** y, double** x, double* energy, const double* xyz, const double* radii,
                                   const int32_t* offsets, const int32_t* column_atoms, const int32_t* row_starts,
                                   double w, double b, int32_t n, int32_t mode) {
  // Cleared before the early return, so a caller with w <= 0 still reads zero.
  if (energy != nullptr) *energy = 0.0;
  if (!(w > 0)) return;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k];
      double unit[3];
      const double m = distance(xyz, i, j, unit) - (radii[i] + radii[j] - w);
      if (!(m > 0)) continue;
      double s;
      // With radii 3 and 3 and w = 2 the switch begins at d = 4; d = 5 gives m = 1 and argument 0,
      // d = 6 gives argument 1.
      vec_switching_function(&s, 2 * m / w - 1, 0);
      const int64_t size = int64_t{offsets[i + 1] - offsets[i]} * (offsets[j + 1] - offsets[j]);
      if (mode > 0) {
        vec_scale(y[k], (1 - s) / 2, size);
        continue;
      }
      const double u = (1 + s) / 2;
      if (x != nullptr) {
        vec_axpy(y[k], x[k], b * u, size);
        if (energy != nullptr) *energy += (j == i ? b / 2 : b) * u * vec_dot(x[k], x[k], size);
      } else {
        for (int64_t e = 0; e < size; ++e) y[k][e] += b * u;
      }
    }
}

void qm_bsm_add_distance_penalty_gradient(double* gradient, double** a, double** b, const double* xyz,
                                          const double* radii, const int32_t* offsets, const int32_t* column_atoms,
                                          const int32_t* row_starts, double w, double c, int32_t n, int32_t mode) {
  if (!(w > 0)) return;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t h = column_atoms[k];
      // The distance of an atom to itself does not change with its position.
      if (h == i) continue;
      double e[3];
      const double m = distance(xyz, i, h, e) - (radii[h] + radii[i] - w);
      if (!(m > 0)) continue;
      const double p = vec_dot(a[k], b[k], int64_t{offsets[i + 1] - offsets[i]} * (offsets[h + 1] - offsets[h]));
      double s[2];
      vec_switching_function(s, 2 * m / w - 1, 1);
      double o;
      if (mode <= 0) {
        // The argument changes by 2/w per unit of distance and u is half of 1 + s, which leaves
        // S'/w.
        o = c * p * s[1] / w;
      } else {
        const double t = (1 - s[0]) / 2;
        if (!(t > 1e-10)) continue;
        o = -2 * c * p * s[1] / (w * t * t);
      }
      for (int32_t q = 0; q < 3; ++q) {
        gradient[3 * h + q] += o * e[q];
        gradient[3 * i + q] -= o * e[q];
      }
    }
}

}  // namespace kelvane
