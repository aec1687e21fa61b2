// Molecule input of the job and the results given in the input.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// Reads one molecule group (empty file name: standard input) into the record
// `name` and writes "Natom", "Na", "Nb" and "Ncore".  0 when written, -1 when
// the input holds no such occurrence (nothing written).
int32_t job_read_molecule(const char* name, const char* file_name, const char* group,
                          int32_t occurrence, int32_t print);
// Reads every molecule group into "Molecule:%03d", copies structure 0 to
// "Molecule" and writes "Path.N0" and "Path.X0".  Master only.  The input is
// standard input unless a file name is given.
void job_read_molecule_series(const char* file_name = "");

// Reads the results given in the group (energy, dipole, polarisabilities,
// gradient, Hessian and derivatives) and writes "haveE" and the result
// records at their sizes.  Master only.  The input is standard input unless
// a stream is given.
void job_read_given_values(const char* group, int32_t hessian_accepted,
                           std::FILE* input = nullptr);

}  // namespace kelvane
