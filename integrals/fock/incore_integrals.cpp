/*
 * Fills the packed array of all two-electron integrals over basis functions, on a single process.
 * Primitive-pair lists are first built for every atom pair A >= B. The quartet loops then reuse
 * these lists, taking one as ket and one as bra for each unordered pair of atom pairs. Each shell
 * quartet is computed into one scratch block and scattered to its slots.
 */
#include "integrals/fock/incore_integrals.h"

#include <cstdio>

#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

void jk_two_electron_incore(const Basis* basis, double* out, double threshold) {
  // Nothing below divides the quartets among nodes or sums partial arrays, so a parallel run is
  // stopped before any output is touched.
  if (run_state.nodes > 1) {
    std::printf("\n The in-core two-electron integrals run on one process only (this run has %d).\n",
                run_state.nodes);
    run_fatal_stop();
  }
  tim_section("Two-Electron Integrals", '-');
  const int64_t n = basis->nfunc, m = n * (n + 1) / 2;
  // The fill is needed because quartets with an empty pair list are skipped below and never write
  // their slots. For n = 3, m = 6 and the array holds 21 doubles.
  vec_fill(out, 0.0, m * (m + 1) / 2);
  const int32_t natom = basis->natom;
  const int64_t npairs = static_cast<int64_t>(natom) * (natom + 1) / 2;
  const int32_t side = 2 * basis->lmax + 1;
  // Room for the largest shell quartet: lmax = 2 gives side 5 and 625 doubles.
  double* block = mem_take<double>(static_cast<int64_t>(side) * side * side * side);
  PrimitivePair*** tables = mem_take<PrimitivePair**>(npairs);
  int32_t** counts = mem_take<int32_t*>(npairs);
  // Pair data of (B, A), B <= A, B the first centre: list of B's shell a
  // with A's shell b at table[b nshell(B) + a].
  for (int32_t A = 0, p = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B, ++p) {
      eri_function_pair_primitives(&tables[p], &counts[p], basis->blocks[B], basis->blocks[A], basis->xyz + 3 * B,
                                   basis->xyz + 3 * A, 0, 1, 1e-4 * threshold);
      eri_function_pair_hermite(tables[p], basis->blocks[B], basis->blocks[A], basis->xyz + 3 * B,
                                basis->xyz + 3 * A);
    }
  // Matches the running p of the build loop, and needs hi >= lo: atoms (2, 1) give 4, the fifth
  // list built.
  auto pair_of = [](int32_t hi, int32_t lo) { return static_cast<int64_t>(hi) * (hi + 1) / 2 + lo; };
  const int32_t* first_function = basis->atom_function_offset;
  for (int32_t A = 0; A < natom; ++A) {
    const AtomBasis* bA = basis->blocks[A];
    for (int32_t B = 0; B <= A; ++B) {
      const AtomBasis* bB = basis->blocks[B];
      const int64_t ket = pair_of(A, B);
      for (int32_t C = 0; C <= A; ++C) {
        const AtomBasis* bC = basis->blocks[C];
        // With C == A, D stops at B, so the bra pair never comes after the ket pair. For A = 2, B
        // = 1 the bra pairs are numbers 0 to 4.
        for (int32_t D = 0; D <= (C == A ? B : C); ++D) {
          const AtomBasis* bD = basis->blocks[D];
          const int64_t bra = pair_of(C, D);
          for (int32_t K = 0; K < bA->nshell; ++K)
            for (int32_t L = 0; L < (A == B ? K + 1 : bB->nshell); ++L) {
              const int64_t kl = static_cast<int64_t>(K) * bB->nshell + L;
              const int32_t ket_count = counts[ket][kl];
              if (ket_count == 0) continue;
              const int32_t nK = 2 * bA->shell_l[K] + 1, nL = 2 * bB->shell_l[L] + 1;
              const int64_t k0 = first_function[A] + bA->shell_offset[K];
              const int64_t l0 = first_function[B] + bB->shell_offset[L];
              // No bound ties (I, J) to (K, L): when both atom pairs coincide, a quartet and its
              // bra-ket mirror are both computed and write the same slots.
              for (int32_t I = 0; I < bC->nshell; ++I)
                for (int32_t J = 0; J < (C == D ? I + 1 : bD->nshell); ++J) {
                  const int64_t ij = static_cast<int64_t>(I) * bD->nshell + J;
                  const int32_t bra_count = counts[bra][ij];
                  if (bra_count == 0) continue;
                  const int32_t nI = 2 * bC->shell_l[I] + 1, nJ = 2 * bD->shell_l[J] + 1;
                  const int64_t i0 = first_function[C] + bC->shell_offset[I];
                  const int64_t j0 = first_function[D] + bD->shell_offset[J];
                  eri_four_centre_hermite(block, tables[bra][ij], tables[ket][kl], bra_count, ket_count, nI * nJ,
                                          nK * nL, threshold);
                  // The bounds on l and j drop mirror images within a pair, which share a slot. In
                  // the block j runs fastest and k slowest: with nK = nI = 3 and nL = nJ = 1, k =
                  // 2 and i = 1 read element 7.
                  for (int32_t k = 0; k < nK; ++k)
                    for (int32_t l = 0; l < nL && l0 + l <= k0 + k; ++l)
                      for (int32_t i = 0; i < nI; ++i)
                        for (int32_t j = 0; j < nJ && j0 + j <= i0 + i; ++j)
                          out[jk_incore_slot(k0 + k, l0 + l, i0 + i, j0 + j)] =
                              block[((k * nL + l) * nI + i) * nJ + j];
                }
            }
        }
      }
    }
  }
  // The lists are released last first, ahead of block, which was taken before them.
  for (int64_t p = npairs - 1; p >= 0; --p) mem_release(tables[p]);
  mem_release(block);
  tim_section("Two-Electron Integrals", '+');
}

}  // namespace kelvane
