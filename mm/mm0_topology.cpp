// Typing, neighbour tables, bond lists and multipole lists of the force-field
// models.
#include "mm/mm0_topology.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mm/mm0_data.h"
#include "mm/mm_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Atom-row column indices.
constexpr int32_t kCol_r0 = 23, kCol_h11 = 14, kCol_h22 = 15, kCol_h33 = 16;

// Value 0 selects the symmetric type-pair row, other values a variant row placed after all
// G(G+1)/2 pair rows; -1 means the model has none. For types 1 and 3 the pair row is 3*4/2 + 1 =
// 7; with G = 4, variant j = 2 is row 12. The variant lookup uses the types in the order given.
int32_t bond_row_of(const Mm0Data* d, int32_t ti, int32_t tj, int32_t v) {
  const int32_t G = d->type_count;
  if (v == 0) {
    const int32_t hi = ti > tj ? ti : tj, lo = ti > tj ? tj : ti;
    return hi * (hi + 1) / 2 + lo;
  }
  if (v < 0 || v >= kMm0BondValues) return -1;
  const int32_t l = d->local_bond_index[v + 64 * (tj + G * ti)];
  if (l < 0) return -1;
  const int32_t j = d->bond_variant_row[l + 32 * ti];
  return j < 0 ? -1 : G * (G + 1) / 2 + j;
}

}  // namespace

// Types are tried in model order and the first match wins, so an earlier "@" entry takes an atom
// before a later entry with its exact name. Without names, only "@" entries can match.
void mm0_assign_types(int32_t* types, int32_t* charges, int32_t** lists, const int32_t* atomic_numbers,
                      const char* names, const Mm0Data* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // Names are 32-byte fields that may fill their whole width; the 33rd byte keeps the copy
    // terminated. full stays uncut for the error message, while name loses its charge suffix.
    char full[33] = {}, name[33] = {};
    if (names) std::memcpy(full, names + 32 * static_cast<int64_t>(i), 32);
    std::memcpy(name, full, 33);
    int32_t charge = 0;
    if (char* colon = std::strchr(name, ':')) {
      // The text after the colon is the formal charge: "C:-1" is matched as "C" with charge -1.
      // Without a colon, or without digits after it, the charge is 0.
      charge = static_cast<int32_t>(std::strtol(colon + 1, nullptr, 10));
      *colon = '\0';
    }
    if (charges) charges[i] = charge;
    int32_t found = -1;
    for (int32_t t = 0; t < d->type_count && found < 0; ++t)
      for (int32_t s = 0; s < d->names_per_type && d->type_names[t][s][0] != '\0'; ++s) {
        const char* entry = d->type_names[t][s];
        // "@6" matches any atom of atomic number 6; other entries must equal the name.
        const bool match = entry[0] == '@' ? std::atoi(entry + 1) == atomic_numbers[i]
                                           : std::strncmp(entry, name, 32) == 0;
        if (match) {
          found = t;
          break;
        }
      }
    if (found < 0) {
      std::printf("\n MM0: atom %d (atomic number %d, type name '%s') matches no type of the model (give its "
                  "type name or \"@%d\" in the type list)\n",
                  i + 1, atomic_numbers[i], names ? full : "", atomic_numbers[i]);
      run_fatal_stop();
    }
    types[i] = found;
  }
  if (lists) {
    // lists[0] must point to room for n + type_count integers on entry; the other pointers are set
    // here. Types {1, 0, 1} of a two-type model give 1, -1, 0, 2, -1, with lists[1] at the third
    // place. A type without atoms has just its -1.
    int32_t* at = lists[0];
    for (int32_t t = 0; t < d->type_count; ++t) {
      lists[t] = at;
      for (int32_t i = 0; i < n; ++i)
        if (types[i] == t) *at++ = i;
      *at++ = -1;
    }
  }
}

void mm0_site_orders(int32_t* orders, int32_t* components, int32_t* packed, const int32_t* types,
                     const Mm0Data* d, int32_t n) {
  int32_t total = 0, size = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double* row = d->atom[types[i]];
    // The highest degree with a positive entry decides, whatever the lower columns hold.
    const int32_t L = row[kCol_h33] > 0.0 ? 3 : row[kCol_h22] > 0.0 ? 2 : row[kCol_h11] > 0.0 ? 1 : 0;
    orders[i] = L;
    // Degrees 1 to L have (L+1)^2 - 1 components, the charge not counted. L = 2 gives 3 + 5 = 8
    // components and a packed triangle of 36; L = 0 adds nothing to either total.
    const int32_t m = (L + 1) * (L + 1) - 1;
    total += m;
    size += m * (m + 1) / 2;
  }
  *components = total;
  *packed = size;
}

// Stops at the first radius below 0.5 and returns -1, leaving the later entries unset; the array
// is complete only when 0 is returned.
int32_t mm0_type_radii(double* radii, const int32_t* types, const Mm0Data* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    radii[i] = d->atom[types[i]][kCol_r0];
    if (radii[i] < 0.5) return -1;
  }
  return 0;
}

// Returns the longest row needed, even when it exceeds w. A call with null tables or w = 0 thus
// measures the width, and a result above w means that entries were dropped. Bonded partners come
// first with their bond value, then close atoms with value 0.
int32_t mm0_build_neighbour_table(int32_t* neighbours, int32_t* values, const int32_t* bond_partners,
                                  const int32_t* bond_values, const double* xyz, const int32_t* types,
                                  const Mm0Data* d, int32_t w, int32_t k, int32_t n) {
  const int32_t G = d->type_count;
  int32_t longest = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t* row = neighbours && w > 0 ? neighbours + static_cast<int64_t>(w) * i : nullptr;
    int32_t* vrow = values && w > 0 ? values + static_cast<int64_t>(w) * i : nullptr;
    if (row) for (int32_t s = 0; s < w; ++s) row[s] = -1;
    if (vrow) for (int32_t s = 0; s < w; ++s) vrow[s] = 0;
    int32_t length = 0;
    auto append = [&](int32_t atom, int32_t value) {
      // Entries past the width are counted but not stored, which keeps the returned length true.
      if (row && length < w) row[length] = atom;
      if (vrow && length < w) vrow[length] = value;
      ++length;
    };
    const int32_t b = types[i];
    const int32_t* partners = bond_partners + static_cast<int64_t>(k) * i;
    const int32_t* bvalues = bond_values + static_cast<int64_t>(k) * i;
    // Bonded partners the model knows, in slot order; they are marked.
    if (k >= 1 && partners[0] >= 0) {
      for (int32_t s = 0; s < k && partners[s] >= 0; ++s) {
        const int32_t v = bvalues[s];
        if (v >= 0 && v < kMm0BondValues && d->local_bond_index[v + 64 * (types[partners[s]] + G * b)] >= 0)
          append(partners[s], v);
      }
    }
    // Repeats the test of the bonded loop above, so an atom already listed as bonded is not added
    // again by distance. A partner whose value the model does not know is unmarked and can still
    // enter with value 0.
    auto marked = [&](int32_t l) {
      for (int32_t s = 0; s < k && partners[s] >= 0; ++s) {
        const int32_t v = bvalues[s];
        if (partners[s] == l && v >= 0 && v < kMm0BondValues &&
            d->local_bond_index[v + 64 * (types[l] + G * b)] >= 0)
          return true;
      }
      return false;
    };
    const double r0b = d->atom[b][kCol_r0];
    // The distance test first: the scan of the marks is the dearer one.
    for (int32_t l = 0; l < n; ++l) {
      if (l == i) continue;
      // The reach is the mean of the two radii: 3 and 5 give 4, and a pair at exactly 4 is listed.
      // A mean of zero or less switches the distance test off and lists the pair at any distance.
      const double dist = 0.5 * (d->atom[types[l]][kCol_r0] + r0b);
      double r2 = 0.0;
      for (int c = 0; c < 3; ++c) {
        const double x = xyz[3 * l + c] - xyz[3 * i + c];
        r2 += x * x;
      }
      if ((dist <= 0.0 || !(r2 > dist * dist)) && !(k >= 1 && marked(l))) append(l, 0);
    }
    if (length > longest) longest = length;
  }
  return longest;
}

// Turns the fixed-width table into compressed rows. Any output may be null, so a first call can
// count. A negative partner ends the row, a zero value skips just that entry: partners {4, 7, 2,
// -1} with values {1, 0, 2, 0} give (4, 1) and (2, 2), degree 2.
int32_t mm0_build_bond_csr(int32_t* partners, int32_t* values, int32_t* offsets, int32_t* degrees,
                           const int32_t* bond_partners, const int32_t* bond_values, int32_t k, int32_t n) {
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (offsets) offsets[i] = total;
    const int32_t start = total;
    for (int32_t s = 0; s < k; ++s) {
      const int32_t p = bond_partners[static_cast<int64_t>(k) * i + s];
      if (p < 0) break;
      const int32_t v = bond_values[static_cast<int64_t>(k) * i + s];
      if (v == 0) continue;
      if (partners) partners[total] = p;
      if (values) values[total] = v;
      ++total;
    }
    if (degrees) degrees[i] = total - start;
  }
  if (offsets) offsets[n] = total;
  return total;
}

// Compacts the list in place and returns the new length. Besides the excluded partners it drops
// the atom itself and negative entries. An exclusion row ends at its first negative entry or at
// the full width.
int32_t mm0_exclude_from_csr(int32_t* partners, int32_t* offsets, const int32_t* exclusions, int32_t width,
                             int32_t n) {
  int32_t out = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Both bounds are read before offsets[i] is overwritten, and offsets[i + 1] keeps its old
    // value until the next turn. Dropping one entry of row 0 turns offsets {0, 3, 5} into {0, 2,
    // 4}. The write position never passes the read position.
    const int32_t begin = offsets[i], end = offsets[i + 1];
    offsets[i] = out;
    const int32_t* ex = exclusions + static_cast<int64_t>(width) * i;
    for (int32_t e = begin; e < end; ++e) {
      const int32_t p = partners[e];
      bool drop = p == i || p < 0;
      for (int32_t s = 0; s < width && ex[s] >= 0 && !drop; ++s) drop = ex[s] == p;
      if (!drop) partners[out++] = p;
    }
  }
  offsets[n] = out;
  return out;
}

// The reverse of mm0_build_bond_csr for entries of non-zero value. Returns -1 when an atom has
// more than k of them; that row is then full and the later rows are untouched. A row of exactly k
// entries has no -1 at its end, so readers must also stop at k.
int32_t mm0_csr_to_bond_table(int32_t* bond_partners, int32_t* bond_values, const int32_t* partners,
                              const int32_t* values, const int32_t* offsets, int32_t k, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    int32_t* row = bond_partners + static_cast<int64_t>(k) * i;
    int32_t* vrow = bond_values + static_cast<int64_t>(k) * i;
    int32_t used = 0;
    for (int32_t e = offsets[i]; e < offsets[i + 1]; ++e) {
      if (values[e] == 0) continue;
      if (used == k) return -1;
      row[used] = partners[e];
      vrow[used++] = values[e];
    }
    for (int32_t s = used; s < k; ++s) {
      row[s] = -1;
      vrow[s] = 0;
    }
  }
  return 0;
}

// Walks the entries of list A and returns the number of lines printed. A partner missing from B
// shows as b = -1, while a partner found only in B is not reported. Atom numbers are printed from
// 1.
int32_t mm0_compare_bond_lists(const int32_t* partners_a, const int32_t* partners_b, const int32_t* values_a,
                               const int32_t* values_b, const int32_t* offsets_a, const int32_t* offsets_b,
                               int32_t n) {
  int32_t lines = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t e = offsets_a[i]; e < offsets_a[i + 1]; ++e) {
      const int32_t p = partners_a[e], a = values_a[e];
      int32_t b = -1;
      for (int32_t f = offsets_b[i]; f < offsets_b[i + 1]; ++f)
        if (partners_b[f] == p) {
          b = values_b[f];
          break;
        }
      if (a != b) {
        std::printf(" i,j =%5d,%5d b =%4d,%4d\n", p + 1, i + 1, a, b);
        ++lines;
      }
    }
  return lines;
}

void mm0_sum_bond_bn(double* sums, const int32_t* types, const int32_t* bond_partners,
                     const int32_t* bond_values, const Mm0Data* d, int32_t k, int32_t n) {
  for (int32_t i = 0; i < n; ++i) sums[i] = 0.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t s = 0; s < k; ++s) {
      const int32_t j = bond_partners[static_cast<int64_t>(k) * i + s];
      if (j < 0) break;
      // Each bond stands in both atoms' rows; it is taken once, from the higher index, and column
      // 0 of its row is added to both atoms.
      if (j >= i) continue;
      const int32_t row = bond_row_of(d, types[i], types[j], bond_values[static_cast<int64_t>(k) * i + s]);
      if (row < 0) continue;
      sums[i] += d->bond[row][0];
      sums[j] += d->bond[row][0];
    }
}

void mm0_collect_multipoles(double* multipoles, const double* charges, const double* induced,
                            const int32_t* orders, int32_t n) {
  // The entries are (2l+1)!!, so the induced components of degree 1, 2 and 3 are multiplied by 3,
  // 15 and 105.
  static const double kDoubleFactorial[4] = {1.0, 3.0, 15.0, 105.0};
  const double* next = induced;
  for (int32_t i = 0; i < n; ++i) {
    double* m = multipoles + 16 * static_cast<int64_t>(i);
    for (int c = 0; c < 16; ++c) m[c] = 0.0;
    // An atom of negative order keeps 16 zeros, without even its charge, and consumes nothing from
    // the packed induced array.
    if (orders[i] < 0) continue;
    m[0] = charges[i];
    for (int32_t l = 1; l <= orders[i]; ++l)
      for (int32_t c = 0; c < 2 * l + 1; ++c) m[l * l + c] += kDoubleFactorial[l] * *next++;
  }
}

// Reads induced in the same packed order as mm0_collect_multipoles but prints the components
// unscaled, one group per degree. The orders must be those the array was packed with, or later
// atoms show shifted values.
void mm0_print_multipoles(const double* charges, const double* induced, const int32_t* types,
                          const int32_t* orders, const Mm0Data* d, int32_t n) {
  const double* next = induced;
  for (int32_t i = 0; i < n; ++i) {
    char name[33] = {};
    std::memcpy(name, d->type_names[types[i]][0], 32);
    std::printf(" %-8s %8.5lf", name, charges[i]);
    for (int32_t l = 1; l <= orders[i]; ++l) {
      std::printf("  ");
      for (int32_t c = 0; c < 2 * l + 1; ++c) std::printf(" %8.5lf", *next++);
    }
    std::printf("\n");
  }
}

// Replaces each bond value by its 1-based position among the links of its class pair. Returns 0 on
// success, otherwise ~j for the failing entry j; the complement is negative even for j = 0, and
// applying ~ again recovers j. Entries before j are already replaced by then, so the array cannot
// simply be matched a second time.
int32_t mm_match_bond_rows(int32_t* values, const int32_t* partners, const int32_t* offsets,
                           const int32_t* classes, const MmData* d, int32_t n) {
  const int32_t* pair_offsets = mm_table(d, kMmSlotPairOffsets);
  const int32_t* links = mm_table(d, kMmSlotLinks);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = offsets[i]; j < offsets[i + 1]; ++j) {
      const int32_t v = values[j];
      if (v == 0) {
        values[j] = 0;
        return ~j;
      }
      const int32_t a = classes[i], b = classes[partners[j]];
      // Triangular index of the unordered class pair: classes 1 and 3 give 3*4/2 + 1 = 7 in either
      // order.
      const int32_t p = a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a;
      int32_t position = -1;
      for (int32_t c = pair_offsets[p]; c < pair_offsets[p + 1]; ++c)
        if (links[c] == v) {
          // With links 2, 5, 7 stored from offset 10, the value 5 is found at c = 11 and gives
          // position 2.
          position = c - pair_offsets[p] + 1;
          break;
        }
      values[j] = position;
      if (position < 0) return ~j;
    }
  return 0;
}

}  // namespace kelvane
