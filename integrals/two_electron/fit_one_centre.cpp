// One-centre lists of the fitting basis and their Hermite blocks.
#include "integrals/two_electron/fit_one_centre.h"

#include <cmath>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Sets the fields of a fitting entry with the prefactor of the shell,
// atom and function lists.
void set_entry(PrimitivePair& e, double alpha, const double* centre, int32_t L, int32_t prim) {
  e.exponent_sum = alpha;
  e.prefactor = kEriTwoPi52 / (alpha * std::sqrt(alpha));
  e.centre[0] = centre[0];
  e.centre[1] = centre[1];
  e.centre[2] = centre[2];
  e.max_order = L;
  // Lists skip primitives with zero coefficients, so a record's position is not its primitive
  // number. The fill routines use this index to find the exponent and coefficient.
  e.primitive_a = prim;
  // Left null until the list's storage is laid out; the functions here assign only first_area.
  e.first_area = nullptr;
  e.second_area = nullptr;
}

// Writes 2l+1 vectors of nH doubles from v: vector m is zero except for its
// order-l part, f times the Cartesian coefficients of S_lm. Returns the end.
double* write_pure_hermite(double* v, int l, int nH, double f) {
  vec_fill(v, 0.0, static_cast<int64_t>(2 * l + 1) * nH);
  // A Hermite vector stores its orders one after another, so the order-l part starts behind all
  // lower ones: at 4 for l = 2, after 1 + 3 entries.
  const int offset = l > 0 ? prim_hermite_length(l - 1) : 0;
  // 19 = 2 * 9 + 1, so l must not exceed 9.
  double sph[19];
  for (int m = 0; m <= 2 * l; ++m) sph[m] = 0.0;
  for (int m = 0; m <= 2 * l; ++m) {
    // One component at a time is set to f and then cleared again, so each transform yields the
    // Cartesian coefficients of a single S_lm.
    sph[m] = f;
    ang_cart_sph_block(v + static_cast<int64_t>(m) * nH + offset, sph, l, kSphBackward);
    sph[m] = 0.0;
  }
  return v + static_cast<int64_t>(2 * l + 1) * nH;
}

// (0.5/alpha)^l by l multiplications.
double hermite_scale(double alpha, int l) {
  // For alpha = 0.25 and l = 2, h is 2 and the result 4; l = 0 gives 1.
  const double h = 0.5 / alpha;
  double f = 1.0;
  for (int k = 0; k < l; ++k) f *= h;
  return f;
}

// Appends the entries of the primitives used by the shells of L; returns their number.
int32_t append_shell_entries(PrimitivePair* out, const AtomBasis* fit, const double* centre, int32_t L) {
  int32_t n = 0;
  // Entries keep the order of the basis primitives. Rising exponents there give the rising lists
  // that the far-field walk relies on.
  for (int i = 0; i < fit->nprim; ++i)
    if (eri_primitive_max_coefficient(fit, i, L) != 0.0) set_entry(out[n++], fit->exponents[i], centre, L, i);
  return n;
}

// Points entries [begin, end) at consecutive blocks of `size` doubles and the
// entry behind them at the end.
double* chain_blocks(PrimitivePair* begin, PrimitivePair* end, double* base, int64_t size) {
  for (PrimitivePair* e = begin; e != end; ++e) {
    e->first_area = base;
    base += size;
  }
  // Writes one entry past the range, so the array needs a spare entry. When lists follow each
  // other, that entry is the first of the next list and receives the same address again.
  end->first_area = base;
  return base;
}

int64_t fit_block_doubles(int l, int32_t L, int sets) {
  // For l = 2 this is 5 * 10 = 50 doubles per set at L = 2, and 5 * 20 = 100 at L = 3.
  return static_cast<int64_t>(2 * l + 1) * prim_hermite_length(L) * sets;
}

void fill_list(PrimitivePair* begin, PrimitivePair* end, const AtomBasis* fit, int l) {
  // Only the first 2l+1 vectors of a block are written; with more than one set the rest keeps its
  // content.
  for (PrimitivePair* e = begin; e != end; ++e)
    write_pure_hermite(e->first_area, l, prim_hermite_length(e->max_order),
                       hermite_scale(fit->exponents[e->primitive_a], l));
}

}  // namespace

void eri_fit_shell_list(PrimitivePair** list, int32_t* count, const AtomBasis* fit, const double* centre, int32_t L,
                        int32_t sets) {
  // The extra entry takes the end address written by chain_blocks, also when no primitive carries
  // L.
  PrimitivePair* entries = mem_take<PrimitivePair>(fit->nprim + 1);
  const int32_t n = append_shell_entries(entries, fit, centre, L);
  const int64_t size = fit_block_doubles(L, L, sets);
  chain_blocks(entries, entries + n, mem_take<double>(n * size), size);
  *list = entries;
  *count = n;
}

void eri_fit_shell_hermite(PrimitivePair* list, int32_t count, const AtomBasis* fit, const double* centre,
                           int32_t L) {
  fill_list(list, list + count, fit, L);
}

void eri_fit_atom_shell_lists(PrimitivePair** table, int32_t* counts, const AtomBasis* fit, const double* centre,
                              int32_t sets) {
  const int lmax = fit->lmax;
  // A primitive can occur once for each angular momentum, which bounds the number of entries; one
  // more closes the last list.
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(fit->nprim) * (lmax + 1) + 1);
  int64_t used = 0, storage = 0;
  for (int L = 0; L <= lmax; ++L) {
    table[L] = entries + used;
    counts[L] = append_shell_entries(entries + used, fit, centre, L);
    used += counts[L];
    storage += counts[L] * fit_block_doubles(L, L, sets);
  }
  // The end of each list is the start of the next, so table needs lmax + 2 pointers.
  table[lmax + 1] = entries + used;
  double* base = mem_take<double>(storage);
  // base is carried from list to list, leaving the storage of all angular momenta in one run
  // without gaps.
  for (int L = 0; L <= lmax; ++L) base = chain_blocks(table[L], table[L + 1], base, fit_block_doubles(L, L, sets));
}

void eri_fit_atom_hermite(PrimitivePair** table, const int32_t* counts, const AtomBasis* fit, const double* centre) {
  for (int L = 0; L <= fit->lmax; ++L) fill_list(table[L], table[L] + counts[L], fit, L);
}

void eri_fit_function_lists(PrimitivePair*** table, int32_t** counts, const AtomBasis* fit, const double* centre,
                            int32_t extra_order, int32_t sets) {
  const int nsh = fit->nshell;
  PrimitivePair** lists = mem_take<PrimitivePair*>(nsh + 1);
  // nuses has to be at least the number of non-zero entries of coef1, because each one makes a
  // record below.
  PrimitivePair* entries = mem_take<PrimitivePair>(fit->nuses + 1);
  int32_t* n_of = mem_take<int32_t>(nsh);
  *table = lists;
  *counts = n_of;
  lists[0] = entries;
  if (nsh == 0) {
    // Without shells the closing entry still gets an address, as it does in the general case.
    entries[0].first_area = mem_take<double>(0);
    return;
  }
  int64_t storage = 0;
  PrimitivePair* end = entries;
  for (int s = 0; s < nsh; ++s) {
    const int l = fit->shell_l[s];
    int32_t n = 0;
    for (int i = 0; i < fit->nprim; ++i)
      if (fit->coef1[static_cast<int64_t>(i) * nsh + s] != 0.0)
        set_entry(end[n++], fit->exponents[i], centre, l + extra_order, i);
    end += n;
    lists[s + 1] = end;
    n_of[s] = n;
    // Blocks are sized for order l + extra_order although the functions themselves fill only order
    // l; the higher part is there for vectors of raised order.
    storage += n * fit_block_doubles(l, l + extra_order, sets);
  }
  double* base = mem_take<double>(storage);
  for (int s = 0; s < nsh; ++s)
    base = chain_blocks(lists[s], lists[s + 1], base,
                        fit_block_doubles(fit->shell_l[s], fit->shell_l[s] + extra_order, sets));
}

void eri_fit_function_hermite(PrimitivePair** table, const AtomBasis* fit, const double* centre) {
  const int nsh = fit->nshell;
  for (int s = 0; s < nsh; ++s) {
    const int l = fit->shell_l[s];
    for (PrimitivePair* e = table[s]; e != table[s + 1]; ++e) {
      // Unlike the shell and atom lists, the contraction coefficient is multiplied in here, since
      // each list belongs to a single shell.
      const double f =
          hermite_scale(fit->exponents[e->primitive_a], l) * fit->coef1[static_cast<int64_t>(e->primitive_a) * nsh + s];
      write_pure_hermite(e->first_area, l, prim_hermite_length(e->max_order), f);
    }
  }
}

void eri_fit_atom_primitives_compact(PrimitivePair** list, const double* centre, const AtomBasis* fit) {
  const int np = fit->nprim;
  PrimitivePair* entries = mem_take<PrimitivePair>(np + 1);
  int64_t storage = 0;
  // This count must match what the fill loop below writes, as position moves on without a check.
  for (int j = 0; j < np; ++j)
    storage += static_cast<int64_t>(prim_hermite_length(fit->prim_lmax[j])) * eri_primitive_compact_vectors(fit, j);
  double* position = mem_take<double>(storage);
  for (int j = 0; j < np; ++j) {
    PrimitivePair& e = entries[j];
    const double alpha = fit->exponents[j];
    const int lmax = fit->prim_lmax[j];
    const int nH = prim_hermite_length(lmax);
    set_entry(e, alpha, centre, lmax, j);
    // Replaces the value from set_entry, because n_l already puts alpha^(-3/2) into the vectors
    // and it must not count twice.
    e.prefactor = 1.0;
    e.first_area = position;
    double n_l = 1.0 / (alpha * std::sqrt(alpha));
    // Brings the scale to the first degree stored: alpha = 1 and a lowest degree of 2 give 1, 0.5,
    // 0.25.
    for (int l = 0; l < fit->prim_lmin[j]; ++l) n_l /= 2 * alpha;
    // Starting from degree 0, the 2l+1 vectors per degree put (l, mu) at l^2 + mu, so (2, 1) is
    // vector 5. With a lowest degree above 0 readers index by mu alone, which requires lowest and
    // highest degree to be equal. All vectors have the length of the highest degree.
    for (int l = fit->prim_lmin[j]; l <= lmax; ++l) {
      position = write_pure_hermite(position, l, nH, n_l);
      n_l /= 2 * alpha;
    }
  }
  // Marks the end of the storage, so each block ends where the next entry's first_area begins.
  entries[np].first_area = position;
  *list = entries;
}

}  // namespace kelvane
