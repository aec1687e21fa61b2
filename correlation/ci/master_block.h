// Consecutive pieces of one pool block that only the master takes; the
// pieces are null on the other nodes, which pass them to the collective
// kernels as "no buffer".
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/runtime.h"

namespace kelvane {
namespace dci {

struct MasterBlock {
  double* base = nullptr;
  int64_t used = 0;
  explicit MasterBlock(int64_t total) {
    if (run_state.master) base = mem_take(std::max<int64_t>(total, 1));
  }
  double* take(int64_t count) {
    double* piece = base ? base + used : nullptr;
    used += count;
    return piece;
  }
  void release() {
    if (base) mem_release(base);
  }
};

}  // namespace dci
}  // namespace kelvane
