// Function sets of a molecule for the NDDO matrix builders (set s < N is the
// o set of atom s, set N + s the v set of atom s, functions numbered set
// after set) and the primitive-pair lists of their shells.
#pragma once

#include <cstdint>

#include "integrals/two_electron/explicit_pairs.h"
#include "nddo/nddo_data.h"

namespace kelvane {
namespace nddo_sets {

inline int32_t set_l(const NddoSpecies* s, int32_t is_v) { return is_v ? s->Lv : s->Lo; }
inline int32_t set_size(const NddoSpecies* s, int32_t is_v) { return is_v ? s->nv : s->no; }
inline const double* set_coefficients(const NddoSpecies* s, int32_t is_v, int32_t l) {
  return is_v ? s->cv[l] : s->co[l];
}

// Primitive-pair list of two contracted shells with its Hermite expansion
// (seven sets with derivatives), screened at 1e-20; null when empty.
inline PrimitivePair* pair_list(int32_t* count, const double* A, const double* B, const double* ea,
                                const double* eb, const double* ca, const double* cb, int32_t na, int32_t nb,
                                int32_t la, int32_t lb, int32_t derivative) {
  PrimitivePair* list = nullptr;
  eri_explicit_pair_primitives(&list, count, A, B, ea, eb, ca, cb, na, nb, la, lb, derivative ? 1 : 0,
                               derivative ? 7 : 1, 1e-20);
  if (*count == 0) return nullptr;
  if (derivative)
    eri_explicit_pair_hermite_deriv(list, A, B, ea, eb, ca, cb, la, lb, *count);
  else
    eri_explicit_pair_hermite(list, A, B, ea, eb, ca, cb, la, lb, *count);
  return list;
}

// The list of shell la of A's set against shell lb of B's set.
inline PrimitivePair* set_shell_list(int32_t* count, const double* A, const double* B, const NddoSpecies* sa,
                                     const NddoSpecies* sb, int32_t a_is_v, int32_t b_is_v, int32_t la, int32_t lb,
                                     int32_t derivative) {
  return pair_list(count, A, B, sa->exponent[la], sb->exponent[lb], set_coefficients(sa, a_is_v, la),
                   set_coefficients(sb, b_is_v, lb), sa->nprim[la], sb->nprim[lb], la, lb, derivative);
}

// Total number of functions of the used sets.
inline int64_t function_count(const NddoSpecies* const* species, int32_t natom, int32_t with_v) {
  int64_t n = 0;
  for (int32_t i = 0; i < natom; ++i) n += species[i]->no + (with_v ? species[i]->nv : 0);
  return n;
}

// First function of every used set (sets + 1 entries).
inline void set_offsets(int64_t* first, const NddoSpecies* const* species, int32_t natom, int32_t sets) {
  first[0] = 0;
  for (int32_t s = 0; s < sets; ++s)
    first[s + 1] = first[s] + (s < natom ? species[s]->no : species[s - natom]->nv);
}

struct SetPair {
  int32_t set_i, set_j;    // row set i, column set j <= i
  int32_t atom_a, atom_b;  // atoms of set j (A, columns) and set i (B, rows)
  int32_t a_is_v, b_is_v;
  int32_t column, row;  // first functions of sets j and i
  int32_t na, nb;
};

// Visits the row sets i = 0..S-1 and column sets j = 0..i (S = N or 2N).
template <class Visit>
void for_each_set_pair(const NddoSpecies* const* species, int32_t natom, int32_t with_v, Visit&& visit) {
  const int32_t S = with_v ? 2 * natom : natom;
  int32_t row = 0;
  for (int32_t i = 0; i < S; ++i) {
    SetPair p;
    p.set_i = i;
    p.atom_b = i % natom;
    p.b_is_v = i >= natom;
    p.row = row;
    p.nb = set_size(species[p.atom_b], p.b_is_v);
    int32_t column = 0;
    for (int32_t j = 0; j <= i; ++j) {
      p.set_j = j;
      p.atom_a = j % natom;
      p.a_is_v = j >= natom;
      p.column = column;
      p.na = set_size(species[p.atom_a], p.a_is_v);
      column += p.na;
      if (p.na > 0 && p.nb > 0) visit(p);
    }
    row += p.nb;
  }
}

}  // namespace nddo_sets
}  // namespace kelvane
