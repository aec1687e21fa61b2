/*
 * Prepares the records that a fitted Coulomb calculation starts from, in one collective call. The
 * shell-pair bounds come first, because the partition of the atom pairs turns them into the row
 * owners and partner lists that the pair-local fit and the three-centre stores then take. The
 * count arrays are handed from the partition to the stores and printed after each store. All work
 * arrays are taken after the molecule, so one release at the end clears them.
 */
#include "integrals/drivers/fit_coulomb_setup.h"

#include <cstdio>

#include "integrals/drivers/atom_pairs.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/fit_nuclear.h"
#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/fock/estimates.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

void intd_print_sparsity(int64_t stored, int64_t nfit, int64_t nbf) {
  if (!run_state.master || stored <= 0) return;
  // Forming the product in double keeps nfit nbf^2 clear of 64-bit integer limits. With 2000
  // stored, nfit 100 and nbf 20, the line shows 100 * 400 / 2000 = 20.0.
  std::printf(" sparsity=%3.1lf\n", (1.0 / static_cast<double>(stored)) * static_cast<double>(nfit) *
                                        static_cast<double>(nbf) * static_cast<double>(nbf));
}

void intd_coulomb_fit_setup(const char* molecule, const char* basis, const char* fit_basis, const char* bounds,
                            const char* owners, const char* partners, const char* shell_offsets,
                            const char* potential, const char* pair_index, const char* pair_values,
                            const char* stored_index, const char* stored_values, const char* magnetic_index,
                            const char* magnetic_values, int32_t relativistic, int32_t variant, double threshold,
                            double second_threshold) {
  // refused before anything is computed: nothing of the set-up is lost
  if (magnetic_values && relativistic != 0) {
    if (run_state.master)
      std::printf("\n magnetic three-centre integrals are available for the non-relativistic Hamiltonian only\n");
    run_fatal_stop();
  }
  // The molecule has to be the first allocation, since its release at the end is what frees the
  // bases, counts and lists; an array taken before it would stay behind.
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int32_t ns1 = bas->nshell, atoms = mol->natom;
  const int64_t nbf = bas->nfunc, nfit = fit->nfunc;
  if (shell_offsets) rec_write(shell_offsets, 0, fit->shell_function_offset, 4 * (int64_t{fit->nshell} + 1));
  NodeIntegralCounts counts = intd_take_node_counts();
  // One block holds the atoms x atoms partner lists followed by the owners: for 3 atoms 12
  // integers, partners in 0 to 8 and owners in 9 to 11.
  int32_t* lists = mem_take<int32_t>(int64_t{atoms} * (atoms + 1));
  int32_t* owner = lists + int64_t{atoms} * atoms;

  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  const int64_t packed = int64_t{ns1} * (ns1 + 1) / 2;
  // Only the master holds the packed triangle (4 shells give 10 doubles). The other nodes pass
  // null but make the same two calls below.
  double* q = run_state.master ? mem_take(packed) : nullptr;
  jk_pair_estimates(bas, q, threshold);
  intd_partition_atom_pairs(q, bas->shell_function_offset, bas->atom_shell_offset, lists, owner, counts.blocks,
                            counts.integrals, ns1, atoms, threshold);
  if (run_state.master) {
    rec_write(bounds, 0, q, 8 * packed);
    rec_write(owners, 0, owner, 4 * int64_t{atoms});
    rec_write(partners, 0, lists, 4 * int64_t{atoms} * atoms);
    mem_release(q);
  }
  tim_section("integral estimates", '+');
  tim_section("integral estimates", 'r');

  if (potential) {
    double* v = run_state.master ? mem_take(nfit) : nullptr;
    intd_fit_nuclear_potential(mol, fit, v);
    if (run_state.master) {
      rec_write(potential, 0, v, 8 * nfit);
      mem_release(v);
    }
  }
  if (pair_values) {
    tim_section("Two-Center Fit", '0');
    intd_pair_local_fit(pair_values, pair_index, bas, fit, owner, lists, 3, relativistic, threshold,
                        second_threshold);
    tim_section("Two-Center Fit", 'r');
  }
  if (stored_values) {
    tim_section("Coulomb-type Integrals", '0');
    (variant ? intd_three_centre_store_direct : intd_three_centre_store)(stored_values, stored_index, bas, fit,
                                                                          owner, lists, counts.integrals,
                                                                          counts.blocks, relativistic, threshold);
    // Print before the magnetic stage, which zeroes and refills the same count arrays.
    intd_print_node_counts(counts);
    intd_print_sparsity(counts.integrals[run_state.nodes], nfit, nbf);
    tim_section("Coulomb-type Integrals", 'r');
  }
  if (magnetic_values) {
    // the rows of the plain store: the fitted readers pair the two stores
    // local shell by local shell
    tim_section("Coulomb-type Integrals", '0');
    // The null skips writing the bounds a second time, and passing owner replaces the row division
    // this store would otherwise work out for itself.
    intd_magnetic_three_centre_store(magnetic_values, magnetic_index, nullptr, bas, fit, counts.integrals,
                                     counts.blocks, threshold, owner);
    intd_print_node_counts(counts);
    tim_section("Coulomb-type Integrals", 'r');
  }
  mem_release(mol);  // and everything taken after it
}

}  // namespace kelvane
