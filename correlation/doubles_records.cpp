// Kernels of the distributed doubles records (layout in doubles_records.h).
//
// Work is shared by outer index in one of a few ways: a node works on its
// own blocks only (linear combinations, denominators, dots, integral
// blocks); for every outer index i in turn the owner's block starts an
// accumulator (zeros elsewhere), every node adds the terms of the outer
// indices k it holds and the accumulators are summed onto the owner
// (ladders, rings, quadratic terms); a block that several nodes need is
// broadcast from its owner first; single matrices move from one owner to
// another with a send and a matching receive (pair completion).  Every node
// runs every loop over i in the same order, also a node that holds none.
//
// Inside a block, matrix j of block i is [row][fastest]: X(x j, y i) at
// (j n2 + y) n2 + x.  Matrix products use that layout directly: the
// (row, fastest) matrix M_ij of an amplitude-like record is the matrix
// whose element (y, x) pairs y with outer i and x with inner j.
#include "correlation/doubles_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/list_kernels.h"
#include "correlation/products.h"
#include "linalg/diis.h"
#include "linalg/packed.h"
#include "runtime/runtime.h"

namespace kelvane {

// Rounds (outer - node) / nodes up, which counts the indices i with i mod nodes equal to node. For
// 5 indices on 3 nodes this gives 7/3 = 2, 6/3 = 2 and 5/3 = 1, five in all; for 2 indices on 4
// nodes, node 3 gets 2/4 = 0.
int64_t corr_doubles_local_blocks(int32_t outer, int32_t nodes, int32_t node) {
  if (outer <= 0 || nodes <= 0) return 0;
  return (int64_t{outer} + nodes - 1 - node) / nodes;
}

// The local block count comes from run_state, so the returned shape holds for the calling node
// only and must not be used to address another node's part.
DoublesRecord corr_doubles_record(int32_t outer, int32_t inner, int32_t n2, int32_t slots) {
  DoublesRecord r;
  r.outer = outer;
  r.inner = inner;
  r.n2 = n2;
  r.slots = slots;
  r.local = corr_doubles_local_blocks(outer, run_state.nodes, run_state.node);
  return r;
}

// Meaningful only for an i this node holds, because the division drops the remainder and another
// node's i would land on one of our own blocks. With 3 nodes, 2 local blocks, i = 4 and s = 1 the
// position is 1 * 2 + 4/3 = 3 blocks.
int64_t DoublesRecord::byte(int32_t i, int32_t s) const {
  return 8 * ((s * local + i / run_state.nodes) * block());
}

namespace doubles_detail {

bool mine(int32_t i) { return i % run_state.nodes == run_state.node; }
int32_t owner(int32_t i) { return i % run_state.nodes; }
int64_t local_of(int32_t i) { return i / run_state.nodes; }

// Counted in doubles. It keeps the piece length within the int32_t that msg_transfer takes,
// however large the 64-bit total is.
constexpr int64_t kMessagePiece = int64_t{1} << 24;

// The number of pieces follows from count, so all nodes must pass the same count and root or the
// collective calls no longer pair up. On one node x already is the sum.
void sum_onto(double* x, int64_t count, int32_t root) {
  if (run_state.nodes <= 1) return;
  for (int64_t off = 0; off < count; off += kMessagePiece)
    msg_transfer(x + off, static_cast<int32_t>(std::min(count - off, kMessagePiece)), 2, root, '+');
}

void broadcast(double* x, int64_t count, int32_t root) {
  if (run_state.nodes <= 1) return;
  for (int64_t off = 0; off < count; off += kMessagePiece)
    msg_transfer(x + off, static_cast<int32_t>(std::min(count - off, kMessagePiece)), 2, root, 'b');
}

// A request for zero doubles still takes one, so the destructor has a block to release. The size
// must cover the sum of all later take() calls, because take() only advances an offset and checks
// nothing.
Work::Work(int64_t doubles) : base_(mem_take(std::max<int64_t>(doubles, 1))) {}
Work::~Work() { mem_release(base_); }

// Records follow one another at any byte offset, so a block is viewed in
// place only where it starts on a double boundary of a store held in memory.
const double* block_view(const char* name, int64_t byte, int64_t doubles, double* buffer) {
  // The caller must use the returned pointer and not the buffer, which stays untouched when the
  // view succeeds. The result may be the record's own storage, hence const; kernels that change a
  // block use rec_read into their own buffer instead.
  if (const double* p = rec_view_doubles(name, byte, 8 * doubles)) return p;
  rec_read(name, byte, buffer, 8 * doubles);
  return buffer;
}

void combine_transposed(double* M, int64_t count, double a, double b, int32_t n) {
  // Target and source are the same matrix, so the update works on element pairs. With a = 2 and b
  // = -1 the pair (3, 1) becomes (5, -1) and a diagonal element keeps its value.
  for (int64_t m = 0; m < count; ++m) vec_add_transposed(M + m * n * n, M + m * n * n, a, b, n);
}

// The byte offset is used on the owner alone, so the other nodes may pass the value byte() gives
// them for an i they do not hold. The early return on zero depends on doubles being equal on all
// nodes.
void broadcast_owned(const char* name, int64_t byte, int64_t doubles, int32_t i, double* out) {
  if (doubles == 0) return;
  if (mine(i)) rec_read(name, byte, out, 8 * doubles);
  broadcast(out, doubles, owner(i));
}

void read_broadcast(const char* name, int64_t first, double* out, int64_t count) {
  // The master reads but node 0 is the root of the broadcast, so the two have to be the same node.
  if (run_state.master) rec_read(name, 8 * first, out, 8 * count);
  broadcast(out, count, 0);
}

}  // namespace doubles_detail

namespace {

using namespace doubles_detail;

// Together with step() this visits just the indices for which mine() is true: node 1 of 3 runs 1,
// 4, 7 and so on. A node number at or above the outer count gives an empty loop.
inline int32_t first_mine() { return run_state.node; }
inline int32_t step() { return run_state.nodes; }

void broadcast_scalars(double* x, int32_t count) {
  if (run_state.nodes > 1) msg_transfer(x, count, 2, 0, 'b');
}

// Accumulator of outer index i: the owner's stored block (zeros elsewhere).
void start_block(const char* name, const DoublesRecord& r, int32_t i, double* acc) {
  // Only one node may start from the stored block; if others did too, the later sum would count
  // the old contents several times.
  if (mine(i))
    rec_read(name, r.byte(i), acc, 8 * r.block());
  else
    vec_fill(acc, 0.0, r.block());
}

// Sums the accumulators onto the owner of i, which writes them as block i.
void finish_block(const char* name, const DoublesRecord& r, int32_t i, double* acc) {
  // The sum has to precede the write, since each node's accumulator holds only the terms of its
  // own k. Nodes that do not own i must still make this call to take part in the sum.
  sum_onto(acc, r.block(), owner(i));
  if (mine(i)) rec_write(name, r.byte(i), acc, 8 * r.block());
}

}  // namespace

void corr_doubles_size_record(const char* name, int32_t No, int32_t N2, int32_t slots) {
  rec_allocate(name, 8 * corr_doubles_record(No, No, N2, slots).doubles());
}

void corr_doubles_record_axpby(const char* X, const char* Y, double alpha, double beta, int32_t sx, int32_t sy,
                               int32_t No, int32_t Nv, int32_t exchange) {
  double ab[2] = {alpha, beta};
  broadcast_scalars(ab, 2);
  // One slot in the shape is enough here even for the four-slot histories, because byte() uses the
  // local block count and the slot number but never the slots field.
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block();
  Work w(2 * B);
  double* x = w.take(B);
  double* y = w.take(B);
  for (int32_t i = first_mine(); i < No; i += step()) {
    // Skipping the read for alpha 0 lets a history slot that was never written be the target.
    if (ab[0] != 0.0) {
      rec_read(X, r.byte(i, sx), x, 8 * B);
      if (ab[0] != 1.0) vec_scale(x, ab[0], B);
    } else {
      vec_fill(x, 0.0, B);
    }
    if (ab[1] != 0.0) {
      rec_read(Y, r.byte(i, sy), y, 8 * B);
      // y is a private copy, so forming 2Y - Y^T leaves the record Y as it was.
      if (exchange != 0) combine_transposed(y, No, 2.0, -1.0, Nv);
      for (int64_t p = 0; p < B; ++p) x[p] += ab[1] * y[p];
    }
    // Written only after both inputs of this block are in memory, which is what allows X and Y to
    // be the same record and slot.
    rec_write(X, r.byte(i, sx), x, 8 * B);
  }
}

void corr_doubles_record_diis_extrapolate(double* B, double* w, int32_t* slot, int32_t* count, bool print,
                                          int32_t No, int32_t Nv) {
  // The order matters: the current pair enters the ring first, then the overlaps with it are
  // formed, then T and G are overwritten from the ring. The slot number is kept in s because the
  // caller's value moves on only at the end.
  const int32_t s = *slot;
  corr_doubles_record_axpby("TpqK", "Tvovopq", 0.0, 1.0, s, 0, No, Nv, 0);
  corr_doubles_record_axpby("GpqK", "Gvovopq", 0.0, 1.0, s, 0, No, Nv, 0);
  // While the ring fills, m grows from 1 to 4; after that slot s replaces the oldest entry.
  // Starting from slot 0 and count 0, the filled slots are 0 to m - 1, which the loops over j rely
  // on.
  const int32_t m = *count = std::min(*count + 1, 4);
  // one new row of the residual overlaps; older elements stay
  for (int32_t j = 0; j < m; ++j) {
    // The dots are stored on the master only, so elsewhere both stay zero and B carries no meaning
    // there.
    double bs = 0, bo = 0;
    corr_doubles_record_dots("GpqK", "GpqK", &bs, &bo, j, s, No, Nv);
    // The new row may lie above or below older slots, so the pair is ordered into the lower
    // triangle. For s = 1 and j = 3 the element is 3 * 4 / 2 + 1 = 7; the last one, (3, 3), is 9.
    const int32_t r = std::max(j, s), c = std::min(j, s);
    // With the halves that the dots return this equals the sum of X (2Y - Y^T), the closed-shell
    // overlap with spin summed.
    B[r * (r + 1) / 2 + c] = 2 * bs + bo;
  }
  if (run_state.master) {
    la_diis_coefficients(B, w, m);
    if (print) {
      // newest first: the slot just written, then back round the ring
      std::printf(" diis:");
      // The remainder of a negative number is negative in C++, so m is added before the second
      // remainder. For s = 1 and m = 4 the slots come out as 1, 0, 3, 2.
      for (int32_t k = 0; k < m; ++k) std::printf(" %9.5lf", w[((s - k) % m + m) % m]);
      std::printf("\n");
    }
  }
  // Only the master solved for the weights, so they must be spread before the loop below. The full
  // array of four goes out even when m is smaller.
  if (run_state.nodes > 1) msg_transfer(w, 4, 2, 0, 'b');
  for (int32_t j = 0; j < m; ++j) {
    // The first term overwrites the record and later ones add to it. Nothing is lost, because the
    // current T and G were copied into slot s above.
    const double keep = j == 0 ? 0.0 : 1.0;
    corr_doubles_record_axpby("Tvovopq", "TpqK", keep, w[j], 0, j, No, Nv, 0);
    corr_doubles_record_axpby("Gvovopq", "GpqK", keep, w[j], 0, j, No, Nv, 0);
  }
  *slot = (s + 1) % 4;
}

void corr_doubles_record_dots(const char* X, const char* Y, double* same, double* opposite, int32_t sx, int32_t sy,
                              int32_t No, int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block();
  Work w(2 * B);
  double* xb = w.take(B);
  double* yb = w.take(B);
  double s = 0, o = 0;
  for (int32_t i = first_mine(); i < No; i += step()) {
    // X and Y get separate buffers because either may have to be copied; when both name the same
    // slot, as in the diagonal DIIS overlap, the two views simply agree.
    const double* x = block_view(X, r.byte(i, sx), B, xb);
    const double* y = block_view(Y, r.byte(i, sy), B, yb);
    corr_doubles_dot_sums(x, y, No, Nv, &s, &o);
  }
  // The factor 1/2 of the same-spin part is applied here, once, after all blocks are summed. The
  // output arguments are left untouched on nodes other than the master.
  double sums[2] = {0.5 * s, o};
  sum_onto(sums, 2, 0);
  if (run_state.master) {
    *same = sums[0];
    *opposite = sums[1];
  }
}

void corr_doubles_complete_pairs(const char* X, int32_t No, int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t vv = int64_t{Nv} * Nv;
  Work w(vv);
  double* m = w.take(vv);
  for (int32_t i = 1; i < No; ++i)
    for (int32_t j = 0; j < i; ++j) {
      // All nodes walk the pairs in the same order and the bystanders skip, so each send meets its
      // receive. With 2 nodes, pair (3, 0) is read on node 1, sent to node 0 and stored there as
      // matrix 3 of block 0; pair (2, 0) stays on node 0 without a message.
      const int32_t oi = owner(i), oj = owner(j);
      if (run_state.node != oi && run_state.node != oj) continue;
      if (run_state.node == oi) rec_read(X, r.byte(i) + 8 * j * vv, m, 8 * vv);
      if (oi != oj) {
        if (run_state.node == oi) msg_transfer(m, static_cast<int32_t>(vv), 2, oj, 's');
        if (run_state.node == oj) msg_transfer(m, static_cast<int32_t>(vv), 2, oi, 'r');
      }
      if (run_state.node == oj) {
        // The transpose is taken on the receiving side, after the message, so the sender's record
        // and the case of one common owner need no separate treatment. Diagonal matrices (i, i)
        // are never touched.
        vec_add_transposed(m, m, 0.0, 1.0, Nv);
        rec_write(X, r.byte(j) + 8 * i * vv, m, 8 * vv);
      }
    }
}

void corr_doubles_apply_denominator(const char* X, const char* Y, const char* energies, double alpha, double beta,
                                    int32_t Nc, int32_t No, int32_t Nv, int32_t mode) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block();
  Work w(2 * B + No + Nv);
  double* x = w.take(B);
  double* y = w.take(B);
  double* e = w.take(No + Nv);
  // Reading starts behind the Nc core energies, so index 0 of eo is the first correlated orbital
  // and the virtual energies follow directly after the No occupied ones.
  read_broadcast(energies, Nc, e, No + Nv);
  double ab[2] = {alpha, beta};
  broadcast_scalars(ab, 2);
  const double* eo = e;
  const double* ev = e + No;
  for (int32_t i = first_mine(); i < No; i += step()) {
    if (ab[0] != 0.0) {
      rec_read(X, r.byte(i), x, 8 * B);
      if (ab[0] != 1.0) vec_scale(x, ab[0], B);
    } else {
      vec_fill(x, 0.0, B);
    }
    // Y is scaled before the denominator is applied, so beta acts the same way in both modes. X
    // and Y may be the same record, as the write comes after both reads.
    rec_read(Y, r.byte(i), y, 8 * B);
    if (ab[1] != 1.0) vec_scale(y, ab[1], B);
    for (int32_t j = 0; j < No; ++j)
      for (int32_t b = 0; b < Nv; ++b) {
        double* xr = x + (int64_t{j} * Nv + b) * Nv;
        const double* yr = y + (int64_t{j} * Nv + b) * Nv;
        // the same sum as the in-memory path: rows pair with the outer index
        const double base = ev[b];
        // For virtual energies 0.5 and 0.7 and occupied -0.5 and -0.4 the bracket is 2.1. A scaled
        // element 0.21 then adds 0.1 in mode -1 and 0.441 in any other mode.
        if (mode == -1)
          for (int32_t a = 0; a < Nv; ++a) xr[a] += yr[a] / (base + ev[a] - eo[i] - eo[j]);
        else
          for (int32_t a = 0; a < Nv; ++a) xr[a] += (base + ev[a] - eo[i] - eo[j]) * yr[a];
      }
    rec_write(X, r.byte(i), x, 8 * B);
  }
}

void corr_doubles_integral_blocks(const char* Rvovo, const char* Rvvoo, const char* Roooo, const char* Rnono,
                                  const char* Rnnoo, const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                                  int32_t Nv) {
  const int64_t NN = int64_t{n} * n, d = int64_t{n} * (n + 1) / 2, vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  // The half-transformed matrix is used for virtual and for occupied columns in turn, so its
  // buffer is sized for the larger of the two.
  const int64_t mx = std::max(No, Nv);
  Work w(int64_t{n} * (No + Nv) + NN + d + n * mx + No * vv + No * oo);
  double* C = w.take(int64_t{n} * (No + Nv));
  double* W = w.take(NN);
  double* tri = w.take(d);
  double* half = w.take(n * mx);
  double* out = w.take(No * vv);
  double* F = w.take(No * oo);
  read_broadcast(orbitals, int64_t{n} * Nc, C, int64_t{n} * (No + Nv));
  const double* Co = C;
  const double* Cv = C + int64_t{n} * No;
  for (int32_t i = first_mine(); i < No; i += step()) {
    const int64_t local = i / run_state.nodes;
    // (x j|y i) = sum C(y, lam) W_j[lam][mu] C(x, mu): out_j = C W_j C^T
    for (int32_t j = 0; j < No; ++j) {
      // The input records are distributed by i in the same way as the outputs, with No matrices
      // per local i, so each node transforms its blocks without any message.
      rec_read(Rnono, 8 * (local * No + j) * NN, W, 8 * NN);
      corr_multiply(W, Cv, half, n, n, Nv, -1, 1, 1.0, 0.0);
      corr_multiply(Cv, half, out + j * vv, Nv, n, Nv, -1, -1, 1.0, 0.0);
      if (Roooo != nullptr) {
        // The occupied transformation starts again from W, not from the virtual result, so W must
        // stay unchanged until both are done.
        corr_multiply(W, Co, half, n, n, No, -1, 1, 1.0, 0.0);
        corr_multiply(Co, half, F + j * oo, No, n, No, -1, -1, 1.0, 0.0);
      }
    }
    // This write must come before the Rvvoo part, which reuses the same buffer for its own blocks.
    rec_write(Rvovo, rv.byte(i), out, 8 * rv.block());
    if (Roooo != nullptr) rec_write(Roooo, ro.byte(i), F, 8 * ro.block());
    if (Rvvoo == nullptr) continue;
    for (int32_t j = 0; j < No; ++j) {
      rec_read(Rnnoo, 8 * (local * No + j) * d, tri, 8 * d);
      // These matrices are stored as packed triangles of n (n + 1) / 2 doubles, while the product
      // needs the full square. W is free for it, since the blocks made from Rnono are already
      // written.
      corr_unpack(tri, W, n);
      corr_multiply(W, Cv, half, n, n, Nv, -1, 1, 1.0, 0.0);
      corr_multiply(Cv, half, out + j * vv, Nv, n, Nv, -1, -1, 1.0, 0.0);
    }
    rec_write(Rvvoo, rv.byte(i), out, 8 * rv.block());
  }
}

void corr_doubles_ladder_occupied(const char* G, const char* T, const char* Roooo, int32_t No, int32_t Nv) {
  if (!rec_exists(G)) corr_doubles_size_record(G, No, Nv, 1);
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  const int64_t B = rv.block(), vv = int64_t{Nv} * Nv;
  Work w(2 * B + ro.block() + int64_t{No} * No);
  double* acc = w.take(B);
  double* tb = w.take(B);
  double* rb = w.take(ro.block());
  double* M = w.take(int64_t{No} * No);
  for (int32_t i = 0; i < No; ++i) {
    start_block(G, rv, i, acc);
    for (int32_t k = first_mine(); k < No; k += step()) {
      const double* t = block_view(T, rv.byte(k), B, tb);
      const double* R = block_view(Roooo, ro.byte(k), ro.block(), rb);
      // M[j][l] = (jl|ik) = Roooo(l j, i k)
      for (int32_t j = 0; j < No; ++j)
        for (int32_t l = 0; l < No; ++l) M[j * No + l] = R[(int64_t{j} * No + i) * No + l];
      // The block T_k is read as No rows l of Nv^2 columns, so one product adds the sum over l for
      // all j and all (b, a) at once. M holds row i of every matrix j of block k, which is why it
      // is rebuilt for each i and k.
      corr_multiply(M, t, acc, No, No, vv, -1, -1, 1.0, 1.0);
    }
    finish_block(G, rv, i, acc);
  }
}

void corr_doubles_ring(const char* G, const char* T, const char* Rvvoo, const char* Rvovo, int32_t No, int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block(), vv = int64_t{Nv} * Nv;
  Work w(5 * B + vv);
  double* ti = w.take(B);
  double* V = w.take(B);
  double* rvb = w.take(B);
  double* rob = w.take(B);
  double* g = w.take(B);
  double* U = w.take(vv);
  for (int32_t i = 0; i < No; ++i) {
    // Each node needs T_i because it combines matrix k of that block with the integral blocks k it
    // holds itself.
    if (mine(i)) rec_read(T, r.byte(i), ti, 8 * B);
    broadcast(ti, B, owner(i));
    // The terms are collected apart from G because V is added twice, once as it stands and once
    // transposed into other blocks.
    vec_fill(V, 0.0, B);
    for (int32_t k = first_mine(); k < No; k += step()) {
      const double* Rvv = block_view(Rvvoo, r.byte(k), B, rvb);
      const double* Rvo = block_view(Rvovo, r.byte(k), B, rob);
      const double* tik = ti + k * vv;  // [c][a] = T(a k, c i)
      // V_j[b][a] -= sum_c (cb|jk) T(a k, c i), all j at once
      corr_multiply(Rvv, tik, V, int64_t{No} * Nv, Nv, Nv, -1, -1, -1.0, 1.0);
      // U[b][c] = T(c k, b i) - 1/2 T(b k, c i)
      std::memcpy(U, tik, sizeof(double) * vv);
      // U is a copy because the plain tik is needed again for each j below.
      vec_add_transposed(U, tik, 1.0, -0.5, Nv);
      for (int32_t j = 0; j < No; ++j) {
        double* Vj = V + j * vv;
        corr_multiply(tik, Rvv + j * vv, Vj, Nv, Nv, Nv, -1, -1, -1.0, 1.0);
        corr_multiply(U, Rvo + j * vv, Vj, Nv, Nv, Nv, -1, -1, 2.0, 1.0);
      }
    }
    // Sum and broadcast together give every node the complete V. The owner needs it for block i,
    // and each node needs V_j for the mirror matrices of the blocks j it holds.
    sum_onto(V, B, owner(i));
    broadcast(V, B, owner(i));
    // G(a j, b i) += V_j and the mirror G(b i, a j) += V_j^T
    if (mine(i)) {
      rec_read(G, r.byte(i), g, 8 * B);
      for (int64_t p = 0; p < B; ++p) g[p] += V[p];
      rec_write(G, r.byte(i), g, 8 * B);
    }
    for (int32_t j = first_mine(); j < No; j += step()) {
      const int64_t at = r.byte(j) + 8 * i * vv;
      // Matrix (j, i) is read afresh from the record. For j = i the owner has just written V_i
      // into it and now adds V_i^T, so this loop has to run after the write above.
      rec_read(G, at, g, 8 * vv);
      vec_add_transposed(g, V + j * vv, 1.0, 1.0, Nv);
      rec_write(G, at, g, 8 * vv);
    }
  }
}

void corr_doubles_ladder_virtual_direct(const char* G, const char* T, const char* list, const char* orbitals,
                                        const char* pairs, const char* out, int32_t Nc, int32_t No, int32_t Nv, int32_t n) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t NN = int64_t{n} * n, vv = int64_t{Nv} * Nv;
  // Room is made for all No inner matrices although only j <= i are filled, so that a pair is
  // found by the plain position local i * No + j.
  rec_allocate(pairs, 8 * r.local * No * NN);
  {
    // The braces end the life of these buffers before the contraction starts, so its work does not
    // compete with them for memory.
    Work w(int64_t{n} * Nv + 2 * vv + int64_t{Nv} * n + NN);
    double* Cv = w.take(int64_t{n} * Nv);
    double* t = w.take(vv);
    double* half = w.take(int64_t{Nv} * n);
    double* X = w.take(NN);
    read_broadcast(orbitals, int64_t{n} * (Nc + No), Cv, int64_t{n} * Nv);
    // A_ij = Cv^T T_ij Cv over basis functions, the pairs j <= i
    for (int32_t i = first_mine(); i < No; i += step())
      for (int32_t j = 0; j <= i; ++j) {
        rec_read(T, r.byte(i) + 8 * j * vv, t, 8 * vv);
        // Cv is stored as Nv rows of n coefficients. T Cv is formed first as Nv x n, then Cv^T
        // from the left gives the n x n matrix.
        corr_multiply(t, Cv, half, Nv, Nv, n, -1, -1, 1.0, 0.0);
        corr_multiply(Cv, half, X, n, Nv, n, 1, -1, 1.0, 0.0);
        rec_write(pairs, 8 * ((i / run_state.nodes) * int64_t{No} + j) * NN, X, 8 * NN);
      }
  }
  rec_allocate(out, 8 * r.local * No * NN);
  ten_ao_pair_exchange_contract(out, pairs, list, No, No, 1);
  {
    Work w(int64_t{n} * Nv + vv + int64_t{Nv} * n + NN);
    double* Cv = w.take(int64_t{n} * Nv);
    double* g = w.take(vv);
    double* half = w.take(int64_t{Nv} * n);
    double* F = w.take(NN);
    read_broadcast(orbitals, int64_t{n} * (Nc + No), Cv, int64_t{n} * Nv);
    // G_ij += Cv F_ij Cv^T
    for (int32_t i = first_mine(); i < No; i += step())
      for (int32_t j = 0; j <= i; ++j) {
        rec_read(out, 8 * ((i / run_state.nodes) * int64_t{No} + j) * NN, F, 8 * NN);
        const int64_t at = r.byte(i) + 8 * j * vv;
        // G is read first because the last product adds to it with factor 1. Only this one matrix
        // is read and written, so the other matrices of the block keep their contents.
        rec_read(G, at, g, 8 * vv);
        corr_multiply(Cv, F, half, Nv, n, n, -1, -1, 1.0, 0.0);
        corr_multiply(half, Cv, g, Nv, n, Nv, -1, 1, 1.0, 1.0);
        rec_write(G, at, g, 8 * vv);
      }
  }
  rec_free(out);
  rec_free(pairs);
}

void corr_ccd_build_q_oooo(const char* Qoooo, const char* R, const char* T, int32_t No, int32_t Nv) {
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  const int64_t B = rv.block(), vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  Work w(2 * B + ro.block() + oo);
  double* ti = w.take(B);
  double* rb = w.take(B);
  double* Q = w.take(ro.block());
  double* M = w.take(oo);
  for (int32_t i = 0; i < No; ++i) {
    if (mine(i)) rec_read(T, rv.byte(i), ti, 8 * B);
    broadcast(ti, B, owner(i));
    vec_fill(Q, 0.0, ro.block());
    for (int32_t k = first_mine(); k < No; k += step()) {
      // M[j][l] = sum over (b a) of T_i[j][b a] R_k[l][b a]
      const double* Rk = block_view(R, rv.byte(k), B, rb);
      // Both blocks are read as No rows of Nv^2 columns, so the double sum over a and b is a
      // single product. Its row j becomes row k of matrix j in Q; rows of k held elsewhere stay
      // zero here and are filled in by the sum in finish_block.
      corr_multiply(ti, Rk, M, No, vv, No, -1, 1, 1.0, 0.0);
      for (int32_t j = 0; j < No; ++j)
        std::memcpy(Q + (int64_t{j} * No + k) * No, M + j * No, sizeof(double) * No);
    }
    finish_block(Qoooo, ro, i, Q);
  }
}

void corr_ccd_build_q_vovo(const char* R, const char* T, const char* Qvovopp, const char* Qvovop, const char* Qoo,
                           const char* Qvv, int32_t No, int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block(), vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  Work w(4 * B + vv + oo + vv);
  double* qpp = w.take(B);
  double* qp = w.take(B);
  double* rt = w.take(B);
  double* tb = w.take(B);
  double* ut = w.take(vv);
  double* qoo = w.take(oo);
  double* qvv = w.take(vv);
  vec_fill(qoo, 0.0, oo);
  vec_fill(qvv, 0.0, vv);
  for (int32_t i = 0; i < No; ++i) {
    vec_fill(qpp, 0.0, B);
    vec_fill(qp, 0.0, B);
    for (int32_t k = first_mine(); k < No; k += step()) {
      const double* tk = block_view(T, r.byte(k), B, tb);
      // R is copied with rec_read, not viewed, because rt is altered in place further down. For
      // the same reason it is read again for every i.
      rec_read(R, r.byte(k), rt, 8 * B);
      const double* tki = tk + i * vv;  // [b][c] = T(c i, b k)
      // Qvovop_i[j] += T_ki R_kj^T
      for (int32_t j = 0; j < No; ++j) corr_multiply(tki, rt + j * vv, qp + j * vv, Nv, Nv, Nv, -1, 1, 1.0, 1.0);
      // Rt_kj = R_kj - 1/2 R_kj^T; Ut_ki = 2 T_ki - T_ki^T
      combine_transposed(rt, No, 1.0, -0.5, Nv);
      std::memcpy(ut, tki, sizeof(double) * vv);
      vec_add_transposed(ut, tki, 2.0, -1.0, Nv);
      for (int32_t j = 0; j < No; ++j) {
        // Ut is used transposed so that c is the summed index: element (b, a) adds [2 T(b i, c k)
        // - T(c i, b k)] times the modified R(a j, c k).
        corr_multiply(ut, rt + j * vv, qpp + j * vv, Nv, Nv, Nv, 1, -1, 1.0, 1.0);
        qoo[i * No + j] += vec_dot(rt + j * vv, tki, vv);
      }
      // This stands outside the loop over j because both factors carry the same occupied index i.
      // Over the two outer loops each node gathers its share of k for every i, and the shares are
      // added on the master at the end.
      corr_multiply(tki, rt + i * vv, qvv, Nv, Nv, Nv, 1, -1, 1.0, 1.0);
    }
    finish_block(Qvovopp, r, i, qpp);
    finish_block(Qvovop, r, i, qp);
  }
  sum_onto(qoo, oo, 0);
  sum_onto(qvv, vv, 0);
  if (run_state.master) {
    rec_write(Qoo, 0, qoo, 8 * oo);
    rec_write(Qvv, 0, qvv, 8 * vv);
  }
}

void corr_ccd_add_q_oooo(const char* G, const char* T, const char* Qoooo, int32_t No, int32_t Nv) {
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  const int64_t B = rv.block(), vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  Work w(2 * B + ro.block() + oo);
  double* acc = w.take(B);
  double* tb = w.take(B);
  double* Q = w.take(ro.block());
  double* M = w.take(oo);
  for (int32_t i = 0; i < No; ++i) {
    start_block(G, rv, i, acc);
    if (mine(i)) rec_read(Qoooo, ro.byte(i), Q, 8 * ro.block());
    broadcast(Q, ro.block(), owner(i));
    for (int32_t k = first_mine(); k < No; k += step()) {
      const double* tk = block_view(T, rv.byte(k), B, tb);
      // Picks row k out of every matrix j of block i, the reverse of how corr_ccd_build_q_oooo
      // placed those rows.
      for (int32_t j = 0; j < No; ++j) std::memcpy(M + j * No, Q + (int64_t{j} * No + k) * No, sizeof(double) * No);
      corr_multiply(M, tk, acc, No, No, vv, -1, -1, 1.0, 1.0);
    }
    finish_block(G, rv, i, acc);
  }
}

void corr_ccd_add_q_vovo(const char* G, const char* T, const char* Qvovopp, const char* Qvovop, const char* Qoo,
                         const char* Qvv, int32_t No, int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block(), vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  Work w(5 * B + oo + 2 * vv);
  double* acc = w.take(B);
  double* tb = w.take(B);
  double* qp = w.take(B);
  double* qpp = w.take(B);
  double* ti = w.take(B);
  double* qoo = w.take(oo);
  double* qvv = w.take(vv);
  double* ut = w.take(vv);
  read_broadcast(Qoo, 0, qoo, oo);
  read_broadcast(Qvv, 0, qvv, vv);
  double tc = 0;
  for (int32_t k = 0; k < No; ++k) tc += qoo[k * No + k];
  for (int32_t i = 0; i < No; ++i) {
    start_block(G, r, i, acc);
    // These terms need no sum over distributed blocks k, so the owner alone adds them; on every
    // node they would be counted once per node. The owner also reads the two intermediates here,
    // which must happen before the broadcasts that follow.
    if (mine(i)) {
      // the terms of block i alone: trace, virtual and occupied
      rec_read(T, r.byte(i), ti, 8 * B);
      for (int64_t p = 0; p < B; ++p) acc[p] += 2 * tc * ti[p];
      for (int32_t j = 0; j < No; ++j) {
        // The first product acts on the row index b, paired with i, and the second on the fastest
        // index a, paired with j. Qvv is transposed in the second so that c is summed in both.
        corr_multiply(qvv, ti + j * vv, acc + j * vv, Nv, Nv, Nv, -1, -1, -2.0, 1.0);
        corr_multiply(ti + j * vv, qvv, acc + j * vv, Nv, Nv, Nv, -1, 1, -2.0, 1.0);
      }
      corr_multiply(qoo, ti, acc, No, No, vv, -1, -1, -2.0, 1.0);
      rec_read(Qvovop, r.byte(i), qp, 8 * B);
      rec_read(Qvovopp, r.byte(i), qpp, 8 * B);
    }
    broadcast(qp, B, owner(i));
    broadcast(qpp, B, owner(i));
    for (int32_t k = first_mine(); k < No; k += step()) {
      const double* tk = block_view(T, r.byte(k), B, tb);
      const double* qpik = qp + k * vv;
      const double* qppik = qpp + k * vv;
      // The whole block T_k is scaled, because Qoo(i, k) replaces the outer index and leaves j, a
      // and b alone.
      const double f = -2 * qoo[i * No + k];
      for (int64_t p = 0; p < B; ++p) acc[p] += f * tk[p];
      for (int32_t j = 0; j < No; ++j) {
        const double* tkj = tk + j * vv;
        double* aj = acc + j * vv;
        // Here the intermediate carries b and T^T carries a; the next product swaps the roles by
        // transposing the intermediate instead, and has weight 1 where this one has 1/2.
        corr_multiply(qpik, tkj, aj, Nv, Nv, Nv, -1, 1, 0.5, 1.0);
        corr_multiply(tkj, qpik, aj, Nv, Nv, Nv, -1, 1, 1.0, 1.0);
        std::memcpy(ut, tkj, sizeof(double) * vv);
        vec_add_transposed(ut, tkj, 2.0, -1.0, Nv);
        corr_multiply(qppik, ut, aj, Nv, Nv, Nv, -1, -1, 1.0, 1.0);
      }
    }
    finish_block(G, r, i, acc);
  }
}

void corr_doubles_density_blocks(const char* S, const char* T, const char* density, int32_t nc, int32_t no,
                                 int32_t nv) {
  const DoublesRecord r = corr_doubles_record(no, no, nv);
  const int64_t B = r.block(), vv = int64_t{nv} * nv, oo = int64_t{no} * no;
  Work w(2 * B + oo + vv);
  double* s = w.take(B);
  double* t = w.take(B);
  double* Doo = w.take(oo);
  double* Dvv = w.take(vv);
  vec_fill(Doo, 0.0, oo);
  vec_fill(Dvv, 0.0, vv);
  for (int32_t i = first_mine(); i < no; i += step()) {
    rec_read(S, r.byte(i), s, 8 * B);
    combine_transposed(s, no, 2.0, -1.0, nv);
    rec_read(T, r.byte(i), t, 8 * B);
    // rows j of nv^2 columns (b a) for Doo, rows (j b) of nv columns a for Dvv
    corr_multiply(s, t, Doo, no, vv, no, -1, 1, -0.5, 1.0);
    corr_multiply(t, s, Doo, no, vv, no, -1, 1, -0.5, 1.0);
    // The first factor is transposed, so the summed index is the row (j b) with no nv values and
    // the result is nv x nv. Adding the product with s and t exchanged makes Dvv symmetric, as the
    // pair above does for Doo.
    corr_multiply(s, t, Dvv, nv, int64_t{no} * nv, nv, 1, -1, 0.5, 1.0);
    corr_multiply(t, s, Dvv, nv, int64_t{no} * nv, nv, 1, -1, 0.5, 1.0);
  }
  sum_onto(Doo, oo, 0);
  sum_onto(Dvv, vv, 0);
  if (!run_state.master) return;
  const int64_t n = int64_t{nc} + no + nv;
  // Starting from zeros leaves the core rows and the occupied-virtual block at zero, since only
  // the two diagonal blocks are filled. With nc = 1, element j = 1, k = 0 goes to row 2, column 1,
  // at 2 * 3 / 2 + 1 = 4.
  std::vector<double> P(n * (n + 1) / 2, 0.0);
  for (int64_t j = 0; j < no; ++j)
    for (int64_t k = 0; k <= j; ++k) P[(nc + j) * (nc + j + 1) / 2 + nc + k] = Doo[j * no + k];
  for (int64_t a = 0; a < nv; ++a)
    for (int64_t c = 0; c <= a; ++c) {
      const int64_t p = nc + no + a;
      // The lower triangle is enough because Dvv is symmetric.
      P[p * (p + 1) / 2 + nc + no + c] = Dvv[a * nv + c];
    }
  rec_write(density, 0, P.data(), 8 * static_cast<int64_t>(P.size()));
}

void corr_cid_density_records(const char* PK, const char* PJ, const char* PO, const char* T, double c0sq,
                              int32_t no, int32_t nv) {
  const DoublesRecord rv = corr_doubles_record(no, no, nv), ro = corr_doubles_record(no, no, no);
  const int64_t B = rv.block(), vv = int64_t{nv} * nv, oo = int64_t{no} * no;
  corr_doubles_size_record(PK, no, nv, 1);
  corr_doubles_size_record(PJ, no, nv, 1);
  corr_doubles_size_record(PO, no, no, 1);
  Work w(7 * B + vv + oo);
  double* accK = w.take(B);
  double* accJ = w.take(B);
  double* tb = w.take(B);
  double* tm = w.take(B);
  double* Sj = w.take(B);
  double* Ut = w.take(B);
  double* Tt = w.take(B);
  double* Sp = w.take(vv);
  double* M = w.take(oo);
  // S'_ij = c0^2 (2 T_ij - T_ij^T) from block j: T_ij = T_ji^T
  auto pair_from_outer = [&](const double* tj, int32_t i, double* out) {
    std::memcpy(out, tj + i * vv, sizeof(double) * vv);
    // The factors look swapped because the source is T_ji: its transpose is T_ij and takes 2 c0^2,
    // while T_ji itself takes -c0^2. This relies on the amplitudes having their full pair
    // symmetry, both halves filled in.
    vec_add_transposed(out, tj + i * vv, -c0sq, 2 * c0sq, nv);
  };
  // dK[(i a),(j b)] = 2 S'_ij + 2 sum_k (U_ki^T S'_kj), U = 2T - T^T;
  // dJ[(m e),(j b)] = -2 sum_k (T_km^T S'_kj + T_km S'_kj^T)
  for (int32_t j = 0; j < no; ++j) {
    vec_fill(accK, 0.0, B);
    vec_fill(accJ, 0.0, B);
    if (mine(j)) {
      rec_read(T, rv.byte(j), tb, 8 * B);
      for (int32_t i = 0; i < no; ++i) {
        pair_from_outer(tb, i, Sp);
        // Only the owner of j adds this direct term, so the sum over nodes counts it once.
        for (int64_t p = 0; p < vv; ++p) accK[i * vv + p] += 2 * Sp[p];
      }
    }
    for (int32_t k = first_mine(); k < no; k += step()) {
      // tb served above for block j; that use is over, so it can hold a copied block k now.
      const double* tk = block_view(T, rv.byte(k), B, tb);
      std::memcpy(Sp, tk + j * vv, sizeof(double) * vv);
      // Here block k is the outer one, so matrix j is T_kj directly and the factors stand in their
      // natural order, unlike in pair_from_outer.
      vec_add_transposed(Sp, tk + j * vv, 2 * c0sq, -c0sq, nv);
      // all i at once: rows (i a) of U_ki^T and of T_ki^T, then T_k itself
      for (int32_t i = 0; i < no; ++i) {
        double* u = Ut + i * vv;
        double* x = Tt + i * vv;
        std::memcpy(u, tk + i * vv, sizeof(double) * vv);
        vec_add_transposed(u, tk + i * vv, -1.0, 2.0, nv);
        vec_add_transposed(x, tk + i * vv, 0.0, 1.0, nv);
      }
      corr_multiply(Ut, Sp, accK, int64_t{no} * nv, nv, nv, -1, -1, 2.0, 1.0);
      corr_multiply(Tt, Sp, accJ, int64_t{no} * nv, nv, nv, -1, -1, -2.0, 1.0);
      // T_k itself is already laid out as rows (i a) by nv columns, so it needs no rearranged
      // copy; only S' is transposed in this product.
      corr_multiply(tk, Sp, accJ, int64_t{no} * nv, nv, nv, -1, 1, -2.0, 1.0);
    }
    finish_block(PK, rv, j, accK);
    finish_block(PJ, rv, j, accJ);
  }
  // dO(m, i, n, j) = <S'_ij, T_mn>: block m broadcast from its owner
  for (int32_t m = 0; m < no; ++m) {
    if (mine(m)) rec_read(T, rv.byte(m), tm, 8 * B);
    broadcast(tm, B, owner(m));
    for (int32_t j = first_mine(); j < no; j += step()) {
      const double* tj = block_view(T, rv.byte(j), B, tb);
      for (int32_t i = 0; i < no; ++i) pair_from_outer(tj, i, Sj + i * vv);
      corr_multiply(Sj, tm, M, no, vv, no, -1, 1, 1.0, 0.0);
      // Matrix m of block j is complete on the node that holds j, so it is written without a sum
      // over nodes. The write is one matrix at a time because m is the outer loop, which keeps a
      // single broadcast block in memory.
      rec_write(PO, ro.byte(j) + 8 * m * oo, M, 8 * oo);
    }
  }
}

}  // namespace kelvane
