/*
 * Both routines contract coefficients with derivatives of integrals over the fitting basis, atom
 * block by atom block, and add the results to two caller-owned arrays. The three-centre one
 * screens each orbital atom pair into a primitive list and then runs through the fitting atoms;
 * the two-centre one pairs the fitting atoms with each other. In both, two cursors walk the
 * exponent and coefficient arrays in step with the fitting atoms, so the order of that loop fixes
 * the output layout. The arrays are not cleared here, so their contents on entry count.
 */
#include "integrals/fock/fit_parameter_gradient.h"

#include <cstdio>

#include "integrals/two_electron/atom_triple.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

void jk_fit_parameter_gradient_three_centre(const Basis* basis, const Basis* fit, const double* C,
                                            double* exponent_gradient, double* coefficient_gradient,
                                            double threshold) {
  // No step below divides the pairs or sums over nodes, so several processes would each add the
  // full gradient.
  if (run_state.nodes > 1) {
    std::printf("\n The fitting-basis parameter derivatives run on one process only (this run has %d).\n",
                run_state.nodes);
    run_fatal_stop();
  }
  tim_section("Coulomb-type Integrals", '-');
  const int64_t nfit = fit->nfunc;
  const int64_t c = basis->max_atom_functions, cf = fit->max_atom_functions;
  double* work = mem_take<double>(cf * c * c);
  for (int32_t A = 0; A < basis->natom; ++A) {
    const AtomBasis* bA = basis->blocks[A];
    const int64_t oA = basis->atom_function_offset[A];
    for (int32_t B = 0; B <= A; ++B) {
      const AtomBasis* bB = basis->blocks[B];
      const int64_t oB = basis->atom_function_offset[B];
      PrimitivePair* pairs = nullptr;
      int32_t count = 0;
      eri_atom_pair_primitives_compact(&pairs, &count, basis->xyz + 3 * B, basis->xyz + 3 * A, bB, bA, threshold);
      if (count == 0) continue;
      // Each orbital atom pair contributes to the fitting atoms from the first one on, so the
      // cursors start again here.
      double* eg = exponent_gradient;
      double* cg = coefficient_gradient;
      for (int32_t F = 0; F < fit->natom; ++F) {
        const AtomBasis* bF = fit->blocks[F];
        const int64_t nF = bF->nfunc, oF = fit->atom_function_offset[F];
        // work[m of A][n of B][P of F]: the coefficients of the pairs n <= m
        for (int64_t m = 0; m < bA->nfunc; ++m)
          for (int64_t k = 0; k < bB->nfunc; ++k) {
            double* row = work + (m * bB->nfunc + k) * nF;
            const int64_t M = oA + m, N = oB + k;
            // For A = B the pairs with N > M are zeroed, not mirrored, since the functional counts
            // m >= n once. M = 3, N = 1 reads row 3*4/2 + 1 = 7.
            if (N <= M) vec_copy(row, C + (M * (M + 1) / 2 + N) * nfit + oF, nF);
            else vec_fill(row, 0.0, nF);
          }
        PrimitivePair* fit_list = nullptr;
        eri_fit_atom_primitives_compact(&fit_list, basis->xyz + 3 * F, bF);
        eri_fit_basis_parameter_gradient(eg, cg, work, fit_list, pairs, count, bF, bB, bA);
        mem_release(fit_list);
        // A fitting atom with 5 primitives and 3 shells moves eg by 5 and cg by 15.
        eg += bF->nprim;
        cg += static_cast<int64_t>(bF->nprim) * bF->nshell;
      }
      mem_release(pairs);
    }
  }
  mem_release(work);
  tim_section("Coulomb-type Integrals", '+');
}

void jk_fit_parameter_gradient_two_centre(const Basis* fit, const double* M, double* exponent_gradient,
                                          double* coefficient_gradient) {
  if (!run_state.master) return;
  const int64_t cf = fit->max_atom_functions;
  double* block = mem_take<double>(cf * cf);
  double* eg = exponent_gradient;
  double* cg = coefficient_gradient;
  for (int32_t D = 0; D < fit->natom; ++D) {
    const AtomBasis* bD = fit->blocks[D];
    PrimitivePair* list_d = nullptr;
    eri_fit_atom_primitives_compact(&list_d, fit->xyz + 3 * D, bD);
    for (int32_t I = 0; I < fit->natom; ++I) {
      const AtomBasis* bI = fit->blocks[I];
      PrimitivePair* list_i = nullptr;
      eri_fit_atom_primitives_compact(&list_i, fit->xyz + 3 * I, bI);
      // rows: D's functions, columns: I's, twice the matrix (each pair of
      // atoms meets in both orders, each order differentiates its first atom)
      vec_block_copy(const_cast<double*>(M), block, 0, 0, 0, fit->atom_function_offset[I],
                     fit->atom_function_offset[D], bI->nfunc, bD->nfunc, 1);
      vec_scale(block, 2.0, static_cast<int64_t>(bD->nfunc) * bI->nfunc);
      eri_fit_parameter_two_centre(eg, cg, block, list_i, list_d, bI, bD);
      mem_release(list_i);
    }
    mem_release(list_d);
    eg += bD->nprim;
    cg += static_cast<int64_t>(bD->nprim) * bD->nshell;
  }
  mem_release(block);
}

}  // namespace kelvane
