// The Boys table polynomial, shared by the one-argument function and the
// vector lanes. Internal to the primitives library.
#pragma once

#include "integrals/primitives/boys.h"

namespace kelvane {

// Builds the table at the first evaluation.
inline void boys_table_ready() {
  if (boys_table.needs_build) {
    prim_boys_table_init();
    boys_table.needs_build = 0;
  }
}

// The degree-12 polynomial with coefficients c[0..12] at y by Estrin's
// scheme (a short dependency chain), for a double or a vector of them: one
// expression for every form, so that every lane takes the same operations
// (the value through a reference: no vector crosses a call boundary).
template <class V>
[[gnu::always_inline]] inline void boys_estrin(V& value, const V* c, const V& y) {
  const V y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
  const V b0 = (c[0] + c[1] * y) + (c[2] + c[3] * y) * y2;
  const V b1 = (c[4] + c[5] * y) + (c[6] + c[7] * y) * y2;
  const V b2 = (c[8] + c[9] * y) + (c[10] + c[11] * y) * y2;
  value = (b0 + b1 * y4) + (b2 + c[12] * y4) * y8;
}

}  // namespace kelvane
