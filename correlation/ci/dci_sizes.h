// Sizes of the arrays of a determinant-CI kernel call.
#pragma once

#include <cstdint>

#include "correlation/ci/dci_frame.h"

namespace kelvane {
namespace dci {

// Determinants of block (la, lb); 0 for a level that does not exist.
inline int64_t block_size(const Table& T, int32_t Na, int32_t Nb, int32_t n, int32_t la, int32_t lb) {
  if (la < 0 || lb < 0) return 0;
  return int64_t{T.count(Na, la)} * T.count(n - Na, la) * T.count(Nb, lb) * T.count(n - Nb, lb);
}
inline int64_t one_electron_size(int32_t n) { return int64_t{n} * (n + 1) / 2; }
inline int64_t two_electron_size(int32_t n) {
  const int64_t m = one_electron_size(n);
  return m * (m + 1) / 2;
}

// Whether the block that a kernel enumerates exists (checked before any
// pool request or message, from the five integers alone).
inline bool block_exists(int32_t Na, int32_t Nb, int32_t n, int32_t la, int32_t lb) {
  return level_exists(Na, n, la) && level_exists(Nb, n, lb);
}

}  // namespace dci
}  // namespace kelvane
