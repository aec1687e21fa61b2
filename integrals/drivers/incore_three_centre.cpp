/*
 * Fills the packed orbital-pair by fitting-function tensor in one pass over atom triples. A
 * screened primitive-pair list is built once per orbital atom pair and combined with each fitting
 * atom in turn. A single scratch block, sized for the largest atoms, serves all triples, so its
 * contents are copied into T before the next triple is computed.
 */
#include "integrals/drivers/incore_three_centre.h"

#include <cstdio>

#include "integrals/two_electron/atom_triple.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

void intd_coulomb_integrals_in_core(const Basis* basis, const Basis* fit, double* T, double threshold) {
  if (run_state.nodes > 1) {
    std::printf("\n The in-core three-centre integrals run on one process only (this run has %d).\n",
                run_state.nodes);
    run_fatal_stop();
  }
  tim_section("Coulomb-type Integrals", '-');
  const int64_t n = basis->nfunc, nfit = fit->nfunc;
  const int32_t F = basis->max_atom_functions, Ffit = fit->max_atom_functions;
  double* block = mem_take<double>(static_cast<int64_t>(Ffit) * F * F);
  // Needed because atom pairs with no surviving primitives are skipped below and their elements
  // must read as zero.
  vec_fill(T, 0.0, n * (n + 1) / 2 * nfit);
  for (int32_t i = 0; i < basis->natom; ++i) {
    const AtomBasis* bi = basis->blocks[i];
    const int64_t oi = basis->atom_function_offset[i];
    for (int32_t j = 0; j <= i; ++j) {
      const AtomBasis* bj = basis->blocks[j];
      const int64_t oj = basis->atom_function_offset[j];
      PrimitivePair* pairs = nullptr;
      int32_t count = 0;
      eri_atom_pair_primitives_compact(&pairs, &count, basis->xyz + 3 * j, basis->xyz + 3 * i, bj, bi, threshold);
      if (count == 0) continue;
      for (int32_t f = 0; f < fit->natom; ++f) {
        const AtomBasis* bf = fit->blocks[f];
        const int32_t nf = bf->nfunc;
        PrimitivePair* fit_list = nullptr;
        eri_fit_atom_primitives_compact(&fit_list, basis->xyz + 3 * f, bf);
        // block element (m of i, n of j, P of f) at (m nf(j) + n) nf + P
        eri_three_centre_atom_triple(block, fit_list, pairs, count, bf, bj, bi);
        const int64_t of = fit->atom_function_offset[f];
        for (int64_t m = 0; m < bi->nfunc; ++m) {
          const int64_t M = oi + m;
          // The bound on N matters only for i == j, where it keeps the lower triangle: for m = 1
          // just k = 0 and 1 are copied.
          for (int64_t k = 0; k < bj->nfunc && oj + k <= M; ++k) {
            const int64_t N = oj + k;
            // With nfit = 10, M = 2, N = 1 and of = 4 the run starts at (3 + 1) * 10 + 4 = 44.
            vec_copy(T + (M * (M + 1) / 2 + N) * nfit + of, block + (m * bj->nfunc + k) * nf, nf);
          }
        }
        mem_release(fit_list);
      }
      mem_release(pairs);
    }
  }
  mem_release(block);
  tim_section("Coulomb-type Integrals", '+');
}

}  // namespace kelvane
