// Kernels of the three-index amplitude methods (the ionised states): an
// occupied vector x(i) and a voo vector X(a,j,i) (No slices over i of one
// Nv x No block) contracted with the doubles, integral and Fock-type
// records and with each other, and the pieces of the ionised-state
// density.  No timer sections; everything collective except the two
// master-only members.
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

// The whole voo record on every node: slice i from its owner, broadcast.
void gather_voo(const char* name, double* buf, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  for (int32_t i = 0; i < No; ++i) {
    if (owns(i)) read_slice(name, buf + i * S, S, i);
    // Every node must reach this broadcast for each i, so it sits outside the ownership test; only
    // the read is limited to the owner. Skipping it on one node would break the matching of
    // collective calls.
    broadcast(buf + i * S, S, owner(i));
  }
}

// W(a,j,i) = 2Y(a,j,i) - Y(a,i,j) from the whole record Y.
void spin_adapt_voo(double* W, const double* Y, int32_t No, int32_t Nv) {
  // The partner element Y(a,i,j) lies in slice j, so the adaptation needs the record whole and
  // cannot run slice by slice on the owners. For i = j the two terms merge and W = Y. W and Y must
  // be separate buffers, because each column of Y is read twice, once as itself and once as the
  // partner.
  const int64_t S = int64_t{Nv} * No;
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) {
      double* w = W + i * S + int64_t{Nv} * j;
      const double* y = Y + i * S + int64_t{Nv} * j;
      const double* t = Y + j * S + int64_t{Nv} * i;
      for (int32_t a = 0; a < Nv; ++a) w[a] = 2.0 * y[a] - t[a];
    }
}

// Gathers Y whole into yg and forms its spin-adapted copy W on every node.
void gather_spin_adapted(const char* Y, double* yg, double* W, int32_t No, int32_t Nv) {
  gather_voo(Y, yg, No, Nv);
  spin_adapt_voo(W, yg, No, Nv);
}

// For every owned slice j of the voo result Z: X's slice j (SX doubles),
// Z's slice j scaled by beta (zeros for beta 0, unread), op(x, z), write.
template <class Op>
void owned_voo_slices(const char* Z, const char* X, int64_t SX, double beta, double* x, double* z,
                      int32_t No, int32_t Nv, Op op) {
  const int64_t S = int64_t{Nv} * No;
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    // Scaling comes before op because the ops passed in only add to z. The slice is then written
    // back by the same node, so this helper suits kernels whose X and Z share their outer index
    // and need no sum over nodes.
    start_slice(Z, z, S, j, beta);
    op(x, z);
    write_slice(Z, z, S, j);
  }
}

// A full-size copy of a voo record holding the slices this node owns and
// zeros elsewhere; finish_voo_copy sums it slice by slice onto the owners.
void start_voo_copy(const char* name, double* F, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  // The factor 1.0 keeps the stored Z on its owner. With zeros on the other nodes, the later sum
  // counts the old values exactly once, however many nodes add contributions to the copy.
  for (int32_t j = 0; j < No; ++j) start_slice(name, F + j * S, S, j, 1.0);
}
void finish_voo_copy(const char* name, double* F, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  // All nodes run through all j, not just their own, because each may hold a share of any slice.
  for (int32_t j = 0; j < No; ++j) finish_slice(name, F + j * S, S, j);
}

// G(a,j) = F(a,i,j) and back: column i of every slice of a voo copy.
void voo_column_out(double* G, const double* F, int32_t i, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  // Column i of successive slices lies S doubles apart, so it has to be packed before gemm can use
  // it as one Nv x No matrix. With Nv = 10, No = 4 and i = 2 the columns start at 20, 60, 100 and
  // 140 in F and go to 0, 10, 20 and 30 in G.
  for (int32_t j = 0; j < No; ++j) vec_copy(G + int64_t{Nv} * j, F + j * S + int64_t{Nv} * i, Nv);
}
void voo_column_in(double* F, const double* G, int32_t i, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  for (int32_t j = 0; j < No; ++j) vec_copy(F + j * S + int64_t{Nv} * i, G + int64_t{Nv} * j, Nv);
}

}  // namespace

// ------------------------------------------------ three-index amplitude kernels

void ten_contract_vooo_akji_k(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv) {
  const int64_t B = int64_t{Nv} * No, SX = B * No;
  Scratch pool({SX, B, No});
  double* x = pool.take(SX);
  double* z = pool.take(B);
  double* y = pool.take(No);
  read_broadcast(Y, y, No);
  owned_voo_slices(Z, X, SX, beta, x, z, No, Nv, [&](const double* xs, double* zs) {
    // The slice loop in the helper is the kernel's i; this j picks the Nv x No block X(.,.,j,i),
    // whose product with y over k gives column j of the result slice.
    for (int32_t j = 0; j < No; ++j)
      vec_matrix_vector(xs + j * B, y, zs + int64_t{Nv} * j, Nv, No, 1, scale, 1.0);
  });
}

// Each result slice k is built from No rank-one blocks, block j being the column X~(.,j,k) times
// the row Y. Since X~(a,j,k) also needs X(a,k,j) from slice j, X is gathered on every node before
// the ownership test, and the result slices are then formed without further communication.
void ten_product_vooo_ajk_i(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SZ = S * No;
  Scratch pool({SZ, SZ, SZ, No});
  double* xg = pool.take(SZ);
  double* c = pool.take(SZ);
  double* z = pool.take(SZ);
  double* y = pool.take(No);
  read_broadcast(Y, y, No);
  gather_spin_adapted(X, xg, c, No, Nv);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    // The rank updates add to z, and z is reused for each owned k, so it must be cleared here or
    // the previous slice would leak into this one.
    vec_fill(z, 0.0, SZ);
    for (int32_t j = 0; j < No; ++j)
      vec_rank_update(z + j * S, c + k * S + int64_t{Nv} * j, y, Nv, No, 1, scale, 1.0);
    write_slice(Z, z, SZ, k);
  }
}

void ten_contract_vooo_ajk_aijk(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SY = S * No;
  Scratch pool({SY, SY, SY, No});
  double* xg = pool.take(SY);
  double* c = pool.take(SY);
  double* y = pool.take(SY);
  double* z = pool.take(No);
  gather_spin_adapted(X, xg, c, No, Nv);
  // The kernel adds to Z, so the old vector has to enter the sum. As sum_onto adds up the vectors
  // of all nodes, the old values may be present on only one of them, or they would be counted
  // several times.
  start_replicated(Z, z, No, 1.0);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    read_slice(Y, y, SY, k);
    // Block j of the slice is stored Nv x No as (a,i). The code -1 applies it transposed, so the
    // product sums over a and leaves i, while the counts No, Nv describe the matrix after
    // transposing.
    for (int32_t j = 0; j < No; ++j)
      vec_matrix_vector(y + j * S, c + k * S + int64_t{Nv} * j, z, No, Nv, -1, scale, 1.0);
  }
  sum_onto(z, No, 0);
  // Only node 0 holds the full sum after sum_onto; the other nodes still have partial results and
  // must not write.
  if (master()) write_all(Z, z, No);
}

void ten_contract_vvoo_bkj_bakj(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SY = nn * No, S = int64_t{Nv} * No;
  Scratch pool({SY, S, Nv});
  double* y = pool.take(SY);
  double* x = pool.take(S);
  double* z = pool.take(Nv);
  vec_fill(z, 0.0, Nv);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(Y, y, SY, j);
    read_slice(X, x, S, j);
    // The blocks Y(b,a,k,j) are replaced in place by 2Y(b,a,k,j) - Y(a,b,k,j). The transposed
    // product below then sums over b, the first index. Changing y in place is harmless because the
    // buffer is read afresh for each j.
    pre_op_blocks(y, Nv, No, 2);
    for (int32_t k = 0; k < No; ++k)
      vec_matrix_vector(y + k * nn, x + int64_t{Nv} * k, z, Nv, Nv, -1, scale, 1.0);
  }
  sum_onto(z, Nv, 0);
  if (master()) write_all(Z, z, Nv);
}

// The contracted index i is the distributed one of X, while Z is distributed over j. Each node
// therefore collects a partial sum for every j in s, and the partial sums must be joined before
// any slice of Z can be written.
void ten_contract_vvoo_abji_i(const char* Z, const char* X, const char* Y, double scale,
                              int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * No;
  Scratch pool({SX, SX, No});
  double* s = pool.take(SX);
  double* x = pool.take(SX);
  double* y = pool.take(No);
  read_broadcast(Y, y, No);
  vec_fill(s, 0.0, SX);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, SX, i);
    vec_axpy(s, x, scale * y[i], SX);
  }
  sum_onto(s, SX, 0);
  // The owners of the Z slices need the finished sum, which so far exists on node 0 alone; the
  // broadcast has to come before the writes below.
  broadcast(s, SX, 0);
  for (int32_t j = 0; j < No; ++j)
    if (owns(j)) write_slice(Z, s + j * nn, nn, j);
}

void ten_contract_vvoo_abij_abi(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * No;
  Scratch pool({SX, SX, No});
  double* w = pool.take(SX);
  double* x = pool.take(SX);
  double* z = pool.take(No);
  vec_fill(w, 0.0, SX);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(Y, w + i * nn, nn, i);
    // The owner combines its block before the sum, so the whole record w arrives already as
    // 2Y(a,b,i) - Y(b,a,i). The zeros put in w beforehand make sum_onto act as a gather.
    pre_op(w + i * nn, Nv, 2);
  }
  sum_onto(w, SX, 0);
  broadcast(w, SX, 0);
  start_replicated(Z, z, No, 1.0);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    // A slice of X and the whole of w share the layout (a,b,i), so the triple sum is a single dot
    // product. Each node changes only the z[j] it owns, and the sum onto node 0 assembles the
    // vector.
    z[j] += scale * vec_dot(x, w, SX);
  }
  sum_onto(z, No, 0);
  if (master()) write_all(Z, z, No);
}

void ten_contract_vo_ai_a(const char* X, const char* Y, const char* Z, double scale, int32_t n_i,
                          int32_t n_a) {
  // The early return is possible because nothing below is collective; adding a broadcast or a sum
  // after it would leave the master waiting for the others.
  if (!master()) return;
  const int64_t n = int64_t{n_a} * n_i;
  Scratch pool({n, n_a, n_i});
  double* x = pool.take(n);
  double* y = pool.take(n_a);
  double* z = pool.take(n_i);
  read_all(X, x, n);
  read_all(Y, y, n_a);
  read_all(Z, z, n_i);
  vec_matrix_vector(x, y, z, n_i, n_a, -1, scale, 1.0);
  write_all(Z, z, n_i);
}

void ten_contract_voooo_ijkl_akl(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, oo = int64_t{No} * No, SX = oo * No;
  Scratch pool({SV, SV, SX});
  double* yg = pool.take(SV);
  double* zc = pool.take(SV);
  double* x = pool.take(SX);
  gather_voo(Y, yg, No, Nv);
  // One slice l of X contributes to every pair (i,j), hence to Z slices of other nodes too. The
  // full-size copy lets each node add to all of them locally and leaves the exchange to the end.
  start_voo_copy(Z, zc, No, Nv);
  // Zc(a,(i,j)) += Y(a,k,l) X((i,j),k,l) over the owned slices l.
  for (int32_t l = 0; l < No; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, SX, l);
    // X is taken as an (i,j) x k matrix and applied transposed, so the inner sum runs over k and
    // one product updates the whole Nv x No^2 copy. The sum over l is split among the nodes.
    gemm(yg + l * S, x, zc, Nv, No, static_cast<int32_t>(oo), 1, -1, 1, 1.0);
  }
  finish_voo_copy(Z, zc, No, Nv);
}

// ------------------------------------------------ ionised-state residual kernels

void ten_product_voo_aj_i(const char* Z, const char* Y, const char* W, double scale, double beta,
                          int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  Scratch pool({S, S, No});
  double* z = pool.take(S);
  double* y = pool.take(S);
  double* w = pool.take(No);
  read_broadcast(Y, y, S);
  read_broadcast(W, w, No);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    start_slice(Z, z, S, i, beta);
    vec_axpy(z, y, scale * w[i], S);
    write_slice(Z, z, S, i);
  }
}

void ten_contract_vooo_akj_ki(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, oo = int64_t{No} * No;
  Scratch pool({S, S, oo});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(oo);
  read_broadcast(Y, y, oo);
  owned_voo_slices(Z, X, S, beta, x, z, No, Nv, [&](const double* xs, double* zs) {
    // Neither factor is transposed: k is the second index of the X slice and the first of Y, so
    // the product gives (a,i) directly.
    gemm(xs, y, zs, Nv, No, No, 1, 1, 1, scale);
  });
}

void ten_contract_vooo_aik_kj(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv) {
  // h is the number of slices held here. It can be zero when there are more nodes than occupied
  // indices, and the buffer is then still sized for one slice.
  const int64_t S = int64_t{Nv} * No, oo = int64_t{No} * No, h = local_count(No);
  Scratch pool({S * (h > 0 ? h : 1), S, oo});
  double* xs = pool.take(S * (h > 0 ? h : 1));
  double* z = pool.take(S);
  double* y = pool.take(oo);
  read_broadcast(Y, y, oo);
  // Owned slices are packed at k / nodes(), which relies on the slices being dealt out in turn:
  // with 3 nodes, one that owns 1, 4 and 7 stores them at places 0, 1 and 2. The lookup in the sum
  // below must use the same rule.
  for (int32_t k = 0; k < No; ++k)
    if (owns(k)) read_slice(X, xs + (k / nodes()) * S, S, k);
  // Here the contracted k is the distributed index of X, so every node takes part in every j,
  // adding the terms of its own k. finish_slice then brings the shares together.
  for (int32_t j = 0; j < No; ++j) {
    start_slice(Z, z, S, j, beta);
    for (int32_t k = 0; k < No; ++k)
      if (owns(k)) vec_axpy(z, xs + (k / nodes()) * S, scale * y[k + int64_t{No} * j], S);
    finish_slice(Z, z, S, j);
  }
}

void ten_contract_vvoo_cij_ca(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, nn = int64_t{Nv} * Nv;
  Scratch pool({S, S, nn});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(nn);
  read_broadcast(Y, y, nn);
  owned_voo_slices(Z, X, S, beta, x, z, No, Nv, [&](const double* xs, double* zs) {
    // Y is applied transposed because c, the index summed over, is its first one.
    gemm(y, xs, zs, Nv, Nv, No, -1, 1, 1, scale);
  });
}

void ten_contract_vvooo_acik_ckj(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, nn = int64_t{Nv} * Nv, SX = nn * No;
  Scratch pool({SX, SV, SV, S, S});
  double* x = pool.take(SX);
  double* yg = pool.take(SV);
  double* F = pool.take(SV);
  double* E = pool.take(S);
  double* G = pool.take(S);
  gather_voo(Y, yg, No, Nv);
  start_voo_copy(Z, F, No, Nv);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    // E(c,j) = 2Y(c,k,j) - Y(c,j,k).
    for (int32_t j = 0; j < No; ++j) {
      // Y(c,k,j) is column k of slice j and Y(c,j,k) is column j of slice k. With j running over
      // all slices, Y must be whole on each node even though k is limited to the owned ones.
      const double* ykj = yg + j * S + int64_t{Nv} * k;
      const double* yjk = yg + k * S + int64_t{Nv} * j;
      double* e = E + int64_t{Nv} * j;
      for (int32_t c = 0; c < Nv; ++c) e[c] = 2.0 * ykj[c] - yjk[c];
    }
    for (int32_t i = 0; i < No; ++i) {
      // G has to start from the current column values, not from zero, since gemm adds to it and
      // the copy back overwrites F. Contributions from earlier k would otherwise be lost.
      voo_column_out(G, F, i, No, Nv);
      gemm(x + i * nn, E, G, Nv, Nv, No, 1, 1, 1, 1.0);
      voo_column_in(F, G, i, No, Nv);
    }
  }
  finish_voo_copy(Z, F, No, Nv);
}

void ten_contract_vvooo_acki_ckj(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, SX = int64_t{Nv} * Nv * No;
  Scratch pool({SX, SV, SV, S});
  double* x = pool.take(SX);
  double* yg = pool.take(SV);
  double* F = pool.take(SV);
  double* G = pool.take(S);
  gather_voo(Y, yg, No, Nv);
  start_voo_copy(Z, F, No, Nv);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, SX, i);
    voo_column_out(G, F, i, No, Nv);
    // The pair (c,k) is treated as one index of length S = Nv No: X is an Nv x S matrix and the
    // gathered Y an S x No matrix, so a single product does both sums. The factor -1.0 carries the
    // minus sign of the term.
    gemm(x, yg, G, Nv, static_cast<int32_t>(S), No, 1, 1, 1, -1.0);
    voo_column_in(F, G, i, No, Nv);
  }
  finish_voo_copy(Z, F, No, Nv);
}

// X and Z share the outer index j, so each owner finishes its own slices without a sum over nodes.
// What has to be made first is a copy of Y on every node with its occupied indices exchanged.
void ten_contract_vvooo_ackj_cik(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, SX = int64_t{Nv} * Nv * No;
  Scratch pool({SX, SV, S, S});
  double* x = pool.take(SX);
  double* V = pool.take(SV);
  double* y = pool.take(S);
  double* z = pool.take(S);
  // V(c,k,i) = Y(c,i,k).
  for (int32_t k = 0; k < No; ++k) {
    if (owns(k)) read_slice(Y, y, S, k);
    broadcast(y, S, owner(k));
    // Storing k next to c makes (c,k) contiguous, in the order in which X(a,c,k,j) holds it. The
    // double sum over c and k can then run as one matrix product below.
    for (int32_t i = 0; i < No; ++i) vec_copy(V + i * S + int64_t{Nv} * k, y + int64_t{Nv} * i, Nv);
  }
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    read_slice(Z, z, S, j);
    gemm(x, V, z, Nv, static_cast<int32_t>(S), No, 1, 1, 1, -1.0);
    write_slice(Z, z, S, j);
  }
}

void ten_contract_vvvo_acbi_ci(const char* X, const char* Y, const char* Z, int32_t No,
                               int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * Nv, n = int64_t{Nv} * No;
  Scratch pool({SX, n, nn});
  double* x = pool.take(SX);
  double* y = pool.take(n);
  double* z = pool.take(nn);
  read_broadcast(Y, y, n);
  vec_fill(z, 0.0, nn);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, SX, i);
    // Each of the Nv blocks, one per b, becomes 2X(a,c,b,i) - X(c,a,b,i), so the plain product
    // over c below covers both terms.
    pre_op_blocks(x, Nv, Nv, 2);
    for (int32_t b = 0; b < Nv; ++b)
      vec_matrix_vector(x + b * nn, y + int64_t{Nv} * i, z + int64_t{Nv} * b, Nv, Nv, 1, 1.0, 1.0);
  }
  sum_onto(z, nn, 0);
  if (master()) write_all(Z, z, nn);
}

void ten_contract_vvo_bai_bj(const char* Z, const char* Y, const char* X, double scale, double beta,
                             int32_t No, int32_t Nv, int32_t flag) {
  const int64_t nn = int64_t{Nv} * Nv, S = int64_t{Nv} * No, SY = nn * No;
  Scratch pool({SY, S, S});
  double* y = pool.take(SY);
  double* x = pool.take(S);
  double* z = pool.take(S);
  // Y is brought whole to every node because a nonzero flag pairs the owned i with Y blocks of
  // every j; with flag 0 only block i is used.
  for (int32_t j = 0; j < No; ++j) {
    if (owns(j)) read_slice(Y, y + j * nn, nn, j);
    broadcast(y + j * nn, nn, owner(j));
  }
  read_broadcast(X, x, S);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    start_slice(Z, z, S, i, beta);
    for (int32_t j = 0; j < No; ++j) {
      // Z(.,j,i) += scale Y(.,.,w)^T X(.,u): (w, u) = (i, j), or (j, i).
      const double* yw = y + (flag == 0 ? i : j) * nn;
      const double* xu = x + int64_t{Nv} * (flag == 0 ? j : i);
      double* zj = z + int64_t{Nv} * j;
      // The contracted b is the fastest index of Y, so column a is contiguous and each element of
      // the result is a plain dot product with the column of X.
      for (int32_t a = 0; a < Nv; ++a) {
        const double* ya = yw + int64_t{Nv} * a;
        double t = 0.0;
        for (int32_t b = 0; b < Nv; ++b) t += ya[b] * xu[b];
        zj[a] += scale * t;
      }
    }
    write_slice(Z, z, S, i);
  }
}

void ten_contract_vvvoo_cabj_cij(const char* X, const char* Y, const char* Z, int32_t No,
                                 int32_t Nv, int32_t flag) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * Nv, S = int64_t{Nv} * No, SV = S * No,
                SZ = nn * No;
  Scratch pool({SX, SV, SZ, S, S});
  double* x = pool.take(SX);
  double* yg = pool.take(SV);
  double* zc = pool.take(SZ);
  double* E = pool.take(S);
  double* G = pool.take(S);
  // Y whole on every node: owned slices into zeros, summed and broadcast.
  vec_fill(yg, 0.0, SV);
  for (int32_t i = 0; i < No; ++i)
    if (owns(i)) read_slice(Y, yg + i * S, S, i);
  sum_onto(yg, SV, 0);
  broadcast(yg, SV, 0);
  // The sum over j is split among the nodes while Z is distributed over i, so every node
  // accumulates all of Z in zc. Starting from zeros, with no read of the old record, makes the
  // result an overwrite.
  vec_fill(zc, 0.0, SZ);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, SX, j);
    for (int32_t b = 0; b < Nv; ++b) {
      const double* xb = x + b * nn;
      // G(a,i) = Zc(a,b,i).
      for (int32_t i = 0; i < No; ++i) vec_copy(G + int64_t{Nv} * i, zc + i * nn + int64_t{Nv} * b, Nv);
      if (flag != 0) {
        // E(c,i) = Y(c,j,i) is rebuilt for every b, because the step after the first product
        // changes it.
        for (int32_t i = 0; i < No; ++i) vec_copy(E + int64_t{Nv} * i, yg + i * S + int64_t{Nv} * j, Nv);
        gemm(xb, E, G, Nv, Nv, No, -1, 1, 1, -1.0);
        // Subtracting half of Y(c,i,j) lets one product with factor 2 deliver two terms: 2X(E -
        // Y/2) = 2XE - XY. For X = 1, E = 3 and Y = 4 this is 2(3 - 2) = 2 = 6 - 4. It must follow
        // the transposed product above, which needs the unmodified E.
        vec_axpy(E, yg + j * S, -0.5, S);
        gemm(xb, E, G, Nv, Nv, No, 1, 1, 1, 2.0);
      } else {
        gemm(xb, yg + j * S, G, Nv, Nv, No, -1, 1, 1, 1.0);
      }
      for (int32_t i = 0; i < No; ++i) vec_copy(zc + i * nn + int64_t{Nv} * b, G + int64_t{Nv} * i, Nv);
    }
  }
  sum_onto(zc, SZ, 0);
  broadcast(zc, SZ, 0);
  for (int32_t i = 0; i < No; ++i)
    if (owns(i)) write_slice(Z, zc + i * nn, nn, i);
}

// ------------------------------------------------ ionised-state density kernels

void ten_product_oo_i_j(const char* Z, const char* X, const char* Y, double scale, int32_t n) {
  if (!master()) return;
  const int64_t nn = int64_t{n} * n;
  Scratch pool({nn, n, n});
  double* z = pool.take(nn);
  double* x = pool.take(n);
  double* y = pool.take(n);
  read_all(X, x, n);
  read_all(Y, y, n);
  vec_fill(z, 0.0, nn);
  // The two half-weight updates make Z symmetric. For x = (1,2), y = (3,4) and scale 1 both
  // off-diagonal elements are 0.5(1*4 + 3*2) = 5 and the diagonal is 3 and 8, so the trace equals
  // x.y = 11.
  vec_rank_update(z, x, y, n, n, 1, 0.5 * scale, 1.0);
  vec_rank_update(z, y, x, n, n, 1, 0.5 * scale, 1.0);
  write_all(Z, z, nn);
}

void ten_contract_voo_aij_j(const char* Z, const char* X, const char* Y, double scale, int32_t No,
                            int32_t Nv) {
  const int64_t S = int64_t{Nv} * No;
  Scratch pool({S, S, No});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(No);
  read_broadcast(Y, y, No);
  vec_fill(z, 0.0, S);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    for (int32_t j = 0; j < No; ++j) {
      // Both terms come from the same slice X(a,j,i), so X need not be gathered. Read with i
      // contracted it feeds column j of the result with weight 2; read with j contracted it feeds
      // column i with weight -1. Each node thus touches all columns, and the sum over nodes
      // follows.
      vec_axpy(z + int64_t{Nv} * j, x + int64_t{Nv} * j, 2.0 * scale * y[i], Nv);
      vec_axpy(z + int64_t{Nv} * i, x + int64_t{Nv} * j, -scale * y[j], Nv);
    }
  }
  sum_onto(z, S, 0);
  if (master()) write_all(Z, z, S);
}

void ten_contract_vooo_akj_aki(const char* Z, const char* Y, const char* X, double scale,
                               int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, oo = int64_t{No} * No;
  Scratch pool({SV, SV, S, oo});
  double* yg = pool.take(SV);
  double* W = pool.take(SV);
  double* x = pool.take(S);
  double* z = pool.take(oo);
  gather_spin_adapted(Y, yg, W, No, Nv);
  start_replicated(Z, z, oo, 1.0);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    // The loop index j plays two parts. Here it is the column of Z: the slice X(.,.,j) is taken as
    // one vector over (a,k) and multiplied by all of W.
    vec_matrix_vector(W, x, z + int64_t{No} * j, No, static_cast<int32_t>(S), -1, scale, 1.0);
    // In this second term the same j is the contracted occupied index, and the product over a
    // updates the whole of z. That is why each node needs a full z and the sum over nodes.
    gemm(W + j * S, x, z, No, Nv, No, -1, 1, 1, scale);
  }
  sum_onto(z, oo, 0);
  if (master()) write_all(Z, z, oo);
}

void ten_contract_vvoo_bkj_akj(const char* Z, const char* Y, const char* X, double scale,
                               int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, nn = int64_t{Nv} * Nv;
  Scratch pool({SV, SV, S, nn});
  double* yg = pool.take(SV);
  double* W = pool.take(SV);
  double* x = pool.take(S);
  double* z = pool.take(nn);
  gather_spin_adapted(Y, yg, W, No, Nv);
  vec_fill(z, 0.0, nn);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    // X is applied transposed so that k is contracted and b remains; the outer j is summed first
    // on each node, then over the nodes.
    gemm(W + j * S, x, z, Nv, No, Nv, 1, -1, 1, scale);
  }
  sum_onto(z, nn, 0);
  if (master()) write_all(Z, z, nn);
}

void ten_contract_voooo_ckl_cij(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, oo = int64_t{No} * No, SZ = oo * No;
  Scratch pool({SV, SV, S, SZ});
  double* yg = pool.take(SV);
  double* W = pool.take(SV);
  double* x = pool.take(S);
  double* z = pool.take(SZ);
  gather_spin_adapted(Y, yg, W, No, Nv);
  for (int32_t l = 0; l < No; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, S, l);
    // W is read as an Nv x No^2 matrix and transposed, which gives all (i,j) for one slice l at
    // once. The final 0.0 overwrites z, so no clearing is needed between slices.
    gemm(W, x, z, static_cast<int32_t>(oo), Nv, No, -1, 1, 1, scale, 0.0);
    write_slice(Z, z, SZ, l);
  }
}

void ten_contract_vvooo_ajk_bik(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, nn = int64_t{Nv} * Nv, SZ = nn * No;
  Scratch pool({SV, SV, SZ, S, S, S, S});
  double* xg = pool.take(SV);
  double* yg = pool.take(SV);
  double* z = pool.take(SZ);
  double* P = pool.take(S);
  double* Q = pool.take(S);
  double* R = pool.take(S);
  double* T = pool.take(S);
  gather_voo(X, xg, No, Nv);
  gather_voo(Y, yg, No, Nv);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    for (int32_t k = 0; k < No; ++k) {
      // X(a,j,k) is column j of slice k, whereas X(a,k,j) is column k of slice j. P and Q hold the
      // two spin-adapted orders as Nv x No matrices over (a,k); they depend on j alone and serve
      // every i.
      const double* xjk = xg + k * S + int64_t{Nv} * j;
      const double* xkj = xg + j * S + int64_t{Nv} * k;
      double* p = P + int64_t{Nv} * k;
      double* q = Q + int64_t{Nv} * k;
      for (int32_t a = 0; a < Nv; ++a) {
        p[a] = 2.0 * xjk[a] - xkj[a];
        q[a] = 2.0 * xkj[a] - xjk[a];
      }
    }
    for (int32_t i = 0; i < No; ++i) {
      for (int32_t k = 0; k < No; ++k) {
        // R(b,k) = Y(b,i,k) collects columns from all slices, and T(b,k) = Y(b,k,i) is slice i
        // itself. They match P and Q in layout, so k is the contracted index of both products.
        vec_copy(R + int64_t{Nv} * k, yg + k * S + int64_t{Nv} * i, Nv);
        vec_copy(T + int64_t{Nv} * k, yg + i * S + int64_t{Nv} * k, Nv);
      }
      // The order of the two products matters: this one overwrites the block left from the
      // previous j, the next one adds to it.
      gemm(P, R, z + i * nn, Nv, No, Nv, 1, -1, 1, scale, 0.0);
      gemm(Q, T, z + i * nn, Nv, No, Nv, 1, -1, 1, scale);
    }
    write_slice(Z, z, SZ, j);
  }
}

void ten_contract_vvooo_bjk_aik(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t S = int64_t{Nv} * No, SV = S * No, nn = int64_t{Nv} * Nv, SZ = nn * No;
  Scratch pool({SV, SV, SZ, S, S});
  double* xg = pool.take(SV);
  double* yg = pool.take(SV);
  double* z = pool.take(SZ);
  double* P = pool.take(S);
  double* Q = pool.take(S);
  gather_voo(X, xg, No, Nv);
  gather_voo(Y, yg, No, Nv);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    // Q(b,k) = X~(b,j,k) is formed once per owned j and reused for every i, while P(a,k) =
    // Y~(a,i,k) changes with i.
    for (int32_t k = 0; k < No; ++k) {
      const double* xjk = xg + k * S + int64_t{Nv} * j;
      const double* xkj = xg + j * S + int64_t{Nv} * k;
      double* q = Q + int64_t{Nv} * k;
      for (int32_t b = 0; b < Nv; ++b) q[b] = 2.0 * xjk[b] - xkj[b];
    }
    for (int32_t i = 0; i < No; ++i) {
      for (int32_t k = 0; k < No; ++k) {
        const double* yik = yg + k * S + int64_t{Nv} * i;
        const double* yki = yg + i * S + int64_t{Nv} * k;
        double* p = P + int64_t{Nv} * k;
        for (int32_t a = 0; a < Nv; ++a) p[a] = 2.0 * yik[a] - yki[a];
      }
      // A single product gives the whole (a,b) block for i and j, so it overwrites z. Because both
      // records were gathered, the owner of j completes its slice alone.
      gemm(P, Q, z + i * nn, Nv, No, Nv, 1, -1, 1, scale, 0.0);
    }
    write_slice(Z, z, SZ, j);
  }
}

}  // namespace kelvane
