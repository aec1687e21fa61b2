// CIS excited states from a reference determinant with a second-order
// correction from the double and triple excitations their singles reach.
#pragma once

#include <cstdint>

namespace kelvane {

// Master only: the packed CIS matrix of H - E_ref over the alpha singles
// (hole-major, i (Norb-Na) + a) followed by the beta singles.
void dci_singles_matrix(double* A, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                        int32_t Norb);

// Collective: prints E0, the nstates lowest CIS energies and vectors, and
// for each state its singles residual norms and second-order pieces. Stops
// with a message when nstates exceeds the number of singles.
void dci_cispt2(const char* h_record, const char* v_record, const double* core_energy, int32_t Na, int32_t Nb,
                int32_t Norb, int32_t nstates);

}  // namespace kelvane
