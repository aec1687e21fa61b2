// Task "NDDO_INTEGRAL": derives the NDDO parameter tables of up to five
// elements from reference calculations over their Gaussian functions and
// prints them as the "$nddo1", "$nddo2" and "$nddo3" groups of the data file.
#pragma once

#include <cstdint>

namespace kelvane {

// Reads group "integral" (keys "atom", "term", "distance", "radial",
// "angular", "tolerance"), the record "bfname" and the data file it names;
// atoms, pairs and triples are shared out over the nodes round-robin.
void nddo_integral_task();

// The atom list ends at the first entry that is not positive, after 5 at
// most; returns the count.
int32_t nddo_integral_atom_count(const int32_t* atoms);

}  // namespace kelvane
