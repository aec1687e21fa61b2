// Set-up shared by the CI unit tests: the pool and the record store.
#pragma once

#include <cstdint>
#include <vector>

#include "correlation/ci/cas_sigma_strings.h"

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

// The forms of the string kernels that this processor runs, plain first.
inline std::vector<CasSigmaForm> processor_forms() {
  __builtin_cpu_init();
  std::vector<CasSigmaForm> forms = {CasSigmaForm::kPlain};
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) forms.push_back(CasSigmaForm::kAvx2);
  if (__builtin_cpu_supports("avx512f")) forms.push_back(CasSigmaForm::kAvx512);
  return forms;
}

}  // namespace kelvane::ci_test
