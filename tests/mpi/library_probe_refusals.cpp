// Refusals on several nodes: every node makes the same call, which stops
// the run with a message. The run must end (no node left waiting), with
// the message in the master's output and only there.
#include <cstdio>
#include <cstring>
#include <vector>

#include "correlation/incore/incore.h"
#include "grid/grid_record.h"
#include "grid/tests/xc_fitted_test_support.h"
#include "grid/xc_dm.h"
#include "grid/xc_fitted.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

// All cases share this setup, and each branch makes one call that is expected not to return. If it
// does return, or if no branch matches the name, control reaches the message at the end.
void run_refusal(const char* name) {
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  Grid* g = fitted_test::make_grid(s.mol, 4, 26, 26, -1);
  // The sizes follow the loaded system: one value per fitting function, one packed triangle, one
  // weight per grid point.
  std::vector<double> fit_vector(s.nfit, 0.1), matrix(s.packed, 0.01), weights(g->npoints[0], 0.1);
  std::vector<double> out(s.nfit * s.nfit), out_beta(s.packed);
  FunctionalDescriptor vgga = functional("VGGA");
  double ex, ec;
  if (std::strcmp(name, "fitted_vgga") == 0) {
    grid_xc_energy_potential_fitted(s.mol, s.fit, g, weights.data(), fit_vector.data(), fit_vector.data(), out.data(),
                                    out_beta.data(), &ex, &ec, &vgga, 1, 1, 1);
  } else if (std::strcmp(name, "fitted_spin_block") == 0) {
    // PBE here, not the VGGA descriptor of the neighbouring cases, so that the functional's type
    // is not what distinguishes this case.
    const FunctionalDescriptor pbe = functional("PBE");
    grid_xc_kernel_matrix_fitted(s.mol, s.fit, g, fit_vector.data(), fit_vector.data(), fit_vector.data(), out.data(),
                                 &pbe, 2, 0);
  } else if (std::strcmp(name, "dm_vgga") == 0) {
    // The extents are set before the grid code works on the orbital basis; the fitted cases above
    // use s.fit instead.
    bas_compute_extents(s.bas, 1e-14);
    grid_xc_energy_matrix(&ex, &ec, out.data(), out_beta.data(), matrix.data(), matrix.data(), s.bas, g, weights.data(),
                          &vgga, 1, 1);
  } else if (std::strcmp(name, "dm_adaptive") == 0) {
    bas_compute_extents(s.bas, 1e-14);
    FunctionalDescriptor f = functional("PBE");
    // Overwrites the type found for PBE, so the descriptor no longer matches its name. This and
    // use43 must be set before the construction reads them.
    f.functional_type = 2;
    g->use43 = 0;
    grid_construct_adaptive(s.bas, g, matrix.data(), matrix.data(), &f, 1, 1);
  } else if (std::strcmp(name, "magnetic") == 0) {
    // Names the magnetic three-centre pair but passes null for the plain pair, whereas
    // run_magnetic names both.
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, "IhMNN", "VhMNN", 1, 0, 1e-10, 0.0);
  } else if (std::strcmp(name, "incore") == 0) {
    icci_run_methods();
  }
  if (run_state.master) std::printf(" refusal '%s' did not stop the run\n", name);
  mem_release(s.mol);
}

}  // namespace kelvane::library_probe
