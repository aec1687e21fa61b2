/*
 * Answers at run time which debugging macros the library was compiled with and which arithmetic
 * its kernels take. Both environment variables are parsed together on the first query and cached
 * in one constant setting that later queries read. An unrecognised value is only flagged here, and
 * rt_kernels_setting_error turns the flag into text.
 */
#include "runtime/build_options.h"
#include <cstdio>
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

namespace {

struct KernelSetting {
  bool reference = false;
  bool vector = true;
  bool wide = true;
  bool known = true;
  bool known_width = true;
};

// Read once: every kernel of a run takes the same arithmetic.
const KernelSetting& kernel_setting() {
  // Initialised once, even with concurrent first callers, so changing the environment after the
  // first query does not switch the kernels.
  static const KernelSetting setting = [] {
    KernelSetting s;
    const char* vectors = std::getenv("KELVANE_VECTORS");
    if (vectors != nullptr && vectors[0] != '\0') {
      if (std::strcmp(vectors, "avx2") == 0) s.wide = false;
      else if (std::strcmp(vectors, "avx512") != 0) s.known_width = false;
    }
    const char* kernels = std::getenv("KELVANE_KERNELS");
    // Returns s and not a fresh default, to keep the width already taken from KELVANE_VECTORS.
    if (kernels == nullptr || kernels[0] == '\0') return s;
    if (std::strcmp(kernels, "reference") == 0) {
      s.reference = true;
    } else if (std::strcmp(kernels, "generic") == 0) {
      s.reference = true;
      s.vector = false;
    } else if (std::strcmp(kernels, "plain") == 0) {
      s.vector = false;
    } else {
      s.known = false;
    }
    return s;
  }();
  return setting;
}

}  // namespace

bool rt_reference_kernels() { return kernel_setting().reference; }

bool rt_vector_kernels() { return kernel_setting().vector; }

bool rt_wide_vectors() { return kernel_setting().wide; }

const char* rt_kernels_setting_error() {
  // Static so that the returned pointer outlives the call. If both variables are wrong, only
  // KELVANE_KERNELS is reported.
  static char message[256];
  if (!kernel_setting().known) {
    std::snprintf(message, sizeof message,
                  " KELVANE_KERNELS='%.64s' is not a kernel setting: leave it unset for the default "
                  "arithmetic, or give reference, generic or plain\n",
                  std::getenv("KELVANE_KERNELS"));
    return message;
  }
  if (!kernel_setting().known_width) {
    std::snprintf(message, sizeof message,
                  " KELVANE_VECTORS='%.64s' is not a vector setting: leave it unset for the widest "
                  "vectors of the processor, or give avx2 or avx512\n",
                  std::getenv("KELVANE_VECTORS"));
    return message;
  }
  return nullptr;
}
