// Forward quarter-transformation kernels: one index of an integral record
// turned from basis functions to orbitals per call, the Fock blocks and
// orbital energies, and the 8-fold packing of small integral sets.
#include <cstdio>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/quarter_common.h"
#include "correlation/tensor/quarter.h"

namespace kelvane {

using namespace tensor;

namespace tensor {

// rec_read takes its offset and length in bytes, and the columns of C lie one after another: with
// N = 10, first = 3 and count = 4 the master reads 320 bytes from byte 240. The broadcast from
// node 0 is collective, so every node has to make this call with the same N and count.
void read_coefficients(const char* C, double* c, int32_t N, int32_t first, int32_t count) {
  const int64_t n = int64_t{N} * count;
  if (master()) rec_read(C, 8 * int64_t{N} * first, c, 8 * n);
  broadcast(c, n, 0);
}

}  // namespace tensor

// ------------------------------------------------------------ master only

void ten_transform_packed_matrix_index(const char* Z, const char* F, const char* C, int32_t N,
                                       int32_t first, int32_t count) {
  if (!master()) return;
  const int64_t P = packed_size(N), NC = int64_t{N} * count;
  Scratch pool({P, NC, NC});
  double* f = pool.take(P);
  double* c = pool.take(NC);
  double* z = pool.take(NC);
  read_all(F, f, P);
  // Read directly instead of through read_coefficients: the other nodes have already returned and
  // would not join its broadcast.
  rec_read(C, 8 * int64_t{N} * first, c, 8 * NC);
  // Code 0 takes f as a packed symmetric matrix, so F is never unpacked; z becomes the N x count
  // product F C.
  gemm(f, c, z, N, N, count, 0, 1, 1, 1.0, 0.0);
  write_all(Z, z, NC);
}

// Forms Z = C^T X on the master, turning the row index of the N x m matrix X. C is stored N x
// count, so code -1 transposes it and the result is count x m.
void ten_transform_matrix_row_index(const char* Z, const char* X, const char* C, int32_t N,
                                    int32_t first, int32_t count, int32_t m) {
  if (!master()) return;
  const int64_t NM = int64_t{N} * m, NC = int64_t{N} * count, CM = int64_t{count} * m;
  Scratch pool({NM, NC, CM});
  double* x = pool.take(NM);
  double* c = pool.take(NC);
  double* z = pool.take(CM);
  read_all(X, x, NM);
  rec_read(C, 8 * int64_t{N} * first, c, 8 * NC);
  gemm(c, x, z, count, N, m, -1, 1, 1, 1.0, 0.0);
  write_all(Z, z, CM);
}

void ten_extract_diagonal(const char* Z, const char* X, int32_t n) {
  if (!master()) return;
  const int64_t nn = int64_t{n} * n;
  Scratch pool({nn, n});
  double* x = pool.take(nn);
  double* z = pool.take(n);
  read_all(X, x, nn);
  // Diagonal elements lie n + 1 apart: for n = 4 they are elements 0, 5, 10 and 15.
  for (int32_t k = 0; k < n; ++k) z[k] = x[k * (int64_t{n} + 1)];
  write_all(Z, z, n);
}

// ------------------------------------------------------------ distributed


void ten_transform_packed_pair_index_general(const char* Z, const char* X, const char* C,
                                             int32_t N, int32_t first, int32_t b, int32_t count,
                                             int32_t d) {
  const int64_t P = packed_size(N), NC = int64_t{N} * count, Nb = int64_t{N} * b;
  each_slice(Z, X, C, N, first, count, d, P * b, Nb * count, NC, false,
             [&](const double* x, const double* c, double* z, double* t) {
               // Each packed block j gives an N x count product in t, whose columns are then
               // scattered so that the orbital p becomes the outermost index and j the middle one.
               // With N = 10 and b = 10, column p = 2 of block j = 3 lands at 2 * 100 + 30 = 230.
               for (int32_t j = 0; j < b; ++j) {
                 gemm(x + j * P, c, t, N, N, count, 0, 1, 1, 1.0, 0.0);
                 for (int32_t p = 0; p < count; ++p)
                   vec_copy(z + p * Nb + int64_t{N} * j, t + int64_t{N} * p, N);
               }
             });
}

void ten_transform_packed_pair_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t d) {
  ten_transform_packed_pair_index_general(Z, X, C, N, first, N, count, d);
}

void ten_transform_packed_pair_index_blockwise(const char* Z, const char* X, const char* C,
                                               int32_t N, int32_t first, int32_t count,
                                               int32_t b, int32_t d) {
  const int64_t P = packed_size(N), NC = int64_t{N} * count;
  // The block index j stays outermost here, so each product goes straight to its final place and
  // no staging is requested. The order of the result therefore differs from that of
  // ten_transform_packed_pair_index_general.
  each_slice(Z, X, C, N, first, count, d, P * b, NC * b, 0, false,
             [&](const double* x, const double* c, double* z, double*) {
               for (int32_t j = 0; j < b; ++j) gemm(x + j * P, c, z + j * NC, N, N, count, 0, 1, 1, 1.0, 0.0);
             });
}

void ten_transform_pair_record_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t d) {
  const int64_t P = packed_size(N);
  // The slice as one (pairs x l) matrix: one product per slice.
  each_slice(Z, X, C, N, first, count, d, P * N, P * count, 0, false,
             [&](const double* x, const double* c, double* z, double*) {
               // The pair count is narrowed to int32_t for gemm, which holds up to N = 65535
               // (2147450880 pairs).
               gemm(x, c, z, static_cast<int32_t>(P), N, count, 1, 1, 1, 1.0, 0.0);
             });
}

void ten_transform_block_second_index(const char* Z, const char* X, const char* C, int32_t N,
                                      int32_t first, int32_t count, int32_t b, int32_t d) {
  const int64_t NN = int64_t{N} * N, NC = int64_t{N} * count;
  each_slice(Z, X, C, N, first, count, d, NN * b, NC * b, 0, false,
             [&](const double* x, const double* c, double* z, double*) {
               // The blocks are full squares, not packed, hence code 1 for x; the sum runs over
               // the second index of the block.
               for (int32_t j = 0; j < b; ++j) gemm(x + j * NN, c, z + j * NC, N, N, count, 1, 1, 1, 1.0, 0.0);
             });
}

void ten_transform_block_first_index_antisym(const char* Z, const char* X, const char* C,
                                             int32_t N, int32_t first, int32_t count, int32_t m,
                                             int32_t b, int32_t d, int32_t mode) {
  // Checked before any record is touched: mode -1 subtracts from each count x m block its own
  // transpose, which needs square blocks.
  if (mode == -1 && count != m) {
    std::printf("\n ten_transform_block_first_index_antisym: antisymmetric blocks need as many "
                "orbitals as columns (count=%d, m=%d)\n",
                count, m);
    run_fatal_stop();
  }
  const int64_t NM = int64_t{N} * m, CM = int64_t{count} * m;
  // The slice as one (N x m b) matrix: one product per slice.
  each_slice(Z, X, C, N, first, count, d, NM * b, CM * b, 0, false,
             [&](const double* x, const double* c, double* z, double*) {
               gemm(c, x, z, count, N, m * b, -1, 1, 1, 1.0, 0.0);
               if (mode == -1)
                 for (int32_t j = 0; j < b; ++j) vec_add_transposed(z + j * CM, z + j * CM, 1.0, -1.0, m);
             });
}

void ten_transform_block_first_index(const char* Z, const char* X, const char* C, int32_t N,
                                     int32_t first, int32_t count, int32_t m, int32_t b,
                                     int32_t d) {
  // Mode 0 skips the antisymmetrization, so count and m may differ.
  ten_transform_block_first_index_antisym(Z, X, C, N, first, count, m, b, d, 0);
}

void ten_subtract_block_first_index_transposed(const char* Z, const char* X, const char* C,
                                               int32_t N, int32_t first, int32_t n, int32_t m,
                                               int32_t b, int32_t d) {
  const int64_t Nn = int64_t{N} * n, nm = int64_t{n} * m;
  // The orbital count passed on is m, the columns of C. The old slice of Z must be read first
  // because gemm keeps it with factor 1.0 and subtracts from it: Z(q,p) -= sum_r C(r,p) X(r,q).
  each_slice(Z, X, C, N, first, m, d, Nn * b, nm * b, 0, true,
             [&](const double* x, const double* c, double* z, double*) {
               // Z block as an m x n row-major matrix: (p,q) at p n + q.
               for (int32_t j = 0; j < b; ++j) gemm(c, x + j * Nn, z + j * nm, m, N, n, -1, 1, -1, -1.0, 1.0);
             });
}

// ------------------------------------------------------------ packing

void ten_pack_integrals_8fold(const char* Z, const char* X, int32_t n) {
  const int64_t P = packed_size(n), M = P * (P + 1) / 2, n3 = int64_t{n} * n * n;
  Scratch pool({M, n3});
  double* a = pool.take(M);
  double* s = pool.take(n3);
  // An element is filled only by the node that owns its slice i and stays zero on the others, so
  // the sum onto the master assembles the array without counting anything twice.
  vec_fill(a, 0.0, M);
  for (int32_t i = node(); i < n; i += nodes()) {
    read_slice(X, s, n3, i);
    for (int32_t j = 0; j <= i; ++j) {
      const int64_t ij = int64_t{i} * (i + 1) / 2 + j;
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= k; ++l) {
          const int64_t kl = int64_t{k} * (k + 1) / 2 + l;
          // The test matters only for k = i, where l may exceed j. For i = 2, j = 0 the pair is ij
          // = 3: kl = 1 is stored at 3 * 4 / 2 + 1 = 7, while k = 2, l = 1 gives kl = 4 and is
          // left to the pair with j = 1.
          if (kl <= ij) a[ij * (ij + 1) / 2 + kl] = s[l + int64_t{n} * j + int64_t{n} * n * k];
        }
    }
  }
  sum_onto(a, M, 0);
  if (master()) write_all(Z, a, M);
}

void ten_unpack_integrals_8fold(const char* X, const char* Z, int32_t n) {
  const int64_t P = packed_size(n), M = P * (P + 1) / 2, n3 = int64_t{n} * n * n;
  Scratch pool({M, n3});
  double* a = pool.take(M);
  double* s = pool.take(n3);
  if (master()) read_all(X, a, M);
  broadcast(a, M, 0);
  // Orders its arguments, so all index permutations reach the same stored element: pair(1, 3) and
  // pair(3, 1) are both 7. It serves for the index pairs and again for the pair of pairs.
  auto pair = [](int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; };
  for (int32_t i = node(); i < n; i += nodes()) {
    for (int32_t k = 0; k < n; ++k)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t l = 0; l < n; ++l)
          s[l + int64_t{n} * j + int64_t{n} * n * k] = a[pair(pair(i, j), pair(k, l))];
    write_slice(Z, s, n3, i);
  }
}

// Copies the first r + 1 elements of each run of n, for n = 3 and r = 2 three doubles from offset
// 6 to offset 3. The other triangle is ignored, so X has to be symmetric for nothing to be lost.
void ten_pack_lower_triangle(const char* Z, const char* X, int32_t n) {
  if (!master()) return;
  const int64_t nn = int64_t{n} * n, P = packed_size(n);
  Scratch pool({nn, P});
  double* x = pool.take(nn);
  double* z = pool.take(P);
  read_all(X, x, nn);
  for (int32_t r = 0; r < n; ++r) vec_copy(z + int64_t{r} * (r + 1) / 2, x + int64_t{r} * n, r + 1);
  write_all(Z, z, P);
}

// The packed record is the first argument, as in ten_pack_lower_triangle, but here it is the
// input. Each value is written to both mirrored places.
void ten_unpack_lower_triangle(const char* X, const char* Z, int32_t n) {
  if (!master()) return;
  const int64_t nn = int64_t{n} * n, P = packed_size(n);
  Scratch pool({nn, P});
  double* x = pool.take(nn);
  double* z = pool.take(P);
  read_all(X, x, P);
  for (int32_t r = 0; r < n; ++r)
    for (int32_t s = 0; s <= r; ++s) {
      const double v = x[int64_t{r} * (r + 1) / 2 + s];
      z[int64_t{r} * n + s] = v;
      z[int64_t{s} * n + r] = v;
    }
  write_all(Z, z, nn);
}

}  // namespace kelvane
