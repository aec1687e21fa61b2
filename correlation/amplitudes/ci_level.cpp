// The determinant CI truncated at an excitation level, CI(n), over every
// orbital but the frozen core of a restricted reference: the active
// Hamiltonian, the Davidson solve of the lowest states, and the densities of
// one state carried back to the basis functions for the gradient.
#include <cstdio>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/frozen_core.h"
#include "correlation/residuals/relaxation.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "correlation/transform.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/pair_densities.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"
#include "scf/post_scf.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Records of the master, in the order of declaration.
constexpr const char* kMasterRecords[] = {"ci_H",   "ci_R",   "ci_Da",   "ci_Db",   "ci_D",  "ci_P",  "ci_TI",
                                          "ci_EI",  "ci_Yno", "ci_Yoo",  "ci_D0nn", "ci_D1nn", "ci_Fnn"};
// Records of every node, in the order of declaration.
constexpr const char* kNodeRecords[] = {"ci_Hno", "ci_Hoo", "ci_Rnnno", "ci_Rnnoo", "ci_Rnooo", "ci_Roooo"};


// The relaxed densities of a closed-shell CI need its energy as the RHF
// energy plus a correlation part E_c = Tr(F d) + sum P'(tu,vw) (tu|vw) over
// the active orbitals, F the RHF Fock matrix, T the occupied projector of
// one spin (core and active), d = D - 2 T the active correlation density and
// P' the CI pair density less that of Tr(T_a G[D - T_a]), T_a the active
// occupied projector (G[X] = 2J[X] - K[X]).  With the frozen core folded in,
// 2 Tr(h D0) + Tr(D0 G[D0]) + Tr(h' D) + P.(tu|vw) = E_HF + Tr(F d) +
// P'.(tu|vw) exactly.  Master: "ci_D" (packed over the Na active orbitals)
// becomes d and "ci_P" (8-fold packed) becomes P'; No doubly occupied.
void ci_correlation_densities(int32_t Na, int32_t No) {
  const int64_t P = int64_t{Na} * (Na + 1) / 2;
  std::vector<double> d(P), p(P * (P + 1) / 2);
  rec_read("ci_D", 0, d.data(), 8 * P);
  rec_read("ci_P", 0, p.data(), 8 * static_cast<int64_t>(p.size()));
  auto pair = [](int64_t a, int64_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; };
  auto A = [No](int64_t a, int64_t b) { return a == b && a < No ? 1.0 : 0.0; };
  auto X = [&](int64_t a, int64_t b) { return d[pair(a, b)] - A(a, b); };
  for (int64_t a = 0, ab = 0; a < Na; ++a)
    for (int64_t b = 0; b <= a; ++b, ++ab)
      for (int64_t c = 0, cd = 0; c < Na && cd <= ab; ++c)
        for (int64_t e = 0; e <= c && cd <= ab; ++e, ++cd) {
          // The coefficient of (ab|ce) in Tr(A G[X]), averaged over the
          // eight index permutations of the integral.
          const double s = A(a, b) * X(c, e) + A(c, e) * X(a, b) -
                           0.25 * (A(a, c) * X(b, e) + A(b, c) * X(a, e) + A(a, e) * X(b, c) + A(b, e) * X(a, c));
          p[ab * (ab + 1) / 2 + cd] -= s;
        }
  for (int64_t t = 0; t < No; ++t) d[pair(t, t)] -= 2.0;
  rec_write("ci_D", 0, d.data(), 8 * P);
  rec_write("ci_P", 0, p.data(), 8 * static_cast<int64_t>(p.size()));
}

// Master: the Lagrangian Y = dE_c/dC ("ci_Yno", N x N, basis function
// fastest) loses the antisymmetric part of L(p,q) = sum_mu Y(mu,p) C(mu,q)
// inside the core, active occupied and virtual blocks, where a converged CI
// energy is invariant to rotations (what is left there is the error of the
// CI vector, which the relaxation would divide by orbital-energy gaps that
// vanish for degenerate orbitals).  S is the packed overlap; C^T S C = 1.
void ci_clean_invariant_rotations(const char* S, const char* C, int32_t N, int32_t Nc, int32_t No) {
  const int64_t NN = int64_t{N} * N, P = int64_t{N} * (N + 1) / 2;
  std::vector<double> c(NN), y(NN), s(P), L(NN), A(NN, 0.0), sc(NN);
  rec_read(C, 0, c.data(), 8 * NN);
  rec_read("ci_Yno", 0, y.data(), 8 * NN);
  rec_read(S, 0, s.data(), 8 * P);
  auto block = [Nc, No](int64_t p) { return p < Nc ? 0 : p < Nc + No ? 1 : 2; };
  auto sym = [&](int64_t m, int64_t n) { return m >= n ? s[m * (m + 1) / 2 + n] : s[n * (n + 1) / 2 + m]; };
  // L = Y^T C and S C, both with the first index fastest.
  la_multiply_blocked(y.data(), c.data(), L.data(), N, N, N, -1, 1, 1, 1.0, 0.0);
  for (int64_t q = 0; q < N; ++q)
    for (int64_t m = 0; m < N; ++m) {
      double v = 0.0;
      for (int64_t n = 0; n < N; ++n) v += sym(m, n) * c[q * N + n];
      sc[m + N * q] = v;
    }
  for (int64_t q = 0; q < N; ++q)
    for (int64_t p = 0; p < N; ++p)
      if (p != q && block(p) == block(q)) A[q + N * p] = 0.5 * (L[p + N * q] - L[q + N * p]);
  // Y(mu,p) -= sum_q (S C)(mu,q) A(p,q), A stored transposed.
  la_multiply_blocked(sc.data(), A.data(), y.data(), N, N, N, 1, 1, 1, -1.0, 1.0);
  rec_write("ci_Yno", 0, y.data(), 8 * NN);
}

}  // namespace

void cc_run_ci_n(const char* list, const char* H, const char* S, const char* D, const char* W, const char* C,
                 const char* e, const double* Enuc, double* E, int32_t K, int32_t Nc, int32_t Noa, int32_t Nob,
                 int32_t N, int32_t NE, int32_t IE, int32_t gradient, int32_t limit, const double* thresholds) {
  const bool master = run_state.master;
  const int32_t Na = N - Nc;
  int64_t NT = 0, MT = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &NT, &MT, Noa, Nob, Na, K);

  const int64_t P = int64_t{N} * (N + 1) / 2, PP = P * (P + 1) / 2;
  if (master) {
    std::printf("\n CI: Nc=%d No=%d,%d Nv=%d,%d K=%d NT=%lld MT=%lld NE=%d IE=%d\n", Nc, Noa, Nob, Na - Noa,
                Na - Nob, K, static_cast<long long>(NT), static_cast<long long>(MT), NE, IE);
    std::fflush(stdout);
    const int64_t sizes[] = {P, PP, P, P, P, PP, int64_t{NE} * NT, NE, int64_t{N} * N, int64_t{N} * N, P, P, P};
    for (int i = 0; i < 13; ++i) rec_allocate(kMasterRecords[i], 8 * sizes[i]);
  }
  // Frozen core, then the active one-electron matrix and integrals.
  const FrozenCoreNames names{"ci_D0nn",  "ci_Fnn",   "ci_H",     "ci_R",     "ci_Hno",
                              "ci_Hoo",   "ci_Rnnno", "ci_Rnnoo", "ci_Rnooo", "ci_Roooo"};
  double E0 = corr_frozen_core_integrals(names, H, list, C, Enuc, N, Nc, Na);

  dci_solve_davidson("ci_H", "ci_R", "ci_Da", "ci_Db", "ci_D", "ci_P", "ci_TI", "ci_EI", &E0, nullptr, Noa, Nob, Na,
                     K, NE, IE, IE, 0, thresholds[1], 1, 1);

  // A closed shell with a gradient takes the relaxed densities of the RHF
  // orbitals: the Lagrangian of the correlation part with the RHF Fock
  // matrix in place of the core Fock matrix.
  const bool relaxed = gradient > 0 && Noa == Nob;
  if (relaxed) {
    scf_density_from_orbitals("ci_D1nn", nullptr, C, N, Nc + Noa);
    jk_coulomb_exchange_stored(nullptr, "ci_Fnn", "ci_D1nn", list, N);
    if (master) {
      scf_record_axpby("ci_Fnn", "ci_Fnn", H, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(P));
      ci_correlation_densities(Na, Noa);
    }
    ten_transform_packed_matrix_index("ci_Hno", "ci_Fnn", C, N, Nc, Na);
  }
  ten_unpack_integrals_8fold("ci_P", "ci_Roooo", Na);
  ten_unpack_lower_triangle("ci_D", "ci_Hoo", Na);
  if (master) {
    rec_read("ci_EI", 0, E, 8 * int64_t{NE});
    double* y = mem_take(int64_t{N} * N);
    for (int64_t i = 0; i < int64_t{N} * N; ++i) y[i] = 0.0;
    rec_write("ci_Yno", 0, y, 8 * int64_t{N} * N);
    mem_release(y);
  }

  // The Lagrangian and the AO densities; each integral record serves its
  // Lagrangian term and then takes the density of its own shape.
  ten_multiply_into_columns("ci_Yno", "ci_Hno", "ci_Hoo", 2.0, N, Nc, Na);
  ten_backtransform_matrix_block(D, C, "ci_Hoo", 1.0, 0.0, N, Nc, Nc, Na, Na);
  ten_gradient_block_first_index("ci_Roooo", "ci_Rnooo", "ci_Yno", N, Nc, Na, Na, Na, Na);
  ten_backtransform_block_first_index("ci_Roooo", "ci_Rnooo", C, N, Nc, Na, Na, Na, Na, 0);
  ten_gradient_block_second_index("ci_Rnooo", "ci_Rnnoo", "ci_Yno", N, Nc, Na, Na, Na);
  ten_backtransform_block_second_index("ci_Rnooo", "ci_Rnnoo", C, N, Nc, Na, Na, Na, 0);
  ten_gradient_packed_pair_index("ci_Rnnoo", "ci_Rnnno", "ci_Yno", N, Nc, Na, Na);
  ten_backtransform_packed_pair_index("ci_Rnnoo", "ci_Rnnno", C, N, Nc, Na, Na, 0);
  ten_ao_contract_nnno("ci_Rnnno", list, "ci_Yno", N, Nc, Na);

  if (relaxed) {
    // The orbital response: the core-occupied rotations from the canonical
    // condition, the occupied-virtual ones from the Z-vector equations of
    // the Brillouin conditions; D, W and the separable pieces of the pair
    // density ("ci_D0nn" the occupied density, "ci_D1nn" half the relaxed
    // density) follow.
    if (master) {
      std::printf("\n CI orbital response:\n");
      std::fflush(stdout);
      ci_clean_invariant_rotations(S, C, N, Nc, Noa);
      const int64_t NN = int64_t{N} * N;
      rec_allocate("ci_Wvo", 8 * 3 * NN);
      rec_allocate("ci_Xvo", 8 * 2 * NN);
      rec_allocate("ci_F1nn", 8 * P);
    }
    cc_orbital_relaxation_local(D, W, "ci_Yno", C, e, "ci_Wvo", "ci_Xvo", list, "ci_D0nn", "ci_D1nn", "ci_F1nn", N,
                                Nc + Noa, limit, thresholds[0]);
    if (master)
      for (const char* name : {"ci_F1nn", "ci_Xvo", "ci_Wvo"}) rec_free(name);
  } else {
    ten_transform_matrix_row_index("ci_Yoo", "ci_Yno", C, N, 0, N, N);
    ten_backtransform_matrix_block(W, C, "ci_Yoo", -0.5, 0.0, N, 0, 0, N, N);
    // The expectation-value density of the state: the core's own density
    // added to the active one.
    if (master) {
      scf_record_axpby("ci_D1nn", "ci_D0nn", D, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(P));
      scf_record_axpby(D, D, "ci_D0nn", 1.0, 2.0, 0, 0, 0, static_cast<int32_t>(P));
    }
  }
  // The two-particle density over the stored integrals.
  jk_pair_density_restricted(list, "ci_D0nn", "ci_D1nn", N);
  corr_back_transform_first_index("ci_Rnnno", list, C, N, Nc, Na);

  for (int i = 5; i >= 0; --i) rec_free(kNodeRecords[i]);
  if (master)
    for (int i = 12; i >= 0; --i) rec_free(kMasterRecords[i]);
}

}  // namespace kelvane
