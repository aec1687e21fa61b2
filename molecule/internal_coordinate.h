// One internal coordinate of a list.
#pragma once

#include <cstdint>

namespace kelvane {

// Types: 1 stretch (i, j), 2 bend (i, j, k; vertex j), 3 torsion (i, j, k, l;
// about j-k), 4 and 5 the two components of a linear bend of j-k-l against
// the reference i (i == j: Cartesian axes).  Atoms count from 0; fields a
// type does not use hold -1.  A list ends with an entry of type 0.
struct InternalCoordinate {
  int32_t type;
  int32_t i;
  int32_t j;
  int32_t k;
  int32_t l;
};

// Number of atoms (derivative slots) a coordinate type uses: 2, 3 or 4, and
// 0 for a type outside 1 to 5.
inline int32_t icoord_slot_count(int32_t type) {
  return type == 1 ? 2 : type == 2 ? 3 : (type >= 3 && type <= 5) ? 4 : 0;
}

}  // namespace kelvane
