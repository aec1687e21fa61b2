// The "SN_" method CC02 over spin orbitals: the steps that form its energy,
// singles and doubles residuals, the right-hand side of its multiplier
// equations, and the kernels behind them over molecular-orbital blocks.
//
// Orbitals are the rows of C (N coefficients each): rows 0 .. No-1 occupied,
// rows No .. N-1 virtual (Nv = N - No). Amplitudes, residuals and
// multipliers use the amplitude-array layouts: X(a,i) at a + Nv i,
// X(a,b,i,j) at a + Nv (b + Nv (i + No j)). Foo(i,j) at i + No j, Fvv(a,b) at
// a + Nv b. One-electron blocks hoo, hvo, hvv and antisymmetrised integral
// blocks <pq||rs> = (pr|qs) - (ps|qr) hold (p,q,r,s) at p + Np (q + Nq (r + Nr s)).
// The steps take one pool block each and release it; the kernels take none
// and overwrite their outputs.
#pragma once

#include <cstdint>

namespace kelvane {

// The method: orbital and amplitude passes until the singles and doubles
// residual norms sum below 1e-8 (at most 64), the orbitals written to the C
// record; with a D name the multipliers (at most 64 passes) and the
// densities, written to the D and P records. *energy = E0 + E2 of the pass
// whose orbitals are written. A capped loop warns with its norms; a norm that
// is not a number or a vanishing Jacobi denominator stops the run before any
// orbital is written. S and W are not read.
void oo_sn_cc02(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t No);

// E0 (electronic, without nuclear repulsion), E2 = 1/4 sum <ab||ij> T, the
// singles residual R1, the doubles residual R2 (antisymmetric fill) and the
// Fock blocks, from the Fock matrix of the basis functions.
void oo_sn_cc02_energy_residuals(const double* H, const double* V, const double* C, const double* T, double* E0,
                                 double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                 int32_t No);
// The same results over the five integral blocks and gk_s_cc02_energy_residuals.
void oo_sn_cc02_energy_residuals_mo(const double* H, const double* V, const double* C, const double* T, double* E0,
                                    double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                    int32_t No);
// B1 = d(E0 + E2)/dK(a,i) for the rotations of oo_rotate_orbital_pairs at
// K = 0, B2 = d E2 / d T = 1/4 <ab||ij>.
void oo_sn_cc02_lambda_rhs(const double* H, const double* V, const double* C, const double* T, double* B1,
                           double* B2, int32_t N, int32_t No);

// R1, R2 = the Jacobian of (R1, R2) with respect to the rotation angles and
// the amplitudes (flag 0), or its transpose (any other flag), applied to
// (Z1, Z2); the transposed R2 comes out antisymmetric. Forms its nine
// blocks on every call.
void oo_sn_cc02_jacobian_product(const double* H, const double* V, const double* C, const double* T, double* R1,
                                 double* R2, const double* Z1, const double* Z2, int32_t N, int32_t No,
                                 int32_t flag);
// The kernels overwrite R1 and R2; they form the Fock elements f(i,j),
// f(a,b), f(a,i) they read from the h blocks and <oo||oo>, <vo||vo>,
// <vo||oo> (one small pool block).
void gk_s_cc02_jacobian_transposed(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                                   const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                                   const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                                   const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv);
void gk_s_cc02_jacobian(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                        const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                        const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                        const double* Rvvvv, int32_t No, int32_t Nv);

// The orbital blocks hoo, hvo, hvv, <oo||oo>, <vo||oo>, <vo||vo>, <vv||oo>,
// <vv||vo> and (when formed) <vv||vv>, with the Fock elements foo, fvv, fvo
// of the products, in one pool block starting at hoo: the multiplier loop
// forms them once, as its orbitals do not change (the caller releases hoo).
struct Cc02Blocks {
  double *hoo, *hvo, *hvv, *oooo, *vooo, *vovo, *vvoo, *vvvo, *vvvv, *foo, *fvv, *fvo;
};
Cc02Blocks oo_sn_cc02_orbital_blocks(const double* H, const double* V, const double* C, int32_t N, int32_t No,
                                     bool with_vvvv);
// The product of oo_sn_cc02_jacobian_product on blocks already formed, the
// same bit for bit.
void oo_sn_cc02_jacobian_on_blocks(const Cc02Blocks& b, const double* T, double* R1, double* R2, const double* Z1,
                                   const double* Z2, int32_t No, int32_t Nv, int32_t flag);

// The density blocks of the multipliers Z1, Z2 (printed, each under its
// name), then H becomes the one-particle density Dnn over the basis
// functions (printed as "Dnn:") and V the two-particle array whose
// contraction with the integrals gives the two-electron part of the
// Lagrangian (the five blocks back-transformed, every index symmetry averaged).
void oo_sn_cc02_densities(double* H, double* V, const double* C, const double* T, const double* Z1,
                          const double* Z2, int32_t N, int32_t No);

void gk_s_cc02_energy_residuals(double* E0, double* E2, double* R1, double* R2, double* Foo, double* Fvv,
                                const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                                const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                                const double* T, int32_t No, int32_t Nv);
void gk_s_cc02_lambda_rhs(double* B1, double* B2, const double* hvo, const double* Rvooo, const double* Rvvoo,
                          const double* Rvvvo, const double* T, int32_t No, int32_t Nv);
// The derivatives of L = E0 + E2 + Z1.R1 + Z2.R2 (as the kernel above forms
// them) with respect to hoo, hvo, hvv and the five integral blocks, in their
// layouts: Pvooo element (a,j,i,l) at a + Nv (j + No (i + No l)) and so on.
void gk_s_cc02_densities(double* Doo, double* Dvo, double* Dvv, double* Poooo, double* Pvooo, double* Pvovo,
                         double* Pvvoo, double* Pvvvo, const double* T, const double* Z1, const double* Z2,
                         int32_t No, int32_t Nv);

}  // namespace kelvane
