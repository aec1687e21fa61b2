// Input groups read back: task COMPARE reads two density groups as the
// writers (molecule/group_writers.h, included for the users of both) print
// them.
#pragma once

#include <cstdint>

#include "molecule/group_writers.h"

namespace kelvane {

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
