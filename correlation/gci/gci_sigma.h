// One direct sigma vector, sigma = H x, of the general CI over orbital
// classes: the trial vector is read from a record, the product formed one
// pair of configuration classes at a time from the packed integrals, and
// sigma written block by block. Collective; the master reads and writes.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// Length of a CI vector over the classes: sum of NTo_k E(P_k) with m
// external orbitals.
int64_t gci_vector_length(const int64_t* nto_offset, const GciClass* classes, int32_t nclass, int32_t m);

// sigma_record row sigma_row = H x for x at row trial_row of trial_record.
// n correlated orbitals, c = no + nf internal ones, wa and wb the list
// lengths; h_name and r_name the packed one- and two-electron records,
// k_name the internal configuration list. Timer sections "H" and one per
// pair of external patterns ("00:00", "20:11", ...).
void gci_sigma_class_pairs(const char* sigma_record, const char* trial_record, const char* h_name,
                           const char* r_name, const char* k_name, const int64_t* nto_offset, const GciClass* classes,
                           int32_t n, int32_t wa, int32_t wb, int32_t c, int32_t nclass, int64_t sigma_row,
                           int64_t trial_row);

// The spin-orbital form ("GSCI"): one occupation list of w spin orbitals
// per internal configuration, classes by their particle count (scalar,
// vector and triangle slices over the m = n - c external spin orbitals),
// the spin-orbital integral records. Timer sections "H" and one per pair of
// particle counts ("0:0", "1:2", ...).
int64_t gci_spin_orbital_vector_length(const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                                       int32_t m);
void gci_gsci_sigma_class_pairs(const char* sigma_record, const char* trial_record, const char* h_name,
                                const char* r_name, const char* k_name, const int64_t* nto_offset,
                                const GciSpinClass* classes, int32_t nclass, int32_t n, int32_t c, int32_t w,
                                int64_t sigma_row, int64_t trial_row);

}  // namespace kelvane
