// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Factorised-triples kernels of the spin-orbital MP4 triples method.
#pragma once

#include <cstdint>

namespace kelvane {

// mp4_diag
void gk_s_mp4_fock_diag(double* Dvooo, double* Dvvvo, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv);

// mp4_expand
void gk_s_mp4_x3_t2vooo(double* X3, const double* T2, const double* Xvooo, int32_t No, int32_t Nv);
void gk_s_mp4_x3_t2vvvo(double* X3, const double* T2, const double* Xvvvo, int32_t No, int32_t Nv);
void gk_s_mp4_g_vooo(const double* Y3, double* R2, double* Gvooo, const double* T2, const double* Zvooo, int32_t No, int32_t Nv);
void gk_s_mp4_g_vvvo(const double* Y3, double* R2, double* Gvvvo, const double* T2, const double* Zvvvo, int32_t No, int32_t Nv);

// mp4_fock
void gk_s_mp4_fock_apply(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv);

// mp4_ladder
void gk_s_mp4_ladder_oooo(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Roooo, int32_t No, int32_t Nv);
void gk_s_mp4_ladder_vvvv(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Rvvvv, int32_t No, int32_t Nv);

// mp4_rhs
void gk_s_mp4_rhs(double* Gvooo, double* Gvvvo, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);
void gk_s_mp4_rhs_direct(double* Gvooo, double* Gvvvo, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv);

// mp4_ring
void gk_s_mp4_ring_vovo(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Rvovo, int32_t No, int32_t Nv);

}  // namespace kelvane
