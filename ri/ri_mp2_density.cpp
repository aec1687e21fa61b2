/*
 * Dense linear algebra that turns the pair-loop results of one spin into relaxed densities, with
 * named records carrying all state from call to call. ri_mp2_relaxed_density_terms comes first and
 * writes D, W and the right-hand side afresh. The rotation, Fock-response and gap routines then
 * supply the parts of the matrix-vector products, and ri_mp2_relax_density folds the solution into
 * D and adds the energy terms to W. The last two routines transform to the atomic-orbital basis
 * and can add one spin to another. Apart from the core-gap check, which every node takes part in,
 * only the master works.
 */
#include "ri/ri_mp2_density.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Row-wise lower triangle, symmetric in its arguments: (2, 1) and (1, 2) both give 2 * 3 / 2 + 1 =
// 4.
inline int64_t packed_index(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// A block of the pool that releases itself.
struct Scratch {
  double* p;
  // The size is raised to at least one double, so an empty block, such as No * nv without virtual
  // orbitals, still pairs one take with one release.
  explicit Scratch(int64_t n) : p(mem_take(std::max<int64_t>(1, n))) {}
  ~Scratch() { mem_release(p); }
  // A copy would release the same pool block a second time.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

void read(const char* name, double* x, int64_t n, int64_t offset = 0) {
  // Callers pass sizes such as No * nv unchecked; a zero size leaves the record untouched.
  if (n) scf_read_doubles(name, offset, x, n);
}
void write(const char* name, const double* x, int64_t n, int64_t offset = 0) {
  if (n) scf_write_doubles(name, offset, x, n);
}

// out (packed) = [old if add] + s Cr^T K Cr, K given packed (code 0) or dense;
// Dna (optional, N x N) = K Cr.
void to_orbital_basis(const double* K, int32_t k_code, const double* Cr, double* KC, double* out, int64_t N,
                      double s, bool add) {
  // Orbital x is row x of Cr, so row x of KC becomes the sum over y of K(x, y) C(., y). Callers
  // that store Dna write this intermediate after the call.
  ri_multiply(K, Cr, KC, N, N, N, k_code, -1, 1.0, 0.0);
  // s scales only the new term. With add the old contents of out enter with weight 1, so the
  // caller must have loaded them.
  ri_multiply(Cr, KC, out, N, N, N, 1, -1, s, add ? 1.0 : 0.0, 0);
}

// The symmetric MO matrix with the occupied-virtual block X (No x nv).
void rotation_matrix(double* K, const double* X, int64_t N, int64_t No) {
  vec_fill(K, 0.0, N * N);
  const int64_t nv = N - No;
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < nv; ++a) K[i * N + No + a] = K[(No + a) * N + i] = X[i * nv + a];
}

}  // namespace

void ri_mp2_relaxed_density_terms(const char* d_mo, const char* w_mo, const char* z, const char* y,
                                  const char* diagonal, const char* c, const char* e, double s, double gap_min,
                                  int32_t N, int32_t nc, int32_t n_active, int32_t z_offset) {
  const int64_t n = N, No = nc + n_active, nv = n - No, nn = n * (n + 1) / 2;
  // A core level next to an active level has no frozen-core quotient.
  int32_t bad[2] = {-1, -1};
  double gap = 0;
  // The negated comparison inside also catches a NaN gap, and the first bad pair ends both loops.
  if (run_state.master && nc > 0 && n_active > 0) {
    Scratch ev(n);
    read(e, ev.p, n);
    for (int32_t I = 0; I < nc && bad[0] < 0; ++I)
      for (int64_t i = nc; i < No; ++i)
        if (!(std::fabs(ev.p[i] - ev.p[I]) > gap_min)) {
          bad[0] = I;
          bad[1] = static_cast<int32_t>(i);
          gap = ev.p[i] - ev.p[I];
          break;
        }
  }
  // The verdict is broadcast before the other nodes return, so that all nodes reach the stop
  // together. The gap value stays on the master, which alone prints it.
  if (run_state.nodes > 1) msg_transfer(bad, 2, 1, 0, 'b');
  if (bad[0] >= 0) {
    if (run_state.master)
      std::printf("\n RI-MP2: core orbital %d and active occupied orbital %d lie %.3e Eh apart (not more than the"
                  " gap threshold eemin = %.3e): the frozen-core response is not defined; correlate that core"
                  " orbital or choose another core\n",
                  bad[0] + 1, bad[1] + 1, gap, gap_min);
    run_fatal_stop();
  }
  if (!run_state.master) return;
  Scratch L(n * n), Cr(n * n), Yr(n * n), ev(n), d(n), D(nn), W(nn), Z(No * nv);
  read(c, Cr.p, n * n);
  read(y, Yr.p, n * n);
  read(e, ev.p, n);
  vec_fill(d.p, 0.0, n);
  // The diagonal record is read from position nc on, the part the pair loops write; the core
  // entries of d stay zero.
  read(diagonal, d.p + nc, n - nc, nc);
  // L(x, y) = s sum over mu of C(mu, x) Y(mu, y), rows x.
  ri_multiply(Cr.p, Yr.p, L.p, n, n, n, -1, 1, s, 0.0);
  auto l = [&](int64_t x, int64_t yy) { return L.p[x * n + yy]; };
  vec_fill(D.p, 0.0, nn);
  vec_fill(W.p, 0.0, nn);
  // Active and virtual blocks.
  for (int64_t lo : {int64_t{nc}, No}) {
    const int64_t hi = lo == nc ? No : n;
    for (int64_t x = lo; x < hi; ++x) {
      for (int64_t q = lo; q < x; ++q) {
        const double g = ev.p[q] - ev.p[x];
        // With L(x, q) = 0.03, L(q, x) = 0.01, e_q = -0.9 and e_x = -0.5, g is -0.4, so D = 0.02 /
        // -0.8 = -0.025 and W = -0.04 / 4 = -0.01. A degenerate pair would divide by nearly zero,
        // hence the cut to 0; W needs no quotient and is kept.
        D.p[packed_index(x, q)] = std::fabs(g) > gap_min ? (l(x, q) - l(q, x)) / (2 * g) : 0.0;
        W.p[packed_index(x, q)] = -(l(x, q) + l(q, x)) / 4;
      }
      D.p[packed_index(x, x)] = s * d.p[x];
      W.p[packed_index(x, x)] = -l(x, x) / 2;
    }
  }
  // Core-active block.
  for (int64_t I = 0; I < nc; ++I)
    for (int64_t i = nc; i < No; ++i) {
      // The check at the top ensures that this gap exceeds gap_min in magnitude. Core-core
      // elements of D and W keep the zeros of the fill.
      D.p[packed_index(i, I)] = l(I, i) / (2 * (ev.p[i] - ev.p[I]));
      W.p[packed_index(i, I)] = -l(I, i) / 4;
    }
  // Occupied-virtual block and the right-hand side.
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < nv; ++a) {
      W.p[packed_index(No + a, i)] = -l(i, No + a) / 2;
      // With L(i, a) = 0.06 and L(a, i) = 0.02 a core row gets 0.03 and an active row 0.02.
      Z.p[i * nv + a] = i < nc ? l(i, No + a) / 2 : (l(i, No + a) - l(No + a, i)) / 2;
    }
  write(d_mo, D.p, nn);
  write(w_mo, W.p, nn);
  write(z, Z.p, No * nv, z_offset);
}

void ri_back_transform_density(const char* d_mo, const char* dna, const char* d_ao, const char* c, int32_t N) {
  if (!run_state.master) return;
  const int64_t n = N, nn = n * (n + 1) / 2;
  Scratch D(nn), Cr(n * n), KC(n * n), out(nn);
  read(d_mo, D.p, nn);
  read(c, Cr.p, n * n);
  to_orbital_basis(D.p, 0, Cr.p, KC.p, out.p, n, 1.0, false);
  write(dna, KC.p, n * n);
  write(d_ao, out.p, nn);
}

void ri_rotation_density(const char* x, const char* dna, const char* d_ao, const char* c, int32_t N, int32_t No,
                         int32_t x_offset) {
  if (!run_state.master) return;
  const int64_t n = N, nn = n * (n + 1) / 2, nv = n - No;
  Scratch X(int64_t{No} * nv), K(n * n), Cr(n * n), KC(n * n), out(nn);
  read(x, X.p, int64_t{No} * nv, x_offset);
  read(c, Cr.p, n * n);
  // K is passed on dense (code -1), unlike the packed D of the back transformation.
  rotation_matrix(K.p, X.p, n, No);
  to_orbital_basis(K.p, -1, Cr.p, KC.p, out.p, n, 1.0, false);
  write(dna, KC.p, n * n);
  write(d_ao, out.p, nn);
}

namespace {

// G (No x N, row i = G(., i)) = F rows + J C(., i); Cr the orbital record.
void response_columns(double* G, const double* Cr, const char* f, const char* j, int64_t n, int64_t No) {
  const int64_t nn = n * (n + 1) / 2;
  Scratch J(nn);
  read(f, G, No * n);
  read(j, J.p, nn);
  // G already holds the F rows, and the last factor 1 keeps them while J C is added.
  ri_multiply(Cr, J.p, G, No, n, n, -1, 0, 1.0, 1.0);  // J symmetric: row i of C times J
}

}  // namespace

void ri_fock_response_ov(const char* out, const char* f, const char* j, const char* c, double alpha, int32_t N,
                         int32_t No, int32_t out_offset, int32_t add) {
  if (!run_state.master) return;
  const int64_t n = N, nv = n - No;
  Scratch Cr(n * n), G(std::max<int64_t>(1, No * n)), B(No * nv);
  read(c, Cr.p, n * n);
  response_columns(G.p, Cr.p, f, j, n, No);
  if (add) read(out, B.p, No * nv, out_offset);
  // Cr.p + No * n is the first virtual row, so B(i, a) = alpha sum over mu of G(mu, i) C(mu, No +
  // a).
  ri_multiply(G.p, Cr.p + No * n, B.p, No, n, nv, -1, 1, alpha, add ? 1.0 : 0.0);
  write(out, B.p, No * nv, out_offset);
}

void ri_fock_response_oo(const char* w_mo, const char* f, const char* j, const char* c, double alpha, int32_t N,
                         int32_t No) {
  if (!run_state.master) return;
  // Occupied orbitals come first, so their packed triangle is a prefix of the record: No = 3
  // touches the first 6 values and leaves the rest of W_mo as it was.
  const int64_t n = N, oo = int64_t{No} * (No + 1) / 2;
  Scratch Cr(n * n), G(std::max<int64_t>(1, No * n)), B(int64_t{No} * No), W(oo);
  read(c, Cr.p, n * n);
  response_columns(G.p, Cr.p, f, j, n, No);
  ri_multiply(Cr.p, G.p, B.p, No, n, No, -1, 1, alpha, 0.0);  // B(i, j) = sum C(mu, i) G(mu, j)
  read(w_mo, W.p, oo);
  for (int64_t i = 0, k = 0; i < No; ++i)
    for (int64_t q = 0; q <= i; ++q, ++k) W.p[k] += B.p[i * No + q];
  write(w_mo, W.p, oo);
}

void ri_add_gap_term(const char* yk, const char* xk, const char* e, int32_t No, int32_t nv, int32_t offset) {
  if (!run_state.master) return;
  const int64_t size = int64_t{No} * nv;
  Scratch Y(size), X(size), ev(int64_t{No} + nv);
  read(yk, Y.p, size, offset);
  read(xk, X.p, size, offset);
  read(e, ev.p, int64_t{No} + nv);
  // This is the orbital-energy diagonal of the response matrix applied to one vector: e_a = 0.2
  // and e_i = -0.5 give the factor 0.7. The block of yk is read first, so it must already hold the
  // other contributions or zeros.
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < nv; ++a) Y.p[i * nv + a] += (ev.p[No + a] - ev.p[i]) * X.p[i * nv + a];
  write(yk, Y.p, size, offset);
}

void ri_mp2_relax_density(const char* d_mo, const char* w_mo, const char* x, const char* e, int32_t N, int32_t No,
                          int32_t x_offset) {
  if (!run_state.master) return;
  const int64_t n = N, nn = n * (n + 1) / 2, nv = n - No;
  Scratch D(nn), W(nn), X(int64_t{No} * nv), ev(n);
  read(d_mo, D.p, nn);
  read(w_mo, W.p, nn);
  read(x, X.p, int64_t{No} * nv, x_offset);
  read(e, ev.p, n);
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t a = 0; a < nv; ++a) D.p[packed_index(No + a, i)] = -X.p[i * nv + a];
    // The 1 goes to core orbitals too and turns the correction into the full density of the spin,
    // so the W loop below also picks up the SCF part. It must precede that loop, and a repeated
    // call on the same records would add it again.
    D.p[packed_index(i, i)] += 1.0;
  }
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q) {
      const int64_t k = packed_index(p, q);
      const bool p_occ = p < No, q_occ = q < No;
      // For an occupied diagonal with e = -0.5 and D = 0.98, W gains 0.5 * 0.98 = 0.49.
      if (p_occ == q_occ) W.p[k] -= (ev.p[p] + ev.p[q]) * D.p[k] / 2;
      else W.p[k] -= ev.p[q] * D.p[k];  // p virtual, q occupied
    }
  write(d_mo, D.p, nn);
  write(w_mo, W.p, nn);
}

void ri_mp2_final_densities(const char* d_mo, const char* d_spin, const char* d_total, const char* d_scf,
                            const char* d_scf_total, const char* c, double s, int32_t N, int32_t No, int32_t add) {
  if (!run_state.master) return;
  const int64_t n = N, nn = n * (n + 1) / 2;
  Scratch D(nn), Cr(n * n), KC(n * n), out(nn), total(nn);
  read(d_mo, D.p, nn);
  read(c, Cr.p, n * n);
  to_orbital_basis(D.p, 0, Cr.p, KC.p, out.p, n, 1.0, false);
  write(d_spin, out.p, nn);
  if (add) read(d_total, total.p, nn);
  else vec_fill(total.p, 0.0, nn);
  vec_axpy(total.p, out.p, s, nn);
  write(d_total, total.p, nn);
  // Only the first No rows of Cr enter, which gives the sum over occupied i of C(mu, i) C(nu, i),
  // without the factor s. out is free for reuse because D_spin has been written and added to the
  // total.
  ri_multiply(Cr.p, Cr.p, out.p, n, No, n, 1, -1, 1.0, 0.0, 0);
  write(d_scf, out.p, nn);
  if (add) read(d_scf_total, total.p, nn);
  else vec_fill(total.p, 0.0, nn);
  vec_axpy(total.p, out.p, s, nn);
  write(d_scf_total, total.p, nn);
}

void ri_energy_weighted_density_ao(const char* w_mo, const char* w, const char* c, double s, int32_t N,
                                   int32_t add) {
  if (!run_state.master) return;
  const int64_t n = N, nn = n * (n + 1) / 2;
  Scratch Wm(nn), Cr(n * n), KC(n * n), out(nn);
  read(w_mo, Wm.p, nn);
  read(c, Cr.p, n * n);
  // The old matrix is loaded straight into the output buffer, where the transformation adds to it.
  if (add) read(w, out.p, nn);
  to_orbital_basis(Wm.p, 0, Cr.p, KC.p, out.p, n, s, add != 0);
  write(w, out.p, nn);
}

}  // namespace kelvane
