// Matrices, vectors and basis shapes printed as input groups for re-reading:
// every line carries a prefix ("dm>", "sf>", "df>", ...) by which a later run
// cuts the block out of the output; with the prefix removed each block is an
// input group. Task COMPARE reads two such density groups back.
#pragma once

#include <cstdint>

namespace kelvane {

// Master only. With T = first + rows: columns 0 reads a packed triangle of
// dimension T and shows the lower triangle of its trailing rows x rows
// block; columns c > 0 reads c vectors of length T and shows component r of
// each on line r - first; columns -c reads T rows of c values. Values of
// magnitude below `threshold` print as zero; `format` null is "%+22.15e";
// `count_key` null leaves the count line out.
void prop_write_matrix_group(const char* record, const char* group, const char* key, const char* count_key,
                             const char* prefix, const char* format, double threshold, int32_t first, int32_t rows,
                             int32_t columns);
// Master only: the basis group (keys q, L, n, o) of `basis` over the atoms of
// `molecule` and, with `moment_group`, the shell multipole moments (key s).
void prop_write_basis_group(const char* molecule, const char* basis, const char* group, const char* moment_group,
                            const char* prefix);

// Master only: reads every occurrence of `group` from standard input (keys
// `count_key`, `alpha_key`, `beta_key`) into the packed records `alpha` and
// `beta`. Returns 0 when the alpha matrix is zero, 1 when only the alpha
// matrix is non-zero (the beta record then repeats it), 2 otherwise. A group
// that is missing, lacks the count or has a count other than `expected`
// (when positive) stops the run with a message before any record is written.
int32_t prop_read_matrix_pair(const char* alpha, const char* beta, const char* group, const char* alpha_key,
                              const char* beta_key, const char* count_key, int32_t expected);
// Collective: the Coulomb self-energies of the alpha and beta density
// differences and their cross term, printed " raa=", " rbb=", " rab=" on the
// master; raa and rbb also into `out` when given.
void prop_compare_densities(const char* molecule, const char* basis, const char* alpha0, const char* beta0,
                            const char* alpha1, const char* beta1, double* out);
// Task COMPARE after the set-up: groups "matrix" and "matrix1".
void prop_task_compare();

}  // namespace kelvane
