// The spin-orbital MP4 triples study: the fourth-order triples energy from
// an explicit triples array, then triples factorised as the antisymmetrised
// product of the first-order doubles with a pair of intermediates (a vooo
// part antisymmetric in its last two occupied indices, a vvvo part
// antisymmetric in its first two virtual indices), fitted by conjugate
// gradients, and the fifth-order triples-triples energy of the factorised
// triples by three routes.
//
// Triples arrays hold every signed permutation, element (abc,ijk) at
// a + Nv (b + Nv (c + Nv (i + No (j + No k)))); vooo (a; i, j, k) at
// a + Nv (i + No (j + No k)), vvvo (a, b, c; i) at a + Nv (b + Nv (c + Nv i)).
#pragma once

#include <cstdint>

namespace kelvane {

// Prints " E(2)  =", " E(4)3 =", one "it" line per conjugate-gradient pass
// (at most 128), "Avooo=", "Avvvo=" and three " E(5)3 =" lines. Reads the
// eight blocks; writes no record, stores no energy.
void gen_s_mp4t(const char* foo, const char* fvv, const char* roooo, const char* rvooo, const char* rvovo,
                const char* rvvoo, const char* rvvvo, const char* rvvvv, double* energy, int32_t no, int32_t nv);

// With X = X(A) the factorised triples of T2 and A, and F X the Fock part of
// the triples operator applied to it: J = <F X, X>/36 + <W, X>/18.
double gen_s_mp4t_functional(const double* Foo, const double* Fvv, const double* W, const double* T2,
                             const double* Avooo, const double* Avvvo, int32_t no, int32_t nv);

// Returns J and writes its gradient with respect to every element of A into
// G: twice the projection of F X + W that the driver's residual uses.
double gen_s_mp4t_functional_gradient(double* Gvooo, double* Gvvvo, const double* Foo, const double* Fvv,
                                      const double* W, const double* T2, const double* Avooo, const double* Avvvo,
                                      int32_t no, int32_t nv);

// The projection of F X(A) alone: the operator applied to A through
// explicit triples.
void gen_s_mp4t_operator(double* Gvooo, double* Gvvvo, const double* Foo, const double* Fvv, const double* T2,
                         const double* Avooo, const double* Avvvo, int32_t no, int32_t nv);

// Prints the analytic gradient ("Gvooo:", "Gvvvo:") and then the central
// differences (h = 1e-4) over antisymmetric pairs of elements of A, which
// are perturbed and restored in place.
void gen_s_mp4t_gradient_check(const double* Foo, const double* Fvv, const double* W, const double* T2,
                               double* Avooo, double* Avvvo, int32_t no, int32_t nv);

}  // namespace kelvane
