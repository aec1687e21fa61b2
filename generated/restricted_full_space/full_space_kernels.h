// Dense kernels of the full-space orbital-optimised methods: Coulomb and
// exchange builds from a density, their pair densities, two- and four-index
// transformations from the basis-function space to orbital blocks, and the
// adjoint of each, plus the plane rotations that apply an orbital step.
//
// Square matrices are N x N row-major, element (p, q) at p N + q. An orbital
// set is a run of coefficient rows of N doubles. The full four-index array
// holds V[p + N q + N^2 r + N^3 s] = (pq|rs) with all eight symmetric copies
// stored; a four-index orbital block over sets of n1, n2, n3, n4 orbitals
// holds element (p, q, r, s) at p + n1 (q + n2 (r + n3 s)). Offsets are formed
// in 64 bits; counts are 32-bit. Output arrays are accumulated into unless
// stated.
//
// Four-index flags: bit value 1 antisymmetrises, bit value 2 selects Mulliken
// order:
//   0  <pq|rs> = (pr|qs)        1  <pq|rs> - <qp|rs>
//   2  (pq|rs)                  3  (pq|rs) - (rq|ps)
#pragma once

#include <cstdint>

namespace kelvane {

// F(i,j) += s J(D)(i,j), J(D)(i,j) = sum_kl D(k,l) (ij|kl).
void oo_build_coulomb(double* F, const double* D, const double* V, double s, int32_t N);
// F(i,j) -= s K(D)(i,j), K(D)(i,j) = sum_kl D(k,l) (ik|lj).
void oo_build_exchange(double* F, const double* D, const double* V, double s, int32_t N);
// The densities whose contraction with V is s dot(A, J(B)) and -s dot(A, K(B)).
void oo_add_coulomb_pair_density(const double* A, const double* B, double* P, double s, int32_t N);
void oo_add_exchange_pair_density(const double* A, const double* B, double* P, double s, int32_t N);

// out (count x b) = C X B^T, added to out when `accumulate` is nonzero.
// X is a x a; B holds b rows and C count rows of a doubles.
void oo_transform_two_index(double* out, const double* X, const double* B, const double* C, int32_t a,
                            int32_t b, int32_t count, int32_t accumulate);
// M (a x a) += C^T G B, then M is made symmetric (off-diagonal pairs averaged).
void oo_symmetric_product(const double* G, double* M, const double* B, const double* C, int32_t a, int32_t b,
                          int32_t count);
// dB (c x b) += G^T C X and dC (count x b) += G B X^T: the derivatives of
// dot(G, C X B^T) with respect to B and C.
void oo_build_two_index_gradient(const double* G, const double* X, const double* B, const double* C, double* dB,
                                 double* dC, int32_t b, int32_t c, int32_t count);

// out = C1 C2 C3 C4 contracted with the flag-selected integrand of V.
// Takes one pool block of oo_four_index_scratch(...) doubles.
void oo_transform_four_index(double* out, const double* V, const double* C1, const double* C2, const double* C3,
                             const double* C4, int32_t N, int32_t size1, int32_t size2, int32_t size3,
                             int32_t size4, int32_t flags, int32_t accumulate);
// V += the adjoint of the transformation applied to the block, then every
// element of V is replaced by the mean over its eight index symmetries.
void oo_backtransform_four_index(const double* block, double* V, const double* C1, const double* C2,
                                 const double* C3, const double* C4, int32_t N, int32_t size1, int32_t size2,
                                 int32_t size3, int32_t size4, int32_t flags);
// dCk (sizek x N) += d dot(G, transformed block) / dCk for k = 1..4.
void oo_build_four_index_gradient(const double* G, const double* V, const double* C1, const double* C2,
                                  const double* C3, const double* C4, double* dC1, double* dC2, double* dC3,
                                  double* dC4, int32_t N, int32_t size1, int32_t size2, int32_t size3,
                                  int32_t size4, int32_t flags);

// Pool doubles the four-index kernels take (kind 0 forward, 1 adjoint,
// 2 gradient) for these sizes and flags.
int64_t oo_four_index_scratch(int32_t kind, int32_t N, int32_t size1, int32_t size2, int32_t size3, int32_t size4,
                              int32_t flags);

// For i < m (outer) and j < n (inner), with t = K[i n + j], rotates row i of
// C1 and row j of C2 (rows of `length`): c1 <- cos t c1 + sin t c2,
// c2 <- cos t c2 - sin t c1, one rotation after another.
void oo_rotate_orbital_pairs(double* C1, double* C2, const double* K, int32_t length, int32_t m, int32_t n);

}  // namespace kelvane
