// The "SN_" method CC02C over spin orbitals: CC02 with a core space that
// stays uncorrelated but rotates against the occupied and virtual orbitals.
//
// Orbitals are the rows of C (N coefficients each): Nc core rows, then No
// occupied, then Nv = N - Nc - No virtual. Index letters I, J, K, L core;
// i, j, k, l, m occupied; a, b, e, f virtual. Vector arrays: oc (i,I) at
// i + No I, vc (a,I) at a + Nv I, vo (a,i) at a + Nv i, doubles (ab,ij) at
// a + Nv (b + Nv (i + No j)), antisymmetric in both pairs. One-electron
// blocks h_xy(p,q) at p + n_x q; four-index blocks g(p,q,r,s) = <pq||rs>
// = (pr|qs) - (ps|qr) at p + n_w (q + n_x (r + n_y s)).
//
// The twenty four-index blocks, in the order the kernels take them:
//   cccc occc vccc ococ vcoc vocc vcvc vvcc oooc vooc
//   oovc vovc vvoc vvvc oooo vooo vovo vvoo vvvo vvvv
// and the six one-electron blocks cc oc vc oo vo vv.
#pragma once

#include <cstdint>

namespace kelvane {

// The method: phase 1 rotates core-occupied, core-virtual and
// occupied-virtual pairs and steps the amplitudes until the four residual
// norms sum below 1e-9 (at most 128 passes); the orbitals go to the C record.
// With a D name, phase 2 solves the multiplier equations (at most 128
// passes), prints " E(D)=" and writes the relaxed densities to D and P.
// *energy = E0 + E2 + nuclear repulsion of the pass whose orbitals are
// written. A capped loop warns with its norms; a norm that is not a number
// or a vanishing Jacobi denominator stops the run before any orbital is
// written. W is not read.
void oo_sn_cc02c(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                 const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc, int32_t No);

// E0 (electronic reference energy of core and occupied orbitals), E2, the
// conditions G_oc, G_vc, G_vo, R2 and the Fock blocks F_cc, F_oo, F_vv.
void oo_build_cc02c_residuals(const double* H, const double* V, const double* C, const double* T2, double* E0,
                              double* E2, double* G_oc, double* G_vc, double* G_vo, double* R2, double* F_cc,
                              double* F_oo, double* F_vv, int32_t N, int32_t Nc, int32_t No);
void gk_s_oo_cc02c_residuals(double* E0, double* E2, double* G_oc, double* G_vc, double* G_vo, double* R2,
                             double* F_cc, double* F_oo, double* F_vv, const double* T2, const double* h_cc,
                             const double* h_oc, const double* h_vc, const double* h_oo, const double* h_vo,
                             const double* h_vv, const double* cccc, const double* occc, const double* vccc,
                             const double* ococ, const double* vcoc, const double* vcvc, const double* oooc,
                             const double* vooc, const double* oooo, const double* vooo, const double* vovo,
                             const double* vvoo, const double* vvvo, int32_t Nc, int32_t No, int32_t Nv);

// Y += J Z (flag 0) or J^T Z (any other flag), J the Jacobian of
// (G_oc, G_vc, G_vo, R2) with respect to the rotation angles and T2. Forms
// its twenty-six blocks on every call.
void oo_build_cc02c_jacobian_product(const double* H, const double* V, const double* C, const double* T2,
                                     double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* Z_oc,
                                     const double* Z_vc, const double* Z_vo, const double* Z2, int32_t N, int32_t Nc,
                                     int32_t No, int32_t flag);

// The twenty-six blocks of the product in one pool block (the caller
// releases `base`, the first one-electron block): the multiplier loop forms
// them once, as its orbitals do not change.
struct Cc02cBlocks {
  double* h[6];   // cc oc vc oo vo vv
  double* g[20];  // table order above
};
Cc02cBlocks oo_cc02c_jacobian_blocks(const double* H, const double* V, const double* C, int32_t N, int32_t Nc,
                                     int32_t No);
// The product on blocks already formed: identical to the step above.
void oo_cc02c_jacobian_on_blocks(const Cc02cBlocks& b, const double* T2, double* Y_oc, double* Y_vc, double* Y_vo,
                                 double* Y2, const double* Z_oc, const double* Z_vc, const double* Z_vo,
                                 const double* Z2, int32_t Nc, int32_t No, int32_t Nv, int32_t flag);

// The kernels add to the four Y arrays; the twenty blocks in table order.
// The transposed kernel reads the vvvv block through its symmetries,
// <ab||fe> = -<ef||ab> = <ef||ba>, as blocks of real orbitals have them.
void gk_s_oo_cc02c_jacobian_transposed(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2,
                                       const double* Z_oc, const double* Z_vc, const double* Z_vo, const double* Z2,
                                       const double* h_cc, const double* h_oc, const double* h_vc,
                                       const double* h_oo, const double* h_vo, const double* h_vv,
    const double* cccc, const double* occc, const double* vccc, const double* ococ, const double* vcoc,
    const double* vocc, const double* vcvc, const double* vvcc, const double* oooc, const double* vooc,
    const double* oovc, const double* vovc, const double* vvoc, const double* vvvc, const double* oooo,
    const double* vooo, const double* vovo, const double* vvoo, const double* vvvo, const double* vvvv, int32_t Nc, int32_t No, int32_t Nv);
void gk_s_oo_cc02c_jacobian(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2,
                            const double* Z_oc, const double* Z_vc, const double* Z_vo, const double* Z2,
                            const double* h_cc, const double* h_oc, const double* h_vc, const double* h_oo,
                            const double* h_vo, const double* h_vv,
    const double* cccc, const double* occc, const double* vccc, const double* ococ, const double* vcoc,
    const double* vocc, const double* vcvc, const double* vvcc, const double* oooc, const double* vooc,
    const double* oovc, const double* vovc, const double* vvoc, const double* vvvc, const double* oooo,
    const double* vooo, const double* vovo, const double* vvoo, const double* vvvo, const double* vvvv, int32_t Nc, int32_t No, int32_t Nv);

// The right-hand side X of the multiplier equations: d(E0 + E2)/d angle for
// every oc, vc, vo pair at fixed T2, and d E2 / d T2 = 1/4 g(a,b,i,j).
void oo_build_cc02c_response_rhs(const double* H, const double* V, const double* C, const double* T2, double* X_oc,
                                 double* X_vc, double* X_vo, double* X2, int32_t N, int32_t Nc, int32_t No);
void gk_s_oo_cc02c_response_rhs(double* X_oc, double* X_vc, double* X_vo, double* X2, const double* T2,
                                const double* h_vc, const double* h_vo, const double* vccc, const double* vcoc,
                                const double* vooc, const double* oovc, const double* vvoc, const double* vooo,
                                const double* vvoo, const double* vvvo, int32_t Nc, int32_t No, int32_t Nv);

// The relaxed densities of the Lagrangian over the basis: D (N x N,
// symmetric) and P (N^4, the eight index symmetries of V), overwritten, so
// that sum H D + sum V P = E0 + E2 + Z.(G_oc, G_vc, G_vo, R2).
void oo_build_cc02c_densities(double* D, double* P, const double* C, const double* T2, const double* Z_oc,
                              const double* Z_vc, const double* Z_vo, const double* Z2, int32_t N, int32_t Nc,
                              int32_t No);
// Adds the six one-particle and thirteen two-particle blocks (the partners
// of the integral blocks of the same letters).
void gk_s_oo_cc02c_densities(double* D_cc, double* D_oc, double* D_vc, double* D_oo, double* D_vo, double* D_vv,
                             double* P_cccc, double* P_occc, double* P_vccc, double* P_ococ, double* P_vcoc,
                             double* P_vcvc, double* P_oooc, double* P_vooc, double* P_oooo, double* P_vooo,
                             double* P_vovo, double* P_vvoo, double* P_vvvo, const double* T2, const double* Z_oc,
                             const double* Z_vc, const double* Z_vo, const double* Z2, int32_t Nc, int32_t No,
                             int32_t Nv);

}  // namespace kelvane
