#include "correlation/gci/gci_driver.h"

#include "correlation/ci/layout.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_listing.h"
#include "correlation/gci/gci_setup.h"
#include "runtime/runtime.h"

namespace kelvane {

int64_t gci_reference_size(int32_t nf, int32_t na, int32_t nb) { return dci_binomial(nf, na) * dci_binomial(nf, nb); }

void gci_run_general_ci(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                        int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                        int32_t mode, int32_t level, double threshold, double* energies) {
  if (mode != 0)
    run_fatal_stop_printf("\n general CI: the %s solver is not available in this build\n",
                          mode == 1 ? "stored-Hamiltonian" : "internally contracted");
  const GciRun run = gci_prepare_run(h_name, v_name, c_name, energy_constant, nc, no, nf, na, nb, n, nroots, mode,
                                     level);
  const GciSpace& s = run.space;
  tim_section("CI Energy", '0');
  tim_section("CI Energy", '-');
  gci_davidson_direct("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A", s.nt_offset,
                      s.nto_offset, s.classes, s.nclass, run.m, s.wa(), s.wb(), no, nf, nroots, run.E0, threshold);
  tim_section("CI Energy", '+');
  tim_section("CI Energy", 'r');
  if (run_state.master) {
    gci_print_leading_configurations("ci.T", "ci.E", "ci.Ko", s.nto_offset, s.classes, no, nf, na, nb, s.nv,
                                      s.nclass, s.nt(), nroots, 0.01);
    if (energies != nullptr) rec_read("ci.E", 0, energies, 8 * int64_t{nroots});
  }
  gci_release_run(run);
}

}  // namespace kelvane
