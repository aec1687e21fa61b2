// The force-field parameter record: layout, kinds, the "$mmdata" reader and
// writer, and the class and lookup tables.
#include "mm/mm_data.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mm/model_tokens.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Column names of the kinds, 8 characters each, doubles first.
struct KindInfo {
  const char* name;
  // A flag of 1 on a two-atom kind makes its lookup depend on the direction of the pair; on the
  // four-atom kind it selects the chain branches. row_bytes covers the doubles, the integers, the
  // atom area and padding to a multiple of 8, which keeps the doubles of the following row
  // aligned.
  int32_t atoms, row_bytes, flag;
  std::vector<const char*> doubles, integers;
};

// The order is part of the format: lookup_entries chooses table sizes by index, and the reader
// refuses a kind that stands after a later one. The atom area of n atoms takes 2n - 1 int32 (type,
// link, type, ...). Example "eb": 7 doubles and 2 integers give 64 bytes, type, link and type add
// 12, and the sum of 76 is padded to 80.
const KindInfo kKinds[kMmKinds] = {
    {"ea", 1, 16, 0, {"e"}, {}},
    {"fa", 1, 56, 0, {"s", "ap", "op", "ae", "ce", "r0"}, {"nv"}},
    {"qa", 1, 72, 0, {"cq", "q", "a", "b", "c6", "u1", "u2", "u3"}, {"m6"}},
    {"pa", 1, 96, 0, {"a1", "a2", "a3", "a10", "a1l", "v1", "v2", "v3", "h", "b"}, {"L", "L1", "nh"}},
    {"eb", 2, 80, 0, {"b0", "b1", "b2", "a", "o", "ce", "ae"}, {"mv", "m"}},
    {"qb", 2, 72, 0, {"qb", "q", "a", "o", "hi", "hj", "g"}, {"k"}},
    {"sb", 2, 40, 0, {"a", "o", "b"}, {"k"}},
    {"ub", 2, 48, 1, {"c", "c2", "a", "o"}, {"k"}},
    {"pb", 2, 80, 1, {"c1", "c2", "c3", "c1s", "c2s", "c3s", "a", "o"}, {"k"}},
    {"vb", 2, 56, 1, {"c1", "c2", "c3", "a", "o"}, {"k"}},
    {"qcb", 2, 32, 1, {"a", "o"}, {"m"}},
    {"cb", 2, 32, 1, {"a", "o"}, {"m"}},
    {"ec", 3, 56, 0, {"c0", "c1", "c2", "c3"}, {"m"}},
    {"qc", 3, 104, 0, {"c0", "c1", "c2", "c3", "db", "c0r", "c1r", "c2r", "c3r", "ar"}, {"m"}},
    {"uc", 3, 72, 0, {"c0", "c1", "c2", "c3", "da", "db"}, {"m"}},
    {"usc", 3, 72, 0, {"c0", "c1", "c2", "c3", "da", "db"}, {"m"}},
    {"ez", 4, 64, 1, {"c0", "c1", "c2", "c3"}, {"m"}},
};

// The process-wide descriptor table with its column-name lists.
struct KindTable {
  MmTermKind kinds[kMmKinds];
  // At most 16 columns per kind fit; the longest list, that of "pa", has 13. A name of 8
  // characters would fill its cell without a terminator, so users of these cells must limit
  // themselves to 8 characters.
  char names[kMmKinds][16][8];
  KindTable() {
    // Zeroing first leaves the record pointers null until mm_term_kind binds them, and the unused
    // name cells empty.
    std::memset(this, 0, sizeof *this);
    for (int32_t k = 0; k < kMmKinds; ++k) {
      const KindInfo& info = kKinds[k];
      MmTermKind& d = kinds[k];
      std::strncpy(d.name, info.name, 8);
      d.row_bytes = info.row_bytes;
      d.doubles = static_cast<int32_t>(info.doubles.size());
      d.columns_count = d.doubles + static_cast<int32_t>(info.integers.size());
      d.atoms = info.atoms;
      d.flag = info.flag;
      int32_t c = 0;
      for (const char* n : info.doubles) std::strncpy(names[k][c++], n, 8);
      for (const char* n : info.integers) std::strncpy(names[k][c++], n, 8);
      d.columns = names[k][0];
    }
  }
};

// Built on first use and shared by all callers, so binding a descriptor to one record replaces the
// pointers bound to another.
KindTable& kind_table() {
  static KindTable table;
  return table;
}

// Byte offset of the integer columns and of the atom area in a row.
int32_t integer_offset(int32_t kind) {
  // A row of kind 0 has one double and no integers; its atom index fills the last 4 of the 16
  // bytes, hence the offset 12 instead of 8.
  return kind == 0 ? 12 : 8 * static_cast<int32_t>(kKinds[kind].doubles.size());
}
int32_t atom_offset(int32_t kind) {
  return kind == 0 ? 12 : integer_offset(kind) + 4 * static_cast<int32_t>(kKinds[kind].integers.size());
}

// Triangular index of an unordered pair: packed(1, 3) = packed(3, 1) = 1 + 3 * 4 / 2 = 7. For
// indices below n the results fill 0 .. n(n + 1)/2 - 1 without gaps, so the same function serves
// group pairs, arm pairs and torsion end pairs.
inline int32_t packed(int32_t a, int32_t b) {
  const int32_t hi = a > b ? a : b, lo = a > b ? b : a;
  return lo + hi * (hi + 1) / 2;
}

// Entries of the kind lookup tables.
int64_t lookup_entries(const MmData* d, int32_t kind) {
  const int64_t P = static_cast<int64_t>(d->G) * (d->G + 1) / 2;
  // One-atom kinds are indexed by group, undirected two-atom kinds by bond class, ordered ones by
  // directed bond code (two per class), three-atom kinds by angle class and the chain by torsion
  // class. There are P + B bond classes because each group pair has a class for link 0 beside the
  // B listed links.
  if (kind <= 3) return d->G;
  if (kind <= 6) return P + d->B;
  if (kind <= 11) return 2 * (P + d->B);
  if (kind <= 15) return d->M;
  return d->L;
}

// Sizes in int32 of the eleven integer tables in image order.
void integer_table_sizes(const MmData* d, int64_t* size) {
  const int64_t P = static_cast<int64_t>(d->G) * (d->G + 1) / 2;
  const int64_t G = d->G, B = d->B;
  // The order must match the MmSlot values from kMmSlotPairOffsets on, since place_tables assigns
  // the slots by position. The offset tables have one entry more than they have classes, so that
  // the end of the last range can be read like the start of a next one.
  const int64_t sizes[11] = {P + 1, B, G + 1, 2 * (P + B), G, 2 * B + 1, B + 1, 2 * B, G, 2 * B, d->K};
  for (int k = 0; k < 11; ++k) size[k] = sizes[k];
}

// Computes the slots from the counts; returns the end of the last table.
int64_t place_tables(MmData* d) {
  // Only addresses are computed here; no table contents are moved. When a count grows, the tables
  // behind the grown one get new places and whatever they held is lost to their new slots.
  char* base = reinterpret_cast<char*>(d);
  int64_t at = kMmHeadBytes;
  d->slot[kMmSlotTypes] = base + at;
  at += 40 * static_cast<int64_t>(d->T);
  for (int32_t k = 0; k < kMmKinds; ++k) {
    d->slot[kMmSlotRows + k] = base + at;
    at += static_cast<int64_t>(d->rows[k]) * kKinds[k].row_bytes;
  }
  int64_t size[11];
  integer_table_sizes(d, size);
  for (int k = 0; k < 11; ++k) {
    d->slot[kMmSlotPairOffsets + k] = base + at;
    at += 4 * size[k];
  }
  for (int32_t k = 0; k < kMmKinds; ++k) {
    d->slot[kMmSlotLookups + k] = base + at;
    at += 4 * lookup_entries(d, k);
  }
  return at;
}

// Closed form of the sum that place_tables makes step by step, so a change to a table size must be
// made in both. The 480 is the 464-byte head plus the four extra int32 entries of the integer
// tables. The 64 * P is 16 int32 per group pair: 1 in the pair offsets, 2 in the angle arms, 3 in
// the undirected and 10 in the ordered lookups.
int64_t total_from_counts(const MmData* d) {
  const int64_t P = static_cast<int64_t>(d->G) * (d->G + 1) / 2;
  int64_t rows = 0;
  for (int32_t k = 0; k < kMmKinds; ++k) rows += static_cast<int64_t>(d->rows[k]) * kKinds[k].row_bytes;
  return 480 + rows + 40LL * d->T + 28LL * d->G + 92LL * d->B + 16LL * d->M + 64 * P + 4LL * d->K +
         4LL * d->L;
}

// Appends a type entry (the record may move).
MmData* add_type(MmData* d, const std::string& name, int32_t number, int32_t group) {
  // The count goes up before the layout so that the image has room for the entry. Types must be
  // complete before the first row is added, because the row tables lie directly behind them.
  d->T += 1;
  d = mm_layout_record(d);
  MmType* t = mm_types(d) + (d->T - 1);
  std::memset(t, 0, sizeof *t);
  // A name of 32 or more characters is cut to 32 and then has no terminator.
  std::memcpy(t->name, name.c_str(), name.size() < 32 ? name.size() : 32);
  t->number = number;
  t->group = group;
  return d;
}

// ---------------------------------------------------------------- classes
using Tuple = std::array<int32_t, 5>;

// Keeps the order of first appearance, which later decides how arms and torsion ends are numbered.
void add_unique(std::vector<Tuple>& list, const Tuple& t) {
  for (const Tuple& e : list)
    if (e == t) return;
  list.push_back(t);
}

int32_t group_of(const MmData* d, int32_t type) { return mm_types(d)[type].group; }

// The bonded class lists of a mode (0 bonds, 1 angle arms, 2 torsion arms,
// 3 torsion angles); prints the kind lines, and the entries when asked.
std::vector<Tuple> collect_classes(const MmData* d, int32_t skip_zero, int32_t mode, bool print) {
  std::vector<Tuple> list;
  const char code = mode == 3 ? 'c' : 'b';
  for (int32_t k = 0; k < kMmKinds; ++k) {
    const int32_t atoms = kKinds[k].atoms;
    // One-atom kinds hold no links and add nothing to a class list.
    if (atoms < 2) continue;
    for (int32_t r = 0; r < d->rows[k]; ++r) {
      const int32_t* a = mm_row_atoms(d, k, r);
      int32_t g[4] = {}, l[3] = {};
      for (int32_t i = 0; i < atoms; ++i) g[i] = group_of(d, a[2 * i]);
      for (int32_t i = 0; i + 1 < atoms; ++i) l[i] = a[2 * i + 1];
      // Bonds (mode 0) are unordered, so the lower group goes first and A-B and B-A become one
      // entry. The arm modes keep outer group, then centre group, because number_arms counts at
      // the second one.
      auto bond = [&](int32_t g1, int32_t g2, int32_t link) {
        if (skip_zero && link == 0) return;
        if (mode == 0 && g1 > g2) std::swap(g1, g2);
        add_unique(list, {g1, g2, link, 0, 0});
      };
      if (atoms == 2) {
        if (mode == 0) bond(g[0], g[1], l[0]);
      } else if (atoms == 3) {
        if (mode <= 1) {
          // Both arms point at the middle atom. In mode 0 they count as bonds too, so a bond that
          // occurs only in an angle row still gets a class.
          bond(g[0], g[1], l[0]);
          bond(g[2], g[1], l[1]);
        }
      } else if (kKinds[k].flag == 0) {
        if (mode <= 1) {
          bond(g[0], g[3], l[0]);
          bond(g[1], g[3], l[1]);
          bond(g[2], g[3], l[2]);
        }
      } else if (mode == 0) {
        bond(g[1], g[2], l[1]);
        bond(g[0], g[1], l[0]);
        bond(g[3], g[2], l[2]);
      } else if (mode == 2) {
        bond(g[0], g[1], l[0]);
        bond(g[3], g[2], l[2]);
      } else if (mode == 3) {
        // The chain is described once from each end: outer group, near centre, far centre, arm
        // link, central link. With skip_zero an end is dropped when its own arm or the central
        // link is 0, while the other end may remain.
        if (!(skip_zero && (l[0] == 0 || l[1] == 0))) add_unique(list, {g[0], g[1], g[2], l[0], l[1]});
        if (!(skip_zero && (l[2] == 0 || l[1] == 0))) add_unique(list, {g[3], g[2], g[1], l[2], l[1]});
      }
    }
    // The second number is the running size of the list after this kind, not the number of entries
    // the kind added.
    std::printf(" %s : n=%d n%c=%d\n", kKinds[k].name, d->rows[k], code,
                static_cast<int32_t>(list.size()));
  }
  if (print) {
    for (const Tuple& t : list) {
      if (mode == 3) std::printf(" c %d:%d:%d:%d:%d\n", t[0], t[3], t[1], t[4], t[2]);
      else std::printf(" b%d %d:%d:%d\n", mode, t[0], t[2], t[1]);
    }
  }
  return list;
}

// Bond class of a group pair and link: offset + position - 1, or B + the
// pair index for link 0; -1 when the link is not listed.
int32_t bond_class(const int32_t* links, const int32_t* offsets, int32_t g1, int32_t g2, int32_t link,
                   int32_t B) {
  // Listed links get classes 0 .. B - 1 and link 0 gets B .. B + P - 1. With B = 5, link 0 between
  // groups 0 and 1 is class 5 + 1 = 6.
  const int32_t p = packed(g1, g2);
  if (link == 0) return B + p;
  for (int32_t c = offsets[p]; c < offsets[p + 1]; ++c)
    if (links[c] == link) return c;
  return -1;
}

// Numbers the arms (outer group, centre group, link) at their centre group.
void number_arms(const MmData* d, const std::vector<Tuple>& arms, int32_t* numbers, int32_t* counts) {
  const int32_t* links = mm_table(d, kMmSlotLinks);
  const int32_t* offsets = mm_table(d, kMmSlotPairOffsets);
  // An arm's number is its rank among the arms of the same centre group, starting from the value
  // the caller left in counts. Callers therefore zero the counts and fill the numbers with -1
  // beforehand.
  for (const Tuple& t : arms) {
    const int32_t code = mm_directed_bond_code(links, offsets, t[0], t[1], t[2], d->G);
    if (code < 0) continue;
    numbers[code] = counts[t[1]]++;
  }
}

[[noreturn]] void stop_unlisted_bond() {
  std::printf("ijk?\n");
  run_fatal_stop();
}

}  // namespace

// ---------------------------------------------------------------- record
MmData* mm_layout_record(MmData* d) {
  // A fresh head has zero counts, which the formula below turns into an image of 480 bytes.
  if (d == nullptr) {
    d = static_cast<MmData*>(mem_hook(nullptr, kMmHeadBytes, 1));
    std::memset(d, 0, kMmHeadBytes);
  }
  const int64_t total = total_from_counts(d);
  d->total = static_cast<int32_t>(total);
  d = static_cast<MmData*>(mem_hook(d, total, 1));
  const int64_t end = place_tables(d);
  // Compares the closed form with the walk over the tables. It also stops a record whose size does
  // not fit the 32-bit total, since the 64-bit end then differs from the stored value.
  if (end != d->total) {
    std::printf("nd=%d!=%d\n", d->total, static_cast<int32_t>(end));
    run_fatal_stop();
  }
  return d;
}

MmTermKind* mm_term_kind(MmData* d, int32_t kind) {
  // The unsigned comparison rejects negative kinds together with those above 16.
  if (static_cast<uint32_t>(kind) >= static_cast<uint32_t>(kMmKinds)) return nullptr;
  MmTermKind* t = &kind_table().kinds[kind];
  // Without a record the pointers of an earlier binding stay in place, so such a caller may use
  // only the static part (names, sizes, counts). Bound pointers hold until the record is laid out
  // again.
  if (d != nullptr) {
    char* first = static_cast<char*>(d->slot[kMmSlotRows + kind]);
    t->first_row = first;
    t->first_integers = first + integer_offset(kind);
    t->first_atoms = first + atom_offset(kind);
    t->row_count = &d->rows[kind];
    t->lookup = mm_lookup(d, kind);
  }
  return t;
}

int32_t mm_find_type(const MmData* d, const char* name, int32_t number) {
  const MmType* t = mm_types(d);
  for (int32_t i = 0; i < d->T; ++i) {
    // An "@" entry is compared by number alone and its name is ignored. The reader passes number
    // 0, so there an "@" type numbered 0 matches whatever name is asked for, unless an earlier
    // entry matches first.
    if (t[i].name[0] == '@') {
      if (t[i].number == number) return i;
    } else if (std::strncmp(t[i].name, name, 32) == 0) {
      return i;
    }
  }
  return -1;
}

char* mm_row(const MmData* d, int32_t kind, int32_t row) {
  return static_cast<char*>(d->slot[kMmSlotRows + kind]) + static_cast<int64_t>(row) * kKinds[kind].row_bytes;
}

const int32_t* mm_row_atoms(const MmData* d, int32_t kind, int32_t row) {
  // Even positions are indices into the type table, not groups; odd positions are the links
  // between neighbours.
  return reinterpret_cast<const int32_t*>(mm_row(d, kind, row) + atom_offset(kind));
}

int32_t mm0_bond_value_position(const MmData* d, int32_t g1, int32_t g2, int32_t link) {
  if (link == 0) return 0;
  const int32_t* offsets = mm_table(d, kMmSlotPairOffsets);
  const int32_t* links = mm_table(d, kMmSlotLinks);
  const int32_t p = packed(g1, g2);
  // Example: if the links of the pair start at 4 and the match is at 5, the position is 2.
  // Starting at 1 keeps 0 free for link 0.
  for (int32_t c = offsets[p]; c < offsets[p + 1]; ++c)
    if (links[c] == link) return c - offsets[p] + 1;
  return -1;
}

int32_t mm_directed_bond_code(const int32_t* links, const int32_t* offsets, int32_t g1, int32_t g2,
                              int32_t link, int32_t groups) {
  // The last pair offset is the number of listed links, so the offsets must already be summed when
  // this is called.
  const int32_t B = offsets[groups * (groups + 1) / 2];
  const int32_t c = bond_class(links, offsets, g1, g2, link, B);
  if (c < 0) return -1;
  // The low bit holds the direction: class 6 gives 12 from the lower to the higher group and 13
  // the other way; equal groups give the even code. Codes of non-zero links stay below 2 * B,
  // which is why the torsion tables need no room for the link-0 classes.
  return g2 < g1 ? 2 * c + 1 : 2 * c;
}

// ---------------------------------------------------------------- reader
MmData* mm_read_mmdata_group(std::FILE* file, const char* group) {
  std::rewind(file);
  if (!inp_match_group(file, group, 1)) return nullptr;
  MmData* d = mm_layout_record(nullptr);
  ModelTokens in{file, {}, {}};
  // -2 before the type list, -1 after it, then the index of the kind whose rows are being read.
  int32_t state = -2;
  int32_t header[16];
  int32_t header_count = 0;
  std::string token;
  // Captures d by reference, so the block released is the current one even after the record has
  // moved.
  auto fail = [&]() -> MmData* {
    std::printf("mm data error: %d '%s'\n", state, in.last.c_str());
    const std::string missing = model_missing_end(in, group);
    if (!missing.empty()) std::printf(" %s\n", missing.c_str());
    mem_release(d);
    return nullptr;
  };
  for (;;) {
    if (!in.next(token)) return fail();
    if (model_is_end(token)) return d;
    if (token[0] == '#') {
      in.skip_comment();
      continue;
    }
    if (token[0] == '$') {
      // A "$" word at the head of a group means the next group began before this one was ended.
      if (in.at_group_head()) return fail();
      continue;  // a "$word" behind a comment
    }
    if (token == "ta") {
      if (state != -2) return fail();
      int32_t entries = 0, number = 0, groups = -1;
      for (;;) {
        std::string name;
        if (!in.next(token)) return fail();
        // A number opens a new group, even if it repeats an earlier number; "=" adds a further
        // type to the current group under the same number. "1 H", "= HA", "2 O" gives the groups
        // 0, 0, 1.
        if (model_parse_int(token, &number)) {
          if (!in.next(name)) return fail();
          d = add_type(d, name, number, ++groups);
        } else if (token == "=" && entries > 0) {
          if (!in.next(name)) return fail();
          d = add_type(d, name, mm_types(d)[d->T - 1].number, groups);
        } else {
          // The first token that fits neither form ends the list and is handed back to the outer
          // loop.
          if (entries == 0) return fail();
          in.push(token);
          break;
        }
        ++entries;
      }
      // Groups are numbered from 0, so the count is the last index plus one. The layout then makes
      // room for the tables sized by G.
      d->G = groups + 1;
      d = mm_layout_record(d);
      state = -1;
      continue;
    }
    if (state == -2) return fail();
    // Kind names are tested before rows, so a row whose first type had the name of a kind would be
    // read as a heading.
    int32_t kind = -1;
    for (int32_t k = 0; k < kMmKinds; ++k)
      if (token == kKinds[k].name) kind = k;
    if (kind >= 0) {
      // Kinds must come in table order, because growing an earlier row table would shift the rows
      // behind it. The same kind may appear again with a new heading; its rows are then appended.
      if (state > kind) return fail();
      state = kind;
      header_count = 0;
      const MmTermKind* t = mm_term_kind(nullptr, kind);
      // The heading gives the order of the values in the rows that follow. Columns may stand in
      // any order or be left out; an unknown name or a seventeenth entry is an error.
      while (in.next(token) && token != "}") {
        if (token == "{") continue;
        const int32_t column = [&] {
          for (int32_t c = 0; c < t->columns_count; ++c)
            if (std::strncmp(t->columns + 8 * c, token.c_str(), 8) == 0) return c;
          return -1;
        }();
        if (column < 0 || header_count >= 16) return fail();
        header[header_count++] = column;
      }
      continue;
    }
    if (state < 0) return fail();
    // A row of the current kind.
    d->rows[state] += 1;
    // The record may move with each row, so the row address is taken afterwards.
    d = mm_layout_record(d);
    const int32_t row = d->rows[state] - 1;
    char* bytes = mm_row(d, state, row);
    // Columns missing from the heading thus read as zero.
    std::memset(bytes, 0, kKinds[state].row_bytes);
    auto* atoms = reinterpret_cast<int32_t*>(bytes + atom_offset(state));
    atoms[0] = mm_find_type(d, token.c_str(), 0);
    if (atoms[0] < 0) return fail();
    // After the first type come pairs of link and type: "O 1 H" stores the type of O, 1, the type
    // of H.
    for (int32_t a = 1; a < kKinds[state].atoms; ++a) {
      if (!in.next(token) || !model_parse_int(token, &atoms[2 * a - 1])) return fail();
      if (!in.next(token)) return fail();
      atoms[2 * a] = mm_find_type(d, token.c_str(), 0);
      if (atoms[2 * a] < 0) return fail();
    }
    const int32_t nd = static_cast<int32_t>(kKinds[state].doubles.size());
    for (int32_t h = 0; h < header_count; ++h) {
      if (!in.next(token)) return fail();
      const int32_t c = header[h];
      // Column numbers run through the doubles first, then the integers, which lie behind all
      // doubles in the row.
      if (c < nd) {
        double v;
        if (!model_parse_double(token, &v)) return fail();
        std::memcpy(bytes + 8 * c, &v, 8);
      } else {
        int32_t v;
        if (!model_parse_int(token, &v)) return fail();
        std::memcpy(bytes + integer_offset(state) + 4 * (c - nd), &v, 4);
      }
    }
  }
}

// The name of a double of a row in the fitting's form ("qb[O:1:H]qb").
std::string mm_row_parameter_name(const MmData* d, int32_t kind, int32_t row, int32_t column) {
  // The const_cast only satisfies the signature: binding reads the record and writes the shared
  // descriptor.
  const MmTermKind* t = mm_term_kind(const_cast<MmData*>(d), kind);
  const int32_t* atoms = mm_row_atoms(d, kind, row);
  std::string name = std::string(t->name, strnlen(t->name, 8)) + "[";
  for (int32_t a = 0; a < t->atoms; ++a) {
    if (a > 0) name += ":" + std::to_string(atoms[2 * a - 1]) + ":";
    const MmType& type = mm_types(d)[atoms[2 * a]];
    // Names may fill their 32 bytes without a terminator, so the length is bounded.
    name += std::string(type.name, strnlen(type.name, 32));
  }
  return name + "]" + std::string(t->columns + 8 * column, strnlen(t->columns + 8 * column, 8));
}

// The double of the set's rows that is not finite, or else the largest in
// size, by name and value.
std::string mm_largest_parameter(const MmData* d, double* value) {
  std::string name;
  // Starts below zero so that a set of zeros still names a parameter. Without rows the name is
  // empty and *value is left untouched.
  double largest = -1.0;
  for (int32_t k = 0; k < kMmKinds; ++k) {
    const MmTermKind* t = mm_term_kind(const_cast<MmData*>(d), k);
    for (int32_t r = 0; r < d->rows[k]; ++r) {
      const double* row = reinterpret_cast<const double*>(mm_row(d, k, r));
      for (int32_t c = 0; c < t->doubles; ++c) {
        // Infinities and NaN count as HUGE_VAL. Since an equal size does not replace the current
        // one, the first non-finite double is the one reported.
        const double size = std::isfinite(row[c]) ? std::fabs(row[c]) : HUGE_VAL;
        if (size <= largest) continue;
        largest = size;
        *value = row[c];
        name = mm_row_parameter_name(d, k, r, c);
      }
    }
  }
  return name;
}

// ---------------------------------------------------------------- tables
MmData* mm_build_index_tables(MmData* d) {
  const int32_t G = d->G;
  const int32_t P = G * (G + 1) / 2;

  // 1. Bond classes: the distinct non-zero links per group pair.
  collect_classes(d, 1, 0, false);
  const std::vector<Tuple> bonds = collect_classes(d, 1, 0, true);
  // The layouts in this function follow the image order: B, M, K and L are set one after the
  // other, and each moves only tables that are filled later. Table pointers are fetched anew after
  // each layout because the record may move.
  d->B = static_cast<int32_t>(bonds.size());
  d = mm_layout_record(d);
  {
    int32_t* offsets = mm_table(d, kMmSlotPairOffsets);
    int32_t* links = mm_table(d, kMmSlotLinks);
    for (int32_t p = 0; p <= P; ++p) offsets[p] = 0;
    // Counting one place further on makes the running sum give the starts: pair counts 2, 0, 1
    // become offsets 0, 2, 2, 3, and the last is B.
    for (const Tuple& t : bonds) offsets[packed(t[0], t[1]) + 1] += 1;
    for (int32_t p = 1; p <= P; ++p) offsets[p] += offsets[p - 1];
    // A separate cursor per pair, so that the offsets themselves stay unchanged while the links
    // are filled in.
    std::vector<int32_t> next(offsets, offsets + P);
    for (const Tuple& t : bonds) links[next[packed(t[0], t[1])]++] = t[2];
  }
  const int32_t B = d->B;

  // 2. Angle arms, zero links included.
  const std::vector<Tuple> arms = collect_classes(d, 0, 1, true);
  {
    int32_t* numbers = mm_table(d, kMmSlotAngleArms);
    for (int32_t i = 0; i < 2 * (P + B); ++i) numbers[i] = -1;
    int32_t* nonbonded = mm_table(d, kMmSlotNonBondedArms);
    for (int32_t g = 0; g < G; ++g) nonbonded[g] = 0;
    std::vector<int32_t> count(G, 0);
    number_arms(d, arms, numbers, count.data());
    int32_t* offsets = mm_table(d, kMmSlotAngleOffsets);
    int32_t sum = 0;
    for (int32_t g = 0; g < G; ++g) {
      offsets[g] = sum;
      // An angle class is an unordered pair of arms at one centre, an arm paired with itself
      // included: 3 arms give 6 classes. Groups with 2 and 3 arms get the offsets 0 and 3, and the
      // sum is 9.
      sum += count[g] * (count[g] + 1) / 2;
    }
    offsets[G] = sum;
    d->M = sum;
  }
  d = mm_layout_record(d);

  // 3. Torsion arms, zero links skipped, and the slot blocks.
  const std::vector<Tuple> torsion_arm_list = collect_classes(d, 1, 2, true);
  {
    int32_t* numbers = mm_table(d, kMmSlotTorsionArms);
    for (int32_t i = 0; i < 2 * B; ++i) numbers[i] = -1;
    int32_t* counts = mm_table(d, kMmSlotTorsionArmCounts);
    for (int32_t g = 0; g < G; ++g) counts[g] = 0;
    number_arms(d, torsion_arm_list, numbers, counts);
    int32_t* blocks = mm_table(d, kMmSlotTorsionBlocks);
    const int32_t* pair_offsets = mm_table(d, kMmSlotPairOffsets);
    int32_t sum = 0;
    for (int32_t i = 0; i < G; ++i)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t c = pair_offsets[packed(k, i)]; c < pair_offsets[packed(k, i) + 1]; ++c) {
          // Each central bond class gets two blocks, indexed by directed code: the even one has a
          // slot per torsion arm at the lower group, the odd one per arm at the higher group. With
          // 2 and 3 arms the first class has blocks at 0 and 2, and the next class starts at 5.
          // The loops follow the packed pair order, so c runs upward.
          blocks[2 * c] = sum;
          sum += counts[k];
          blocks[2 * c + 1] = sum;
          sum += counts[i];
        }
    d->K = sum;
  }
  d = mm_layout_record(d);

  // 4. Torsion angles: arm classes per end of each central bond class.
  const std::vector<Tuple> angles = collect_classes(d, 1, 3, true);
  {
    const int32_t* links = mm_table(d, kMmSlotLinks);
    const int32_t* pair_offsets = mm_table(d, kMmSlotPairOffsets);
    const int32_t* numbers = mm_table(d, kMmSlotTorsionArms);
    const int32_t* blocks = mm_table(d, kMmSlotTorsionBlocks);
    int32_t* class_counts = mm_table(d, kMmSlotTorsionClassCounts);
    int32_t* classes = mm_table(d, kMmSlotTorsionArmClasses);
    for (int32_t i = 0; i < 2 * B; ++i) class_counts[i] = 0;
    for (const Tuple& t : angles) {
      const int32_t arm = mm_directed_bond_code(links, pair_offsets, t[0], t[1], t[3], G);
      const int32_t central = mm_directed_bond_code(links, pair_offsets, t[1], t[2], t[4], G);
      // Here -1 would become a table index, so an arm or central bond without a number ends the
      // run.
      if (arm < 0 || central < 0 || numbers[arm] < 0) stop_unlisted_bond();
      // The arm gets its rank among the arms that really occur at this end of this central bond.
      // The tuples are distinct, so no slot is numbered twice.
      classes[blocks[central] + numbers[arm]] = class_counts[central]++;
    }
    int32_t* offsets = mm_table(d, kMmSlotTorsionOffsets);
    int32_t sum = 0;
    for (int32_t i = 0; i < G; ++i)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t c = pair_offsets[packed(k, i)]; c < pair_offsets[packed(k, i) + 1]; ++c) {
          offsets[c] = sum;
          const int32_t low = class_counts[2 * c];
          // Different centre groups allow each low end with each high end. Equal groups make the
          // two ends interchangeable, so unordered pairs are counted: 3 end classes give 6
          // torsions, while 3 and 2 at unequal groups also give 6.
          sum += k != i ? low * class_counts[2 * c + 1] : low * (low + 1) / 2;
        }
    offsets[B] = sum;
    d->L = sum;
  }
  d = mm_layout_record(d);

  // 5. The kind lookup tables.
  const int32_t* links = mm_table(d, kMmSlotLinks);
  const int32_t* pair_offsets = mm_table(d, kMmSlotPairOffsets);
  const int32_t* angle_arms = mm_table(d, kMmSlotAngleArms);
  const int32_t* angle_offsets = mm_table(d, kMmSlotAngleOffsets);
  int32_t* nonbonded = mm_table(d, kMmSlotNonBondedArms);
  const int32_t* torsion_arms = mm_table(d, kMmSlotTorsionArms);
  const int32_t* blocks = mm_table(d, kMmSlotTorsionBlocks);
  const int32_t* class_counts = mm_table(d, kMmSlotTorsionClassCounts);
  const int32_t* arm_classes = mm_table(d, kMmSlotTorsionArmClasses);
  const int32_t* torsion_offsets = mm_table(d, kMmSlotTorsionOffsets);
  // -1 marks a situation that no row governs.
  for (int32_t k = 0; k < kMmKinds; ++k) {
    int32_t* table = mm_lookup(d, k);
    const int64_t entries = lookup_entries(d, k);
    for (int64_t i = 0; i < entries; ++i) table[i] = -1;
  }
  for (int32_t k = 0; k < kMmKinds; ++k) {
    int32_t* table = mm_lookup(d, k);
    const int32_t atoms = kKinds[k].atoms;
    for (int32_t r = 0; r < d->rows[k]; ++r) {
      const int32_t* a = mm_row_atoms(d, k, r);
      int32_t g[4] = {}, l[3] = {};
      for (int32_t i = 0; i < atoms; ++i) g[i] = group_of(d, a[2 * i]);
      for (int32_t i = 0; i + 1 < atoms; ++i) {
        l[i] = a[2 * i + 1];
        if (mm0_bond_value_position(d, g[i], g[i + 1], l[i]) < 0) return d;
      }
      auto code = [&](int32_t g1, int32_t g2, int32_t link) {
        return mm_directed_bond_code(links, pair_offsets, g1, g2, link, G);
      };
      if (atoms == 1) {
        // Rows are stored by the group of their atom types, so types of one group share them. If
        // two rows fall on the same entry, here or in the branches below, the later one stays.
        table[g[0]] = r;
      } else if (atoms == 2) {
        const int32_t c = code(g[0], g[1], l[0]);
        // Halving the code drops the direction and leaves the bond class; kinds with the flag keep
        // a separate entry for each direction.
        table[kKinds[k].flag ? c : c / 2] = r;
      } else if (atoms == 3) {
        // Both arms are looked up towards the centre group, as they were numbered; packed then
        // makes the angle independent of which end is written first.
        const int32_t x = angle_arms[code(g[0], g[1], l[0])];
        const int32_t y = angle_arms[code(g[2], g[1], l[1])];
        if (x >= 0 && y >= 0) table[angle_offsets[g[1]] + packed(x, y)] = r;
        // Keeps, per centre group, the largest number of zero links (0 to 2) found in one angle
        // row.
        const int32_t zero = (l[0] == 0) + (l[1] == 0);
        if (zero > nonbonded[g[1]]) nonbonded[g[1]] = zero;
      } else if (kKinds[k].flag == 1 && l[0] != 0 && l[1] != 0 && l[2] != 0) {
        const int32_t central = code(g[1], g[2], l[1]) / 2;
        const int32_t c2 = code(g[1], g[2], l[1]), c3 = code(g[2], g[1], l[1]);
        // Step 4 filled these slots from the same rows: a chain with three non-zero links added
        // both of its ends to the list.
        const int32_t ac2 = arm_classes[blocks[c2] + torsion_arms[code(g[0], g[1], l[0])]];
        const int32_t ac3 = arm_classes[blocks[c3] + torsion_arms[code(g[3], g[2], l[2])]];
        const int32_t low_count = class_counts[2 * central];
        int32_t cls;
        // The index is high end * low_count + low end, with the end at the lower group as the fast
        // one, so a chain and its reverse reach the same entry. With low_count 3, low end 2 and
        // high end 1, both directions give 1 * 3 + 2 = 5.
        if (g[1] == g[2]) cls = torsion_offsets[central] + packed(ac2, ac3);
        else if (g[1] < g[2]) cls = torsion_offsets[central] + ac3 * low_count + ac2;
        else cls = torsion_offsets[central] + ac2 * low_count + ac3;
        table[cls] = r;
      }
    }
  }
  return d;
}

// ---------------------------------------------------------------- writer
void mm_write_mmdata_group(std::FILE* f, const char* header, const MmData* d) {
  std::fprintf(f, "%s\nta\n", header);
  const MmType* types = mm_types(d);
  auto type_name = [&](int32_t t) {
    // One static buffer serves all calls, so a result must be used before the next call, and two
    // names cannot go into one fprintf.
    static char name[33];
    std::memcpy(name, types[t].name, 32);
    name[32] = '\0';
    return name;
  };
  for (int32_t t = 0; t < d->T; ++t) {
    // The number is printed where a group starts and "=" for its further types, from which the
    // reader rebuilds the same groups.
    if (t == 0 || types[t].group != types[t - 1].group) std::fprintf(f, "%3d", types[t].number);
    else std::fprintf(f, "  =");
    std::fprintf(f, " %s\n", type_name(t));
  }
  for (int32_t k = 0; k < kMmKinds; ++k) {
    const KindInfo& info = kKinds[k];
    const int32_t nd = static_cast<int32_t>(info.doubles.size());
    const int32_t ni = static_cast<int32_t>(info.integers.size());
    // Width of each double column: integer digits of its largest magnitude.
    int32_t width[16];
    for (int32_t c = 0; c < nd; ++c) {
      double m = 0.0;
      for (int32_t r = 0; r < d->rows[k]; ++r) {
        double v;
        std::memcpy(&v, mm_row(d, k, r) + 8 * c, 8);
        if (std::fabs(v) > m) m = std::fabs(v);
      }
      if (m == 0.0) {
        width[c] = -1;
      } else {
        // A largest value of 345.6 has log10 near 2.54 and gives 3 digits; values below 1 are
        // raised to one digit.
        width[c] = static_cast<int32_t>(std::trunc(std::log10(m + 1e-8))) + 1;
        if (width[c] < 1) width[c] = 1;
      }
    }
    // Indents the heading by 8 characters per further atom, the width of a link and a type name in
    // the rows below. Kinds without rows still get their heading.
    std::fprintf(f, "%-4s%*s{", info.name, 8 * (info.atoms - 1), "");
    // Integers are written before doubles although they lie behind them in the row; the reader
    // follows the heading, so only heading and values must agree.
    for (int32_t c = 0; c < ni; ++c) std::fprintf(f, " %-4s", info.integers[c]);
    for (int32_t c = 0; c < nd; ++c) std::fprintf(f, " %*s%-8s  ", width[c] < 1 ? 1 : width[c], "", info.doubles[c]);
    std::fprintf(f, "}\n");
    for (int32_t r = 0; r < d->rows[k]; ++r) {
      const char* row = mm_row(d, k, r);
      const int32_t* a = mm_row_atoms(d, k, r);
      for (int32_t i = 0; i < info.atoms; ++i) {
        if (i > 0) std::fprintf(f, " %2d", a[2 * i - 1]);
        std::fprintf(f, " %-4s", type_name(a[2 * i]));
      }
      for (int32_t c = 0; c < ni; ++c) {
        int32_t v;
        std::memcpy(&v, row + integer_offset(k) + 4 * c, 4);
        std::fprintf(f, "%3d  ", v);
      }
      for (int32_t c = 0; c < nd; ++c) {
        double v;
        std::memcpy(&v, row + 8 * c, 8);
        // The 10 extra places hold the point, eight decimals and a sign or space. Values read back
        // are therefore rounded to eight decimals.
        std::fprintf(f, " %*.8lf", width[c] < 1 ? 11 : width[c] + 10, v);
      }
      std::fprintf(f, "\n");
    }
  }
  std::fprintf(f, "$end\n");
}

}  // namespace kelvane
