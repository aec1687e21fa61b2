// The walk of the stored-integral writers over atom quartets: this node's
// atom pairs (A, B), B <= A, against every pair (C, D) <= (A, B) that some
// node owns, with the primitive pair lists of all shell classes made once per
// atom pair and released when done.
#pragma once

#include <cstdint>

#include "integrals/fock/direct_pair_lists.h"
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

}  // namespace kelvane
