// Natural-orbital analysis of the closed-shell local MP2 ("OLMP2"): pair
// natural orbitals of the diagonal pairs ii from semicanonical first-order
// amplitudes, and the occupations of the orbital-specific virtual densities
// of solved amplitudes. Both print; neither changes its inputs.
//
// Arrays are dense, first index fastest: Foo(i, j) at i + No j, Fvv(a, b) at
// a + Nv b, V(a, b, i, j) and T(a, b, i, j) at a + Nv (b + Nv (i + No j)).
#pragma once

#include <cstdint>

namespace kelvane {

// For every occupied i: block i of C (Nv^2 i, Nv vectors as rows over the
// virtuals) receives the pair natural orbitals of pair ii, the nv[i] kept
// ones (occupation not below `threshold`) first; row i of w (Nv i) their
// orbital energies, Fvv made diagonal inside the kept and inside the
// discarded set. Prints "w(i):", "C(i):", "nv=", "e(i):" and "C(i):".
// Takes 4 Nv^2 + Nv doubles of pool scratch.
void gk_r_lmp2_pno_analysis(const double* Foo, const double* Fvv, const double* V, double* C,
                            double* w, int32_t* nv, int32_t No, int32_t Nv, double threshold);

// Prints "o(i):" and the eigenvalues, ascending, of the virtual density
// D_i(a, b) = sum_jc T(a,c,j,i) T'(b,c,j,i) + T'(a,c,j,i) T(b,c,j,i),
// T'(a,c,j,i) = 2 T(a,c,j,i) - T(c,a,j,i), for every occupied i.
// Takes 3 Nv^2 + Nv doubles of pool scratch.
void gk_r_lmp2_osv_occupations(const double* T, int32_t No, int32_t Nv);

}  // namespace kelvane
