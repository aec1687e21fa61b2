// The four-virtual kernels of the kept-space CI doubles program (layout in
// ocid_records.h). The integral, back-transformation and response kernels
// work on the blocks of their own outer virtuals only and sum the
// Lagrangian rows onto the master once; the ladder and the density run
// over the occupied index i on all nodes in step, with the amplitude block
// of i broadcast from its holder and (ladder) the residual block of i
// summed back onto it.
#include "correlation/ocid_records.h"

#include <cstdint>

#include "correlation/doubles_records.h"
#include "correlation/products.h"
#include "runtime/runtime.h"

namespace kelvane {

using namespace doubles_detail;

namespace {

// C (m x k times k x n) += f op(A) op(B), op transposing with t = 1.
inline void mul(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ta, int32_t tb,
                double f, double beta = 1.0) {
  corr_multiply(A, B, C, m, k, n, ta != 0 ? 1 : -1, tb != 0 ? 1 : -1, f, beta);
}

int64_t local_virtuals(int32_t nv) { return corr_doubles_local_blocks(nv, run_state.nodes, run_state.node); }

// Byte offset of the block of outer index x held by this node.
int64_t at(int32_t x, int64_t block) { return 8 * local_of(x) * block; }

// The master's kept-virtual rows of a record of N rows of N (nv x N), on
// every node (`everywhere`) or on the master only (zeros elsewhere).
void kept_rows(const char* name, double* rows, int32_t N, int32_t nocc, int32_t nv, bool everywhere) {
  const int64_t count = int64_t{nv} * N;
  if (everywhere) {
    read_broadcast(name, int64_t{nocc} * N, rows, count);
  } else if (run_state.master) {
    rec_read(name, 8 * int64_t{nocc} * N, rows, 8 * count);
  } else {
    vec_fill(rows, 0.0, count);
  }
}

// out[k][x] = X(x k, y i) for all k, x from the block t of outer index i.
void row_of_pairs(const double* t, int32_t y, int32_t no, int32_t nv, double* out) {
  for (int32_t k = 0; k < no; ++k)
    for (int32_t x = 0; x < nv; ++x) out[k * nv + x] = t[(int64_t{k} * nv + y) * nv + x];
}

// Sums the rows onto the master, which writes them back.
void add_rows_back(const char* name, double* rows, int32_t N, int32_t nocc, int32_t nv) {
  const int64_t count = int64_t{nv} * N;
  sum_onto(rows, count, 0);
  if (run_state.master) rec_write(name, 8 * int64_t{nocc} * N, rows, 8 * count);
}

}  // namespace

void corr_doubles_integrals_vvvv(const char* Rvvvv, const char* Rnvnv, const char* orbitals, int32_t N,
                                 int32_t nocc, int32_t nv) {
  const int64_t NN = int64_t{N} * N, vN = int64_t{nv} * N, vv = int64_t{nv} * nv;
  const int64_t in = nv * NN, out = nv * vv;
  rec_allocate(Rvvvv, 8 * local_virtuals(nv) * out);
  Work w(vN + in + vN + out);
  double* V = w.take(vN);
  double* R = w.take(in);
  double* E = w.take(vN);
  double* X = w.take(out);
  read_broadcast(orbitals, int64_t{nocc} * N, V, vN);
  for (int32_t a = run_state.node; a < nv; a += run_state.nodes) {
    const double* Ra = block_view(Rnvnv, at(a, in), in, R);
    for (int32_t b = 0; b < nv; ++b) {
      // E_c(mu) = sum_nu v_c(nu) (mu b|nu a); (d b|c a) = sum_mu v_d(mu) E_c(mu)
      mul(V, Ra + b * NN, E, nv, N, N, 0, 0, 1.0, 0.0);
      mul(E, V, X + b * vv, nv, N, nv, 0, 1, 1.0, 0.0);
    }
    rec_write(Rvvvv, at(a, out), X, 8 * out);
  }
}

void corr_doubles_ladder_virtual(const char* G, const char* T, const char* Rvvvv, int32_t no, int32_t nv) {
  const int64_t vv = int64_t{nv} * nv, B = no * vv, Rb = nv * vv;
  Work w(2 * B + Rb + int64_t{no} * nv);
  double* t = w.take(B);
  double* g = w.take(B);
  double* R = w.take(Rb);
  double* Te = w.take(int64_t{no} * nv);
  for (int32_t i = 0; i < no; ++i) {
    if (mine(i))
      rec_read(G, at(i, B), g, 8 * B);
    else
      vec_fill(g, 0.0, B);
    broadcast_owned(T, at(i, B), B, i, t);
    for (int32_t e = run_state.node; e < nv; e += run_state.nodes) {
      // block e as [c][(b a)] = (a c|b e); Te[k][c] = T(c k, e i)
      const double* Re = block_view(Rvvvv, at(e, Rb), Rb, R);
      row_of_pairs(t, e, no, nv, Te);
      mul(Te, Re, g, no, nv, vv, 0, 0, 1.0);
    }
    sum_onto(g, B, owner(i));
    if (mine(i)) rec_write(G, at(i, B), g, 8 * B);
  }
}

void corr_doubles_density_virtual(const char* S, const char* T, const char* Pvvvv, int32_t no, int32_t nv) {
  const int64_t vv = int64_t{nv} * nv, B = no * vv, Pb = nv * vv;
  Work w(2 * B + Pb + int64_t{no} * nv);
  double* s = w.take(B);
  double* t = w.take(B);
  double* P = w.take(Pb);
  double* Td = w.take(int64_t{no} * nv);
  for (int32_t i = 0; i < no; ++i) {
    if (mine(i)) {
      rec_read(S, at(i, B), s, 8 * B);
      combine_transposed(s, no, 2.0, -1.0, nv);  // matrix k [c][a] := S~(a k, c i)
    }
    broadcast(s, B, owner(i));
    broadcast_owned(T, at(i, B), B, i, t);
    for (int32_t d = run_state.node; d < nv; d += run_state.nodes) {
      if (i == 0)
        vec_fill(P, 0.0, Pb);
      else
        rec_read(Pvvvv, at(d, Pb), P, 8 * Pb);
      // P_d[b][(c a)] += sum_k T(b k, d i) S~(a k, c i)
      row_of_pairs(t, d, no, nv, Td);
      mul(Td, s, P, nv, no, vv, 1, 0, 1.0);
      rec_write(Pvvvv, at(d, Pb), P, 8 * Pb);
    }
  }
  // P(a b|c d) <- (P(a b|c d) + P(b a|c d)) / 2
  for (int32_t d = run_state.node; d < nv; d += run_state.nodes) {
    if (no > 0)
      rec_read(Pvvvv, at(d, Pb), P, 8 * Pb);
    else
      vec_fill(P, 0.0, Pb);
    for (int32_t c = 0; c < nv; ++c)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < b; ++a) {
          double& x = P[(int64_t{b} * nv + c) * nv + a];
          double& y = P[(int64_t{a} * nv + c) * nv + b];
          x = y = 0.5 * (x + y);
        }
    rec_write(Pvvvv, at(d, Pb), P, 8 * Pb);
  }
}

void corr_doubles_density_virtual_back_transform(const char* Pvvvv, const char* Pnvnv, const char* Rnvnv,
                                                 const char* orbitals, const char* Y, int32_t N, int32_t nocc,
                                                 int32_t nv) {
  const int64_t NN = int64_t{N} * N, vN = int64_t{nv} * N, vv = int64_t{nv} * nv;
  const int64_t nb = nv * NN, pb = nv * vv;
  rec_allocate(Pnvnv, 8 * local_virtuals(nv) * nb);
  Work w(2 * vN + pb + 2 * nb + vN);
  double* V = w.take(vN);
  double* Yc = w.take(vN);
  double* P = w.take(pb);
  double* R = w.take(nb);
  double* X = w.take(nb);
  double* H = w.take(vN);
  read_broadcast(orbitals, int64_t{nocc} * N, V, vN);
  kept_rows(Y, Yc, N, nocc, nv, false);
  for (int32_t a = run_state.node; a < nv; a += run_state.nodes) {
    // block a of Pvvvv as [b][c][d] = P(d b|c a)
    const double* Pa = block_view(Pvvvv, at(a, pb), pb, P);
    const double* Ra = block_view(Rnvnv, at(a, nb), nb, R);
    for (int32_t b = 0; b < nv; ++b) {
      // H_c(nu) = sum_d P(d b|c a) v_d(nu); [nu][mu] := sum_c v_c(nu) H_c(mu)
      mul(Pa + b * vv, V, H, nv, nv, N, 0, 0, 1.0, 0.0);
      mul(V, H, X + b * NN, N, nv, N, 1, 0, 1.0, 0.0);
      // Y_c(mu) += 2 sum_nu (nu b|mu a) H_c(nu), (nu b|mu a) at [mu][nu]
      mul(H, Ra + b * NN, Yc, nv, N, N, 0, 1, 2.0);
    }
    rec_write(Pnvnv, at(a, nb), X, 8 * nb);
  }
  add_rows_back(Y, Yc, N, nocc, nv);
}

void corr_ovs_lagrangian_response_virtual(const char* Pvvvv, const char* Rnvnv, const char* Rnnvv, const char* C1,
                                          const char* Y1, int32_t N, int32_t nocc, int32_t nv) {
  const int64_t NN = int64_t{N} * N, vN = int64_t{nv} * N, vv = int64_t{nv} * nv;
  const int64_t d = int64_t{N} * (N + 1) / 2, nb = nv * NN, tb = nv * d, pb = nv * vv;
  Work w(2 * vN + nb + tb + pb + nv * vN + NN + vN);
  double* c1 = w.take(vN);
  double* Yd = w.take(vN);
  double* R = w.take(nb);
  double* Rt = w.take(tb);
  double* P = w.take(pb);
  double* M = w.take(nv * vN);
  double* A = w.take(NN);
  double* tmp = w.take(vN);
  read_broadcast(C1, int64_t{nocc} * N, c1, vN);
  kept_rows(Y1, Yd, N, nocc, nv, false);
  for (int32_t a = run_state.node; a < nv; a += run_state.nodes) {
    const double* Ra = block_view(Rnvnv, at(a, nb), nb, R);
    const double* Ta = block_view(Rnnvv, at(a, tb), tb, Rt);
    const double* Pa = block_view(Pvvvv, at(a, pb), pb, P);
    // M[b][c][mu] = 2 sum_nu c1_c(nu) (mu b|nu a), (mu b|nu a) at [nu][mu]
    for (int32_t b = 0; b < nv; ++b) mul(c1, Ra + b * NN, M + b * vN, nv, N, N, 0, 0, 2.0, 0.0);
    // M[b][c][mu] += sum_nu c1_b(nu) (mu nu|c a)
    for (int32_t c = 0; c < nv; ++c) {
      corr_unpack(Ta + c * d, A, N);
      mul(c1, A, tmp, nv, N, N, 0, 0, 1.0, 0.0);
      for (int32_t b = 0; b < nv; ++b) vec_axpy(M + b * vN + int64_t{c} * N, tmp + int64_t{b} * N, 1.0, N);
    }
    // Y1_d(mu) += 2 sum_bc P(d b|c a) M[b][c][mu], block a as [(b c)][d]
    mul(Pa, M, Yd, nv, vv, N, 1, 0, 2.0);
  }
  add_rows_back(Y1, Yd, N, nocc, nv);
}

}  // namespace kelvane
