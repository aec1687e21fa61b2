/*
 * Distributed pair loops of the second-order energy over three-index blocks, one nv x M block per
 * occupied orbital, dealt to the nodes in turn. For each outer orbital the owner broadcasts its
 * block, every node contracts it with the inner blocks it owns, and the accumulated three-index
 * density is summed back onto the owner. Energies, density diagonals and the two-index density are
 * summed onto the master, which alone writes them. Broadcasts and sums are collective, so they
 * stand outside the ownership tests and all nodes must run the same outer loop. The closed-shell
 * loop serves both the inverse-metric and the pair-local fit; the robust fit and the unrestricted
 * case have loops of their own.
 */
#include "ri/ri_mp2_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// With 3 nodes orbital 7 lives on node 1 in slot 2. The index counts from the first core orbital,
// so active orbital k is always addressed as nc + k.
int64_t slot(int32_t o) { return o / run_state.nodes; }
bool owns(int32_t o) { return o % run_state.nodes == run_state.node; }

// The caller must own o: the slot alone does not name the orbital, and node 0 of 3 asking for
// orbital 7 would get slot 2, its own orbital 6. size must be the one the record was written with,
// since it sets the offset.
void read_block(const char* record, int32_t o, double* x, int64_t size) {
  if (size) rec_read(record, 8 * slot(o) * size, x, 8 * size);
}
void write_block(const char* record, int32_t o, const double* x, int64_t size) {
  if (size) rec_write(record, 8 * slot(o) * size, x, 8 * size);
}
void broadcast_from(double* x, int64_t n, int32_t owner) {
  if (run_state.nodes == 1 || n == 0) return;
  // The transfer takes a 32-bit count, so long arrays go in pieces of 2^28 doubles (2 GiB).
  constexpr int64_t kPiece = int64_t{1} << 28;
  for (int64_t k = 0; k < n; k += kPiece)
    msg_transfer(x + k, static_cast<int32_t>(std::min(kPiece, n - k)), 2, owner, 'b');
}
void sum_onto_master(double* x, int64_t n) {
  if (run_state.nodes > 1 && n) intd_sum_doubles_onto_master(x, n);
}

// Energies count doubles from position first of a record, read on the
// master and broadcast.
void read_energies(double* e, const char* record, int64_t first, int64_t count) {
  if (count == 0) return;
  if (run_state.master) rec_read(record, 8 * first, e, 8 * count);
  intd_broadcast_doubles(e, count);
}

// Q_o = V^-1 R_o for the active orbitals owned here.
// Q_o = R_o W for the active orbitals owned here. With the inverse metric
// (`metric` named) that the inversion by eigenvalue cut kept a factor F of
// (F F^T = V^-1), Q_o = (R_o F) F^T: the pair integrals Q_j R_k^T then
// carry the rounding of F, 1/lambda_min^(1/2), instead of that of V^-1.
void make_q(const char* R, const char* Q, const char* metric, const double* W, double* x, double* y, int32_t nc,
            int32_t na, int64_t nv, int64_t M) {
  // One allocation holds the factor F (M x M) and the intermediate R_o F, for which nv x M is
  // enough because r is at most M.
  double* F = metric ? mem_take(std::max<int64_t>(1, M * M + nv * M)) : nullptr;
  // A negative r selects the plain product with W; this is also the path when the caller names no
  // metric.
  const int64_t r = metric ? ri_read_kept_inverse_metric_factor(F, metric, M) : -1;
  double* z = metric ? F + M * M : nullptr;
  for (int32_t o = nc; o < nc + na; ++o) {
    if (!owns(o)) continue;
    read_block(R, o, x, nv * M);
    if (r < 0) {
      ri_multiply(x, W, y, nv, M, M, -1, -1, 1.0, 0.0, -1);
    } else {
      // With a smallest kept eigenvalue of 1e-10 the inverse metric has elements of up to 1e10 but
      // F only of up to 1e5, so going through F in two steps loses far fewer digits.
      ri_multiply(x, F, z, nv, M, r, -1, -1, 1.0, 0.0, -1);
      ri_multiply(z, F, y, nv, r, M, -1, 1, 1.0, 0.0, -1);
    }
    write_block(Q, o, y, nv * M);
  }
  if (F) mem_release(F);
}

// For the active orbitals owned here: r = 2 V^-1 P_j written over P_j, and
// acc (packed) += -0.5 r^T Q_j (lower triangle).
void finish_p(const char* P, const char* Q, const double* Vinv, double* acc, double* x, double* y, double* r,
              int32_t nc, int32_t na, int64_t nv, int64_t M) {
  // P_j arrives as the bare accumulated contraction and leaves multiplied by 2 V^-1, so this may
  // run only once per record and needs Q still in place. The factor -0.5 cancels the 2 in r: acc
  // gains -(P_j V^-1)^T Q_j, the sign coming from the derivative of an inverse, -V^-1 dV V^-1.
  for (int32_t j = nc; j < nc + na; ++j) {
    if (!owns(j)) continue;
    read_block(P, j, x, nv * M);
    read_block(Q, j, y, nv * M);
    ri_multiply(x, Vinv, r, nv, M, M, -1, -1, 2.0, 0.0, -1);
    ri_multiply(r, y, acc, M, nv, M, 1, -1, -0.5, 1.0, 0);
    write_block(P, j, r, nv * M);
  }
}

}  // namespace

void ri_mp2_check_denominators(const double* eo1, int32_t no1, const double* eo2, int32_t no2, const double* ev1,
                               int32_t nv1, const double* ev2, int32_t nv2) {
  if (no1 == 0 || no2 == 0 || nv1 == 0 || nv2 == 0) return;
  // The highest occupied and lowest virtual levels give the largest denominator, so if this one is
  // negative all are. Two occupied levels at -0.5 and two virtual ones at 0.1 give -1.2 and pass.
  const int32_t i = static_cast<int32_t>(std::max_element(eo1, eo1 + no1) - eo1);
  const int32_t j = static_cast<int32_t>(std::max_element(eo2, eo2 + no2) - eo2);
  const int32_t a = static_cast<int32_t>(std::min_element(ev1, ev1 + nv1) - ev1);
  const int32_t b = static_cast<int32_t>(std::min_element(ev2, ev2 + nv2) - ev2);
  const double d = eo1[i] + eo2[j] - ev1[a] - ev2[b];
  // A NaN or infinite result also goes on to the stop.
  if (d < 0 && std::isfinite(d)) return;
  if (run_state.master)
    std::printf("\n RI-MP2: the orbital energies leave a pair denominator e_i + e_j - e_a - e_b = %.6e that is not"
                " negative (active occupied %d and %d, virtual %d and %d, counted from the first of each range);"
                " the second-order energy is not defined for this reference\n",
                d, i + 1, j + 1, a + 1, b + 1);
  run_fatal_stop();
}

// Handles one ordered pair (k, j) with K[b][a] = (ka|jb). The two energies are overwritten, while
// d_occ and d_virt are accumulated over calls. T may not share memory with K, because the
// transposed element K[a][b] is still needed after T[b][a] is written.
void ri_mp2_pair_kernel(double* e_opposite, double* e_same, double* T, double* d_occ, double* d_virt,
                        const double* K, const double* e_occ, const double* e_virt, int32_t k, int32_t j,
                        int32_t nv) {
  double so = 0, ss = 0, dk = 0;
  const double ekj = e_occ[k] + e_occ[j];
  for (int32_t b = 0; b < nv; ++b) {
    const double* kb = K + int64_t{b} * nv;
    double* tb = T + int64_t{b} * nv;
    const double eb = ekj - e_virt[b];
    double db = 0;
    for (int32_t a = 0; a < nv; ++a) {
      const double x = kb[a], xt = K[int64_t{a} * nv + b];
      const double D = eb - e_virt[a];
      // t is the plain amplitude and u the antisymmetrized one. For x = 0.12, xt = 0.04 and D =
      // -2, t = -0.06, u = -0.04 and T = t + u = -0.1, which equals (2x - xt) / D.
      const double t = x / D, u = (x - xt) / D;
      so += x * t;
      ss += x * u;
      const double w = t * t + 0.5 * u * u;
      dk += w;
      // Each weight is credited to both virtual orbitals, a here and b through db after the inner
      // loop, and is taken from both occupied orbitals at the end. The density changes of one pair
      // therefore sum to zero, also for k = j, where d_occ[k] is lowered twice.
      d_virt[a] += w;
      db += w;
      tb[a] = t + u;
    }
    d_virt[b] += db;
  }
  d_occ[k] -= dk;
  d_occ[j] -= dk;
  *e_opposite = so;
  *e_same = ss;
}

namespace {

// The metric itself (third packed triangle) as a full M x M matrix on every
// node.
void read_full_fit_metric(double* V, double* packed, const char* metric, int64_t M) {
  const int64_t mm = M * (M + 1) / 2;
  if (mm == 0) return;
  // The offset skips two packed triangles of 8 * mm bytes each: for M = 3, mm is 6 and the read
  // starts at byte 96.
  if (run_state.master) rec_read(metric, 16 * mm, packed, 8 * mm);
  intd_broadcast_doubles(packed, mm);
  for (int64_t r = 0, k = 0; r < M; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) V[r * M + c] = V[c * M + r] = packed[k];
}

// Sums the energies, the density diagonal and the two-index term of a
// closed-shell pair loop onto the master, which writes them.
void finish_pair_loop(double so, double ss, double* d_occ, double* d_virt, double* acc2, double* e_opposite,
                      double* e_same, const char* diagonal, const char* pmm, int32_t nc, int32_t na, int32_t nv,
                      int64_t mm) {
  // The sums run on all nodes, but the output energies are assigned on the master only; elsewhere
  // the caller's variables keep their old values.
  if (run_state.nodes > 1) {
    double e[2] = {so, ss};
    msg_transfer(e, 2, 2, 0, '+');
    so = e[0];
    ss = e[1];
  }
  sum_onto_master(d_occ, na);
  sum_onto_master(d_virt, nv);
  sum_onto_master(acc2, mm);
  if (run_state.master) {
    *e_opposite = so;
    *e_same = ss;
    // Positions count from the first core orbital; the nc core entries of the diagonal record are
    // not written here.
    if (na) rec_write(diagonal, 8 * int64_t{nc}, d_occ, 8 * int64_t{na});
    if (nv) rec_write(diagonal, 8 * int64_t{nc + na}, d_virt, 8 * int64_t{nv});
    if (mm) rec_write(pmm, 0, acc2, 8 * mm);
  }
}

// The closed-shell pair loop over dense (m|a o) blocks R with a symmetric
// metric matrix W (the inverse metric of the stored integrals, or the metric
// itself for the pair-local fit): (ka|jb) = R_k[a] W R_j[b]. Acc_j = 2 sum
// over k, a of T_kj(a, b) R_k(a, m); P_j = 2 W Acc_j; "PMM" (replaced) =
// -sum over j of (W Acc_j)^T (W R_j) with the inverse metric, sum over j of
// Acc_j^T R_j for the pair-local fit.
void closed_pair_loop(const char* R, const char* P, const char* Q, const char* metric, const char* pmm,
                      const char* energies, const char* diagonal, double* e_opposite, double* e_same, int32_t nc,
                      int32_t na, int32_t nv, int32_t M, bool pair_fit) {
  const int32_t No = nc + na;
  const int64_t vM = int64_t{nv} * M, vv = int64_t{nv} * nv, mm = int64_t{M} * (M + 1) / 2;
  ri_declare_dense(P, No, nv, M);
  ri_declare_dense(Q, No, nv, M);
  // One pool block is cut into all work arrays; the pointer chain below must add up to exactly
  // this size, so a new array needs a change in both places.
  double* block = mem_take(std::max<int64_t>(1, 2 * vv + 2 * int64_t{na} + 2 * int64_t{nv} + 3 * vM +
                                                   int64_t{M} * M + 2 * mm));
  double* K = block;
  double* T = K + vv;
  double* eo = T + vv;
  double* ev = eo + na;
  double* d_occ = ev + nv;
  double* d_virt = d_occ + na;
  double* X = d_virt + nv;  // nv x M
  double* Y = X + vM;
  double* Acc = Y + vM;
  double* W = Acc + vM;  // full M x M
  double* acc2 = W + int64_t{M} * M;
  double* packed = acc2 + mm;
  read_energies(eo, energies, nc, na);
  read_energies(ev, energies, No, nv);
  // The energies were broadcast, so every node reaches the same verdict, and none is left waiting
  // in a later transfer.
  ri_mp2_check_denominators(eo, na, eo, na, ev, nv, ev, nv);
  if (pair_fit) {
    read_full_fit_metric(W, packed, metric, M);
  } else {
    ri_read_inverse_metric(W, packed, metric, M);
  }
  double so = 0, ss = 0;
  vec_fill(d_occ, 0.0, na);
  vec_fill(d_virt, 0.0, nv);
  vec_fill(acc2, 0.0, mm);
  vec_fill(X, 0.0, vM);
  // The pair loop covers active orbitals only, so the core blocks of P are set to zero to leave no
  // undefined data in the record.
  for (int32_t o = 0; o < nc; ++o)
    if (owns(o)) write_block(P, o, X, vM);
  if (na > 0) {
    // In the pair-local case no metric is named, so Q_j = R_j W uses the metric itself and never
    // its inverse factor.
    make_q(R, Q, pair_fit ? nullptr : metric, W, X, Y, nc, na, nv, M);
    for (int32_t j = 0; j < na; ++j) {
      const int32_t oj = nc + j, owner = oj % run_state.nodes;
      if (owns(oj)) read_block(Q, oj, Y, vM);
      broadcast_from(Y, vM, owner);
      vec_fill(Acc, 0.0, vM);
      // All ordered pairs (k, j) are visited, with no k <= j shortcut; the energy and the density
      // weights of the kernel count on each pair of different orbitals coming up twice. The inner
      // work is shared by the ownership of k.
      for (int32_t k = 0; k < na; ++k) {
        if (!owns(nc + k)) continue;
        read_block(R, nc + k, X, vM);
        ri_multiply(Y, X, K, nv, M, nv, -1, 1, 1.0, 0.0, -1);  // K[b][a] = Q_j[b] . R_k[a]
        double po = 0, ps = 0;
        ri_mp2_pair_kernel(&po, &ps, T, d_occ, d_virt, K, eo, ev, k, j, nv);
        so += po;
        ss += ps;
        ri_multiply(T, X, Acc, nv, nv, M, -1, -1, 2.0, 1.0, -1);  // Acc[b][m] += 2 sum_a T[b][a] R_k[a][m]
      }
      // Each node holds only the part of Acc from its own k, so the sum must come before the owner
      // stores it.
      ri_sum_onto(Acc, vM, owner);
      if (owns(oj)) write_block(P, oj, Acc, vM);
    }
    if (pair_fit) {
      for (int32_t j = nc; j < No; ++j) {
        if (!owns(j)) continue;
        read_block(P, j, X, vM);
        read_block(R, j, Y, vM);
        // Here the blocks are already fit coefficients and the energy is linear in the metric, so
        // the two-index term is Acc_j^T R_j with a plus sign and no further metric factor. It
        // takes the bare Acc_j, before the product with 2 W replaces it in the record.
        ri_multiply(X, Y, acc2, M, nv, M, 1, -1, 1.0, 1.0, 0);
        ri_multiply(X, W, Acc, nv, M, M, -1, -1, 2.0, 0.0, -1);
        write_block(P, j, Acc, vM);
      }
    } else {
      finish_p(P, Q, W, acc2, X, Y, Acc, nc, na, nv, M);
    }
  }
  finish_pair_loop(so, ss, d_occ, d_virt, acc2, e_opposite, e_same, diagonal, pmm, nc, na, nv, mm);
  mem_release(block);
  rec_free(Q);
}

}  // namespace

void ri_mp2_pair_loop_a(const char* R, const char* P, const char* Q, const char* metric, const char* pmm,
                        const char* energies, const char* diagonal, double* e_opposite, double* e_same, int32_t nc,
                        int32_t na, int32_t nv, int32_t M) {
  closed_pair_loop(R, P, Q, metric, pmm, energies, diagonal, e_opposite, e_same, nc, na, nv, M, false);
}

void ri_mp2_pair_fit_energy(const char* S, const char* G, const char* A, const char* metric, const char* pmm,
                            const char* energies, const char* diagonal, double* e2, int32_t nc, int32_t na,
                            int32_t nv, int32_t M) {
  // The zeros matter on the other nodes, where the loop does not assign the energies; *e2 is
  // likewise set on the master only.
  double so = 0, ss = 0;
  closed_pair_loop(S, G, A, metric, pmm, energies, diagonal, &so, &ss, nc, na, nv, M, true);
  if (run_state.master) *e2 = so + ss;
}

void ri_mp2_pair_fit_energy_robust(const char* R, const char* S, const char* GS, const char* GA, const char* A,
                                   const char* metric, const char* pmm, const char* energies, const char* diagonal,
                                   double* e2, int32_t nc, int32_t na, int32_t nv, int32_t M) {
  const int32_t No = nc + na;
  const int64_t vM = int64_t{nv} * M, vv = int64_t{nv} * nv, mm = int64_t{M} * (M + 1) / 2;
  ri_declare_dense(GS, No, nv, M);
  ri_declare_dense(GA, No, nv, M);
  ri_declare_dense(A, No, nv, M);
  // The order of the arrays is part of the algorithm: S_j with A_j and AccS with AccA are adjacent
  // so that each pair can be broadcast, cleared or summed as one run of 2 * vM doubles.
  double* block = mem_take(std::max<int64_t>(1, 2 * vv + 2 * int64_t{na} + 2 * int64_t{nv} + 6 * vM +
                                                   int64_t{M} * M + 2 * mm));
  double* K = block;
  double* T = K + vv;
  double* eo = T + vv;
  double* ev = eo + na;
  double* d_occ = ev + nv;
  double* d_virt = d_occ + na;
  double* Sj = d_virt + nv;  // the broadcast pair: S_j, A_j
  double* Aj = Sj + vM;
  double* Sk = Aj + vM;
  double* Ak = Sk + vM;
  double* AccS = Ak + vM;
  double* AccA = AccS + vM;
  double* V = AccA + vM;
  double* acc2 = V + int64_t{M} * M;
  double* packed = acc2 + mm;
  read_energies(eo, energies, nc, na);
  read_energies(ev, energies, No, nv);
  ri_mp2_check_denominators(eo, na, eo, na, ev, nv, ev, nv);
  read_full_fit_metric(V, packed, metric, M);
  double so = 0, ss = 0;
  vec_fill(d_occ, 0.0, na);
  vec_fill(d_virt, 0.0, nv);
  vec_fill(acc2, 0.0, mm);
  vec_fill(Sk, 0.0, vM);
  for (int32_t o = 0; o < nc; ++o)
    if (owns(o)) {
      write_block(GS, o, Sk, vM);
      write_block(GA, o, Sk, vM);
    }
  for (int32_t o = nc; o < No; ++o) {
    if (!owns(o)) continue;
    read_block(S, o, Sk, vM);
    read_block(R, o, Ak, vM);
    // A_o = R_o - 0.5 S_o V. In K below the two halves add up to S_k R_j^T + R_k S_j^T - S_k V
    // S_j^T, the robust form, whose error is of second order in the error of the fit coefficients
    // S.
    ri_multiply(Sk, V, Ak, nv, M, M, -1, -1, -0.5, 1.0, -1);
    write_block(A, o, Ak, vM);
  }
  for (int32_t j = 0; j < na; ++j) {
    const int32_t oj = nc + j, owner = oj % run_state.nodes;
    if (owns(oj)) {
      read_block(S, oj, Sj, vM);
      read_block(A, oj, Aj, vM);
    }
    broadcast_from(Sj, 2 * vM, owner);
    vec_fill(AccS, 0.0, 2 * vM);
    for (int32_t k = 0; k < na; ++k) {
      if (!owns(nc + k)) continue;
      read_block(S, nc + k, Sk, vM);
      read_block(A, nc + k, Ak, vM);
      ri_multiply(Aj, Sk, K, nv, M, nv, -1, 1, 1.0, 0.0, -1);  // K[b][a] = S_k[a] A_j[b] + A_k[a] S_j[b]
      ri_multiply(Sj, Ak, K, nv, M, nv, -1, 1, 1.0, 1.0, -1);
      double po = 0, ps = 0;
      ri_mp2_pair_kernel(&po, &ps, T, d_occ, d_virt, K, eo, ev, k, j, nv);
      so += po;
      ss += ps;
      // The factor 4 is the derivative in one go: dE/dK = 2 T, and each block enters once as j and
      // once as k. The closed-shell loop reaches the same 4 as 2 here and 2 in the final metric
      // product.
      ri_multiply(T, Sk, AccS, nv, nv, M, -1, -1, 4.0, 1.0, -1);
      ri_multiply(T, Ak, AccA, nv, nv, M, -1, -1, 4.0, 1.0, -1);
    }
    ri_sum_onto(AccS, 2 * vM, owner);
    if (owns(oj)) {
      read_block(S, oj, Sk, vM);
      // Chain rule through A = R - 0.5 S V: AccS is the derivative with respect to A_j and hence
      // to R_j, so the metric gets -0.5 AccS^T S_j and the derivative with respect to S_j gains
      // -0.5 AccS V. Both need the summed AccS, so they follow the sum.
      ri_multiply(AccS, Sk, acc2, M, nv, M, 1, -1, -0.5, 1.0, 0);
      ri_multiply(AccS, V, AccA, nv, M, M, -1, -1, -0.5, 1.0, -1);
      write_block(GS, oj, AccS, vM);
      write_block(GA, oj, AccA, vM);
    }
  }
  double e_opposite = 0, e_same = 0;
  finish_pair_loop(so, ss, d_occ, d_virt, acc2, &e_opposite, &e_same, diagonal, pmm, nc, na, nv, mm);
  if (run_state.master) *e2 = e_opposite + e_same;
  mem_release(block);
  rec_free(A);
}

// Treats the pairs of one spin's orbitals i with both spins, and writes densities for that spin
// alone. The opposite-spin energy is halved because a second call with the spins exchanged yields
// the other half.
void ri_mp2_pair_loop_b(const char* R_other, const char* R_this, const char* P_this, const char* Q_this,
                        const char* metric, const char* pmm, const char* energies_other, const char* energies_this,
                        const char* diagonal_this, double* e_opposite_half, double* e_same_this, int32_t nc,
                        int32_t na_other, int32_t na_this, int32_t nv_other, int32_t nv_this, int32_t M,
                        int32_t add_pmm) {
  const int32_t No = nc + na_this, nv = nv_this, nvo = nv_other;
  // The scratch blocks serve both spins in turn, so they are sized for the larger virtual space.
  const int64_t x = std::max(nv, nvo), mm = int64_t{M} * (M + 1) / 2;
  ri_declare_dense(P_this, No, nv, M);
  ri_declare_dense(Q_this, No, nv, M);
  double* block = mem_take(std::max<int64_t>(1, 2 * x * x + int64_t{na_other} + nvo + 2 * (int64_t{na_this} + nv) +
                                                   3 * x * M + int64_t{M} * M + 2 * mm));
  double* K = block;
  double* T = K + x * x;
  double* eo_other = T + x * x;
  double* ev_other = eo_other + na_other;
  double* eo = ev_other + nvo;
  double* ev = eo + na_this;
  double* d_occ = ev + nv;
  double* d_virt = d_occ + na_this;
  double* X = d_virt + nv;
  double* Y = X + x * M;
  double* Acc = Y + x * M;
  double* Vinv = Acc + x * M;
  double* acc2 = Vinv + int64_t{M} * M;
  double* packed = acc2 + mm;
  read_energies(eo_other, energies_other, nc, na_other);
  // The virtual levels of the other spin start after its own occupied count, which may differ from
  // na_this.
  read_energies(ev_other, energies_other, nc + na_other, nvo);
  read_energies(eo, energies_this, nc, na_this);
  read_energies(ev, energies_this, No, nv);
  // Same-spin and opposite-spin pairs have different largest denominators, so both are checked; an
  // empty range of orbitals passes at once.
  ri_mp2_check_denominators(eo, na_this, eo, na_this, ev, nv, ev, nv);
  ri_mp2_check_denominators(eo, na_this, eo_other, na_other, ev, nv, ev_other, nvo);
  ri_read_inverse_metric(Vinv, packed, metric, M);
  make_q(R_this, Q_this, metric, Vinv, X, Y, nc, na_this, nv, M);
  const int64_t vM = int64_t{nv} * M, voM = int64_t{nvo} * M;
  vec_fill(d_occ, 0.0, na_this);
  vec_fill(d_virt, 0.0, nv);
  vec_fill(X, 0.0, vM);
  for (int32_t o = 0; o < nc; ++o)
    if (owns(o)) write_block(P_this, o, X, vM);
  double so = 0, ss = 0;
  for (int32_t i = 0; i < na_this; ++i) {
    const int32_t oi = nc + i, owner = oi % run_state.nodes;
    if (owns(oi)) read_block(Q_this, oi, Y, vM);
    broadcast_from(Y, vM, owner);
    vec_fill(Acc, 0.0, vM);
    // Opposite-spin pairs: K[b'][a] = (ia|jb').
    for (int32_t j = 0; j < na_other; ++j) {
      if (!owns(nc + j)) continue;
      read_block(R_other, nc + j, X, voM);
      ri_multiply(X, Y, K, nvo, M, nv, -1, 1, 1.0, 0.0, -1);
      const double eij = eo[i] + eo_other[j];
      for (int32_t b = 0; b < nvo; ++b) {
        double* kb = K + int64_t{b} * nv;
        for (int32_t a = 0; a < nv; ++a) {
          const double t = kb[a] / (eij - ev_other[b] - ev[a]);
          // For K = 0.1 and a denominator of -2, t = -0.05: the energy gains -0.0025 and the
          // density weight is 0.0025.
          so += 0.5 * kb[a] * t;
          d_occ[i] -= t * t;
          d_virt[a] += t * t;
          // The amplitude may replace the integral in place, as no transposed element is needed
          // here; the contraction below then reads K as t.
          kb[a] = t;
        }
      }
      ri_multiply(K, X, Acc, nv, nvo, M, 1, -1, 1.0, 1.0, -1);  // Acc[a][m] += sum_b' t[b'][a] R_j[b'][m]
    }
    // Same-spin pairs: K[b][a] = (ia|jb).
    for (int32_t j = 0; j < na_this; ++j) {
      if (!owns(nc + j)) continue;
      read_block(R_this, nc + j, X, vM);
      ri_multiply(X, Y, K, nv, M, nv, -1, 1, 1.0, 0.0, -1);
      const double eij = eo[i] + eo[j];
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a) {
          const double v = K[int64_t{b} * nv + a], vt = K[int64_t{a} * nv + b];
          // The difference needs K[a][b] as well, so the amplitudes go to T and K stays intact.
          const double t = (v - vt) / (eij - ev[a] - ev[b]);
          ss += 0.5 * v * t;
          // The sum over j, a and b meets each antisymmetric amplitude twice, as (a, b) and (b,
          // a); the factor 0.5 in the density undoes that.
          d_occ[i] -= 0.5 * t * t;
          d_virt[a] += 0.5 * t * t;
          T[int64_t{b} * nv + a] = t;
        }
      ri_multiply(T, X, Acc, nv, nv, M, 1, -1, 1.0, 1.0, -1);  // Acc[a][m] += sum_b t[b][a] R_j[b][m]
    }
    ri_sum_onto(Acc, vM, owner);
    if (owns(oi)) write_block(P_this, oi, Acc, vM);
  }
  if (run_state.nodes > 1) {
    double e[2] = {so, ss};
    msg_transfer(e, 2, 2, 0, '+');
    so = e[0];
    ss = e[1];
  }
  sum_onto_master(d_occ, na_this);
  sum_onto_master(d_virt, nv);
  vec_fill(acc2, 0.0, mm);
  // The contractions above carry no factor 2; it enters here with the inverse metric. By now all
  // blocks of P_this are summed and stored by their owners.
  finish_p(P_this, Q_this, Vinv, acc2, X, Y, Acc, nc, na_this, nv, M);
  sum_onto_master(acc2, mm);
  if (run_state.master) {
    *e_opposite_half = so;
    *e_same_this = ss;
    if (na_this) rec_write(diagonal_this, 8 * int64_t{nc}, d_occ, 8 * int64_t{na_this});
    if (nv) rec_write(diagonal_this, 8 * int64_t{No}, d_virt, 8 * int64_t{nv});
    if (mm) {
      if (add_pmm) {
        // With add_pmm the record must already hold the term of the other spin; it is added on the
        // master after the sum over nodes, so it counts once.
        rec_read(pmm, 0, packed, 8 * mm);
        vec_axpy(acc2, packed, 1.0, mm);
      }
      rec_write(pmm, 0, acc2, 8 * mm);
    }
  }
  mem_release(block);
  // Q_this is only needed up to finish_p and is dropped, while P_this stays as a result for the
  // caller.
  rec_free(Q_this);
}

}  // namespace kelvane
