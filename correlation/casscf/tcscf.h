// The two-configuration analysis (theory "TCSCF"): two electrons in the two
// orbitals above a doubly occupied core, the small CI of the two closed-shell
// configurations and the open-shell singlet solved exactly, the singlet and
// triplet energies reported, the active pair turned into the natural
// orbitals of the ground state, and the analysis repeated in them.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Orbital record in/out (rows Nc and Nc + 1 become the natural
// orbitals); the orbital-energy record, the threshold and the iteration
// limit are not used. On the master: *E1, *E2 the one- and two-electron core
// energies, energies[0] (when given) the ground-state total energy of the
// second analysis.
void tcscf_run(const char* overlap, const char* hamiltonian, const char* list, const char* orbitals,
               const char* orbital_energies, double* energies, double* E1, double* E2, const double* nuclear,
               int32_t Nc, int32_t n, double threshold, int32_t limit);

// Master: E1 = 2 tr(H Dc), E2 = tr(G Dc) with G the two-electron part held
// in the core Fock record, which then receives FI = H + G.
void tcscf_core_energy(const char* fock, const char* hamiltonian, const char* density, double* E1, double* E2,
                       int32_t n);
// Master: h (packed 2 x 2) = C_act FI C_act^T and R (packed 3 x 3 over the
// pairs 00, 10, 11) from the (mu nu|t u) record.
void tcscf_active_integrals(const char* fock, const char* coulomb, const char* orbitals, double* h, double* R,
                            int32_t n, int32_t Nc);
// E[0..2] the three singlets ascending, E[3] the triplet; T the eigenvectors
// (rows); X the natural-orbital rotation (rows, larger occupation first).
// With `print` the intermediate matrices are listed.
void tcscf_solve_two_configurations(const double* h, const double* R, double* E, double* T, double* X,
                                    int32_t print);
// Master: new active rows C'_q = sum_p X(q,p) C_p and the (mu nu|t u)
// triangles transformed along.
void tcscf_rotate_active_pair(const char* coulomb, const char* exchange, const char* orbitals, const double* X,
                              int32_t Nc, int32_t n);

}  // namespace kelvane
