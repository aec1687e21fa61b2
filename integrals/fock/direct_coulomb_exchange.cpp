// Integral-direct Coulomb and exchange build: atom-pair loops over the
// shell quartets with density-weighted screening.
#include "integrals/fock/direct_coulomb_exchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "runtime/runtime.h"

namespace kelvane {

namespace {
// Most functions of one shell group of the direct loop.
constexpr int32_t kDirectGroupFunctions = 16;
}  // namespace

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

void jk_direct_coulomb_exchange_blocks(AtomBasis* const* atom_basis, const double* centres, double* accumulators,
                                       const double* densities, const double* estimates, const double* norms,
                                       const int32_t* sizes, const int32_t* offsets, const int32_t* first_shell,
                                       const int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t natoms,
                                       int32_t nshells, int32_t nd, double threshold) {
  const int32_t own = run_state.node;
  const int64_t ns = nshells;
  const int64_t npairs = ns * (ns + 1) / 2;
  const int64_t Sd = nd, Sa = nd + 1;  // closed shell 1 and 2, open shell 2 and 3
  int32_t largest = 0;
  for (int32_t s = 0; s < nshells; ++s)
    if (sizes[s] > largest) largest = sizes[s];
  // shells of one atom and l with the same primitives go through the
  // quartet kernel together (one block per group quartet, split per member)
  const ShellGroups groups = jk_shell_groups(atom_basis, natoms, kDirectGroupFunctions);
  const int64_t group_side = static_cast<int64_t>(groups.largest_functions) * groups.largest_functions;
  double* buffer = mem_take(static_cast<int64_t>(largest) * largest * largest * largest + group_side * group_side + 1);
  double* group_block = buffer + static_cast<int64_t>(largest) * largest * largest * largest;
  const double E = vec_max_abs(estimates, npairs);
  const double N = vec_max_abs(norms, npairs);
  const double pair_threshold = threshold / (8 * E * N);
  const double* dens[6];
  double* acc[6];
  int64_t* const my_blocks = blocks + own;
  int64_t* const my_integrals = integrals + own;

  const auto weight = [&](int32_t sa, int32_t sb, int32_t sc, int32_t sd) {
    return norms[jk_pair_index(sa, sb)] + norms[jk_pair_index(sc, sd)] + norms[jk_ordered_pair(sa, sc)] +
           norms[jk_ordered_pair(sa, sd)] + norms[jk_ordered_pair(sb, sc)] + norms[jk_ordered_pair(sb, sd)];
  };
  // the surviving member quartets of one group quartet (member numbers in the two group pairs)
  std::vector<int32_t> kept_ab, kept_cd;
  GroupPairCache cache;
  jk_group_pair_cache_open(&cache, natoms);
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[jk_pair_index(A, B)] != own) continue;
      bool ab_temporary = false, cd_temporary = false;
      const GroupPairLists ab =
          jk_group_pair_cached(&cache, groups, atom_basis, centres, A, B, pair_threshold, &ab_temporary);
      const int32_t ngA = groups.atom_first[A + 1] - groups.atom_first[A];
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
          if (owners[jk_pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          cd_temporary = false;
          const GroupPairLists cd =
              same ? ab : jk_group_pair_cached(&cache, groups, atom_basis, centres, C, D, pair_threshold, &cd_temporary);
          const int32_t ngC = groups.atom_first[C + 1] - groups.atom_first[C];
          for (int32_t kab = 0; kab < ngA * ab.nb; ++kab) {
            const int32_t nab_prims = ab.counts[kab];
            if (nab_prims == 0) continue;
            const int32_t mab0 = ab.member_first[kab], mab1 = ab.member_first[kab + 1];
            const int32_t sa0 = first_shell[A] + ab.member_a[mab0], sb0 = first_shell[B] + ab.member_b[mab0];
            const int32_t size_a = sizes[sa0], size_b = sizes[sb0];
            const int32_t nab = size_a * size_b;
            for (int32_t kcd = 0; kcd < ngC * cd.nb; ++kcd) {
              const int32_t ncd_prims = cd.counts[kcd];
              if (ncd_prims == 0) continue;
              const int32_t mcd0 = cd.member_first[kcd], mcd1 = cd.member_first[kcd + 1];
              kept_ab.clear();
              kept_cd.clear();
              for (int32_t m = mab0; m < mab1; ++m) {
                if (ab.member_kept[m] == 0) continue;
                const int32_t sa = first_shell[A] + ab.member_a[m], sb = first_shell[B] + ab.member_b[m];
                const int64_t pab = jk_pair_index(sa, sb);
                const double q_ab = estimates[pab];
                for (int32_t n = mcd0; n < mcd1; ++n) {
                  if (cd.member_kept[n] == 0) continue;
                  const int32_t sc = first_shell[C] + cd.member_a[n], sd = first_shell[D] + cd.member_b[n];
                  const int64_t pcd = jk_pair_index(sc, sd);
                  if (same && pcd > pab) continue;
                  if (!(q_ab * estimates[pcd] * weight(sa, sb, sc, sd) > threshold)) continue;
                  kept_ab.push_back(m);
                  kept_cd.push_back(n);
                }
              }
              if (kept_ab.empty()) continue;
              int32_t lo_ab = mab1, hi_ab = mab0, lo_cd = mcd1, hi_cd = mcd0;
              for (size_t k = 0; k < kept_ab.size(); ++k) {
                lo_ab = std::min(lo_ab, kept_ab[k]);
                hi_ab = std::max(hi_ab, kept_ab[k]);
                lo_cd = std::min(lo_cd, kept_cd[k]);
                hi_cd = std::max(hi_cd, kept_cd[k]);
              }
              const int32_t sc0 = first_shell[C] + cd.member_a[mcd0], sd0 = first_shell[D] + cd.member_b[mcd0];
              const int32_t size_c = sizes[sc0], size_d = sizes[sd0];
              const int32_t ncd = size_c * size_d;
              const int32_t columns = (hi_cd - lo_cd + 1) * ncd;
              // (ab set | cd set) with the cd sets fastest
              const HermiteMemberRange cd_members{mcd1 - mcd0, ncd, lo_cd - mcd0, hi_cd - lo_cd + 1};
              const HermiteMemberRange ab_members{mab1 - mab0, nab, lo_ab - mab0, hi_ab - lo_ab + 1};
              eri_four_centre_hermite_groups(group_block, cd.lists[kcd], ab.lists[kab], ncd_prims, nab_prims,
                                             cd_members, ab_members, threshold);
              const int64_t count = static_cast<int64_t>(nab) * ncd;
              for (size_t k = 0; k < kept_ab.size(); ++k) {
                const int32_t sa = first_shell[A] + ab.member_a[kept_ab[k]];
                const int32_t sb = first_shell[B] + ab.member_b[kept_ab[k]];
                const int32_t sc = first_shell[C] + cd.member_a[kept_cd[k]];
                const int32_t sd = first_shell[D] + cd.member_b[kept_cd[k]];
                double factor = 1.0;
                if (sa == sb) factor *= 0.5;
                if (sc == sd) factor *= 0.5;
                if (jk_pair_index(sc, sd) == jk_pair_index(sa, sb)) factor *= 0.5;
                *my_blocks += 1;
                *my_integrals += count;
                const double* from = group_block + static_cast<int64_t>(kept_ab[k] - lo_ab) * nab * columns +
                                     static_cast<int64_t>(kept_cd[k] - lo_cd) * ncd;
                for (int32_t r = 0; r < nab; ++r)
                  vec_copy(buffer + static_cast<int64_t>(r) * ncd, from + static_cast<int64_t>(r) * columns, ncd);
                if (factor != 1.0) vec_scale(buffer, factor, count);
                // the buffer is (a b | c d) with d fastest: the stored block order
                // with K = a, L = b, I = c, J = d
                const int32_t pairs[6][2] = {{sc, sd}, {sa, sb}, {sb, sd}, {sb, sc}, {sa, sd}, {sa, sc}};
                for (int q6 = 0; q6 < 6; ++q6) {
                  const int64_t at = offsets[pairs[q6][0] * ns + pairs[q6][1]];
                  dens[q6] = densities + Sd * at;
                  acc[q6] = accumulators + Sa * at;
                }
                if (nd == 1) jk_contract_block_jk(buffer, dens, acc, size_d, size_c, size_b, size_a);
                else jk_contract_block_jk_uhf(buffer, dens, acc, size_d, size_c, size_b, size_a);
              }
            }
          }
          if (!same) jk_group_pair_cache_release(cd, cd_temporary);
        }
      jk_group_pair_cache_release(ab, ab_temporary);
    }
  jk_group_pair_cache_close(&cache);
  mem_release(buffer);
}

void jk_direct_coulomb_exchange(const char* molecule, const char* basis, const char* density_alpha,
                                const char* density_beta, const char* coulomb, const char* exchange_alpha,
                                const char* exchange_beta, const char* estimates, int64_t* blocks,
                                int64_t* integrals, int32_t closed_shell, double threshold) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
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
  jk_direct_coulomb_exchange_blocks(bas->blocks, bas->xyz, acc, dens, w.est, w.norms, w.sizes, w.offsets,
                                    bas->atom_shell_offset, w.owners, blocks, integrals, natoms, ns, nd, threshold);
  jk_direct_gather_counts(blocks, integrals);

  const char* const out[3] = {coulomb, exchange_alpha, exchange_beta};
  for (int32_t s = 0; s < nacc; ++s) {
    jk_shell_block_copy(packed, acc, bounds, w.offsets, s, nacc, 0, 1, ns, kShellBlockPacked, 0);
    msg_transfer(packed, static_cast<int32_t>(m), 2, 0, '+');
    if (!master) continue;
    if (s == 0) vec_scale(packed, closed_shell ? 4.0 : 2.0, m);
    rec_write(out[s], 0, packed, 8 * m);
  }
  mem_release(mol);  // with the basis and every work array behind it
}

}  // namespace kelvane
