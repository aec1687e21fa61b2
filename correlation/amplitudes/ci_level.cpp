// The determinant CI truncated at an excitation level, CI(n), over every
// orbital but the frozen core of a restricted reference: the active
// Hamiltonian, the Davidson solve of the lowest states, and the densities of
// one state carried back to the basis functions for the gradient.
#include <cstdio>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/residuals/relaxation.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "correlation/transform.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/pair_densities.h"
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


// The orbital response of a CI energy on closed-shell RHF orbitals C (No
// doubly occupied, energies e), without frozen core.  From the Lagrangian
// L(p,q) = sum_mu C(mu,p) dE/dC(mu,q) ("ci_Yno"), the Z-vector equations
// A z = -(L(a,i) - L(i,a)) give the multipliers of the Brillouin conditions
// F(a,i) = 0; their density Dz (Tr(h Dz) = sum z(a,i) h(a,i)) is added to D,
// W is rebuilt from the symmetric total Lagrangian, and "ci_D0nn",
// "ci_D1nn" take the reference and (Dz + T)/2, the pair density of
// Tr(Dz G[T]) (T the occupied density, G = 2J - K).
void ci_orbital_response(const char* list, const char* D, const char* W, const char* C, const char* e, int32_t N,
                         int32_t No, int32_t limit, double threshold) {
  const bool master = run_state.master;
  const int32_t Nv = N - No;
  const int64_t NN = int64_t{N} * N, P = int64_t{N} * (N + 1) / 2, n = int64_t{Nv} * No;
  std::vector<double> c, L, ev;
  auto at = [](int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; };
  if (master) {
    c.resize(NN);
    L.assign(NN, 0.0);
    ev.resize(N);
    std::vector<double> y(NN), g(n);
    rec_read(C, 0, c.data(), 8 * NN);
    rec_read("ci_Yno", 0, y.data(), 8 * NN);
    rec_read(e, 0, ev.data(), 8 * int64_t{N});
    for (int64_t q = 0; q < N; ++q)
      for (int64_t p = 0; p < N; ++p) {
        double v = 0.0;
        for (int64_t mu = 0; mu < N; ++mu) v += c[p * N + mu] * y[mu + N * q];
        L[p + N * q] = v;
      }
    for (int64_t i = 0; i < No; ++i)
      for (int64_t a = 0; a < Nv; ++a) g[a + Nv * i] = L[(No + a) + N * i] - L[i + N * (No + a)];
    rec_allocate("ci_Gvo", 8 * n);
    rec_allocate("ci_Xvo", 8 * n);
    rec_allocate("ci_Dz", 8 * P);
    rec_allocate("ci_Fz", 8 * P);
    rec_write("ci_Gvo", 0, g.data(), 8 * n);
    std::printf("\n CI orbital response:\n");
    std::fflush(stdout);
  }
  ten_solve_zvector_cg(list, "ci_Fz", "ci_Dz", C, e, "ci_Xvo", "ci_Gvo", "ci_Zvo", N, No, limit, threshold);
  std::vector<double> z;
  if (master) {
    z.resize(n);
    rec_read("ci_Xvo", 0, z.data(), 8 * n);
    // M(mu, i) = sum_a C(mu, a) z(a, i); Dz = (M C_o^T + C_o M^T) / 2.
    std::vector<double> m(static_cast<size_t>(N) * No, 0.0), dz(P, 0.0);
    for (int64_t i = 0; i < No; ++i)
      for (int64_t a = 0; a < Nv; ++a) {
        const double x = z[a + Nv * i];
        const double* ca = c.data() + (No + a) * N;
        double* mi = m.data() + N * i;
        for (int64_t mu = 0; mu < N; ++mu) mi[mu] += x * ca[mu];
      }
    for (int64_t i = 0; i < No; ++i) {
      const double* mi = m.data() + N * i;
      const double* ci = c.data() + i * N;
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu) dz[at(mu, nu)] += 0.5 * (mi[mu] * ci[nu] + ci[mu] * mi[nu]);
    }
    rec_write("ci_Dz", 0, dz.data(), 8 * P);
  }
  jk_coulomb_exchange_stored(nullptr, "ci_Fz", "ci_Dz", list, N);
  scf_density_from_orbitals("ci_D0nn", nullptr, C, N, No);
  if (master) {
    std::vector<double> f(P), dz(P), t(P), d(P), gz(NN, 0.0);
    rec_read("ci_Fz", 0, f.data(), 8 * P);
    rec_read("ci_Dz", 0, dz.data(), 8 * P);
    rec_read("ci_D0nn", 0, t.data(), 8 * P);
    rec_read(D, 0, d.data(), 8 * P);
    // G[Dz] over the orbitals, then the multipliers' Lagrangian terms.
    std::vector<double> fc(NN, 0.0);  // (F C)(mu, q)
    for (int64_t q = 0; q < N; ++q)
      for (int64_t mu = 0; mu < N; ++mu) {
        double w = 0.0;
        for (int64_t nu = 0; nu < N; ++nu) w += f[at(mu, nu)] * c[q * N + nu];
        fc[mu + N * q] = w;
      }
    for (int64_t q = 0; q < N; ++q)
      for (int64_t p = 0; p <= q; ++p) {
        double v = 0.0;
        for (int64_t mu = 0; mu < N; ++mu) v += c[p * N + mu] * fc[mu + N * q];
        gz[p + N * q] = gz[q + N * p] = v;
      }
    for (int64_t i = 0; i < No; ++i)
      for (int64_t a = 0; a < Nv; ++a) {
        const double x = z[a + Nv * i];
        L[i + N * (No + a)] += x * ev[i];
        L[(No + a) + N * i] += x * ev[No + a];
      }
    for (int64_t j = 0; j < No; ++j)
      for (int64_t p = 0; p < N; ++p) L[p + N * j] += 2.0 * gz[p + N * j];
    // W = -1/2 C L C^T with L made symmetric.
    std::vector<double> w(P, 0.0), cl(NN, 0.0);
    for (int64_t q = 0; q < N; ++q)
      for (int64_t mu = 0; mu < N; ++mu) {
        double v = 0.0;
        for (int64_t p = 0; p < N; ++p) v += c[p * N + mu] * 0.5 * (L[p + N * q] + L[q + N * p]);
        cl[mu + N * q] = v;
      }
    for (int64_t mu = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu) {
        double v = 0.0;
        for (int64_t q = 0; q < N; ++q) v += cl[mu + N * q] * c[q * N + nu];
        w[at(mu, nu)] = -0.5 * v;
      }
    rec_write(W, 0, w.data(), 8 * P);
    for (int64_t k = 0; k < P; ++k) {
      d[k] += dz[k];
      dz[k] = 0.5 * (dz[k] + t[k]);
    }
    rec_write(D, 0, d.data(), 8 * P);
    rec_write("ci_D1nn", 0, dz.data(), 8 * P);
    for (const char* name : {"ci_Fz", "ci_Dz", "ci_Xvo", "ci_Gvo"}) rec_free(name);
  }
}

}  // namespace

void cc_run_ci_n(const char* list, const char* H, const char* D, const char* W, const char* C, const char* e,
                 const double* Enuc, double* E, int32_t K, int32_t Nc, int32_t Noa, int32_t Nob, int32_t N,
                 int32_t NE, int32_t IE, int32_t gradient, int32_t limit, const double* thresholds) {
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
  ten_size_record("ci_Hno", N, Na, 0, 0, 1);
  ten_size_record("ci_Hoo", Na, Na, 0, 0, 1);
  ten_size_record("ci_Rnnno", N, -1, N, Na, 1);
  ten_size_record("ci_Rnnoo", N, N, Na, Na, 1);
  ten_size_record("ci_Rnooo", N, Na, Na, Na, 1);
  ten_size_record("ci_Roooo", Na, Na, Na, Na, 1);

  // Frozen core: its density, its Coulomb and exchange field and energy.
  scf_density_from_orbitals("ci_D0nn", nullptr, C, N, Nc);
  jk_coulomb_exchange_stored(nullptr, "ci_Fnn", "ci_D0nn", list, N);
  double E0 = 0.0;
  if (master) {
    double EF = 0.0, EH = 0.0;
    scf_expectation_values("ci_D0nn", "ci_Fnn", &EF, 0, 1, N);
    scf_expectation_values("ci_D0nn", H, &EH, 0, 1, N);
    scf_record_axpby("ci_Fnn", "ci_Fnn", H, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(P));
    E0 = *Enuc + 2.0 * EH + EF;
    std::printf(" E0=%15.10lf\n", E0);
  }

  // Active one-electron matrix and integrals, one index at a time.
  ten_transform_packed_matrix_index("ci_Hno", "ci_Fnn", C, N, Nc, Na);
  ten_transform_matrix_row_index("ci_Hoo", "ci_Hno", C, N, Nc, Na, Na);
  corr_transform_first_index("ci_Rnnno", list, C, N, Nc, Na);
  ten_transform_packed_pair_index("ci_Rnnoo", "ci_Rnnno", C, N, Nc, Na, Na);
  ten_transform_block_second_index("ci_Rnooo", "ci_Rnnoo", C, N, Nc, Na, Na, Na);
  ten_transform_block_first_index("ci_Roooo", "ci_Rnooo", C, N, Nc, Na, Na, Na, Na);
  ten_pack_integrals_8fold("ci_R", "ci_Roooo", Na);
  ten_pack_lower_triangle("ci_H", "ci_Hoo", Na);

  dci_solve_davidson("ci_H", "ci_R", "ci_Da", "ci_Db", "ci_D", "ci_P", "ci_TI", "ci_EI", &E0, nullptr, Noa, Nob, Na,
                     K, NE, IE, IE, 0, thresholds[1], 1);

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
  ten_transform_matrix_row_index("ci_Yoo", "ci_Yno", C, N, 0, N, N);
  ten_backtransform_matrix_block(W, C, "ci_Yoo", -0.5, 0.0, N, 0, 0, N, N);

  // A truncated level is not stationary in the orbitals: the orbital
  // response of the closed-shell reference (no frozen core) adds its
  // density, its energy-weighted terms and its pair density with the
  // reference in place of the (empty) core terms.
  const bool response = gradient > 0 && Nc == 0 && Noa == Nob && K < Noa + Nob;
  if (response) {
    ci_orbital_response(list, D, W, C, e, N, Noa, limit, thresholds[0]);
  } else {
    if (master) scf_record_axpby("ci_D1nn", "ci_D0nn", D, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(P));
  }
  // The two-particle density over the stored integrals.
  jk_pair_density_restricted(list, "ci_D0nn", "ci_D1nn", N);
  corr_back_transform_first_index("ci_Rnnno", list, C, N, Nc, Na);

  for (int i = 5; i >= 0; --i) rec_free(kNodeRecords[i]);
  if (master)
    for (int i = 12; i >= 0; --i) rec_free(kMasterRecords[i]);
}

}  // namespace kelvane
