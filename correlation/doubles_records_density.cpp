// Density and Lagrangian kernels of the closed-shell CI doubles program on
// distributed doubles records (header comment of doubles_records_density.h).
//
// Matrix j of block i of an amplitude-like record is [row][fastest]: the
// row-major Nv x Nv array M_ij with M_ij[y][x] = X(x j, y i). Orbital
// records hold one row of n coefficients per orbital, so C(mu, p) is
// element [p][mu] of the row-major coefficient block.
#include "correlation/doubles_records_density.h"

#include <cstring>
#include <vector>

#include "correlation/doubles_records.h"
#include "correlation/list_kernels.h"
#include "correlation/products.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

using namespace doubles_detail;

// Block i of a vovo record into `out`, broadcast from its owner.
void broadcast_block(const char* name, const DoublesRecord& r, int32_t i, double* out) {
  broadcast_owned(name, r.byte(i), r.block(), i, out);
}

}  // namespace

void corr_doubles_density_occupied(const char* S, const char* T, const char* Poooo, int32_t No, int32_t Nv) {
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  const int64_t B = rv.block(), vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  corr_doubles_size_record(Poooo, No, No, 1);
  Vec si(B), tk(B), pk(ro.block(), 0.0), M(oo);
  for (int32_t k = run_state.node; k < No; k += run_state.nodes) rec_write(Poooo, ro.byte(k), pk.data(), 8 * ro.block());
  for (int32_t i = 0; i < No; ++i) {
    if (mine(i)) {
      rec_read(S, rv.byte(i), si.data(), 8 * B);
      combine_transposed(si.data(), No, 2.0, -1.0, Nv);
    }
    broadcast(si.data(), B, owner(i));
    for (int32_t k = run_state.node; k < No; k += run_state.nodes) {
      rec_read(T, rv.byte(k), tk.data(), 8 * B);
      rec_read(Poooo, ro.byte(k), pk.data(), 8 * ro.block());
      // M[j][l] = sum_ab S'(a j, b i) T(a l, b k), stored at [l][i][j]
      corr_multiply(si.data(), tk.data(), M.data(), No, vv, No, -1, 1, 1.0, 0.0);
      for (int32_t j = 0; j < No; ++j)
        for (int32_t l = 0; l < No; ++l) pk[(int64_t{l} * No + i) * No + j] += M[int64_t{j} * No + l];
      rec_write(Poooo, ro.byte(k), pk.data(), 8 * ro.block());
    }
  }
}

void corr_doubles_density_ring(const char* S, const char* T, const char* Pvvoo, const char* Pvovo, int32_t No,
                               int32_t Nv) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t B = r.block(), vv = int64_t{Nv} * Nv;
  Vec ti(B), si(B), pk(B), U(vv);
  for (int32_t i = 0; i < No; ++i) {
    broadcast_block(T, r, i, ti.data());
    if (mine(i)) {
      rec_read(S, r.byte(i), si.data(), 8 * B);
      combine_transposed(si.data(), No, 4.0, -2.0, Nv);
    }
    broadcast(si.data(), B, owner(i));
    for (int32_t k = run_state.node; k < No; k += run_state.nodes) {
      const double* Tik = ti.data() + k * vv;  // Tik[x][c] = T(c k, x i)
      rec_read(Pvvoo, r.byte(k), pk.data(), 8 * B);
      // P[j][y][x] -= sum_c S''_ij[y][c] Tik[x][c] + sum_c Tik[c][y] S''_ij[c][x]
      corr_multiply(si.data(), Tik, pk.data(), int64_t{No} * Nv, Nv, Nv, -1, 1, -1.0, 1.0);
      for (int32_t j = 0; j < No; ++j)
        corr_multiply(Tik, si.data() + j * vv, pk.data() + j * vv, Nv, Nv, Nv, 1, -1, -1.0, 1.0);
      rec_write(Pvvoo, r.byte(k), pk.data(), 8 * B);
      // U[c][y] = T(y k, c i) - T(c k, y i) / 2; P[j][y][x] += 2 sum_c U[c][y] S''_ij[c][x]
      std::memcpy(U.data(), Tik, sizeof(double) * vv);
      vec_add_transposed(U.data(), Tik, 1.0, -0.5, Nv);
      rec_read(Pvovo, r.byte(k), pk.data(), 8 * B);
      for (int32_t j = 0; j < No; ++j)
        corr_multiply(U.data(), si.data() + j * vv, pk.data() + j * vv, Nv, Nv, Nv, 1, -1, 2.0, 1.0);
      rec_write(Pvovo, r.byte(k), pk.data(), 8 * B);
    }
  }
  for (int32_t k = run_state.node; k < No; k += run_state.nodes) {
    rec_read(Pvvoo, r.byte(k), pk.data(), 8 * B);
    combine_transposed(pk.data(), No, 0.5, 0.5, Nv);
    rec_write(Pvvoo, r.byte(k), pk.data(), 8 * B);
  }
}

void corr_doubles_density_back_transform(const char* Pvovo, const char* Pvvoo, const char* Poooo, const char* Pnono,
                                         const char* Pnnoo, const char* Rnono, const char* Rnnoo,
                                         const char* orbitals, const char* Y, int32_t n, int32_t Nc, int32_t No,
                                         int32_t Nv) {
  const DoublesRecord rv = corr_doubles_record(No, No, Nv), ro = corr_doubles_record(No, No, No);
  const int64_t N = n, NN = N * N, d = N * (N + 1) / 2, vv = int64_t{Nv} * Nv, oo = int64_t{No} * No;
  const int64_t L = rv.local;
  if ((Pvvoo == nullptr) != (Pnnoo == nullptr) || (Pvvoo != nullptr && Rnnoo == nullptr))
    run_fatal_stop_printf("\n density back-transformation: the vvoo density, its (nn|oo) output and the (nn|oo)"
                          " integrals go together\n");
  rec_allocate(Pnono, 8 * L * No * NN);
  if (Pvvoo != nullptr) rec_allocate(Pnnoo, 8 * L * No * d);
  Vec C(N * (No + Nv));
  read_broadcast(orbitals, N * Nc, C.data(), N * (No + Nv));
  const double* Co = C.data();             // Co[k][mu] = C(mu, k)
  const double* Cv = C.data() + N * No;    // Cv[a][mu] = C(mu, a)
  Vec Yt(N * (No + Nv), 0.0);
  double* Yo = Yt.data();                  // Yo[l][lam]
  double* Yv = Yt.data() + N * No;         // Yv[b][lam]
  Vec P(rv.block()), Po(ro.block()), W(No * NN), X(No * NN), Ut(std::max(Nv, No) * N), tri(d);
  for (int32_t i = run_state.node; i < No; i += run_state.nodes) {
    const int64_t p = local_of(i);
    rec_read(Pvovo, rv.byte(i), P.data(), 8 * rv.block());
    rec_read(Rnono, 8 * p * No * NN, W.data(), 8 * No * NN);  // W[j][lam][mu] = (mu j|lam i)
    if (Poooo != nullptr) rec_read(Poooo, ro.byte(i), Po.data(), 8 * ro.block());
    for (int32_t j = 0; j < No; ++j) {
      const double* Wj = W.data() + j * NN;
      double* Xj = X.data() + j * NN;
      // Ut[b][mu] = U(mu, b) = sum_a C(mu, a) P(aj, bi); Pnono[nu][mu] = sum_b C(nu, b) U(mu, b)
      corr_multiply(P.data() + j * vv, Cv, Ut.data(), Nv, Nv, N, -1, -1, 1.0, 0.0);
      corr_multiply(Cv, Ut.data(), Xj, N, Nv, N, 1, -1, 1.0, 0.0);
      corr_multiply(Ut.data(), Wj, Yv, Nv, N, N, -1, 1, 1.0, 1.0);
      if (Poooo != nullptr) {
        // Ut[l][mu] = V(mu, l) = sum_k C(mu, k) P(kj|li)
        corr_multiply(Po.data() + j * oo, Co, Ut.data(), No, No, N, -1, -1, 1.0, 0.0);
        corr_multiply(Co, Ut.data(), Xj, N, No, N, 1, -1, 1.0, 1.0);
        corr_multiply(Ut.data(), Wj, Yo, No, N, N, -1, 1, 1.0, 1.0);
      }
    }
    rec_write(Pnono, 8 * p * No * NN, X.data(), 8 * No * NN);
    if (Pvvoo != nullptr) {
      rec_read(Pvvoo, rv.byte(i), P.data(), 8 * rv.block());
      rec_read(Rnnoo, 8 * p * No * d, W.data(), 8 * No * d);  // W[j][packed] = (mu nu|j i)
      for (int32_t j = 0; j < No; ++j) {
        // P(ba|ji) at [j][a][b]: Ut[b][mu] = sum_a P(ba|ji) C(mu, a)
        corr_multiply(P.data() + j * vv, Cv, Ut.data(), Nv, Nv, N, 1, -1, 1.0, 0.0);
        corr_multiply(Ut.data(), Cv, X.data(), N, Nv, N, 1, -1, 1.0, 0.0);
        corr_pack_lower(X.data(), tri.data(), N);
        rec_write(Pnnoo, 8 * (p * No + j) * d, tri.data(), 8 * d);
        corr_multiply(Ut.data(), W.data() + j * d, Yv, Nv, N, N, -1, 0, 1.0, 1.0);
      }
    }
  }
  sum_onto(Yt.data(), static_cast<int64_t>(Yt.size()), 0);
  if (run_state.master) {
    Vec core(N * Nc, 0.0);
    if (Nc > 0) rec_write(Y, 0, core.data(), 8 * N * Nc);
    rec_write(Y, 8 * N * Nc, Yt.data(), 8 * static_cast<int64_t>(Yt.size()));
  }
}

void corr_doubles_lagrangian_occupied(const char* Pnono, const char* Pnnoo, const char* Rnnno, const char* Y,
                                      int32_t n, int32_t Nc, int32_t No) {
  const int64_t N = n, NN = N * N, d = N * (N + 1) / 2;
  Vec Yo(No * N, 0.0);  // Yo[q][mu]
  if (run_state.master) rec_read(Y, 8 * N * Nc, Yo.data(), 8 * static_cast<int64_t>(Yo.size()));
  if (!run_state.master) vec_fill(Yo.data(), 0.0, static_cast<int64_t>(Yo.size()));
  Vec R(N * d), Pn(No * NN), Pp(No * d), Bq(No * N);
  for (int32_t i = run_state.node; i < No; i += run_state.nodes) {
    const int64_t p = local_of(i);
    rec_read(Rnnno, 8 * p * N * d, R.data(), 8 * N * d);
    rec_read(Pnono, 8 * p * No * NN, Pn.data(), 8 * No * NN);
    for (int64_t lam = 0; lam < N; ++lam) {
      // Bq[q][nu] = P(nu q|lam i); Yo[q][mu] += sum_nu Bq[q][nu] (mu nu|lam i)
      for (int32_t q = 0; q < No; ++q) std::memcpy(Bq.data() + q * N, Pn.data() + (q * N + lam) * N, sizeof(double) * N);
      double* tri = R.data() + lam * d;
      corr_multiply(Bq.data(), tri, Yo.data(), No, N, N, -1, 0, 1.0, 1.0);
      for (int64_t mu = 0; mu < N; ++mu) tri[mu * (mu + 1) / 2 + mu] *= 0.5;
    }
    // Yo[q][lam] += 2 sum_{mu >= nu} P(mu nu|q i) (mu nu|lam i), diagonals halved
    rec_read(Pnnoo, 8 * p * No * d, Pp.data(), 8 * No * d);
    corr_multiply(Pp.data(), R.data(), Yo.data(), No, d, N, -1, 1, 2.0, 1.0);
  }
  sum_onto(Yo.data(), static_cast<int64_t>(Yo.size()), 0);
  if (run_state.master) rec_write(Y, 8 * N * Nc, Yo.data(), 8 * static_cast<int64_t>(Yo.size()));
}

void corr_doubles_pair_density_half_transformed(const char* Pnono, const char* Pnnoo, const char* Rnnno,
                                                const char* orbitals, int32_t n, int32_t Nc, int32_t No) {
  const int64_t N = n, NN = N * N, d = N * (N + 1) / 2, L = corr_doubles_local_blocks(No, run_state.nodes,
                                                                                        run_state.node);
  Vec Co(No * N);
  read_broadcast(orbitals, N * Nc, Co.data(), No * N);
  rec_allocate(Rnnno, 8 * L * N * d);
  Vec G(N * d), Pn(No * NN), Pp(No * d), Bq(No * N), M(NN);
  for (int32_t i = run_state.node; i < No; i += run_state.nodes) {
    const int64_t p = local_of(i);
    rec_read(Pnono, 8 * p * No * NN, Pn.data(), 8 * No * NN);
    for (int64_t lam = 0; lam < N; ++lam) {
      // M[mu][nu] = sum_q P(mu q|lam i) C(nu, q); the triangle holds (M + M^T) / 2
      for (int32_t q = 0; q < No; ++q) std::memcpy(Bq.data() + q * N, Pn.data() + (q * N + lam) * N, sizeof(double) * N);
      corr_multiply(Bq.data(), Co.data(), M.data(), N, No, N, 1, -1, 1.0, 0.0);
      double* tri = G.data() + lam * d;
      for (int64_t mu = 0, k = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu, ++k) tri[k] = 0.5 * M[mu * N + nu] + 0.5 * M[nu * N + mu];
    }
    // G[lam][packed] += sum_q C(lam, q) P(mu nu|q i)
    rec_read(Pnnoo, 8 * p * No * d, Pp.data(), 8 * No * d);
    corr_multiply(Co.data(), Pp.data(), G.data(), N, No, d, 1, -1, 1.0, 1.0);
    rec_write(Rnnno, 8 * p * N * d, G.data(), 8 * N * d);
  }
}

namespace {

// Pair matrices X_ij over basis functions for j <= i from block i of the
// vovo record X (the layout of the pair-record contractions), with Cv the
// virtual coefficients.
void write_pairs(const char* pairs, const char* X, const double* Cv, int32_t No, int32_t Nv, int32_t n) {
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t NN = int64_t{n} * n, vv = int64_t{Nv} * Nv;
  rec_allocate(pairs, 8 * r.local * No * NN);
  Vec x(vv), half(int64_t{Nv} * n), A(NN);
  for (int32_t i = run_state.node; i < No; i += run_state.nodes)
    for (int32_t j = 0; j <= i; ++j) {
      rec_read(X, r.byte(i) + 8 * j * vv, x.data(), 8 * vv);
      corr_multiply(x.data(), Cv, half.data(), Nv, Nv, n, -1, -1, 1.0, 0.0);
      corr_multiply(Cv, half.data(), A.data(), n, Nv, n, 1, -1, 1.0, 0.0);
      rec_write(pairs, 8 * (local_of(i) * No + j) * NN, A.data(), 8 * NN);
    }
}

}  // namespace

void corr_doubles_lagrangian_virtual_direct(const char* S, const char* T, const char* list, const char* orbitals,
                                            const char* Y, const char* pairs, const char* batch, const char* out,
                                            int32_t Nc, int32_t No, int32_t Nv, int32_t n) {
  (void)batch;
  const DoublesRecord r = corr_doubles_record(No, No, Nv);
  const int64_t N = n, NN = N * N, vv = int64_t{Nv} * Nv;
  Vec Cv(N * Nv);
  read_broadcast(orbitals, N * (Nc + No), Cv.data(), N * Nv);
  write_pairs(pairs, T, Cv.data(), No, Nv, n);
  rec_allocate(out, 8 * r.local * No * NN);
  ten_ao_pair_exchange_contract(out, pairs, list, No, No, 1);
  Vec Yv(Nv * N, 0.0), F(NN), FC(N * Nv), s(vv);
  if (run_state.master) rec_read(Y, 8 * N * (Nc + No), Yv.data(), 8 * static_cast<int64_t>(Yv.size()));
  for (int32_t i = run_state.node; i < No; i += run_state.nodes)
    for (int32_t j = 0; j <= i; ++j) {
      // S'[a][b] of the stored matrix, doubled for j < i; Yv[a][mu] gains
      // sum_b S'[a][b] (F Cv^T)[mu][b] + sum_b S'[b][a] (F^T Cv^T)[mu][b]
      rec_read(out, 8 * (local_of(i) * No + j) * NN, F.data(), 8 * NN);
      rec_read(S, r.byte(i) + 8 * j * vv, s.data(), 8 * vv);
      const double w = j < i ? 2.0 : 1.0;
      vec_add_transposed(s.data(), s.data(), 2.0 * w, -w, Nv);
      corr_multiply(F.data(), Cv.data(), FC.data(), N, N, Nv, -1, 1, 1.0, 0.0);
      corr_multiply(s.data(), FC.data(), Yv.data(), Nv, Nv, N, -1, 1, 1.0, 1.0);
      corr_multiply(F.data(), Cv.data(), FC.data(), N, N, Nv, 1, 1, 1.0, 0.0);
      corr_multiply(s.data(), FC.data(), Yv.data(), Nv, Nv, N, 1, 1, 1.0, 1.0);
    }
  rec_free(out);
  rec_free(pairs);
  sum_onto(Yv.data(), static_cast<int64_t>(Yv.size()), 0);
  if (run_state.master) rec_write(Y, 8 * N * (Nc + No), Yv.data(), 8 * static_cast<int64_t>(Yv.size()));
}

void corr_doubles_pair_density_virtual_direct(const char* S, const char* T, const char* list, const char* orbitals,
                                              const char* pairs, const char* spairs, int32_t Nc, int32_t No,
                                              int32_t Nv, int32_t n) {
  const int64_t N = n;
  Vec Cv(N * Nv);
  read_broadcast(orbitals, N * (Nc + No), Cv.data(), N * Nv);
  write_pairs(pairs, T, Cv.data(), No, Nv, n);
  write_pairs(spairs, S, Cv.data(), No, Nv, n);
  // every stored value gains the derivative of sum_ij <2 A(S)_ij - A(S)_ij^T, F(A(T)_ij)>
  ten_ao_pair_density_accumulate(spairs, pairs, list, 1.0, No, No, 2);
  rec_free(spairs);
  rec_free(pairs);
}

}  // namespace kelvane
