// Single excitations on the full-space arrays: the one-particle (Fock)
// matrix over the open-shell single-excitation space, printed with its
// eigenvectors ("CIS"), and the coupling E01 between the closed-shell
// reference and its lowest singlet CIS state with the derivatives of E01
// for a gradient ("01CIS").
#pragma once

#include <cstdint>

namespace kelvane {

// Prints the matrix, its eigenvalues and eigenvectors; stores nothing.
void oo_run_cis(const char* H, const char* V, const char* C, double* energy, double nuclear_repulsion, int32_t N,
                int32_t Nc, int32_t No, int32_t Ns);
// Writes the scaled excitation vectors to T and E01 to `energy`; with a
// density record name also dE01/dS, dE01/dH and dE01/dV (no orbital response).
void oo_run_01cis(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                  const char* P, const char* T, double* energy, int32_t N, int32_t Nc, int32_t No);

}  // namespace kelvane
