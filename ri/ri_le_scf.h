// Hartree-Fock on the pair-local fit (theory names beginning "LE"): the LE
// SCF fits Coulomb and exchange with the pair-local fit alone (Coulomb
// energy d V d / 2, d = sum c D); the LE2 SCF adds the stored three-centre
// integrals in the robust form (Coulomb gamma.d - d V d / 2, exchange
// 2 (fit|exact) - (fit|fit) per orbital pair), whose error is of second
// order in the error of the fit.
//
// Closed shells only: any other reference stops the run with a message
// before any work. Quasi-Newton orbital steps; the pass after convergence
// recomputes energy and Fock matrices and leaves canonical orbitals.
//
// With the gradient flag the drivers leave the gradient densities: "PMM"
// and the coefficient record rewritten with dE/dc(n, n', m) in its own
// layout (and, LE2, the stored-integral values record with dE/d(m|n n')).
// All nodes call together; the master prints.
#pragma once

#include <cstdint>

#include "ri/ri_hf_scf.h"

namespace kelvane {

struct RiLeRecords {
  const char *overlap, *hamiltonian, *pair_index, *pair_values;
  const char *layout, *values;  // stored three-centre integrals (LE2 only)
  const char *metric, *pmm, *ca, *cb, *ea, *eb, *da, *db, *d, *w, *fa, *fb, *fj, *fna, *fnb, *fnn;
  const char *rmna, *rmnb, *qmna, *qmnb, *rmaa, *rmbb, *qmaa, *qmbb, *dmaa, *dmbb, *pmaa, *pmbb;
  const char *dm, *vm, *scf_g, *scf_x, *scf_z;
};

// The records of the fitted-integral dispatcher.
RiLeRecords ri_le_default_records();

// Stops the run with a message unless the reference is a closed shell
// (restricted, na = nb); `method` names the theory.
void ri_le_require_closed_shell(const char* method, int32_t na, int32_t nb, int32_t restricted);

void ri_hf_family_scf(const RiLeRecords& r, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t m,
                      int32_t restricted, double threshold, int32_t iteration_limit, int32_t gradient);
void ri_hf_family_scf_le2(const RiLeRecords& r, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t m,
                          int32_t restricted, double threshold, int32_t iteration_limit, int32_t gradient);

}  // namespace kelvane
