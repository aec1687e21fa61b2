// Position of element (i, j) of a symmetric matrix stored as a packed lower
// triangle (either order of the indices).
#pragma once

#include <cstddef>

namespace kelvane {

inline size_t packed_index(size_t i, size_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

}  // namespace kelvane
