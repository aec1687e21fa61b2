// The fitted parameters: group "$parameter" names model values (entries)
// and ties them ("=" the same parameter, "=-" its negative). Entry k holds
// parameter |index[k]| (from 1), negated when index[k] < 0.
#pragma once

#include <cstdint>
#include <cstdio>

#include "mm/mm0_data.h"

namespace kelvane {

// value: the entry's place in this node's model data; key: atomic numbers a
// molecule must contain (-1 any); name as written (31 characters at most).
using ParameterEntry = FitParameterSlot;

// Sizes only with all arrays null; else fills the arrays given. offsets
// (n + 1) and members (E): the entries of parameter j are members[offsets[j]
// .. offsets[j+1]) in input order. The master reads; sizes, entries and
// indices are broadcast, the lists built on every node. A missing group, a
// tie before the first name, a name of 32 characters or more and a missing
// "$end" stop the run naming the fault.
void par_read_parameter_list(ParameterEntry* entries, int32_t* indices, int32_t* offsets, int32_t* members,
                             int32_t* entry_count, int32_t* parameter_count);
// Master part of the reader on an open stream (no messages exchanged).
void par_read_parameter_list_from(std::FILE* input, ParameterEntry* entries, int32_t* indices,
                                  int32_t* entry_count, int32_t* parameter_count);
// Per-parameter entry lists from the signed indices.
void par_build_parameter_lists(int32_t* offsets, int32_t* members, const int32_t* indices, int32_t entry_count,
                               int32_t parameter_count);
// 1 when every element of the key is matched by a distinct atom.
int32_t par_entry_applies_to_molecule(const int32_t* atomic_numbers, const int32_t* key, int32_t n);
// *value = +-p[|s|-1] for every entry.
void par_write_parameters(const ParameterEntry* entries, const int32_t* indices, const double* p,
                          int32_t entry_count);
// Starting vector from the model: a tied entry first takes the value of the
// entry before it (negated when the signs differ), then p from the entries.
void par_start_parameters(double* p, const ParameterEntry* entries, const int32_t* indices, int32_t entry_count);

}  // namespace kelvane
