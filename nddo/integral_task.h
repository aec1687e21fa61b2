// Task "NDDO_INTEGRAL": derives the NDDO parameter tables of up to five
// elements from reference calculations over their Gaussian functions and
// prints them as the "$nddo1", "$nddo2" and "$nddo3" groups of the data file.
#pragma once

#include <cstdint>

namespace kelvane {

// Reads group "integral" (keys "atom", "term", "distance", "radial",
// "angular", "tolerance"), the record "bfname" and the data file it names;
// atoms are shared out over the nodes round-robin, pairs and triples by
// their estimated cost (nddo_integral_owners).
void nddo_integral_task();

// Owner node of each of n work items of the given costs: longest first
// (equal costs in item order), each to the node with the least load so far
// (equal loads to the lower node). The same costs give the same owners on
// every node.
void nddo_integral_owners(int32_t* owner, const double* cost, int32_t n, int32_t nodes);

// The atom list ends at the first entry that is not positive, after 5 at
// most; returns the count.
int32_t nddo_integral_atom_count(const int32_t* atoms);

}  // namespace kelvane
