// Function sets of a molecule for the NDDO matrix builders: set s < N is the
// o set of atom s, set N + s the v set of atom s, functions numbered set
// after set.
#pragma once

#include <cstdint>

#include "nddo/nddo_data.h"

namespace kelvane {
namespace nddo_sets {

inline int32_t set_l(const NddoSpecies* s, int32_t is_v) { return is_v ? s->Lv : s->Lo; }
inline int32_t set_size(const NddoSpecies* s, int32_t is_v) { return is_v ? s->nv : s->no; }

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
