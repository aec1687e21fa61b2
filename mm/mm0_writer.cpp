// The "$mm0data" writer, the element table of the harmonic bonded model and
// the binding of fit-parameter names to the values of the record.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mm/mm0_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The position in this list is the section number used throughout: it selects the column names,
// the case in find_row and the table in the writer.
constexpr const char* kSections[kMm0Sections] = {"atom", "bond", "pair", "bo", "ec", "uc",
                                                 "vc",   "qc",   "et",   "ut", "ez", "uz"};

// Fortran's implicit rule: a name starting with a lower-case i to n is an integer, any other a
// double.
bool is_int_name(const char* name) { return name[0] >= 'i' && name[0] <= 'n'; }

// A field may fill all 32 bytes without a terminator, hence the bounded length.
std::string name32(const char* field) { return std::string(field, strnlen(field, 32)); }

// The column list of a section: names with their double index or int slot.
struct Column {
  // Doubles and ints are numbered separately, since a row keeps its ints apart from its doubles.
  // Columns a, n1, b get double 0, int 0 and double 1.
  std::string name;
  bool integer;
  int32_t index;
};

std::vector<Column> columns_of(const Mm0Data* d, int32_t section) {
  std::vector<Column> out;
  int32_t doubles = 0, ints = 0;
  // The list ends at the first empty name or after 64 columns. A name may use all 8 bytes without
  // a terminator.
  for (int32_t c = 0; c < 64 && d->column_names[section][c][0] != '\0'; ++c) {
    const std::string name(d->column_names[section][c], strnlen(d->column_names[section][c], 8));
    const bool integer = is_int_name(name.c_str());
    out.push_back({name, integer, integer ? ints++ : doubles++});
  }
  return out;
}

void print_header(const std::vector<Column>& cols) {
  std::printf(" {");
  for (const Column& c : cols) {
    // The widths match print_values: 6 characters for an int column and 15 for a double.
    if (c.integer) std::printf(" %-5s", c.name.c_str());
    else std::printf("  %-8s     ", c.name.c_str());
  }
  std::printf(" }\n");
}

void print_values(const std::vector<Column>& cols, const double* row, const int32_t* ints) {
  for (const Column& c : cols) {
    // Sections whose rows are passed without ints show 0 in an int column.
    if (c.integer) std::printf(" %5d", ints ? ints[c.index] : 0);
    else std::printf(" %14.10lf", row[c.index]);
  }
  std::printf("\n");
}

// Any non-zero value (a NaN counts) among the first `doubles` doubles and
// `ints` ints of a row.
bool row_is_set(const double* row, int32_t doubles, const int32_t* ints, int32_t count) {
  // Written as a negated comparison so that a NaN is kept; a negative zero still counts as unset.
  for (int32_t k = 0; k < doubles; ++k)
    if (!(row[k] == 0.0)) return true;
  for (int32_t k = 0; k < count; ++k)
    if (ints[k] != 0) return true;
  return false;
}

// Reads the int flag kept in a slot of a row of doubles; memcpy avoids reading a double through an
// int pointer. The byte offsets used by the callers, 104, 24 and 88, are the starts of the last
// slots of rows of 14, 4 and 12 doubles.
bool present(const double* row, int32_t byte) {
  int32_t flag;
  std::memcpy(&flag, reinterpret_cast<const char*>(row) + byte, 4);
  return flag != 0;
}

// Maps a partner type and bond value, seen from type `own`, to the small index from which the keys
// are built; negative means there is none. With 3 types, partner 1, value 1 and own 2 read entry 1
// + 64 * (1 + 3 * 2) = 449. Swapping partner and own reads a different entry, so the order of the
// arguments matters.
int32_t local(const Mm0Data* d, int32_t partner, int32_t v, int32_t own) {
  if (v < 0 || v >= kMm0BondValues) return -1;
  return d->local_bond_index[v + 64 * (partner + d->type_count * own)];
}

// Row of an unordered pair in a lower triangle: (1,3) and (3,1) both give 3 * 4 / 2 + 1 = 7. G
// types fill G * (G + 1) / 2 rows, and the bond variants start right after them.
int32_t packed(int32_t a, int32_t b) {
  const int32_t hi = a > b ? a : b, lo = a > b ? b : a;
  return hi * (hi + 1) / 2 + lo;
}

// Hands out eight static buffers in turn, so one printf can hold several names, four at most here.
// A ninth call overwrites the first result, so copy a name that must last, and don't call this
// from several threads.
const char* tname(const Mm0Data* d, int32_t t) {
  static char names[8][33];
  static int32_t next = 0;
  char* out = names[next++ % 8];
  std::memcpy(out, d->type_names[t][0], 32);
  out[32] = '\0';
  return out;
}

// Callers go on without a return after this call, so it must not come back.
[[noreturn]] void unresolved(const char* name) {
  std::printf(" '%s'?\n", name);
  run_fatal_stop();
}

// The row of a section for the items of a parameter name; null when absent.
double* find_row(Mm0Data* d, int32_t section, const int32_t* t, const int32_t* v) {
  const int32_t G = d->type_count;
  for (int32_t i = 0; i < 3; ++i)
    if (v[i] < 0 || v[i] >= kMm0BondValues) return nullptr;
  switch (section) {
    case 0: return d->atom[t[0]];
    case 1:
    case 2: {
      // Bond value 0 means the plain type-pair row. Bonds are symmetric and packed, whereas pairs
      // use the full G by G table, where (A,B) and (B,A) are different rows.
      if (v[0] == 0) return section == 1 ? d->bond[packed(t[0], t[1])] : d->pair[G * t[1] + t[0]];
      const int32_t l = local(d, t[0], v[0], t[1]);
      if (l < 0) return nullptr;
      // The variant tables hold row numbers counted from the end of the type-pair rows, so the
      // base has to be added.
      const int32_t j = (section == 1 ? d->bond_variant_row : d->pair_variant_row)[l + 32 * t[1]];
      if (j < 0) return nullptr;
      return section == 1 ? d->bond[G * (G + 1) / 2 + j] : d->pair[G * G + j];
    }
    case 3: return d->bo[packed(t[0], t[1])];
    case 4: case 5: case 6: case 7: {
      // Items are A, k, B, l, C with B in the middle, so both ends are looked up from t[1]. The
      // first end is the fastest index of the key, as in the writer, so a printed row can be named
      // by its own labels.
      const int32_t la = local(d, t[0], v[0], t[1]), lc = local(d, t[2], v[1], t[1]);
      if (la < 0 || lc < 0) return nullptr;
      const int32_t row = d->angle_key[la + 32 * (lc + 32 * t[1])];
      if (row < 0) return nullptr;
      double(*table)[14] = section == 4 ? d->ec : section == 5 ? d->uc : section == 6 ? d->vc : d->qc;
      return table[row];
    }
    case 8: case 9: {
      // The centre is the last item, and the three partners are looked up from it.
      const int32_t l1 = local(d, t[0], v[0], t[3]), l2 = local(d, t[1], v[1], t[3]),
                    l3 = local(d, t[2], v[2], t[3]);
      if (l1 < 0 || l2 < 0 || l3 < 0) return nullptr;
      const int32_t row = d->centre_key[l1 + 32 * (l2 + 32 * (l3 + 32 * t[3]))];
      if (row < 0) return nullptr;
      return section == 8 ? d->et[row] : d->ut[row];
    }
    default: {
      // For A k1 B k2 C k3 D, A is looked up from B, but D and B from C. The key nests them as AB,
      // DC, BC and then C, and the writer must build it in the same way.
      const int32_t lab = local(d, t[0], v[0], t[1]), ldc = local(d, t[3], v[2], t[2]),
                    lbc = local(d, t[1], v[1], t[2]);
      if (lab < 0 || ldc < 0 || lbc < 0) return nullptr;
      const int32_t row = d->torsion_key[lab + 32 * (ldc + 32 * (lbc + 32 * t[2]))];
      if (row < 0) return nullptr;
      return section == 10 ? d->ez[row] : d->uz[row];
    }
  }
}

}  // namespace

// Turns names such as column(A,1,B) into pointers to the values. A name that can't be resolved
// ends the program, so each slot has an address on return. The addresses point into *d, which must
// stay in place as long as the slots are used.
int32_t mm0_resolve_fit_parameters(FitParameterSlot* slots, Mm0Data* d, int32_t count) {
  for (int32_t s = 0; s < count; ++s) {
    FitParameterSlot& slot = slots[s];
    for (int32_t& e : slot.elements) e = -1;
    const std::string name(slot.name, strnlen(slot.name, 32));
    const size_t open = name.find('(');
    if (open == std::string::npos) unresolved(name.c_str());
    const std::string column = name.substr(0, open);
    // Items between '(' and ')', split at ','.
    std::vector<std::string> items;
    // An item is stored when its ',' or ')' is reached, and text after the ')' is ignored. Blanks
    // are kept as part of the item.
    std::string item;
    bool closed = false;
    for (size_t k = open + 1; k < name.size(); ++k) {
      if (name[k] == ',' || name[k] == ')') {
        items.push_back(item);
        item.clear();
        if (name[k] == ')') {
          closed = true;
          break;
        }
      } else {
        item.push_back(name[k]);
      }
    }
    if (!closed || items.empty() || items.size() > 7) unresolved(name.c_str());
    auto integer = [&](const std::string& text, int32_t* value) {
      char* end = nullptr;
      const long v = std::strtol(text.c_str(), &end, 10);
      // The whole text must be a number. The empty text needs its own test, since strtol then
      // stops at the terminator, just as after a good number.
      if (text.empty() || *end != '\0') return false;
      *value = static_cast<int32_t>(v);
      return true;
    };
    // The three r0 values belong to no section, so they are handled before the column search.
    // Their index runs from 0 to 2, and the elements stay -1.
    if (column == "cr0") {
      int32_t k = -1;
      if (items.size() != 1 || !integer(items[0], &k) || k < 0 || k > 2) unresolved(name.c_str());
      slot.address = &d->r0[k];
      continue;
    }
    int32_t section = -1, index = -1;
    // The first section with a column of this name wins. The break leaves the inner loop, and the
    // test on `section` ends the outer one.
    for (int32_t sec = 0; sec < kMm0Sections && section < 0; ++sec)
      for (const Column& c : columns_of(d, sec))
        if (c.name == column) {
          if (c.integer) unresolved(name.c_str());
          section = sec;
          index = c.index;
          break;
        }
    // Types alternate with bond values: one type for atom, A k B for bond, pair and bo, three
    // types for the angle sections and four for the rest. An unknown column also gets a count
    // here, but the next line rejects it.
    const size_t wanted = section == 0 ? 1 : section <= 3 ? 3 : section <= 7 ? 5 : 7;
    if (section < 0 || items.size() != wanted) unresolved(name.c_str());
    int32_t t[4] = {}, v[3] = {};
    for (size_t k = 0; k < items.size(); ++k) {
      // Even items are types and odd ones bond values: in A,1,B,2,C, items 0, 2 and 4 fill t[0] to
      // t[2], and items 1 and 3 fill v[0] and v[1].
      if (k % 2 == 1) {
        if (!integer(items[k], &v[k / 2])) unresolved(name.c_str());
        continue;
      }
      const int32_t i = static_cast<int32_t>(k / 2);
      t[i] = -1;
      // Only a type's first name is matched here; the further names are searched just for an '@'
      // entry.
      for (int32_t type = 0; type < d->type_count && t[i] < 0; ++type)
        if (name32(d->type_names[type][0]) == items[k]) t[i] = type;
      if (t[i] < 0) unresolved(name.c_str());
      // The number after '@' is recorded as the element of this item. Without such a name the -1
      // stays, and with several the last one counts.
      for (int32_t n = 0; n < d->names_per_type && d->type_names[t[i]][n][0] != '\0'; ++n)
        if (d->type_names[t[i]][n][0] == '@') slot.elements[i] = std::atoi(d->type_names[t[i]][n] + 1);
    }
    double* row = find_row(d, section, t, v);
    if (row == nullptr) unresolved(name.c_str());
    // `index` counts double columns, so it can be added directly to the row pointer.
    slot.address = row + index;
  }
  return count < 1 ? 0 : count;
}

// Writes the whole record to standard output. Rows come out in a fixed order, and equivalent
// labellings are written once, under the ordering rule given at each section.
void mm0_write_data_group(const Mm0Data* d, const char* title) {
  const int32_t G = d->type_count;
  std::printf("%s\n", title);
  std::printf("model eq %d nv %d vmm %d\n", d->eq, d->nv, d->vmm);
  // The line is left out when all three values are zero.
  if (std::fmax(std::fabs(d->r0[0]), std::fmax(std::fabs(d->r0[1]), std::fabs(d->r0[2]))) > 0.0)
    std::printf("r0 %12.10lf %12.10lf %12.10lf\n", d->r0[0], d->r0[1], d->r0[2]);
  std::printf("type\n");
  for (int32_t t = 0; t < G; ++t) {
    std::printf("%-4s", tname(d, t));
    for (int32_t n = 1; n < d->names_per_type && d->type_names[t][n][0] != '\0'; ++n)
      std::printf(" = %-4s", name32(d->type_names[t][n]).c_str());
    std::printf("\n");
  }
  std::vector<Column> cols = columns_of(d, 0);
  std::printf("atom");
  print_header(cols);
  for (int32_t t = 0; t < G; ++t) {
    std::printf("%-4s", tname(d, t));
    print_values(cols, d->atom[t], nullptr);
  }

  // bond and pair: variant rows, then the type-pair rows that hold a value.
  for (int32_t section : {1, 2}) {
    // Variants with a bond value from 1 up are written first, then the type-pair rows under value
    // 0, the numbering find_row expects.
    cols = columns_of(d, section);
    std::printf(section == 1 ? "bond        " : "pair        ");
    print_header(cols);
    const int32_t* variants = section == 1 ? d->bond_variant_row : d->pair_variant_row;
    const int32_t variant_count = section == 1 ? d->bond_variant_count : d->pair_variant_count;
    auto row_of = [&](int32_t r) -> const double* { return section == 1 ? d->bond[r] : d->pair[r]; };
    // The ints follow the doubles within the row, after 15 doubles for a bond and 22 for a pair.
    auto ints_of = [&](int32_t r) { return reinterpret_cast<const int32_t*>(row_of(r) + (section == 1 ? 15 : 22)); };
    const int32_t base = section == 1 ? G * (G + 1) / 2 : G * G;
    if (variant_count > 0)
      for (int32_t i = 0; i < G; ++i)
        for (int32_t k = 0; k < (section == 1 ? i + 1 : G); ++k)
          for (int32_t v = 1; v < kMm0BondValues; ++v) {
            const int32_t l = local(d, k, v, i);
            if (l < 0 || variants[l + 32 * i] < 0) continue;
            const int32_t r = base + variants[l + 32 * i];
            std::printf("%-4s %2d %-4s", tname(d, k), v, tname(d, i));
            print_values(cols, row_of(r), ints_of(r));
          }
    for (int32_t i = 0; i < G; ++i)
      for (int32_t k = 0; k < (section == 1 ? i + 1 : G); ++k) {
        // k is the first label and i the second, so the pair row G * i + k is the one find_row
        // reaches as G * t[1] + t[0].
        const int32_t r = section == 1 ? packed(k, i) : G * i + k;
        if (!row_is_set(row_of(r), section == 1 ? 15 : 22, ints_of(r), 2)) continue;
        std::printf("%-4s  0 %-4s", tname(d, k), tname(d, i));
        print_values(cols, row_of(r), ints_of(r));
      }
  }

  cols = columns_of(d, 3);
  std::printf("bo         ");
  print_header(cols);
  // With more types than kMm0MaxTypes just the heading of this section is written.
  if (G <= kMm0MaxTypes)
    for (int32_t i = 0; i < G; ++i)
      for (int32_t k = 0; k <= i; ++k) {
        const double* row = d->bo[packed(k, i)];
        if (!row_is_set(row, 4, nullptr, 0)) continue;
        std::printf("%-4s 0 %-4s", tname(d, k), tname(d, i));
        print_values(cols, row, nullptr);
      }

  // Angle rows, written C l B k A with C <= A.
  for (int32_t section = 4; section <= 7; ++section) {
    cols = columns_of(d, section);
    std::printf("%2s                  ", kSections[section]);
    print_header(cols);
    // The heading is already out at this point, so an empty section still appears with its
    // columns.
    if (d->angle_count <= 0) continue;
    const double(*table)[14] = section == 4 ? d->ec : section == 5 ? d->uc : section == 6 ? d->vc : d->qc;
    // Pass 0 writes the rows with at least one non-zero bond value, pass 1 those with both zero,
    // so the general rows follow the specific ones.
    for (int32_t pass = 0; pass < 2; ++pass)
      for (int32_t b = 0; b < G; ++b)
        for (int32_t a = 0; a < G; ++a)
          for (int32_t c = 0; c <= a; ++c)
            for (int32_t k = 0; k < kMm0BondValues; ++k) {
              const int32_t la = local(d, a, k, b);
              if (la < 0 || (pass == 1 && k > 0)) continue;
              for (int32_t l = 0; l < kMm0BondValues; ++l) {
                // With equal end types, (k, l) and (l, k) label the same angle, so l may not
                // exceed k: k = 2, l = 1 is written and k = 1, l = 2 skipped.
                if (pass == 0 ? (k == 0 && l == 0) || (c == a && l > k) : l > 0) continue;
                const int32_t lc = local(d, c, l, b);
                if (lc < 0) continue;
                // C is printed first and so takes the fastest place in the key.
                const int32_t row = d->angle_key[lc + 32 * (la + 32 * b)];
                if (row < 0 || !present(table[row], 104)) continue;
                std::printf("%-4s %2d %-4s %2d %-4s", tname(d, c), l, tname(d, b), k, tname(d, a));
                print_values(cols, table[row], nullptr);
              }
            }
  }

  // Centre rows, T1 <= T2 <= T3 around D.
  for (int32_t section = 8; section <= 9; ++section) {
    cols = columns_of(d, section);
    std::printf("%2s                          ", kSections[section]);
    print_header(cols);
    if (d->centre_count <= 0) continue;
    const double(*table)[4] = section == 8 ? d->et : d->ut;
    // The passes work as for the angles: rows with some non-zero bond value come first, then the
    // row with all three zero.
    for (int32_t pass = 0; pass < 2; ++pass)
      for (int32_t dd = 0; dd < G; ++dd)
        for (int32_t t3 = 0; t3 < G; ++t3)
          for (int32_t t2 = 0; t2 <= t3; ++t2)
            for (int32_t t1 = 0; t1 <= t2; ++t1)
              for (int32_t k3 = 0; k3 < (pass == 0 ? kMm0BondValues : 1); ++k3) {
                const int32_t l3 = local(d, t3, k3, dd);
                if (l3 < 0) continue;
                for (int32_t k2 = 0; k2 < (pass == 0 ? kMm0BondValues : 1); ++k2) {
                  // Partners of equal type are ordered by bond value, here and for k1 below, so
                  // permutations of the same three neighbours give one row.
                  if (t2 == t3 && k2 > k3) continue;
                  const int32_t l2 = local(d, t2, k2, dd);
                  if (l2 < 0) continue;
                  for (int32_t k1 = 0; k1 < (pass == 0 ? kMm0BondValues : 1); ++k1) {
                    if ((t1 == t2 && k1 > k2) || (pass == 0 && k1 == 0 && k2 == 0 && k3 == 0)) continue;
                    const int32_t l1 = local(d, t1, k1, dd);
                    if (l1 < 0) continue;
                    const int32_t row = d->centre_key[l1 + 32 * (l2 + 32 * (l3 + 32 * dd))];
                    if (row < 0 || !present(table[row], 24)) continue;
                    std::printf("%-4s %2d %-4s %2d %-4s %2d %-4s", tname(d, t1), k1, tname(d, t2), k2,
                                tname(d, t3), k3, tname(d, dd));
                    print_values(cols, table[row], nullptr);
                  }
                }
              }
  }

  // Torsion rows A k1 B k2 C k3 D with B <= C.
  for (int32_t section = 10; section <= 11; ++section) {
    cols = columns_of(d, section);
    std::printf("%2s                          ", kSections[section]);
    print_header(cols);
    if (d->torsion_count <= 0) continue;
    const double(*table)[12] = section == 10 ? d->ez : d->uz;
    for (int32_t c = 0; c < G; ++c)
      for (int32_t b = 0; b <= c; ++b)
        for (int32_t dd = 0; dd < G; ++dd)
          for (int32_t a = 0; a < G; ++a) {
            // A torsion read backwards is the same torsion. B <= C picks the direction; if B
            // equals C, A <= D decides, and if those are equal too, k1 <= k3. k2 belongs to the
            // middle bond and is the same both ways.
            if (b == c && dd < a) continue;
            for (int32_t k2 = 0; k2 < kMm0BondValues; ++k2) {
              const int32_t lbc = local(d, b, k2, c);
              if (lbc < 0) continue;
              for (int32_t k3 = 0; k3 < kMm0BondValues; ++k3) {
                const int32_t ldc = local(d, dd, k3, c);
                if (ldc < 0) continue;
                for (int32_t k1 = 0; k1 < kMm0BondValues; ++k1) {
                  if (b == c && a == dd && k1 > k3) continue;
                  const int32_t lab = local(d, a, k1, b);
                  if (lab < 0) continue;
                  // Same nesting as in find_row: AB, DC, BC, then C.
                  const int32_t row = d->torsion_key[lab + 32 * (ldc + 32 * (lbc + 32 * c))];
                  if (row < 0 || !present(table[row], 88)) continue;
                  std::printf("%-4s %2d %-4s %2d %-4s %2d %-4s", tname(d, a), k1, tname(d, b), k2, tname(d, c),
                              k3, tname(d, dd));
                  print_values(cols, table[row], nullptr);
                }
              }
            }
          }
  }
  std::printf("$end\n");
}

// Prints C source for a table by atomic number, with the atom values of the first type whose
// second name is '@' followed by that number.
void mm0_print_element_table(const Mm0Data* d) {
  // Atom columns a0, ra, cq, h11, h22, h33.
  constexpr int32_t kA0 = 10, kRa = 22, kCq = 2, kH11 = 14, kH22 = 15, kH33 = 16;
  std::printf("h0>  static mm_ah an[] = {\n");
  // `type` keeps its value from one z to the next, so an element without a type repeats the row
  // and name of the last one found. With types for 1 and 6 alone, z = 2 to 5 print the row of 1.
  // Numbers before the first match are skipped.
  int32_t type = -1;
  for (int32_t z = 1; z <= 102; ++z) {
    for (int32_t t = 0; t < d->type_count; ++t)
      if (d->type_names[t][1][0] == '@' && std::atoi(d->type_names[t][1] + 1) == z) {
        type = t;
        break;
      }
    if (type < 0) continue;
    const double* r = d->atom[type];
    std::printf("h0>    { %8.6lf, %8.6lf, %8.6lf, %8.6lf, %8.6lf, %8.6lf }%c /* %3d %-2s */\n", r[kA0], r[kRa],
                r[kCq], r[kH11], r[kH22], r[kH33], z == 102 ? ' ' : ',', z, tname(d, type));
  }
  std::printf("h0>  };\n");
  std::printf("h0>  static double r0[] = { %8.6lf, %8.6lf, %8.6lf };\n", d->r0[0], d->r0[1], d->r0[2]);
}

}  // namespace kelvane
