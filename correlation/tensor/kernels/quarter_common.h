// Helpers shared by the forward and backward quarter-transformation kernels.
#pragma once

#include <cstdint>

namespace kelvane::tensor {

// Doubles of a packed symmetric N x N block.
inline int64_t packed_size(int32_t N) { return int64_t{N} * (int64_t{N} + 1) / 2; }
// The master reads `count` columns of the N-row coefficient record C from
// column `first`; broadcast to every node.
void read_coefficients(const char* C, double* c, int32_t N, int32_t first, int32_t count);

}  // namespace kelvane::tensor
