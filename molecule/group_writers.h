// Matrices, vectors and basis shapes printed as input groups for re-reading:
// every line carries a prefix ("dm>", "sf>", "df>", ...) by which a later run
// cuts the block out of the output; with the prefix removed each block is an
// input group.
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

}  // namespace kelvane
