/*
 * Reduces integrals over n basis functions to the m correlated orbitals. Records are sized first,
 * then the core density gives the core field, from which the master forms the constant energy and
 * the effective one-electron operator. In the one- and two-electron chains that follow, each step
 * replaces one index and reads what the step before it wrote, so the order is fixed. Packing the
 * two fully transformed records comes last.
 */
#include "correlation/frozen_core.h"

#include <cstdio>

#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "correlation/transform.h"
#include "integrals/fock/coulomb_exchange.h"
#include "runtime/runtime.h"
#include "scf/post_scf.h"
#include "scf/scf_records.h"

namespace kelvane {

double corr_frozen_core_integrals(const FrozenCoreNames& r, const char* h, const char* list, const char* orbitals,
                                  const double* energy_constant, int32_t n, int32_t nc, int32_t m) {
  const int64_t p = int64_t{n} * (n + 1) / 2;
  ten_size_record(r.hnm, n, m, 0, 0, 1);
  ten_size_record(r.hmm, m, m, 0, 0, 1);
  ten_size_record(r.rnnnm, n, -1, n, m, 1);
  ten_size_record(r.rnnmm, n, n, m, m, 1);
  ten_size_record(r.rnmmm, n, m, m, m, 1);
  ten_size_record(r.rmmmm, m, m, m, m, 1);

  // Frozen core: D, G(D), then F = H + G(D) and E0 = E_const + 2 Tr(D H) + Tr(D G).
  scf_density_from_orbitals(r.density, nullptr, orbitals, n, nc);
  jk_coulomb_exchange_stored(nullptr, r.fock, r.density, list, n);
  double e0 = 0.0;
  if (run_state.master) {
    double eg = 0.0, eh = 0.0;
    // The fock record still holds only G(D) here, so eg is Tr(D G). Adding h in place before this
    // call would count the one-electron energy again.
    scf_expectation_values(r.density, r.fock, &eg, 0, 1, n);
    scf_expectation_values(r.density, h, &eh, 0, 1, n);
    scf_record_axpby(r.fock, r.fock, h, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(p));
    e0 = *energy_constant + 2.0 * eh + eg;
    std::printf(" E0=%15.10lf\n", e0);
    std::fflush(stdout);
  }

  // Starts from H + G(D) rather than h, so the correlated one-electron matrix already carries the
  // core field.
  ten_transform_packed_matrix_index(r.hnm, r.fock, orbitals, n, nc, m);
  ten_transform_matrix_row_index(r.hmm, r.hnm, orbitals, n, nc, m, m);
  corr_transform_first_index(r.rnnnm, list, orbitals, n, nc, m);
  ten_transform_packed_pair_index(r.rnnmm, r.rnnnm, orbitals, n, nc, m, m);
  ten_transform_block_second_index(r.rnmmm, r.rnnmm, orbitals, n, nc, m, m, m);
  ten_transform_block_first_index(r.rmmmm, r.rnmmm, orbitals, n, nc, m, m, m, m);
  ten_pack_lower_triangle(r.one_packed, r.hmm, m);
  ten_pack_integrals_8fold(r.two_packed, r.rmmmm, m);
  return e0;
}

}  // namespace kelvane
