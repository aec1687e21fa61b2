// Records of the general-CI tests: a vector written whole into a new
// record of its own size (an empty vector gives an empty record).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::gci_test {

template <class T>
void put(const char* name, const std::vector<T>& v) {
  rec_allocate(name, int64_t(sizeof(T) * v.size()));
  if (!v.empty()) rec_write(name, 0, v.data(), int64_t(sizeof(T) * v.size()));
}

}  // namespace kelvane::gci_test
