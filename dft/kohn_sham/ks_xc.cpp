// The grid side of the fitted-density Kohn-Sham codes. A descriptor without
// exchange and correlation terms integrates nothing: zero energies and
// potentials, the grid left as it is. The grid integration of fitted
// densities is not part of this build yet: every other call stops.
#include "dft/kohn_sham/ks_xc.h"

#include <cstdio>

#include "dft/functional.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

[[noreturn]] void unavailable() {
  if (run_state.master)
    std::printf("\n theory DFT: the exchange-correlation integration of fitted densities is not available in "
                "this build\n");
  run_fatal_stop();
}

}  // namespace

bool ks_xc_is_empty(const FunctionalDescriptor& f) { return f.exchange_kind == 0 && f.correlation_kind == 0; }

void ks_grid_adapt(const Molecule*, Basis*, Grid*, const double*, const double*, const double*,
                   const FunctionalDescriptor& functional, int32_t, int32_t) {
  if (!ks_xc_is_empty(functional)) unavailable();
}
void ks_grid_weights(const Molecule*, Basis*, Grid*, double* weights, const double*, int32_t) {
  (void)weights;
}
void ks_xc_energy_potential(const Molecule*, Basis* fit, Grid*, const double*, const double*, const double*,
                            double* wa, double* wb, double* ex, double* ec, const FunctionalDescriptor& functional,
                            int32_t, int32_t) {
  if (!ks_xc_is_empty(functional)) unavailable();
  if (!run_state.master) return;
  vec_fill(wa, 0.0, fit->nfunc);
  vec_fill(wb, 0.0, fit->nfunc);
  *ex = *ec = 0.0;
}
void ks_xc_gradient(const Molecule*, Basis*, Grid*, const double*, const double*, const double*, double*,
                    const FunctionalDescriptor& functional, int32_t) {
  if (!ks_xc_is_empty(functional)) unavailable();
}

}  // namespace kelvane
