// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Quadruples kernels of the generated engines.
#pragma once

#include <cstdint>

namespace kelvane {

// quad_energy
void gk_s_quad_energy(const double* X, const double* Y, const double* Foo, const double* Fvv, double* E, int32_t No, int32_t Nv);

// quad_r23_t4
void gk_s_quad_r2_t4(double* R2, const double* T4, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_s_quad_r3_t4(double* R3, const double* T4, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// quad_r4_t2
void gk_s_quad_r4_t2(double* R4, const double* T2, const double* Rvvoo, int32_t No, int32_t Nv);

// quad_r4_t3
void gk_s_quad_r4_t3(double* R4, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// quad_r4_t4
void gk_s_quad_r4_t4(double* R4, const double* T4, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);

}  // namespace kelvane
