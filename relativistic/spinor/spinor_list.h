// Streaming operations on the stored spinor integral list of a node (record
// "Vnnnn", the layout of four_component_store.h): the two-electron matrix
// G[X] = J[X] - K[X] of a Hermitian matrix, the separable two-particle
// density written over the integral values, the transformation of the last
// index with the active occupied spinors into "Rnnno", and the back
// transformation of "Rnnno" added to the values.
//
// Conventions: complex numbers are (real, imaginary) pairs of doubles;
// Hermitian matrices are packed (upper triangle column by column, element
// (i, j), i <= j, at j(j+1)/2 + i); spinor sets hold spinor after spinor,
// C(mu, o) at o n + mu. A position (i, j, k, l) of a block holds w1 = (ij|kl)
// and w2 = (ji|kl) (times the weights of coinciding shells), and stands for
// the eight index orders of (pq|rs) = (rs|pq) = conj((qp|sr)).
//
// "Rnnno": the active occupied spinors o (counted from the first after the
// core) belong to node o mod nodes; each owned spinor has n matrices of
// n x n complex numbers (column by column), matrix (o, r) at complex element
// ((o div nodes) n + r) n^2, element (p, q) = (pq|r o) = sum_s (pq|rs) C(s, o).
//
// Every function is collective: every node calls it in the same order.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// The head of a node's list.
struct SpinorListHead {
  int64_t blocks = 0, values = 0;
  int32_t largest = 0, nsh = 0;
  std::vector<int32_t> bounds;  // nsh + 1 spinor-function offsets
  int64_t data_offset = 0;      // byte offset of the first block
  int32_t n() const { return bounds.empty() ? 0 : bounds.back(); }
};
SpinorListHead dc_read_list_head(const char* list);

// Block kernels (one call per block; ni .. nl the shell sizes, bi .. bl
// their first functions, v the 2 ni nj nk nl complex values, n the order).
// A (row-major, A(r, c) at r n + c) += the Coulomb-minus-exchange terms of
// the block with X (column-major, Hermitian, both triangles).
void dc_block_two_electron_kernel(const double* v, const double* X, double* A, int32_t n, int32_t bi, int32_t bj,
                                  int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk, int32_t nl);
// v := the separable two-particle density of D1 and D2 (column-major).
void dc_block_pair_density_kernel(double* v, const double* D1, const double* D2, int32_t n, int32_t bi, int32_t bj,
                                  int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk, int32_t nl);
// P += the block times the batch coefficients Ct. Both hold runs of nb
// complex numbers with split parts, nb real parts then nb imaginary parts:
// P(p, q, r; o) in the run of position (r n + q) n + p, C(s, o) in run s.
void dc_block_half_transform_kernel(const double* v, const double* Ct, double* P, int32_t n, int32_t nb, int32_t bi,
                                    int32_t bj, int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk, int32_t nl);
// v += the adjoint of the half transformation applied to U (layout of P).
void dc_block_back_transform_kernel(double* v, const double* Ct, const double* U, int32_t n, int32_t nb, int32_t bi,
                                    int32_t bj, int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk,
                                    int32_t nl);

// G (packed record `output`, master) = G[X], X the packed record `input`
// (read on the master).
void dc_build_two_electron_matrix(const char* output, const char* input, const char* list);
// Every value of the node's list := the separable density of D1 and D2.
void dc_list_separable_pair_density(const char* d1, const char* d2, const char* list);
// Creates and fills "Rnnno" (`output`) from the No active occupied spinors
// after the first nc of `spinors`. Stops with a message when the record store
// of a node cannot hold its share.
void dc_transform_last_index(const char* output, const char* list, const char* spinors, int32_t nc, int32_t no);
// Adds the back transformation of "Rnnno" to the values of the list.
void dc_back_transform_pair_density(const char* rnnno, const char* list, const char* spinors, int32_t nc, int32_t no);

// Owned spinors and bytes of "Rnnno" on node `node` (64-bit).
int64_t dc_owned_spinors(int32_t no, int32_t node, int32_t nodes);
int64_t dc_rnnno_bytes(int32_t n, int32_t no, int32_t node, int32_t nodes);

}  // namespace kelvane
