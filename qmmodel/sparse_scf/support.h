// Small helpers shared by the diagnostic runs of "QM_N3": packed indexing,
// master-side storage and the int32 broadcasts of the decisions.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

// Position of element (r, c) of a packed symmetric matrix.
inline int64_t qm_packed_index(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Row of packed position p: trunc(sqrt(2p + 0.5) - 0.5), corrected for
// rounding.
inline int32_t qm_packed_row(int64_t p) {
  int64_t r = static_cast<int64_t>(std::sqrt(2.0 * static_cast<double>(p) + 0.5) - 0.5);
  while (r * (r + 1) / 2 > p) --r;
  while ((r + 1) * (r + 2) / 2 <= p) ++r;
  return static_cast<int32_t>(r);
}

inline bool qm_is_master() { return run_state.master != 0; }

// Storage of `count` doubles on the master, one element elsewhere (the other
// nodes only enter the distributed products and pass no data).
inline std::vector<double> qm_master_storage(int64_t count, double value = 0.0) {
  return std::vector<double>(static_cast<size_t>(qm_is_master() ? (count > 0 ? count : 1) : 1), value);
}

// Broadcasts the master's value to every node and returns it.
inline int32_t qm_broadcast_flag(int32_t value) {
  msg_transfer(&value, 1, 1, 0, 'b');
  return value;
}

}  // namespace kelvane
