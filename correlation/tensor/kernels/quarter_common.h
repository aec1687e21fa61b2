// Helpers shared by the forward and backward quarter-transformation kernels.
#pragma once

#include <cstdint>

#include "correlation/tensor/frame.h"

namespace kelvane::tensor {

// Doubles of a packed symmetric N x N block.
inline int64_t packed_size(int32_t N) { return int64_t{N} * (int64_t{N} + 1) / 2; }
// The master reads `count` columns of the N-row coefficient record C from
// column `first`; broadcast to every node.
void read_coefficients(const char* C, double* c, int32_t N, int32_t first, int32_t count);

// The frame of the one-index kernels: the coefficient block (N x count) on
// every node, then each owned slice of `in` read, the slice of `out` read
// too when `read_out` (otherwise only written), `step(in, c, out, stage)`
// and the slice of `out` written.  `stage` doubles of staging for step.
template <class Step>
void each_slice(const char* out, const char* in, const char* C, int32_t N, int32_t first,
                int32_t count, int32_t d, int64_t S_in, int64_t S_out, int64_t stage, bool read_out,
                Step step) {
  const int64_t NC = int64_t{N} * count;
  Scratch pool({NC, S_in, S_out, stage});
  double* c = pool.take(NC);
  double* x = pool.take(S_in);
  double* z = pool.take(S_out);
  double* t = pool.take(stage);
  read_coefficients(C, c, N, first, count);
  for (int32_t i = node(); i < d; i += nodes()) {
    read_slice(in, x, S_in, i);
    if (read_out) read_slice(out, z, S_out, i);
    step(x, c, z, t);
    write_slice(out, z, S_out, i);
  }
}

}  // namespace kelvane::tensor
