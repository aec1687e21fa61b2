// The "$mm0data" reader and the set-up of the MM0 theories.
#include "mm/mm0_data.h"

#include <cmath>
#include <cstring>

#include "mm/environments.h"
#include "mm/mm_data.h"
#include "molecule/basis_library.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Parses a text group into one flat parameter record and hands that record to storage and to the
// other nodes. The reader takes a word at a time, and a state variable remembers the section whose
// column list applies to the data lines that follow. On a data line, type names and bond values
// become local bond numbers, these select a row through the key tables, and the column codes place
// the values in it. Types must all be declared before the first section, because table offsets
// depend on their count.
enum Section : int32_t { kAtom, kBond, kPair, kBo, kEc, kUc, kVc, kQc, kEt, kUt, kEz, kUz, kNone };

// Must keep the order of Section: the reader uses the position of a matching name as the section
// number.
constexpr const char* kSectionNames[kMm0Sections] = {"atom", "bond", "pair", "bo", "ec", "uc",
                                                     "vc",   "qc",   "et",   "ut", "ez", "uz"};

// Built-in column lists; int columns (names beginning with i..n) first in
// the bond list as in the file, they take no double index.
const char* const kColumns[kMm0Sections][25] = {
    {"e", "co", "cq", "c6", "q0", "uq", "vq", "v3q", "v4q", "avq", "a0", "a1", "a2", "a3", "h11",
     "h22", "h33", "vh11", "vh22", "vh33", "ovh", "avh", "ra", "r0", nullptr},
    {"kvb", "keb", "bn", "ro", "ar", "b0", "b1", "b2", "roo", "aoo", "qb", "rq0", "aq0", "q0r",
     "hq0r", "biqr", "bjqr", nullptr},
    {"aru", "arv", "ur", "vr", "c1", "c2", "c3", "d1", "d2", "d3", "bh1", "bh2", "bh3", "ch1", "ch2",
     "ch3", "cvh1", "cvh2", "cvh3", "dh1", "dh2", "dh3", nullptr},
    {"rbo0", "abo0", "rbo1", "abo1", nullptr},
    {"h0s", "h1s", "h2s", "h3s", "h0rrs", "h1rrs", "h2rrs", "h3rrs", nullptr},
    {"u0s", "u1s", "u2s", "u3s", "u0rrs", "u1rrs", "u2rrs", "u3rrs", "dus", "cus", nullptr},
    {"v0s", "v1s", "v2s", "v3s", "v0rrs", "v1rrs", "v2rrs", "v3rrs", nullptr},
    {"q0s", "q1s", "q2s", "q3s", "q0rrs", "q1rrs", "q2rrs", "q3rrs", "dqs", "cqs", "biqc", "bkqc",
     "bjqc", nullptr},
    {"h0t", "h2t", nullptr},
    {"u0t", "u2t", "cut", nullptr},
    {"h0z", "h1z", "h2z", "h3z", "h0rz", "h1rz", "h2rz", "h3rz", nullptr},
    {"u0z", "u1z", "u2z", "u3z", "u0rz", "u1rz", "u2rz", "u3rz", "buz", "cuz", "duz", nullptr},
};

constexpr int32_t kMaxCodes = 64;
// Double indices in the bond list, counted without the int columns kvb and keb: bn is 0, ro is 1,
// and so on to qb at 8 and q0r at 11.
constexpr int32_t kBondQb = 8, kBondQ0r = 11;

bool is_int_column(const char* name) { return name[0] >= 'i' && name[0] <= 'n'; }

// Column code of a name in a section's list: its double index, or -1, -2
// for the first and second int column; kMaxCodes + 1 when not listed.
int32_t column_code(const Mm0Data* d, int32_t section, const char* word) {
  int32_t doubles = 0, ints = 0;
  for (int32_t c = 0; c < 64 && d->column_names[section][c][0] != '\0'; ++c) {
    const char* name = d->column_names[section][c];
    const bool integer = is_int_column(name);
    // A name field has 8 bytes and need not end in a zero, so the comparison stops there; the
    // length test keeps a longer word with the same first 8 characters from matching.
    if (std::strncmp(name, word, 8) == 0 && std::strlen(word) <= 8) return integer ? -(ints + 1) : doubles;
    if (integer) ++ints;
    else ++doubles;
  }
  return kMaxCodes + 1;
}

[[noreturn]] void stop(const char* what) {
  std::printf("\n mm0data: %s\n", what);
  run_fatal_stop();
}
[[noreturn]] void stop_unreadable_values(int32_t section) {
  std::printf("\n mm0data: a value of a '%s' line cannot be read\n", kSectionNames[section]);
  run_fatal_stop();
}
// The stop's own text with the word, then a line that says what is expected.
[[noreturn]] void stop_with(const char* format, const char* word, const char* hint) {
  std::printf(format, word);
  std::printf(" %s\n", hint);
  run_fatal_stop();
}

// Primary-name lookup among the types read.
int32_t find_type(const Mm0Data* d, const char* word) {
  for (int32_t t = 0; t < d->type_count; ++t)
    if (std::strlen(word) <= 32 && std::strncmp(d->type_names[t][0], word, 32) == 0) return t;
  return -1;
}

int32_t read_type(std::FILE* f, const Mm0Data* d, char* word) {
  const int32_t t = find_type(d, word);
  if (t < 0)
    stop_with("'%s'?\n", word,
              "mm0data: this type is not declared: list it under 'type' in group '$mm0data' before the sections");
  return t;
}

// The bond value and next type of a data line.
int32_t read_link(std::FILE* f, const Mm0Data* d, int32_t* value) {
  char word[72];
  if (std::fscanf(f, "%d%64s", value, word) < 2) stop("a bond value and a type name are missing on a data line");
  return read_type(f, d, word);
}

// The value range is tested first, so that a negative result of mm0_local_bond_index can only mean
// that a type has used up its local numbers.
int32_t local_or_stop(Mm0Data* d, int32_t a, int32_t v, int32_t b) {
  if (v < 0 || v >= kMm0BondValues) {
    std::printf("\n mm0data: bond value %d outside 0..63\n", v);
    run_fatal_stop();
  }
  const int32_t l = mm0_local_bond_index(d, a, v, b);
  if (l < 0) {  // "M=32" printed
    std::printf(" mm0data: the bond lines of types '%.32s' and '%.32s' give one of them more than %d local bond "
                "numbers (bond values to other types)\n", d->type_names[a][0], d->type_names[b][0],
                d->local_bond_limit);
    run_fatal_stop();
  }
  return l;
}

// The row of a key, created on first mention from the family's counter.
int32_t key_row(int32_t* entry, int32_t* counter, int32_t limit, const char* family) {
  // A negative entry means the key is new. Sections of one family share counter and keys, so an
  // 'ec' and a 'uc' line for the same angle get the same row number in their two tables.
  if (*entry < 0) {
    if (*counter >= limit) {
      std::printf("\n mm0data: more than %d %s rows\n", limit, family);
      run_fatal_stop();
    }
    *entry = (*counter)++;
  }
  return *entry;
}

// Guards the sign changes after a read: a column absent from the current list may hold a value
// already flipped by an earlier line, and flipping it again would undo that.
bool has_code(const int32_t* codes, int32_t count, int32_t code) {
  for (int32_t k = 0; k < count; ++k)
    if (codes[k] == code) return true;
  return false;
}

void set_present(double* row, int32_t byte) {
  const int32_t one = 1;
  std::memcpy(reinterpret_cast<char*>(row) + byte, &one, 4);
}

// Skips a comment: up to a newline or a '$' (left unread).
void skip_comment(std::FILE* f) {
  int c;
  while ((c = std::getc(f)) != EOF && c != '\n') {
    // The '$' goes back to the stream so that an '$end' on a comment line still closes the group.
    if (c == '$') {
      std::ungetc(c, f);
      return;
    }
  }
}

}  // namespace

void mm0_set_defaults(Mm0Data* d) {
  std::memset(d, 0, sizeof *d);
  for (int32_t s = 0; s < kMm0Sections; ++s)
    for (int32_t c = 0; kColumns[s][c] != nullptr; ++c) std::strncpy(d->column_names[s][c], kColumns[s][c], 8);
  auto fill = [](int32_t* table, int64_t n) {
    for (int64_t i = 0; i < n; ++i) table[i] = -1;
  };
  // Zero is a valid local number and a valid row, so "none" has to be -1 here. The lengths are
  // those of the arrays in the record, sized for 24 types: 64 x 24 x 24 = 36864, 32 x 24 = 768,
  // 32^2 x 24 = 24576, 32^3 x 24 = 786432.
  fill(d->local_bond_index, 36864);
  fill(d->bond_variant_row, 768);
  fill(d->pair_variant_row, 768);
  fill(d->angle_key, 24576);
  fill(d->centre_key, 786432);
  fill(d->torsion_key, 786432);
  d->names_per_type = 5;
  d->local_bond_limit = kMm0LocalBonds;
  d->bond_value_limit = kMm0BondValues;
}

int32_t mm0_local_bond_index(Mm0Data* d, int32_t a, int32_t v, int32_t b) {
  if (v < 0 || v >= kMm0BondValues) return -1;
  const int32_t G = d->type_count;
  // The index depends on the type count, so numbers given out earlier would be lost if a type were
  // added later. With G = 3, a = 1, v = 2 and b = 2 this entry is 2 + 64 x 7 = 450, and the one
  // for the other end is 2 + 64 x 5 = 322.
  int32_t& seen_from_b = d->local_bond_index[v + 64 * (a + G * b)];
  if (seen_from_b >= 0) return seen_from_b;
  // Both ends are tested before either counter moves, so a failure leaves no half-registered bond.
  if (d->local_bond_count[b] >= d->local_bond_limit || d->local_bond_count[a] >= d->local_bond_limit) {
    std::printf("M=%d\n", d->local_bond_limit);
    return -1;
  }
  seen_from_b = d->local_bond_count[b]++;
  // For a bond between equal types both ends are the same entry; a second assignment would
  // overwrite it and waste a number.
  if (a != b) d->local_bond_index[v + 64 * (b + G * a)] = d->local_bond_count[a]++;
  return seen_from_b;
}

// Values come in the order of the column list and may run over line ends. Codes -1, 1, 8 fill
// ints[0], row[1] and row[8]; ints may be null when no code is negative. On failure the values
// already read stay stored.
int32_t mm0_read_row_values(std::FILE* f, double* row, int32_t* ints, const int32_t* codes,
                            int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t c = codes[k];
    if (c >= 0) {
      if (std::fscanf(f, "%lf", &row[c]) != 1) return 1;
    } else if (std::fscanf(f, "%d", &ints[-(c + 1)]) != 1) {
      return 1;
    }
  }
  return 0;
}

int32_t mm0_read_data_group(std::FILE* f, const char* group, Mm0Data* d) {
  mm0_set_defaults(d);
  std::rewind(f);
  if (!inp_match_group(f, group, 1))
    stop_with("\n '%s'?\n", group,
              "theory MM0 reads its model from a group '$mm0data' (in the input or the model file): give one");
  int32_t state = -1;  // -1 before types, kNone in the type list, else a section
  int32_t codes[kMaxCodes];
  int32_t count = 0;
  char word[72];
  for (;;) {
    if (inp_match_group(f, "end", 0)) return 1;
    if (std::fscanf(f, "%64s", word) != 1) {
      std::printf("\n group '$%s' has no '$end'\n", group);
      run_fatal_stop();
    }
    if (word[0] == '#') {
      skip_comment(f);
      continue;
    }
    if (std::strcmp(word, "model") == 0) {
      std::fscanf(f, " eq %d nv %d vmm %d", &d->eq, &d->nv, &d->vmm);
      continue;
    }
    if (std::strcmp(word, "r0") == 0) {
      if (std::fscanf(f, "%lf%lf%lf", &d->r0[0], &d->r0[1], &d->r0[2]) != 3) stop("'r0' needs three numbers");
      continue;
    }
    if (std::strcmp(word, "type") == 0) {
      if (state != -1) stop("'type' comes once, before the sections");
      state = kNone;
      continue;
    }
    int32_t section = -1;
    for (int32_t s = 0; s < kMm0Sections; ++s)
      if (std::strcmp(word, kSectionNames[s]) == 0) section = s;
    if (section >= 0) {
      state = section;
      count = 0;
      // Words are split at white space, so the braces must stand apart from the names. A section
      // may be opened again with other columns: the list starts anew, while values already in the
      // rows stay.
      while (std::fscanf(f, "%64s", word) == 1 && std::strcmp(word, "}") != 0) {
        if (std::strcmp(word, "{") == 0) continue;
        const int32_t code = column_code(d, section, word);
        if (code > kMaxCodes) stop_with(" '%s'?\n", word, "mm0data: this is no column name of the section");
        if (count >= kMaxCodes) {
          std::printf("\n mm0data: more than %d columns in one '%s' list\n", kMaxCodes, kSectionNames[section]);
          run_fatal_stop();
        }
        codes[count++] = code;
      }
      continue;
    }
    if (state == kNone) {
      // A name given twice means rows of values without the head line of
      // their table: they would be read as types, and the table left empty.
      if (find_type(d, word) >= 0) {
        std::printf("\n mm0data: type '%s' is given twice in the type list; the rows of a table follow its head"
                    " line, such as 'atom { e uq vq a0 }'\n", word);
        run_fatal_stop();
      }
      // A new type: the primary name, then up to four aliases after "=".
      if (d->type_count >= kMm0MaxTypes) {
        std::printf("\n mm0data: more than %d types (the pair and key tables hold %d)\n", kMm0MaxTypes,
                    kMm0MaxTypes);
        run_fatal_stop();
      }
      char(*names)[32] = d->type_names[d->type_count];
      std::memset(names, 0, sizeof d->type_names[0]);
      // A name of 32 characters fills its field without a closing zero, which is why messages
      // print names with '%.32s'.
      std::memcpy(names[0], word, std::strlen(word) < 32 ? std::strlen(word) : 32);
      int32_t stored = 1;
      char alias[72];
      // The match fails at the first word that is not '=' and leaves it unread: in 'C = X = Y H',
      // C gets the aliases X and Y, and H starts the next type.
      while (stored < d->names_per_type && std::fscanf(f, " = %64s", alias) == 1) {
        std::memcpy(names[stored++], alias, std::strlen(alias) < 32 ? std::strlen(alias) : 32);
      }
      ++d->type_count;
      continue;
    }
    // A data line.
    const int32_t G = d->type_count;
    const int32_t a = read_type(f, d, word);
    if (state == -1 || state == kNone)
      stop_with("'%s'?\n", word, "mm0data: a data line comes after the head of its section (such as 'atom { e }')");
    if (state == kAtom) {
      if (mm0_read_row_values(f, d->atom[a], nullptr, codes, count)) stop_unreadable_values(state);
      continue;
    }
    int32_t v = 0;
    const int32_t b = read_link(f, d, &v);
    // Row of the unordered pair in a packed triangle: types 1 and 3 in either order give 3 x 4 / 2
    // + 1 = 7.
    const int32_t packed_ab = (a > b ? a : b) * ((a > b ? a : b) + 1) / 2 + (a > b ? b : a);
    if (state == kBo) {
      if (v != 0) stop("a 'bo' line takes bond value 0 only");
      if (mm0_read_row_values(f, d->bo[packed_ab], nullptr, codes, count)) stop_unreadable_values(state);
      continue;
    }
    if (state == kBond || state == kPair) {
      int32_t row;
      if (v == 0) {
        // For bond value 0, A-B and B-A share a bond row, but the pair table is square and keeps a
        // separate row for each order.
        row = state == kBond ? packed_ab : G * b + a;
      } else {
        // A non-zero bond value gets a variant row, entered under the local numbers of both ends
        // so that either order finds it. Variants start behind the value-0 rows: with G = 3, at
        // row 6 for bonds and row 9 for pairs.
        const int32_t lab = local_or_stop(d, a, v, b), lba = local_or_stop(d, b, v, a);
        int32_t* table = state == kBond ? d->bond_variant_row : d->pair_variant_row;
        int32_t* counter = state == kBond ? &d->bond_variant_count : &d->pair_variant_count;
        int32_t& entry = table[lab + 32 * b];
        if (entry < 0) {
          if (*counter + 1 > kMm0Variants) {
            std::printf("Nij=%d\n", *counter + 1);
            run_fatal_stop();
          }
          entry = (*counter)++;
          table[lba + 32 * a] = entry;
        }
        row = (state == kBond ? G * (G + 1) / 2 : G * G) + entry;
      }
      if (state == kBond) {
        double* r = d->bond[row];
        if (mm0_read_row_values(f, r, reinterpret_cast<int32_t*>(r + 15), codes, count)) stop_unreadable_values(state);
        // q0r changes sign with the direction of the bond and is stored for the lower type index
        // first: 0.1 on a line from type 2 to type 0 is kept as -0.1.
        if (a > b && has_code(codes, count, kBondQ0r)) r[kBondQ0r] = -r[kBondQ0r];
        // A qb within rounding of a multiple of 1/3 is set to that multiple: 0.333333 gives y =
        // 0.999999 and becomes 1/3, whereas 0.3 gives 0.9 and stays.
        const double y = 3.0 * r[kBondQb], m = std::floor(y + 0.5);
        if (std::fabs(y - m) < 1e-5) r[kBondQb] = m / 3.0;
      } else if (mm0_read_row_values(f, d->pair[row], reinterpret_cast<int32_t*>(d->pair[row] + 22), codes, count)) {
        stop_unreadable_values(state);
      }
      continue;
    }
    int32_t k2 = 0;
    const int32_t c = read_link(f, d, &k2);
    const int32_t k1 = v;
    if (state >= kEc && state <= kQc) {
      const int32_t la = local_or_stop(d, a, k1, b), lc = local_or_stop(d, c, k2, b);
      // The middle type b is the centre, and both local numbers are seen from it. Storing the row
      // under the swapped ends as well makes C-B-A find what A-B-C defined.
      int32_t& entry = d->angle_key[la + 32 * (lc + 32 * b)];
      const int32_t row = key_row(&entry, &d->angle_count, kMm0FamilyRows, "ec/uc/vc/qc");
      d->angle_key[lc + 32 * (la + 32 * b)] = row;
      double(*table)[14] = state == kEc ? d->ec : state == kUc ? d->uc : state == kVc ? d->vc : d->qc;
      double* r = table[row];
      if (mm0_read_row_values(f, r, nullptr, codes, count)) stop_unreadable_values(state);
      // Column 8 is dus in 'uc' and dqs in 'qc'; 'ec' and 'vc' do not reach it. It is odd under
      // exchange of the ends and is stored with the lower type first, or the lower bond value for
      // equal types.
      if ((c < a || (c == a && k1 > k2)) && has_code(codes, count, 8)) r[8] = -r[8];
      // The four angle tables share row numbers, so the flag tells whether this table itself was
      // given the row.
      set_present(r, 104);
      continue;
    }
    int32_t k3 = 0;
    const int32_t dd = read_link(f, d, &k3);
    const int32_t zeros = (k1 == 0) + (k2 == 0) + (k3 == 0);
    if (state == kEt || state == kUt) {
      const int32_t l1 = local_or_stop(d, a, k1, dd), l2 = local_or_stop(d, b, k2, dd),
                    l3 = local_or_stop(d, c, k3, dd);
      int32_t& entry = d->centre_key[l1 + 32 * (l2 + 32 * (l3 + 32 * dd))];
      const int32_t row = key_row(&entry, &d->centre_count, kMm0FamilyRows, "et/ut");
      const int32_t l[3] = {l1, l2, l3};
      // The last type on the line is the centre, and all six orders of its three neighbours lead
      // to the same row. With equal neighbours some orders coincide and just write the same number
      // again.
      const int32_t order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
      for (const auto& o : order) d->centre_key[l[o[0]] + 32 * (l[o[1]] + 32 * (l[o[2]] + 32 * dd))] = row;
      if (zeros > d->centre_zero_max) d->centre_zero_max = zeros;
      double* r = state == kEt ? d->et[row] : d->ut[row];
      if (mm0_read_row_values(f, r, nullptr, codes, count)) stop_unreadable_values(state);
      set_present(r, 24);
      ++(state == kEt ? d->et_lines : d->ut_lines);
      continue;
    }
    // ez, uz: the chain A k1 B k2 C k3 D about the bond B-C.
    const int32_t lbc = local_or_stop(d, b, k2, c), lcb = local_or_stop(d, c, k2, b);
    const int32_t lab = local_or_stop(d, a, k1, b), ldc = local_or_stop(d, dd, k3, c);
    // The key is seen from c, with the outer bond at b first. Reading the chain backwards swaps a
    // with the fourth type and b with c, which gives the second key, so both directions share one
    // row.
    int32_t& entry = d->torsion_key[lab + 32 * (ldc + 32 * (lbc + 32 * c))];
    const int32_t row = key_row(&entry, &d->torsion_count, kMm0FamilyRows, "ez/uz");
    d->torsion_key[ldc + 32 * (lab + 32 * (lcb + 32 * b))] = row;
    if (zeros > d->torsion_zero_max) d->torsion_zero_max = zeros;
    double* r = state == kEz ? d->ez[row] : d->uz[row];
    if (mm0_read_row_values(f, r, nullptr, codes, count)) stop_unreadable_values(state);
    // cuz and duz, columns 9 and 10 of 'uz', change sign when the chain is reversed. They are
    // stored for the direction with b below c, ties being settled by the outer types and then the
    // outer bond values.
    if (c < b || (c == b && dd < a) || (c == b && dd == a && k1 > k3))
      for (int32_t i : {9, 10})
        if (has_code(codes, count, i)) r[i] = -r[i];
    set_present(r, 88);
    ++(state == kEz ? d->ez_lines : d->uz_lines);
  }
}

void mm_read_mm0data_file(const char* path, const char* data, const char* fragments,
                          int32_t broadcast) {
  auto* model = mem_take<Mm0Data>(1);
  if (run_state.master) {
    std::FILE* f =
        mm_open_model_file(path, "the force field's group '$mm0data' and its fragment library '$mmfrag'");
    std::printf("\n mm file: '%s'\n", path);
    std::fflush(stdout);
    mm0_read_data_group(f, "mm0data", model);
    // What the set's training molecules held, for the theory's checks.
    if (broadcast) mm_store_environment_records(f, true);
    mm_store_fragment_library(f, fragments);
    bas_close_library(f);
  }
  // The record has no pointers, so its raw bytes can be sent and stored as they are. With
  // broadcast set the transfer must come before the write, because nodes other than the master
  // have read nothing; otherwise the master alone writes.
  if (broadcast) {
    msg_transfer(model, static_cast<int32_t>(sizeof *model), 0, 0, 'b');
    rec_write(data, 0, model, sizeof *model);
  } else if (run_state.master) {
    rec_write(data, 0, model, sizeof *model);
  }
  mem_release(model);
}

}  // namespace kelvane
