// The entry of the Kohn-Sham theories ("DFT", "TDDFT", "RIDFT", "DFT_N4",
// "OSDFT", "DFCIS", "LEDFT", "LE1DFT") for the energy engine: chooses the
// SCF from the theory name, the relativistic level and the occupation type,
// runs it, writes the result records and runs what the derivative level asks
// for. Every node calls it.
#pragma once

#include <cstdint>

namespace kelvane {

// theory: the theory name; options: the print options; four: record
// "four"; level: the derivative level of the energy engine.
void dft_run_theory(const char* theory, const char* options, int32_t four, int32_t level);

}  // namespace kelvane
