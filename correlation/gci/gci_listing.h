// The leading configurations of general CI roots: one line per
// configuration whose largest coefficient over the roots reaches the
// threshold, with its class, CI index, occupation picture and
// coefficients. Master only.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// Picture of m + 2 characters ('.', '+', '-', '*' per orbital, '|' after
// the o and after the f orbitals) and a zero byte into out (m + 3 bytes).
void gci_format_occupation(char* out, const int32_t* alpha, const int32_t* beta, int32_t n_alpha, int32_t n_beta,
                           int32_t no, int32_t nf, int32_t nv);
// The same from one string of spin orbitals (2K alpha, 2K + 1 beta).
void gci_format_spin_orbital_occupation(char* out, const int32_t* string, int32_t length, int32_t so, int32_t sf,
                                        int32_t sv);

// From the full list in memory (NT rows of wa + wb).
void gci_print_leading_configurations_full(const double* T, const double* E, const int32_t* Kn,
                                           const int64_t* nt_offset, int32_t no, int32_t nf, int32_t na, int32_t nb,
                                           int32_t nv, int32_t nclass, int32_t nroots, double threshold);
// From the records of the roots, their energies and the internal list.
void gci_print_leading_configurations(const char* t_name, const char* e_name, const char* ko_name,
                                      const int64_t* nto_offset, const GciClass* classes, int32_t no, int32_t nf,
                                      int32_t na, int32_t nb, int32_t nv, int32_t nclass, int64_t NT, int32_t nroots,
                                      double threshold);
void gci_print_leading_configurations_spin_orbital(const char* t_name, const char* e_name, const char* ko_name,
                                                   const int64_t* nto_offset, const GciSpinClass* classes,
                                                   int32_t nclass, int32_t so, int32_t sf, int32_t sv, int32_t ne,
                                                   int64_t NT, int32_t nroots, double threshold);

}  // namespace kelvane
