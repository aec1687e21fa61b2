// The energy profile table that scans and path tasks print at their end.
#pragma once

#include <cstdint>

namespace kelvane {

// Prints the table of n points (path parameter s, energy E and, when g is
// not null, a gradient measure) and a text plot of E(s); nothing for n < 2.
// The rows run backwards when the last s is not positive.
void path_print_energy_table(const double* s, const double* E, const double* g, int32_t n);

}  // namespace kelvane
