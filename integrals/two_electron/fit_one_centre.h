// One-centre primitive lists of a fitting atom, in the PrimitivePair form of
// the orbital pair lists so that the three-centre and two-centre kernels read
// them alike. A real solid harmonic Gaussian S_lm(r - C) exp(-alpha |r - C|^2)
// is a pure Hermite Gaussian of order l: its Hermite coefficients are
// (1/(2 alpha))^l times the Cartesian coefficients of S_lm, so an entry's
// vectors are zero below order l.
//
// Entry fields: exponent_sum alpha, centre the atom's centre, first_area the
// block; shell, atom and function lists: prefactor 2 pi^(5/2) / (alpha
// sqrt alpha), max_order the l of the list, primitive_a the primitive's index;
// compact lists: prefactor 1, max_order the primitive's largest l.
// No threshold: every primitive used by the shells concerned enters, in
// primitive order. Lists are released with one pool release of the list (or
// of the pointer table of the function lists).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Primitives used by the shells of angular momentum L (largest absolute
// set-1 coefficient over those shells non-zero); blocks of (2L+1) nH(L) sets
// doubles. With no entry *list still points at the entry array (count 0,
// first entry pointing at an empty storage).
void eri_fit_shell_list(PrimitivePair** list, int32_t* count, const AtomBasis* fit, const double* centre, int32_t L,
                        int32_t sets);
void eri_fit_shell_hermite(PrimitivePair* list, int32_t count, const AtomBasis* fit, const double* centre,
                           int32_t L);

// Lists of every L = 0 .. lmax one after another: list L from table[L] to
// table[L + 1] (lmax + 2 pointers), counts[L] entries (lmax + 1 int32).
void eri_fit_atom_shell_lists(PrimitivePair** table, int32_t* counts, const AtomBasis* fit, const double* centre,
                              int32_t sets);
void eri_fit_atom_hermite(PrimitivePair** table, const int32_t* counts, const AtomBasis* fit, const double* centre);

// One list per contracted shell s (primitives with a non-zero coefficient in
// it), from (*table)[s] to (*table)[s + 1]; the blocks carry the coefficient.
// Takes the pointer table (shells + 1), the entry array and the count table
// (shells int32) from the pool, in this order, then the Hermite storage.
void eri_fit_function_lists(PrimitivePair*** table, int32_t** counts, const AtomBasis* fit, const double* centre,
                            int32_t extra_order, int32_t sets);
void eri_fit_function_hermite(PrimitivePair** table, const AtomBasis* fit, const double* centre);

// One entry per primitive, filled: the block holds, for l from the
// primitive's single-l value (0 when it has several) to its largest l, the
// 2l+1 vectors of length nH(lmax) of alpha^(-3/2) (2 alpha)^(-l) times the
// Cartesian coefficients of S_lm.
void eri_fit_atom_primitives_compact(PrimitivePair** list, const double* centre, const AtomBasis* fit);

}  // namespace kelvane
