// The Basis image: building per-atom blocks from library shells, the
// normalisation, assembly of the image, reading and writing the record,
// extents, truncation and the per-function descriptors.
#include "molecule/basis_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "molecule/basis_library.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Packs a basis into one relocatable memory block: a head, a table of block pointers, one
// variable-length block per atom, then offset arrays over atoms and shells. Raw shells become a
// block per kind, which can be normalised and is copied once per atom into the image; the image is
// stored and reloaded as plain bytes. Pointers inside it are derived from the counts in the heads,
// so they are recomputed after each copy or read. The remaining functions work on a finished image
// or its blocks: extents, truncation, occupations, descriptors and parameter lists, and they rely
// on shells being grouped by ascending l.
constexpr int64_t kBlockHead = 240;
constexpr int64_t kImageHead = 128;

// Dimension of the atomic matrix and vectors of a block. From level 2 on it is twice the function
// count: 5 functions give 10, hence a matrix of 100 doubles instead of 25.
int64_t doubled_size(int32_t nfunc, int32_t level) { return level >= 2 ? 2 * int64_t{nfunc} : nfunc; }

// Lays the trailing int32 arrays (and the extents) out behind the blocks.
void fix_trailing_pointers(Basis* b) {
  // blocks[n] must already hold the end of the last block. The doubles come first because that
  // address is a multiple of 8, as block lengths are; the int32 arrays follow. The four per-atom
  // arrays have n + 1 entries so that entry n holds the total.
  int32_t n = b->natom;
  b->atom_extent = reinterpret_cast<double*>(b->blocks[n]);
  int32_t* p = reinterpret_cast<int32_t*>(b->atom_extent + n);
  b->atom_function_offset = p;
  p += n + 1;
  b->atom_word7_offset = p;
  p += n + 1;
  b->atom_square_offset = p;
  p += n + 1;
  b->atom_shell_offset = p;
  p += n + 1;
  b->shell_function_offset = p;
}

// Largest and smallest l of the shells using primitive p, from the shells
// whose first `nshell` set-1 coefficients (row stride `stride`) are non-zero.
void classify_primitive(AtomBasis* a, int32_t p, int32_t nshell, int32_t stride, int32_t lmin0) {
  int32_t count = 0, lmax = 0, lmin = lmin0;
  int32_t* list = a->prim_shell_list + int64_t{p} * stride;
  for (int32_t s = 0; s < nshell; ++s) {
    // Only set 1 decides whether a shell uses the primitive.
    if (a->coef1[int64_t{p} * stride + s] == 0.0) continue;
    list[count++] = s;
    int32_t l = a->shell_l[s];
    if (l > lmax) lmax = l;
    if (l < lmin) lmin = l;
  }
  // A primitive shared by different l is given the full range from 0: shells with l = 1 and l = 2
  // give lmin 0 and lmax 2, while p shells alone give 1 and 1. With no shell at all, lmax is 0 and
  // lmin keeps the start value lmin0.
  if (lmin < lmax) lmin = 0;
  a->prim_shell_count[p] = count;
  a->prim_lmax[p] = lmax;
  a->prim_lmin[p] = lmin;
  // Adds to the running total, so the caller must zero nuses before its first primitive.
  a->nuses += count;
}

// Head sums and prefix arrays of an image whose blocks are in place.
void compute_image_tables(Basis* b) {
  // Everything here is rebuilt from the block heads, so the function can run again after the
  // blocks have shrunk. The trailing pointers must be set beforehand.
  int32_t n = b->natom;
  b->atom_function_offset[0] = 0;
  b->atom_word7_offset[0] = 0;
  b->atom_square_offset[0] = 0;
  b->atom_shell_offset[0] = 0;
  b->lmax = 0;
  b->max_atom_functions = 0;
  for (int32_t i = 0; i < n; ++i) {
    const AtomBasis* a = b->blocks[i];
    b->atom_function_offset[i + 1] = b->atom_function_offset[i] + a->nfunc;
    b->atom_word7_offset[i + 1] = b->atom_word7_offset[i] + a->atomic_word7;
    b->atom_square_offset[i + 1] = b->atom_square_offset[i] + a->nfunc * a->nfunc;
    b->atom_shell_offset[i + 1] = b->atom_shell_offset[i] + a->nshell;
    if (a->nfunc > b->max_atom_functions) b->max_atom_functions = a->nfunc;
    if (a->lmax > b->lmax) b->lmax = a->lmax;
  }
  b->nfunc = b->atom_function_offset[n];
  b->nshell = b->atom_shell_offset[n];
  // k counts shells across all atoms. A shell of l contributes 2l + 1 functions, so shells s, p, d
  // give offsets 0, 1, 4, 9.
  int32_t k = 0;
  b->shell_function_offset[0] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const AtomBasis* a = b->blocks[i];
    for (int32_t s = 0; s < a->nshell; ++s, ++k)
      b->shell_function_offset[k + 1] = b->shell_function_offset[k] + 2 * a->shell_l[s] + 1;
  }
}

}  // namespace

// Has to agree with the layout in bas_fix_block_pointers: the constant 67 includes the 240-byte
// head as 60 words, and lmax + 1 words remain for the spare area. For 3 primitives, 2 shells, lmax
// 1, 4 functions and level 0 the sum is 199 words, or 796 bytes, rounded up to 800. The rounding
// keeps the doubles of the next block aligned.
int64_t bas_block_length(int32_t nprim, int32_t nshell, int32_t lmax, int32_t nfunc,
                         int32_t level) {
  int64_t d = doubled_size(nfunc, level);
  int64_t p = nprim, s = nshell;
  int64_t bytes = 4 * (2 * d * d + 4 * d + 7 * p + 9 * p * s + 2 * s + 5 * int64_t{lmax} + 67);
  return (bytes + 7) / 8 * 8;
}

// Needs nprim, nshell, lmax, nfunc and hamiltonian_level in the head, with the values the block
// was laid out with; other counts would place the arrays elsewhere than their data. All double
// arrays precede the int32 arrays, so no padding is needed between them.
void bas_fix_block_pointers(AtomBasis* a) {
  int64_t p = a->nprim, s = a->nshell, l = a->lmax;
  int64_t d = doubled_size(a->nfunc, a->hamiltonian_level);
  double* x = reinterpret_cast<double*>(reinterpret_cast<char*>(a) + kBlockHead);
  a->exponents = x;
  x += p;
  a->coef1 = x;
  x += p * s;
  a->coef2 = x;
  x += p * s;
  a->coef3 = x;
  x += p * s;
  a->coef4 = x;
  x += p * s;
  // The aliases share the storage of sets 1 and 2 and take no room in the block length.
  a->coef1_alias = a->coef1;
  a->coef2_alias = a->coef2;
  a->prim_extent = x;
  x += p;
  a->atomic_matrix = x;
  x += d * d;
  a->atomic_vector1 = x;
  x += d;
  a->atomic_vector2 = x;
  x += d;
  int32_t* i = reinterpret_cast<int32_t*>(x);
  a->prim_lmax = i;
  i += p;
  a->prim_lmin = i;
  i += p;
  a->shell_l = i;
  i += s;
  a->shell_offset = i;
  i += s + 1;
  a->prim_shell_count = i;
  i += p;
  a->prim_shell_list = i;
  i += p * s;
  a->shells_per_l = i;
  i += l + 1;
  a->first_shell_of_l = i;
  i += l + 2;
  a->shells_per_l_copy = i;
  i += l + 1;
  a->zeros = i;
  i += l + 1;
  a->spare = i;
}

// The result depends on the file order of the shells only within one l. Shells given with l = 1,
// 0, 1 are stored as 0, 1, 1, with shells_per_l {1, 2}, first_shell_of_l {0, 1, 3} and
// shell_offset {0, 1, 4, 7}.
AtomBasis* bas_build_atom_block(const RawShell* shells, int32_t count, int32_t level) {
  // 1. sizes: largest l, functions, distinct exponents (exact equality)
  int32_t lmax = 0, nfunc = 0;
  // Upper bound of the distinct exponents, reached when no two shells share one.
  int64_t total = 0;
  for (int32_t r = 0; r < count; ++r) {
    if (shells[r].l > lmax) lmax = shells[r].l;
    nfunc += 2 * shells[r].l + 1;
    total += shells[r].nprim;
  }
  // Distinct exponents in order of first appearance, in a scratch block.
  double* distinct = mem_take<double>(total > 0 ? total : 1);
  int32_t nprim = 0;
  for (int32_t r = 0; r < count; ++r)
    for (int32_t i = 0; i < shells[r].nprim; ++i) {
      // Shells with an equal exponent share one primitive row, so it is stored once and each shell
      // has its own coefficient column in that row.
      double a = shells[r].exponents[i];
      int32_t k = 0;
      while (k < nprim && distinct[k] != a) ++k;
      if (k == nprim) distinct[nprim++] = a;
    }
  // 3. ascending by repeated selection of the smallest remaining one
  for (int32_t i = 0; i < nprim; ++i) {
    int32_t m = i;
    for (int32_t k = i + 1; k < nprim; ++k)
      if (distinct[k] < distinct[m]) m = k;
    double t = distinct[i];
    distinct[i] = distinct[m];
    distinct[m] = t;
  }
  // 2. the scratch block grows to the block with the list parked behind it,
  // so that the caller ends up owning one pool block holding just the block
  int64_t bytes = bas_block_length(nprim, count, lmax, nfunc, level);
  auto* a = static_cast<AtomBasis*>(mem_hook(distinct, bytes + int64_t{sizeof(double)} * nprim, 1));
  distinct = reinterpret_cast<double*>(reinterpret_cast<char*>(a) + bytes);
  // The list sits at the start of the block, so it has to move behind it before the memset clears
  // that area.
  std::memmove(distinct, a, sizeof(double) * nprim);
  std::memset(a, 0, static_cast<size_t>(bytes));
  a->length = static_cast<int32_t>(bytes);
  a->hamiltonian_level = level;
  a->lmax = lmax;
  a->nprim = nprim;
  a->nshell = count;
  a->nfunc = nfunc;
  // The counts above must be set first, since the array positions are computed from them.
  bas_fix_block_pointers(a);
  std::memcpy(a->exponents, distinct, sizeof(double) * nprim);
  // 4./5. shells grouped by l in file order; coefficients at p*S + s
  int64_t S = count;
  int32_t s = 0;
  a->shell_offset[0] = 0;
  a->first_shell_of_l[0] = 0;
  double* sets[4] = {a->coef1, a->coef2, a->coef3, a->coef4};
  for (int32_t l = 0; l <= lmax; ++l) {
    int32_t of_l = 0;
    for (int32_t r = 0; r < count; ++r) {
      if (shells[r].l != l) continue;
      a->shell_l[s] = l;
      a->shell_offset[s + 1] = a->shell_offset[s] + 2 * l + 1;
      ++of_l;
      for (int32_t i = 0; i < shells[r].nprim; ++i) {
        int32_t p = 0;
        while (p < nprim && a->exponents[p] != shells[r].exponents[i]) ++p;
        if (p == nprim) continue;  // an exponent that equals nothing (NaN)
        // Slots not written here stay zero from the memset, and a zero in set 1 later marks the
        // shell as not using this primitive.
        for (int k = 0; k < 4; ++k) sets[k][p * S + s] = shells[r].coef[k][i];
      }
      ++s;
    }
    a->shells_per_l[l] = of_l;
    a->first_shell_of_l[l + 1] = a->first_shell_of_l[l] + of_l;
    a->shells_per_l_copy[l] = of_l;
    a->zeros[l] = 0;
  }
  // 6. shell lists and l range of every primitive
  a->nfunc = a->shell_offset[count];
  a->nuses = 0;
  for (int32_t p = 0; p < nprim; ++p) classify_primitive(a, p, count, count, lmax);
  mem_hook(a, bytes, 1);  // drop the parked list
  return a;
}

// Each shell is scaled by 1/sqrt of the double sum of cp * cq * integral over its set-1
// coefficients. A sum of 4 gives the factor 0.5. The sum must be positive, so a shell needs a
// non-zero set-1 coefficient.
void bas_normalize_shells(AtomBasis* a, int32_t metric) {
  int64_t S = a->nshell;
  for (int32_t s = 0; s < a->nshell; ++s) {
    int32_t l = a->shell_l[s];
    double norm = 0;
    for (int32_t p = 0; p < a->nprim; ++p) {
      double cp = a->coef1[p * S + s];
      for (int32_t q = 0; q < a->nprim; ++q) {
        double cq = a->coef1[q * S + s];
        // Metric 0 uses the radial overlap of the two Gaussians, which depends only on the sum of
        // their exponents; other values select the Coulomb norm.
        double m = metric == 0
                       ? bas_gaussian_radial_integral(2 * l + 2, a->exponents[p] + a->exponents[q])
                       : bas_coulomb_norm_integral(l, a->exponents[p], a->exponents[q]);
        norm += cp * cq * m;
      }
    }
    double f = 1.0 / std::sqrt(norm);
    for (int32_t p = 0; p < a->nprim; ++p) {
      // The other three sets get the factor of set 1, which keeps their ratio to it unchanged.
      a->coef1[p * S + s] *= f;
      a->coef2[p * S + s] *= f;
      a->coef3[p * S + s] *= f;
      a->coef4[p * S + s] *= f;
    }
  }
}

// Solves exp(-a r^2) = threshold for r^2, so the stored extent is a squared distance. With
// threshold 1e-6 and exponent 0.5 it is 13.816 / 0.5 = 27.63.
void bas_primitive_extents(AtomBasis* a, double threshold) {
  double t = -std::log(threshold);
  for (int32_t p = 0; p < a->nprim; ++p) a->prim_extent[p] = t / a->exponents[p];
}

void bas_fix_pointers(Basis* b, double* xyz) {
  int32_t n = b->natom;
  // The pointers stored in the image are stale after a move or a read, so all are derived again
  // from the base address. Every block's own head supplies the length that locates the next one,
  // which is why the loop must run in order.
  b->blocks = reinterpret_cast<AtomBasis**>(reinterpret_cast<char*>(b) + kImageHead);
  b->blocks[0] = reinterpret_cast<AtomBasis*>(reinterpret_cast<char*>(b) + kImageHead +
                                              8 * int64_t{bas_table_slots(n)});
  for (int32_t i = 0; i < n; ++i) {
    bas_fix_block_pointers(b->blocks[i]);
    b->blocks[i + 1] =
        reinterpret_cast<AtomBasis*>(reinterpret_cast<char*>(b->blocks[i]) + b->blocks[i]->length);
  }
  fix_trailing_pointers(b);
  b->xyz = xyz;
}

// Each atom gets its own copy of its kind's block, so later changes to one atom leave others of
// the same kind alone. The kind blocks are only read, and the image keeps xyz as a pointer without
// copying the coordinates.
Basis* bas_assemble(int32_t natom, const int32_t* atom_kind, AtomBasis* const* kinds,
                    double* xyz) {
  int64_t shells = 0, blocks = 0;
  for (int32_t i = 0; i < natom; ++i) {
    shells += kinds[atom_kind[i]]->nshell;
    blocks += kinds[atom_kind[i]]->length;
  }
  int64_t T = bas_table_slots(natom);
  // Room for the 32-word head, the pointer table, the blocks and the trailing arrays. The table
  // needs natom + 1 entries because blocks[natom] marks where the trailing arrays begin.
  int64_t bytes = 4 * (shells + 7 * int64_t{natom} + 2 * T + 38) + blocks;
  auto* b = static_cast<Basis*>(mem_hook(nullptr, bytes, 1));
  std::memset(b, 0, static_cast<size_t>(bytes));
  b->length = static_cast<int32_t>(bytes);
  b->natom = natom;
  b->nshell = static_cast<int32_t>(shells);
  b->blocks = reinterpret_cast<AtomBasis**>(reinterpret_cast<char*>(b) + kImageHead);
  b->blocks[0] = reinterpret_cast<AtomBasis*>(reinterpret_cast<char*>(b) + kImageHead + 8 * T);
  for (int32_t i = 0; i < natom; ++i) {
    const AtomBasis* kind = kinds[atom_kind[i]];
    std::memcpy(b->blocks[i], kind, static_cast<size_t>(kind->length));
    // The copied head still points into the kind's block, so the pointers must be redirected to
    // this copy.
    bas_fix_block_pointers(b->blocks[i]);
    b->blocks[i + 1] =
        reinterpret_cast<AtomBasis*>(reinterpret_cast<char*>(b->blocks[i]) + kind->length);
  }
  fix_trailing_pointers(b);
  b->xyz = xyz;
  compute_image_tables(b);
  return b;
}

Basis* bas_read(int32_t broadcast, const char* name, const Molecule* mol) {
  int32_t length = 0;
  // The length travels first, since the other processes need it to allocate before the image
  // itself can arrive. Without broadcast only the master obtains a length and data.
  if (run_state.master) rec_read(name, 0, &length, 4);
  if (broadcast) msg_transfer(&length, 1, 1, 0, 'b');
  auto* b = static_cast<Basis*>(mem_hook(nullptr, length, 1));
  if (run_state.master) rec_read(name, -1, b, length);
  if (broadcast) msg_transfer(b, length, 0, 0, 'b');
  // Addresses in the record belong to the process that wrote it and are replaced here. A null mol
  // leaves the image without coordinates.
  bas_fix_pointers(b, mol ? mol->xyz : nullptr);
  return b;
}

void bas_write(const char* name, const Basis* b) {
  // The record is the image preceded by 4 extra bytes, a copy of its first word, which bas_read
  // takes as the length.
  rec_allocate(name, int64_t{b->length} + 4);
  rec_write(name, 0, b, 4);
  rec_write(name, -1, b, b->length);
}

// The per-primitive and per-atom extents stay squared; only the returned overall maximum is a
// plain distance. A largest value of 27.63 returns about 5.26. An atom without primitives gets 0.
double bas_compute_extents(Basis* b, double threshold) {
  double largest = 0;
  for (int32_t i = 0; i < b->natom; ++i) {
    AtomBasis* a = b->blocks[i];
    bas_primitive_extents(a, threshold);
    double atom = 0;
    for (int32_t p = 0; p < a->nprim; ++p)
      if (std::fabs(a->prim_extent[p]) > atom) atom = std::fabs(a->prim_extent[p]);
    b->atom_extent[i] = atom;
    if (atom > largest) largest = atom;
  }
  return std::sqrt(largest);
}

void bas_smallest_exponents(double* out, const Basis* b) {
  for (int32_t i = 0; i < b->natom; ++i) {
    const AtomBasis* a = b->blocks[i];
    // Stays 0 for an atom without primitives.
    double smallest = 0;
    for (int32_t p = 0; p < a->nprim; ++p)
      if (p == 0 || std::fabs(a->exponents[p]) < std::fabs(smallest)) smallest = a->exponents[p];
    out[i] = smallest;
  }
}

// A class is one (atom, l) pair. Atoms with shells_per_l {2, 1} and {3} give offsets 0, 2, 3, 6
// and the return value 3. A null out only counts, which lets the caller size the array for count +
// 1 entries.
int32_t bas_shell_class_offsets(int32_t* out, AtomBasis* const* blocks, int32_t natom) {
  if (out) out[0] = 0;
  int32_t k = 0;
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t l = 0; l <= blocks[i]->lmax; ++l, ++k)
      if (out) out[k + 1] = out[k] + blocks[i]->shells_per_l[l];
  return k;
}

// Sorts function indices, counted over all atoms, into three lists by the position of the shell
// within its l. With inner[l] = 1 and minimal[l] = 2, shell 0 goes to core, shell 1 to valence and
// later ones to rest. The list lengths are not returned, so the caller must know them and provide
// the room.
void atom_shell_function_lists(int32_t* core, int32_t* valence, int32_t* rest, const AtomBasis* const* blocks,
                               int32_t natom) {
  int32_t function = 0;
  for (int32_t i = 0; i < natom; ++i) {
    const AtomBasis* a = blocks[i];
    const int32_t* minimal = atom_solution_minimal_shells(a);
    const int32_t* inner = atom_solution_core_shells(a);
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int32_t first = a->first_shell_of_l[l];
      for (int32_t s = 0; s < a->shells_per_l[l]; ++s) {
        const int32_t start = function + a->shell_offset[first + s];
        for (int32_t m = 0; m <= 2 * l; ++m) {
          if (s < inner[l]) *core++ = start + m;
          else if (s < minimal[l]) *valence++ = start + m;
          else *rest++ = start + m;
        }
      }
    }
    function += a->nfunc;
  }
}

// Fills the shells of each l in order with the atom's electrons of that l, spread evenly over the
// 2l + 1 functions. Eight p electrons fill the first shell with 2.0 per function, leave 2/3 per
// function in the second and 0 in the rest.
void atom_basis_function_occupations(double* out, const AtomBasis* const* blocks, int32_t natom) {
  for (int32_t i = 0; i < natom; ++i) {
    const AtomBasis* a = blocks[i];
    const int32_t* electrons = atom_solution_electrons(a);
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int32_t first = a->first_shell_of_l[l];
      const double full = 2.0 * (2 * l + 1);
      double c = electrons[l];
      for (int32_t s = 0; s < a->shells_per_l[l]; ++s) {
        double v;
        if (c >= full) {
          v = 2.0;
          c -= full;
        } else {
          v = c / (2 * l + 1);
          c = 0.0;
        }
        for (int32_t m = 0; m <= 2 * l; ++m) out[a->shell_offset[first + s] + m] = v;
      }
    }
    out += a->nfunc;
  }
}

// Expects lmax no larger than the block's own, which bas_truncate_atom_block_if_needed ensures.
// Ascending l makes the kept shells a prefix, so shell_offset and first_shell_of_l remain valid
// for them. The block keeps its length and array positions.
int32_t bas_truncate_atom_block(AtomBasis* a, int32_t lmax) {
  int32_t keep = 0;
  for (int32_t l = 0; l <= lmax && l <= a->lmax; ++l) keep += a->shells_per_l[l];
  int64_t S = a->nshell;
  a->nfunc = a->shell_offset[keep];
  a->nuses = 0;
  for (int32_t p = 0; p < a->nprim; ++p) {
    // rows shrink from S to keep coefficients; moving forward never
    // overwrites a row still to be read
    std::memmove(a->coef1 + int64_t{p} * keep, a->coef1 + p * S, sizeof(double) * keep);
    // Must follow the move of row p, because it reads the coefficients with the new stride keep
    // and rewrites the shell list with that stride too.
    classify_primitive(a, p, keep, keep, lmax);
  }
  a->nshell = keep;
  a->lmax = lmax;
  return keep;
}

int32_t bas_truncate_atom_block_if_needed(AtomBasis* a, int32_t lmax) {
  return a->lmax > lmax ? bas_truncate_atom_block(a, lmax) : a->nshell;
}

void bas_truncate_basis(Basis* b, int32_t lmax) {
  for (int32_t i = 0; i < b->natom; ++i) bas_print_atom_block(b->blocks[i], b->speed_of_light, 0);
  for (int32_t i = 0; i < b->natom; ++i) bas_truncate_atom_block_if_needed(b->blocks[i], lmax);
  for (int32_t i = 0; i < b->natom; ++i) bas_print_atom_block(b->blocks[i], b->speed_of_light, 0);
  // Function and shell counts have changed, so the image's sums and offsets are stale until this
  // runs.
  compute_image_tables(b);
}

// out[l] must have room for shells_per_l[l] values. With power 0 the integral orders are 2, 4, 6
// for s, p, d.
void bas_shell_multipole_moments(double* const* out, const AtomBasis* a, int32_t power) {
  int64_t S = a->nshell;
  for (int32_t l = 0; l <= a->lmax; ++l)
    for (int32_t k = 0; k < a->shells_per_l[l]; ++k) out[l][k] = 0;
  for (int32_t p = 0; p < a->nprim; ++p)
    for (int32_t j = 0; j <= a->prim_lmax[p]; ++j)
      for (int32_t s = a->first_shell_of_l[j]; s < a->first_shell_of_l[j + 1]; ++s)
        out[j][s - a->first_shell_of_l[j]] +=
            a->coef1[p * S + s] * bas_gaussian_radial_integral(power + 2 + 2 * j, a->exponents[p]);
}

void bas_function_descriptors(int32_t* descriptors, double* moments, const Basis* b) {
  int64_t f = 0;
  for (int32_t i = 0; i < b->natom; ++i) {
    const AtomBasis* a = b->blocks[i];
    double* per_l[64] = {};
    double* area = nullptr;
    if (moments) {
      // one slot per shell, handed out l by l
      area = mem_take<double>(a->nshell > 0 ? a->nshell : 1);
      // With these starts, slot s of area belongs to shell s of the atom, so the loop below can
      // read area[s] directly.
      for (int32_t l = 0; l <= a->lmax && l < 64; ++l) per_l[l] = area + a->first_shell_of_l[l];
      bas_shell_multipole_moments(per_l, a, 0);
    }
    for (int32_t s = 0; s < a->nshell; ++s) {
      int32_t l = a->shell_l[s];
      int32_t index = s - a->first_shell_of_l[l];
      for (int32_t m = 0; m <= 2 * l; ++m, ++f) {
        if (descriptors) {
          descriptors[4 * f] = i;
          descriptors[4 * f + 1] = l;
          descriptors[4 * f + 2] = index;
          descriptors[4 * f + 3] = m;
        }
        // All 2l + 1 functions of a shell receive the same moment.
        if (moments) moments[f] = area[s];
      }
    }
    if (area) mem_release(area);
  }
}

// Call with null parameters to get the counts, then again with arrays of that size. All exponents
// come first, then the coefficients. Each entry of parallel points to the matching place in the
// caller's two arrays, and the parameter pointers lead into the image itself, so it must outlive
// them.
int32_t bas_list_free_parameters(Basis* b, double* exponent_shaped, double* coefficient_shaped,
                                 double** parameters, double** parallel, int32_t* exponent_count,
                                 int32_t* coefficient_count, int32_t* free_count) {
  int64_t exps = 0, slots = 0, n = 0;
  for (int32_t i = 0; i < b->natom; ++i) {
    AtomBasis* a = b->blocks[i];
    for (int32_t p = 0; p < a->nprim; ++p, ++n)
      if (parameters) {
        parameters[n] = &a->exponents[p];
        parallel[n] = exponent_shaped + exps + p;
      }
    exps += a->nprim;
  }
  for (int32_t i = 0; i < b->natom; ++i) {
    AtomBasis* a = b->blocks[i];
    int64_t S = a->nshell;
    for (int32_t s = 0; s < a->nshell; ++s) {
      bool first = true;
      for (int32_t p = 0; p < a->nprim; ++p) {
        if (a->coef1[p * S + s] == 0.0) continue;
        // The first non-zero coefficient of every shell, the one with the smallest exponent, is
        // held fixed: a shell with three non-zero coefficients contributes two parameters.
        if (first) {
          first = false;
          continue;
        }
        if (parameters) {
          parameters[n] = &a->coef1[p * S + s];
          parallel[n] = coefficient_shaped + slots + p * S + s;
        }
        ++n;
      }
      // Still true only when the whole column is zero; such a shell has no coefficient to hold
      // fixed, and the run stops.
      if (first) {
        std::printf(" zero c");
        run_fatal_stop();
      }
    }
    // Counts zero coefficients as well, so coefficient_shaped mirrors the full matrices: with 3
    // primitives and 2 shells in the first atom, the second atom starts at slot 6.
    slots += int64_t{a->nprim} * S;
  }
  if (exponent_count) *exponent_count = static_cast<int32_t>(exps);
  if (coefficient_count) *coefficient_count = static_cast<int32_t>(slots);
  if (free_count) *free_count = static_cast<int32_t>(n);
  return static_cast<int32_t>(n);
}

}  // namespace kelvane
