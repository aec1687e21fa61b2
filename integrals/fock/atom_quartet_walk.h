// The walk of the stored-integral writers over atom quartets: this node's
// atom pairs (A, B), B <= A, against every pair (C, D) <= (A, B) that some
// node owns, with the primitive pair lists of all shell classes made once per
// atom pair and released when done.
#pragma once

#include <cstdint>

#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/stored_integrals.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

struct PrimitivePair;

// `lists(pairs, counts, bB, bA, cB, cA)` fills the primitive pair lists of
// every class (index lA * 10 + lB; the Hermite tables the caller's kernel
// needs included) and leaves pairs[0] null when none survives;
// `visit(A, B, C, D, lA, lB, lC, lD, ab, n_ab, cd, n_cd, same)` gets every
// class quartet with primitive pairs on both sides, in the writers' order.
template <class Lists, class Visit>
void jk_walk_atom_quartets(const Basis* basis, const int32_t* owners, Lists lists, Visit visit) {
  const int32_t natom = basis->natom;
  PrimitivePair* ab[100];
  int32_t ab_counts[100];
  PrimitivePair* cd[100];
  int32_t cd_counts[100];
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[jk_pair_index(A, B)] != run_state.node) continue;
      const AtomBasis* bA = basis->blocks[A];
      const AtomBasis* bB = basis->blocks[B];
      lists(ab, ab_counts, bB, bA, basis->xyz + 3 * B, basis->xyz + 3 * A);
      if (ab[0] == nullptr) continue;
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D = 0; D <= C && (C != A || D <= B); ++D) {
          if (owners[jk_pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          const AtomBasis* bC = basis->blocks[C];
          const AtomBasis* bD = basis->blocks[D];
          PrimitivePair** right = ab;
          int32_t* counts = ab_counts;
          if (!same) {
            lists(cd, cd_counts, bD, bC, basis->xyz + 3 * D, basis->xyz + 3 * C);
            if (cd[0] == nullptr) continue;
            right = cd;
            counts = cd_counts;
          }
          for (int32_t lA = 0; lA <= bA->lmax; ++lA)
            for (int32_t lB = 0; lB <= bB->lmax && (A != B || lB <= lA); ++lB) {
              const int32_t n_ab = ab_counts[lA * 10 + lB];
              if (n_ab == 0) continue;
              for (int32_t lC = 0; lC <= bC->lmax; ++lC)
                for (int32_t lD = 0; lD <= bD->lmax && (C != D || lD <= lC); ++lD) {
                  const int32_t n_cd = counts[lC * 10 + lD];
                  if (n_cd == 0) continue;
                  visit(A, B, C, D, lA, lB, lC, lD, ab[lA * 10 + lB], n_ab, right[lC * 10 + lD], n_cd, same);
                }
            }
          if (!same) mem_release(cd[0]);
        }
      mem_release(ab[0]);
    }
}

// Shells of class l of one atom as global numbers.
struct ClassShells {
  int32_t first;
  int32_t count;
};
inline ClassShells jk_class_shells(const Basis* basis, int32_t atom, int32_t l) {
  const AtomBasis* b = basis->blocks[atom];
  return {basis->atom_shell_offset[atom] + b->first_shell_of_l[l], b->shells_per_l[l]};
}

// The blocks of one class quartet (A lK, B lL | C lI, D lJ): `kernel(out)`
// fills all its contracted shell quartets at once (`components` values per
// function quartet), then `store(block, K, L, I, J, weight)` gets those of the
// writers' triangular order (with `same_pair`, (I J) <= (K L) too).
template <class Kernel, class Store>
void jk_class_quartet_blocks(const Basis* basis, int32_t A, int32_t B, int32_t C, int32_t D, int32_t lK,
                             int32_t lL, int32_t lI, int32_t lJ, int64_t components, bool same_pair, Kernel kernel,
                             Store store) {
  const ClassShells sK = jk_class_shells(basis, A, lK), sL = jk_class_shells(basis, B, lL);
  const ClassShells sI = jk_class_shells(basis, C, lI), sJ = jk_class_shells(basis, D, lJ);
  if (sK.count == 0 || sL.count == 0 || sI.count == 0 || sJ.count == 0) return;
  const int64_t q = components * (2 * lK + 1) * (2 * lL + 1) * (2 * lI + 1) * (2 * lJ + 1);
  double* out = mem_take(q * sK.count * sL.count * sI.count * sJ.count);
  kernel(out);
  for (int32_t k = 0; k < sK.count; ++k)
    for (int32_t l = 0; l < sL.count; ++l) {
      const int32_t K = sK.first + k, L = sL.first + l;
      if (L > K) continue;
      for (int32_t i = 0; i < sI.count; ++i)
        for (int32_t j = 0; j < sJ.count; ++j) {
          const int32_t I = sI.first + i, J = sJ.first + j;
          if (J > I) continue;
          if (same_pair && jk_pair_index(I, J) > jk_pair_index(K, L)) continue;
          const double* block = out + (((static_cast<int64_t>(k) * sL.count + l) * sI.count + i) * sJ.count + j) * q;
          store(block, K, L, I, J, jk_block_weight(K, L, I, J, 0));
        }
    }
  mem_release(out);
}

}  // namespace kelvane
