// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Ionised-state kernels of the generated engines: start blocks, updates and
// sigma terms of the states with one electron removed. Arrays are full,
// first index fastest; counts are 32-bit, positions 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// ip_ccsd
void gk_s_ip_s2_x2t2(double* s2, const double* X2, const double* y2, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_u_ip_s2_x2t2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* y2aa, const double* y2bb, const double* y2ab, const double* y2ba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_s_ip_s1_x2t1(double* s1, const double* T1, const double* x2, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_u_ip_s1_x2t1(double* s1a, double* s1b, const double* T1a, const double* T1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_s1_x2t1(double* s1, const double* T1, const double* x2, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_s_ip_s1_x1t2(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv);
void gk_s_ip_s1_x1t2_oo(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv);
void gk_u_ip_s1_x1t2(double* s1a, double* s1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Y2aa, const double* Y2bb, const double* Y2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_s1_x1t2(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv);
void gk_s_ip_s2_x1t2(double* s2, const double* X2, const double* x1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_u_ip_s2_x1t2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// ip_ccsd_r
void gk_r_ip_s2_x2t2(double* s2, const double* X2, const double* y2, const double* Rvvoo, double s, int32_t No, int32_t Nv);
void gk_r_ip_s2_x1t2(double* s2, const double* X2, const double* x1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);

// ip_couplings
void gk_s_ip_s1_x3(double* s1, const double* x3, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_s_ip_s2_x3(double* s2, const double* x3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_ip_s3_x1(double* s3, const double* x1, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_s_ip_s3_x2(double* s3, const double* x2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_ip_s3_x3(double* s3, const double* x3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);
void gk_s_ip_s4_x2(double* s4, const double* x2, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_s_ip_s2_x4(double* s2, const double* x4, const double* Rvvoo, int32_t No, int32_t Nv);
void gk_s_ip_s3_x4(double* s3, const double* x4, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_ip_s4_x3(double* s4, const double* x3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_ip_s4_x4(double* s4, const double* x4, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);

// ip_dressing
void gk_s_ip_t1_dressed_blocks(double* Foo_d, double* Fov_d, double* Fvv_d, double* Fvo_d, double* Rooo_x, double* Rvooo_x, double* Roooo_d, double* Rvovo_d, double* Rvvvo_d, const double* T1, const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_ip_s2_x1t2_fov(double* s2, const double* X2, const double* x1, const double* Fvo, double s, int32_t No, int32_t Nv);

// ip_dressing_r
void gk_r_ip_t1_dressed_blocks(double* Foo_d, double* Fov_d, double* Fvv_d, double* Fvo_d, double* Rooo_x, double* Rvooo_x, double* Roooo_d, double* Rvovo_d, double* Rvvoo_x, double* Rvvvo_d, const double* T1, const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_r_ip_s2_x1t2_fov(double* s2, const double* X2, const double* x1, const double* Fvo, double s, int32_t No, int32_t Nv);

// ip_dressing_u
void gk_u_ip_t1_dressed_blocks(double* Foo_da, double* Foo_db, double* Fov_da, double* Fov_db, double* Fvv_da, double* Fvv_db, double* Fvo_da, double* Fvo_db, double* Rooo_xaa, double* Rooo_xbb, double* Rooo_xab, double* Rooo_xba, double* Rvooo_xaa, double* Rvooo_xbb, double* Rvooo_xab, double* Rvooo_xba, double* Roooo_daa, double* Roooo_dbb, double* Roooo_dab, double* Rvovo_daa, double* Rvovo_dbb, double* Rvovo_dab, double* Rvovo_dba, double* Rvovo_dxab, double* Rvovo_dxba, double* Rvvvo_daa, double* Rvvvo_dbb, double* Rvvvo_dab, double* Rvvvo_dba, const double* T1a, const double* T1b, const double* Fooa, const double* Foob, const double* Fvoa, const double* Fvob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_u_ip_s1_x1_dressed(double* s1a, double* s1b, const double* x1a, const double* x1b, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob);
void gk_u_ip_s2_x2_dressed(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvovoxab, const double* Rvovoxba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_u_ip_s2_x1t2_fov(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// ip_sigma
void gk_s_ip_s1_x1(double* s1, const double* x1, const double* Foo, int32_t No);
void gk_u_ip_s1_x1(double* s1a, double* s1b, const double* x1a, const double* x1b, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob);
void gk_r_ip_s1_x1(double* s1, const double* x1, const double* Foo, int32_t No);
void gk_s_ip_s1_x2(double* s1, const double* x2, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv);
void gk_u_ip_s1_x2(double* s1a, double* s1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_s1_x2(double* s1, const double* x2, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv);
void gk_s_ip_s2_x1(double* s2, const double* x1, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv);
void gk_u_ip_s2_x1(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_s2_x1(double* s2, const double* x1, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv);
void gk_s_ip_s2_x2(double* s2, const double* x2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, int32_t No, int32_t Nv);
void gk_u_ip_s2_x2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
void gk_r_ip_s2_x2(double* s2, const double* x2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv);

// ip_singles
void gk_s_ip_s2_x2t1(double* s2, const double* T1, const double* x2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv);
void gk_u_ip_s2_x2t1(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* T1a, const double* T1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

}  // namespace kelvane
