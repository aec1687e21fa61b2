// Sphere placement, atom frames and atom neighbour lists.
#include "grid/grid_sphere.h"

#include <cmath>

#include "grid/grid_rules.h"
#include "linalg/eigen.h"

namespace kelvane {

// Places Lebedev spheres in an atom's frame, builds that frame from the neighbouring atoms, and
// lists the atoms whose functions reach a sphere or point. The sphere is generated, turned, scaled
// and shifted in place; a size without a rule gives zero points and leaves the buffers untouched.
// Both list routines scan atoms in index order and close the list with -1, which the returned
// count excludes. The last routine recovers one atom's entries from those of the others.
void grid_place_sphere(double* points, double* weights, const double* centre, const double* frame,
                       double r, double factor, int32_t count) {
  const int32_t n = grid_lebedev_sphere(points, weights, count);
  const double* F = frame;
  const double c0 = centre ? centre[0] : 0.0, c1 = centre ? centre[1] : 0.0,
               c2 = centre ? centre[2] : 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double* p = points + 3 * i;
    const double x = p[0], y = p[1], z = p[2];
    p[0] = r * (F[0] * x + F[3] * y + F[6] * z);
    p[1] = r * (F[1] * x + F[4] * y + F[7] * z);
    p[2] = r * (F[2] * x + F[5] * y + F[8] * z);
    if (centre) {
      p[0] += c0;
      p[1] += c1;
      p[2] += c2;
    }
  }
  const double scale = factor * 12.566370614359172;
  for (int32_t i = 0; i < n; ++i) weights[i] = scale * weights[i];
}

void grid_atom_frame(double* frame, const double* coordinates, int32_t atom, int32_t natoms) {
  // For one neighbour at distance 2 along z, the factor is exp(-0.5) = 0.607, so xx and yy become
  // -2.43 and zz stays 0: the bond direction has the largest eigenvalue and becomes the last axis.
  double T[6] = {0, 0, 0, 0, 0, 0};  // xx, yx, yy, zx, zy, zz
  const double* A = coordinates + 3 * atom;
  for (int32_t b = 0; b < natoms; ++b) {
    if (b == atom) continue;
    const double* B = coordinates + 3 * b;
    const double dx = A[0] - B[0], dy = A[1] - B[1], dz = A[2] - B[2];
    const double w = std::exp(-0.125 * (dx * dx + dy * dy + dz * dz));
    T[0] -= (dy * dy + dz * dz) * w;
    T[2] -= (dz * dz + dx * dx) * w;
    T[5] -= (dx * dx + dy * dy) * w;
    T[1] += dx * dy * w;
    T[3] += dx * dz * w;
    T[4] += dy * dz * w;
  }
  double e[3];
  la_jacobi_eigen(T, frame, e, 3, 0);
}

int32_t grid_list_atoms_near_sphere(int32_t* list, int32_t* own_position, const double* coordinates,
                                    const double* extents, double r, int32_t own_atom,
                                    int32_t natoms) {
  int32_t count = 0;
  const double* A = coordinates + 3 * own_atom;
  for (int32_t j = 0; j < natoms; ++j) {
    const double* B = coordinates + 3 * j;
    const double dx = A[0] - B[0], dy = A[1] - B[1], dz = A[2] - B[2];
    // Signed distance from atom j to the sphere surface, negative when the atom lies inside. At
    // distance 5 with r = 2 it is 3, so the squared extent must exceed 9.
    const double D = std::sqrt(dx * dx + dy * dy + dz * dz) - r;
    // Taken before the append, so it equals the slot the own atom is about to fill; the own atom
    // is listed whatever its extent.
    if (j == own_atom) *own_position = count;
    if (D < 0.0 || extents[j] > D * D || j == own_atom) list[count++] = j;
  }
  list[count] = -1;
  return count;
}

int32_t grid_list_atoms_near_point(int32_t* list, int32_t* own_position, const double* coordinates,
                                   const double* point, const double* extents, int32_t own_atom,
                                   int32_t natoms) {
  int32_t count = 0;
  for (int32_t j = 0; j < natoms; ++j) {
    const double* B = coordinates + 3 * j;
    const double dx = point[0] - B[0], dy = point[1] - B[1], dz = point[2] - B[2];
    if (j == own_atom) *own_position = count;
    // The comparison is strict: a point exactly at the extent does not bring the atom in.
    if (extents[j] > dx * dx + dy * dy + dz * dz || j == own_atom) list[count++] = j;
  }
  list[count] = -1;
  return count;
}

// Uses the rule that the entries of all atoms sum to zero for each direction. If the others hold
// 0.2 and -0.5, the own entry becomes 0.3; its previous content is discarded, so the others must
// be complete first.
void grid_own_atom_by_translation(double* values, int32_t stride, int32_t own_atom, int32_t natoms,
                                  int32_t rows) {
  for (int32_t row = 0; row < rows; ++row) {
    double* v = values + static_cast<int64_t>(row) * 3 * natoms;
    for (int32_t c = 0; c < 3; ++c) {
      double& own = v[static_cast<int64_t>(stride) * (3 * own_atom + c)];
      own = 0.0;
      for (int32_t j = 0; j < natoms; ++j)
        if (j != own_atom) own -= v[static_cast<int64_t>(stride) * (3 * j + c)];
    }
  }
}

}  // namespace kelvane
