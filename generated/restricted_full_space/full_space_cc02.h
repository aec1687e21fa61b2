// CC02 and CC0D on the full-space arrays. CC02: closed-shell first-order doubles with the
// orbitals optimised in place of singles, solved by Newton steps with the
// exact Jacobian product, then the multipliers and the relaxed densities.
//
// Orbitals: core (Nc), occupied (No), virtual (Nv = N - Nc - No) rows of C.
// Amplitudes t(i,j,a,b) at ((i No + j) Nv + a) Nv + b with the pair symmetry
// t(i,j,a,b) = t(j,i,b,a). Residual, step and multiplier vectors have four
// blocks: co (Nc x No), cv (Nc x Nv), ov (No x Nv), doubles.
#pragma once

#include <cstdint>

namespace kelvane {

// Records as the full-space driver names them; `D` null: orbitals only.
void oo_run_cc02(const char* S, const char* H, const char* V, const char* C, const char* e, const char* W,
                 const char* D, const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc,
                 int32_t No);

void oo_build_cc02_residual(const double* H, const double* V, const double* C, const double* T2, double* E0,
                            double* E2, double* R_co, double* R_cv, double* R_ov, double* R2, double* Fcc,
                            double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No);
void oo_apply_cc02_jacobian(const double* H, const double* V, const double* C, const double* T2, double* r_co,
                            double* r_cv, double* r_ov, double* r2, const double* X_co, const double* X_cv,
                            const double* X_ov, const double* dT2, int32_t N, int32_t Nc, int32_t No);
void oo_build_multiplier_rhs(const double* H, const double* V, const double* C, const double* T2, double* b_co,
                             double* b_cv, double* b_ov, double* b2, int32_t N, int32_t Nc, int32_t No);
void oo_apply_cc02_adjoint(const double* H, const double* V, const double* C, const double* T2, double* R_co,
                           double* R_cv, double* R_ov, double* R2, const double* Z_co, const double* Z_cv,
                           const double* Z_ov, const double* Z2, int32_t N, int32_t Nc, int32_t No);
void oo_build_cc02_densities(double* W, double* D, double* P, const double* H, const double* V, const double* C,
                             const double* T2, const double* Z_co, const double* Z_cv, const double* Z_ov,
                             const double* Z2, int32_t N, int32_t Nc, int32_t No);

// CC0D: the same driver and multiplier right-hand side with the
// coupled-cluster doubles residual (ladder, ring and quadratic terms).
void oo_run_cc0d(const char* S, const char* H, const char* V, const char* C, const char* e, const char* W,
                 const char* D, const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc,
                 int32_t No);
void oo_build_cc0d_residual(const double* H, const double* V, const double* C, const double* T2, double* E0,
                            double* E2, double* R_co, double* R_cv, double* R_ov, double* R2, double* Fcc,
                            double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No);
void oo_apply_cc0d_jacobian(const double* H, const double* V, const double* C, const double* T2, double* r_co,
                            double* r_cv, double* r_ov, double* r2, const double* X_co, const double* X_cv,
                            const double* X_ov, const double* dT2, int32_t N, int32_t Nc, int32_t No);
void oo_apply_cc0d_adjoint(const double* H, const double* V, const double* C, const double* T2, double* R_co,
                           double* R_cv, double* R_ov, double* R2, const double* Z_co, const double* Z_cv,
                           const double* Z_ov, const double* Z2, int32_t N, int32_t Nc, int32_t No);
void oo_build_cc0d_densities(double* W, double* D, double* P, const double* H, const double* V, const double* C,
                             const double* T2, const double* Z_co, const double* Z_cv, const double* Z_ov,
                             const double* Z2, int32_t N, int32_t Nc, int32_t No);

}  // namespace kelvane
