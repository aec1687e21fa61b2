#include "xc/functional.h"
#include "relativistic/kohn_sham/dirac_df4.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_test_scf.h"
#include "input/options.h"
#include "runtime/runtime.h"

namespace kelvane {

void dc_run_kohn_sham(const ScfData& data, const FunctionalDescriptor& functional, int32_t four, int32_t level) {
  if (four == 3) {
    const Df4Options o = {2 * data.nbasis, data.na + data.nb, data.iterations[0], data.cutoff[0],
                          data.convergence[0]};
    const Df4Outcome end = dc_df4_scf(o, functional);
    // The last pass of an SCF that missed its threshold is no result: its
    // energy is not that of the equations, and the gradient formula holds
    // at the stationary point only (on a pruned grid rebuilt in every pass
    // the SCF may never settle).
    if (!end.converged)
      run_fatal_stop_printf("\n fitted spinor Kohn-Sham: SCF not converged: the residual is still %.1e above %.1e "
                            "after %d iterations; no energy is reported ($scf iterations=..., or a finer $grid)\n",
                            end.residual, o.conv, o.cap);
    if (level != 1) return;
    dc_df4_gradient(functional, data.cutoff[0]);
    return;
  }
  dc_ks_scf(data, functional);
  if (four == 4) return dc_test_scf(data);
  if (level == 1) dc_ks_gradient(data, functional);
}

}  // namespace kelvane
