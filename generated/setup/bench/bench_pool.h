// The one memory pool of the set-up benchmarks, created at first use.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace kelvane {

inline void bench_pool() {
  static bool ready = false;
  if (!ready) mem_hook(nullptr, int64_t{1200} << 20, 0);
  ready = true;
}

}  // namespace kelvane
