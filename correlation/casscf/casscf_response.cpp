// The CAS-SCF response step (the first-order generalized Fock matrix of a
// trial rotation, with the CI relaxation of the explicit CI) and the
// densities of the gradient.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <immintrin.h>

#include "correlation/casscf/casscf.h"
#include "correlation/casscf/casscf_support.h"
#include "correlation/ci/cas_solvers.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace casscf {

namespace {

// Block (t mu|u nu) of any active t, u with nu before mu: element (nu, mu)
// at nu n + mu.
const double* nu_major_block(const double* X, const double* XT, int32_t t, int32_t u, int64_t nn) {
  // X holds block (t, u) for t >= u with mu as the row, so the form with nu as the row comes from
  // XT. For t < u the wanted (t mu|u nu) equals (u nu|t mu), which X already stores with nu as the
  // row: t = 0, u = 2 reads block tri(2, 0) of X unchanged.
  return t >= u ? XT + tri(t, u) * nn : X + tri(u, t) * nn;
}

// Adds to r[mu], for mu in [from, n), the sum over nu of a[nu] P(nu, mu) + b[nu] Q(nu, mu). r is
// added to and not cleared, and `from` lets the vector form hand over the columns that do not fill
// a group of four.
void exchange_pair_rows_lanes(double* r, const double* P, const double* Q, const double* a, const double* b,
                              int64_t from, int32_t n) {
  for (int64_t mu = from; mu < n; ++mu) {
    double s = 0.0;
    for (int64_t nu = 0; nu < n; ++nu) s += a[nu] * P[nu * n + mu] + b[nu] * Q[nu * n + mu];
    r[mu] += s;
  }
}

// Four neighbouring mu are summed at once while nu runs down the rows, which is why P and Q need
// nu as the row: the four values are then contiguous. The target attribute lets this one function
// use AVX2 instructions, so a caller has to test the CPU first.
[[gnu::target("avx2")]] void exchange_pair_rows_avx2(double* r, const double* P, const double* Q, const double* a,
                                                     const double* b, int32_t n) {
  int64_t mu = 0;
  for (; mu + 4 <= n; mu += 4) {
    __m256d s = _mm256_setzero_pd();
    for (int64_t nu = 0; nu < n; ++nu) {
      const __m256d x = _mm256_mul_pd(_mm256_set1_pd(a[nu]), _mm256_loadu_pd(P + nu * n + mu));
      const __m256d y = _mm256_mul_pd(_mm256_set1_pd(b[nu]), _mm256_loadu_pd(Q + nu * n + mu));
      s = _mm256_add_pd(s, _mm256_add_pd(x, y));
    }
    _mm256_storeu_pd(r + mu, _mm256_add_pd(_mm256_loadu_pd(r + mu), s));
  }
  // With n = 10 the loop handles mu = 0..3 and 4..7 and stops at mu = 8, so columns 8 and 9 are
  // finished here. For n a multiple of four nothing remains.
  exchange_pair_rows_lanes(r, P, Q, a, b, mu, n);
}

}  // namespace

// r[mu] += sum_nu a[nu] (w mu|l nu) + b[nu] (w mu|k nu). XT must be the transpose_pair_blocks copy
// of this same X: which of the two arrays is read depends on the order of w against l and k, so a
// stale copy would mix two sets of integrals.
void exchange_pair_rows(double* r, const double* X, const double* XT, const double* a, const double* b, int32_t w,
                        int32_t l, int32_t k, int32_t n) {
  static const bool avx2 = (__builtin_cpu_init(), RT_CPU_SUPPORTS("avx2"));
  const int64_t nn = int64_t{n} * n;
  const double* P = nu_major_block(X, XT, w, l, nn);
  const double* Q = nu_major_block(X, XT, w, k, nn);
  if (avx2)
    exchange_pair_rows_avx2(r, P, Q, a, b, n);
  else
    exchange_pair_rows_lanes(r, P, Q, a, b, 0, n);
}

// Same sum as exchange_pair_rows, taken straight from X without a transposed copy or vector code.
// For t >= u it walks along a row of X, for t < u down a column.
void exchange_pair_rows_reference(double* r, const double* X, const double* a, const double* b, int32_t w, int32_t l,
                                  int32_t k, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  auto ex = [&](int32_t t, int32_t u, int64_t mu, int64_t nu) {
    return t >= u ? X[tri(t, u) * nn + mu * n + nu] : X[tri(u, t) * nn + nu * n + mu];
  };
  for (int64_t mu = 0; mu < n; ++mu) {
    double s = 0.0;
    for (int64_t nu = 0; nu < n; ++nu) s += a[nu] * ex(w, l, mu, nu) + b[nu] * ex(w, k, mu, nu);
    r[mu] += s;
  }
}

// Swaps row and column inside each of the K pair blocks and leaves the order of the blocks alone.
// XT needs K n n elements and must not overlap X, as elements are read after others have been
// written.
void transpose_pair_blocks(double* XT, const double* X, int64_t K, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  for (int64_t p = 0; p < K; ++p)
    for (int64_t mu = 0; mu < n; ++mu)
      for (int64_t nu = 0; nu < n; ++nu) XT[p * nn + nu * n + mu] = X[p * nn + mu * n + nu];
}

}  // namespace casscf

using casscf::get;
using casscf::put;
using casscf::rows;
using casscf::sym;
using casscf::tri;
using casscf::Vec;

namespace {

// Packed M += a (x y^T + y x^T).
void add_symmetric_product(Vec& M, const double* x, const double* y, double a, int32_t n) {
  // x and y enter both ways round, so a diagonal element gets 2 a x[r] y[r]. Passing x = y with a
  // = 0.5 adds plain x x^T.
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c) M[tri(r, c)] += a * (x[r] * y[c] + y[r] * x[c]);
}

// Master: first-order densities Dc1 and Da1 over basis functions.
void first_order_densities(const char* out, const char* orbitals, const char* first_order, const char* density0,
                           int32_t n, int32_t Nc, int32_t No) {
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  const Vec C = rows(orbitals, n, 0, Nc + No), C1 = rows(first_order, n, 0, Nc + No);
  const Vec D0 = get(density0, int64_t{No} * (No + 1) / 2);
  Vec Dc(static_cast<size_t>(v), 0.0), Da(static_cast<size_t>(v), 0.0), T(static_cast<size_t>(n));
  // The densities count half the occupation: a doubly occupied core orbital gets factor 1, an
  // active pair 0.5 D_tu. Each term is a derivative of C C^T, with one factor from C1 and the
  // other from C.
  for (int32_t i = 0; i < Nc; ++i) add_symmetric_product(Dc, C.data() + int64_t{i} * n, C1.data() + int64_t{i} * n, 1.0, n);
  for (int32_t u = 0; u < No; ++u) {
    vec_fill(T.data(), 0.0, n);
    for (int32_t t = 0; t < No; ++t) vec_axpy(T.data(), C.data() + int64_t{Nc + t} * n, 0.5 * sym(D0, t, u), n);
    add_symmetric_product(Da, T.data(), C1.data() + int64_t{Nc + u} * n, 1.0, n);
  }
  // Dc1 goes to offset 0 and Da1 to offset v. casscf_response_step reads the two Fock matrices
  // built from them by these positions, so the order may not change.
  put(out, Dc);
  put(out, Da, v);
}

}  // namespace

// The zeroth-order records have to come from a finished CI step: core_fock with the one-electron
// Hamiltonian already added, active_fock0 as the sum of core and active parts, and coulomb,
// exchange and third for the same orbitals. Every rank has to enter, because the Fock build and
// the explicit CI response are called outside the master blocks. The result is gfock1, one row of
// n for each of the Nc + No occupied orbitals.
void casscf_response_step(const char* list, const char* orbitals, const char* first_order, const char* gfock1,
                          const char* h_active, const char* v_active, const char* h1, const char* v1,
                          const char* density0, const char* pair0, const char* density1, const char* pair1,
                          const char* vectors, const char* energies, const char* core_fock,
                          const char* active_fock0, const char* fock1, const char* active_fock1,
                          const char* density_ao1, const char* coulomb, const char* exchange, const char* third,
                          const char* third1, const double* weights, int32_t n, int32_t Nc, int32_t No,
                          int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t first, int32_t second,
                          int32_t program, int32_t explicit_ci) {
  (void)h_active;
  (void)v_active;
  const bool master = run_state.master != 0;
  const int64_t v = int64_t{n} * (n + 1) / 2, K = int64_t{No} * (No + 1) / 2, P = K * (K + 1) / 2,
                nn = int64_t{n} * n;
  first_order_densities(density_ao1, orbitals, first_order, density0, n, Nc, No);
  tim_section("Integral Transformation", '-');
  jk_fock_stored_multi(fock1, density_ao1, list, n, 2);
  tim_section("Integral Transformation", '+');
  Vec C, C1;
  if (master) {
    C = rows(orbitals, n, 0, Nc + No);
    C1 = rows(first_order, n, 0, Nc + No);
    const Vec FI = get(core_fock, v), Gc1 = get(fock1, v);
    const double* Ca = C.data() + int64_t{Nc} * n;
    const double* C1a = C1.data() + int64_t{Nc} * n;
    // h1_tu = C1_t FI C_u + C_t FI C1_u + C_t G(Dc1) C_u.
    Vec h(static_cast<size_t>(K)), a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int32_t u = 0; u < No; ++u) {
      casscf::packed_times(FI.data(), Ca + int64_t{u} * n, a.data(), n);
      casscf::packed_times(Gc1.data(), Ca + int64_t{u} * n, b.data(), n);
      Vec c1(static_cast<size_t>(n));
      casscf::packed_times(FI.data(), C1a + int64_t{u} * n, c1.data(), n);
      for (int32_t t = u; t < No; ++t)
        h[tri(t, u)] = vec_dot(C1a + int64_t{t} * n, a.data(), n) + vec_dot(Ca + int64_t{t} * n, c1.data(), n) +
                       vec_dot(Ca + int64_t{t} * n, b.data(), n);
    }
    put(h1, h);
    // First-order (mu w|k l) blocks: the three active indices in turn.
    const Vec J = get(coulomb, K * v), X = get(exchange, K * nn);
    Vec XT(X.size());
    casscf::transpose_pair_blocks(XT.data(), X.data(), K, n);
    Vec R1(static_cast<size_t>(K * No * n), 0.0);
    for (int32_t k = 0; k < No; ++k)
      for (int32_t l = 0; l <= k; ++l) {
        const int64_t L = tri(k, l);
        for (int32_t w = 0; w < No; ++w) {
          double* r = R1.data() + (L * No + w) * n;
          // Varies w through the Coulomb block of (k, l). This product fills r and the exchange
          // call then adds the variations of k and of l, so the two may not be swapped.
          casscf::packed_times(J.data() + L * v, C1a + int64_t{w} * n, r, n);
          casscf::exchange_pair_rows(r, X.data(), XT.data(), C1a + int64_t{k} * n, C1a + int64_t{l} * n, w, l, k, n);
        }
      }
    put(third1, R1);
    // First-order (tu|vw) from the zeroth-order blocks R_ij(w, mu) = (mu w|i j).
    const Vec R = get(third, K * No * n);
    // Derivative of the pair (k, l) against a fixed pair J2: one dot product replaces orbital k by
    // its first-order partner, the other replaces l.
    auto Xf = [&](int32_t k, int32_t l, int64_t J2) {
      return vec_dot(C1a + int64_t{k} * n, R.data() + (J2 * No + l) * n, n) +
             vec_dot(C1a + int64_t{l} * n, R.data() + (J2 * No + k) * n, n);
    };
    Vec V1(static_cast<size_t>(P), 0.0);
    for (int32_t i = 0; i < No; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        const int64_t Jp = tri(i, j);
        for (int32_t k = 0; k < No; ++k)
          for (int32_t l = 0; l <= k; ++l) {
            const int64_t M = tri(k, l);
            if (M > Jp) continue;
            // Product rule over the two pairs, stored for M <= Jp because (ij|kl) = (kl|ij). For
            // Jp = M both calls give the same number and the sum is twice it, as for the
            // derivative of a square.
            V1[tri(Jp, M)] = Xf(k, l, Jp) + Xf(i, j, M);
          }
      }
    put(v1, V1);
  }
  tim_section("Configuration Interaction", '-');
  if (explicit_ci != 0) {
    dci_response_explicit(h1, v1, vectors, energies, density1, pair1, weights, Na, Nb, No,
                          program != 0 ? level : -1, S, first, second);
  } else if (master) {
    // Without the explicit CI no CI relaxation is included. The records are still overwritten with
    // zeros, because the active Fock matrix and the last two-particle term read them whatever the
    // CI was.
    put(density1, Vec(static_cast<size_t>(K), 0.0));
    put(pair1, Vec(static_cast<size_t>(P), 0.0));
  }
  tim_section("Configuration Interaction", '+');
  casscf_active_fock(active_fock1, coulomb, exchange, density1, n, No);
  if (master) {
    // G1_i = F0 C1_i + F1 C_i with F1 = G(Da1) + FA(D1) + G(Dc1); G1_u = 1/2
    // sum_t [(FI C1_t + G(Dc1) C_t) D0_tu + (FI C_t) D1_tu].
    const Vec FI = get(core_fock, v), F0 = get(active_fock0, v), G2 = get(fock1, 2 * v), FA1 = get(active_fock1, v);
    const Vec D0 = get(density0, K), D1 = get(density1, K);
    Vec F1(static_cast<size_t>(v));
    // G2 holds G(Dc1) in its first v elements and G(Da1) in the next v. The core rows take both,
    // while the active rows below use only the first.
    for (int64_t k = 0; k < v; ++k) F1[k] = G2[v + k] + FA1[k] + G2[k];
    Vec G(static_cast<size_t>(Nc + No) * n, 0.0), a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int32_t i = 0; i < Nc; ++i) {
      casscf::packed_times(F0.data(), C1.data() + int64_t{i} * n, a.data(), n);
      casscf::packed_times(F1.data(), C.data() + int64_t{i} * n, b.data(), n);
      for (int32_t m = 0; m < n; ++m) G[int64_t{i} * n + m] = a[m] + b[m];
    }
    for (int32_t t = 0; t < No; ++t) {
      const double* Ct = C.data() + int64_t{Nc + t} * n;
      Vec p(static_cast<size_t>(n)), q(static_cast<size_t>(n)), r(static_cast<size_t>(n));
      casscf::packed_times(FI.data(), C1.data() + int64_t{Nc + t} * n, p.data(), n);
      casscf::packed_times(G2.data(), Ct, q.data(), n);
      casscf::packed_times(FI.data(), Ct, r.data(), n);
      for (int32_t u = 0; u < No; ++u) {
        double* g = G.data() + int64_t{Nc + u} * n;
        const double d0 = 0.5 * sym(D0, t, u), d1 = 0.5 * sym(D1, t, u);
        for (int32_t m = 0; m < n; ++m) g[m] += (p[m] + q[m]) * d0 + r[m] * d1;
      }
    }
    put(gfock1, G);
  }
  // Product rule for the two-particle term: first-order integrals with the zeroth-order pair
  // density, then the reverse. Both calls read gfock1, add to its active rows and write it back,
  // so they have to follow the put above.
  casscf_add_two_particle_fock(gfock1, third1, pair0, n, Nc, No);
  casscf_add_two_particle_fock(gfock1, third, pair1, n, Nc, No);
}

// ================================================================ gradient densities

void casscf_active_to_ao(const char* out, const char* matrix, const char* orbitals, int32_t n, int32_t Nc,
                         int32_t No) {
  if (!run_state.master) return;
  const Vec M = get(matrix, int64_t{No} * (No + 1) / 2), C = rows(orbitals, n, Nc, No);
  Vec A(static_cast<size_t>(n) * (n + 1) / 2, 0.0), T(static_cast<size_t>(n));
  // Sums M_tu C_t over t first, then adds the symmetric product with C_u. The factor 0.5 undoes
  // the doubling in that product, which leaves A = sum_tu M_tu C_t C_u^T for the symmetric M.
  for (int32_t u = 0; u < No; ++u) {
    vec_fill(T.data(), 0.0, n);
    for (int32_t t = 0; t < No; ++t) vec_axpy(T.data(), C.data() + int64_t{t} * n, sym(M, t, u), n);
    add_symmetric_product(A, T.data(), C.data() + int64_t{u} * n, 0.5, n);
  }
  put(out, A);
}

void casscf_energy_weighted_density(const char* out, const char* gfock, const char* orbitals,
                                    const char* gfock0, const char* first_order, int32_t n, int32_t m) {
  if (!run_state.master) return;
  const Vec C = rows(orbitals, n, 0, n), G = get(gfock, int64_t{m} * n);
  auto F = [&](const Vec& g, const double* c, int32_t p) { return vec_dot(g.data() + int64_t{p} * n, c, n); };
  Vec Q(static_cast<size_t>(m) * (m + 1) / 2);
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = 0; q <= p; ++q) Q[tri(p, q)] = -F(G, C.data() + int64_t{p} * n, q);
  if (gfock0 != nullptr && first_order != nullptr) {
    const Vec G0 = get(gfock0, int64_t{m} * n), C1 = rows(first_order, n, 0, m);
    for (int32_t p = 0; p < m; ++p)
      for (int32_t q = 0; q <= p; ++q) Q[tri(p, q)] += F(G0, C1.data() + int64_t{q} * n, p);
  }
  Vec W(static_cast<size_t>(n) * (n + 1) / 2, 0.0), r(static_cast<size_t>(n));
  for (int32_t p = 0; p < m; ++p) {
    vec_fill(r.data(), 0.0, n);
    for (int32_t q = 0; q < m; ++q) vec_axpy(r.data(), C.data() + int64_t{q} * n, sym(Q, q, p), n);
    // An occupied pair p, q is met twice in the outer loop, once from each side, but an
    // occupied-virtual pair once, from p. The factor 2 gives both kinds the same weight.
    for (int32_t a = m; a < n; ++a) vec_axpy(r.data(), C.data() + int64_t{a} * n, -2.0 * F(G, C.data() + int64_t{a} * n, p), n);
    add_symmetric_product(W, r.data(), C.data() + int64_t{p} * n, 1.0, n);
  }
  put(out, W);
}

void casscf_half_transform_pair_density(const char* out, const char* pair_density, const char* orbitals_a,
                                        const char* orbitals_b, double alpha, double beta, int32_t n, int32_t Nc,
                                        int32_t No) {
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2, K = int64_t{No} * (No + 1) / 2;
  const Vec A = rows(orbitals_a, n, Nc, No), B = rows(orbitals_b, n, Nc, No), Gam = get(pair_density, K * (K + 1) / 2);
  Vec E(static_cast<size_t>(n));
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int64_t L = tri(i, j);
      // With beta = 0 the old block is not read, so out may hold anything before the call.
      // Otherwise its old contents, scaled by beta, start the sum.
      Vec blk = beta != 0.0 ? get(out, v, L * v) : Vec(static_cast<size_t>(v), 0.0);
      if (beta != 0.0 && beta != 1.0) vec_scale(blk.data(), beta, v);
      // Pairs i > j carry alpha and i = j half of it: alpha = 2 gives 2 and 1.
      const double l = j < i ? alpha : 0.5 * alpha;
      for (int32_t u = 0; u < No; ++u) {
        // E_u = sum_k Gamma(ij)(k,u) C_A,k.
        vec_fill(E.data(), 0.0, n);
        for (int32_t k = 0; k < No; ++k) vec_axpy(E.data(), A.data() + int64_t{k} * n, Gam[tri(L, tri(k, u))], n);
        add_symmetric_product(blk, E.data(), B.data() + int64_t{u} * n, l, n);
      }
      put(out, blk, L * v);
    }
}

}  // namespace kelvane

namespace kelvane {

// Builds the orbital Hessian from unit trial vectors, one response step for each, and returns the
// largest |H_ij - H_ji|, a measure of how well the response and the product agree with a symmetric
// second derivative. It needs the mc records filled by an earlier CI step, overwrites the
// first-order ones, and takes two records of NX x NX doubles.
double casscf_test_hessian(const char* list, const char* orbitals, const double* weights, int32_t n, int32_t Nc,
                           int32_t No, int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t program,
                           int32_t explicit_ci, int32_t NX) {
  const bool master = run_state.master != 0;
  const int64_t nx = NX;
  // The active-active rotations are parameters when NX exceeds the count of
  // the full CAS.
  const int32_t Nv = n - Nc - No;
  // n = 5, Nc = 1, No = 2 gives Nv = 2 and 2 + 2 + 4 = 8 parameters. NX = 9 has the one active
  // pair on top and sets truncated.
  const int32_t truncated = nx > int64_t{Nc} * No + int64_t{Nc} * Nv + int64_t{No} * Nv ? 1 : 0;
  if (master) {
    rec_allocate("testX", 8 * std::max<int64_t>(nx * nx, 1));
    rec_allocate("testY", 8 * std::max<int64_t>(nx * nx, 1));
    Vec I(static_cast<size_t>(nx * nx), 0.0);
    for (int64_t i = 0; i < nx; ++i) I[i * nx + i] = 1.0;
    put("testX", I);
  }
  for (int32_t i = 0; i < NX; ++i) {
    casscf_first_order_orbitals("testX", "mc.C1", orbitals, i, n, Nc, No, truncated);
    casscf_response_step(list, orbitals, "mc.C1", "mc.G1no", "mc.Hoo", "mc.Roooo", "mc.H1oo", "mc.R1oooo", "mc.D0oo",
                         "mc.P0oooo", "mc.D1oo", "mc.P1oooo", "mc.TCI", "mc.ECI", "mc.Fnnc", "mc.F0nno", "mc.F1nn",
                         "mc.Fnn1", "mc.D1nn", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", "mc.R1nooo", weights, n, Nc, No,
                         Na, Nb, level, S, -1, -1, program, explicit_ci);
    casscf_hessian_product("testY", "testX", "mc.G0no", "mc.G1no", orbitals, i, n, Nc, No, truncated);
  }
  double worst = 0.0;
  if (master) {
    const Vec X = get("testX", nx * nx), Y = get("testY", nx * nx);
    Vec H(static_cast<size_t>(nx * nx), 0.0), A(static_cast<size_t>(nx * nx));
    // X is the unit matrix, so H_ij is element i of the product for trial j.
    for (int64_t i = 0; i < nx; ++i)
      for (int64_t j = 0; j < nx; ++j) H[i * nx + j] = vec_dot(X.data() + i * nx, Y.data() + j * nx, nx);
    for (int64_t i = 0; i < nx; ++i)
      for (int64_t j = 0; j < nx; ++j) {
        A[i * nx + j] = H[i * nx + j] - H[j * nx + i];
        worst = std::max(worst, std::fabs(A[i * nx + j]));
      }
    std::printf("H: max=%12.8lf\n", worst);
    rec_free("testY");
    rec_free("testX");
  }
  // The maximum is formed on the master, and the other ranks still hold 0 until this transfer.
  msg_transfer(&worst, 1, 2, 0, 'b');
  return worst;
}

}  // namespace kelvane
