// The runtime and records of the general-CI benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::gci_bench {

// A 2 GiB pool and a record store in memory, once per program.
inline void ensure_runtime() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{2} << 30, 0);
  rec_open_store("", -1024);
  ready = true;
}

template <class T>
void put(const char* name, const std::vector<T>& v) {
  rec_allocate(name, int64_t(sizeof(T) * v.size()));
  rec_write(name, 0, v.data(), int64_t(sizeof(T) * v.size()));
}

}  // namespace kelvane::gci_bench
