// Storage checks of the generated kernels (used in assertions only).
#pragma once

#include <cstdint>
#include <functional>

namespace kelvane {

// True when the arrays [a, a + na) and [b, b + nb) share an element.
inline bool gk_storage_overlaps(const double* a, int64_t na, const double* b, int64_t nb) {
  if (na <= 0 || nb <= 0) return false;
  const std::less<const double*> before;
  return before(a, b + nb) && before(b, a + na);
}

}  // namespace kelvane
