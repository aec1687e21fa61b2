#include "runtime/build_options.h"
#include <cstdlib>
#include <cstring>

bool rt_pool_poisons() {
#ifdef KELVANE_POISON_POOL
  return true;
#else
  return false;
#endif
}

bool rt_entry_checks() {
#ifdef KELVANE_ENTRY_CHECKS
  return true;
#else
  return false;
#endif
}

bool rt_vector_kernels() {
  static const bool allowed = [] {
    const char* kernels = std::getenv("KELVANE_KERNELS");
    return kernels == nullptr || std::strcmp(kernels, "generic") != 0;
  }();
  return allowed;
}
