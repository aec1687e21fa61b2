/*
 * Runs a general CI from integral records to printed configurations and energies. A preparation
 * step yields the configuration space and the energy offset, `mode` then selects one of three
 * solvers, and all of them leave vectors in "ci.T" and energies in "ci.E" for the shared reporting
 * at the end. The stages communicate through named records, so their order matters.
 */
#include "correlation/gci/gci_driver.h"

#include <cstdio>

#include "correlation/ci/layout.h"
#include "correlation/gci/gci_ci_matrix.h"
#include "correlation/gci/gci_contracted.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_listing.h"
#include "correlation/gci/gci_setup.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

// Independent choices of na and nb among nf multiply: nf = 4 with na = nb = 2 gives 6 * 6 = 36.
int64_t gci_reference_size(int32_t nf, int32_t na, int32_t nb) { return dci_binomial(nf, na) * dci_binomial(nf, nb); }

// Mode 1 lists the matrix elements first and iterates on the listing, mode -1 uses the contracted
// solver, and any other value takes the direct one.
void gci_run_general_ci(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                        int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                        int32_t mode, int32_t level, double threshold, double* energies) {
  const GciRun run = gci_prepare_run(h_name, v_name, c_name, energy_constant, nc, no, nf, na, nb, n, nroots, mode,
                                     level);
  // A reference into `run`, which therefore has to outlive every use of s.
  const GciSpace& s = run.space;
  if (mode == 1) {
    tim_section("CI Matrix", '0');
    tim_section("CI Matrix", '-');
    gci_build_ci_matrix("ci.HI", "ci.Fm", "ci.Rmm", "ci.Kn", "ci.Ko", s.nt_offset, s.nto_offset, s.classes, run.m,
                        s.wa(), s.wb(), s.nv, s.nclass);
    // The listing record opens with the node's own entry count, so the total NH is a sum over the
    // nodes.
    int64_t nh = 0;
    rec_read("ci.HI", 0, &nh, 8);
    msg_transfer(&nh, 1, 3, 0, '+');
    if (run_state.master) {
      std::printf(" NH=%lld\n", static_cast<long long>(nh));
      std::fflush(stdout);
    }
    tim_section("CI Matrix", '+');
    tim_section("CI Matrix", 'r');
  }
  tim_section("CI Energy", '0');
  tim_section("CI Energy", '-');
  if (mode == -1)
    gci_solve_contracted("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", s.nto_offset,
                         s.classes, run.m, s.wa(), s.wb(), no, nf, s.nclass, nroots, run.E0, threshold);
  else if (mode == 1)
    gci_davidson_stored("ci.HI", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.A", run.E0, nroots, s.nt(), s.nt_offset[1],
                        threshold);
  else
    gci_davidson_direct("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A", s.nt_offset,
                        s.nto_offset, s.classes, s.nclass, run.m, s.wa(), s.wb(), no, nf, nroots, run.E0, threshold);
  tim_section("CI Energy", '+');
  tim_section("CI Energy", 'r');
  if (run_state.master) {
    if (mode == 1) {
      // The leading configurations from the full list.
      const int64_t NT = s.nt(), w = s.wa() + s.wb();
      int32_t* kn = mem_take<int32_t>(NT * w + 1);
      rec_read("ci.Kn", 0, kn, 4 * NT * w);
      // Coefficients come first, nroots rows of NT, followed by the nroots energies, which
      // explains NT + 1 per root.
      double* t = mem_take<double>(int64_t{nroots} * (NT + 1));
      rec_read("ci.T", 0, t, 8 * nroots * NT);
      rec_read("ci.E", 0, t + nroots * NT, 8 * int64_t{nroots});
      gci_print_leading_configurations_full(t, t + nroots * NT, kn, s.nt_offset, no, nf, na, nb, s.nv, s.nclass,
                                            nroots, 0.01);
      vec_print_magnitude_histogram(t, static_cast<int32_t>(NT), nroots);
      mem_release(t);
      mem_release(kn);
    } else {
      gci_print_leading_configurations("ci.T", "ci.E", "ci.Ko", s.nto_offset, s.classes, no, nf, na, nb, s.nv,
                                        s.nclass, s.nt(), nroots, 0.01);
    }
    // Only the master fills `energies`, and a null pointer skips it; other nodes keep what their
    // array held.
    if (energies != nullptr) rec_read("ci.E", 0, energies, 8 * int64_t{nroots});
  }
  // Freed on every node, since each has its own part of the listing.
  if (mode == 1) rec_free("ci.HI");
  gci_release_run(run);
}

}  // namespace kelvane
