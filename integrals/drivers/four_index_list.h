// The stored four-index integral list "VNNNN" (AoIntegralList, one record per
// node; layout in integrals/fock/stored_integrals.h) with its shell-pair
// estimates, and the per-node counts that the storing drivers fill.
#pragma once

#include <cstdint>

namespace kelvane {

// NodeIntegralCounts: one pool block of 2 (nodes + 1) int64, zeroed: the
// integral counts (entry k node k, entry nodes the total), then the block
// counts in the same form.
struct NodeIntegralCounts {
  int64_t* integrals;
  int64_t* blocks;
};
// Takes the block from the pool (release with mem_release(counts.integrals)).
NodeIntegralCounts intd_take_node_counts();
// Master: " %11lld blocks, %12lld integrals on node %2d\n" per node (more
// than one node only), then " %11lld blocks, %12lld integrals total\n".
void intd_print_node_counts(const NodeIntegralCounts& counts);

// Collective. Computes the shell-pair estimates (written by the master to
// `estimates`), balances the quartets over the nodes and, with an integral
// record name, stores each node's share and prints the counts and the
// sparsity. mode: relativistic level (0 only; the scalar-relativistic
// members are not available); v_typ 2 selects the square record; v_alg 1
// the shell-class member. A magnetic record stops the run (not available).
// print 0: nothing printed.
void intd_ao_integral_records(const char* molecule, const char* basis, const char* estimates,
                              const char* integrals, const char* magnetic, int32_t mode, int32_t v_typ,
                              int32_t v_alg, double threshold, int32_t print = 1);
// Collective: the triangular list by atoms (mode 0, v_typ 1, v_alg 0) with
// the estimates and the primitives screened at `threshold` and the quartet
// blocks at `block_threshold` (no larger): a list that holds blocks below
// the integral threshold, formed as those above it are.
void intd_ao_integral_list(const char* molecule, const char* basis, const char* estimates, const char* integrals,
                           double threshold, double block_threshold, int32_t print = 1);
// Collective: the bytes this node's triangular list by atoms (mode 0,
// v_typ 1, v_alg 0) at `threshold` (blocks at `block_threshold`) is
// declared with, from the estimates' predicted counts; -1 where the basis
// exceeds the record's limits.
int64_t intd_predicted_list_bytes(const char* molecule, const char* basis, double threshold,
                                  double block_threshold);
inline int64_t intd_predicted_list_bytes(const char* molecule, const char* basis, double threshold) {
  return intd_predicted_list_bytes(molecule, basis, threshold, threshold);
}
// The same operation under the name the SCF documentation uses.
inline void intd_two_electron_setup(const char* molecule, const char* basis, const char* estimates,
                                    const char* integrals, const char* magnetic, int32_t mode, int32_t v_typ,
                                    int32_t v_alg, double threshold) {
  intd_ao_integral_records(molecule, basis, estimates, integrals, magnetic, mode, v_typ, v_alg, threshold);
}

}  // namespace kelvane
