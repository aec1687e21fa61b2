// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Quadruples kernels of the generated engines.
#pragma once

#include <cstdint>

namespace kelvane {

// quad_energy
void gk_s_quad_energy(const double* X, const double* Y, const double* Foo, const double* Fvv, double* E, int32_t No, int32_t Nv);

}  // namespace kelvane
