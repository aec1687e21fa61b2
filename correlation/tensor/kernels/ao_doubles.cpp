// Doubles records carried between the virtual space and basis-function
// pairs (around the AO-direct ladder), and the ladder terms of the virtual
// columns of the orbital-shaped matrix W.  Block by block: the scratch does
// not grow with the number of pairs.
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/quarter_common.h"
#include "correlation/tensor/quarter.h"

namespace kelvane {

using namespace tensor;

namespace {

// Z's block (j, i) from X's block: to = true C1 X C2^T (overwrites), to =
// false Z += C1^T X C2 (reads Z).
void pairs(const char* X, const char* Z, const char* C1, const char* C2, int32_t N, int32_t Nc,
           int32_t No1, int32_t No2, int32_t Nv1, int32_t Nv2, bool to) {
  // X is the source and Z the result in both directions. Slice i of a record holds the No1 blocks
  // j one after another, so block (j, i) starts at j VV or j NN doubles inside its slice.
  const int64_t NN = int64_t{N} * N, VV = int64_t{Nv1} * Nv2, N1 = int64_t{N} * Nv1,
                N2 = int64_t{N} * Nv2;
  const int64_t SX = (to ? VV : NN) * No1, SZ = (to ? NN : VV) * No1;
  Scratch pool({N1, N2, NN, VV, N2});
  double* c1 = pool.take(N1);
  double* c2 = pool.take(N2);
  double* nn = pool.take(NN);
  double* vv = pool.take(VV);
  double* f = pool.take(N2);
  // The virtual columns come after the Nc + No1 columns before them; the second set has its own
  // offset because No2 may differ from No1.
  read_coefficients(C1, c1, N, Nc + No1, Nv1);
  read_coefficients(C2, c2, N, Nc + No2, Nv2);
  // Source and result are both distributed over i, so a node works through its own slices i =
  // node, node + nodes, ... and the blocks need no summing.
  for (int32_t i = node(); i < No2; i += nodes())
    for (int32_t j = 0; j < No1; ++j) {
      if (to) {
        read_part(X, vv, SX, i, j * VV, VV);
        gemm(c1, vv, f, N, Nv1, Nv2, 1, 1, 1, 1.0, 0.0);
        // f = C1 X is N x Nv2, and multiplying by the transposed C2 completes the N x N block.
        // With N = 10, Nv1 = 4 and Nv2 = 3 the shapes go 4 x 3, 10 x 3, 10 x 10.
        gemm(f, c2, nn, N, Nv2, N, 1, -1, 1, 1.0, 0.0);
        write_part(Z, nn, SZ, i, j * NN, NN);
      } else {
        read_part(X, nn, SX, i, j * NN, NN);
        // The back transformation adds to what Z already holds, so Z must exist with valid
        // contents; the forward direction writes its blocks without reading them.
        read_part(Z, vv, SZ, i, j * VV, VV);
        gemm(nn, c2, f, N, N, Nv2, 1, 1, 1, 1.0, 0.0);
        gemm(c1, f, vv, Nv1, N, Nv2, -1, 1, 1, 1.0, 1.0);
        write_part(Z, vv, SZ, i, j * VV, VV);
      }
    }
}

// The contraction onto the virtual columns of W1 (and W2 when mixed);
// `adapt` replaces each X block by 2X - X^T (closed shell).
void contract(const char* X, const char* A, const char* C1, const char* C2, const char* W1,
              const char* W2, double scale, int32_t N, int32_t Nc, int32_t No1, int32_t No2,
              int32_t Nv1, int32_t Nv2, bool mixed, bool adapt) {
  const int64_t NN = int64_t{N} * N, VV = int64_t{Nv1} * Nv2, N1 = int64_t{N} * Nv1,
                N2 = int64_t{N} * Nv2;
  // f serves both half products, N x Nv2 and then N x Nv1, hence the larger size. The last buffer
  // is empty when not mixed.
  Scratch pool({N1, N2, NN, VV, N1 > N2 ? N1 : N2, N1, mixed ? N2 : 0});
  double* c1 = pool.take(N1);
  double* c2 = pool.take(N2);
  double* a = pool.take(NN);
  double* x = pool.take(VV);
  double* f = pool.take(N1 > N2 ? N1 : N2);
  double* w1 = pool.take(N1);
  // When not mixed, w2 is the same buffer as w1, so both products below accumulate into W1 and W2
  // is neither read nor written.
  double* w2 = mixed ? pool.take(N2) : w1;
  read_coefficients(C1, c1, N, Nc + No1, Nv1);
  if (mixed) read_coefficients(C2, c2, N, Nc + No2, Nv2);
  else vec_copy(c2, c1, N2);
  // The old columns enter on the master alone and the others start from zero; the sum at the end
  // therefore counts them once.
  if (master()) {
    rec_read(W1, 8 * int64_t{N} * (Nc + No1), w1, 8 * N1);
    if (mixed) rec_read(W2, 8 * int64_t{N} * (Nc + No2), w2, 8 * N2);
  } else {
    vec_fill(w1, 0.0, N1);
    if (mixed) vec_fill(w2, 0.0, N2);
  }
  for (int32_t i = node(); i < No2; i += nodes())
    for (int32_t j = 0; j < No1; ++j) {
      read_part(A, a, NN * No1, i, j * NN, NN);
      read_part(X, x, VV * No1, i, j * VV, VV);
      // x is a private copy of the block, so the record X keeps its values. The transpose needs a
      // square block, which the closed-shell caller gives with Nv for both sizes.
      if (adapt) pre_op(x, Nv1, 2);
      // W1(mu,a) += scale (A C2_v)(mu,b) X(a,b); W2(mu,b) += scale (A^T C1_v)(mu,a) X(a,b).
      gemm(a, c2, f, N, N, Nv2, 1, 1, 1, 1.0, 0.0);
      gemm(f, x, w1, N, Nv2, Nv1, 1, -1, 1, scale, 1.0);
      gemm(a, c1, f, N, N, Nv1, -1, 1, 1, 1.0, 0.0);
      gemm(f, x, w2, N, Nv1, Nv2, 1, 1, 1, scale, 1.0);
    }
  // The occupied columns of W are left alone: what is read, summed and written back is the range
  // of N1 (or N2) doubles behind them.
  sum_onto(w1, N1, 0);
  if (mixed) sum_onto(w2, N2, 0);
  if (master()) {
    rec_write(W1, 8 * int64_t{N} * (Nc + No1), w1, 8 * N1);
    if (mixed) rec_write(W2, 8 * int64_t{N} * (Nc + No2), w2, 8 * N2);
  }
}

}  // namespace

void ten_transform_vvoo_to_ao(const char* X, const char* Z, const char* C, int32_t N, int32_t Nc,
                              int32_t No, int32_t Nv) {
  pairs(X, Z, C, C, N, Nc, No, No, Nv, Nv, true);
}

void ten_transform_vvoo_to_ao_open(const char* X, const char* Z, const char* C1, const char* C2,
                                   int32_t N, int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1,
                                   int32_t Nv2) {
  pairs(X, Z, C1, C2, N, Nc, No1, No2, Nv1, Nv2, true);
}

void ten_transform_vvoo_from_ao(const char* Z, const char* X, const char* C, int32_t N, int32_t Nc,
                                int32_t No, int32_t Nv) {
  // The result record is the second argument here but the third of the forward routine's call
  // chain is not affected: pairs takes the source first, so the names map to source X, result Z.
  pairs(X, Z, C, C, N, Nc, No, No, Nv, Nv, false);
}

void ten_transform_vvoo_from_ao_open(const char* Z, const char* X, const char* C1, const char* C2,
                                     int32_t N, int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1,
                                     int32_t Nv2) {
  pairs(X, Z, C1, C2, N, Nc, No1, No2, Nv1, Nv2, false);
}

void ten_contract_nnoo_vvoo_nv(const char* X, const char* A, const char* C, const char* W,
                               double scale, int32_t N, int32_t Nc, int32_t No, int32_t Nv) {
  // W is passed twice to fill the signature; with mixed false the second one is not touched.
  contract(X, A, C, C, W, W, scale, N, Nc, No, No, Nv, Nv, false, true);
}

void ten_contract_nnoo_vvoo_nv_open(const char* X, const char* A, const char* C1, const char* C2,
                                    const char* W1, const char* W2, double scale, int32_t N,
                                    int32_t Nc, int32_t No1, int32_t No2, int32_t Nv1, int32_t Nv2,
                                    int32_t mixed) {
  contract(X, A, C1, C2, W1, W2, scale, N, Nc, No1, No2, Nv1, Nv2, mixed != 0, false);
}

}  // namespace kelvane
