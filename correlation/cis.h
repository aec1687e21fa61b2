// Configuration interaction with single substitutions (Tamm-Dancoff) on
// Hartree-Fock orbitals with stored integrals: a Davidson iteration whose
// products come from AO builds of transition densities, the orbital
// response of every state, relaxed difference densities, the spectrum
// table and the dominant configurations; and the spin-flip variant CISM.
#pragma once

#include <cstdint>

namespace kelvane {

// energies: E[0] the ground-state energy on entry, E[1 + k] = E0 + w_k on
// return (master). weights: one per state of the energies array (index 0
// the ground state, index 1 + k root k). Closed shells (restricted, na = nb)
// and unrestricted references; a restricted open shell stops the run.
void corr_cis(const char* list, const char* Sxyz, const char* Ca, const char* Cb, const char* ea, const char* eb,
              const char* D, const char* DaT, const char* DbT, const char* DaN, const char* DbN,
              const char* WaCIS, const char* WbCIS, const char* FaT, const char* FbT, const char* DaX,
              const char* DbX, const char* TCIS, const char* YCIS, const char* XCIS, const char* TCISM,
              const char* YCISM, double* energies, const double* weights, int32_t na, int32_t nb, int32_t n,
              int32_t restricted, int32_t nroots, int32_t iterations, double threshold);

// Spin-flip singles (alpha occupied to beta unoccupied): the lowest
// eigenvalues by the shared Davidson step over exchange builds of the
// transition densities; E[1 + k] = E0 + w_k on the master.
void corr_cism(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb, const char* D,
               const char* DaT, const char* DaN, const char* DbN, const char* WaCIS, const char* WbCIS,
               const char* FaT, const char* FbT, const char* DaX, const char* DbX, const char* TCIS,
               const char* YCIS, const char* XCIS, const char* TK, const char* GK, const char* Evo, const char* HKK,
               double* energies, int32_t na, int32_t nb, int32_t n, int32_t nroots, int32_t state,
               int32_t iterations, double threshold);

}  // namespace kelvane
