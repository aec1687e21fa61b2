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

// density_pieces_u
void gk_u_dens_d_z1t1(const double* Aa, const double* Ab, const double* Ba, const double* Bb, double* Dooa, double* Doob, double* Dvva, double* Dvvb, double* Pvovoaa, double* Pvovobb, double* Pvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_u_dens_d_z1t2(const double* Xa, const double* Xb, const double* Taa, const double* Tbb, const double* Tab, double* Dvoa, double* Dvob, double* Pvoooaa, double* Pvooobb, double* Pvoooab, double* Pvoooba, double* Pvvvoaa, double* Pvvvobb, double* Pvvvoab, double* Pvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_u_dens_d_z2t2(const double* Aaa, const double* Abb, const double* Aab, const double* Baa, const double* Bbb, const double* Bab, double* Dooa, double* Doob, double* Dvva, double* Dvvb, double* Pooooaa, double* Poooobb, double* Pooooab, double* Pvovoaa, double* Pvovobb, double* Pvovoab, double* Pvovoba, double* Pvvooab, double* Pvvvvaa, double* Pvvvvbb, double* Pvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// density_singles_cc
void gk_s_dens_pvvoo_z1t1t2(const double* Z, const double* T, const double* C, double* Pvvoo, double s, int32_t No, int32_t Nv);
void gk_r_dens_pvvoo_z1t1t2(const double* Z, const double* T, const double* C, double* Pvvoo, double s, int32_t No, int32_t Nv);
void gk_s_dens_d_z2t1t2(const double* Z, const double* T, const double* C, double* Dvo, double* Pvooo, double* Pvvvo, double s, int32_t No, int32_t Nv);
void gk_r_dens_d_z2t1t2(const double* Z, const double* T, const double* C, double* Dvo, double* Pvooo, double* Pvvvo, double s, int32_t No, int32_t Nv);

// ip_products
void gk_s_ip_x2_x1t1(double* x2, const double* T1, const double* x1, double s, int32_t No, int32_t Nv);
void gk_u_ip_x2_x1t1(double* x2aa, double* x2bb, double* x2ab, double* x2ba, const double* T1a, const double* T1b, const double* x1a, const double* x1b, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_x2_x1t1(double* x2, const double* T1, const double* x1, double s, int32_t No, int32_t Nv);
void gk_s_ip_x3_x2t1(double* x3, const double* T1, const double* x2, double s, int32_t No, int32_t Nv);
void gk_s_ip_x3_x1t2(double* x3, const double* x1, const double* T2, double s, int32_t No, int32_t Nv);
void gk_s_ip_x4_x2t2(double* x4, const double* T2, const double* x2, double s, int32_t No, int32_t Nv);
void gk_r_ip_dens_x1x1(const double* x, const double* y, double* Doo, int32_t No);
void gk_r_ip_dens_x1x2(const double* x1, const double* X, double* Dvo, double* Pvooo, int32_t No, int32_t Nv);
void gk_r_ip_dens_x2x2(const double* X, const double* Y, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvoo, int32_t No, int32_t Nv);

// quad_products_x4
void gk_s_quad_x4_t2t2(double* X4, const double* T, const double* U, double s, int32_t No, int32_t Nv);
void gk_s_quad_r2_t4_scaled(double* R2, const double* Y2, const double* X4, double s, int32_t No, int32_t Nv);
void gk_s_quad_x4_t1t3(double* X4, const double* T1, const double* T3, double s, int32_t No, int32_t Nv);

// tau_products
void gk_s_cc_tau_t1t1(double* X2, const double* T1, const double* U1, double s, int32_t No, int32_t Nv);
void gk_u_cc_tau_t1t1(double* X2aa, double* X2bb, double* X2ab, const double* T1a, const double* T1b, const double* U1a, const double* U1b, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_cc_tau_t1t1(double* X2, const double* T1, const double* U1, double s, int32_t No, int32_t Nv);
void gk_s_cc_r1_x2t1(double* R1, const double* T1, const double* X2, double s, int32_t No, int32_t Nv);
void gk_r_cc_r1_x2t1(double* R1, const double* T1, const double* X2, double s, int32_t No, int32_t Nv);

// trip_products
void gk_s_trip_x3_t1t2(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv);
// gk_s_trip_x3_t1t2 onto a start of which only the strictly ascending elements are set (the others are neither read nor checked; the fill writes them). While a spin split is declared (gk_declare_spin_split) it reads and writes only the elements of pairwise distinct indices that conserve Ms: the others must hold zeros
void gk_s_trip_x3_t1t2_ascending(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv);
void gk_r_trip_x3_t1t2(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv);
void gk_s_trip_r2_x3t1(double* R2, const double* T1, const double* X3, double s, int32_t No, int32_t Nv);
void gk_s_trip_r1_t3_scaled(double* R1, const double* Y2, const double* X3, double s, int32_t No, int32_t Nv);
void gk_r_trip_r1_t3_scaled(double* R1, const double* Y2, const double* X3, double s, int32_t No, int32_t Nv);

}  // namespace kelvane
