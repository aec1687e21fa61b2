// CISPT2: the CIS states of the reference determinant and their
// second-order corrections, over all orbitals above the frozen core.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Records by name: the core Hamiltonian, the stored integral
// list and the orbitals ("Ca"). The Hamiltonian of the m = n - Nc orbitals
// above the Nc frozen core orbitals (one-electron matrix in the field of the
// core and all their two-electron integrals) goes to the determinant CI
// engine, which prints E0, the excitation energies and the corrections of
// nstates states. Na, Nb: electrons outside the core. Prints nothing of
// its own and changes none of the caller's records.
void corr_cispt2(const char* hamiltonian, const char* integrals, const char* orbitals,
                 const double* nuclear_repulsion, int32_t Nc, int32_t Na, int32_t Nb, int32_t n, int32_t nstates);

}  // namespace kelvane
