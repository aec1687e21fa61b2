#include "ri/ri_mp2_contractions.h"

#include <algorithm>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Dense block o (rows x M) of a distributed record, read by its owner and
// broadcast.
void read_dense_block(const char* dense, int32_t o, double* x, int64_t size) {
  const int32_t owner = o % run_state.nodes;
  if (run_state.node == owner && size) rec_read(dense, 8 * (o / run_state.nodes) * size, x, 8 * size);
  if (run_state.nodes > 1 && size) {
    constexpr int64_t kPiece = int64_t{1} << 28;
    for (int64_t k = 0; k < size; k += kPiece)
      msg_transfer(x + k, static_cast<int32_t>(std::min(kPiece, size - k)), 2, owner, 'b');
  }
}

// full (rows x N) += the columns of the local functions of `local` (rows x
// t) at their global positions; then summed onto the master.
void scatter_local_columns(double* full, const double* local, const int32_t* index, int64_t rows, int64_t t,
                           int64_t N) {
  vec_fill(full, 0.0, rows * N);
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t j = 0; j < t; ++j) full[r * N + index[j]] += local[r * t + j];
  ri_sum_onto(full, rows * N, 0);
}

// Copies the columns of the partner functions of the current shell between
// G (rows of N) and J (rows of w, partner order): into J when `gather`,
// back into G otherwise.
void partner_columns(double* J, double* G, const RiHead& h, int64_t rows, int64_t w, int64_t N, bool gather) {
  for (int64_t o = 0; o < rows; ++o) {
    int64_t r = 0;
    for (int32_t k = 0; k < h.npartner(); ++k) {
      const int32_t p = h.partners()[k], n0 = h.offs1[p], len = h.offs1[p + 1] - n0;
      if (gather) vec_copy(J + o * w + r, G + o * N + n0, len);
      else vec_copy(G + o * N + n0, J + o * w + r, len);
      r += len;
    }
  }
}

// The walk shared by the stored-integral column kernels: G (nocc x N, row i
// the column of orbital i) = sign sum over local mu, partners nu and listed
// m of (m|mu nu) c(m|mu i), summed onto the master, with c = P, or c = V_s^-1
// P over each shell's fit list when `packed_inverse` (V^-1, packed) is given.
// Per shell, the blocks of its functions are read a group at a time (the
// whole shell when the buffers of 2 N M and 2 nocc M doubles hold it) and
// the contraction over (mu, m) is one blocked product per group into the
// partner columns.
void contract_stored_columns(double* G, const char* p_mno, const char* layout, const char* values,
                             const double* packed_inverse, int32_t nocc, double sign) {
  RiHead h(layout);
  const int64_t N = h.N, M = h.M, no = nocc, kmax = 2 * M;
  double* P = mem_take(std::max<int64_t>(1, no * kmax));   // per function nocc x A
  double* X = mem_take(std::max<int64_t>(1, no * kmax));   // nocc x (g A)
  double* V = mem_take(std::max<int64_t>(1, N * kmax));    // per function w x A
  double* W = mem_take(std::max<int64_t>(1, N * kmax));    // w x (g A)
  double* J = mem_take(std::max<int64_t>(1, no * N));      // nocc x w
  double* sub = nullptr;
  double* Vs = nullptr;
  if (packed_inverse) {
    sub = mem_take(std::max<int64_t>(1, M * (M + 1) / 2));
    Vs = mem_take(std::max<int64_t>(1, M * M));
  }
  vec_fill(G, 0.0, no * N);
  rec_skip(p_mno, 0, h.head_bytes());
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    // The (m|no) record's fit list replaces the layout's: both records were
    // made on the same lists, and P's blocks are sized by its own.
    h.read_layout_block(layout);
    h.read_fit_part(p_mno);
    const int64_t nf = h.nfun(h.local[i]), w = h.partner_functions(), A = h.fit_functions();
    if (packed_inverse && A != 0) {
      const int64_t a = ri_extract_packed_subblock(packed_inverse, sub, h.offs2, h.fit_shells(), h.nfit());
      for (int64_t r = 0, k = 0; r < a; ++r)
        for (int64_t q = 0; q <= r; ++q, ++k) Vs[r * a + q] = Vs[q * a + r] = sub[k];
    }
    const int64_t group = std::clamp<int64_t>(A == 0 ? nf : std::min(N * kmax / std::max<int64_t>(1, w * A), kmax / A),
                                              1, std::max<int64_t>(1, nf));
    if (w != 0) partner_columns(J, G, h, no, w, N, true);
    for (int64_t f0 = 0; f0 < nf; f0 += group) {
      const int64_t g = std::min(group, nf - f0), K = g * A;
      if (no * K != 0) rec_read(p_mno, -1, P, 8 * no * K);
      if (w * K != 0) rec_read(values, -1, V, 8 * w * K);
      if (no * w * K == 0) continue;
      const double* c = P;
      if (packed_inverse) {
        ri_multiply(P, Vs, X, g * no, A, A, -1, -1, 1.0, 0.0);  // c = P V_s^-1 for the group at once
        vec_copy(P, X, g * no * A);
      }
      // Rows of the contraction index (mu, m): X(i, mu A + m), W(r, mu A + m).
      for (int64_t f = 0; f < g; ++f) {
        for (int64_t o = 0; o < no; ++o) vec_copy(X + o * K + f * A, c + (f * no + o) * A, A);
        for (int64_t r = 0; r < w; ++r) vec_copy(W + r * K + f * A, V + (f * w + r) * A, A);
      }
      ri_multiply(X, W, J, no, K, w, -1, 1, sign, 1.0);  // J += sign X W^T
    }
    if (w != 0) partner_columns(J, G, h, no, w, N, false);
  }
  if (no * N != 0) ri_sum_onto(G, no * N, 0);
  h.release();
}

}  // namespace

void ri_contract_mno_with_mnn(const char* p_mno, const char* layout, const char* values, const char* out,
                              int32_t first_row, int32_t nocc) {
  int32_t N = 0;
  {
    RiHead h(layout);
    N = static_cast<int32_t>(h.N);
    h.release();
  }
  const int64_t size = int64_t{nocc} * N;
  double* G = mem_take(std::max<int64_t>(1, 2 * size));
  contract_stored_columns(G, p_mno, layout, values, nullptr, nocc, 1.0);
  if (run_state.master && size != 0) {
    double* old = G + size;
    rec_read(out, 8 * int64_t{first_row} * N, old, 8 * size);
    vec_axpy(old, G, 1.0, size);
    rec_write(out, 8 * int64_t{first_row} * N, old, 8 * size);
  }
  mem_release(G);
}

void ri_fitted_exchange_columns_stored(const char* out, const char* layout, const char* values, const char* p_mno,
                                       const char* metric, int32_t first_row, int32_t nocc) {
  int64_t N = 0, M = 0;
  {
    RiHead h(layout);
    N = h.N;
    M = h.M;
    h.release();
  }
  const int64_t size = int64_t{nocc} * N, mm = M * (M + 1) / 2;
  double* packed = mem_take(std::max<int64_t>(1, mm));
  if (run_state.master && mm) rec_read(metric, 0, packed, 8 * mm);
  if (mm) intd_broadcast_doubles(packed, mm);
  double* G = mem_take(std::max<int64_t>(1, size));
  contract_stored_columns(G, p_mno, layout, values, packed, nocc, -1.0);
  if (run_state.master && size != 0) rec_write(out, 8 * int64_t{first_row} * N, G, 8 * size);
  mem_release(packed);
}

void ri_transform_mvo_to_mno(const char* p_dense, const char* out, const char* templ, const char* c,
                             const char* y, int32_t first, int32_t nocc, int32_t nv) {
  ri_back_transform_mxo_to_mno(p_dense, out, templ, c, first + nocc, nocc, nv, 0);
  if (nocc == 0 || nv == 0) return;
  RiHead h(templ);
  const int64_t M = h.M, t = h.t, N = h.N;
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  double* Yl = mem_take(std::max<int64_t>(1, t * nv));
  double* P = mem_take(std::max<int64_t>(1, int64_t{nv} * M));
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  double* full = mem_take(std::max<int64_t>(1, int64_t{nv} * N));
  double* old = mem_take(std::max<int64_t>(1, int64_t{nv} * N));
  vec_fill(Yl, 0.0, t * nv);
  const int32_t b = ri_batch_size(t * M, nocc);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(slabs, templ, h, block, nocc, o0, nb);
    for (int32_t o = o0; o < o0 + nb; ++o) {
      read_dense_block(p_dense, o, P, int64_t{nv} * M);
      ri_multiply(slabs + (o - o0) * t * M, P, Yl, t, M, nv, -1, 1, 1.0, 1.0);  // Yl(mu, a) += T_o P_o^T
    }
  }
  // Yl is t x nv: scatter its transpose (rows a) into the nv x N array.
  vec_fill(full, 0.0, int64_t{nv} * N);
  for (int64_t j = 0; j < t; ++j)
    for (int64_t a = 0; a < nv; ++a) full[a * N + index[j]] = Yl[j * nv + a];
  ri_sum_onto(full, int64_t{nv} * N, 0);
  if (run_state.master) {
    const int64_t offset = 8 * int64_t{first + nocc} * N, size = int64_t{nv} * N;
    rec_read(y, offset, old, 8 * size);
    vec_axpy(full, old, 1.0, size);
    rec_write(y, offset, full, 8 * size);
  }
  mem_release(index);
  h.release();
}

void ri_apply_local_metric(const char* p_mno, const char* metric, int32_t nocc) {
  RiHead h(p_mno);
  const int64_t M = h.M, mm = M * (M + 1) / 2;
  double* packed = mem_take(std::max<int64_t>(1, mm));
  if (run_state.master && mm) rec_read(metric, 0, packed, 8 * mm);
  intd_broadcast_doubles(packed, mm);
  double* sub = mem_take(std::max<int64_t>(1, mm));
  double* Vs = mem_take(std::max<int64_t>(1, M * M));
  double* x = mem_take(std::max<int64_t>(1, nocc * M));
  double* y = mem_take(std::max<int64_t>(1, nocc * M));
  rec_skip(p_mno, 0, h.head_bytes());
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_fit_part(p_mno);
    const int64_t A = ri_extract_packed_subblock(packed, sub, h.offs2, h.fit_shells(), h.nfit());
    for (int64_t r = 0, k = 0; r < A; ++r)
      for (int64_t q = 0; q <= r; ++q, ++k) Vs[r * A + q] = Vs[q * A + r] = sub[k];
    const int64_t bytes = 8 * A * nocc;
    for (int32_t n = 0; n < h.nfun(h.local[i]); ++n) {
      if (bytes == 0) continue;
      rec_read(p_mno, -1, x, bytes);
      ri_multiply(x, Vs, y, nocc, A, A, -1, -1, 1.0, 0.0);
      rec_skip(p_mno, -1, -bytes);
      rec_write(p_mno, -1, y, bytes);
    }
  }
  h.release();
}

void ri_exchange_response_columns(const char* f, const char* c, const char* v_mno, const char* p_mno,
                                  const char* metric, int32_t nocc) {
  RiHead h(v_mno);
  const int64_t M = h.M, t = h.t, N = h.N, mm = M * (M + 1) / 2, no = nocc;
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  double* Vinv = mem_take(std::max<int64_t>(1, M * M));
  double* packed = mem_take(std::max<int64_t>(1, mm));
  ri_read_inverse_metric(Vinv, packed, metric, M);
  double* C = mem_take(std::max<int64_t>(1, no * N));
  ri_read_orbitals(C, c, 0, no, N);
  double* Cl = mem_take(std::max<int64_t>(1, no * t));
  for (int64_t j = 0; j < no; ++j)
    for (int64_t k = 0; k < t; ++k) Cl[j * t + k] = C[j * N + index[k]];
  double* Fl = mem_take(std::max<int64_t>(1, no * t));
  vec_fill(Fl, 0.0, no * t);
  double* AB = mem_take(std::max<int64_t>(1, 2 * no * M));   // A rows, then B rows
  double* ABt = mem_take(std::max<int64_t>(1, 2 * no * M));  // V^-1 applied
  double* block = mem_take(std::max<int64_t>(1, no * M));
  const int32_t b = ri_batch_size(2 * t * M, nocc);
  double* SV = mem_take(std::max<int64_t>(1, b * t * M));
  double* SP = mem_take(std::max<int64_t>(1, b * t * M));
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(SV, v_mno, h, block, nocc, o0, nb);
    ri_fill_slabs(SP, p_mno, h, block, nocc, o0, nb);
    for (int32_t o = 0; o < nb; ++o) {
      const double* sv = SV + o * t * M;
      const double* sp = SP + o * t * M;
      ri_multiply(Cl, sv, AB, no, t, M, -1, -1, 1.0, 0.0);
      ri_multiply(Cl, sp, AB + no * M, no, t, M, -1, -1, 1.0, 0.0);
      ri_sum_and_broadcast(AB, 2 * no * M);
      ri_multiply(AB, Vinv, ABt, 2 * no, M, M, -1, -1, 1.0, 0.0);
      ri_multiply(ABt + no * M, sv, Fl, no, M, t, -1, 1, -1.0, 1.0);  // Bt V^T
      ri_multiply(ABt, sp, Fl, no, M, t, -1, 1, -1.0, 1.0);           // At P^T
    }
  }
  scatter_local_columns(C, Fl, index, no, t, N);
  if (run_state.master && no * N != 0) rec_write(f, 0, C, 8 * no * N);
  mem_release(index);
  h.release();
}

void ri_exchange_gradient_density(const char* d_a, const char* d_b, const char* out_mno, const char* in_mno,
                                  const char* pmm, const char* metric, int32_t nocc, int32_t add) {
  RiHead h(in_mno);
  const int64_t M = h.M, t = h.t, N = h.N, mm = M * (M + 1) / 2, nn = N * (N + 1) / 2;
  if (!add) {
    rec_allocate(out_mno, h.mno_bytes(nocc, 1));
    h.write(out_mno);
  }
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  double* Vinv = mem_take(std::max<int64_t>(1, M * M));
  double* acc = mem_take(std::max<int64_t>(1, mm));
  ri_read_inverse_metric(Vinv, acc, metric, M);
  // D_x = 2 D_b - D_a, and the rows of the local functions.
  double* Dx = mem_take(std::max<int64_t>(1, nn));
  double* Db = mem_take(std::max<int64_t>(1, nn));
  if (run_state.master && nn) {
    rec_read(d_a, 0, Dx, 8 * nn);
    rec_read(d_b, 0, Db, 8 * nn);
    for (int64_t k = 0; k < nn; ++k) Dx[k] = 2 * Db[k] - Dx[k];
  }
  intd_broadcast_doubles(Dx, nn);
  double* Dl = mem_take(std::max<int64_t>(1, t * N));
  for (int64_t j = 0; j < t; ++j) {
    const int64_t mu = index[j];
    for (int64_t nu = 0; nu < N; ++nu)
      Dl[j * N + nu] = Dx[mu >= nu ? mu * (mu + 1) / 2 + nu : nu * (nu + 1) / 2 + mu];
  }
  vec_fill(acc, 0.0, mm);
  double* cm = mem_take(std::max<int64_t>(1, t * M));
  double* Y = mem_take(std::max<int64_t>(1, N * M));
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  const int32_t b = ri_batch_size(t * M, nocc);
  double* S = mem_take(std::max<int64_t>(1, b * t * M));
  for (int32_t o0 = 0; o0 == 0 || o0 < nocc; o0 += b) {
    const int32_t nb = std::max(0, std::min(b, nocc - o0));
    if (nb > 0) ri_fill_slabs(S, in_mno, h, block, nocc, o0, nb);
    for (int32_t o = 0; o < nb; ++o) {
      double* s = S + o * t * M;
      ri_multiply(s, Vinv, cm, t, M, M, -1, -1, 1.0, 0.0);  // c(mu, m)
      ri_multiply(Dl, cm, Y, N, t, M, 1, -1, -1.0, 0.0);    // y(nu, m) = - sum_mu D_x(mu, nu) c(mu, m)
      ri_sum_and_broadcast(Y, N * M);
      for (int64_t j = 0; j < t; ++j) vec_copy(s + j * M, Y + index[j] * M, M);
      ri_multiply(cm, s, acc, M, t, M, 1, -1, -0.5, 1.0, 0);
    }
    ri_store_slabs(out_mno, in_mno, false, h, S, block, nocc, o0, nb, o0 == 0 && !add);
    if (nocc == 0) break;
  }
  if (run_state.nodes > 1 && mm) intd_sum_doubles_onto_master(acc, mm);
  if (run_state.master && mm) {
    rec_read(pmm, 0, Vinv, 8 * mm);
    vec_axpy(acc, Vinv, 1.0, mm);
    rec_write(pmm, 0, acc, 8 * mm);
  }
  mem_release(index);
  h.release();
}

void ri_copy_mno_record(const char* dest, const char* src, int32_t nocc) {
  RiHead h(src);
  const int64_t bytes = h.mno_bytes(nocc, 1);
  h.release();
  rec_allocate(dest, bytes);
  rec_copy(dest, src, 0, 0, bytes);
}

}  // namespace kelvane
