#include "runtime/build_options.h"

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
