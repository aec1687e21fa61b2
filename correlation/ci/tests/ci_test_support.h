// Set-up shared by the CI unit tests: the pool and the record store.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::ci_test {

inline void ensure_runtime() {
  static bool ready = false;
  testing_support::install_fatal_hook();
  if (!ready) {
    mem_hook(nullptr, int64_t{1} << 28, 0);
    rec_open_store("", -64);
    ready = true;
  }
}

// Free pool bytes, to check that a call gives back everything it took.
inline int64_t pool_free() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes;
}

}  // namespace kelvane::ci_test
