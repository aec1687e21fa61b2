// The orthonormal two-block basis of the NDDO functions: the o functions are
// orthonormalised among themselves (symmetric S_oo^-1/2), the v functions are
// projected out of the o space, scaled to unit norm and then orthonormalised
// among themselves. Function order: o functions first (0..no-1), then the v
// functions (no..N-1), N = no + nv.
//
// S and every symmetric matrix are packed lower triangles (N(N+1)/2); C, dC
// and the weight Z are dense N x N row after row; row r of C holds the r-th
// orthonormal function over the model functions, C S C^T = 1:
//     C = | A  0 |   A = S_oo^-1/2,  P = -S_vo S_oo^-1,
//         | Q  X |   S' = S_vv - S_vo S_oo^-1 S_ov,  d_k = S'_kk^-1/2,
//                    X = (D S' D)^-1/2 D,  Q = X P.
// Matrix functions use the absolute values of the eigenvalues. Linearly
// dependent o functions and a v function inside the o space stop the run
// with a message.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoSpecies;

void nddo_orthonormal_basis(double* C, const double* S, int32_t no, int32_t nv);
void nddo_orthonormal_basis_packed(double* C, const double* S, int32_t no, int32_t nv);

// d_i = A_ii^-1/2; A_ij becomes A_ij d_i d_j (unit diagonal). n < 1: nothing.
void nddo_normalise_packed_matrix(double* A, double* d, int32_t n);
// The same with the change dA carried along (dd the change of d).
void nddo_normalise_packed_matrix_derivative(double* A, double* dA, double* d, double* dd, int32_t n);

// C and its change dC for the change dS of the overlap (packed).
void nddo_orthonormal_basis_derivative(double* C, double* dC, const double* S, const double* dS, int32_t no,
                                       int32_t nv);
// W (packed) with dL = sum_ij W_ij dS_ij for L = sum_ij Z_ij C_ij; Z_ov is not read.
void nddo_orthonormal_basis_gradient(double* W, const double* S, const double* Z, int32_t no, int32_t nv);

// Backward step of a column scaling A_ij d_j: g_j += A_ij M_ij, A_ij *= d_j,
// then g_j /= d_j.
void nddo_scale_columns_backward(double* A, const double* M, double* g, const double* d, int32_t n);
// Backward step of the normalisation: G (gradient with respect to D A D) becomes
// the gradient with respect to A; u gains the gradient with respect to d.
void nddo_normalise_packed_matrix_backward(double* G, const double* A, double* u, const double* d, int32_t n);

// Diagnostics: the analytic derivatives against central differences, printed.
void nddo_check_orthonormal_basis_derivative(const double* S, const double* dS, int32_t no, int32_t nv);
void nddo_check_orthonormal_basis_derivative_all(const double* S, int32_t no, int32_t nv);
void nddo_check_orthonormal_basis_gradient(double* S, const double* Z, int32_t no, int32_t nv);

// Guess orbitals over the per-element guess functions (the leading
// (l_g(Z)+1)^2 o functions of each atom) embedded into the o functions of
// all atoms, the atoms' further o functions as unit rows. `atoms` holds each
// atom's species. An atom with Lo < l_g(Z) or Z outside 0..102 stops the run.
int32_t nddo_guess_lmax(int32_t z);
void nddo_embed_guess_orbitals(double* C, const double* G, const NddoSpecies* const* atoms,
                               const int32_t* atomic_numbers, int32_t natom);

// out = in S^(1/2) (N = no + nv rows of N): orbitals over the model
// functions become orbitals over the symmetric orthonormal functions; out may
// be in.
void nddo_orbitals_to_symmetric_basis(double* out, const double* in, const double* S, int32_t no, int32_t nv);
// H' = C H C^T and P0 = 1/2 C S diag(occ) S C^T (packed; occ n values, zero
// where no occupation is given).
void nddo_transform_core_and_guess_density(double* H_out, double* P0, const double* S, const double* H,
                                           const double* occ, const double* C, int32_t n);
// Pao = C^T P C (packed; may be P), G = 2 P C H + 2 B A C S (dense n x n; A,
// B packed): the density carried back and the derivative with respect to C.
void nddo_basis_gradient_terms(double* Pao, const double* S, const double* H, double* G, const double* C,
                               const double* P, const double* B, const double* A, int32_t n);

}  // namespace kelvane
