// Closed-shell Fock iteration with DIIS for the QM model.
#include "qmmodel/occupation_diis.h"

#include <cstdio>

#include "runtime/runtime.h"

namespace kelvane {

void qm_solve_scf_diis(double*, double*, double*, double*, double*, double*, const double*, const double*,
                       const double*, const double*, const int32_t*, int32_t*, int32_t, int32_t, int32_t, int32_t,
                       double, double, double, int32_t, int32_t, int32_t) {
  std::printf("\n QM model: the occupation solver is not available in this build\n");
  run_fatal_stop();
}

}  // namespace kelvane
