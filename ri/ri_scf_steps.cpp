// Steps shared by the SCF drivers with fitted exchange.
#include "ri/ri_scf_steps.h"

#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_half_transformed.h"
#include "ri/ri_exchange.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_energy.h"
#include "scf/scf_step.h"

namespace kelvane {

// A restricted run writes only vmno_a, even with an open shell. Both spins then share ca, and the
// beta spin is served by the first nb of the na orbitals in that record, so na must not be below
// nb.
void ri_scf_occupied_mno(const RiIntegralSource& s, const char* vmno_a, const char* vmno_b, const char* ca,
                         const char* cb, int32_t na, int32_t nb, int32_t restricted) {
  if (s.layout == nullptr) {
    intd_half_transformed_coulomb_records(vmno_a, ca, s.molecule, s.basis, s.fit_basis, s.owners, s.partners, 0, na,
                                          1, s.relativistic, s.cutoff);
    if (!restricted)
      intd_half_transformed_coulomb_records(vmno_b, cb, s.molecule, s.basis, s.fit_basis, s.owners, s.partners, 0,
                                            nb, 1, s.relativistic, s.cutoff);
  } else {
    ri_transform_mnn_to_mno(vmno_a, s.layout, s.values, ca, 0, na, 1);
    if (!restricted) ri_transform_mnn_to_mno(vmno_b, s.layout, s.values, cb, 0, nb, 1);
  }
}

void ri_scf_exchange_matrices(const char* out_a, const char* out_b, const char* columns_a, const char* columns_b,
                              const char* overlap, const char* ca, const char* cb, const char* vmno_a,
                              const char* vmno_b, const char* metric, const char* second_metric, int32_t n,
                              int32_t na, int32_t nb, int32_t restricted, int32_t full) {
  // Restricted alone is not enough: na = 5, nb = 4 has different exchange matrices for the two
  // spins and goes to the last two branches.
  const bool closed = restricted && na == nb;
  const bool second = !restricted && second_metric != nullptr;
  if (closed) {
    if (full) {
      ri_exchange_matrix(out_a, vmno_a, metric, na, 0);
    } else {
      ri_exchange_mo_columns(columns_a, ca, vmno_a, metric, na, na, 0);
      ri_exchange_from_mo_columns(out_a, overlap, columns_a, ca, n, na);
    }
  } else if (!restricted) {
    if (full) {
      ri_exchange_matrix(out_a, vmno_a, metric, na, 0);
      ri_exchange_matrix(out_b, vmno_b, metric, nb, 0);
      if (second) {
        // The last argument 1 adds to the matrix already there, so the same-spin calls with 0 must
        // come first. The records cross over: alpha orbitals contribute to out_b, beta orbitals to
        // out_a.
        ri_exchange_matrix(out_b, vmno_a, second_metric, na, 1);
        ri_exchange_matrix(out_a, vmno_b, second_metric, nb, 1);
      }
    } else {
      ri_exchange_mo_columns(columns_a, ca, vmno_a, metric, na, na, 0);
      ri_exchange_mo_columns(columns_b, cb, vmno_b, metric, nb, nb, 0);
      if (second) {
        // The first count is the number of columns, the second the orbitals summed over. With na =
        // 5 and nb = 3, columns_b keeps its 3 columns and gains a sum over 5 alpha orbitals.
        ri_exchange_mo_columns(columns_b, cb, vmno_a, second_metric, nb, na, 1);
        ri_exchange_mo_columns(columns_a, ca, vmno_b, second_metric, na, nb, 1);
      }
      // Conversion waits until the cross-spin terms are in the columns; done earlier, the matrices
      // would lack them.
      ri_exchange_from_mo_columns(out_a, overlap, columns_a, ca, n, na);
      ri_exchange_from_mo_columns(out_b, overlap, columns_b, cb, n, nb);
    }
  } else if (full) {
    ri_exchange_matrix_two_sets(out_a, out_b, vmno_a, metric, na, nb, 0);
  } else {
    ri_exchange_mo_columns_two_sets(columns_a, columns_b, ca, vmno_a, metric, na, nb);
    // Both spins are expanded with ca and na here, unlike the unrestricted branch, which uses cb
    // and nb for beta.
    ri_exchange_from_mo_columns(out_a, overlap, columns_a, ca, n, na);
    ri_exchange_from_mo_columns(out_b, overlap, columns_b, ca, n, na);
  }
}

void ri_scf_canonicalize(const char* fa, const char* fb, const char* ca, const char* cb, const char* ea,
                         const char* eb, int32_t n, int32_t na, int32_t nb, int32_t restricted) {
  if (restricted && na == nb) {
    scf_diagonalize_blocks(fa, fa, ca, ea, nullptr, n, na, 0);
  } else if (!restricted) {
    scf_diagonalize_blocks(fa, fa, ca, ea, nullptr, n, na, 0);
    scf_diagonalize_blocks(fb, fb, cb, eb, nullptr, n, nb, 0);
  } else {
    // Three blocks: n = 10, na = 5, nb = 3 gives 3 doubly occupied, 2 open and 5 virtual orbitals.
    // Only ca and ea are passed, as the spins share one set.
    scf_diagonalize_blocks(fa, fb, ca, ea, nullptr, n, nb, na - nb);
  }
}

double ri_scf_quasi_newton_line(const char* scf_g, const char* scf_x, const char* history, const char* fa,
                                const char* fb, const char* ca, const char* cb, double total, double* previous,
                                double step_limit, int32_t* pairs, int32_t it, int32_t n, int32_t na, int32_t nb,
                                int32_t restricted, const char* timer) {
  const bool master = run_state.master != 0;
  const int32_t m = static_cast<int32_t>(scf_rotation_count(n, na, nb, restricted));
  double g = 0;
  scf_orbital_gradient(scf_g, fa, fb, ca, cb, &g, n, 0, n, na, nb, restricted);
  // Only the master's total counts, so the other nodes pass 0.
  scf_share_gradient_or_stop(&g, master ? total : 0.0, it);
  // x goes in as the step limit and comes back as the step size printed below.
  double x = step_limit;
  scf_quasi_newton_step(scf_x, scf_g, history, &x, pairs, m, it > 0);
  const double t = tim_section(timer, 't');
  if (master) {
    // The first iteration prints a change of 0 and does not read *previous, which is updated on
    // the master only.
    std::printf(" %3d%18.10lf%15.10lf%13.8lf%13.8lf%9.1lf\n", it, total, it > 0 ? total - *previous : 0.0, g, x, t);
    std::fflush(stdout);
    *previous = total;
  }
  return g;
}

int32_t ri_scf_rotate_and_decide(const char* scf_x, const char* ca, const char* cb, int32_t n, int32_t na,
                                 int32_t nb, int32_t restricted, double g, double threshold, bool last) {
  // The rotation precedes the decision, so even a converged run makes its last pass with orbitals
  // newer than those g was computed from.
  scf_rotate_orbitals(scf_x, ca, cb, n, 0, n, na, nb, restricted);
  int32_t final_pass = 0;
  if (run_state.master) {
    final_pass = g < threshold;
    if (final_pass) std::printf(" converged!\n");
    // Reaching the iteration limit ends the run without the converged message.
    if (last) final_pass = 1;
  }
  // Other nodes hold 0 until this broadcast; without it they would disagree with the master on the
  // last pass.
  msg_transfer(&final_pass, 1, 1, 0, 'b');
  return final_pass;
}

}  // namespace kelvane
