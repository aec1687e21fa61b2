// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Variant kernels of the generated engines: the density pieces of the
// correlated methods. Arrays are full, first index fastest; outputs are
// only added to; counts are 32-bit, positions 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// density_pieces
void gk_s_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, int32_t No, int32_t Nv);
void gk_r_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, double* Pvvoo, int32_t No, int32_t Nv);
void gk_s_dens_d_z1t2(const double* A, const double* B, double* Dvo, double* Pvooo, double* Pvvvo, int32_t No, int32_t Nv);
void gk_r_dens_d_z1t2(const double* A, const double* B, double* Dvo, double* Pvooo, double* Pvvvo, int32_t No, int32_t Nv);
void gk_s_dens_d_z2t2(const double* A, const double* B, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvvv, int32_t No, int32_t Nv);
void gk_r_dens_d_z2t2(const double* A, const double* B, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvoo, double* Pvvvv, int32_t No, int32_t Nv);
void gk_r_dens_d_z2t2_scaled(const double* A, const double* B, double* Doo, double* Dvv, double s, int32_t No, int32_t Nv);
void gk_r_dens_dvo_t1(const double* X, double* Dvo, double s, int32_t No, int32_t Nv);
void gk_r_amp_t2_spin_adapt(const double* X, double* Y, double s, int32_t No, int32_t Nv);

}  // namespace kelvane
