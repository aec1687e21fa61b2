// Small record helpers shared by the Kohn-Sham SCF variants.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

inline bool ks_master() { return run_state.master != 0; }

// The first `count` doubles of a record (read on the calling node).
inline std::vector<double> ks_read_vector(const char* name, int64_t count) {
  std::vector<double> x(static_cast<size_t>(count));
  scf_read_doubles(name, 0, x.data(), count);
  return x;
}

}  // namespace kelvane
