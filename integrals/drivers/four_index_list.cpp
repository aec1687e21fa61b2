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

namespace {

// The shell-pair estimates and the balance of the quartets over the nodes
// (pool blocks taken after the caller's): the groups are shell classes for
// the class member, else atoms (also for the square record, whose member
// takes an atom owner table). The estimates at `threshold`, the quartets
// counted at `block_threshold`.
struct ListPlan {
  NodeIntegralCounts counts;
  int32_t* owners;
  double* estimates;
  int64_t pairs;  // shell pairs of the estimates
};

ListPlan plan_list(const Basis* bas, bool classes, int32_t triangular, double threshold, double block_threshold) {
  const int64_t ns = bas->nshell;
  ListPlan p;
  p.counts = intd_take_node_counts();
  int32_t ngroups = bas->natom;
  if (classes) ngroups = bas_shell_class_offsets(nullptr, bas->blocks, bas->natom);
  const int64_t npairs = static_cast<int64_t>(ngroups) * (ngroups + 1) / 2;
  p.owners = mem_take<int32_t>(npairs + ngroups + 1);
  const int32_t* groups = bas->atom_shell_offset;
  if (classes) {
    bas_shell_class_offsets(p.owners + npairs, bas->blocks, bas->natom);
    groups = p.owners + npairs;
  }
  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  p.pairs = ns * (ns + 1) / 2;
  p.estimates = mem_take(p.pairs);
  jk_pair_estimates(bas, p.estimates, threshold);
  msg_transfer(p.estimates, static_cast<int32_t>(p.pairs), 2, 0, 'b');
  jk_balance_pair_blocks(p.estimates, bas->shell_function_offset, groups, p.owners, p.counts.blocks,
                         p.counts.integrals, static_cast<int32_t>(ns), ngroups, triangular, block_threshold);
  return p;
}

}  // namespace

int64_t intd_predicted_list_bytes(const char* molecule, const char* basis, double threshold,
                                  double block_threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  int64_t bytes = -1;
  if (bas->nshell <= kJkMaxStoredShells && bas->lmax <= kJkMaxAngularMomentum) {
    const ListPlan p = plan_list(bas, false, 1, threshold, block_threshold);
    tim_section("integral estimates", '+');
    const int32_t own = run_state.node;
    bytes = 8 * (p.counts.blocks[own] + p.counts.integrals[own] + bas->nshell + 5);
  }
  mem_release(mol);
  return bytes;
}

namespace {

void store_records(const char* molecule, const char* basis, const char* estimates, const char* integrals,
                   const char* magnetic, int32_t mode, int32_t v_typ, int32_t v_alg, double threshold,
                   double block_threshold, int32_t print) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int64_t n = bas->nfunc;
  if (integrals) jk_check_stored_integral_limits(bas);
  const ListPlan plan =
      plan_list(bas, v_alg == 1 && v_typ != 2 && mode == 0, v_typ != 2 ? 1 : 0, threshold, block_threshold);
  const NodeIntegralCounts counts = plan.counts;
  int32_t* owners = plan.owners;
  double* est = plan.estimates;
  const int64_t m = plan.pairs;
  const double emax = vec_max_abs(est, m);
  if (run_state.master) rec_write(estimates, 0, est, 8 * m);
  tim_section("integral estimates", '+');
  if (print != 0) tim_section("integral estimates", 'r');

  if (integrals) {
    if (print != 0) tim_section("Two-Electron Integrals", '0');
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
      jk_store_integrals_contracted(integrals, bas, owners, counts.integrals, counts.blocks, block_threshold, t2);
    } else {
      jk_store_integrals_segmented(integrals, bas, est, owners, counts.integrals, counts.blocks, threshold, t2,
                                   block_threshold);
    }
    if (print != 0) intd_print_node_counts(counts);
    // No stored integral (a basis without functions): no ratio to print.
    if (print != 0 && run_state.master && v_typ != 2 && counts.integrals[run_state.nodes] > 0) {
      const double pairs = static_cast<double>(n * (n + 1) / 2);
      std::printf(" sparsity=%3.1lf\n", (1.0 / static_cast<double>(counts.integrals[run_state.nodes])) * pairs *
                                            (pairs + 1) * 0.5);
    }
    if (print != 0) tim_section("Two-Electron Integrals", 'r');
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

}  // namespace

void intd_ao_integral_records(const char* molecule, const char* basis, const char* estimates,
                              const char* integrals, const char* magnetic, int32_t mode, int32_t v_typ,
                              int32_t v_alg, double threshold, int32_t print) {
  store_records(molecule, basis, estimates, integrals, magnetic, mode, v_typ, v_alg, threshold, threshold, print);
}

void intd_ao_integral_list(const char* molecule, const char* basis, const char* estimates, const char* integrals,
                           double threshold, double block_threshold, int32_t print) {
  store_records(molecule, basis, estimates, integrals, nullptr, 0, 1, 0, threshold, block_threshold, print);
}

}  // namespace kelvane
