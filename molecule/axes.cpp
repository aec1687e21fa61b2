// Principal axes of a point set with unit weights, and the list of pair
// distances.
#include <cmath>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Moves a point set into the frame of its centroid and principal axes, and separately tabulates
// distances with a type-pair index. The first routine finds the centroid, diagonalises the inertia
// tensor about it and then rotates each point while tracking the largest distance. The two
// routines share no state. For n = 0 the centre is the origin, the axes are the unit matrix and
// the radius is 0.
void mol_orient_principal_axes(double* points, double* points_out, double* centre,
                               double* axes, double* first, double* radius, int32_t n) {
  double c[3] = {0, 0, 0};
  double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (n >= 1) {
    vec_centroid3(c, points, n);
    // The inertia routine takes one reference point per point, hence n copies of the centroid.
    double* around = mem_take<double>(3 * static_cast<int64_t>(n));
    for (int32_t k = 0; k < n; ++k) std::memcpy(around + 3 * k, c, sizeof c);
    double T[6], e[3];
    vec_displacement_inertia(T, points, around, n);
    mem_release(around);
    la_jacobi_eigen(T, frame, e, 3, 0);
    const double* a1 = frame;
    const double* a2 = frame + 3;
    const double* a3 = frame + 6;
    double triple = a1[0] * (a2[1] * a3[2] - a2[2] * a3[1]) - a1[1] * (a2[0] * a3[2] - a2[2] * a3[0]) +
                    a1[2] * (a2[0] * a3[1] - a2[1] * a3[0]);
    // A negative determinant means a left-handed frame; flipping one axis prevents the rotation
    // from mirroring the molecule.
    if (triple < 0.0)
      for (int x = 0; x < 3; ++x) frame[x] = -frame[x];
  }
  // A non-null centre requires a non-null axes too.
  if (centre) {
    std::memcpy(centre, c, sizeof c);
    std::memcpy(axes, frame, sizeof frame);
  }
  if (first && n >= 1) std::memcpy(first, points, 3 * sizeof(double));
  double largest = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    // This copy, taken before any write, allows points_out to equal points.
    double d[3] = {points[3 * k] - c[0], points[3 * k + 1] - c[1], points[3 * k + 2] - c[2]};
    double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (r > largest) largest = r;
    if (points_out)
      for (int a = 0; a < 3; ++a)
        points_out[3 * k + a] = frame[3 * a] * d[0] + frame[3 * a + 1] * d[1] + frame[3 * a + 2] * d[2];
  }
  if (radius) *radius = largest;
}

void mol_pair_distance_list(double* distances, int32_t* pairs, const double* points,
                            const int32_t* types, int32_t n) {
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      const double* p = points + 3 * j;
      const double* q = points + 3 * i;
      double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
      // Pairs without the diagonal: i = 3, j = 1 gives slot 4.
      const int64_t slot = static_cast<int64_t>(i) * (i - 1) / 2 + j;
      distances[slot] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const int32_t t = types[j], u = types[i];
      // Type pairs include the diagonal: types 0 and 2 give 3 in either order.
      pairs[slot] = t < u ? t + u * (u + 1) / 2 : u + t * (t + 1) / 2;
    }
}

}  // namespace kelvane
