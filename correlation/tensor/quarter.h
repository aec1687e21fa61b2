// Quarter-transformation kernels: one index of a four-index integral
// transformation per call, forward (AO to MO), backward (densities to the
// AO side) and the coefficient derivatives of the forward steps (orbital
// gradient contractions).
//
// Records: (a, b, c, d) names a distributed record of a x b blocks (b =
// packed: the lower triangle of a symmetric N x N matrix, element (mu,nu),
// nu <= mu, at mu(mu+1)/2 + nu), c blocks per outer index and d outer
// indices; X[i][k] is block k of outer index i, blocks column-major.  The
// coefficient record C holds C(mu,p) at p N + mu; a kernel takes its columns
// first .. first+count-1.  Gradient targets Y are N x M like C and only the
// kernel's column block changes.  Every kernel is collective; the
// master-only ones return at once on the other nodes.
#pragma once

#include <cstdint>

namespace kelvane {

// ======================= forward, master only
// Z (N x count) = F C_b, F packed symmetric.
void ten_transform_packed_matrix_index(const char* Z, const char* F, const char* C, int32_t N,
                                       int32_t first, int32_t count);
// Z (count x m) = C_b^T X, X an N x m matrix.
void ten_transform_matrix_row_index(const char* Z, const char* X, const char* C, int32_t N,
                                    int32_t first, int32_t count, int32_t m);
// Z[k] = X(k,k) of an n x n matrix.
void ten_extract_diagonal(const char* Z, const char* X, int32_t n);

// ======================= forward, distributed
// (N,packed,N,d) -> (N,N,count,d): Z[i][p](mu,l) = sum_nu X[i][l](mu nu) C(nu,first+p).
void ten_transform_packed_pair_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t d);
// (N,packed,b,d) -> (N,b,count,d): Z[i][p](mu,j) = sum_nu X[i][j](mu nu) C(nu,first+p).
void ten_transform_packed_pair_index_general(const char* Z, const char* X, const char* C,
                                             int32_t N, int32_t first, int32_t b, int32_t count,
                                             int32_t d);
// (N,packed,b,d) -> (N,count,b,d): Z[i][j](mu,p) = sum_nu X[i][j](mu nu) C(nu,first+p).
void ten_transform_packed_pair_index_blockwise(const char* Z, const char* X, const char* C,
                                               int32_t N, int32_t first, int32_t count,
                                               int32_t b, int32_t d);
// (N,packed,N,d) -> (N,packed,count,d): Z[i][p](mu nu) = sum_l X[i][l](mu nu) C(l,first+p).
void ten_transform_pair_record_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t d);
// (N,N,b,d) -> (N,count,b,d): Z[i][j](mu,p) = sum_l X[i][j](mu,l) C(l,first+p).
void ten_transform_block_second_index(const char* Z, const char* X, const char* C, int32_t N,
                                      int32_t first, int32_t count, int32_t b, int32_t d);
// (N,m,b,d) -> (count,m,b,d): Z[i][j](p,q) = sum_mu C(mu,first+p) X[i][j](mu,q).
void ten_transform_block_first_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t m, int32_t b,
                                     int32_t d);
// As ten_transform_block_first_index; mode -1 replaces every result block by
// Z - Z^T (count must equal m: otherwise the run stops with a message before
// any record is touched).
void ten_transform_block_first_index_antisym(const char* Z, const char* X, const char* C,
                                             int32_t N, int32_t first, int32_t count, int32_t m,
                                             int32_t b, int32_t d, int32_t mode);
// X (N,n,b,d), Z (n,m,b,d) updated: Z[i][j](q,p) -= sum_mu X[i][j](mu,q) C(mu,first+p),
// p < m.
void ten_subtract_block_first_index_transposed(const char* Z, const char* X, const char* C,
                                               int32_t N, int32_t first, int32_t n, int32_t m,
                                               int32_t b, int32_t d);

// ======================= integral packing
// Distributed (n,n,n,n) record X, element (l,j) of block k of outer index i
// = (ij|kl)  <->  replicated 8-fold packed array Z of P(P+1)/2 doubles,
// P = n(n+1)/2, (IJ|KL) for IJ >= KL at IJ(IJ+1)/2 + KL.
void ten_pack_integrals_8fold(const char* Z, const char* X, int32_t n);
void ten_unpack_integrals_8fold(const char* X, const char* Z, int32_t n);
// Master only: Z packed = the entries (r,s), s <= r, of the dense row-major
// n x n matrix X; and back to the full symmetric dense matrix.
void ten_pack_lower_triangle(const char* Z, const char* X, int32_t n);
void ten_unpack_lower_triangle(const char* X, const char* Z, int32_t n);

// ======================= coefficient derivatives (Y accumulates)
// Each is the derivative of sum G . F(H) with respect to the coefficient
// block of the forward kernel F named beside it.
// F = ten_transform_block_first_index: Y(mu,first+p) += sum H[i][j](mu,q) G[i][j](p,q).
void ten_gradient_block_first_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t m, int32_t b, int32_t d);
// F = ten_subtract_block_first_index_transposed (G (n,m,b,d), H (N,n,b,d)):
// Y(mu,first+p) -= sum H[i][j](mu,q) G[i][j](q,p), p < m.
void ten_gradient_block_first_index_transposed(const char* G, const char* H, const char* Y,
                                               int32_t N, int32_t first, int32_t n, int32_t m,
                                               int32_t b, int32_t d);
// F = ten_transform_block_second_index: Y(l,first+p) += sum H[i][j](mu,l) G[i][j](mu,p).
void ten_gradient_block_second_index(const char* G, const char* H, const char* Y, int32_t N,
                                     int32_t first, int32_t n, int32_t b, int32_t d);
// F = ten_transform_packed_pair_index_blockwise: Y(mu,first+p) += sum H[i][j](mu nu) G[i][j](nu,p).
void ten_gradient_packed_pair_index_blockwise(const char* G, const char* H, const char* Y,
                                              int32_t N, int32_t first, int32_t n, int32_t b,
                                              int32_t d);
// F = ten_transform_packed_pair_index_general (G (N,b,n,d)):
// Y(mu,first+p) += sum H[i][j](mu nu) G[i][p](nu,j).
void ten_gradient_packed_pair_index_general(const char* G, const char* H, const char* Y,
                                            int32_t N, int32_t first, int32_t b, int32_t n,
                                            int32_t d);
void ten_gradient_packed_pair_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t d);
// F = ten_transform_pair_record_index: Y(l,first+p) += sum H[i][l](mu nu) G[i][p](mu nu)
// over all ordered pairs (mu,nu).
void ten_gradient_pair_record_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t d);

// ======================= back-transformations (adjoints in the data)
// acc 0 overwrites the target slices without reading them, otherwise adds.
// H[i][j](mu,q) = beta H + sum_p C(mu,first+p) G[i][j](p,q).
void ten_backtransform_block_first_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t m, int32_t b,
                                         int32_t d, int32_t acc);
// G (n,m,b,d), H (N,n,b,d): H[i][j](mu,q) -= sum_p C(mu,first+p) G[i][j](q,p), p < m.
void ten_backsubtract_block_first_index_transposed(const char* G, const char* H, const char* C,
                                                   int32_t N, int32_t first, int32_t n,
                                                   int32_t m, int32_t b, int32_t d);
// H[i][j](mu,l) = beta H + sum_p G[i][j](mu,p) C(l,first+p).
void ten_backtransform_block_second_index(const char* G, const char* H, const char* C, int32_t N,
                                          int32_t first, int32_t n, int32_t b, int32_t d,
                                          int32_t acc);
// H[i][j] (packed) = beta H + (C_b G[i][j]^T + G[i][j] C_b^T) / 2.
void ten_backtransform_packed_pair_index_blockwise(const char* G, const char* H, const char* C,
                                                   int32_t N, int32_t first, int32_t n,
                                                   int32_t b, int32_t d, int32_t acc);
// H[i][j] (packed) = beta H + (T_j C_b^T + C_b T_j^T) / 2, T_j(mu,p) = G[i][p](mu,j).
void ten_backtransform_packed_pair_index_general(const char* G, const char* H, const char* C,
                                                 int32_t N, int32_t first, int32_t b, int32_t n,
                                                 int32_t d, int32_t acc);
void ten_backtransform_packed_pair_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t d, int32_t acc);
// H[i][l](mu nu) = beta H + sum_p G[i][p](mu nu) C(l,first+p).
void ten_backtransform_pair_record_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t d, int32_t acc);

// ======================= one-particle blocks, master only
// Columns first .. first+n-1 of the m-row matrix Z := alpha X D (X m x n, D n x n).
void ten_multiply_into_columns(const char* Z, const char* X, const char* D, double alpha,
                               int32_t m, int32_t first, int32_t n);
// Packed Z := beta Z + alpha/2 (C1 D C2^T + C2 D^T C1^T), C1 the m columns of
// C from first1, C2 the n columns from first2, D m x n; beta 0 never reads Z.
void ten_backtransform_matrix_block(const char* Z, const char* C, const char* D, double alpha,
                                    double beta, int32_t N, int32_t first1, int32_t first2,
                                    int32_t m, int32_t n);

// ======================= doubles records to and from basis-function pairs
// X (Nv1,Nv2,No1,No2) and the pair record (N,N,No1,No2), distributed alike;
// C1_v, C2_v the virtual columns of C1 from Nc+No1 and of C2 from Nc+No2.
// Z(mu,nu,j,i) = sum_ab C1(mu,a) X(a,b,j,i) C2(nu,b), Z overwritten.
void ten_transform_vvoo_to_ao(const char* X, const char* Z, const char* C, int32_t N, int32_t Nc,
                              int32_t No, int32_t Nv);
void ten_transform_vvoo_to_ao_open(const char* X, const char* Z, const char* C1, const char* C2,
                                   int32_t N, int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1,
                                   int32_t Nv2);
// Z(a,b,j,i) += sum_mu,nu C1(mu,a) X(mu,nu,j,i) C2(nu,b).
void ten_transform_vvoo_from_ao(const char* Z, const char* X, const char* C, int32_t N, int32_t Nc,
                                int32_t No, int32_t Nv);
void ten_transform_vvoo_from_ao_open(const char* Z, const char* X, const char* C1, const char* C2,
                                     int32_t N, int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1,
                                     int32_t Nv2);
// The virtual columns of W (N x N, replicated):
// W(mu,a) += scale sum_ji sum_b [(A_ji C_v)(mu,b) X~(a,b,j,i) + (A_ji^T C_v)(mu,b) X~(b,a,j,i)],
// X~ = 2X - X^T per block.
void ten_contract_nnoo_vvoo_nv(const char* X, const char* A, const char* C, const char* W,
                               double scale, int32_t N, int32_t Nc, int32_t No, int32_t Nv);
// W1(mu,a) += scale sum (A_ji C2_v)(mu,b) X(a,b,j,i); W2(mu,b) += scale sum
// (A_ji^T C1_v)(mu,a) X(a,b,j,i); mixed 0 (a same-spin block, C1 = C2, W1 =
// W2 passed twice): both terms into W1, W2 untouched.
void ten_contract_nnoo_vvoo_nv_open(const char* X, const char* A, const char* C1, const char* C2,
                                    const char* W1, const char* W2, double scale, int32_t N,
                                    int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1, int32_t Nv2,
                                    int32_t mixed);

}  // namespace kelvane
