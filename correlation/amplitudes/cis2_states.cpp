// CIS(2): the reference and the singlet singles with the doubles folded in
// to second order, their subspace iteration, and the densities of the
// states and of pairs of states.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/amplitudes/series.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Singles slot copy Z[zslot] := c Y[yslot].
void copy_vo(const char* Z, const char* Y, int32_t zslot, int32_t yslot, double c, int32_t No, int32_t Nv) {
  ten_combine_replicated_slots(Z, Y, &c, 0.0, zslot, yslot, 1, Nv, No);
}

// <X|Y~> of two doubles records on the master.
double dot_doubles(const char* X, const char* Y, int32_t No, int32_t Nv) {
  double out = 0.0;
  ten_dot_vvoo_slots(X, Y, &out, 0, 0, 1, No, Nv);
  return out;
}

// The first-order doubles of the pair (c0, x) into T, through the product
// work: T := -Sym(c0 K + F o x + 2 W_vvvo x - 2 W_vooo x) / D2.
void first_order_doubles(const Cis2Names& r, double c0, const char* x, const char* T, int32_t No, int32_t Nv) {
  ten_combine_vvoo_slots(r.Y, r.K, &c0, 0.0, 0, 0, 1, No, Nv, 0);
  ten_product_vvoo_ai_bj(r.Y, r.F, x, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvvoo_abcj_ci(r.Y, r.vvvo, x, 2.0, No, Nv);
  ten_contract_vvooo_akij_bk(r.Y, r.vooo, x, -2.0, No, Nv);
  ten_symmetrize_vvoo_baji(r.Y, No, Nv, 0);
  ten_apply_denominator_vvoo(T, r.Y, r.eo, r.ev, 0.0, -1.0, No, Nv, -1);
}

// The MP2 amplitudes t0 = -K / D2 into T; returns E(2) = <t0|K> (master).
double mp2_amplitudes(const Cis2Names& r, const char* T, int32_t No, int32_t Nv) {
  ten_apply_denominator_vvoo(T, r.K, r.eo, r.ev, 0.0, -1.0, No, Nv, -1);
  return dot_doubles(T, r.K, No, Nv);
}

}  // namespace

void cc_sigma_cis2(const Cis2Names& r, double* h0, double c0, int32_t No, int32_t Nv, int32_t index) {
  // The CIS part with the reference coupling c0 F.
  ten_combine_replicated_slots(r.s, r.F, &c0, 0.0, 0, 0, 1, Nv, No);
  ten_apply_denominator_vo(r.s, r.x, r.eo, r.ev, 1.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(r.K, r.x, r.s, 2.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(r.J, r.x, r.s, -1.0, 1.0, No, Nv, -1);
  // The doubles of the pair and their return into the singles.
  first_order_doubles(r, c0, r.x, r.T, No, Nv);
  *h0 = dot_doubles(r.T, r.K, No, Nv);
  ten_contract_vvoo_abij_bj(r.T, r.F, r.s, 1.0, 1.0, No, Nv, -2);
  ten_contract_vvooo_bijk_bajk(r.vooo, r.T, r.s, -1.0, 1.0, No, Nv);
  ten_contract_vvvoo_bcaj_bcij(r.vvvo, r.T, r.s, No, Nv);
  // The second-order shift of the singles by the MP2 doubles.
  const double e2 = mp2_amplitudes(r, r.T, No, Nv);
  if (index == 0) {
    ten_contract_vvooo_abik_abjk(r.K, r.T, kCis2Qoo, 1.0, 0.0, No, Nv);
    ten_symmetrize_replicated(kCis2Qoo, No);
    ten_contract_vvvoo_acij_bcij(r.K, r.T, kCis2Qvv, 1.0, 0.0, No, Nv);
    ten_symmetrize_replicated(kCis2Qvv, Nv);
  }
  ten_combine_replicated_slots(r.s, r.x, &e2, 1.0, 0, 0, 1, Nv, No);
  ten_contract_vvo_ci_ca(r.s, kCis2Qvv, r.x, -1.0, No, Nv, 1);
  ten_contract_voo_ak_ki(r.s, kCis2Qoo, r.x, -1.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(r.K, r.x, kCis2Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(r.T, kCis2Qvo, r.s, 0.5, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(r.T, r.x, kCis2Qvo, 1.0, 0.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(r.K, kCis2Qvo, r.s, 0.5, 1.0, No, Nv, -2);
}

int32_t cc_iterate_cis2(const Cis2Names& r, double reference, double* E, double* c0, int32_t No, int32_t Nv,
                        int32_t coupled, int32_t nstates, int32_t n_it, double threshold) {
  tim_section("CIS(2) Energy", '0');
  tim_section("CIS(2) Energy", '-');
  const bool master = run_state.master != 0;
  const int64_t L = int64_t{No} * Nv;
  const int32_t M2 = static_cast<int32_t>(std::min<int64_t>(int64_t{nstates} * std::max(n_it, 0), L + 1));
  const char* X = "ci.X";
  const char* Yk = "ci.Y";
  ten_size_record(X, Nv, No, 0, 0, nstates + M2);
  ten_size_record(Yk, Nv, No, 0, 0, nstates + M2);
  ten_size_record(kCis2Qoo, No, No, 0, 0, 1);
  ten_size_record(kCis2Qvv, Nv, Nv, 0, 0, 1);
  ten_size_record(kCis2Qvo, Nv, No, 0, 0, 1);
  if (master) {
    std::printf("\n CIS2:\n");
    std::fflush(stdout);
  }
  const size_t M = static_cast<size_t>(std::max(M2, nstates));
  std::vector<double> H(M * (M + 1) / 2, 0.0), A(H.size()), V(M * M), lambda(M), g(nstates, 0.0), q(M + nstates);
  std::vector<double> G(static_cast<size_t>(nstates) * (nstates + 1) / 2), GV(static_cast<size_t>(nstates) * nstates),
      mu(nstates), w(nstates);

  // Start basis: the reference (zero singles) and the CIS roots,
  // orthonormalised in the singles metric.
  ten_combine_replicated_slots(X, X, nullptr, 0.0, 0, 0, 0, Nv, No);
  for (int32_t i = 1; i < nstates; ++i) {
    copy_vo(X, r.roots, i, i - 1, 1.0, No, Nv);
    ten_dot_replicated_slots(X, X, q.data(), 0, i, i + 1, Nv, No);
    int32_t dependent = 0;
    if (master) {
      double n = q[i];
      for (int32_t k = 0; k < i; ++k) n -= q[k] * q[k];
      // Dependent within rounding: nothing left beyond 1e-12 of its norm.
      if (n <= 1e-12 * q[i]) {
        std::printf("zero!\n");
        std::fflush(stdout);
        dependent = 1;
      } else {
        const double c = std::sqrt(1.0 / n);
        for (int32_t k = 0; k < i; ++k) q[k] *= -c;
        q[i] = c;
      }
    }
    msg_transfer(&dependent, 1, 1, 0, 'b');
    if (dependent != 0) run_fatal_stop();
    ten_combine_replicated_slots(X, X, q.data(), 0.0, i, 0, i + 1, Nv, No);
  }

  int32_t v = nstates, first = 0;
  int32_t stop = M2 < nstates ? 1 : 0, converged = 0;
  while (stop == 0) {
    // Products of the new basis pairs and the new rows of H.
    for (int32_t u = first; u < v; ++u) {
      const double cu = u == 0 ? 1.0 : 0.0, wu = u > 0 || coupled != 0 ? 1.0 : 0.0;
      copy_vo(r.x, X, 0, u, 1.0, No, Nv);
      double h0 = 0.0;
      cc_sigma_cis2(r, &h0, cu, No, Nv, u);
      copy_vo(Yk, r.s, u, 0, wu, No, Nv);
      ten_dot_replicated_slots(X, Yk, q.data(), 0, u, u + 1, Nv, No);
      if (master) {
        q[0] += h0;
        std::copy(q.begin(), q.begin() + u + 1, H.begin() + static_cast<size_t>(u) * (u + 1) / 2);
      }
    }
    // The states of the subspace.
    if (master) {
      std::copy(H.begin(), H.begin() + static_cast<size_t>(v) * (v + 1) / 2, A.begin());
      if (coupled == 0)
        for (int32_t row = 1; row < v; ++row) A[static_cast<size_t>(row) * (row + 1) / 2] = 0.0;
      la_eigen_symmetric(A.data(), V.data(), lambda.data(), v);
      for (int32_t k = 0; k < nstates; ++k) {
        E[k] = lambda[k] + reference;
        c0[k] = V[static_cast<size_t>(k) * v];
      }
    }
    // Ritz vectors, residuals and their preconditioned corrections,
    // orthogonal to the basis.
    for (int32_t j = 0; j < nstates; ++j) {
      const double* row = V.data() + static_cast<size_t>(j) * v;
      ten_combine_replicated_slots(r.roots, X, row, 0.0, j, 0, v, Nv, No);
      ten_combine_replicated_slots(r.s, Yk, row, 0.0, 0, 0, v, Nv, No);
      const double minus = -1.0;
      copy_vo(r.x, r.roots, 0, j, 1.0, No, Nv);
      ten_combine_replicated_slots(r.x, r.s, &minus, master ? lambda[j] : 0.0, 0, 0, 1, Nv, No);
      double rr = 0.0;
      ten_dot_replicated_slots(r.x, r.x, &rr, 0, 0, 1, Nv, No);
      if (master) g[j] = std::sqrt(std::max(rr, 0.0));
      ten_apply_denominator_vo(r.s, r.x, r.eo, r.ev, 0.0, 1.0, No, Nv, -1);
      ten_dot_replicated_slots(X, r.s, q.data(), 0, 0, v, Nv, No);
      ten_combine_replicated_slots(X, X, q.data(), 0.0, v + j, 0, v, Nv, No);
      ten_combine_replicated_slots(X, r.s, &minus, 1.0, v + j, 0, 1, Nv, No);
    }
    // Gram matrix of the corrections.
    for (int32_t c = 0; c < nstates; ++c) {
      ten_dot_replicated_slots(X, X, q.data(), v, v + c, c + 1, Nv, No);
      if (master) std::copy(q.begin(), q.begin() + c + 1, G.begin() + static_cast<size_t>(c) * (c + 1) / 2);
    }
    if (master) {
      const double largest = *std::max_element(g.begin(), g.end());
      converged = threshold >= largest ? 1 : 0;
      std::printf(" K=%3d: E=", v);
      for (int32_t k = 0; k < nstates; ++k) std::printf(" %11.8lf", lambda[k]);
      std::printf(" g=");
      for (int32_t k = 0; k < nstates; ++k) std::printf(" %5.0e", g[k]);
      std::printf("\n");
      if (converged != 0) std::printf(" converged!\n");
      std::fflush(stdout);
      la_eigen_symmetric(G.data(), GV.data(), mu.data(), nstates);
      const double top = std::sqrt(std::max(mu[nstates - 1], 0.0));
      std::copy(GV.begin() + static_cast<size_t>(nstates - 1) * nstates, GV.end(), w.begin());
      if (converged != 0 || 0.1 * threshold >= top) {
        stop = 1;
        if (converged == 0) converged = 2;
      } else {
        for (double& x : w) x /= top;
      }
    }
    msg_transfer(&stop, 1, 1, 0, 'b');
    if (stop != 0 || v == M2) break;
    ten_combine_replicated_slots(X, X, w.data(), 0.0, v, v, nstates, Nv, No);
    first = v;
    ++v;
  }

  if (master) {
    for (int32_t k = 0; k < nstates; ++k) {
      const double t0 = std::fabs(c0[k]);
      std::printf(" state %3d: E=%14.8lf Ec=%11.8lf DE=%10.8lf T0=%8.6lf T1=%8.6lf\n", k, E[k], lambda[k],
                  lambda[k] - lambda[0], t0, std::sqrt(std::max(1.0 - c0[k] * c0[k], 0.0)));
      std::fflush(stdout);
    }
  }
  msg_transfer(E, nstates, 2, 0, 'b');
  msg_transfer(c0, nstates, 2, 0, 'b');
  msg_transfer(&converged, 1, 1, 0, 'b');
  for (const char* name : {kCis2Qvo, kCis2Qvv, kCis2Qoo, Yk, X}) rec_free(name);
  tim_section("CIS(2) Energy", '+');
  tim_section("CIS(2) Energy", 'r');
  return converged;
}

namespace {

constexpr const char* kPoo = "cis2.Poo";
constexpr const char* kPvv = "cis2.Pvv";
constexpr const char* kAvo = "cis2.Avo";

// The second-order combination of a doubles set A with the pair (x, y)
// into the product work: 2 tau A - 2 P_vv A - 2 A P_oo + 1/2 y o (A~ x)
// + 1/2 x o (A~ y).
void omega(const Cis2Names& r, const char* A, double tau, int32_t No, int32_t Nv) {
  const double c = 2.0 * tau;
  ten_combine_vvoo_slots(r.Y, A, &c, 0.0, 0, 0, 1, No, Nv, 0);
  ten_contract_vvvoo_cbij_ca(r.Y, A, kPvv, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvooo_abkj_ki(r.Y, A, kPoo, -2.0, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(A, r.x, kAvo, 1.0, 0.0, No, Nv, -2);
  ten_product_vvoo_ai_bj(r.Y, r.y, kAvo, 0.5, 1.0, No, Nv, 1);
  ten_contract_vvoo_abij_bj(A, r.y, kAvo, 1.0, 0.0, No, Nv, -2);
  ten_product_vvoo_ai_bj(r.Y, r.x, kAvo, 0.5, 1.0, No, Nv, 1);
}

// The densities of the pair of states (s, n): x_s in r.x, x_n in r.y, t_s
// in r.T, t_n in r.U, u in r.Z, t0 in r.V.  With two_particle 0 only the
// one-particle blocks are written.
void cis2_density(const Cis2Names& r, const Cis2Density& o, const double* c0, int32_t No, int32_t Nv, int32_t s,
                  int32_t n, bool two_particle) {
  ten_size_record(kPoo, No, No, 0, 0, 1);
  ten_size_record(kPvv, Nv, Nv, 0, 0, 1);
  ten_size_record(kAvo, Nv, No, 0, 0, 1);
  const double cs = c0[s], cn = c0[n];
  copy_vo(r.x, r.roots, 0, s, 1.0, No, Nv);
  copy_vo(r.y, r.roots, 0, n, 1.0, No, Nv);
  first_order_doubles(r, cs, r.x, r.T, No, Nv);
  first_order_doubles(r, cn, r.y, r.U, No, Nv);
  // The overlaps of the two singles parts and the second-order doubles u.
  ten_contract_voo_ai_aj(kPoo, r.y, r.x, 1.0, 0.0, No, Nv);
  ten_symmetrize_replicated(kPoo, No);
  ten_contract_vvo_ai_bi(kPvv, r.y, r.x, 1.0, 0.0, No, Nv);
  ten_symmetrize_replicated(kPvv, Nv);
  double tau = 0.0;
  ten_trace_replicated(kPoo, &tau, No);
  msg_transfer(&tau, 1, 2, 0, 'b');
  omega(r, r.K, tau, No, Nv);
  ten_symmetrize_vvoo_baji(r.Y, No, Nv, 0);
  ten_apply_denominator_vvoo(r.Z, r.Y, r.eo, r.ev, 0.0, -1.0, No, Nv, -1);
  mp2_amplitudes(r, r.V, No, Nv);
  // One-particle blocks of the singles and the reference.
  const double two_s = 2.0 * cs, two_n = 2.0 * cn;
  ten_combine_replicated_slots(o.Dvo, r.y, &two_s, 0.0, 0, 0, 1, Nv, No);
  ten_combine_replicated_slots(o.Dvo, r.x, &two_n, 1.0, 0, 0, 1, Nv, No);
  ten_contract_voo_ai_aj(o.Doo, r.y, r.x, -2.0, 0.0, No, Nv);
  ten_contract_vvo_ai_bi(o.Dvv, r.y, r.x, 2.0, 0.0, No, Nv);
  if (two_particle) {
    const double one = 1.0;
    ten_product_vvoo_ai_bj(o.Pvvoo, r.y, r.x, 2.0, 0.0, No, Nv, 1);
    ten_product_vvoo_ai_bj(o.Pvovo, r.y, r.x, -1.0, 0.0, No, Nv, -1);
    ten_combine_vvoo_slots(o.Pvvoo, r.U, &cs, 1.0, 0, 0, 1, No, Nv, 1);
    ten_combine_vvoo_slots(o.Pvvoo, r.T, &cn, 1.0, 0, 0, 1, No, Nv, 1);
    ten_combine_vvoo_slots(o.Pvvoo, r.Z, &one, 1.0, 0, 0, 1, No, Nv, 1);
  }
  ten_contract_vvoo_abij_bj(r.T, r.y, o.Dvo, 2.0, 1.0, No, Nv, -2);
  ten_contract_vvoo_abij_bj(r.U, r.x, o.Dvo, 2.0, 1.0, No, Nv, -2);
  if (two_particle) {
    ten_contract_vvvoo_abji_cj(o.Pvvvo, r.T, r.y, 2.0, 0.0, No, Nv);
    ten_contract_vvvoo_abji_cj(o.Pvvvo, r.U, r.x, 2.0, 1.0, No, Nv);
    ten_contract_vvooo_acjk_ci(o.Pvooo, r.T, r.y, -2.0, 0.0, No, Nv, -2);
    ten_contract_vvooo_acjk_ci(o.Pvooo, r.U, r.x, -2.0, 1.0, No, Nv, -2);
  }
  // The doubles parts: t_n with t_s, u with t0.
  ten_contract_vvooo_abik_abjk(r.U, r.T, o.Doo, -2.0, 1.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(r.U, r.T, o.Dvv, 2.0, 1.0, No, Nv);
  ten_contract_vvooo_abik_abjk(r.Z, r.V, o.Doo, -2.0, 1.0, No, Nv);
  ten_contract_vvvoo_acij_bcij(r.Z, r.V, o.Dvv, 2.0, 1.0, No, Nv);
  ten_symmetrize_replicated(o.Doo, No);
  ten_symmetrize_replicated(o.Dvv, Nv);
  if (two_particle) {
    const double one = 1.0;
    omega(r, r.V, tau, No, Nv);
    ten_combine_vvoo_slots(o.Pvvoo, r.Y, &one, 1.0, 0, 0, 1, No, Nv, 1);
  }
  for (const char* name : {kAvo, kPvv, kPoo}) rec_free(name);
}

}  // namespace

void cc_density_cis2_state(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                           int32_t Nv, int32_t s) {
  cis2_density(names, out, c0, No, Nv, s, s, true);
}

void cc_density_cis2_pair(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                          int32_t Nv, int32_t s, int32_t n) {
  cis2_density(names, out, c0, No, Nv, s, n, true);
}

void cc_density_cis2_transition(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                                int32_t Nv, int32_t s, int32_t n) {
  cis2_density(names, out, c0, No, Nv, s, n, false);
}

void cc_mo_density_moments(const char* Doo, const char* Dvv, const char* Dvo, const char* C, const char* moments,
                           double* r, int32_t N, int32_t Nc, int32_t No, int32_t Nv) {
  if (!run_state.master) return;
  const int64_t NN = int64_t{N} * N, packed_n = int64_t{N} * (N + 1) / 2;
  std::vector<double> c(NN), oo(int64_t{No} * No), vv(int64_t{Nv} * Nv), vo(int64_t{Nv} * No), x(3 * packed_n);
  rec_read(C, 0, c.data(), 8 * NN);
  rec_read(Doo, 0, oo.data(), 8 * int64_t(oo.size()));
  rec_read(Dvv, 0, vv.data(), 8 * int64_t(vv.size()));
  rec_read(Dvo, 0, vo.data(), 8 * int64_t(vo.size()));
  rec_read(moments, 0, x.data(), 8 * int64_t(x.size()));
  // M(p,q) over the correlated orbitals p, q (occupied first): the MO
  // density with the vo block split evenly between vo and ov.
  const int32_t m = No + Nv;
  std::vector<double> M(int64_t{m} * m, 0.0);
  for (int32_t j = 0; j < No; ++j)
    for (int32_t i = 0; i < No; ++i) M[i + int64_t{m} * j] = oo[i + int64_t{No} * j];
  for (int32_t b = 0; b < Nv; ++b)
    for (int32_t a = 0; a < Nv; ++a) M[No + a + int64_t{m} * (No + b)] = vv[a + int64_t{Nv} * b];
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      const double h = 0.5 * vo[a + int64_t{Nv} * i];
      M[No + a + int64_t{m} * i] += h;
      M[i + int64_t{m} * (No + a)] += h;
    }
  // D(mu,nu) = sum_pq C(mu,p) M(p,q) C(nu,q), through H = C M.
  const double* Cc = c.data() + int64_t{N} * Nc;
  std::vector<double> Hm(int64_t{N} * m, 0.0), D(NN, 0.0);
  for (int32_t q = 0; q < m; ++q)
    for (int32_t p = 0; p < m; ++p) {
      const double f = M[p + int64_t{m} * q];
      if (f == 0.0) continue;
      for (int32_t mu = 0; mu < N; ++mu) Hm[mu + int64_t{N} * q] += Cc[mu + int64_t{N} * p] * f;
    }
  for (int32_t q = 0; q < m; ++q)
    for (int32_t nu = 0; nu < N; ++nu) {
      const double f = Cc[nu + int64_t{N} * q];
      for (int32_t mu = 0; mu < N; ++mu) D[mu + int64_t{N} * nu] += Hm[mu + int64_t{N} * q] * f;
    }
  for (int32_t k = 0; k < 3; ++k) {
    const double* X = x.data() + k * packed_n;
    double t = 0.0;
    for (int64_t mu = 0, e = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu, ++e)
        t += (mu == nu ? 1.0 : 2.0) * X[e] * 0.5 * (D[mu + N * nu] + D[nu + N * mu]);
    r[k] = t;
  }
}

}  // namespace kelvane
