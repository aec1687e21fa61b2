// Readers of saved orbitals for the initial guess: the orbital restart file
// (binary, see scf/restart.h) or, for the path ".", the input groups "ca"
// and "cb" (keys "n", "e", "c").
#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// Master only. Reads the alpha and beta orbitals (N of N coefficients and N
// energies each), reorders each set by its order record (position i
// receives orbital order[i]; no reordering when the alpha order record is
// null) and writes the four records. 0 on success, 1 on any failure (no
// message); the alpha records stay written when the beta set fails.
int32_t guess_read_orbital_file(const char* path, const char* ca, const char* cb, const char* ea, const char* eb,
                                const char* alpha_order, const char* beta_order, int32_t n);

// Why the orbital file `path` cannot give `n` orbitals in `sets` sets of
// `set_bytes` each after its leading count (missing, a folder or a device,
// empty, another count, cut short), for the line after a failed read.
std::string guess_orbital_file_problem(const char* path, int32_t n, int64_t set_bytes, int32_t sets);

// Spinor form: M spinors of M complex coefficients and M energies,
// reordered by the order record. 0 on success, 1 on failure.
int32_t guess_read_orbital_file_four(const char* path, const char* coefficients, const char* energies,
                                     const char* order, int32_t m);

}  // namespace kelvane
