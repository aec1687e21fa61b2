// A cheap model Cartesian Hessian from the geometry alone: stretches and
// bends inside 10 bohr, each weighted by its model force constant.
#include <cmath>

#include "geometry/coordinate_sets.h"
#include "geometry/paths/paths.h"
#include "molecule/icoord_kernels.h"

namespace kelvane {

namespace {

// Bends apply this limit to both legs but not to the distance between the end atoms.
constexpr double kCutoff = 10.0;

inline double distance(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// c b b^T for the derivative row b of a three-atom coordinate (atoms k, i, n).
void add_three_atom_term(double* H, const double* uk, const double* ui, const double* un, double c,
                         int32_t k, int32_t i, int32_t n) {
  // Each pair of atoms is added once because H stores one triangle. The three atoms must differ:
  // equal indices would send a mixed pair into the diagonal branch, which ignores v.
  path_add_pair_block(H, uk, uk, c, k, k);
  path_add_pair_block(H, ui, ui, c, i, i);
  path_add_pair_block(H, un, un, c, n, n);
  path_add_pair_block(H, uk, ui, c, k, i);
  path_add_pair_block(H, uk, un, c, k, n);
  path_add_pair_block(H, ui, un, c, i, n);
}

}  // namespace

// Adds c u v^T to the row-packed lower triangle, where element (row, col) sits at row (row + 1) /
// 2 + col. u belongs to atom a and v to atom b; for a == b only u is used.
void path_add_pair_block(double* H, const double* u, const double* v, double c, int32_t a, int32_t b) {
  if (a == b) {
    for (int32_t p = 0; p < 3; ++p) {
      const int64_t row = 3 * static_cast<int64_t>(a) + p;
      // Start of this row inside the diagonal block. For a = 1, p = 2 the row is 5 and the offset
      // 15 + 3 = 18, so m = 0..2 fills 18 to 20.
      double* h = H + row * (row + 1) / 2 + 3 * static_cast<int64_t>(a);
      for (int32_t m = 0; m <= p; ++m) h[m] += c * u[m] * u[p];
    }
    return;
  }
  // The block lies below the diagonal in the rows of the larger atom.
  for (int32_t p = 0; p < 3; ++p) {
    for (int32_t m = 0; m < 3; ++m) {
      int64_t row, col;
      // The larger atom supplies the row, which keeps col below row. With a = 0, b = 2, m = 1, p =
      // 0 the element is (6, 1), at index 21 + 1 = 22.
      if (a < b) {
        row = 3 * static_cast<int64_t>(b) + p;
        col = 3 * static_cast<int64_t>(a) + m;
      } else {
        row = 3 * static_cast<int64_t>(a) + m;
        col = 3 * static_cast<int64_t>(b) + p;
      }
      H[row * (row + 1) / 2 + col] += c * u[m] * v[p];
    }
  }
}

void path_model_hessian(double* H, const double* xyz, const int32_t* Z, int32_t natom) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  for (int64_t i = 0; i < n3 * (n3 + 1) / 2; ++i) H[i] = 0.0;
  // The small diagonal gives some curvature to motions that no stretch or bend resists, such as a
  // translation of the whole molecule; a single atom gets nothing else.
  for (int64_t i = 0; i < n3; ++i) H[i * (i + 1) / 2 + i] = 0.001;

  double uj[3], ui[3], un[3], ref[3];
  for (int32_t i = 1; i < natom; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      const double r = distance(xyz + 3 * j, xyz + 3 * i);
      if (r > kCutoff) continue;
      const double k = icoord_model_force_constant(Z[j], Z[i], 0, 0, r, 0.0, 0.0, 1);
      icoord_stretch_gradient(xyz + 3 * j, xyz + 3 * i, uj, ui);
      path_add_pair_block(H, uj, uj, k, j, j);
      path_add_pair_block(H, ui, ui, k, i, i);
      path_add_pair_block(H, uj, ui, k, j, i);
    }
  }
  for (int32_t i = 0; i < natom; ++i) {
    const double* xi = xyz + 3 * i;
    for (int32_t n = 0; n < natom; ++n) {
      if (n == i) continue;
      const double* xn = xyz + 3 * n;
      const double rin = distance(xi, xn);
      if (rin > kCutoff) continue;
      // Atom i is the apex, and k < n visits each angle once instead of again with its ends
      // exchanged.
      for (int32_t k = 0; k < n; ++k) {
        if (k == i) continue;
        const double* xk = xyz + 3 * k;
        const double rki = distance(xk, xi);
        if (rki > kCutoff) continue;
        const double m = icoord_model_force_constant(Z[k], Z[i], Z[n], 0, rki, rin, 0.0, 2);
        const double theta = icoord_bend_gradient(xk, xi, xn, uj, ui, un);
        // The derivative of an angle grows as 1 / sin(theta), so the plain bend is used only
        // between about 5.7 and 174.3 degrees.
        if (std::sin(theta) > 0.1) {
          add_three_atom_term(H, uj, ui, un, m, k, i, n);
        } else {
          // Near 0 or pi the bend is replaced by its two linear components.
          icoord_linear_bend1_gradient(xk, xk, xi, xn, ref, uj, ui, un);
          // The first component has to be added before the next call refills uj, ui and un; both
          // carry the same force constant m.
          add_three_atom_term(H, uj, ui, un, m, k, i, n);
          icoord_linear_bend2_gradient(xk, xk, xi, xn, ref, uj, ui, un);
          add_three_atom_term(H, uj, ui, un, m, k, i, n);
        }
      }
    }
  }
}

}  // namespace kelvane
