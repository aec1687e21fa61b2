// Test helpers: reading the derivative blocks of one coordinate by slot.
#pragma once

#include "molecule/internal_coordinate.h"

namespace kelvane {
namespace test {

// Atom of slot s (0 to 3) of a coordinate.
inline int atom_of(const InternalCoordinate& e, int s) {
  return s == 0 ? e.i : s == 1 ? e.j : s == 2 ? e.k : e.l;
}

// Second derivative by component a of slot s and component b of slot t
// from a coordinate's 78 curvature values.
inline double curvature(const double* c, int s, int a, int t, int b) {
  static const int start[4][4] = {{0, -1, -1, -1}, {6, 15, -1, -1}, {21, 30, 39, -1},
                                  {45, 54, 63, 72}};
  if (s < t) return curvature(c, t, b, s, a);
  if (s == t)
    return a >= b ? c[start[s][s] + a * (a + 1) / 2 + b] : c[start[s][s] + b * (b + 1) / 2 + a];
  return c[start[s][t] + 3 * a + b];
}

}  // namespace test
}  // namespace kelvane
