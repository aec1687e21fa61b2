// The determinant CI truncated at an excitation level, CI(n), over every
// orbital but the frozen core of a restricted reference: the active
// Hamiltonian, the Davidson solve of the lowest states, and the densities of
// one state carried back to the basis functions for the gradient.
#include <cstdio>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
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

}  // namespace

void cc_run_ci_n(const char* list, const char* H, const char* D, const char* W, const char* C, const char* /*unused*/,
                 const double* Enuc, double* E, int32_t K, int32_t Nc, int32_t Noa, int32_t Nob, int32_t N,
                 int32_t NE, int32_t IE, int32_t /*unused*/, int32_t /*unused*/, const double* thresholds) {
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

  // The two-particle density over the stored integrals.
  if (master) scf_record_axpby("ci_D1nn", "ci_D0nn", D, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(P));
  jk_pair_density_restricted(list, "ci_D0nn", "ci_D1nn", N);
  corr_back_transform_first_index("ci_Rnnno", list, C, N, Nc, Na);

  for (int i = 5; i >= 0; --i) rec_free(kNodeRecords[i]);
  if (master)
    for (int i = 12; i >= 0; --i) rec_free(kMasterRecords[i]);
}

}  // namespace kelvane
