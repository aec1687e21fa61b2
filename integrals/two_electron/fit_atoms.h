// Fitting-atom primitive lists: the primitives of one atom of the fitting
// basis as PrimitivePair records, so that the Hermite kernels couple orbital
// pair lists with fitting primitives as if they were another pair list.
//
// Primitive list: record i (i < n, exponents ascending) carries the
// primitive's exponent in exponent_sum, prefactor 1, the atom's centre and
// max_order L_i = the primitive's largest angular momentum; its storage holds
// S sets of n(L_i) Hermite coefficients (set s at s n(L_i)).
// Suffix list: record k stands for primitives k .. n-1 together (the far-field
// shortcut of the coupling kernels); max_order M_k = max over i >= k of L_i,
// S sets of n(M_k) doubles; its exponent is not written.
// Both lists have a spare record n whose pointers hold the end of the storage;
// first_area and second_area of a record always name one area. Pool layout:
// one block of 2(n+1) records (primitive list, then suffix list), then one
// storage block (primitive storages, then suffix storages); releasing the
// record block releases both.
//
// Coefficient vectors (input of the load, output of the contraction): S sets
// of the atom's nf fitting functions, shells in order, 2l+1 spherical
// components each. A loaded primitive holds, per set, the Hermite expansion of
// its part of the fitted density times alpha^(-3/2), which completes the
// Coulomb prefactor of the kernels.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// The two lists of one fitting atom and their primitive count.
struct FitAtomLists {
  PrimitivePair* primitives;
  PrimitivePair* suffixes;
  int32_t count;
};

// Builds both lists (the suffix pointer is stored only when `suffix` is not
// null) with zeroed storage; with coefficients (S nf doubles) loads that
// density into the primitive and suffix storages.
void eri_fit_atom_primitives(PrimitivePair** list, PrimitivePair** suffix, int32_t* count, const double* centre,
                             const AtomBasis* fit, const double* coefficients, int32_t sets);

// Overwrites out (S nf doubles) with the contraction of what the kernels left
// in the storages onto the atom's fitting functions. With a suffix list the
// suffix results are first added into the primitive storages (in place), so
// the call is made once per list.
void eri_fit_primitives_to_vector(PrimitivePair* list, PrimitivePair* suffix, const AtomBasis* fit, double* out,
                                  int32_t sets);

}  // namespace kelvane
