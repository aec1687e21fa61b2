// Coulomb matrices of arbitrary densities through the integral-direct build
// or a stored integral list.
#include "properties/coulomb_matrix.h"

#include "integrals/drivers/four_index_list.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/estimates.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Gets Coulomb matrices out of the Fock-build routines by way of named scratch records: the master
// writes half the density, all nodes run the build, and the master reads J back and frees the
// records. One routine repeats this for a series of densities with the direct build; the other
// handles one density and has an integral list stored first. D and J are touched on the master
// alone, but every node has to make the build calls.
void prop_coulomb_matrix(double* J, const double* D, const char* molecule, const char* basis, int32_t nsets,
                         double threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2;
  const int64_t npairs = static_cast<int64_t>(bas->nshell) * (bas->nshell + 1) / 2;
  const int32_t nodes = run_state.nodes;
  double* est = mem_take<double>(npairs + m + 1);
  double* half = est + npairs;
  int64_t* counts = mem_take<int64_t>(2 * (nodes + 1));
  // The estimates depend on the basis and not on the density, so one record of them serves all
  // nsets builds.
  jk_pair_estimates(bas, est, threshold);
  // The closed-shell build returns J of twice the density it reads.
  if (run_state.master) rec_write("prop_cq", 0, est, 8 * npairs);
  for (int32_t s = 0; s < nsets; ++s) {
    if (run_state.master) {
      vec_copy(half, D + s * m, m);
      // J is linear in D: an element 2.0 goes in as 1.0 and the build gives back the J of 2.0. The
      // halving works on a copy, so the caller's D keeps its values.
      vec_scale(half, 0.5, m);
      rec_write("prop_cd", 0, half, 8 * m);
    }
    jk_direct_coulomb_exchange(molecule, basis, "prop_cd", nullptr, "prop_cj", "prop_ck", nullptr, "prop_cq", counts,
                               counts + nodes + 1, 1, threshold);
    if (run_state.master) {
      rec_read("prop_cj", 0, J + s * m, 8 * m);
      rec_free("prop_ck");
      rec_free("prop_cj");
      rec_free("prop_cd");
    }
  }
  if (run_state.master) rec_free("prop_cq");
  mem_release(mol);
}

void prop_coulomb_matrix_stored(double* J, const double* D, const char* molecule, const char* basis, int32_t mode,
                                double threshold) {
  intd_ao_integral_records(molecule, basis, "prop_sq", "prop_sv", nullptr, mode, 1, 0, threshold);
  int32_t n = 0;
  double* half = nullptr;
  if (run_state.master) {
    Molecule* mol = mol_read(0, molecule);
    n = bas_read(0, basis, mol)->nfunc;
    mem_release(mol);
  }
  // Until here n is set on the master alone; the build below takes it on every node, so the
  // broadcast must come first.
  msg_transfer(&n, 1, 1, 0, 'b');
  const int64_t m = int64_t{n} * (n + 1) / 2;
  // the closed-shell build returns 2 J of the density it reads
  if (run_state.master) {
    half = mem_take<double>(m + 1);
    vec_copy(half, D, m);
    vec_scale(half, 0.5, m);
    rec_write("prop_sd", 0, half, 8 * m);
  }
  jk_coulomb_exchange_stored("prop_sj", "prop_sk", "prop_sd", "prop_sv", n);
  if (run_state.master) {
    rec_read("prop_sj", 0, J, 8 * m);
    mem_release(half);
    rec_free("prop_sk");
    rec_free("prop_sj");
    rec_free("prop_sd");
  }
  rec_free("prop_sv");
  if (run_state.master) rec_free("prop_sq");
}

}  // namespace kelvane
