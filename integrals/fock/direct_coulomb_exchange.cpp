// Integral-direct Coulomb and exchange build: atom-pair loops over the
// shell quartets with density-weighted screening.
#include "integrals/fock/direct_coulomb_exchange.h"

#include <cmath>

#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t pair_index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }
// Packed index of a shell pair with the larger shell number first.
inline int64_t ordered_pair(int64_t x, int64_t y) { return x >= y ? pair_index(x, y) : pair_index(y, x); }

// Function-pair lists of all shell pairs of the atoms (Y, X), built and
// filled at the primitive-pair threshold: the list of shell x of X with shell
// y of Y (local numbers) at entry x nY + y.
struct AtomPairLists {
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  int32_t ny = 0;
  const PrimitivePair* list(int32_t x, int32_t y) const { return table[static_cast<int64_t>(x) * ny + y]; }
  int32_t count(int32_t x, int32_t y) const { return counts[static_cast<int64_t>(x) * ny + y]; }
};

AtomPairLists atom_pair_lists(AtomBasis* const* atom_basis, const double* centres, int32_t X, int32_t Y,
                              double threshold) {
  AtomPairLists p;
  const AtomBasis* bY = atom_basis[Y];
  const AtomBasis* bX = atom_basis[X];
  eri_function_pair_primitives(&p.table, &p.counts, bY, bX, centres + 3 * Y, centres + 3 * X, 0, 1, threshold);
  eri_function_pair_hermite(p.table, bY, bX, centres + 3 * Y, centres + 3 * X);
  p.ny = bY->nshell;
  return p;
}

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
                       : std::fabs(matrix[pair_index(k, l)]);
      }
      norms[pair_index(I, J)] += sum;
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
  double* buffer = mem_take(static_cast<int64_t>(largest) * largest * largest * largest + 1);
  const double E = vec_max_abs(estimates, npairs);
  const double N = vec_max_abs(norms, npairs);
  const double pair_threshold = threshold / (8 * E * N);
  const double* dens[6];
  double* acc[6];

  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[pair_index(A, B)] != own) continue;
      const AtomPairLists ab = atom_pair_lists(atom_basis, centres, A, B, pair_threshold);
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
          if (owners[pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          const AtomPairLists cd = same ? ab : atom_pair_lists(atom_basis, centres, C, D, pair_threshold);
          for (int32_t sa = first_shell[A]; sa < first_shell[A + 1]; ++sa)
            for (int32_t sb = first_shell[B]; sb < first_shell[B + 1] && sb <= sa; ++sb) {
              const int32_t nab_prims = ab.count(sa - first_shell[A], sb - first_shell[B]);
              if (nab_prims == 0) continue;
              const PrimitivePair* list_ab = ab.list(sa - first_shell[A], sb - first_shell[B]);
              const int64_t pab = pair_index(sa, sb);
              const double q_ab = estimates[pab];
              const double n_ab = norms[pab];
              const int32_t size_a = sizes[sa], size_b = sizes[sb];
              for (int32_t sc = first_shell[C]; sc < first_shell[C + 1]; ++sc)
                for (int32_t sd = first_shell[D]; sd < first_shell[D + 1] && sd <= sc; ++sd) {
                  const int64_t pcd = pair_index(sc, sd);
                  if (same && pcd > pab) continue;
                  const int32_t ncd_prims = cd.count(sc - first_shell[C], sd - first_shell[D]);
                  if (ncd_prims == 0) continue;
                  const double weight = n_ab + norms[pcd] + norms[ordered_pair(sa, sc)] +
                                        norms[ordered_pair(sa, sd)] + norms[ordered_pair(sb, sc)] +
                                        norms[ordered_pair(sb, sd)];
                  if (!(q_ab * estimates[pcd] * weight > threshold)) continue;
                  const int32_t size_c = sizes[sc], size_d = sizes[sd];
                  const int64_t count = static_cast<int64_t>(size_a) * size_b * size_c * size_d;
                  eri_four_centre_hermite(buffer, cd.list(sc - first_shell[C], sd - first_shell[D]), list_ab,
                                          ncd_prims, nab_prims, size_c * size_d, size_a * size_b, threshold);
                  blocks[own] += 1;
                  integrals[own] += count;
                  double factor = 1.0;
                  if (sa == sb) factor *= 0.5;
                  if (sc == sd) factor *= 0.5;
                  if (pcd == pab) factor *= 0.5;
                  if (factor != 1.0) vec_scale(buffer, factor, count);
                  // the buffer is (a b | c d) with d fastest: the stored
                  // block order with K = a, L = b, I = c, J = d
                  const int32_t pairs[6][2] = {{sc, sd}, {sa, sb}, {sb, sd}, {sb, sc}, {sa, sd}, {sa, sc}};
                  for (int q = 0; q < 6; ++q) {
                    const int64_t at = offsets[pairs[q][0] * ns + pairs[q][1]];
                    dens[q] = densities + Sd * at;
                    acc[q] = accumulators + Sa * at;
                  }
                  if (nd == 1) jk_contract_block_jk(buffer, dens, acc, size_d, size_c, size_b, size_a);
                  else jk_contract_block_jk_uhf(buffer, dens, acc, size_d, size_c, size_b, size_a);
                }
            }
          if (!same) mem_release(cd.table);
        }
      mem_release(ab.table);
    }
  mem_release(buffer);
}

void jk_direct_coulomb_exchange(const char* molecule, const char* basis, const char* density_alpha,
                                const char* density_beta, const char* coulomb, const char* exchange_alpha,
                                const char* exchange_beta, const char* estimates, int64_t* blocks,
                                int64_t* integrals, int32_t closed_shell, double threshold) {
  const bool master = run_state.master != 0;
  const int32_t nodes = run_state.nodes;
  Molecule* mol = mol_read(1, molecule);
  const Basis* bas = bas_read(1, basis, mol);
  const int32_t ns = bas->nshell, natoms = bas->natom;
  const int64_t n = bas->nfunc, m = n * (n + 1) / 2, n2 = n * n;
  const int64_t npairs = static_cast<int64_t>(ns) * (ns + 1) / 2;
  const int32_t nd = closed_shell ? 1 : 2, nacc = nd + 1;
  const int32_t* bounds = bas->shell_function_offset;

  int32_t* owners = mem_take<int32_t>(static_cast<int64_t>(natoms) * (natoms + 1) / 2);
  double* est = mem_take(2 * npairs);
  double* norms = est + npairs;
  int32_t* sizes = mem_take<int32_t>(ns + static_cast<int64_t>(ns) * ns + 1);
  int32_t* offsets = sizes + ns;
  jk_shell_pair_offsets(offsets, sizes, bounds, ns);
  double* dens = mem_take((nd + nacc) * n2 + m);
  double* acc = dens + nd * n2;
  double* packed = acc + nacc * n2;

  vec_fill(norms, 0.0, npairs);
  for (int32_t s = 0; s < nd; ++s) {
    if (master) rec_read(s == 0 ? density_alpha : density_beta, 0, packed, 8 * m);
    msg_transfer(packed, static_cast<int32_t>(m), 2, 0, 'b');
    jk_shell_block_copy(packed, dens, bounds, offsets, s, nd, 0, 1, ns, kShellBlockPacked, 1);
    jk_shell_pair_density_norms(packed, norms, bounds, ns, 0);
  }
  vec_fill(acc, 0.0, nacc * n2);
  if (master) rec_read(estimates, 0, est, 8 * npairs);
  msg_transfer(est, static_cast<int32_t>(npairs), 2, 0, 'b');

  const double largest_norm = vec_max_abs(norms, npairs);
  jk_balance_pair_blocks(est, bounds, bas->atom_shell_offset, owners, blocks, integrals, ns, natoms, 1,
                         threshold / largest_norm);
  for (int32_t k = 0; k < nodes; ++k) blocks[k] = integrals[k] = 0;
  jk_direct_coulomb_exchange_blocks(bas->blocks, bas->xyz, acc, dens, est, norms, sizes, offsets,
                                    bas->atom_shell_offset, owners, blocks, integrals, natoms, ns, nd, threshold);
  blocks[nodes] = blocks[run_state.node];
  integrals[nodes] = integrals[run_state.node];
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  msg_transfer(integrals, nodes + 1, 3, 0, '+');

  const char* const out[3] = {coulomb, exchange_alpha, exchange_beta};
  for (int32_t s = 0; s < nacc; ++s) {
    jk_shell_block_copy(packed, acc, bounds, offsets, s, nacc, 0, 1, ns, kShellBlockPacked, 0);
    msg_transfer(packed, static_cast<int32_t>(m), 2, 0, '+');
    if (!master) continue;
    if (s == 0) vec_scale(packed, closed_shell ? 4.0 : 2.0, m);
    rec_write(out[s], 0, packed, 8 * m);
  }
  mem_release(mol);  // with the basis and every work array behind it
}

}  // namespace kelvane
