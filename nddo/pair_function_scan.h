// Pair-function scans of a species pair: the diatomic's increment over the
// separated atoms at 80 distances beyond the reference distance (energy,
// one-electron parameter lists and the (oo|oo) parameters), written as
// plain-text table files, and the two-electron parameters fitted as
// functions of the distance with a fixed multipole tail.
#pragma once

#include <cstdint>

#include "nddo/nddo_data.h"

namespace kelvane {

// Step "EFVij" of a pair (a the smaller atomic number), x the reference
// distance roo: prints the scan and the fits, writes the "e-", "h-", "f-" and
// "v-" table files (a homonuclear pair writes its one "h-" file once).
void nddo_fit_pair_functions(const NddoSpecies* a, const NddoSpecies* b, double x);
// Writes rows lines "%13.10lf" (first[row]) and " %13.10lf" for
// columns[row + j rows], j < ncolumns, into the new file named by format
// (two-digit atomic numbers za, zb; zc unused by the formats of the scans).
// An existing file is never replaced: the run stops naming it. Prints one
// line naming the file.
void nddo_write_table_file(const double* first, const double* columns, const char* format, int32_t za, int32_t zb,
                           int32_t zc, int32_t rows, int32_t ncolumns);
// The 80 scan distances r_k = x - 10 ln(1 - u^3), u = (k + 1)/81, and their
// weights (the unshifted radial point squared times its radial weight).
void nddo_pair_scan_grid(double* r, double* w, double x);

}  // namespace kelvane
