// Integral-direct Coulomb and exchange build: atom-pair loops over the
// shell quartets with density-weighted screening.
#include "integrals/fock/direct_coulomb_exchange.h"

#include <cmath>
#include <cstdio>

#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

void jk_shell_pair_density_norms(const double* matrix, double* norms, const int32_t* bounds, int32_t nshells,
                                 int32_t dense) {
  const int64_t n = nshells > 0 ? bounds[nshells] : 0;
  for (int32_t I = 0; I < nshells; ++I)
    for (int32_t J = 0; J <= I; ++J) {
      double sum = 0;
      for (int64_t k = bounds[I]; k < bounds[I + 1]; ++k) {
        const int64_t last = I == J && !dense ? k + 1 : bounds[J + 1];
        for (int64_t l = bounds[J]; l < last; ++l)
          sum += dense ? std::fabs(matrix[k * n + l]) + std::fabs(matrix[l * n + k])
                       : std::fabs(matrix[jk_pair_index(k, l)]);
      }
      norms[jk_pair_index(I, J)] += sum;
    }
}

namespace {

// The build with nd = S density sets known at compile time (the set strides
// of the six blocks' pointers are constants).
// The quartets are screened by their estimates times `weight` of the
// norms they meet.
template <int S, class Weight>
void direct_blocks(AtomBasis* const* atom_basis, const double* centres, double* accumulators,
                   const double* densities, const double* estimates, const double* norms, const int32_t* sizes,
                   const int32_t* offsets, const int32_t* first_shell, const int32_t* owners, int64_t* blocks,
                   int64_t* integrals, int32_t natoms, int32_t nshells, double threshold,
                   const ClaimedChunks* claimed, const Weight& weight) {
  const int32_t own = run_state.node;
  const int64_t ns = nshells;
  const int64_t npairs = ns * (ns + 1) / 2;
  constexpr int64_t Sd = S, Sa = S + 1;  // closed shell 1 and 2, open shell 2 and 3
  const double E = vec_max_abs(estimates, npairs);
  const double N = vec_max_abs(norms, npairs);
  const double pair_threshold = threshold / (8 * E * N);
  // a quartet of weight 1 has a != b, c != d and (a b) != (c d): its block
  // takes the shape kernel straight away where there is one
  const JkBlockKernel* kernels = jk_block_kernels_jk(S);
  // the member quartets of a group quartet share their sizes: the kernel is
  // looked up again only when the sizes change
  uint32_t kernel_sizes = 0;
  JkBlockKernel kernel = nullptr;
  // (inlined into the loop: the call and its frame cost as much as the
  // kernel of the smallest blocks)
  const auto contract = [&](const DirectQuartet& q, const double* block, int64_t row)
                            __attribute__((always_inline)) {
    const int32_t sa = q.sa, sb = q.sb, sc = q.sc, sd = q.sd;
    // the block is (a b | c d) with d fastest, its (a b) rows `row`
    // apart: the stored block order with K = a, L = b, I = c, J = d,
    // taken times the quartet's factor by the kernels
    // the pairs (c d), (a b), (b d), (b c), (a d), (a c) from the rows of a, b, c
    const int32_t *oa = offsets + sa * ns, *ob = offsets + sb * ns, *oc = offsets + sc * ns;
    const int64_t cd = oc[sd], ab = oa[sb], bd = ob[sd], bc = ob[sc], ad = oa[sd], ac = oa[sc];
    const double* const dens[6] = {densities + Sd * cd, densities + Sd * ab, densities + Sd * bd,
                                   densities + Sd * bc, densities + Sd * ad, densities + Sd * ac};
    double* const acc[6] = {accumulators + Sa * cd, accumulators + Sa * ab, accumulators + Sa * bd,
                            accumulators + Sa * bc, accumulators + Sa * ad, accumulators + Sa * ac};
    if (q.factor == 1.0) {
      // one byte per size (a shell has at most 55 functions)
      const uint32_t sizes_now = static_cast<uint32_t>(q.size_a) | static_cast<uint32_t>(q.size_b) << 8 |
                                 static_cast<uint32_t>(q.size_c) << 16 | static_cast<uint32_t>(q.size_d) << 24;
      if (sizes_now != kernel_sizes) {
        kernel_sizes = sizes_now;
        kernel = kernels[jk_block_shape(q.size_a, q.size_b, q.size_c, q.size_d)];
      }
      if (kernel) {
        kernel(reinterpret_cast<const unsigned char*>(block), dens, acc, q.size_b, q.size_a, row);
        return;
      }
    }
    constexpr auto rows = S == 1 ? jk_contract_block_jk : jk_contract_block_jk_uhf;
    rows(block, dens, acc, q.size_d, q.size_c, q.size_b, q.size_a, q.factor, row);
  };
  // the grouped quartets' blocks are kept from build to build where a
  // record is lent (jk_direct_keep_blocks, the default arithmetic only)
  if (claimed != nullptr) {
    const auto claims = [&](auto&& pair) { jk_direct_claimed_pairs(*claimed, owners, pair); };
    jk_direct_group_quartets_walk(claims, atom_basis, centres, estimates, norms, sizes, first_shell, owners,
                                  blocks + own, integrals + own, natoms, pair_threshold, threshold, 0, weight,
                                  contract, true, /*keep_blocks=*/true);
    return;
  }
  jk_direct_group_quartets(atom_basis, centres, estimates, norms, sizes, first_shell, owners, own, blocks + own,
                           integrals + own, natoms, pair_threshold, threshold, 0, weight, contract, true,
                           /*keep_blocks=*/true);
}

}  // namespace

bool jk_direct_keep_blocks(const char* record, int64_t bytes) {
  return !rt_reference_kernels() && jk_group_block_cache_lend(record, bytes);
}

void jk_direct_keep_blocks_end() { jk_group_block_cache_release(); }

int64_t jk_direct_keep_blocks_most() { return 8 * kGroupBlockCacheDoubles + 8; }

void jk_direct_coulomb_exchange_blocks(AtomBasis* const* atom_basis, const double* centres, double* accumulators,
                                       const double* densities, const double* estimates, const double* norms,
                                       const int32_t* sizes, const int32_t* offsets, const int32_t* first_shell,
                                       const int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t natoms,
                                       int32_t nshells, int32_t nd, double threshold,
                                       const ClaimedChunks* claimed, double exchange_weight) {
  const auto run = [&](const auto& weight) {
    if (nd == 1)
      direct_blocks<1>(atom_basis, centres, accumulators, densities, estimates, norms, sizes, offsets, first_shell,
                       owners, blocks, integrals, natoms, nshells, threshold, claimed, weight);
    else
      direct_blocks<2>(atom_basis, centres, accumulators, densities, estimates, norms, sizes, offsets, first_shell,
                       owners, blocks, integrals, natoms, nshells, threshold, claimed, weight);
  };
  // the norms of all six blocks the quartet meets (Hartree-Fock)
  const auto six = [](const QuartetNorms& n) { return n.ab + n.cd + n.ac + n.ad + n.bc + n.bd; };
  if (exchange_weight == 1.0) run(six);
  else run(HybridWeight{exchange_weight});
}

void jk_direct_coulomb_exchange(const char* molecule, const char* basis, const char* density_alpha,
                                const char* density_beta, const char* coulomb, const char* exchange_alpha,
                                const char* exchange_beta, const char* estimates, int64_t* blocks,
                                int64_t* integrals, int32_t closed_shell, double threshold,
                                double exchange_weight) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  // the direct kernels know the plain Coulomb integrals only
  if (bas->natom > 0 && bas->blocks[0]->hamiltonian_level != 0) {
    if (master)
      std::printf("\n integral-direct two-electron integrals of relativistic Hamiltonians (four >= 1) are not "
                  "available in this build\n");
    run_fatal_stop();
  }
  const int32_t ns = bas->nshell, natoms = bas->natom;
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2, n2 = n * n;
  const int32_t nd = closed_shell ? 1 : 2, nacc = nd + 1;
  const int32_t* bounds = bas->shell_function_offset;

  const DirectWork w = jk_direct_take_work(bas);
  double* dens = mem_take((nd + nacc) * n2 + m);
  double* acc = dens + nd * n2;
  double* packed = acc + nacc * n2;

  vec_fill(acc, 0.0, nacc * n2);
  jk_direct_prepare(bas, density_alpha, density_beta, estimates, nd, w, dens, packed, blocks, integrals, threshold);
  // claimed chunks: acc takes one chunk at a time, the exact totals the sum
  ClaimedChunks claims{w.chunks, acc, nacc * n2, nullptr, w.reach, nacc};
  const bool claimed = jk_direct_claims();
  if (claimed) {
    claims.totals = mem_take(3 * claims.count);
    vec_fill(claims.totals, 0.0, 3 * claims.count);
  }
  jk_direct_coulomb_exchange_blocks(bas->blocks, bas->xyz, acc, dens, w.est, w.norms, w.sizes, w.offsets,
                                    bas->atom_shell_offset, w.owners, blocks, integrals, natoms, ns, nd, threshold,
                                    claimed ? &claims : nullptr, exchange_weight);
  jk_direct_gather_counts(blocks, integrals);
  if (claimed) {
    msg_exact_sum(claims.totals, claims.count, 0);
    if (master) exact_to_double(claims.totals, acc, claims.count);
  }

  const char* const out[3] = {coulomb, exchange_alpha, exchange_beta};
  for (int32_t s = 0; s < nacc; ++s) {
    if (claimed && !master) break;
    jk_shell_block_copy(packed, acc, bounds, w.offsets, s, nacc, 0, 1, ns, kShellBlockPacked, 0);
    if (!claimed) msg_transfer(packed, static_cast<int32_t>(m), 2, 0, '+');
    if (!master) continue;
    if (s == 0) vec_scale(packed, closed_shell ? 4.0 : 2.0, m);
    rec_write(out[s], 0, packed, 8 * m);
  }
  mem_release(mol);  // with the basis and every work array behind it
}

}  // namespace kelvane
