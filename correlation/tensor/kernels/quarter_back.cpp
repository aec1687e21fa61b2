// Backward quarter-transformation kernels: density pieces carried one index
// back towards the basis functions (the adjoints of the forward kernels in
// their data), the coefficient derivatives of the forward kernels (orbital
// gradient contractions) and the one-particle blocks.
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/quarter_common.h"
#include "correlation/tensor/quarter.h"

namespace kelvane {

using namespace tensor;

// ------------------------------------------------------------ gradients

namespace {

// The common frame of the gradient kernels: the Y column block (N x n) on
// the master, zeros elsewhere; each owned pair of G and H slices added by
// `step`; the partial blocks summed onto the master, which writes them.
template <class Step>
void gradient(const char* G, const char* H, const char* Y, int32_t N, int32_t first, int32_t n,
              int32_t d, int64_t SG, int64_t SH, int64_t stage, Step step) {
  // Sizes count doubles, while rec_read and rec_write below take byte offsets and lengths, hence
  // the factors of 8. The widening to int64_t comes before the product so that N n is formed in 64
  // bits.
  const int64_t Nn = int64_t{N} * n;
  Scratch pool({Nn, SG, SH, stage});
  double* y = pool.take(Nn);
  double* g = pool.take(SG);
  double* h = pool.take(SH);
  double* t = pool.take(stage);
  // Y's old values must enter the sum below exactly once. If three nodes each read them, the
  // result would hold 3 Y plus the contributions.
  if (master()) rec_read(Y, 8 * int64_t{N} * first, y, 8 * Nn);
  else vec_fill(y, 0.0, Nn);
  // Slices are dealt round-robin: with 3 nodes and d = 7, node 1 takes slices 1 and 4. A node
  // whose number is d or more does no step but still reaches sum_onto with its zeros.
  for (int32_t i = node(); i < d; i += nodes()) {
    read_slice(G, g, SG, i);
    read_slice(H, h, SH, i);
    // The step must add to y, never overwrite it, since y gathers all slices of this node. It may
    // change g, which is read afresh for the next slice.
    step(g, h, y, t);
  }
  sum_onto(y, Nn, 0);
  // Only columns first to first + n - 1 are rewritten; the rest of the record stays as it was.
  if (master()) rec_write(Y, 8 * int64_t{N} * first, y, 8 * Nn);
}

// T(nu,p) = G[p](nu,j) of a slice of n blocks of N x b.
void gather_column(double* t, const double* g, int32_t N, int32_t b, int32_t n, int32_t j) {
  const int64_t Nb = int64_t{N} * b;
  // Column j of each block lies N b doubles after column j of the block before, so the columns are
  // copied together to give gemm a dense N x n operand.
  for (int32_t p = 0; p < n; ++p) vec_copy(t + int64_t{N} * p, g + p * Nb + int64_t{N} * j, N);
}


// The packed-pair back steps form H = beta H + (C T^T + T C^T) / 2 as ONE
// product of depth 2n over u = [C | T | C] (three N x n blocks): A = [C | T]
// and B^T = [T | C], so the packed triangle is read and written once per
// block instead of twice.  symmetric_pair_frame puts C in place once per
// slice; the caller writes T into u + N n before each product.
void symmetric_pair_frame(double* u, const double* c, int32_t N, int32_t n) {
  const int64_t Nn = int64_t{N} * n;
  // C stands at both ends so that the two overlapping windows, starting at u and at u + N n, each
  // span 2n columns without T being stored twice.
  vec_copy(u, c, Nn);
  vec_copy(u + 2 * Nn, c, Nn);
}
// Expects the middle block of u to hold the current T. The result code 0 stores h as a packed
// triangle, which is enough because C T^T + T C^T is symmetric; the 0.5 makes it the symmetric
// part of T C^T.
void symmetric_pair_product(const double* u, double* h, int32_t N, int32_t n, double beta) {
  gemm(u, u + int64_t{N} * n, h, N, 2 * n, N, 1, -1, 0, 0.5, beta);
}
}  // namespace

void ten_gradient_block_first_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t m, int32_t b, int32_t d) {
  const int64_t nm = int64_t{n} * m, Nm = int64_t{N} * m;
  // The slices as (N x m b) and (n x m b) matrices: one product per slice.
  gradient(G, H, Y, N, first, n, d, nm * b, Nm * b, 0,
           [&](const double* g, const double* h, double* y, double*) {
             // Y(mu,p) += sum over the m b remaining indices of H(mu,.) G(p,.). The blocks are
             // contiguous, so no loop over b is needed.
             gemm(h, g, y, N, m * b, n, 1, -1, 1, 1.0, 1.0);
           });
}

// Here the transformed index is the second one of each G block, so the Y block has m columns, and
// m takes the place of n in the call to gradient. The minus sign matches
// ten_backsubtract_block_first_index_transposed, which subtracts its product.
void ten_gradient_block_first_index_transposed(const char* G, const char* H, const char* Y,
                                               int32_t N, int32_t first, int32_t n, int32_t m,
                                               int32_t b, int32_t d) {
  const int64_t nm = int64_t{n} * m, Nn = int64_t{N} * n;
  gradient(G, H, Y, N, first, m, d, nm * b, Nn * b, 0,
           [&](const double* g, const double* h, double* y, double*) {
             for (int32_t j = 0; j < b; ++j) gemm(h + j * Nn, g + j * nm, y, N, n, m, 1, 1, 1, -1.0, 1.0);
           });
}

void ten_gradient_block_second_index(const char* G, const char* H, const char* Y, int32_t N,
                                     int32_t first, int32_t n, int32_t b, int32_t d) {
  const int64_t Nn = int64_t{N} * n, NN = int64_t{N} * N;
  gradient(G, H, Y, N, first, n, d, Nn * b, NN * b, 0,
           [&](const double* g, const double* h, double* y, double*) {
             // H is transposed because the sum runs over the first index of its N x N block,
             // leaving the second as the row of Y: Y(nu,p) += sum_mu H(mu,nu) G(mu,p).
             for (int32_t j = 0; j < b; ++j) gemm(h + j * NN, g + j * Nn, y, N, N, n, -1, 1, 1, 1.0, 1.0);
           });
}

void ten_gradient_packed_pair_index_blockwise(const char* G, const char* H, const char* Y,
                                              int32_t N, int32_t first, int32_t n, int32_t b,
                                              int32_t d) {
  const int64_t Nn = int64_t{N} * n, P = packed_size(N);
  gradient(G, H, Y, N, first, n, d, Nn * b, P * b, 0,
           [&](const double* g, const double* h, double* y, double*) {
             // Code 0 marks H as a packed symmetric operand: the product acts as if the full N x N
             // matrix were there, so off-diagonal elements count for both orders without any
             // scaling here.
             for (int32_t j = 0; j < b; ++j) gemm(h + j * P, g + j * Nn, y, N, N, n, 0, 1, 1, 1.0, 1.0);
           });
}

// Does the work of the blockwise form for a G slice stored as n blocks of N x b, with the
// transformed index outermost. The columns belonging to one j are therefore scattered, and the
// extra N n stage holds them once gathered.
void ten_gradient_packed_pair_index_general(const char* G, const char* H, const char* Y,
                                            int32_t N, int32_t first, int32_t b, int32_t n,
                                            int32_t d) {
  const int64_t Nn = int64_t{N} * n, Nb = int64_t{N} * b, P = packed_size(N);
  gradient(G, H, Y, N, first, n, d, Nb * n, P * b, Nn,
           [&](const double* g, const double* h, double* y, double* t) {
             for (int32_t j = 0; j < b; ++j) {
               gather_column(t, g, N, b, n, j);
               gemm(h + j * P, t, y, N, N, n, 0, 1, 1, 1.0, 1.0);
             }
           });
}

void ten_gradient_packed_pair_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t d) {
  // The middle index runs over all N basis functions, so b = N and an H slice holds N packed
  // triangles.
  ten_gradient_packed_pair_index_general(G, H, Y, N, first, N, n, d);
}

void ten_gradient_pair_record_index(const char* G, const char* H, const char* Y, int32_t N,
                                    int32_t first, int32_t n, int32_t d) {
  const int64_t P = packed_size(N);
  gradient(G, H, Y, N, first, n, d, P * n, P * N, 0,
           [&](double* g, const double* h, double* y, double*) {
             // Halved diagonals and a doubled product: the sum over all
             // ordered pairs of both symmetric matrices.
             for (int32_t p = 0; p < n; ++p)
               for (int32_t mu = 0; mu < N; ++mu) g[p * P + int64_t{mu} * (mu + 3) / 2] *= 0.5;
             // For N = 2 the packed elements are (0,0), (1,0), (1,1), with diagonals at 0 and 2
             // from mu (mu + 3) / 2. The product gives 2 (h0 g0 / 2 + h1 g1 + h2 g2 / 2) = h0 g0 +
             // 2 h1 g1 + h2 g2, which counts (1,0) and (0,1) both.
             gemm(h, g, y, N, static_cast<int32_t>(P), n, -1, 1, 1, 2.0, 1.0);
           });
}

// ------------------------------------------------------------ back-transformations


void ten_backtransform_block_first_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t m, int32_t b,
                                         int32_t d, int32_t acc) {
  const int64_t nm = int64_t{n} * m, Nm = int64_t{N} * m;
  each_slice(H, G, C, N, first, n, d, nm * b, Nm * b, 0, acc != 0,
              [&](const double* g, const double* c, double* h, double*) {
                const double beta = acc ? 1.0 : 0.0;
                // H(mu,.) = sum_p C(mu,p) G(p,.), with the m b remaining indices taken as one long
                // column index. A beta of 0 replaces the contents of h, 1 adds to them.
                gemm(c, g, h, N, n, m * b, 1, 1, 1, 1.0, beta);
              });
}

// There is no acc argument: the result is always subtracted from the existing H, so the accumulate
// flag is fixed at true and beta at 1. The coefficient block has m columns, since the index
// carried back is the second one of each G block.
void ten_backsubtract_block_first_index_transposed(const char* G, const char* H, const char* C,
                                                   int32_t N, int32_t first, int32_t n,
                                                   int32_t m, int32_t b, int32_t d) {
  const int64_t nm = int64_t{n} * m, Nn = int64_t{N} * n;
  each_slice(H, G, C, N, first, m, d, nm * b, Nn * b, 0, true,
              [&](const double* g, const double* c, double* h, double*) {
                for (int32_t j = 0; j < b; ++j) gemm(c, g + j * nm, h + j * Nn, N, m, n, 1, -1, 1, -1.0, 1.0);
              });
}

void ten_backtransform_block_second_index(const char* G, const char* H, const char* C, int32_t N,
                                          int32_t first, int32_t n, int32_t b, int32_t d,
                                          int32_t acc) {
  const int64_t Nn = int64_t{N} * n, NN = int64_t{N} * N;
  each_slice(H, G, C, N, first, n, d, Nn * b, NN * b, 0, acc != 0,
              [&](const double* g, const double* c, double* h, double*) {
                const double beta = acc ? 1.0 : 0.0;
                // H_j = G_j C^T turns the second index of each N x n block into a basis function.
                // Each j has its own N x N block, so beta applies once to each.
                for (int32_t j = 0; j < b; ++j) gemm(g + j * Nn, c, h + j * NN, N, n, N, 1, -1, 1, 1.0, beta);
              });
}

void ten_backtransform_packed_pair_index_blockwise(const char* G, const char* H, const char* C,
                                                   int32_t N, int32_t first, int32_t n,
                                                   int32_t b, int32_t d, int32_t acc) {
  const int64_t Nn = int64_t{N} * n, P = packed_size(N);
  each_slice(H, G, C, N, first, n, d, Nn * b, P * b, 3 * Nn, acc != 0,
              [&](const double* g, const double* c, double* h, double* u) {
                const double beta = acc ? 1.0 : 0.0;
                // C is the same for every j, so it is placed once per slice; the loop renews only
                // the middle block. The frame needs all 3 N n doubles of the stage.
                symmetric_pair_frame(u, c, N, n);
                for (int32_t j = 0; j < b; ++j) {
                  vec_copy(u + Nn, g + j * Nn, Nn);
                  symmetric_pair_product(u, h + j * P, N, n, beta);
                }
              });
}

void ten_backtransform_packed_pair_index_general(const char* G, const char* H, const char* C,
                                                 int32_t N, int32_t first, int32_t b, int32_t n,
                                                 int32_t d, int32_t acc) {
  const int64_t Nn = int64_t{N} * n, Nb = int64_t{N} * b, P = packed_size(N);
  each_slice(H, G, C, N, first, n, d, Nb * n, P * b, 3 * Nn, acc != 0,
              [&](const double* g, const double* c, double* h, double* u) {
                const double beta = acc ? 1.0 : 0.0;
                symmetric_pair_frame(u, c, N, n);
                for (int32_t j = 0; j < b; ++j) {
                  // The gathered columns go straight into the middle block of the frame, which
                  // saves a separate buffer for T.
                  gather_column(u + Nn, g, N, b, n, j);
                  symmetric_pair_product(u, h + j * P, N, n, beta);
                }
              });
}

void ten_backtransform_packed_pair_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t d, int32_t acc) {
  ten_backtransform_packed_pair_index_general(G, H, C, N, first, N, n, d, acc);
}

void ten_backtransform_pair_record_index(const char* G, const char* H, const char* C, int32_t N,
                                         int32_t first, int32_t n, int32_t d, int32_t acc) {
  const int64_t P = packed_size(N);
  each_slice(H, G, C, N, first, n, d, P * n, P * N, 0, acc != 0,
              [&](const double* g, const double* c, double* h, double*) {
                const double beta = acc ? 1.0 : 0.0;
                // The packed pair is just a row index here, so the product is a plain P x n by n x
                // N one. Unlike in ten_gradient_pair_record_index, no pair is summed over and the
                // diagonals need no halving.
                gemm(g, c, h, static_cast<int32_t>(P), n, N, 1, -1, 1, 1.0, beta);
              });
}

// ------------------------------------------------------------ one-particle blocks

void ten_multiply_into_columns(const char* Z, const char* X, const char* D, double alpha,
                               int32_t m, int32_t first, int32_t n) {
  // The whole step runs on the master, with no broadcast or sum; the other nodes return at once.
  if (!master()) return;
  const int64_t mn = int64_t{m} * n, nn = int64_t{n} * n;
  Scratch pool({mn, nn, mn});
  double* x = pool.take(mn);
  double* dd = pool.take(nn);
  double* z = pool.take(mn);
  read_all(X, x, mn);
  read_all(D, dd, nn);
  gemm(x, dd, z, m, n, n, 1, 1, 1, alpha, 0.0);
  // The n result columns replace those of Z from column first on: with m = 10 and first = 3 the
  // write starts at byte 240.
  rec_write(Z, 8 * int64_t{m} * first, z, 8 * mn);
}

void ten_backtransform_matrix_block(const char* Z, const char* C, const char* D, double alpha,
                                    double beta, int32_t N, int32_t first1, int32_t first2,
                                    int32_t m, int32_t n) {
  if (!master()) return;
  const int64_t Nm = int64_t{N} * m, Nn = int64_t{N} * n, mn = int64_t{m} * n, P = packed_size(N);
  Scratch pool({Nm, Nn, mn, Nn, P});
  double* c1 = pool.take(Nm);
  double* c2 = pool.take(Nn);
  double* dd = pool.take(mn);
  double* t = pool.take(Nn);
  double* z = pool.take(P);
  rec_read(C, 8 * int64_t{N} * first1, c1, 8 * Nm);
  rec_read(C, 8 * int64_t{N} * first2, c2, 8 * Nn);
  read_all(D, dd, mn);
  // With beta zero the old record is not read, and the first product into z overwrites the scratch
  // contents.
  if (beta != 0.0) read_all(Z, z, P);
  // T = C1 D is formed once and serves both halves below, which together give alpha/2 (C1 D C2^T +
  // C2 D^T C1^T).
  gemm(c1, dd, t, N, m, n, 1, 1, 1, 1.0, 0.0);
  // Only the lower triangle of both halves is formed.
  gemm(t, c2, z, N, n, N, 1, -1, 0, 0.5 * alpha, beta);
  // The old Z was already scaled by the product before, so this one must use 1.0; passing beta
  // again would scale both Z and the first half a second time.
  gemm(c2, t, z, N, n, N, 1, -1, 0, 0.5 * alpha, 1.0);
  write_all(Z, z, P);
}

}  // namespace kelvane
