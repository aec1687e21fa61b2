// Analyses of the full-space driver that print and end the run: the
// listing of the full-space integrals ("PRINT") and the centroids of the
// localised, symmetrically orthonormalised basis functions ("RLOCAL").
#pragma once

#include <cstdint>

namespace kelvane {

void oo_print_full_space_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, int32_t N);
// Packed overlap record and the dipole-integral record (x, y, z packed).
void oo_print_local_basis_centroids(const char* S, const char* dipoles, int32_t N);

}  // namespace kelvane
