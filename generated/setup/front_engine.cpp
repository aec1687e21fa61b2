// From the method dispatcher to a front end of the generated engines, and
// the energy rule after it.
#include <cmath>
#include <cstdio>

#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "runtime/runtime.h"

namespace kelvane {

void gen_declare_records(const char* const* names, const int64_t* doubles, int32_t count) {
  for (int32_t k = 0; k < count; ++k) rec_allocate(names[k], 8 * doubles[k]);
}

void gen_free_records(const char* const* names, int32_t count) {
  for (int32_t k = count - 1; k >= 0; --k) rec_free(names[k]);
}

void gen_run_engine(const GenEngineRequest& q, double escf, double* states) {
  const char* t = q.theory;
  const char* method = t + 2;
  const int32_t N = q.nbasis, Nf = q.ncore, nstates = q.state[2], state = q.state[0];
  // Orbitals and Fock matrices by spin case: one set serves both spins of a
  // restricted SCF, and its Fock matrix as well when Na = Nb.
  const char* cbeta = q.restricted != 0 ? "Ca" : "Cb";
  const char* fbeta = q.restricted != 0 && q.na == q.nb ? "Fa" : "Fb";
  switch (gen_engine_flavour(t)) {
    case 'S':
      gen_run_spin_orbital("Ca", cbeta, "Fa", fbeta, q.integrals, method, N, Nf, q.na - Nf, q.nb - Nf, nstates,
                           state, states);
      break;
    case 'U':
      gen_run_unrestricted("Ca", cbeta, "Fa", fbeta, q.integrals, method, N, Nf, q.na - Nf, q.nb - Nf, nstates,
                           state, states);
      break;
    default:
      gen_run_restricted("Ca", "ea", "S", "Fa", q.integrals, rec_exists("Sxyz") ? "Sxyz" : nullptr, "FJ", method,
                         states, q.natoms, N, Nf, q.na - Nf, nstates, state);
      break;
  }

  gen_apply_energy_rule(t, nstates, escf, states);
}

void gen_apply_energy_rule(const char* theory, int32_t nstates, double escf, double* states) {
  if (gen_engine_row_kind(theory, nstates) == GenRowKind::kAnalysis) {
    std::printf(" theory %s: printed results only, no energy is stored\n", theory);
    run_finish_early();
  }
  const double cell = states[0];
  if (!std::isfinite(cell))
    run_fatal_stop_printf("\n theory %s: the method left no finite correlation energy (%g); nothing is stored\n",
                          theory, cell);
  states[0] = escf + cell;
  if (run_state.master) {
    rec_write("Energy", 0, &states[0], sizeof(double));
    rec_write("Ec", 0, &cell, sizeof(double));
  }
}

}  // namespace kelvane
