// Orbital restart file (OrbitalRestartFile) and its text forms.
//
// Binary form of real orbitals, native byte order, N basis functions:
//   0               int32  N
//   4               N      alpha orbital energies (doubles)
//   4 + 8N          N^2    alpha coefficients, orbital after orbital
//   4 + 8N + 8N^2   N      beta orbital energies
//   4 + 16N + 8N^2  N^2    beta coefficients
// total 4 + 16 N + 16 N^2 bytes. Spinor form: N, N energies, N^2 complex
// coefficients (real, imaginary). The path "." prints the groups "$ca"
// ("$cb") or "$vector" on lines prefixed "ce>" instead; an empty path
// writes nothing. A file that cannot be created or written stops the run
// with a message, so that no result is lost silently.
#pragma once

#include <cstdint>

namespace kelvane {

// Size in bytes of the binary file of real orbitals.
inline int64_t scf_orbital_file_bytes(int64_t n) { return 4 + 16 * n + 16 * n * n; }

void scf_write_orbital_file(const char* path, const char* ca, const char* cb, const char* ea, const char* eb,
                            int32_t n);
void scf_write_spinor_file(const char* path, const char* coefficients, const char* energies, int32_t n);
// Master only: the group "$ce" with labelled keys (label "", "a" or "b").
void scf_print_ce_orbitals(const char* coefficients, const char* energies, const char* prefix,
                           const char* label, int32_t n);

}  // namespace kelvane
