// The explicit pieces of the general CI Hamiltonian that the Davidson
// solvers need before they iterate: the full matrix over the reference
// configurations and the diagonal over the whole CI vector, in the
// two-string and the spin-orbital forms. All are collective; the lists and
// integrals are read on the master and shared, rows (internal
// configurations) are dealt out by index mod the number of nodes, and the
// master writes the result.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// Packed Hamiltonian (nref(nref+1)/2 doubles) over the first nref rows of
// the configuration record; integrals of the first n orbitals are read.
void gci_build_reference_hamiltonian(const char* out, const char* h_name, const char* r_name, const char* k_name,
                                     int32_t n, int32_t wa, int32_t wb, int64_t nref);
void gci_build_reference_hamiltonian_spin_orbital(const char* out, const char* h_name, const char* r_name,
                                                  const char* k_name, int32_t n, int32_t w, int64_t nref);

// The diagonal over all classes into `out` (declared by the caller with NT
// doubles); m correlated orbitals, f = no + nf the first virtual one.
void gci_build_diagonal(const char* out, const char* h_name, const char* r_name, const char* k_name,
                        const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t wa, int32_t wb,
                        int32_t f, int32_t nclass);
// The same over spin-orbital strings of w entries; m spin orbitals, f the
// first virtual spin orbital.
void gci_build_diagonal_spin_orbital(const char* out, const char* h_name, const char* r_name, const char* k_name,
                                     const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                                     int32_t m, int32_t w, int32_t f);

}  // namespace kelvane
