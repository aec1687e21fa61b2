/*
 * Builds the primitive-pair lists of atom pairs, caches them on the pool, and sets up the arrays,
 * density norms and work split of a direct Coulomb-exchange pass. A caller takes the work arrays
 * first, then runs one of the two prepare routines, which fill the norms before direct_owners
 * turns estimates and norms into owners and chunks. The quartet loop then draws its lists through
 * the cache, and the counts are gathered last. The pool is given back in stack order, so lists and
 * caches must be released newest first. The prepare and gather routines exchange messages, so
 * every node has to call them in the same order.
 */
#include "integrals/fock/direct_pair_lists.h"

#include <cmath>
#include <cstdio>

#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

AtomPairLists jk_atom_pair_lists(AtomBasis* const* atom_basis, const double* centres, int32_t A, int32_t B,
                                 double threshold, int32_t derivatives) {
  AtomPairLists p;
  const AtomBasis* bB = atom_basis[B];
  const AtomBasis* bA = atom_basis[A];
  const double* cB = centres + 3 * B;
  const double* cA = centres + 3 * A;
  // the first-derivative lists carry one extra order and seven Hermite
  // sets, the second-derivative lists two and 28
  const int32_t sets = derivatives == 2 ? 28 : derivatives ? 7 : 1;
  eri_function_pair_primitives(&p.table, &p.counts, bB, bA, cB, cA, derivatives == 2 ? 2 : derivatives ? 1 : 0, sets,
                               threshold);
  if (derivatives == 2) eri_function_pair_hermite_deriv2(p.table, bB, bA, cB, cA);
  else if (derivatives) eri_function_pair_hermite_deriv(p.table, bB, bA, cB, cA);
  else eri_function_pair_hermite(p.table, bB, bA, cB, cA);
  // The shell count of B is the row stride with which list(a, b) and count(a, b) index the table.
  p.nb = bB->nshell;
  return p;
}

void jk_release_atom_pair_lists(const AtomPairLists& lists) { mem_release(lists.table); }

int64_t jk_pair_cache_reserve() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes / 2;
}

bool jk_pair_cache_below(int64_t reserve) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes < reserve;
}

void jk_atom_pair_cache_open(AtomPairListCache* cache, int32_t natoms) {
  *cache = AtomPairListCache{};
  const int64_t n = static_cast<int64_t>(natoms) * (natoms + 1) / 2;
  // The extra element keeps the request nonempty for zero atoms. Three atoms give 6 slots, the
  // pair (2, 1) sitting at 2 * 3 / 2 + 1 = 4.
  cache->kept = mem_take<AtomPairLists>(n + 1);
  // A null table marks an empty slot, and the lookup tests just that, so the slots must be cleared
  // before the first request.
  for (int64_t k = 0; k < n; ++k) cache->kept[k] = AtomPairLists{};
  // Measured after the slot array is taken, so half of what is then free is left to the lists.
  cache->reserve = jk_pair_cache_reserve();
}

AtomPairLists jk_atom_pair_cached(AtomPairListCache* cache, AtomBasis* const* atom_basis, const double* centres,
                                  int32_t A, int32_t B, double threshold, int32_t derivatives, bool* temporary) {
  // The list that first pushes the pool below the reserve is still kept; the ones built later are
  // temporaries. As full is not reset during the pass, no kept list can come to lie above a
  // temporary and be lost when that is released.
  return jk_pair_cache_lists(cache->kept[jk_pair_index(A, B)], cache->reserve, &cache->full, temporary,
                             [&] { return jk_atom_pair_lists(atom_basis, centres, A, B, threshold, derivatives); });
}

void jk_atom_pair_cache_release(const AtomPairLists& lists, bool temporary) {
  if (temporary) jk_release_atom_pair_lists(lists);
}

void jk_atom_pair_cache_close(AtomPairListCache* cache) {
  // The kept lists were taken after the slot array, so releasing the array gives them back too. A
  // cache that is already closed has a null array and is left alone.
  if (cache->kept != nullptr) mem_release(cache->kept);
  *cache = AtomPairListCache{};
}

namespace {
void direct_owners(const Basis* basis, const char* estimates, const DirectWork& w, int64_t* blocks,
                   int64_t* integrals, double threshold);
}  // namespace

DirectWork jk_direct_take_work(const Basis* basis) {
  const int32_t ns = basis->nshell, natoms = basis->natom;
  const int64_t npairs = static_cast<int64_t>(ns) * (ns + 1) / 2;
  DirectWork w;
  w.owners = mem_take<int32_t>(static_cast<int64_t>(natoms) * (natoms + 1) / 2);
  // One area holds both packed triangles, the estimates first and the norms behind them.
  w.est = mem_take(2 * npairs);
  w.norms = w.est + npairs;
  // Room for the worst case of one chunk per atom pair: the chunk count, n + 1 starts and n
  // entries of the claim order, 2n + 2 in all. Three atoms have 6 pairs and need 14 entries.
  w.chunks = mem_take<int32_t>(static_cast<int64_t>(natoms) * (natoms + 1) + 2);
  w.chunks[0] = 0;
  w.sizes = mem_take<int32_t>(ns + static_cast<int64_t>(ns) * ns + 1);
  w.offsets = w.sizes + ns;
  jk_shell_pair_offsets(w.offsets, w.sizes, basis->shell_function_offset, ns);
  // the blocks of shells I, J < s, rows first, lie before the block (s, 0)
  w.reach = mem_take<int64_t>(natoms + 1);
  // The offset of block (s, 0), s being the first shell after atom A, is the length of everything
  // before it. For the last atom the index is ns * ns, the one entry beyond the blocks.
  for (int32_t A = 0; A < natoms; ++A)
    w.reach[A] = w.offsets[static_cast<int64_t>(basis->atom_shell_offset[A + 1]) * ns];
  return w;
}

void jk_direct_prepare(const Basis* basis, const char* density_alpha, const char* density_beta,
                       const char* estimates, int32_t nd, const DirectWork& w, double* densities, double* packed,
                       int64_t* blocks, int64_t* integrals, double threshold) {
  const int32_t* offsets = w.offsets;
  double* norms = w.norms;
  const bool master = run_state.master != 0;
  const int32_t ns = basis->nshell;
  const int64_t n = basis->nfunc, m = n * (n + 1) / 2;
  const int64_t npairs = static_cast<int64_t>(ns) * (ns + 1) / 2;
  const int32_t* bounds = basis->shell_function_offset;
  // Cleared once ahead of the loop, because all densities feed the same norm array.
  vec_fill(norms, 0.0, npairs);
  for (int32_t s = 0; s < nd; ++s) {
    // The single packed buffer is reused for each density, so its blocks and norms must be
    // extracted before the next read.
    if (master) rec_read(s == 0 ? density_alpha : density_beta, 0, packed, 8 * m);
    msg_transfer(packed, static_cast<int32_t>(m), 2, 0, 'b');
    jk_shell_block_copy(packed, densities, bounds, offsets, s, nd, 0, 1, ns, kShellBlockPacked, 1);
    jk_shell_pair_density_norms(packed, norms, bounds, ns, 0);
  }
  direct_owners(basis, estimates, w, blocks, integrals, threshold);
}

// Does the work of jk_direct_prepare for matrices already in memory. The packed sets are not
// broadcast here, so each node must hold them on entry.
void jk_direct_prepare_sets(const Basis* basis, const double* packed, int32_t sets, const char* estimates,
                            const DirectWork& work, double* densities, int64_t* blocks, int64_t* integrals,
                            double threshold) {
  const int32_t ns = basis->nshell;
  const int64_t n = basis->nfunc, m = n * (n + 1) / 2;
  const int32_t* bounds = basis->shell_function_offset;
  vec_fill(work.norms, 0.0, static_cast<int64_t>(ns) * (ns + 1) / 2);
  for (int32_t s = 0; s < sets; ++s) {
    double* matrix = const_cast<double*>(packed + s * m);  // read only in this direction
    jk_shell_block_copy(matrix, densities, bounds, work.offsets, s, sets, 0, 1, ns, kShellBlockPacked, 1);
    jk_shell_pair_density_norms(matrix, work.norms, bounds, ns, 0);
  }
  direct_owners(basis, estimates, work, blocks, integrals, threshold);
}

namespace {

// Reads the estimates (master, broadcast) and deals the atom pairs to the
// nodes by their work at the density-weighted threshold.
void direct_owners(const Basis* basis, const char* estimates, const DirectWork& w, int64_t* blocks,
                   int64_t* integrals, double threshold) {
  double* est = w.est;
  const double* norms = w.norms;
  const int32_t ns = basis->nshell;
  const int64_t npairs = static_cast<int64_t>(ns) * (ns + 1) / 2;
  const int32_t* bounds = basis->shell_function_offset;
  if (run_state.master) rec_read(estimates, 0, est, 8 * npairs);
  msg_transfer(est, static_cast<int32_t>(npairs), 2, 0, 'b');

  // The balancing sees estimates only, so the density enters through its largest norm: a threshold
  // of 1e-10 with a largest norm of 100 screens the estimate products at 1e-12.
  const double largest_norm = vec_max_abs(norms, npairs);
  // Zero chunks is the valid empty state when no chunk table is requested below.
  w.chunks[0] = 0;
  jk_balance_pair_blocks(est, bounds, basis->atom_shell_offset, w.owners, blocks, integrals, ns, basis->natom, 1,
                         threshold / largest_norm, jk_direct_claims() ? w.chunks : nullptr);
  // The balancing left its predicted counts here. They are cleared so that the pass can count the
  // quartets it really computes; the predicted total in entry nodes stays until the gathering
  // overwrites it.
  for (int32_t k = 0; k < run_state.nodes; ++k) blocks[k] = integrals[k] = 0;
}

}  // namespace

bool jk_direct_claims() { return run_state.nodes > 1 && !rt_reference_kernels(); }

void jk_direct_claims_out_of_range(const double* values, int64_t count) {
  // The comparison is also false for a NaN, so the search stops there as well. The last value is
  // reported without a test, since the caller already knows that one of them failed.
  int64_t i = 0;
  while (i + 1 < count && std::fabs(values[i]) < kExactPartLimit) ++i;
  std::printf("\n a Coulomb or exchange contribution of %g lies outside the range of the exact sums over the "
              "nodes (finite, magnitude below %g)\n",
              count > 0 ? values[i] : 0.0, kExactPartLimit);
  run_fatal_stop();
}

void jk_direct_gather_counts(int64_t* blocks, int64_t* integrals) {
  const int32_t nodes = run_state.nodes;
  // With every node counting only into its own entry and the others zero, the sum leaves node k's
  // count in entry k and the grand total in entry nodes.
  blocks[nodes] = blocks[run_state.node];
  integrals[nodes] = integrals[run_state.node];
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
}

}  // namespace kelvane
