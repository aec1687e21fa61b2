// Kernels with a replicated two-index result (singles Z(a,i), occupied
// pairs Z(i,j), virtual pairs Z(a,b), occupied vectors): the master starts
// from Z, every other node from zeros, each node adds the products of the
// slices it owns, and the copies are summed onto the master, which writes Z.
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

// Ends the routines that begin with start_replicated. The sum is collective, so a node has to get
// here even when it owns no slice. Because the master alone started from the old Z, that part is
// counted once: an old value of 5 with node contributions 1, 2 and 3 gives 11.
void finish(const char* Z, double* z, int64_t n) {
  sum_onto(z, n, 0);
  if (master()) write_all(Z, z, n);
}

// Transposes every r x c block of a buffer of `count` blocks in place
// through `tmp` (one block).
void transpose_blocks(double* buf, double* tmp, int32_t r, int32_t c, int64_t count) {
  // Transposing keeps the block size, so the offsets stay valid: a 2 x 3 block becomes 3 x 2 and
  // still takes 6 doubles. Callers must use the swapped dimensions afterwards.
  const int64_t B = int64_t{r} * c;
  for (int64_t b = 0; b < count; ++b) {
    transpose_into(tmp, buf + b * B, r, c);
    vec_copy(buf + b * B, tmp, B);
  }
}

}  // namespace

// ------------------------------------------------------------ "vvvoo  terms"
void ten_contract_vvvoo_bcaj_bcij(const char* X, const char* Y, const char* Z, int32_t No,
                                  int32_t Nv) {
  Timed timed("vvvoo  terms", "XbcajYbcij");
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * Nv, SY = nn * No, nz = int64_t{Nv} * No;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  // The master's copy starts from the full old Z, so this routine always accumulates.
  start_replicated(Z, z, nz, 1.0);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    read_slice(Y, y, SY, j);
    // Turns each block of Y into 2Y(b,c,i,j) - Y(c,b,i,j). It works in place on the buffer, so it
    // has to follow the read of every slice.
    pre_op_blocks(y, Nv, No, 2);
    // The pair (b,c) is summed as one index: X is nn x Nv and transposed, Y is nn x No, giving
    // Z(a,i). Its length is narrowed to int32_t, which holds Nv * Nv up to Nv = 46340.
    gemm(x, y, z, Nv, static_cast<int32_t>(nn), No, -1, 1, 1, 1.0);
  }
  finish(Z, z, nz);
}

void ten_contract_vvvoo_bcaj_bcij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_i, int32_t n_j,
                                       int32_t n_ab, int32_t n_c) {
  Timed timed("vvvoo  terms", "XbcajYbcij");
  // Index b shares the dimension n_ab with a, so a block (b,c) is n_ab x n_c and need not be
  // square. Y is used as stored, without the 2B - B^T step of the closed-shell routine.
  const int64_t B = int64_t{n_ab} * n_c, SX = B * n_ab, SY = B * n_i, nz = int64_t{n_ab} * n_i;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, beta);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    read_slice(Y, y, SY, j);
    gemm(x, y, z, n_ab, static_cast<int32_t>(B), n_i, -1, 1, 1, scale);
  }
  finish(Z, z, nz);
}

namespace {

// x_form 2 / -2: the closed-shell pre-operations of X's blocks; -1: X's
// blocks stored (b,a); anything else as stored.
void abcj_cbij(const char* X, const char* Y, const char* Z, double scale, int32_t n_i,
               int32_t n_j, int32_t n_a, int32_t n_b, int32_t n_c, int32_t x_form) {
  Timed timed("vvvoo  terms", "XabcjYcbij");
  const int64_t xb = int64_t{n_a} * n_b, yb = int64_t{n_c} * n_b, SX = xb * n_c, SY = yb * n_i,
                nz = int64_t{n_a} * n_i;
  // The staging block serves the transposes of both X and Y, so it must hold the larger of the two
  // block sizes. With n_a = 4, n_b = 5 and n_c = 6 that is the 30 doubles of a Y block, not the 20
  // of an X block.
  Scratch pool({SX, SY, nz, xb > yb ? xb : yb});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  double* t = pool.take(xb > yb ? xb : yb);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    read_slice(Y, y, SY, j);
    // The pre-operations treat a block as n_a x n_a, so forms 2 and -2 require n_a = n_b; the
    // transpose of form -1 has no such limit.
    if (x_form == 2 || x_form == -2) pre_op_blocks(x, n_a, n_c, x_form);
    else if (x_form == -1) transpose_blocks(x, t, n_b, n_a, n_c);
    // Y arrives as blocks (c,b) while X runs over b first and then c. Once transposed, both hold
    // (b,c) in the same order and a single product per slice sums over the pair.
    transpose_blocks(y, t, n_c, n_b, n_i);
    gemm(x, y, z, n_a, static_cast<int32_t>(int64_t{n_b} * n_c), n_i, 1, 1, 1, scale);
  }
  finish(Z, z, nz);
}

}  // namespace

// The sign of mode picks the pre-operation, with zero counted as positive. All virtual dimensions
// are Nv, which meets the square-block condition of abcj_cbij.
void ten_contract_vvvoo_abcj_cbij(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv, int32_t mode) {
  abcj_cbij(X, Y, Z, scale, No, No, Nv, Nv, Nv, mode >= 0 ? 2 : -2);
}

// Any x_code other than -1 is passed on as 1, so a value of 2 or -2 here cannot switch on the
// pre-operations, which would need n_a = n_b.
void ten_contract_vvvoo_abcj_cbij_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_i, int32_t n_j, int32_t n_a,
                                       int32_t n_b, int32_t n_c, int32_t x_code) {
  abcj_cbij(X, Y, Z, scale, n_i, n_j, n_a, n_b, n_c, x_code == -1 ? -1 : 1);
}

// ------------------------------------------------------------ "vvooo  terms"
void ten_contract_vvooo_bijk_bajk(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv) {
  Timed timed("vvooo  terms", "XbijkYbajk");
  const int64_t xb = int64_t{Nv} * No, SX = xb * No, SY = int64_t{Nv} * Nv * No;
  // One block of X and the result Z(a,i) both take Nv * No doubles, hence the size xb twice.
  Scratch pool({SX, SY, xb, xb});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* t = pool.take(xb);
  double* z = pool.take(xb);
  start_replicated(Z, z, xb, beta);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    read_slice(Y, y, SY, k);
    // The blocks (b,i) of X become (i,b), which puts b and j next to each other. X can then enter
    // the product as one No x (Nv No) matrix.
    transpose_blocks(x, t, Nv, No, No);
    pre_op_blocks(y, Nv, No, -2);
    // Sums over b and j together: the first index of each prepared Y block is taken as a, and X is
    // transposed to bring i to the right. This relies on both preceding steps having run on this
    // slice.
    gemm(y, x, z, Nv, static_cast<int32_t>(xb), No, 1, -1, 1, scale);
  }
  finish(Z, z, xb);
}

void ten_contract_vvooo_bijk_bajk_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_j, int32_t n_ik,
                                       int32_t n_b, int32_t n_a) {
  Timed timed("vvooo  terms", "XbijkYbajk");
  const int64_t xb = int64_t{n_b} * n_ik, yb = int64_t{n_b} * n_a, nz = int64_t{n_a} * n_ik;
  Scratch pool({xb * n_j, yb * n_j, nz});
  double* x = pool.take(xb * n_j);
  double* y = pool.take(yb * n_j);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, beta);
  for (int32_t k = 0; k < n_ik; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, xb * n_j, k);
    read_slice(Y, y, yb * n_j, k);
    // Both operands are stored with b first and j outermost, with a or i in between, so b and j
    // are not adjacent. One product per block j avoids the transposes, and all of them add into
    // the same z.
    for (int32_t j = 0; j < n_j; ++j) gemm(y + j * yb, x + j * xb, z, n_a, n_b, n_ik, -1, 1, 1, scale);
  }
  finish(Z, z, nz);
}

// No spin-adapted combination enters this term, so the closed-shell case is just the general one
// with No for both occupied dimensions.
void ten_contract_vvooo_bjik_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv) {
  ten_contract_vvooo_bjik_abjk_open(X, Y, Z, scale, No, No, Nv);
}

void ten_contract_vvooo_bjik_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_i, int32_t n_jk, int32_t n_v) {
  Timed timed("vvooo  terms", "XbjikYabjk");
  const int64_t SX = int64_t{n_v} * n_jk * n_i, K = int64_t{n_v} * n_jk, SY = K * n_v,
                nz = int64_t{n_v} * n_i;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t k = 0; k < n_jk; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    read_slice(Y, y, SY, k);
    // The pair (b,j) is already contiguous in both slices, last in Y(a,b,j,k) and first in
    // X(b,j,i,k), so the slices are multiplied as stored.
    gemm(y, x, z, n_v, static_cast<int32_t>(K), n_i, 1, 1, 1, scale);
  }
  finish(Z, z, nz);
}

// The closed-shell case with both occupied dimensions No and both virtual dimensions Nv.
void ten_contract_vvooo_bjki_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv) {
  ten_contract_vvooo_bjki_abjk_open(X, Y, Z, scale, No, No, Nv, Nv);
}

void ten_contract_vvooo_bjki_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ij, int32_t n_k, int32_t n_a,
                                       int32_t n_b) {
  Timed timed("vvooo  terms", "XbjkiYabjk");
  const int64_t xb = int64_t{n_b} * n_ij, SX = xb * n_k, SY = int64_t{n_a} * xb,
                nz = int64_t{n_a} * n_ij;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t i = 0; i < n_ij; ++i) {
    if (owns(i)) read_slice(X, x, SX, i);
    // X is distributed over i but Y over k, so no node need own both slices. Each X slice goes to
    // all nodes, which work on their own k. The broadcast stays outside the owns(k) test, since a
    // node without any k still has to take part.
    broadcast(x, SX, owner(i));
    for (int32_t k = 0; k < n_k; ++k) {
      if (!owns(k)) continue;
      // Adds to column i of Z the product of Y(a,bj) for this k with the vector X(bj,k,i). The
      // matrix is used through the pointer that view_slice returns, not through y itself.
      vec_matrix_vector(view_slice(Y, y, SY, k), x + k * xb, z + int64_t{n_a} * i, n_a,
                        static_cast<int32_t>(xb), 1, scale, 1.0);
    }
  }
  finish(Z, z, nz);
}

// ------------------------------------------------------------ "voooo  terms"
void ten_contract_voooo_ajkl_ijkl(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv) {
  Timed timed("voooo  terms", "XajklYijkl");
  const int64_t oo = int64_t{No} * No, SX = int64_t{Nv} * oo, SY = oo * No, nz = int64_t{Nv} * No;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t l = 0; l < No; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, SX, l);
    read_slice(Y, y, SY, l);
    // The blocks (i,j) of Y become 2Y(i,j,k,l) - Y(j,i,k,l); both indices run over No, so the
    // blocks are square.
    pre_op_blocks(y, No, No, 2);
    // Index i leads in Y, so Y is transposed and the contiguous pair (j,k) is summed as one index
    // of length No * No.
    gemm(x, y, z, Nv, static_cast<int32_t>(oo), No, 1, -1, 1, scale);
  }
  finish(Z, z, nz);
}

void ten_contract_voooo_ajkl_ijkl_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ij, int32_t n_kl, int32_t n_v) {
  Timed timed("voooo  terms", "XajklYijkl");
  // Index j has dimension n_ij and k has n_kl, so the summed pair (j,k) is K long and l is left to
  // the slice loop.
  const int64_t K = int64_t{n_ij} * n_kl, SX = int64_t{n_v} * K, SY = int64_t{n_ij} * K,
                nz = int64_t{n_v} * n_ij;
  Scratch pool({SX, SY, nz});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t l = 0; l < n_kl; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, SX, l);
    read_slice(Y, y, SY, l);
    gemm(x, y, z, n_v, static_cast<int32_t>(K), n_ij, 1, -1, 1, scale);
  }
  finish(Z, z, nz);
}

void ten_contract_voooo_ajkl_jilk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ik, int32_t n_jl, int32_t n_v) {
  Timed timed("voooo  terms", "XajklYijkl");
  const int64_t xb = int64_t{n_v} * n_jl, yb = int64_t{n_jl} * n_ik, SY = yb * n_jl,
                nz = int64_t{n_v} * n_ik;
  Scratch pool({SY, xb, nz});
  double* y = pool.take(SY);
  double* x = pool.take(xb);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t k = 0; k < n_ik; ++k) {
    if (owns(k)) read_slice(Y, y, SY, k);
    // The Y slice of k is needed by every owner of an X slice l, because k is an inner index of X.
    // All nodes must go through the k loop in the same order for the broadcasts to match.
    broadcast(y, SY, owner(k));
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      // Only block k of slice l is fetched, so the buffer for X holds one block instead of n_ik.
      // With n_v = 20, n_jl = 5 and k = 3 this reads 100 doubles from offset 300 of the slice.
      read_part(X, x, xb * n_ik, l, k * xb, xb);
      // Block l of the Y slice is Y(j,i,l,k) with j leading, so it multiplies X(a,j,k,l) without
      // rearranging.
      gemm(x, y + l * yb, z, n_v, n_jl, n_ik, 1, 1, 1, scale);
    }
  }
  finish(Z, z, nz);
}

namespace {

// Z(a,i) := beta Z + scale sum_jkl X(a,j,k,l) Y(k,l,i,j): Y n_jl slices (j)
// of n_ik blocks (i) of n_ik x n_jl, broadcast; X n_jl slices (l) of n_ik
// blocks (k) of n_v x n_jl.
void ajkl_klij(const char* X, const char* Y, const char* Z, double scale, double beta,
               int32_t n_ik, int32_t n_jl, int32_t n_v) {
  Timed timed("voooo  terms", "XajklYklij");
  const int64_t yb = int64_t{n_ik} * n_jl, SY = yb * n_ik, xb = int64_t{n_v} * n_jl,
                SX = xb * n_ik, nz = int64_t{n_v} * n_ik;
  Scratch pool({SY, SX, nz, int64_t{n_ik} * n_ik, int64_t{n_v} * n_ik});
  double* y = pool.take(SY);
  double* x = pool.take(SX);
  double* z = pool.take(nz);
  double* G = pool.take(int64_t{n_ik} * n_ik);
  double* M = pool.take(int64_t{n_v} * n_ik);
  start_replicated(Z, z, nz, beta);
  for (int32_t j = 0; j < n_jl; ++j) {
    if (owns(j)) read_slice(Y, y, SY, j);
    // Y is distributed over j and X over l, so the Y slice travels while each node stays with its
    // own slices of X. These are read again for every j.
    broadcast(y, SY, owner(j));
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      read_slice(X, x, SX, l);
      // G(k,i) = Y(k,l,i,j); M(a,k) = X(a,j,k,l).
      for (int32_t i = 0; i < n_ik; ++i)
        vec_copy(G + int64_t{n_ik} * i, y + i * yb + int64_t{n_ik} * l, n_ik);
      // For a fixed j the wanted columns of X lie one block apart, so they are gathered into a
      // dense n_v x n_ik matrix. With n_v = 20 and n_jl = 5, column j = 2 of block k = 3 starts at
      // 3 * 100 + 40 = 340.
      for (int32_t k = 0; k < n_ik; ++k)
        vec_copy(M + int64_t{n_v} * k, x + k * xb + int64_t{n_v} * j, n_v);
      // This sums over k only; the sums over j and l come from the loops, the latter completed
      // across nodes by finish.
      gemm(M, G, z, n_v, n_ik, n_ik, 1, 1, 1, scale);
    }
  }
  finish(Z, z, nz);
}

}  // namespace

// The closed-shell form always adds to the old Z, hence the fixed beta of 1.0.
void ten_contract_voooo_ajkl_klij(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv) {
  ajkl_klij(X, Y, Z, scale, 1.0, No, No, Nv);
}

void ten_contract_voooo_ajkl_klij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ik, int32_t n_jl,
                                       int32_t n_v) {
  ajkl_klij(X, Y, Z, scale, beta, n_ik, n_jl, n_v);
}

void ten_contract_voooo_ajkl_lkji_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ik, int32_t n_jl,
                                       int32_t n_v) {
  Timed timed("voooo  terms", "XajklYklij");
  const int64_t yb = int64_t{n_jl} * n_ik, SY = yb * n_jl, K = int64_t{n_jl} * n_ik,
                SX = int64_t{n_v} * K, nz = int64_t{n_v} * n_ik;
  Scratch pool({SY, SX, nz, K});
  double* y = pool.take(SY);
  double* x = pool.take(SX);
  double* z = pool.take(nz);
  double* v = pool.take(K);
  start_replicated(Z, z, nz, beta);
  for (int32_t i = 0; i < n_ik; ++i) {
    if (owns(i)) read_slice(Y, y, SY, i);
    // Y carries i as its slice index and X carries l, so each Y slice is sent round and the owners
    // of l add to column i of Z.
    broadcast(y, SY, owner(i));
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      read_slice(X, x, SX, l);
      // v(j,k) = Y(l,k,j,i).
      for (int32_t k = 0; k < n_ik; ++k)
        for (int32_t j = 0; j < n_jl; ++j) v[j + int64_t{n_jl} * k] = y[j * yb + l + int64_t{n_jl} * k];
      // Copying Y(l,k,j,i) into v puts j before k, the order of X(a,j,k,l), so the double sum over
      // j and k becomes one matrix-vector product with a vector of length K.
      vec_matrix_vector(x, v, z + int64_t{n_v} * i, n_v, static_cast<int32_t>(K), 1, scale, 1.0);
    }
  }
  finish(Z, z, nz);
}

// ------------------------------------------------------------ untimed singles
namespace {

// Z(a,i) := beta Z + scale sum_bj op(X(.,.,i,j)) Y(b,j); layout -1 takes the
// block transposed, pre 2 as 2B - B^T (square blocks).
void abij_bj(const char* X, const char* Y, const char* Z, double scale, double beta, int32_t n_i,
             int32_t n_j, int32_t n_a, int32_t n_b, int32_t layout, int32_t pre) {
  const int64_t B = int64_t{n_a} * n_b, S = B * n_i, ny = int64_t{n_b} * n_j,
                nz = int64_t{n_a} * n_i;
  Scratch pool({S, ny, nz});
  double* x = pool.take(S);
  double* y = pool.take(ny);
  double* z = pool.take(nz);
  // Y is small and every node needs its column j for the slices it owns, so it is replicated
  // before the loop.
  read_broadcast(Y, y, ny);
  start_replicated(Z, z, nz, beta);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    // Runs once per slice and before the products. With pre 2 the caller must pass n_a = n_b.
    pre_op_blocks(x, n_a, n_i, pre);
    for (int32_t i = 0; i < n_i; ++i)
      vec_matrix_vector(x + i * B, y + int64_t{n_b} * j, z + int64_t{n_a} * i, n_a, n_b, layout,
                        scale, 1.0);
  }
  finish(Z, z, nz);
}

}  // namespace

// One mode selects either variant, never both: -1 takes the blocks transposed, -2 forms 2B - B^T,
// and other values use the blocks as stored.
void ten_contract_vvoo_abij_bj(const char* X, const char* Y, const char* Z, double scale,
                               double beta, int32_t No, int32_t Nv, int32_t mode) {
  abij_bj(X, Y, Z, scale, beta, No, No, Nv, Nv, mode == -1 ? -1 : 1, mode == -2 ? 2 : 1);
}

void ten_contract_vvoo_abij_bj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_i, int32_t n_j, int32_t n_a,
                                    int32_t n_b, int32_t code) {
  abij_bj(X, Y, Z, scale, beta, n_i, n_j, n_a, n_b, code == -1 ? -1 : 1, 1);
}

void ten_contract_vvoo_baji_bj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_j, int32_t n_i, int32_t n_b,
                                    int32_t n_a, int32_t code) {
  // Here the slices run over the free index i, so the owner of i computes the whole column Z(.,i)
  // and the final sum only gathers columns.
  const int64_t B = int64_t{n_a} * n_b, S = B * n_j, ny = int64_t{n_b} * n_j,
                nz = int64_t{n_a} * n_i;
  Scratch pool({S, ny, nz});
  double* x = pool.take(S);
  double* y = pool.take(ny);
  double* z = pool.take(nz);
  read_broadcast(Y, y, ny);
  start_replicated(Z, z, nz, beta);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    // The blocks are stored (b,a), so the transposed product is the normal case; code -1 means
    // they already come as (a,b). The sense of code is thus opposite to the one in abij_bj.
    for (int32_t j = 0; j < n_j; ++j)
      vec_matrix_vector(x + j * B, y + int64_t{n_b} * j, z + int64_t{n_a} * i, n_a, n_b,
                        code == -1 ? 1 : -1, scale, 1.0);
  }
  finish(Z, z, nz);
}

void ten_contract_voo_aji_aj(const char* X, const char* Y, const char* Z, double scale,
                             double beta, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  Scratch pool({S, S, No});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(No);
  read_broadcast(Y, y, S);
  start_replicated(Z, z, No, beta);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    // One slice X(a,j,i) yields two terms. The direct one goes to z[i] with factor 2, the exchange
    // one to z[j]: for i = 1 and j = 3 the latter changes z[3]. Together they give 2X(a,j,i) -
    // X(a,i,j) times Y(a,j) without reading a second slice. A node may thus write elements whose
    // slice it does not own, which the sum in finish puts together.
    for (int32_t j = 0; j < No; ++j) {
      z[i] += 2.0 * scale * vec_dot(x + int64_t{Nv} * j, y + int64_t{Nv} * j, Nv);
      z[j] -= scale * vec_dot(x + int64_t{Nv} * j, y + int64_t{Nv} * i, Nv);
    }
  }
  finish(Z, z, No);
}

void ten_contract_vooo_akij_kj(const char* X, const char* Y, const char* Z, double scale,
                               int32_t No, int32_t Nv) {
  const int64_t B = int64_t{Nv} * No, S = B * No, oo = int64_t{No} * No;
  Scratch pool({S, oo, B});
  double* x = pool.take(S);
  double* y = pool.take(oo);
  double* z = pool.take(B);
  read_broadcast(Y, y, oo);
  start_replicated(Z, z, B, 1.0);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    // The first product adds 2X(a,k,i,j) Y(k,j) to column i. The second uses the same block with
    // column i of Y and subtracts from column j, which amounts to the exchange part X(a,k,j,i)
    // Y(k,j) of the other slices. Both therefore need j and i to share the range No.
    for (int32_t i = 0; i < No; ++i) {
      vec_matrix_vector(x + i * B, y + int64_t{No} * j, z + int64_t{Nv} * i, Nv, No, 1,
                        2.0 * scale, 1.0);
      vec_matrix_vector(x + i * B, y + int64_t{No} * i, z + int64_t{Nv} * j, Nv, No, 1, -scale,
                        1.0);
    }
  }
  finish(Z, z, B);
}

void ten_contract_vooo_akij_kj_open(const char* X, const char* Y, const char* Z, double scale,
                                    int32_t n_i, int32_t n_jk, int32_t n_a) {
  // Only the direct term is formed, so i never indexes Y or a slice and n_i may differ from n_jk.
  const int64_t B = int64_t{n_a} * n_jk, S = B * n_i, oo = int64_t{n_jk} * n_jk,
                nz = int64_t{n_a} * n_i;
  Scratch pool({S, oo, nz});
  double* x = pool.take(S);
  double* y = pool.take(oo);
  double* z = pool.take(nz);
  read_broadcast(Y, y, oo);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t j = 0; j < n_jk; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    for (int32_t i = 0; i < n_i; ++i)
      vec_matrix_vector(x + i * B, y + int64_t{n_jk} * j, z + int64_t{n_a} * i, n_a, n_jk, 1,
                        scale, 1.0);
  }
  finish(Z, z, nz);
}

namespace {

// Z(a,i) += scale sum_bc X'(c,a,b,i) Y(b,c): X n_i slices of n_bc blocks of
// n_bc x n_a; Y n_bc x n_bc, transposed by the master before the broadcast.
void cabi_bc(const char* X, const char* Y, const char* Z, double scale, int32_t n_i,
             int32_t n_bc, int32_t n_a, bool adapt) {
  const int64_t B = int64_t{n_bc} * n_a, S = B * n_bc, yy = int64_t{n_bc} * n_bc,
                nz = int64_t{n_a} * n_i;
  Scratch pool({S, yy, nz});
  double* x = pool.take(S);
  double* y = pool.take(yy);
  double* z = pool.take(nz);
  if (master()) {
    read_all(Y, y, yy);
    // Turns Y(b,c) into (c,b), so that the elements over c for a fixed b form one contiguous
    // column for the product below. Doing it before the broadcast means it is done once.
    vec_add_transposed(y, y, 0.0, 1.0, n_bc);
  }
  broadcast(y, yy, 0);
  start_replicated(Z, z, nz, 1.0);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    for (int32_t b = 0; b < n_bc; ++b) {
      // Replaces the block by 2X(c,a,b,i) - X(a,c,b,i), which requires n_a = n_bc.
      if (adapt) pre_op(x + b * B, n_bc, 2);
      vec_matrix_vector(x + b * B, y + int64_t{n_bc} * b, z + int64_t{n_a} * i, n_a, n_bc, -1,
                        scale, 1.0);
    }
  }
  finish(Z, z, nz);
}

}  // namespace

// Passes Nv for both virtual dimensions, as the adapted blocks must be square.
void ten_contract_vvvo_cabi_bc(const char* X, const char* Y, const char* Z, double scale,
                               int32_t No, int32_t Nv) {
  cabi_bc(X, Y, Z, scale, No, Nv, Nv, true);
}

void ten_contract_vvvo_cabi_bc_open(const char* X, const char* Y, const char* Z, double scale,
                                    int32_t n_i, int32_t n_bc, int32_t n_a) {
  cabi_bc(X, Y, Z, scale, n_i, n_bc, n_a, false);
}

namespace {

// Master only: Z (m x n) := beta Z + scale op(A) op(B) on replicated records
// of na and nb doubles; Z is read only when beta is non-zero.
void master_product(const char* Z, const char* A, const char* B, int64_t na, int64_t nb,
                    int32_t m, int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                    double scale, double beta) {
  // The other nodes leave at once and nothing here is collective. For the same reason the result
  // is written directly instead of through finish.
  if (!master()) return;
  const int64_t nz = int64_t{m} * n;
  Scratch pool({na, nb, nz});
  double* a = pool.take(na);
  double* b = pool.take(nb);
  double* z = pool.take(nz);
  read_all(A, a, na);
  read_all(B, b, nb);
  start_replicated(Z, z, nz, beta);
  gemm(a, b, z, m, k, n, code_a, code_b, 1, scale);
  write_all(Z, z, nz);
}

}  // namespace

// Y is stored (c,a), so it is transposed unless code is -1, which means it already comes as (a,c).
// The product is always added to the old Z.
void ten_contract_vvo_ci_ca(const char* Z, const char* Y, const char* X, double scale,
                            int32_t No, int32_t Nv, int32_t code) {
  master_product(Z, Y, X, int64_t{Nv} * Nv, int64_t{Nv} * No, Nv, Nv, No, code == -1 ? 1 : -1, 1,
                 scale, 1.0);
}

// The factors are handed over in the order X, Y, so that Z(a,i) gets X(a,k) Y(k,i); code -1 takes
// Y as (i,k) instead.
void ten_contract_voo_ak_ki(const char* Z, const char* Y, const char* X, double scale,
                            double beta, int32_t No, int32_t Nv, int32_t code) {
  master_product(Z, X, Y, int64_t{Nv} * No, int64_t{No} * No, Nv, No, No, 1, code == -1 ? -1 : 1,
                 scale, beta);
}

void ten_trace_vooo_ajij(const char* X, const char* Z, int32_t No, int32_t Nv) {
  const int64_t B = int64_t{Nv} * No, S = B * No;
  Scratch pool({S, B});
  double* x = pool.take(S);
  double* z = pool.take(B);
  // The old Z is not read: all nodes, the master included, start from zeros and the record is
  // overwritten.
  vec_fill(z, 0.0, B);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    // Slice i supplies both parts of Z(a,j) = sum_i 2X(a,i,j,i) - X(a,i,i,j). Column i of block j
    // goes to column j of Z, and column j of block j, the exchange part, to column i.
    for (int32_t j = 0; j < No; ++j) {
      vec_axpy(z + int64_t{Nv} * j, x + j * B + int64_t{Nv} * i, 2.0, Nv);
      vec_axpy(z + int64_t{Nv} * i, x + j * B + int64_t{Nv} * j, -1.0, Nv);
    }
  }
  finish(Z, z, B);
}

void ten_trace_vooo_ajij_open(const char* X, const char* Z, double scale, double beta,
                              int32_t n_i, int32_t n_j, int32_t n_a) {
  const int64_t B = int64_t{n_a} * n_j, S = B * n_i, nz = int64_t{n_a} * n_i;
  Scratch pool({S, nz});
  double* x = pool.take(S);
  double* z = pool.take(nz);
  start_replicated(Z, z, nz, beta);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    // From each block i only column j, equal to the slice index, is picked: X(a,j,i,j) goes to
    // Z(a,i).
    for (int32_t i = 0; i < n_i; ++i)
      vec_axpy(z + int64_t{n_a} * i, x + i * B + int64_t{n_a} * j, scale, n_a);
  }
  finish(Z, z, nz);
}

// ------------------------------------------------------------ pair intermediates
void ten_contract_vvooo_abik_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv) {
  Timed timed("vvooo  terms", "XabikYabjk");
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No, oo = int64_t{No} * No;
  Scratch pool({S, S, oo});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(oo);
  start_replicated(Z, z, oo, beta);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, S, k);
    read_slice(Y, y, S, k);
    pre_op_blocks(y, Nv, No, 2);
    // With (a,b) as one summed index of length Nv * Nv, X^T Y gives Z(i,j). Only Y carries the 2B
    // - B^T combination, so X and Y are not interchangeable.
    gemm(x, y, z, No, static_cast<int32_t>(nn), No, -1, 1, 1, scale);
  }
  finish(Z, z, oo);
}

void ten_contract_vvooo_abik_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ij, int32_t n_k,
                                       int32_t n_a, int32_t n_b) {
  Timed timed("vvooo  terms", "XabikYabjk");
  const int64_t B = int64_t{n_a} * n_b, S = B * n_ij, oo = int64_t{n_ij} * n_ij;
  Scratch pool({S, S, oo});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(oo);
  start_replicated(Z, z, oo, beta);
  for (int32_t k = 0; k < n_k; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, S, k);
    read_slice(Y, y, S, k);
    // Blocks may be rectangular here because they enter only as vectors of length n_a * n_b.
    gemm(x, y, z, n_ij, static_cast<int32_t>(B), n_ij, -1, 1, 1, scale);
  }
  finish(Z, z, oo);
}

void ten_contract_vvooo_abki_abkj_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_k, int32_t n_ij,
                                       int32_t n_a, int32_t n_b) {
  Timed timed("vvooo  terms", "XabkiYabkj");
  const int64_t S = int64_t{n_a} * n_b * n_k, oo = int64_t{n_ij} * n_ij;
  Scratch pool({S, S, oo});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(oo);
  start_replicated(Z, z, oo, beta);
  for (int32_t j = 0; j < n_ij; ++j) {
    if (owns(j)) read_slice(Y, y, S, j);
    // The free indices i and j are the slice indices of X and Y, so their owners generally differ.
    // Y is broadcast for each j and met by the locally owned slices of X.
    broadcast(y, S, owner(j));
    for (int32_t i = 0; i < n_ij; ++i) {
      if (!owns(i)) continue;
      read_slice(X, x, S, i);
      // A whole slice is one vector over (a,b,k), so each element is a single dot product. It is
      // computed by the owner of i alone.
      z[i + int64_t{n_ij} * j] += scale * vec_dot(x, y, S);
    }
  }
  finish(Z, z, oo);
}

void ten_contract_vvvoo_acij_bcij(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv) {
  Timed timed("vvvoo  terms", "XacijYbcij");
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No;
  Scratch pool({S, S, nn});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(nn);
  start_replicated(Z, z, nn, beta);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    read_slice(Y, y, S, j);
    pre_op_blocks(y, Nv, No, 2);
    // Index a leads in X and b in Y, so X Y^T sums over the contiguous pair (c,i) in one product
    // of inner length No * Nv.
    gemm(x, y, z, Nv, static_cast<int32_t>(int64_t{No} * Nv), Nv, 1, -1, 1, scale);
  }
  finish(Z, z, nn);
}

void ten_contract_vvvoo_acij_bcij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_i, int32_t n_j,
                                       int32_t n_ab, int32_t n_c, int32_t code) {
  Timed timed("vvvoo  terms", "XacijYbcij");
  const int64_t B = int64_t{n_ab} * n_c, S = B * n_i, nn = int64_t{n_ab} * n_ab;
  Scratch pool({S, S, nn});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(nn);
  start_replicated(Z, z, nn, beta);
  // With 1 the blocks are (a,c) and the product is X Y^T; with -1 they are (c,a) and it is X^T Y.
  // The two operands always take opposite codes.
  const int32_t c = code == -1 ? -1 : 1;
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    read_slice(Y, y, S, j);
    // In the (c,a) layout c and i are separated by a, so the sum over i is done block by block,
    // which suits both layouts.
    for (int32_t i = 0; i < n_i; ++i) gemm(x + i * B, y + i * B, z, n_ab, n_c, n_ab, c, -c, 1, scale);
  }
  finish(Z, z, nn);
}

namespace {

// P(k,i) = scale sum_cj X(c,k,j,i) Y(c,j) (adapt: 2X(c,k,j,i) - X(c,k,i,j)),
// summed onto the master.
void ckji_cj(Scratch& pool, const char* X, const char* Y, double* P, double scale, int32_t n_j,
             int32_t n_ik, int32_t n_c, bool adapt) {
  // Both buffers come from the caller's pool, so a caller's Scratch list must include S and ny on
  // top of its own buffers.
  const int64_t B = int64_t{n_c} * n_ik, S = B * n_j, ny = int64_t{n_c} * n_j;
  double* x = pool.take(S);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  vec_fill(P, 0.0, int64_t{n_ik} * n_ik);
  for (int32_t i = 0; i < n_ik; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    for (int32_t j = 0; j < n_j; ++j) {
      vec_matrix_vector(x + j * B, y + int64_t{n_c} * j, P + int64_t{n_ik} * i, n_ik, n_c, -1,
                        adapt ? 2.0 * scale : scale, 1.0);
      // The same block with column i of Y goes to column j of P, supplying the exchange part. Here
      // j indexes P and i indexes Y, so adapt requires n_j = n_ik.
      if (adapt)
        vec_matrix_vector(x + j * B, y + int64_t{n_c} * i, P + int64_t{n_ik} * j, n_ik, n_c, -1,
                          -scale, 1.0);
    }
  }
  // From here on only the master holds the complete P.
  sum_onto(P, int64_t{n_ik} * n_ik, 0);
}

}  // namespace

void ten_contract_vooo_ckji_cj(const char* X, const char* Y, const char* Z, int32_t No,
                               int32_t Nv) {
  const int64_t oo = int64_t{No} * No;
  Scratch pool({oo, oo * Nv * No, int64_t{Nv} * No});
  double* P = pool.take(oo);
  ckji_cj(pool, X, Y, P, 1.0, No, No, Nv, true);
  // Must come after ckji_cj, whose broadcast and sum need every node.
  if (!master()) return;
  // P was built as (k,i); the record is written as (i,k).
  vec_add_transposed(P, P, 0.0, 1.0, No);
  write_all(Z, P, oo);
}

void ten_contract_vooo_ckji_cj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_j, int32_t n_ik, int32_t n_c,
                                    int32_t code) {
  const int64_t oo = int64_t{n_ik} * n_ik;
  Scratch pool({oo, oo, int64_t{n_c} * n_ik * n_j, int64_t{n_c} * n_j});
  double* P = pool.take(oo);
  double* old = pool.take(oo);
  ckji_cj(pool, X, Y, P, scale, n_j, n_ik, n_c, false);
  if (!master()) return;
  // Transposed before the old Z is added, so the old values keep the layout in which they are
  // stored.
  if (code < 0) vec_add_transposed(P, P, 0.0, 1.0, n_ik);
  // With beta zero the old record is not read at all.
  if (beta != 0.0) {
    read_all(Z, old, oo);
    vec_axpy(P, old, beta, oo);
  }
  write_all(Z, P, oo);
}

// Sums over the virtual index: X^T Y gives an No x No result Z(i,j).
void ten_contract_voo_ai_aj(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv) {
  master_product(Z, X, Y, int64_t{Nv} * No, int64_t{Nv} * No, No, Nv, No, -1, 1, scale, beta);
}

// Sums over the occupied index instead: X Y^T gives an Nv x Nv result Z(a,b).
void ten_contract_vvo_ai_bi(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv) {
  master_product(Z, X, Y, int64_t{Nv} * No, int64_t{Nv} * No, Nv, No, Nv, 1, -1, scale, beta);
}

}  // namespace kelvane
