// The pool (created once) and a fresh in-memory record store per test.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace kelvane::tensor_test {

inline void fresh_store() {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{64} << 20, 0);
    pool = true;
  }
  rec_open_store("", -64);
}

}  // namespace kelvane::tensor_test
