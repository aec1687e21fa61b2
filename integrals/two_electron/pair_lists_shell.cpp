// Builders of the primitive-pair lists of shell pairs, atom shell pairs,
// function pairs and the compact atom-pair list.
#include "integrals/two_electron/pair_lists_shell.h"

#include <cmath>

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Screening of one atom pair: squared distance and cut for mu R^2.
struct PairScreen {
  // The centres are held as pointers, not copied, so both arrays must outlive the screen.
  const double* centre_a;
  const double* centre_b;
  double R2;
  double cut;
  double threshold;
  // Lifts only the coefficient test in keep; the mu R^2 test still applies to coincident centres.
  bool keep_coincident;

  PairScreen(const double* a, const double* b, double thr, bool keep)
      : centre_a(a), centre_b(b), threshold(thr), keep_coincident(keep) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    R2 = dx * dx + dy * dy + dz * dz;
    // The cut is where exp(-mu R^2) alone falls to the threshold: 1e-10 gives about 23.03. A
    // threshold of zero or below has no usable logarithm, hence the fixed 50.
    cut = thr > 0.0 ? -std::log(thr) : 50.0;
  }

  // Screens the pair (alpha of A, beta of B) with coefficients ca, cb; a
  // survivor is written into r with L and the primitive indices.
  bool keep(PrimitivePair& r, double alpha, double beta, double ca, double cb, int32_t L, int32_t ia,
            int32_t ib) const {
    const double p = alpha + beta;
    const double muR2 = R2 * alpha * beta / p;
    if (muR2 > cut) return false;
    const double K = kEriTwoPi52 * std::exp(-muR2) / (p * std::sqrt(p));
    // With a threshold of zero or below this comparison is never true, so only the mu R^2 cut
    // drops pairs.
    if (std::fabs(ca * cb * K) < threshold && !(keep_coincident && R2 <= 1e-16)) return false;
    eri_set_pair_record(r, alpha, beta, p, K, centre_a, centre_b, L, ia, ib);
    return true;
  }
};

// Appends the pairs of shells la on A and lb on B at out; returns their number.
int32_t append_shell_pairs(PrimitivePair* out, const PairScreen& screen, const AtomBasis* A, const AtomBasis* B,
                           int la, int lb, int32_t L) {
  int32_t n = 0;
  for (int j = 0; j < B->nprim; ++j) {
    const double cb = eri_primitive_max_coefficient(B, j, lb);
    if (cb == 0.0) continue;
    const double beta = B->exponents[j];
    for (int i = 0; i < A->nprim; ++i) {
      const double ca = eri_primitive_max_coefficient(A, i, la);
      if (ca == 0.0) continue;
      // keep writes out[n] only for a survivor and n advances only then, so the list has no holes
      // and a rejected pair leaves its slot untouched for the next candidate.
      if (screen.keep(out[n], A->exponents[i], beta, ca, cb, L, i, j)) ++n;
    }
  }
  return n;
}

// Length in doubles of one entry's Hermite block. For la = 1, lb = 2, L = 3 and one set it is 3 *
// 5 * 20 = 300. The builders use it both to size the storage and to step through it, so the two
// uses must get the same L and sets.
int64_t block_doubles(int la, int lb, int32_t L, int sets) {
  return static_cast<int64_t>(2 * la + 1) * (2 * lb + 1) * prim_hermite_length(L) * sets;
}

// Points the n entries at consecutive blocks of `size` doubles from base;
// returns the end.
double* hand_out_blocks(PrimitivePair* entries, int32_t n, double* base, int64_t size) {
  for (int32_t k = 0; k < n; ++k) {
    entries[k].first_area = base;
    base += size;
  }
  // The end serves as the base of the following list, or as the value stored in the spare entry.
  return base;
}

}  // namespace

// Scans the part of the primitive's coefficient row that belongs to l, which relies on shells of
// equal l being adjacent. The early return for l above lmax also keeps first_shell_of_l from being
// read beyond entry lmax + 1.
double eri_primitive_max_coefficient(const AtomBasis* basis, int prim, int l) {
  if (l > basis->lmax) return 0.0;
  const double* row = basis->coef1 + static_cast<int64_t>(prim) * basis->nshell;
  double m = 0.0;
  for (int s = basis->first_shell_of_l[l]; s < basis->first_shell_of_l[l + 1]; ++s) {
    const double c = std::fabs(row[s]);
    if (c > m) m = c;
  }
  return m;
}

// A row of 0.3, -0.7, 0.7 gives -0.7, since the strict comparison does not replace an equal
// magnitude. A row of zeros gives 0.
double eri_primitive_signed_max_coefficient(const AtomBasis* basis, int prim) {
  const double* row = basis->coef1 + static_cast<int64_t>(prim) * basis->nshell;
  double c = 0.0;
  for (int s = 0; s < basis->nshell; ++s)
    if (std::fabs(row[s]) > std::fabs(c)) c = row[s];
  return c;
}

// With lmax 2 the result is 5 for a non-zero prim_lmin and 9 for a zero one. A pure s primitive
// gives 1 by either formula.
int eri_primitive_compact_vectors(const AtomBasis* basis, int prim) {
  const int l = basis->prim_lmax[prim];
  return basis->prim_lmin[prim] != 0 ? 2 * l + 1 : (l + 1) * (l + 1);
}

// Screens first and takes the storage afterwards, when the number of survivors is known. All
// entries share one L, so their blocks have one size and a single multiplication gives the total.
void eri_shell_pair_primitives(PrimitivePair** list, int32_t* count, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                               int32_t la, int32_t lb, int32_t extra_order, int32_t sets, double threshold) {
  const PairScreen screen(centre_a, centre_b, threshold, true);
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(basis_a->nprim) * basis_b->nprim + 1);
  const int32_t L = la + lb + extra_order;
  const int32_t n = append_shell_pairs(entries, screen, basis_a, basis_b, la, lb, L);
  *count = n;
  if (n == 0) {
    mem_release(entries);
    *list = nullptr;
    return;
  }
  const int64_t size = block_doubles(la, lb, L, sets);
  // The doubles are taken after the entry array, which lets one release of the list return both.
  // The spare entry receives the end of the storage, so the last block is bounded like the others.
  entries[n].first_area = hand_out_blocks(entries, n, mem_take<double>(n * size), size);
  *list = entries;
}

// Screens all (la, lb) lists into one entry array, then walks them again in the same order to
// assign blocks. A primitive pair can appear once for each (la, lb), which is why the array is
// sized with the factor (lmax_a + 1)(lmax_b + 1).
void eri_atom_shell_pair_primitives(PrimitivePair** table, int32_t* counts, const AtomBasis* basis_a,
                                    const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                    int32_t extra_order, int32_t sets, double threshold) {
  const PairScreen screen(centre_a, centre_b, threshold, true);
  const int lmax_a = basis_a->lmax, lmax_b = basis_b->lmax;
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(basis_a->nprim) * basis_b->nprim *
                                                       (lmax_a + 1) * (lmax_b + 1) + 1);
  int64_t used = 0, storage = 0;
  for (int lb = 0; lb <= lmax_b; ++lb)
    for (int la = 0; la <= lmax_a; ++la) {
      const int32_t L = la + lb + extra_order;
      const int32_t n = append_shell_pairs(entries + used, screen, basis_a, basis_b, la, lb, L);
      // An empty list still gets a pointer, the place where the next list starts, so its count
      // must be checked before reading an entry. The row length of 10 requires la to stay below
      // 10.
      table[lb * 10 + la] = entries + used;
      counts[lb * 10 + la] = n;
      used += n;
      storage += n * block_doubles(la, lb, L, sets);
    }
  if (used == 0) {
    mem_release(entries);
    // Slot 0 alone is cleared, so emptiness has to be read from it or from the counts, not from
    // the other slots.
    table[0] = nullptr;
    return;
  }
  double* base = mem_take<double>(storage);
  // Repeats the loop order and the L of the screening pass, so that the blocks follow the entries
  // in memory and end exactly at the size added up there.
  for (int lb = 0; lb <= lmax_b; ++lb)
    for (int la = 0; la <= lmax_a; ++la)
      base = hand_out_blocks(table[lb * 10 + la], counts[lb * 10 + la], base,
                             block_doubles(la, lb, la + lb + extra_order, sets));
  entries[used].first_area = base;
}

// Builds the lists back to back in one entry array and stores their boundaries in the table.
// Coefficients are those of the single shells, so a primitive pair may survive for one shell pair
// and fail for another. Coincident centres get no exemption from the coefficient test.
void eri_function_pair_primitives(PrimitivePair*** table, int32_t** counts, const AtomBasis* basis_a,
                                  const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                  int32_t extra_order, int32_t sets, double threshold) {
  const PairScreen screen(centre_a, centre_b, threshold, false);
  const int na_sh = basis_a->nshell, nb_sh = basis_b->nshell;
  const int64_t npairs = static_cast<int64_t>(na_sh) * nb_sh;
  PrimitivePair** lists = mem_take<PrimitivePair*>(npairs + 1);
  // nuses must be no less than the number of non-zero (primitive, shell) coefficients of its atom,
  // because each product of two such coefficients can produce an entry.
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(basis_a->nuses) * basis_b->nuses + 1);
  int32_t* n_of = mem_take<int32_t>(npairs);
  *table = lists;
  *counts = n_of;
  lists[0] = entries;
  if (nb_sh == 0) {
    // Even without lists the first entry gets a valid storage pointer, as on the ordinary path.
    entries[0].first_area = mem_take<double>(0);
    return;
  }
  const double* ca_all = basis_a->coef1;
  const double* cb_all = basis_b->coef1;
  int64_t storage = 0;
  PrimitivePair* end = entries;
  for (int b = 0; b < nb_sh; ++b) {
    const int lb = basis_b->shell_l[b];
    for (int a = 0; a < na_sh; ++a) {
      const int la = basis_a->shell_l[a];
      const int32_t L = la + lb + extra_order;
      int32_t n = 0;
      for (int j = 0; j < basis_b->nprim; ++j) {
        const double cb = cb_all[static_cast<int64_t>(j) * nb_sh + b];
        if (cb == 0.0) continue;
        const double beta = basis_b->exponents[j];
        for (int i = 0; i < basis_a->nprim; ++i) {
          const double ca = ca_all[static_cast<int64_t>(i) * na_sh + a];
          if (ca == 0.0) continue;
          if (screen.keep(end[n], basis_a->exponents[i], beta, ca, cb, L, i, j)) ++n;
        }
      }
      end += n;
      // The end of one list is the start of the next, so an empty list shows as two equal
      // neighbouring pointers.
      lists[b * na_sh + a + 1] = end;
      n_of[b * na_sh + a] = n;
      storage += n * block_doubles(la, lb, L, sets);
    }
  }
  double* base = mem_take<double>(storage);
  // Seeds the chain below, where each entry sets the pointer of its successor, across list
  // boundaries too, and the last one fills the spare entry. With no survivors this line itself
  // fills the spare.
  entries[0].first_area = base;
  for (int b = 0; b < nb_sh; ++b)
    for (int a = 0; a < na_sh; ++a) {
      const int64_t size = block_doubles(basis_a->shell_l[a], basis_b->shell_l[b],
                                         basis_a->shell_l[a] + basis_b->shell_l[b] + extra_order, sets);
      // For two s-s entries and then one p-s entry, with extra order 2 and one set, the sizes are
      // 10 and 60, giving offsets 0, 10, 20 and an end at 80.
      for (PrimitivePair* e = lists[b * na_sh + a]; e != lists[b * na_sh + a + 1]; ++e)
        e[1].first_area = e->first_area + size;
    }
}

// Unlike the shell builders, it makes one entry per primitive pair for all angular momenta
// together, so block sizes vary from entry to entry and are summed while screening. The signs of
// the coefficients do not affect the screening, which takes the absolute value of their product.
void eri_atom_pair_primitives_compact(PrimitivePair** list, int32_t* count, const double* centre_a,
                                      const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                      double threshold) {
  const PairScreen screen(centre_a, centre_b, threshold, false);
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(basis_a->nprim) * basis_b->nprim + 1);
  int32_t n = 0;
  int64_t storage = 0;
  for (int j = 0; j < basis_b->nprim; ++j) {
    const int lB = basis_b->prim_lmax[j];
    const int vB = eri_primitive_compact_vectors(basis_b, j);
    const double cb = eri_primitive_signed_max_coefficient(basis_b, j);
    const double beta = basis_b->exponents[j];
    for (int i = 0; i < basis_a->nprim; ++i) {
      const int lA = basis_a->prim_lmax[i];
      const double ca = eri_primitive_signed_max_coefficient(basis_a, i);
      if (!screen.keep(entries[n], basis_a->exponents[i], beta, ca, cb, lA + lB, i, j)) continue;
      // A primitive of A with l from 0 to 1 has 4 vectors; with an s primitive of B and order 1
      // the block is 4 * 4 * 1 = 16 doubles.
      storage += static_cast<int64_t>(prim_hermite_length(lA + lB)) * eri_primitive_compact_vectors(basis_a, i) * vB;
      ++n;
    }
  }
  *count = n;
  if (n == 0) {
    mem_release(entries);
    *list = nullptr;
    return;
  }
  // The other entries still have the null areas left by screening when the list goes to the fill
  // routine below, so this pointer must be set before that call.
  entries[0].first_area = mem_take<double>(storage);
  *list = entries;
  eri_atom_pair_hermite_compact(entries, n, centre_a, centre_b, basis_a, basis_b);
}

}  // namespace kelvane
