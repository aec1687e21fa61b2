// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Coupled-cluster term kernels of the generated engines. Arrays are full,
// first index fastest; outputs are only added to; counts are 32-bit,
// positions 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// cc_lambda_x1
void gk_s_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_r_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv);

// cc_lambda_x2
void gk_s_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_r_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);

}  // namespace kelvane
