// CISPT2 driver: the active-space transformation over every orbital above
// the frozen core, handed to the determinant CI engine.
#include "correlation/casscf/cispt2.h"

#include "correlation/active_space.h"
#include "correlation/ci/dci_cispt2.h"
#include "correlation/transform.h"
#include "runtime/runtime.h"

namespace kelvane {

void corr_cispt2(const char* hamiltonian, const char* integrals, const char* orbitals,
                 const double* nuclear_repulsion, int32_t Nc, int32_t Na, int32_t Nb, int32_t n, int32_t nstates) {
  const int32_t m = n - Nc;
  const int64_t N = n, d = N * (N + 1) / 2, P = int64_t{m} * (m + 1) / 2;
  if (run_state.master) {
    rec_allocate("mc.Dc", 8 * d);
    rec_allocate("mc.Fc", 8 * d);
    rec_allocate("mc.Hm", 8 * P);
    rec_allocate("mc.Rmm", 8 * (P * (P + 1) / 2));
  }
  double energy = *nuclear_repulsion;
  corr_active_core_hamiltonian("mc.Hm", "mc.Fc", "mc.Dc", orbitals, hamiltonian, integrals, &energy, n, Nc, m);
  // The (nm|nm) half of the second step is not needed here.
  corr_transform_first_index("Rnnnm", integrals, orbitals, n, Nc, m);
  corr_transform_second_index(nullptr, "Rnnmm", "Rnnnm", orbitals, n, Nc, m);
  corr_transform_third_index("Rnmmm", "Rnnmm", orbitals, n, Nc, m);
  corr_transform_fourth_index("Rmmmm", "Rnmmm", orbitals, n, Nc, m);
  corr_gather_active_integrals("mc.Rmm", "Rmmmm", m);
  dci_cispt2("mc.Hm", "mc.Rmm", &energy, Na, Nb, m, nstates);
  for (const char* name : {"Rmmmm", "Rnmmm", "Rnnmm", "Rnnnm"}) rec_free(name);
  if (run_state.master)
    for (const char* name : {"mc.Rmm", "mc.Hm", "mc.Fc", "mc.Dc"}) rec_free(name);
}

}  // namespace kelvane
