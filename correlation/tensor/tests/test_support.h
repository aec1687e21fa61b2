// The pool (created once) and a fresh in-memory record store per test.
#pragma once

#include <cstdint>
#include <vector>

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

// Whole records of doubles: written at a double offset, read back, or
// declared with exactly the given values.
inline void write_record(const char* name, const std::vector<double>& v, int64_t offset = 0) {
  rec_write(name, 8 * offset, v.data(), 8 * static_cast<int64_t>(v.size()));
}
inline std::vector<double> read_record(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> v(static_cast<size_t>(count));
  if (count > 0) rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}
inline void new_record(const char* name, const std::vector<double>& v) {
  rec_allocate(name, 8 * static_cast<int64_t>(v.size()));
  write_record(name, v);
}

}  // namespace kelvane::tensor_test
