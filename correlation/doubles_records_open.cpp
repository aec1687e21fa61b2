// Kernels of the spin-blocked doubles records (layout in
// doubles_records_open.h), shared out by outer index as the closed-shell
// kernels: local block work, reduction of per-target accumulators onto the
// owner, broadcasts of the one block of the target's outer index that the
// other nodes need.
//
// Inside a block, matrix j of block i is [row][col]: X(x j, y i) at
// (j rows + y) cols + x. With M_ij that (y, x) matrix, the terms below are
// sums of products of such matrices (their transposes written ^T).
#include "correlation/doubles_records_open.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "correlation/doubles_records.h"
#include "correlation/list_kernels.h"
#include "correlation/products.h"
#include "correlation/transform.h"
#include "linalg/packed.h"
#include "runtime/runtime.h"

namespace kelvane {

using namespace doubles_detail;

int64_t OpenDoublesShape::byte(int32_t i) const { return 8 * (i / run_state.nodes) * block(); }

OpenDoublesShape corr_doubles_open_shape(int32_t outer, int32_t inner, int32_t rows, int32_t cols) {
  OpenDoublesShape s;
  s.outer = outer;
  s.inner = inner;
  s.rows = rows;
  s.cols = cols;
  s.local = corr_doubles_local_blocks(outer, run_state.nodes, run_state.node);
  return s;
}

OpenDoublesShape corr_doubles_open_vovo(const OpenDoublesCounts& c, int32_t block) {
  if (block == 0) return corr_doubles_open_shape(c.noa, c.noa, c.nva, c.nva);
  if (block == 1) return corr_doubles_open_shape(c.nob, c.nob, c.nvb, c.nvb);
  return corr_doubles_open_shape(c.nob, c.noa, c.nvb, c.nva);
}

namespace {

const char* name_of(const OpenDoublesNames& x, int32_t block) { return block == 0 ? x.pp : block == 1 ? x.qq : x.pq; }

void declare_if_missing(const char* name, const OpenDoublesShape& s) {
  if (!rec_exists(name)) rec_allocate(name, 8 * s.doubles());
}

// C (m x n) += f op(A) op(B), op transposing with t = 1.
inline void mul(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ta, int32_t tb,
                double f) {
  corr_multiply(A, B, C, m, k, n, ta, tb, f, 1.0);
}

// S := S - S^T for each square matrix of a block.
void antisymmetrise(double* S, int64_t count, int32_t n) {
  for (int64_t m = 0; m < count; ++m) vec_add_transposed(S + m * n * n, S + m * n * n, 1.0, -1.0, n);
}

// For every outer index i of `s` in turn: the accumulator starts from the
// owner's block of `target` (`from_stored`) or from zeros, `add` puts in
// this node's terms, and the sum is written by the owner.
template <class Add>
void reduce_targets(const char* target, const OpenDoublesShape& s, bool from_stored, double* acc, Add add) {
  if (s.block() == 0) return;
  for (int32_t i = 0; i < s.outer; ++i) {
    if (from_stored && mine(i))
      rec_read(target, s.byte(i), acc, 8 * s.block());
    else
      vec_fill(acc, 0.0, s.block());
    add(i);
    sum_onto(acc, s.block(), owner(i));
    if (mine(i)) rec_write(target, s.byte(i), acc, 8 * s.block());
  }
}

// Block i of `name` on every node (read by its owner, broadcast).
void shared_block(const char* name, const OpenDoublesShape& s, int32_t i, double* out) {
  broadcast_owned(name, s.byte(i), s.block(), i, out);
}

// The occupied and the virtual coefficients of orbitals Nc .. n - 1 on
// every node (no + nv orbitals of n coefficients).
void read_orbitals(const char* orbitals, double* C, int32_t n, int32_t Nc) {
  read_broadcast(orbitals, int64_t{n} * Nc, C, int64_t{n} * (n - Nc));
}

}  // namespace

// ---------------------------------------------------------------- integrals

void corr_doubles_integral_blocks_unrestricted(const char* const* blocks, const char* Rnnnop, const char* Rnnnoq,
                                               const char* Ca, const char* Cb, int32_t n, int32_t Nc,
                                               const OpenDoublesCounts& c) {
  const char *Roooopp = blocks[0], *Rooooqq = blocks[1], *Roooopq = blocks[2], *Rvovopp = blocks[3],
             *Rvovoqq = blocks[4], *Rvovopq = blocks[5], *Rvvoopp = blocks[6], *Rvvooqq = blocks[7],
             *Rvvoopq = blocks[8], *Rvvooqp = blocks[9];
  const int32_t noa = c.noa, nob = c.nob, nva = c.nva, nvb = c.nvb;
  const OpenDoublesShape oopp = corr_doubles_open_shape(noa, noa, noa, noa),
                         ooqq = corr_doubles_open_shape(nob, nob, nob, nob),
                         oopq = corr_doubles_open_shape(nob, noa, nob, noa), vopp = corr_doubles_open_vovo(c, 0),
                         voqq = corr_doubles_open_vovo(c, 1), vopq = corr_doubles_open_vovo(c, 2),
                         vvqp = corr_doubles_open_shape(noa, noa, nvb, nvb),
                         vvpq = corr_doubles_open_shape(nob, nob, nva, nva);
  rec_allocate(Roooopp, 8 * oopp.doubles());
  rec_allocate(Rooooqq, 8 * ooqq.doubles());
  rec_allocate(Roooopq, 8 * oopq.doubles());
  rec_allocate(Rvovopp, 8 * vopp.doubles());
  rec_allocate(Rvovoqq, 8 * voqq.doubles());
  rec_allocate(Rvovopq, 8 * vopq.doubles());
  rec_allocate(Rvvoopp, 8 * vopp.doubles());
  rec_allocate(Rvvooqp, 8 * vvqp.doubles());
  rec_allocate(Rvvooqq, 8 * voqq.doubles());
  rec_allocate(Rvvoopq, 8 * vvpq.doubles());

  const int64_t NN = int64_t{n} * n, d = int64_t{n} * (n + 1) / 2, nm = n - Nc;
  const int32_t mo = std::max(noa, nob), mv = std::max(nva, nvb), mx = std::max(mo, mv);
  Work w(2 * n * nm + n * d + int64_t{mo} * NN + NN + int64_t{mo} * d + int64_t{n} * mx + 3 * int64_t{mo} * mx * mx);
  double* Cab[2] = {w.take(n * nm), w.take(n * nm)};
  double* tri = w.take(n * d);
  double* Z = w.take(int64_t{mo} * NN);
  double* S = w.take(NN);
  double* P = w.take(int64_t{mo} * d);
  double* half = w.take(int64_t{n} * mx);
  double* ex = w.take(int64_t{mo} * mx * mx);
  double* out = w.take(int64_t{mo} * mx * mx);
  double* out2 = w.take(int64_t{mo} * mx * mx);
  read_orbitals(Ca, Cab[0], n, Nc);
  read_orbitals(Cb, Cab[1], n, Nc);
  const int32_t no_s[2] = {noa, nob}, nv_s[2] = {nva, nvb};

  // Z[j][z][x] = (x j|z i) from block i of the (nn|no) record, j over the
  // occupied orbitals Co (no of them).
  auto half_transform = [&](const double* Co, int32_t no) {
    for (int32_t z = 0; z < n; ++z) {
      corr_unpack(tri + z * d, S, n);
      corr_multiply(Co, S, half, no, n, n, -1, -1, 1.0, 0.0);
      for (int32_t j = 0; j < no; ++j) std::memcpy(Z + j * NN + int64_t{z} * n, half + int64_t{j} * n, 8 * n);
    }
  };
  // out[r][c] = sum over z, x of C1(r, z) Zj(z, x) C2(c, x)
  auto two_sided = [&](const double* Zj, const double* C1, int32_t n1, const double* C2, int32_t n2, double* o) {
    corr_multiply(Zj, C2, half, n, n, n2, -1, 1, 1.0, 0.0);
    corr_multiply(C1, half, o, n1, n, n2, -1, -1, 1.0, 0.0);
  };

  for (int32_t s = 0; s < 2; ++s) {
    const int32_t no = no_s[s], nv = nv_s[s], nw = nv_s[1 - s];
    const double* Co = Cab[s];
    const double* Cv = Cab[s] + int64_t{n} * no;
    const double* Cw = Cab[1 - s] + int64_t{n} * no_s[1 - s];
    const char* in = s == 0 ? Rnnnop : Rnnnoq;
    const OpenDoublesShape& so = s == 0 ? oopp : ooqq;
    const OpenDoublesShape& sv = s == 0 ? vopp : voqq;
    const OpenDoublesShape& sw = s == 0 ? vvqp : vvpq;
    const int64_t vv = int64_t{nv} * nv, ww = int64_t{nw} * nw, oo = int64_t{no} * no;
    for (int32_t i = run_state.node; i < no; i += run_state.nodes) {
      rec_read(in, 8 * (i / run_state.nodes) * n * d, tri, 8 * n * d);
      half_transform(Co, no);
      for (int32_t j = 0; j < no; ++j) {
        two_sided(Z + j * NN, Co, no, Co, no, out + j * oo);
        two_sided(Z + j * NN, Cv, nv, Cv, nv, ex + j * vv);
      }
      antisymmetrise(out, no, no);
      rec_write(s == 0 ? Roooopp : Rooooqq, so.byte(i), out, 8 * so.block());
      // (xy|ji) packed, then (ab|ji) of the other spin and of this one
      corr_multiply(Co, tri, P, no, n, d, -1, -1, 1.0, 0.0);
      for (int32_t j = 0; j < no; ++j) {
        corr_unpack(P + j * d, S, n);
        two_sided(S, Cw, nw, Cw, nw, out2 + j * ww);
        two_sided(S, Cv, nv, Cv, nv, out + j * vv);
      }
      rec_write(s == 0 ? Rvvooqp : Rvvoopq, sw.byte(i), out2, 8 * sw.block());
      for (int64_t p = 0; p < no * vv; ++p) out[p] -= ex[p];
      rec_write(s == 0 ? Rvvoopp : Rvvooqq, sv.byte(i), out, 8 * sv.block());
      antisymmetrise(ex, no, nv);
      rec_write(s == 0 ? Rvovopp : Rvovoqq, sv.byte(i), ex, 8 * sv.block());
    }
  }
  // mixed: beta i, alpha k on the first index pair
  const double* Coa = Cab[0];
  const double* Cva = Cab[0] + int64_t{n} * noa;
  const double* Cob = Cab[1];
  const double* Cvb = Cab[1] + int64_t{n} * nob;
  for (int32_t i = run_state.node; i < nob; i += run_state.nodes) {
    rec_read(Rnnnoq, 8 * (i / run_state.nodes) * n * d, tri, 8 * n * d);
    half_transform(Coa, noa);
    for (int32_t k = 0; k < noa; ++k) {
      two_sided(Z + k * NN, Cob, nob, Coa, noa, out + k * oopq.matrix());
      two_sided(Z + k * NN, Cvb, nvb, Cva, nva, ex + k * vopq.matrix());
    }
    rec_write(Roooopq, oopq.byte(i), out, 8 * oopq.block());
    rec_write(Rvovopq, vopq.byte(i), ex, 8 * vopq.block());
  }
}

// ---------------------------------------------------------------- arithmetic

namespace {

// X := alpha X + (beta Y) op D block by block (op: / for mode -1, x for
// mode 1, none for mode 0, the plain combination).
void combine_blocks(const OpenDoublesNames& X, const OpenDoublesNames& Y, const double* ea, const double* eb,
                    const OpenDoublesCounts& c, int32_t mode, double alpha, double beta) {
  double ab[2] = {alpha, beta};
  if (run_state.nodes > 1) msg_transfer(ab, 2, 2, 0, 'b');
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    const char* x = name_of(X, b);
    const char* y = name_of(Y, b);
    declare_if_missing(x, s);
    if (b > 0 && c.nob == 0) continue;
    // energies of the outer, inner, row and column indices
    const double* eo_out = b == 0 ? ea : eb;
    const double* eo_in = b == 1 ? eb : ea;
    const double* ev_row = (b == 0 ? ea + c.noa : eb + c.nob);
    const double* ev_col = (b == 1 ? eb + c.nob : ea + c.noa);
    const int64_t B = s.block();
    Work w(2 * B);
    double* xb = w.take(B);
    double* yb = w.take(B);
    for (int32_t i = run_state.node; i < s.outer; i += run_state.nodes) {
      if (ab[0] != 0.0) {
        rec_read(x, s.byte(i), xb, 8 * B);
        if (ab[0] != 1.0) vec_scale(xb, ab[0], B);
      } else {
        vec_fill(xb, 0.0, B);
      }
      rec_read(y, s.byte(i), yb, 8 * B);
      if (mode == 0) {
        vec_axpy(xb, yb, ab[1], B);
      } else {
        if (ab[1] != 1.0) vec_scale(yb, ab[1], B);
        for (int32_t j = 0; j < s.inner; ++j)
          for (int32_t r = 0; r < s.rows; ++r) {
            double* xr = xb + (int64_t{j} * s.rows + r) * s.cols;
            const double* yr = yb + (int64_t{j} * s.rows + r) * s.cols;
            // the in-memory order: (e_a + e_b) - e_j - e_i
            if (mode == -1)
              for (int32_t a = 0; a < s.cols; ++a) xr[a] += yr[a] / (ev_col[a] + ev_row[r] - eo_in[j] - eo_out[i]);
            else
              for (int32_t a = 0; a < s.cols; ++a) xr[a] += (ev_col[a] + ev_row[r] - eo_in[j] - eo_out[i]) * yr[a];
          }
      }
      rec_write(x, s.byte(i), xb, 8 * B);
    }
  }
}

}  // namespace

void corr_doubles_apply_denominator_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y,
                                                 const char* ea, const char* eb, int32_t Nc,
                                                 const OpenDoublesCounts& c, int32_t mode, double alpha,
                                                 double beta) {
  Work w(2 * int64_t{c.noa + c.nva + c.nob + c.nvb});
  double* e_a = w.take(c.noa + c.nva);
  double* e_b = w.take(c.nob + c.nvb);
  read_broadcast(ea, Nc, e_a, c.noa + c.nva);
  read_broadcast(eb, Nc, e_b, c.nob + c.nvb);
  combine_blocks(X, Y, e_a, e_b, c, mode == -1 ? -1 : 1, alpha, beta);
}

void corr_doubles_record_axpby_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y, double alpha,
                                            double beta, const OpenDoublesCounts& c) {
  combine_blocks(X, Y, nullptr, nullptr, c, 0, alpha, beta);
}

void corr_doubles_record_dots_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y, double* aa,
                                           double* bb, double* ab, const OpenDoublesCounts& c) {
  double sums[3] = {0, 0, 0};
  for (int32_t b = 0; b < (c.nob > 0 ? 3 : 1); ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    const int64_t B = s.block();
    Work w(2 * B);
    double* xb = w.take(B);
    double* yb = w.take(B);
    const double f = b < 2 ? 0.25 : 1.0;
    for (int32_t i = run_state.node; i < s.outer; i += run_state.nodes) {
      const double* x = block_view(name_of(X, b), s.byte(i), B, xb);
      const double* y = block_view(name_of(Y, b), s.byte(i), B, yb);
      sums[b] += f * vec_dot(x, y, B);
    }
  }
  sum_onto(sums, 3, 0);
  if (run_state.master) {
    *aa = sums[0];
    *bb = sums[1];
    *ab = sums[2];
  }
}

// ---------------------------------------------------------------- linear terms

void corr_doubles_ladder_occupied_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                               const OpenDoublesNames& Roooo, const OpenDoublesCounts& c) {
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    declare_if_missing(name_of(G, b), s);
    const int32_t nx = s.inner, ny = s.outer;  // occupied counts of the pair (x j) and (y i)
    const OpenDoublesShape so = corr_doubles_open_shape(ny, nx, ny, nx);
    const double f = b < 2 ? 0.5 : 1.0;
    const int64_t B = s.block();
    Work w(2 * B + so.block() + int64_t{nx} * nx);
    double* acc = w.take(B);
    double* tb = w.take(B);
    double* rb = w.take(so.block());
    double* M = w.take(int64_t{nx} * nx);
    reduce_targets(name_of(G, b), s, true, acc, [&](int32_t i) {
      for (int32_t l = run_state.node; l < ny; l += run_state.nodes) {
        const double* t = block_view(name_of(T, b), s.byte(l), B, tb);
        const double* R = block_view(name_of(Roooo, b), so.byte(l), so.block(), rb);
        // M[j][k] = Roooo(j k, i l), element [k][i][j] of block l
        for (int32_t j = 0; j < nx; ++j)
          for (int32_t k = 0; k < nx; ++k) M[j * nx + k] = R[(int64_t{k} * ny + i) * nx + j];
        mul(M, t, acc, nx, nx, s.matrix(), -1, -1, f);
      }
    });
  }
}

void corr_doubles_ring_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T, const char* Rvvoopp,
                                    const char* Rvvooqq, const char* Rvvoopq, const char* Rvvooqp,
                                    const char* Rvovopq, const OpenDoublesCounts& c) {
  const OpenDoublesShape pp = corr_doubles_open_vovo(c, 0), qq = corr_doubles_open_vovo(c, 1),
                         pq = corr_doubles_open_vovo(c, 2);
  const OpenDoublesShape xqp = corr_doubles_open_shape(c.noa, c.noa, c.nvb, c.nvb),
                         xpq = corr_doubles_open_shape(c.nob, c.nob, c.nva, c.nva);
  for (int32_t b = 0; b < 3; ++b) declare_if_missing(name_of(G, b), corr_doubles_open_vovo(c, b));
  const int64_t Bmax = std::max({pp.block(), qq.block(), pq.block(), xqp.block(), xpq.block()});
  Work w(9 * Bmax);
  double* acc = w.take(Bmax);
  double* ti = w.take(Bmax);
  double* vi = w.take(Bmax);
  double* ui = w.take(Bmax);
  double* b1 = w.take(Bmax);
  double* b2 = w.take(Bmax);
  double* b3 = w.take(Bmax);
  double* S = w.take(Bmax);
  double* b4 = w.take(Bmax);
  const int32_t va = c.nva, vb = c.nvb;
  const int64_t mva = int64_t{va} * va, mvb = int64_t{vb} * vb, mpq = pq.matrix();

  // Same-spin targets. For the spin Z of the target: W the same-spin vvoo
  // block, Tm the mixed amplitudes, V the mixed integrals (both outer beta).
  for (int32_t z = 0; z < 2; ++z) {
    const OpenDoublesShape& s = z == 0 ? pp : qq;
    const char* Wname = z == 0 ? Rvvoopp : Rvvooqq;
    const char* Tname = z == 0 ? T.pp : T.qq;
    const int32_t no = s.outer, nv = s.rows;
    const int64_t mv = int64_t{nv} * nv;
    reduce_targets(z == 0 ? G.pp : G.qq, s, true, acc, [&](int32_t i) {
      vec_fill(S, 0.0, s.block());
      shared_block(Tname, s, i, ti);
      if (z == 1) {
        shared_block(T.pq, pq, i, ui);
        shared_block(Rvovopq, pq, i, vi);
      }
      for (int32_t k = run_state.node; k < no; k += run_state.nodes) {
        const double* Wk = block_view(Wname, s.byte(k), s.block(), b1);
        const double* Tk = block_view(Tname, s.byte(k), s.block(), b2);
        for (int32_t j = 0; j < no; ++j) {
          // - sum_kc W(a c, j k) T(c k, b i): T_ik W_kj
          mul(ti + k * mv, Wk + j * mv, S + j * mv, nv, nv, nv, -1, -1, -1.0);
          // - sum_kc W(a c, i k) T(c j, b k): T_kj W_ki
          mul(Tk + j * mv, Wk + i * mv, S + j * mv, nv, nv, nv, -1, -1, -1.0);
        }
      }
      if (z == 0) {
        // + sum_lc [V(b i, c l) T(a j, c l) + T(b i, c l) V(a j, c l)] over
        // beta l: V_li^T T_lj + T_li^T V_lj
        for (int32_t l = run_state.node; l < c.nob; l += run_state.nodes) {
          const double* Tl = block_view(T.pq, pq.byte(l), pq.block(), b1);
          const double* Vl = block_view(Rvovopq, pq.byte(l), pq.block(), b2);
          for (int32_t j = 0; j < no; ++j) {
            mul(Vl + i * mpq, Tl + j * mpq, S + j * mv, va, vb, va, 1, -1, 1.0);
            mul(Tl + i * mpq, Vl + j * mpq, S + j * mv, va, vb, va, 1, -1, 1.0);
          }
        }
      } else {
        // + sum_kc [T(c k, b i) V(c k, a j) + V(c k, b i) T(c k, a j)] over
        // alpha k, c: sum_k T_ik V_jk^T + V_ik T_jk^T (the local beta j)
        for (int32_t j = run_state.node; j < no; j += run_state.nodes) {
          const double* Tj = block_view(T.pq, pq.byte(j), pq.block(), b1);
          const double* Vj = block_view(Rvovopq, pq.byte(j), pq.block(), b2);
          for (int32_t k = 0; k < c.noa; ++k) {
            mul(ui + k * mpq, Vj + k * mpq, S + j * mv, vb, va, vb, -1, 1, 1.0);
            mul(vi + k * mpq, Tj + k * mpq, S + j * mv, vb, va, vb, -1, 1, 1.0);
          }
        }
      }
      antisymmetrise(S, no, nv);
      vec_axpy(acc, S, 1.0, s.block());
    });
  }

  // Mixed target G_pq(a j, b i), a, j alpha; b, i beta.
  reduce_targets(G.pq, pq, true, acc, [&](int32_t i) {
    shared_block(T.pq, pq, i, ti);
    shared_block(T.qq, qq, i, ui);
    shared_block(Rvovopq, pq, i, vi);
    for (int32_t k = run_state.node; k < c.noa; k += run_state.nodes) {
      const double* Wk = block_view(Rvvoopp, pp.byte(k), pp.block(), b1);
      const double* Xk = block_view(Rvvooqp, xqp.byte(k), xqp.block(), b2);
      const double* Tk = block_view(T.pp, pp.byte(k), pp.block(), b3);
      for (int32_t j = 0; j < c.noa; ++j) {
        double* aj = acc + j * mpq;
        // a: - sum_kc W_pp(a c, j k) T(c k, b i) = - T_ik W_kj
        mul(ti + k * mpq, Wk + j * mva, aj, vb, va, va, -1, -1, -1.0);
        // b: - sum_kc T(a k, c i) X_qp(c b, j k) = - X_kj T_ik
        mul(Xk + j * mvb, ti + k * mpq, aj, vb, vb, va, -1, -1, -1.0);
        // f: + sum_kc T_pp(a j, c k) V(c k, b i) = V_ik Tpp_kj
        mul(vi + k * mpq, Tk + j * mva, aj, vb, va, va, -1, -1, 1.0);
      }
    }
    for (int32_t l = run_state.node; l < c.nob; l += run_state.nodes) {
      const double* Wl = block_view(Rvvooqq, qq.byte(l), qq.block(), b1);
      const double* Xl = block_view(Rvvoopq, xpq.byte(l), xpq.block(), b2);
      const double* Tl = block_view(T.pq, pq.byte(l), pq.block(), b3);
      const double* Vl = block_view(Rvovopq, pq.byte(l), pq.block(), b4);
      for (int32_t j = 0; j < c.noa; ++j) {
        double* aj = acc + j * mpq;
        // c: - sum_lc T(a j, c l) W_qq(b c, i l) = - W_li^T T_lj
        mul(Wl + i * mvb, Tl + j * mpq, aj, vb, vb, va, 1, -1, -1.0);
        // d: - sum_cl X_pq(c a, i l) T(c j, b l) = - T_lj X_li^T
        mul(Tl + j * mpq, Xl + i * mva, aj, vb, va, va, -1, 1, -1.0);
        // e: + sum_lc V(a j, c l) T_qq(c l, b i) = Tqq_il V_lj
        mul(ui + l * mvb, Vl + j * mpq, aj, vb, vb, va, -1, -1, 1.0);
      }
    }
  });
}

void corr_doubles_ladder_virtual_direct_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                                     const char* list, const char* Ca, const char* Cb,
                                                     const OpenDoublesNames& pairs, const char* batch_in,
                                                     const char* batch_out, int32_t Nc, int32_t n,
                                                     const OpenDoublesCounts& c) {
  const int64_t NN = int64_t{n} * n, nm = n - Nc;
  Work w(2 * n * nm + NN);
  double* Cab[2] = {w.take(n * nm), w.take(n * nm)};
  double* M = w.take(NN);
  read_orbitals(Ca, Cab[0], n, Nc);
  read_orbitals(Cb, Cab[1], n, Nc);
  const double* Cv[2] = {Cab[0] + int64_t{n} * c.noa, Cab[1] + int64_t{n} * c.nob};
  OpenDoublesShape s[3];
  // rows pair with the outer index's spin, columns with the inner one's
  const double* Cr[3] = {Cv[0], Cv[1], Cv[1]};
  const double* Cc[3] = {Cv[0], Cv[1], Cv[0]};
  auto pair_byte = [&](int32_t b, int32_t i, int32_t j) {
    return 8 * ((i / run_state.nodes) * int64_t{s[b].inner} + j) * NN;
  };
  // the pairs of a block: same spin j < i (the pair j = i has no amplitude,
  // j > i follows by transposition), mixed spin every j
  auto inner_end = [&](int32_t b, int32_t i) { return b < 2 ? i : s[b].inner; };

  // A_ji[y][x] = sum over b, a of Cr(b, y) T_ij[b][a] Cc(a, x)
  for (int32_t b = 0; b < 3; ++b) {
    s[b] = corr_doubles_open_vovo(c, b);
    declare_if_missing(name_of(G, b), s[b]);
    rec_allocate(name_of(pairs, b), 8 * s[b].local * s[b].inner * NN);
    Work v(s[b].matrix() + int64_t{s[b].rows} * n);
    double* t = v.take(s[b].matrix());
    double* half = v.take(int64_t{s[b].rows} * n);
    for (int32_t i = run_state.node; i < s[b].outer; i += run_state.nodes)
      for (int32_t j = 0; j < inner_end(b, i); ++j) {
        rec_read(name_of(T, b), s[b].byte(i) + 8 * j * s[b].matrix(), t, 8 * s[b].matrix());
        corr_multiply(t, Cc[b], half, s[b].rows, s[b].cols, n, -1, -1, 1.0, 0.0);
        corr_multiply(Cr[b], half, M, n, s[b].rows, n, 1, -1, 1.0, 0.0);
        rec_write(name_of(pairs, b), pair_byte(b, i, j), M, 8 * NN);
      }
  }

  // Batches of pairs, pp, qq, pq in turn, collected on the master so that the
  // stored list is read once per batch for all three blocks:
  // F(x j, y i) = sum over u, w of (x u|y w) A(u j, w i), written over A.
  int64_t count = 0;
  for (int32_t b = 0; b < 3; ++b)
    for (int32_t i = 0; i < s[b].outer; ++i) count += inner_end(b, i);
  if (count > 0) {
    int32_t fit = 1;
    corr_stored_integral_exchange_multi(batch_out, batch_in, list, &fit, 0);
    const int32_t most = std::max(c.noa, c.nob);
    const int32_t B = static_cast<int32_t>(std::min<int64_t>({std::max(fit, 1), int64_t{most} * most, count}));
    if (run_state.master) {
      rec_allocate(batch_in, 8 * B * NN);
      rec_allocate(batch_out, 8 * B * NN);
    }
    struct Pair {
      int32_t b, i, j;
    };
    std::vector<Pair> slots;
    slots.reserve(B);
    const int32_t me = run_state.node, master = 0;
    auto flush = [&]() {
      corr_stored_integral_exchange_multi(batch_out, batch_in, list, nullptr, static_cast<int32_t>(slots.size()));
      for (size_t p = 0; p < slots.size(); ++p) {
        const Pair& q = slots[p];
        const int32_t oi = owner(q.i), oj = owner(q.j);
        if (me == master) rec_read(batch_out, 8 * int64_t(p) * NN, M, 8 * NN);
        if (oi != master) {
          if (me == master) msg_transfer(M, static_cast<int32_t>(NN), 2, oi, 's');
          if (me == oi) msg_transfer(M, static_cast<int32_t>(NN), 2, master, 'r');
        }
        if (me == oi) rec_write(name_of(pairs, q.b), pair_byte(q.b, q.i, q.j), M, 8 * NN);
        if (q.b == 2) continue;
        // the same-spin mirror F_ij = F_ji^T on the owner of j
        if (oj != master) {
          if (me == master) msg_transfer(M, static_cast<int32_t>(NN), 2, oj, 's');
          if (me == oj) msg_transfer(M, static_cast<int32_t>(NN), 2, master, 'r');
        }
        if (me == oj) {
          vec_add_transposed(M, M, 0.0, 1.0, n);
          rec_write(name_of(pairs, q.b), pair_byte(q.b, q.j, q.i), M, 8 * NN);
        }
      }
      slots.clear();
    };
    for (int32_t b = 0; b < 3; ++b)
      for (int32_t i = 0; i < s[b].outer; ++i)
        for (int32_t j = 0; j < inner_end(b, i); ++j) {
          const int32_t oi = owner(i);
          if (me == oi) rec_read(name_of(pairs, b), pair_byte(b, i, j), M, 8 * NN);
          if (oi != master) {
            if (me == oi) msg_transfer(M, static_cast<int32_t>(NN), 2, master, 's');
            if (me == master) msg_transfer(M, static_cast<int32_t>(NN), 2, oi, 'r');
          }
          if (me == master) rec_write(batch_in, 8 * int64_t(slots.size()) * NN, M, 8 * NN);
          slots.push_back({b, i, j});
          if (static_cast<int32_t>(slots.size()) == B) flush();
        }
    if (!slots.empty()) flush();
    if (run_state.master) {
      rec_free(batch_out);
      rec_free(batch_in);
    }
  }

  // G_ij += Cr F_ji Cc^T for every local pair but the same-spin j = i
  for (int32_t b = 0; b < 3; ++b) {
    Work v(s[b].matrix() + int64_t{s[b].rows} * n);
    double* g = v.take(s[b].matrix());
    double* half = v.take(int64_t{s[b].rows} * n);
    for (int32_t i = run_state.node; i < s[b].outer; i += run_state.nodes)
      for (int32_t j = 0; j < s[b].inner; ++j) {
        if (b < 2 && j == i) continue;
        rec_read(name_of(pairs, b), pair_byte(b, i, j), M, 8 * NN);
        const int64_t at = s[b].byte(i) + 8 * j * s[b].matrix();
        rec_read(name_of(G, b), at, g, 8 * s[b].matrix());
        corr_multiply(Cr[b], M, half, s[b].rows, n, n, -1, -1, 1.0, 0.0);
        corr_multiply(half, Cc[b], g, s[b].rows, n, s[b].cols, -1, 1, 1.0, 1.0);
        rec_write(name_of(G, b), at, g, 8 * s[b].matrix());
      }
  }
  for (int32_t b = 2; b >= 0; --b) rec_free(name_of(pairs, b));
}

// ---------------------------------------------------------------- quadratic terms

namespace {

// The node's oooo intermediate of one spin block: for every outer i of the
// target, [j][local k][l].
struct OoooShape {
  int32_t outer, nj, nl;
  int64_t lk;
  int64_t block() const { return int64_t{nj} * lk * nl; }
  int64_t byte(int32_t i) const { return 8 * i * block(); }
};

OoooShape oooo_shape(const OpenDoublesShape& s) {
  return {s.outer, s.inner, s.inner, s.local};
}

// Two amplitude-sized blocks, one intermediate block and one j x l matrix.
struct OoooBuffers {
  Work w;
  double *x, *y, *Q, *M;
  OoooBuffers(const OpenDoublesShape& s, const OoooShape& q)
      : w(2 * s.block() + q.block() + int64_t{q.nj} * q.nl),
        x(w.take(s.block())),
        y(w.take(s.block())),
        Q(w.take(q.block())),
        M(w.take(int64_t{q.nj} * q.nl)) {}
};

}  // namespace

void corr_ccd_build_q_oooo_unrestricted(const OpenDoublesNames& Q, const OpenDoublesNames& R,
                                        const OpenDoublesNames& T, const OpenDoublesCounts& c) {
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    const OoooShape q = oooo_shape(s);
    if (!rec_exists(name_of(Q, b))) rec_allocate(name_of(Q, b), 8 * q.outer * q.block());
    const double f = b < 2 ? 0.5 : 1.0;
    const int64_t B = s.block();
    OoooBuffers buf(s, q);
    double *ti = buf.x, *rb = buf.y, *Qi = buf.Q, *M = buf.M;
    for (int32_t i = 0; i < s.outer; ++i) {
      shared_block(name_of(T, b), s, i, ti);
      // Q(l j, k i) = f sum_ab R(a l, b k) T(a j, b i): M = T_i R_k^T
      for (int32_t k = run_state.node; k < s.outer; k += run_state.nodes) {
        const double* Rk = block_view(name_of(R, b), s.byte(k), B, rb);
        corr_multiply(ti, Rk, M, q.nj, s.matrix(), q.nl, -1, 1, f, 0.0);
        const int64_t kl = k / run_state.nodes;
        for (int32_t j = 0; j < q.nj; ++j) std::memcpy(Qi + (j * q.lk + kl) * q.nl, M + j * q.nl, 8 * q.nl);
      }
      if (q.block() > 0) rec_write(name_of(Q, b), q.byte(i), Qi, 8 * q.block());
    }
  }
}

void corr_ccd_add_q_oooo_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                      const OpenDoublesNames& Q, const OpenDoublesCounts& c) {
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    const OoooShape q = oooo_shape(s);
    const double f = b < 2 ? 0.5 : 1.0;
    const int64_t B = s.block();
    OoooBuffers buf(s, q);
    double *acc = buf.x, *tb = buf.y, *Qi = buf.Q, *M = buf.M;
    // G(a j, b i) += f sum_kl T(a l, b k) Q(l j, k i), k over this node
    reduce_targets(name_of(G, b), s, true, acc, [&](int32_t i) {
      if (q.block() > 0) rec_read(name_of(Q, b), q.byte(i), Qi, 8 * q.block());
      for (int32_t k = run_state.node; k < s.outer; k += run_state.nodes) {
        const double* tk = block_view(name_of(T, b), s.byte(k), B, tb);
        const int64_t kl = k / run_state.nodes;
        for (int32_t j = 0; j < q.nj; ++j) std::memcpy(M + j * q.nl, Qi + (j * q.lk + kl) * q.nl, 8 * q.nl);
        mul(M, tk, acc, q.nj, q.nl, s.matrix(), -1, -1, f);
      }
    });
  }
}

namespace {

// Shapes of the six vovo intermediates: Qvovopp, Qvovoqq, Qvovopq, Qvovoqp,
// Qvovop (alpha i, [j alpha][b beta][a beta]), Qvovoq (beta i, [j beta][b
// alpha][a alpha]).
void q_vovo_shapes(const OpenDoublesCounts& c, OpenDoublesShape* s) {
  s[0] = corr_doubles_open_vovo(c, 0);
  s[1] = corr_doubles_open_vovo(c, 1);
  s[2] = corr_doubles_open_vovo(c, 2);
  s[3] = corr_doubles_open_shape(c.noa, c.nob, c.nva, c.nvb);
  s[4] = corr_doubles_open_shape(c.noa, c.noa, c.nvb, c.nvb);
  s[5] = corr_doubles_open_shape(c.nob, c.nob, c.nva, c.nva);
}

}  // namespace

void corr_ccd_build_q_vovo_unrestricted(const char* const* Q, const OpenDoublesNames& R, const OpenDoublesNames& T,
                                        const OpenDoublesCounts& c) {
  OpenDoublesShape s[6];
  q_vovo_shapes(c, s);
  for (int32_t x = 0; x < 6; ++x) declare_if_missing(Q[x], s[x]);
  const OpenDoublesShape &pp = s[0], &qq = s[1], &pq = s[2];
  const int32_t noa = c.noa, nob = c.nob, va = c.nva, vb = c.nvb;
  const int64_t mva = int64_t{va} * va, mvb = int64_t{vb} * vb, mpq = pq.matrix();
  int64_t Bmax = 0;
  for (const auto& x : s) Bmax = std::max(Bmax, x.block());
  Work w(4 * Bmax);
  double* acc = w.take(Bmax);
  double* ti = w.take(Bmax);
  double* b1 = w.take(Bmax);
  double* b2 = w.take(Bmax);
  const double q4 = 0.25;

  // Qvovopp(a j, b i) = 1/4 [sum_kc R_pp(a j, c k) T_pp(c k, b i) + sum_kc
  // (beta) V(a j, c k) T_pq(b i, c k)]
  // the same-spin part: 1/4 sum_k T_ik R_kj, T block i shared
  auto same_spin = [&](const char* Tz, const char* Rz, const OpenDoublesShape& sz, int32_t i) {
    const int64_t mv = sz.matrix();
    shared_block(Tz, sz, i, ti);
    for (int32_t k = run_state.node; k < sz.outer; k += run_state.nodes) {
      const double* Rk = block_view(Rz, sz.byte(k), sz.block(), b1);
      for (int32_t j = 0; j < sz.inner; ++j)
        mul(ti + k * mv, Rk + j * mv, acc + j * mv, sz.rows, sz.rows, sz.rows, -1, -1, q4);
    }
  };
  reduce_targets(Q[0], pp, false, acc, [&](int32_t i) {
    same_spin(T.pp, R.pp, pp, i);
    for (int32_t k = run_state.node; k < nob; k += run_state.nodes) {
      const double* Vk = block_view(R.pq, pq.byte(k), pq.block(), b1);
      const double* Tk = block_view(T.pq, pq.byte(k), pq.block(), b2);
      for (int32_t j = 0; j < noa; ++j) mul(Tk + i * mpq, Vk + j * mpq, acc + j * mva, va, vb, va, 1, -1, q4);
    }
  });
  // Qvovoqq(a j, b i) = 1/4 [sum_kc R_qq(a j, c k) T_qq(c k, b i) + sum_kc
  // (alpha) V(c k, a j) T_pq(c k, b i)]
  double* ui = b2;
  reduce_targets(Q[1], qq, false, acc, [&](int32_t i) {
    same_spin(T.qq, R.qq, qq, i);
    shared_block(T.pq, pq, i, ti);
    for (int32_t j = run_state.node; j < nob; j += run_state.nodes) {
      const double* Vj = block_view(R.pq, pq.byte(j), pq.block(), b1);
      for (int32_t k = 0; k < noa; ++k) mul(ti + k * mpq, Vj + k * mpq, acc + j * mvb, vb, va, vb, -1, 1, q4);
    }
  });
  // Qvovopq(a j, b i) = 1/4 [sum_kc R_pp(a j, c k) T_pq(c k, b i) + sum_kc
  // (beta) V(a j, c k) T_qq(c k, b i)]
  reduce_targets(Q[2], pq, false, acc, [&](int32_t i) {
    shared_block(T.pq, pq, i, ti);
    shared_block(T.qq, qq, i, ui);
    for (int32_t k = run_state.node; k < noa; k += run_state.nodes) {
      const double* Rk = block_view(R.pp, pp.byte(k), pp.block(), b1);
      for (int32_t j = 0; j < noa; ++j) mul(ti + k * mpq, Rk + j * mva, acc + j * mpq, vb, va, va, -1, -1, q4);
    }
    for (int32_t k = run_state.node; k < nob; k += run_state.nodes) {
      const double* Vk = block_view(R.pq, pq.byte(k), pq.block(), b1);
      for (int32_t j = 0; j < noa; ++j) mul(ui + k * mvb, Vk + j * mpq, acc + j * mpq, vb, vb, va, -1, -1, q4);
    }
  });
  // Qvovoqp(a j, b i), a, j beta; b, i alpha = 1/4 [sum_kc (alpha) V(c k,
  // a j) T_pp(c k, b i) + sum_kc (beta) R_qq(a j, c k) T_pq(b i, c k)]
  const OpenDoublesShape& qp = s[3];
  const int64_t mqp = qp.matrix();
  reduce_targets(Q[3], qp, false, acc, [&](int32_t i) {
    shared_block(T.pp, pp, i, ti);
    for (int32_t j = run_state.node; j < nob; j += run_state.nodes) {
      const double* Vj = block_view(R.pq, pq.byte(j), pq.block(), b1);
      for (int32_t k = 0; k < noa; ++k) mul(ti + k * mva, Vj + k * mpq, acc + j * mqp, va, va, vb, -1, 1, q4);
    }
    for (int32_t k = run_state.node; k < nob; k += run_state.nodes) {
      const double* Rk = block_view(R.qq, qq.byte(k), qq.block(), b1);
      const double* Tk = block_view(T.pq, pq.byte(k), pq.block(), b2);
      for (int32_t j = 0; j < nob; ++j) mul(Tk + i * mpq, Rk + j * mvb, acc + j * mqp, va, vb, vb, 1, -1, q4);
    }
  });
  // Qvovop(a j, b i), a, b beta; j, i alpha = 1/4 sum_kc V(c j, a k)
  // T_pq(c i, b k) over beta k, alpha c
  const int64_t mp = s[4].matrix(), mq = s[5].matrix();
  reduce_targets(Q[4], s[4], false, acc, [&](int32_t i) {
    for (int32_t k = run_state.node; k < nob; k += run_state.nodes) {
      const double* Vk = block_view(R.pq, pq.byte(k), pq.block(), b1);
      const double* Tk = block_view(T.pq, pq.byte(k), pq.block(), b2);
      for (int32_t j = 0; j < noa; ++j) mul(Tk + i * mpq, Vk + j * mpq, acc + j * mp, vb, va, vb, -1, 1, q4);
    }
  });
  // Qvovoq(a j, b i), a, b alpha; j, i beta = 1/4 sum_kc V(a k, c j)
  // T_pq(b k, c i) over alpha k, beta c
  reduce_targets(Q[5], s[5], false, acc, [&](int32_t i) {
    shared_block(T.pq, pq, i, ti);
    for (int32_t j = run_state.node; j < nob; j += run_state.nodes) {
      const double* Vj = block_view(R.pq, pq.byte(j), pq.block(), b1);
      for (int32_t k = 0; k < noa; ++k) mul(ti + k * mpq, Vj + k * mpq, acc + j * mq, va, vb, va, 1, -1, q4);
    }
  });
}

void corr_ccd_add_q_vovo_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T, const char* const* Q,
                                      const OpenDoublesCounts& c) {
  OpenDoublesShape s[6];
  q_vovo_shapes(c, s);
  const OpenDoublesShape &pp = s[0], &qq = s[1], &pq = s[2], &qp = s[3];
  const int32_t noa = c.noa, nob = c.nob, va = c.nva, vb = c.nvb;
  const int64_t mva = int64_t{va} * va, mvb = int64_t{vb} * vb, mpq = pq.matrix(), mqp = qp.matrix();
  int64_t Bmax = 0;
  for (const auto& x : s) Bmax = std::max(Bmax, x.block());
  const int64_t noo = int64_t{noa} * noa + int64_t{nob} * nob, nvv = mva + mvb;
  Work w(8 * Bmax + noo + nvv);
  double* acc = w.take(Bmax);
  double* ti = w.take(Bmax);
  double* ui = w.take(Bmax);
  double* qi = w.take(Bmax);
  double* b1 = w.take(Bmax);
  double* b2 = w.take(Bmax);
  double* S = w.take(Bmax);
  double* gi = w.take(Bmax);
  double* oo = w.take(noo);
  double* vvm = w.take(nvv);
  double* Qoo[2] = {oo, oo + int64_t{noa} * noa};
  double* Qvv[2] = {vvm, vvm + mva};

  // Qvv_alpha(b, a) = sum_i Qvovopp(a i, b i) + Qvovoq(a i, b i); Qvv_beta
  // from Qvovoqq, Qvovop; Qoo_s(i, j) the traces of matrix j of block i.
  vec_fill(oo, 0.0, noo);
  vec_fill(vvm, 0.0, nvv);
  const int32_t vv_from[4] = {0, 5, 1, 4};  // alpha: pp, q; beta: qq, p
  for (int32_t x = 0; x < 4; ++x) {
    const OpenDoublesShape& sx = s[vv_from[x]];
    const int32_t spin_vv = x < 2 ? 0 : 1;
    // the occupied spin of the record's pair indices
    const int32_t spin_oo = (vv_from[x] == 0 || vv_from[x] == 4) ? 0 : 1;
    const int32_t no = spin_oo == 0 ? noa : nob, nv = sx.rows;
    for (int32_t i = run_state.node; i < sx.outer; i += run_state.nodes) {
      const double* Xi = block_view(Q[vv_from[x]], sx.byte(i), sx.block(), b1);
      vec_axpy(Qvv[spin_vv], Xi + i * sx.matrix(), 1.0, sx.matrix());
      for (int32_t j = 0; j < no; ++j) {
        double t = 0;
        for (int32_t a = 0; a < nv; ++a) t += Xi[j * sx.matrix() + int64_t{a} * nv + a];
        Qoo[spin_oo][int64_t{i} * no + j] += t;
      }
    }
  }
  sum_onto(oo, noo, 0);
  sum_onto(vvm, nvv, 0);
  broadcast(oo, noo, 0);
  broadcast(vvm, nvv, 0);
  double tr = 0;
  for (int32_t i = 0; i < noa; ++i) tr += Qoo[0][i * noa + i];
  for (int32_t i = 0; i < nob; ++i) tr += Qoo[1][i * nob + i];

  // Same-spin targets; for the beta target the mixed rings use Qvovopq.
  for (int32_t z = 0; z < 2; ++z) {
    const OpenDoublesShape& sz = z == 0 ? pp : qq;
    const char* Tname = z == 0 ? T.pp : T.qq;
    const char* Qname = z == 0 ? Q[0] : Q[1];
    const int32_t no = sz.outer, nv = sz.rows;
    const int64_t mv = int64_t{nv} * nv;
    const double* qoo = Qoo[z];
    const double* qvv = Qvv[z];
    reduce_targets(z == 0 ? G.pp : G.qq, sz, true, acc, [&](int32_t i) {
      vec_fill(S, 0.0, sz.block());
      shared_block(Tname, sz, i, ti);
      shared_block(Qname, sz, i, qi);
      if (mine(i)) {
        // trace and virtual terms of block i
        vec_axpy(acc, ti, tr, sz.block());
        for (int32_t j = 0; j < no; ++j) mul(qvv, ti + j * mv, S + j * mv, nv, nv, nv, -1, -1, -2.0);
      }
      for (int32_t k = run_state.node; k < no; k += run_state.nodes) {
        const double* Tk = block_view(Tname, sz.byte(k), sz.block(), b1);
        const double* Qk = block_view(Qname, sz.byte(k), sz.block(), b2);
        // occupied: - 2 Qoo(i, k) T_k + 2 sum_k Qoo(j, k) T_ki
        vec_axpy(acc, Tk, -2 * qoo[int64_t{i} * no + k], sz.block());
        for (int32_t j = 0; j < no; ++j) {
          vec_axpy(acc + j * mv, Tk + i * mv, 2 * qoo[int64_t{j} * no + k], mv);
          // ring 1: Q_ik T_kj; ring 2: Q_kj T_ik (the local k as j)
          mul(qi + k * mv, Tk + j * mv, S + j * mv, nv, nv, nv, -1, -1, 2.0);
        }
        for (int32_t kk = 0; kk < no; ++kk) mul(Qk + kk * mv, ti + kk * mv, S + k * mv, nv, nv, nv, -1, -1, 2.0);
      }
      if (z == 0) {
        // ring 3: + 2 sum_l Qqp_il Tpq_lj; ring 4: - 2 sum_l Qqp_jl Tpq_li
        // (T_pq(a i, c l) for every beta l gathered first)
        shared_block(Q[3], qp, i, ui);
        vec_fill(gi, 0.0, int64_t{nob} * mpq);
        for (int32_t l = run_state.node; l < nob; l += run_state.nodes) {
          const double* Tl = block_view(T.pq, pq.byte(l), pq.block(), b1);
          std::memcpy(gi + l * mpq, Tl + i * mpq, 8 * mpq);
          for (int32_t j = 0; j < no; ++j) mul(ui + l * mqp, Tl + j * mpq, S + j * mv, va, vb, va, -1, -1, 2.0);
        }
        sum_onto(gi, int64_t{nob} * mpq, 0);
        broadcast(gi, int64_t{nob} * mpq, 0);
        for (int32_t j = run_state.node; j < no; j += run_state.nodes) {
          const double* Qj = block_view(Q[3], qp.byte(j), qp.block(), b1);
          for (int32_t l = 0; l < nob; ++l) mul(Qj + l * mqp, gi + l * mpq, S + j * mv, va, vb, va, -1, -1, -2.0);
        }
      } else {
        // qq ring 3: + 2 sum_k Qpq_ik Tpq_jk^T; qq ring 4: - 2 sum_k Qpq_jk Tpq_ik^T
        shared_block(Q[2], pq, i, qi);
        shared_block(T.pq, pq, i, ui);
        for (int32_t j = run_state.node; j < no; j += run_state.nodes) {
          const double* Tj = block_view(T.pq, pq.byte(j), pq.block(), b1);
          const double* Qj = block_view(Q[2], pq.byte(j), pq.block(), b2);
          for (int32_t k = 0; k < noa; ++k) {
            mul(qi + k * mpq, Tj + k * mpq, S + j * mv, vb, va, vb, -1, 1, 2.0);
            mul(Qj + k * mpq, ui + k * mpq, S + j * mv, vb, va, vb, -1, 1, -2.0);
          }
        }
      }
      antisymmetrise(S, no, nv);
      vec_axpy(acc, S, 1.0, sz.block());
    });
  }

  // Mixed target G_pq(a j, b i).
  reduce_targets(G.pq, pq, true, acc, [&](int32_t i) {
    shared_block(T.pq, pq, i, ti);
    if (mine(i)) {
      vec_axpy(acc, ti, tr, pq.block());
      for (int32_t j = 0; j < noa; ++j) {
        // virtual: - 2 Qvv_beta T_ij - 2 T_ij Qvv_alpha^T
        mul(Qvv[1], ti + j * mpq, acc + j * mpq, vb, vb, va, -1, -1, -2.0);
        mul(ti + j * mpq, Qvv[0], acc + j * mpq, vb, va, va, -1, 1, -2.0);
      }
      // occupied (alpha): - 2 sum_k Qoo_alpha(j, k) T_ik
      mul(Qoo[0], ti, acc, noa, noa, mpq, -1, -1, -2.0);
    }
    // 1: + 2 sum_k Qpq_ik Tpp_kj; 2: + 2 sum_k T_ik Qpp_jk^T (local alpha k, j)
    shared_block(Q[2], pq, i, qi);
    for (int32_t k = run_state.node; k < noa; k += run_state.nodes) {
      const double* Tk = block_view(T.pp, pp.byte(k), pp.block(), b1);
      const double* Qk = block_view(Q[0], pp.byte(k), pp.block(), b2);
      for (int32_t j = 0; j < noa; ++j) mul(qi + k * mpq, Tk + j * mva, acc + j * mpq, vb, va, va, -1, -1, 2.0);
      for (int32_t kk = 0; kk < noa; ++kk)
        mul(ti + kk * mpq, Qk + kk * mva, acc + k * mpq, vb, va, va, -1, 1, 2.0);
    }
    // 3: + 2 sum_l Qqq_il Tpq_lj; occupied (beta): - 2 Qoo_beta(i, l) T_l;
    // 5: + 2 sum_l Tpq_lj Qq_il^T
    shared_block(Q[1], qq, i, qi);
    shared_block(Q[5], s[5], i, ui);
    for (int32_t l = run_state.node; l < nob; l += run_state.nodes) {
      const double* Tl = block_view(T.pq, pq.byte(l), pq.block(), b1);
      vec_axpy(acc, Tl, -2 * Qoo[1][int64_t{i} * nob + l], pq.block());
      for (int32_t j = 0; j < noa; ++j) {
        mul(qi + l * mvb, Tl + j * mpq, acc + j * mpq, vb, vb, va, -1, -1, 2.0);
        mul(Tl + j * mpq, ui + l * s[5].matrix(), acc + j * mpq, vb, va, va, -1, 1, 2.0);
      }
    }
    // 4: + 2 sum_l Tqq_il Qqp_jl^T; 6: + 2 sum_k Qp_jk T_ik (local alpha j)
    shared_block(T.qq, qq, i, ui);
    for (int32_t j = run_state.node; j < noa; j += run_state.nodes) {
      const double* Qj = block_view(Q[3], qp.byte(j), qp.block(), b1);
      const double* Pj = block_view(Q[4], s[4].byte(j), s[4].block(), b2);
      for (int32_t l = 0; l < nob; ++l) mul(ui + l * mvb, Qj + l * mqp, acc + j * mpq, vb, vb, va, -1, 1, 2.0);
      for (int32_t k = 0; k < noa; ++k)
        mul(Pj + k * s[4].matrix(), ti + k * mpq, acc + j * mpq, vb, vb, va, -1, -1, 2.0);
    }
  });
}

// ---------------------------------------------------------------- densities

void corr_doubles_density_occupied_unrestricted(const OpenDoublesNames& S, const OpenDoublesNames& T,
                                                const OpenDoublesNames& P, const char* Pqp,
                                                const OpenDoublesCounts& c) {
  const int32_t noa = c.noa, nob = c.nob;
  // the oooo blocks: pp, qq over the own spin, pq [Noa][Nob][Noa] over beta
  const OpenDoublesShape po[3] = {corr_doubles_open_shape(noa, noa, noa, noa),
                                  corr_doubles_open_shape(nob, nob, nob, nob),
                                  corr_doubles_open_shape(nob, noa, nob, noa)};
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b), o = po[b];
    const char* name = name_of(P, b);
    rec_allocate(name, 8 * o.doubles());
    const int32_t nx = s.inner;  // occupied count of the pair (a j)
    const int64_t B = s.block(), oo = int64_t{nx} * nx;
    Work w(B + B + o.block() + oo);
    double* si = w.take(B);
    double* tk = w.take(B);
    double* pk = w.take(o.block());
    double* M = w.take(oo);
    vec_fill(pk, 0.0, o.block());
    for (int32_t k = run_state.node; k < o.outer; k += run_state.nodes) rec_write(name, o.byte(k), pk, 8 * o.block());
    if (B == 0) continue;
    const double f = b < 2 ? 0.5 : 1.0;
    for (int32_t i = 0; i < s.outer; ++i) {
      shared_block(name_of(S, b), s, i, si);
      for (int32_t k = run_state.node; k < s.outer; k += run_state.nodes) {
        rec_read(name_of(T, b), s.byte(k), tk, 8 * B);
        rec_read(name, o.byte(k), pk, 8 * o.block());
        // M[j][l] = f sum_ab S(a j, b i) T(a l, b k), stored at [l][i][j]
        vec_fill(M, 0.0, oo);
        mul(si, tk, M, nx, s.matrix(), nx, -1, 1, f);
        for (int32_t j = 0; j < nx; ++j)
          for (int32_t l = 0; l < nx; ++l) pk[(int64_t{l} * s.outer + i) * nx + j] += M[int64_t{j} * nx + l];
        rec_write(name, o.byte(k), pk, 8 * o.block());
      }
    }
  }
  // The mixed block over alpha, [Nob][Noa][Nob]: P_qp(jl|ik) = P_pq(ik|jl)
  // (j, l beta; i, k alpha), element [k][j][i] of the pq block l.
  const OpenDoublesShape qp = corr_doubles_open_shape(noa, nob, noa, nob), pq = po[2];
  rec_allocate(Pqp, 8 * qp.doubles());
  Work w(qp.doubles() + pq.block());
  double* mine_qp = w.take(qp.doubles());
  double* pl = w.take(pq.block());
  vec_fill(mine_qp, 0.0, qp.doubles());
  for (int32_t l = 0; l < nob; ++l) {
    shared_block(P.pq, pq, l, pl);
    for (int32_t k = run_state.node; k < noa; k += run_state.nodes) {
      double* pk = mine_qp + local_of(k) * qp.block();
      for (int32_t i = 0; i < noa; ++i)
        for (int32_t j = 0; j < nob; ++j) pk[(int64_t{l} * noa + i) * nob + j] = pl[(int64_t{k} * nob + j) * noa + i];
    }
  }
  if (qp.doubles() > 0) rec_write(Pqp, 0, mine_qp, 8 * qp.doubles());
}

// ---------------------------------------------------------------- the path

const OpenDoublesNames kCcdOpenT{"Tvovopp", "Tvovoqq", "Tvovopq"}, kCcdOpenG{"Gvovopp", "Gvovoqq", "Gvovopq"},
    kCcdOpenR{"Rvovopp", "Rvovoqq", "Rvovopq"}, kCidOpenS{"Svovopp", "Svovoqq", "Svovopq"},
    kCidOpenP{"Poooopp", "Pooooqq", "Poooopq"};

namespace {

const char* const kBlocks[10] = {"Roooopp", "Rooooqq", "Roooopq", "Rvovopp", "Rvovoqq",
                                 "Rvovopq", "Rvvoopp", "Rvvooqq", "Rvvoopq", "Rvvooqp"};
const char* const kQvovo[6] = {"Qvovopp", "Qvovoqq", "Qvovopq", "Qvovoqp", "Qvovop", "Qvovoq"};
const OpenDoublesNames kQoooo{"Qoooopp", "Qooooqq", "Qoooopq"}, kRoooo{"Roooopp", "Rooooqq", "Roooopq"},
    kPairs{"Anonopp", "Anonoqq", "Anonopq"};
// In the order of creation.
const char* const kAll[] = {"Rnnnop",  "Rnnnoq",  "Roooopp", "Rooooqq", "Roooopq", "Rvovopp", "Rvovoqq",
                            "Rvovopq", "Rvvoopp", "Rvvooqp", "Rvvooqq", "Rvvoopq", "Tvovopp", "Tvovoqq",
                            "Tvovopq", "Gvovopp", "Gvovoqq", "Gvovopq", "Qoooopp", "Qooooqq", "Qoooopq",
                            "Qvovopp", "Qvovoqq", "Qvovopq", "Qvovoqp", "Qvovop",  "Qvovoq",  "Svovopp",
                            "Svovoqq", "Svovopq", "Poooopp", "Pooooqq", "Poooopq", "Pooooqp"};

}  // namespace

void corr_ccd_unrestricted_setup(const char* list, const char* Ca, const char* Cb, int32_t n, int32_t Nc,
                                 const OpenDoublesCounts& c) {
  corr_transform_first_index("Rnnnop", list, Ca, n, Nc, c.noa);
  corr_transform_first_index("Rnnnoq", list, Cb, n, Nc, c.nob);
  corr_doubles_integral_blocks_unrestricted(kBlocks, "Rnnnop", "Rnnnoq", Ca, Cb, n, Nc, c);
}

void corr_ccd_unrestricted_residual(const char* list, const char* Ca, const char* Cb, const char* ea,
                                    const char* eb, int32_t n, int32_t Nc, const OpenDoublesCounts& c,
                                    int32_t coupled, const char* const* timers, int32_t report) {
  const OpenDoublesNames &G = kCcdOpenG, &T = kCcdOpenT, &R = kCcdOpenR;
  // section k of the timers around a term
  auto timed = [&](int32_t k, auto&& term) {
    const char* name = timers != nullptr ? timers[k] : nullptr;
    if (name != nullptr) tim_section(name, '-');
    term();
    if (name == nullptr) return;
    tim_section(name, '+');
    if (report != 0) tim_section(name, 'r');
  };
  corr_doubles_record_axpby_unrestricted(G, R, 0.0, 1.0, c);
  corr_doubles_apply_denominator_unrestricted(G, T, ea, eb, Nc, c, 1, 1.0, 1.0);
  timed(0, [&] { corr_doubles_ladder_occupied_unrestricted(G, T, kRoooo, c); });
  timed(1, [&] { corr_doubles_ring_unrestricted(G, T, "Rvvoopp", "Rvvooqq", "Rvvoopq", "Rvvooqp", "Rvovopq", c); });
  timed(2, [&] { corr_doubles_ladder_virtual_direct_unrestricted(G, T, list, Ca, Cb, kPairs, "Dnn", "Fnn", Nc, n, c); });
  if (coupled == 0) return;
  corr_ccd_build_q_oooo_unrestricted(kQoooo, R, T, c);
  corr_ccd_build_q_vovo_unrestricted(kQvovo, R, T, c);
  corr_ccd_add_q_oooo_unrestricted(G, T, kQoooo, c);
  corr_ccd_add_q_vovo_unrestricted(G, T, kQvovo, c);
}

void corr_ccd_unrestricted_free() {
  for (int32_t k = static_cast<int32_t>(std::size(kAll)) - 1; k >= 0; --k)
    if (rec_exists(kAll[k])) rec_free(kAll[k]);
}

}  // namespace kelvane
