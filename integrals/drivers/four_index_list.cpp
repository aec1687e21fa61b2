#include "integrals/drivers/four_index_list.h"

#include <cstdio>

#include "integrals/fock/estimates.h"
#include "integrals/fock/magnetic_integrals.h"
#include "integrals/fock/stored_integrals.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

NodeIntegralCounts intd_take_node_counts() {
  const int32_t entries = run_state.nodes + 1;
  int64_t* block = mem_take<int64_t>(2 * static_cast<int64_t>(entries));
  for (int32_t k = 0; k < 2 * entries; ++k) block[k] = 0;
  return {block, block + entries};
}

void intd_print_node_counts(const NodeIntegralCounts& counts) {
  if (!run_state.master) return;
  const int32_t nodes = run_state.nodes;
  if (nodes > 1)
    for (int32_t k = 0; k < nodes; ++k)
      std::printf(" %11lld blocks, %12lld integrals on node %2d\n", static_cast<long long>(counts.blocks[k]),
                  static_cast<long long>(counts.integrals[k]), k);
  std::printf(" %11lld blocks, %12lld integrals total\n", static_cast<long long>(counts.blocks[nodes]),
              static_cast<long long>(counts.integrals[nodes]));
}

void intd_ao_integral_records(const char* molecule, const char* basis, const char* estimates,
                              const char* integrals, const char* magnetic, int32_t mode, int32_t v_typ,
                              int32_t v_alg, double threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int64_t ns = bas->nshell, n = bas->nfunc;
  if (integrals) jk_check_stored_integral_limits(bas);
  NodeIntegralCounts counts = intd_take_node_counts();

  // groups of the balance: shell classes for the class member, else atoms
  // (also for the square record, whose member takes an atom owner table)
  const bool classes = v_alg == 1 && v_typ != 2 && mode == 0;
  int32_t ngroups = bas->natom;
  if (classes) ngroups = bas_shell_class_offsets(nullptr, bas->blocks, bas->natom);
  const int64_t npairs = static_cast<int64_t>(ngroups) * (ngroups + 1) / 2;
  int32_t* owners = mem_take<int32_t>(npairs + ngroups + 1);
  const int32_t* groups = bas->atom_shell_offset;
  if (classes) {
    bas_shell_class_offsets(owners + npairs, bas->blocks, bas->natom);
    groups = owners + npairs;
  }

  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  const int64_t m = ns * (ns + 1) / 2;
  double* est = mem_take(m);
  jk_pair_estimates(bas, est, threshold);
  msg_transfer(est, static_cast<int32_t>(m), 2, 0, 'b');
  jk_balance_pair_blocks(est, bas->shell_function_offset, groups, owners, counts.blocks, counts.integrals,
                         static_cast<int32_t>(ns), ngroups, v_typ != 2 ? 1 : 0, threshold);
  const double emax = vec_max_abs(est, m);
  if (run_state.master) rec_write(estimates, 0, est, 8 * m);
  tim_section("integral estimates", '+');
  tim_section("integral estimates", 'r');

  if (integrals) {
    tim_section("Two-Electron Integrals", '0');
    const double t2 = emax > 0 ? threshold / (8 * emax) : threshold;
    if (v_typ == 2) {
      if (mode != 0) {
        if (run_state.master)
          std::printf("\n relativistic two-electron integrals in the square record (v_typ 2) are not available in "
                      "this build\n");
        run_fatal_stop();
      }
      jk_store_integrals_square(integrals, bas, est, owners, counts.integrals, counts.blocks, threshold, t2);
    } else if (mode >= 2) {
      if (run_state.master)
        std::printf("\n four-component stored two-electron integrals are not available in this build\n");
      run_fatal_stop();
    } else if (mode == 1) {
      jk_store_integrals_scalar_relativistic(integrals, bas, est, owners, counts.integrals, counts.blocks, threshold,
                                             t2);
    } else if (v_alg == 1) {
      jk_store_integrals_classes(integrals, bas, owners, counts.integrals, counts.blocks, threshold, t2);
    } else if (bas->contraction_type != 0) {
      jk_store_integrals_contracted(integrals, bas, owners, counts.integrals, counts.blocks, threshold, t2);
    } else {
      jk_store_integrals_segmented(integrals, bas, est, owners, counts.integrals, counts.blocks, threshold, t2);
    }
    intd_print_node_counts(counts);
    // No stored integral (a basis without functions): no ratio to print.
    if (run_state.master && v_typ != 2 && counts.integrals[run_state.nodes] > 0) {
      const double pairs = static_cast<double>(n * (n + 1) / 2);
      std::printf(" sparsity=%3.1lf\n", (1.0 / static_cast<double>(counts.integrals[run_state.nodes])) * pairs *
                                            (pairs + 1) * 0.5);
    }
    tim_section("Two-Electron Integrals", 'r');
  }

  if (magnetic) {
    tim_section("Magnetic Two-Electron Integrals", '0');
    if (mode != 0 || v_typ == 2) {
      if (run_state.master)
        std::printf("\n magnetic two-electron integrals %s are not available in this build\n",
                    mode != 0 ? "with scalar-relativistic integrals" : "in the square record (v_typ 2)");
      run_fatal_stop();
    }
    NodeIntegralCounts magnetic_counts = intd_take_node_counts();
    jk_store_magnetic_integrals(magnetic, nullptr, bas, magnetic_counts.integrals, magnetic_counts.blocks,
                                threshold);
    intd_print_node_counts(magnetic_counts);
    tim_section("Magnetic Two-Electron Integrals", 'r');
  }
  mem_release(mol);
}

}  // namespace kelvane
