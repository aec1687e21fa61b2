// The integral-direct Coulomb and exchange build of a water dimer on several
// nodes, closed and open shell. In the default arithmetic the nodes claim
// the atom pairs at run time and add the results in exact sums: every
// multi-node run gives the same bits whichever node took which pair (blocks
// of negative tolerance), and the one-node run, which sums in one pass, the
// same values to rounding. In the reference arithmetic the pairs are the
// static owners' and the sums agree to rounding only.
#include <string>
#include <vector>

#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/estimates.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

void run_direct_claims() {
  ProbeSystem s;
  s.load(water_dimer(), kContractedLibrary, "dc_");
  const int64_t m = s.packed;
  const double threshold = 1e-12;
  const double tolerance = rt_reference_kernels() ? kSumTolerance : -kSumTolerance;
  const int64_t npairs = static_cast<int64_t>(s.bas->nshell) * (s.bas->nshell + 1) / 2;
  std::vector<double> est(static_cast<size_t>(npairs), 0.0);
  jk_pair_estimates(s.bas, est.data(), threshold);
  const std::vector<double> Da = held_by_master(shared_vector(m, 91)), Db = held_by_master(shared_vector(m, 92));
  if (run_state.master) {
    rec_write("dc_Q", 0, est.data(), 8 * npairs);
    rec_write("dc_Da", 0, Da.data(), 8 * m);
    rec_write("dc_Db", 0, Db.data(), 8 * m);
  }
  std::vector<int64_t> counts(2 * (run_state.nodes + 1), 0);
  for (int32_t closed = 1; closed >= 0; --closed) {
    jk_direct_coulomb_exchange("dc_Molecule", "dc_Basis", "dc_Da", "dc_Db", "dc_J", "dc_Ka", "dc_Kb", "dc_Q",
                               counts.data(), counts.data() + run_state.nodes + 1, closed, threshold);
    const std::string tag = closed ? "direct.closed." : "direct.open.";
    emit(tag + "J", master_record("dc_J", m), tolerance);
    emit(tag + "Ka", master_record("dc_Ka", m), tolerance);
    if (!closed) emit(tag + "Kb", master_record("dc_Kb", m), tolerance);
    // the quartets computed over all nodes: the same whoever computed them
    emit_integers(tag + "quartets", &counts[run_state.nodes], 1);
    if (run_state.master) {
      if (!closed) rec_free("dc_Kb");
      rec_free("dc_Ka");
      rec_free("dc_J");
    }
  }
  if (run_state.master)
    for (const char* name : {"dc_Db", "dc_Da", "dc_Q"}) rec_free(name);
}

}  // namespace kelvane::library_probe
