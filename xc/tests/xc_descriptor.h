// A functional descriptor as the job set-up of theory "DFT" fills it for a
// name: the parsed kinds and parameters, the density floor and the default
// regularisation thresholds (larger for the Becke-type exchange kinds).
// Shared by the functional and grid tests and the grid benchmarks.
#pragma once

#include <cstdint>
#include <cstring>

#include "xc/functional.h"

namespace kelvane {

// `parsed` receives the parser's status (0 for a known name).
inline FunctionalDescriptor xc_job_descriptor(const char* name, int32_t* parsed) {
  FunctionalDescriptor d;
  std::memset(&d, 0, sizeof d);
  d.density_floor = kFunctionalDensityFloor;
  *parsed = xc_parse_functional(&d, name);
  const bool becke = d.exchange_kind == 3 || d.exchange_kind == 6;
  d.zero[0] = becke ? 1.52587890625e-05 : 7.62939453125e-06;
  d.zero[1] = becke ? 0.0001220703125 : 6.103515625e-05;
  return d;
}

}  // namespace kelvane
