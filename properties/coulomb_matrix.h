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

}  // namespace kelvane
