// Spinor coupling tables and the sparse complex matrix products of the
// spinor transforms.
//
// A shell of angular momentum l (k = 2l + 1 real solid harmonics S_m, the
// component order of the spherical tables: 0 for m = 0, 2|m| - 1 the cosine
// and 2|m| the sine type) carries 2k two-component spinor functions: rows
// 0 .. 2l - 1 have j = l - 1/2, rows 2l .. 4l + 1 have j = l + 1/2; within a
// j block the pair of mu = |m_j| stands at 2(mu - 1/2) (+mu) and one row
// below (-mu). With Y+-_0 = S_0, Y+-_m = (S_(2m-1) +- i S_(2m)) / sqrt 2 and
// a(mu) = sqrt((k + 2mu) / 2k), b(mu) = sqrt((k - 2mu) / 2k):
//   j = l + 1/2, +mu:  alpha a Y+_(mu-1/2),   beta b Y+_(mu+1/2)
//   j = l + 1/2, -mu:  alpha -b Y-_(mu+1/2),  beta a Y-_(mu-1/2)
//   j = l - 1/2, +mu:  alpha -b Y+_(mu-1/2),  beta a Y+_(mu+1/2)
//   j = l - 1/2, -mu:  alpha a Y-_(mu+1/2),   beta b Y-_(mu-1/2)
// C_sigma(l) (2k rows, k columns, row-major complex, pairs of doubles real
// part first) holds the coefficient of S_m sigma in spinor function s.
#pragma once

#include <cstdint>

namespace kelvane {

// Addresses of C_alpha(l) and C_beta(l), l = 0 .. 9, in a process-wide table
// built at the first call (read only).
void prim_spinor_coupling_tables(const double** c_alpha, const double** c_beta, int32_t l);

// Complex products C = beta C + alpha (product); beta = 0 clears C first.
// alpha is one complex number (two doubles). Zero complex elements of the
// named operand are skipped. Row-major; A^H the conjugate transpose.
// C (M x N) = beta C + alpha A (M x K) R (K x N), R real; skips zeros of A.
void prim_cmat_mul_complex_real(const double* R, const double* A, double* C, int32_t N, int32_t K, int32_t M,
                                const double* alpha, double beta);
// C (m x n) = beta C + alpha B (m x s) A^H, A of n x s; skips zeros of A.
void prim_cmat_mul_conj_complex(const double* A, const double* B, double* C, int32_t n, int32_t s, int32_t m,
                                const double* alpha, double beta);
// C (m x n) = beta C + alpha B (m x s) A (s x n); skips zeros of A.
void prim_cmat_mul_complex_complex(const double* A, const double* B, double* C, int32_t n, int32_t s, int32_t m,
                                   const double* alpha, double beta);
// C (s x n, real) = beta C + Re(alpha B^H A), A of m x n, B of m x s; skips zeros of B.
void prim_cmat_mul_real_result(const double* A, const double* B, double* C, int32_t n, int32_t m, int32_t s,
                               const double* alpha, double beta);
// C (s x n) = beta C + alpha B^H A, A of m x n, B of m x s; skips zeros of B.
void prim_cmat_mul_complex_result(const double* A, const double* B, double* C, int32_t n, int32_t m, int32_t s,
                                  const double* alpha, double beta);

}  // namespace kelvane
