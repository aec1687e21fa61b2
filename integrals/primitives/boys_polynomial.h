// The Boys table polynomial, shared by the one-argument function and the
// vector lanes. Internal to the primitives library.
#pragma once

#include "integrals/primitives/boys.h"

namespace kelvane {

// Vector values pass by value between inlined functions only (no call
// crosses an ABI boundary with them).
#pragma GCC diagnostic ignored "-Wpsabi"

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

// The same tree for the forms that fuse, each product and its sum one fused
// multiply-add F::fma(a, b, c) = a b + c (one helper per form: every lane and
// the lone value take the same operations).
template <class F, class V>
[[gnu::always_inline]] inline void boys_estrin_fused(V& value, const V* c, const V& y) {
  const V y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
  const V b0 = F::fma(F::fma(c[3], y, c[2]), y2, F::fma(c[1], y, c[0]));
  const V b1 = F::fma(F::fma(c[7], y, c[6]), y2, F::fma(c[5], y, c[4]));
  const V b2 = F::fma(F::fma(c[11], y, c[10]), y2, F::fma(c[9], y, c[8]));
  value = F::fma(F::fma(c[12], y4, b2), y8, F::fma(b1, y4, b0));
}

}  // namespace kelvane
