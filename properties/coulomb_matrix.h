// Coulomb matrices J[D]_mn = sum (mn|ls) D_ls of packed densities that need
// not be positive (density differences), for the analyses.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. J (master, nsets packed matrices, overwritten) from the nsets
// packed densities D (master) over `basis` of `molecule`; integrals below
// `threshold` (with the density) are skipped.
void prop_coulomb_matrix(double* J, const double* D, const char* molecule, const char* basis, int32_t nsets,
                         double threshold);
// The same for one density through a stored integral list (written to
// scratch records and removed again); mode non-zero selects the
// scalar-relativistic (kinetically balanced) integrals, which the direct
// build does not have.
void prop_coulomb_matrix_stored(double* J, const double* D, const char* molecule, const char* basis, int32_t mode,
                                double threshold);

}  // namespace kelvane
