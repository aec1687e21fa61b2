// The QM model parameter block: layout, construction, relocation, and the
// record image that moves it between the store and the nodes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using S = QmStorage;
// The position in this table is the keyword number: qm_keyword_find returns it, qm_keyword_info
// and the layout code index with it, and the block's pointer for keyword k sits at byte 8 k. The
// rows must therefore stay in the order of the kQm constants. The storage kind decides whether a
// pair table has s * s or s (s + 1) / 2 index entries, both when it is laid out and when it is
// looked up.
const QmKeywordInfo kKeywords[kQmKeywords] = {
    {"ea", S::kDirectElement}, {"fa", S::kElement}, {"f1a", S::kElement},
    {"f2a", S::kElement}, {"ce", S::kElement}, {"cf", S::kElement}, {"cu", S::kElement},
    {"ga", S::kElement}, {"g20a", S::kElement}, {"g22a", S::kElement},
    {"g10a", S::kElement}, {"g12a", S::kElement}, {"g11a", S::kElement},
    {"za", S::kElement}, {"z10a", S::kElement}, {"ha", S::kElement}, {"qa", S::kElement},
    {"q1a", S::kElement}, {"q2a", S::kElement}, {"aeb", S::kDirectElement},
    {"r0", S::kDirectElement}, {"afb", S::kElement}, {"af0b", S::kElement},
    {"af1b", S::kElement}, {"af2b", S::kElement}, {"aub", S::kElement},
    {"bub", S::kDirectElement}, {"au0b", S::kElement}, {"au1b", S::kElement},
    {"bu1b", S::kDirectElement}, {"au2b", S::kElement}, {"bu2b", S::kDirectElement},
    {"aeo", S::kElement}, {"beo", S::kDirectElement}, {"afo", S::kElement},
    {"aof", S::kElement}, {"agb", S::kElement}, {"ag0b", S::kElement},
    {"ag1b", S::kElement}, {"avb", S::kElement}, {"bvb", S::kDirectElement},
    {"ayb", S::kElement}, {"byb", S::kElement}, {"ag6", S::kElement},
    {"eb", S::kDirectPair}, {"fb", S::kUnorderedPair}, {"f1b", S::kOrderedPair},
    {"f2b", S::kUnorderedPair}, {"ub", S::kOrderedPair}, {"u1b", S::kOrderedPair},
    {"u2b", S::kOrderedPair}, {"eo", S::kOrderedPair}, {"es", S::kOrderedPair},
    {"fo", S::kOrderedPair}, {"fs", S::kOrderedPair}, {"fu", S::kOrderedPair},
    {"uo", S::kOrderedPair}, {"us", S::kOrderedPair}, {"so", S::kUnorderedPair},
    {"po", S::kUnorderedPair}, {"gb", S::kUnorderedPair}, {"g20b", S::kOrderedPair},
    {"g22b", S::kUnorderedPair}, {"g10b", S::kOrderedPair}, {"g12b", S::kOrderedPair},
    {"g11b", S::kUnorderedPair}, {"vb", S::kOrderedPair}, {"yb", S::kOrderedPair},
    {"wb", S::kUnorderedPair}, {"ec", S::kDirectTriple}, {"fc", S::kTriple},
    {"uc", S::kTriple}};

// Order of the per-element index arrays, and of one slot's values.
const int32_t kElementArrays[36] = {
    kQmFa, kQmF1a, kQmF2a, kQmCe, kQmCf, kQmCu, kQmGa, kQmG20a, kQmG22a, kQmG10a, kQmG12a,
    kQmG11a, kQmZa, kQmZ10a, kQmHa, kQmQa, kQmQ1a, kQmQ2a, kQmAfb, kQmAf0b, kQmAf1b, kQmAf2b,
    kQmAub, kQmAu0b, kQmAu1b, kQmAu2b, kQmAeo, kQmAfo, kQmAof, kQmAvb, kQmAyb, kQmByb, kQmAg6,
    kQmAgb, kQmAg0b, kQmAg1b};
// Holds the same 36 keywords as kElementArrays in another order. Here the order fixes where each
// table's values lie within one slot, there it fixes where the index arrays lie. Both feed the
// byte offsets of lay_out, so changing either moves the data of an already stored block. A keyword
// listed here but not there would be placed through an index offset that was not set.
const int32_t kElementValues[36] = {
    kQmFa, kQmF1a, kQmF2a, kQmCe, kQmCf, kQmCu, kQmAfb, kQmAf0b, kQmAf1b, kQmAf2b, kQmAub,
    kQmAu0b, kQmAu1b, kQmAu2b, kQmAeo, kQmAfo, kQmAof, kQmAvb, kQmAyb, kQmByb, kQmAg6, kQmAgb,
    kQmAg0b, kQmAg1b, kQmGa, kQmG20a, kQmG22a, kQmG10a, kQmG12a, kQmG11a, kQmZa, kQmZ10a,
    kQmHa, kQmQa, kQmQ1a, kQmQ2a};
// Order of the pair index arrays, and of the values within each pair. kQmEb is absent because its
// single entry per pair lies inline, without an index array.
const int32_t kPairArrays[24] = {kQmFb, kQmF1b, kQmF2b, kQmUb, kQmU1b, kQmU2b, kQmEo, kQmEs,
                                 kQmFo, kQmFs, kQmFu, kQmUo, kQmUs, kQmSo, kQmPo, kQmGb,
                                 kQmG20b, kQmG22b, kQmG10b, kQmG12b, kQmG11b, kQmVb, kQmYb,
                                 kQmWb};
// Keyword and number of doubles per slot, for the tables held without an index array.
// qm_element_values and qm_element_size repeat these widths in their own tests, so all three
// places have to agree.
const int32_t kDirectArrays[8][2] = {{kQmEa, 1}, {kQmAeb, 1}, {kQmR0, 1}, {kQmBub, 2},
                                     {kQmBu1b, 2}, {kQmBu2b, 2}, {kQmBeo, 2}, {kQmBvb, 2}};

// The head is a plain byte area addressed by offsets, so these four helpers copy through memcpy,
// which needs neither alignment nor a matching object type. Pointers are taken to be 8 bytes wide.
int32_t get_i32(const unsigned char* p, int64_t off) {
  int32_t v;
  std::memcpy(&v, p + off, 4);
  return v;
}
void put_i32(unsigned char* p, int64_t off, int32_t v) { std::memcpy(p + off, &v, 4); }
void put_ptr(unsigned char* p, int64_t off, const void* v) { std::memcpy(p + off, &v, 8); }
void* get_ptr(const unsigned char* p, int64_t off) {
  void* v;
  std::memcpy(&v, p + off, 8);
  return v;
}

constexpr int32_t kNone = -1;  // the entries follow no list
constexpr int32_t kEmpty = -2;  // an l-limit is negative: no entries

// A negative limit becomes kEmpty instead of being added to the base, where it would name a
// position of the preceding family.
int32_t one(int32_t base, int32_t a) { return a < 0 ? kEmpty : base + a; }
// Row a, column b of a 4 by 4 family: two(72, 1, 2) is 72 + 4 + 2 = 78. The formula is unique only
// for limits 0 to 3, which qm_build_parameter_block enforces.
int32_t two(int32_t base, int32_t a, int32_t b) { return a < 0 || b < 0 ? kEmpty : base + 4 * a + b; }

// l-limits of a slot, read from a head.
struct Limits {
  int32_t l1, l2, l3;
};
// The three limits are separate int32 arrays in the head, each indexed by slot.
Limits limits(const unsigned char* h, int32_t slot) {
  return {get_i32(h, qm_head::kL1 + 4 * slot), get_i32(h, qm_head::kL2 + 4 * slot),
          get_i32(h, qm_head::kL3 + 4 * slot)};
}
// Counts the shells 0 to l, so a limit of 2 gives 3 and a negative limit gives 0.
int32_t shells(int32_t l) { return l < 0 ? 0 : l + 1; }

// List position of an element table, kNone with the plain size in *plain.
int32_t element_position(int32_t kw, Limits e, int32_t* plain) {
  *plain = 0;
  // The first groups have no list and set *plain: one value per shell, or two where the count is
  // doubled. With l1 = 2, "fa" has 3 values and "afb" has 6. "f1a" needs the shell in both sets,
  // so l1 = 2 with l2 = -1 gives none. The later groups share lists: "qa" and "q2a" both use the
  // family at 88, one by l1 and the other by l2.
  switch (kw) {
    case kQmFa: case kQmAgb: case kQmAg0b: *plain = shells(e.l1); return kNone;
    case kQmF1a: *plain = shells(std::min(e.l1, e.l2)); return kNone;
    case kQmF2a: case kQmAg1b: *plain = shells(e.l2); return kNone;
    case kQmCe: case kQmCf: case kQmCu: *plain = shells(e.l3); return kNone;
    case kQmAfb: case kQmAf0b: case kQmAub: case kQmAu0b: case kQmAfo: case kQmAvb:
    case kQmAyb: case kQmByb: case kQmAg6: *plain = 2 * shells(e.l1); return kNone;
    case kQmAf1b: case kQmAf2b: case kQmAu1b: case kQmAu2b: *plain = 2 * shells(e.l2); return kNone;
    case kQmAeo: case kQmAof: *plain = 2 * shells(e.l3); return kNone;
    case kQmGa: case kQmZa: return one(0, e.l1);
    case kQmG22a: return one(0, e.l2);
    case kQmG20a: return two(4, e.l1, e.l2);
    case kQmG10a: case kQmZ10a: return two(20, e.l1, e.l2);
    case kQmG12a: return two(36, e.l1, e.l2);
    case kQmG11a: return two(52, e.l1, e.l2);
    case kQmHa: return one(68, e.l1);
    case kQmQa: return one(88, e.l1);
    case kQmQ1a: return two(92, e.l1, e.l2);
    case kQmQ2a: return one(88, e.l2);
  }
  // A keyword without a case gets no entries, since sized turns kEmpty into 0.
  return kEmpty;
}

// List position of a pair table for [A, B] (A the first element named).
int32_t pair_position(int32_t kw, Limits a, Limits b, int32_t* plain) {
  *plain = 0;
  // The argument order matters: in the two-centre families the limit of B usually picks the row
  // and that of A the column. For "fb" with l1 = 2 on A and l1 = 1 on B the position is 72 + 4 * 1
  // + 2 = 78; with the elements exchanged it is 72 + 4 * 2 + 1 = 81. Ordered keywords such as "ub"
  // depend on A alone, so [A, B] and [B, A] may differ in length.
  switch (kw) {
    case kQmEb: *plain = 1; return kNone;
    case kQmEo: case kQmEs: *plain = shells(a.l3); return kNone;
    case kQmFb: return two(72, b.l1, a.l1);
    case kQmF1b: return two(72, b.l1, a.l2);
    case kQmF2b: return two(72, b.l2, a.l2);
    case kQmUb: return one(88, a.l1);
    case kQmU1b: return two(92, a.l1, a.l2);
    case kQmU2b: return one(88, a.l2);
    case kQmFo: case kQmFs: case kQmUs: return two(72, b.l3, a.l1);
    case kQmFu: case kQmUo: return two(92, a.l3, a.l1);
    case kQmSo: case kQmPo: return two(72, b.l3, a.l3);
    case kQmGb: return two(112, b.l1, a.l1);
    case kQmG20b: return two(112, b.l1, a.l2);
    case kQmG22b: return two(112, b.l2, a.l2);
    case kQmG10b:
      // Three limits as base-4 digits above 128: b.l1 = 1, a.l1 = 2, a.l2 = 0 gives 128 + 16 + 8 =
      // 152. Decoding in index_lists.cpp splits the number the same way.
      return b.l1 < 0 || a.l1 < 0 || a.l2 < 0 ? kEmpty : 128 + 16 * b.l1 + 4 * a.l1 + a.l2;
    case kQmG12b:
      return b.l2 < 0 || a.l1 < 0 || a.l2 < 0 ? kEmpty : 128 + 16 * b.l2 + 4 * a.l1 + a.l2;
    case kQmG11b:
      // Four base-4 digits above 192. With all limits at 3 the result is 192 + 192 + 48 + 12 + 3 =
      // 447, the last position before the family at 448.
      return b.l1 < 0 || b.l2 < 0 || a.l1 < 0 || a.l2 < 0
                 ? kEmpty
                 : 192 + 64 * b.l1 + 16 * b.l2 + 4 * a.l1 + a.l2;
    case kQmVb: return one(108, a.l1);
    case kQmYb: return two(448, b.l1, a.l1);
    case kQmWb: return two(464, b.l1, a.l1);
  }
  return kEmpty;
}

int32_t triple_position(int32_t kw, Limits c, Limits a, Limits b, int32_t* plain) {
  *plain = 0;
  // "ec" has one entry per triple whatever the limits are. Of the other two, "fc" follows the
  // limits of A and B, and "uc" that of C only.
  if (kw == kQmEc) {
    *plain = 1;
    return kNone;
  }
  if (kw == kQmFc) return two(480, b.l1, a.l1);
  if (kw == kQmUc) return one(496, c.l1);
  return kEmpty;
}

// Turns the result of a position function into an entry count. For a listed table the count comes
// from the head, so the list counts must be in the head before any size is asked for or lay_out
// runs.
int32_t sized(const unsigned char* h, int32_t position, int32_t plain) {
  if (position == kNone) return plain;
  if (position == kEmpty) return 0;
  return get_i32(h, qm_head::kListCounts + 4 * position);
}

int32_t element_entries(const unsigned char* h, int32_t kw, int32_t slot) {
  int32_t plain;
  const int32_t p = element_position(kw, limits(h, slot), &plain);
  return sized(h, p, plain);
}
int32_t pair_entries(const unsigned char* h, int32_t kw, int32_t a, int32_t b) {
  int32_t plain;
  const int32_t p = pair_position(kw, limits(h, a), limits(h, b), &plain);
  return sized(h, p, plain);
}
int32_t triple_entries(const unsigned char* h, int32_t kw, int32_t c, int32_t a, int32_t b) {
  int32_t plain;
  const int32_t p = triple_position(kw, limits(h, c), limits(h, a), limits(h, b), &plain);
  return sized(h, p, plain);
}

// Walks the variable area; with a base address writes every pointer for it.
// Returns the end offset of the block.
int64_t lay_out(const unsigned char* h, unsigned char* base) {
  // The same walk serves for measuring (base null) and for writing pointers, so the two cannot
  // disagree about an offset. Slot count, largest limit, modes, l-limits and list counts must
  // already be in h. On relocation h and base are the same block, which works because only
  // pointers are written and none is read here.
  const int32_t s = get_i32(h, qm_head::kSlots);
  const int32_t lmax = get_i32(h, qm_head::kLmax);
  const int32_t f_mode = get_i32(h, qm_head::kFMode);
  const int32_t u_mode = get_i32(h, qm_head::kUMode);
  const int32_t e_mode = get_i32(h, qm_head::kEMode);
  // Number of pairs a <= b with the diagonal: 3 slots give 6.
  const int64_t P = static_cast<int64_t>(s) * (s + 1) / 2;
  int64_t at = kQmHeadBytes;
  auto slot_ptr = [&](int32_t kw, int64_t target) {
    if (base) put_ptr(base, 8 * kw, base + target);
  };
  // Clearing first discards addresses carried in a loaded image, and leaves the pointers of "ec",
  // "fc" and "uc" null when their mode is not 3. qm_triple_values relies on that null.
  if (base)
    for (int32_t k = 0; k < kQmKeywords; ++k) put_ptr(base, 8 * k, nullptr);
  // Index arrays.
  int64_t element_index[kQmKeywords], pair_index[kQmKeywords];
  // Reserves one pointer per slot for each keyword. The offsets are remembered because the
  // pointers are filled in further down, once the positions of the values are known.
  for (int32_t kw : kElementArrays) {
    element_index[kw] = at;
    slot_ptr(kw, at);
    at += 8 * static_cast<int64_t>(s);
  }
  for (int32_t kw : kPairArrays) {
    pair_index[kw] = at;
    slot_ptr(kw, at);
    // An ordered table needs s * s pointers, an unordered one only P: for 3 slots, 9 against 6.
    at += 8 * (kKeywords[kw].storage == S::kOrderedPair ? static_cast<int64_t>(s) * s : P);
  }
  int64_t fc_index = -1, uc_index = -1;
  // The three-centre index arrays exist only in mode 3. Otherwise they take no room, and the
  // offset stays -1 and is not used.
  if (f_mode == 3) {
    fc_index = at;
    slot_ptr(kQmFc, at);
    at += 8 * s * P;
  }
  if (u_mode == 3) {
    uc_index = at;
    slot_ptr(kQmUc, at);
    at += 8 * s * P;
  }
  for (const auto& d : kDirectArrays) {
    slot_ptr(d[0], at);
    at += 8 * static_cast<int64_t>(d[1]) * s;
  }
  // Per-slot values.
  for (int32_t slot = 0; slot < s; ++slot)
    for (int32_t kw : kElementValues) {
      // The pointer is written even when the table has no entries for this slot, in which case the
      // next table starts at the same address. A non-null pointer thus does not show that there
      // are values; qm_element_size does.
      if (base) put_ptr(base, element_index[kw] + 8 * slot, base + at);
      at += 8 * static_cast<int64_t>(element_entries(h, kw, slot));
    }
  slot_ptr(kQmEb, at);
  at += static_cast<int64_t>(sizeof(QmPairFunction)) * P;
  // Pair values.
  for (int32_t b = 0; b < s; ++b)
    for (int32_t a = 0; a <= b; ++a)
      for (int32_t kw : kPairArrays) {
        // An ordered keyword places [A, B] and then [B, A], each with its own length, while the
        // diagonal pair is placed once. For 3 slots the ordered indices of (1, 2) and (2, 1) are 1
        // + 3 * 2 = 7 and 2 + 3 * 1 = 5; the unordered index of (1, 2) is 1 + 2 * 3 / 2 = 4.
        // qm_pair_values must use the same formulas.
        const bool ordered = kKeywords[kw].storage == S::kOrderedPair;
        auto place = [&](int32_t x, int32_t y) {
          const int64_t index = ordered ? x + static_cast<int64_t>(s) * y
                                        : x + static_cast<int64_t>(y) * (y + 1) / 2;
          if (base) put_ptr(base, pair_index[kw] + 8 * index, base + at);
          at += static_cast<int64_t>(sizeof(QmPairFunction)) * pair_entries(h, kw, x, y);
        };
        place(a, b);
        if (ordered && a != b) place(b, a);
      }
  if (e_mode == 3) {
    slot_ptr(kQmEc, at);
    at += static_cast<int64_t>(sizeof(QmThreeCentreEntry)) * s * P;
  }
  if (f_mode == 3 || u_mode == 3)
    for (int32_t b = 0; b < s; ++b)
      for (int32_t a = 0; a <= b; ++a)
        for (int32_t c = 0; c < s; ++c) {
          // C runs fastest, then A, then B. For 3 slots, c = 2, a = 1, b = 2 gives 2 + 3 * (1 + 3)
          // = 14, and the last triple gives 2 + 3 * (2 + 3) = 17, one below s * P = 18. In the
          // value area the "fc" and "uc" entries of a triple lie next to each other when both
          // modes are 3.
          const int64_t index = c + static_cast<int64_t>(s) * (a + static_cast<int64_t>(b) * (b + 1) / 2);
          if (f_mode == 3) {
            if (base) put_ptr(base, fc_index + 8 * index, base + at);
            at += static_cast<int64_t>(sizeof(QmThreeCentreEntry)) * triple_entries(h, kQmFc, c, a, b);
          }
          if (u_mode == 3) {
            if (base) put_ptr(base, uc_index + 8 * index, base + at);
            at += static_cast<int64_t>(sizeof(QmThreeCentreEntry)) * triple_entries(h, kQmUc, c, a, b);
          }
        }
  // Index lists.
  auto list = [&](int32_t position) {
    // An empty list takes no room and has a null pointer. A tuple field is one byte, so after a
    // list the offset need not be a multiple of 8; the pointer and double tables all come earlier.
    const int32_t n = get_i32(h, qm_head::kListCounts + 4 * position);
    if (n == 0) {
      if (base) put_ptr(base, qm_head::kListPointers + 8 * position, nullptr);
      return;
    }
    if (base) put_ptr(base, qm_head::kListPointers + 8 * position, base + at);
    at += static_cast<int64_t>(n) * qm_list_width(position);
  };
  // Only lists whose arguments are all within lmax are visited, the same condition under which the
  // builder gives a list a nonzero count. With lmax = -1 no loop runs. The families are
  // interleaved, so the order in memory is not the order of the position numbers.
  const int32_t n = lmax;
  for (int32_t a = 0; a <= n; ++a) {
    list(a);
    for (int32_t b = 0; b <= n; ++b) {
      list(4 + 4 * a + b);
      list(20 + 4 * a + b);
      list(36 + 4 * a + b);
      list(52 + 4 * a + b);
    }
    list(68 + a);
  }
  for (int32_t a = 0; a <= n; ++a) {
    for (int32_t b = 0; b <= n; ++b) {
      list(72 + 4 * a + b);
      list(92 + 4 * a + b);
    }
    list(88 + a);
  }
  for (int32_t a = 0; a <= n; ++a) {
    for (int32_t b = 0; b <= n; ++b) {
      list(112 + 4 * a + b);
      list(448 + 4 * a + b);
      list(464 + 4 * a + b);
    }
    list(108 + a);
  }
  for (int32_t a = 0; a <= n; ++a)
    for (int32_t b = 0; b <= n; ++b)
      for (int32_t c = 0; c <= n; ++c) list(128 + 16 * a + 4 * b + c);
  for (int32_t a = 0; a <= n; ++a)
    for (int32_t b = 0; b <= n; ++b)
      for (int32_t c = 0; c <= n; ++c)
        for (int32_t d = 0; d <= n; ++d) list(192 + 64 * a + 16 * b + 4 * c + d);
  for (int32_t a = 0; a <= n; ++a) {
    for (int32_t b = 0; b <= n; ++b) list(480 + 4 * a + b);
    list(496 + a);
  }
  return at;
}

const unsigned char* bytes(const QmData* b) { return reinterpret_cast<const unsigned char*>(b); }
unsigned char* bytes(QmData* b) { return reinterpret_cast<unsigned char*>(b); }

}  // namespace

const QmKeywordInfo& qm_keyword_info(int32_t keyword) { return kKeywords[keyword]; }

// For a keyword with a list this equals qm_list_width of its positions: 9 for "ha", 4 for "fc". A
// new listed keyword has to agree in both functions, as the default here is 7.
int32_t qm_keyword_tuple_length(int32_t kw) {
  switch (kw) {
    case kQmHa: return 9;
    case kQmQa: case kQmQ1a: case kQmQ2a: return 3;
    case kQmGa: case kQmZa: case kQmG20a: case kQmG22a: case kQmG10a: case kQmZ10a: case kQmG12a:
    case kQmG11a: return 5;
    case kQmFb: case kQmF1b: case kQmF2b: case kQmSo: case kQmPo: case kQmFo: case kQmFs:
    case kQmFu: case kQmUo: case kQmUb: case kQmU1b: case kQmU2b: case kQmUs: return 3;
    case kQmEo: case kQmEs: return 1;
    case kQmEb: case kQmEc: return 0;
    case kQmFc: case kQmUc: return 4;
  }
  return 7;
}

// The comparison is exact, including case, and an unknown name gives -1.
int32_t qm_keyword_find(const char* name) {
  for (int32_t k = 0; k < kQmKeywords; ++k)
    if (std::strcmp(kKeywords[k].name, name) == 0) return k;
  return -1;
}

// The size depends on the list counts and l-limits, so the head is first completed in a temporary
// buffer, measured with lay_out, and only then copied into a block of the right size. An element
// belongs to the set when its l1 is not negative; l2 and l3 alone do not bring it in. The caller
// owns the result and gives it back with mem_release.
QmData* qm_build_parameter_block(const int32_t* l1, const int32_t* l2, const int32_t* l3,
                                 const int32_t (*occupations)[4], const QmModelHeader* header) {
  std::vector<unsigned char> h(kQmHeadBytes, 0);
  int32_t s = 0, lmax = -1;
  for (int32_t z = 0; z <= kQmMaxZ; ++z)
    if (l1[z] >= 0) {
      ++s;
      lmax = std::max({lmax, l1[z], l2[z], l3[z]});
    }
  // List positions leave four values per limit. A limit of 4 would run into the next row: two(4,
  // 0, 4) and two(4, 1, 0) are both 8.
  if (lmax > 3) {
    std::printf("\n QM parameters: an l-limit above 3 (largest %d) is not supported\n", lmax);
    run_fatal_stop();
  }
  if (s > kQmMaxSlots) {
    std::printf("\n QM parameters: at most %d elements per parameter set, this one names %d\n",
                kQmMaxSlots, s);
    run_fatal_stop();
  }
  std::memcpy(h.data() + qm_head::kModelHeader, header, sizeof(QmModelHeader));
  put_i32(h.data(), qm_head::kLmax, lmax);
  put_i32(h.data(), qm_head::kSlots, s);
  int32_t slot = 0;
  // Slots are numbered by rising z: with only z = 1 and z = 8 present they get slots 0 and 1.
  // Absent elements are marked -1, because the zero of the cleared head would mean slot 0.
  for (int32_t z = 0; z <= kQmMaxZ; ++z) {
    if (l1[z] < 0) {
      put_i32(h.data(), qm_head::kSlotOfZ + 4 * z, -1);
      continue;
    }
    put_i32(h.data(), qm_head::kSlotOfZ + 4 * z, slot);
    put_i32(h.data(), qm_head::kL1 + 4 * slot, l1[z]);
    put_i32(h.data(), qm_head::kL2 + 4 * slot, l2[z]);
    put_i32(h.data(), qm_head::kL3 + 4 * slot, l3[z]);
    // Each slot has room for four occupations; those above l1 stay zero.
    for (int32_t l = 0; l <= l1[z]; ++l)
      put_i32(h.data(), qm_head::kOccupations + 16 * slot + 4 * l, occupations[z][l]);
    ++slot;
  }
  // Called without a buffer, qm_list_generate only counts. This has to precede lay_out, which
  // takes table sizes and list lengths from these counts. With lmax = 1, for example, position 78
  // (arguments 1 and 2) gets 0.
  for (int32_t p = 0; p < kQmLists; ++p)
    put_i32(h.data(), qm_head::kListCounts + 4 * p,
            lmax >= 0 && qm_list_max_argument(p) <= lmax ? qm_list_generate(nullptr, p) : 0);
  const int64_t total = lay_out(h.data(), nullptr);
  // The total goes into the head before the head is copied, since qm_store_parameters later reads
  // it from the block to know how many bytes to write.
  put_i32(h.data(), qm_head::kTotal, static_cast<int32_t>(total));
  unsigned char* block = static_cast<unsigned char*>(mem_hook(nullptr, total, 1));
  // All parameter values start at zero, and the pointers of lists that lay_out does not visit
  // start as null.
  std::memset(block, 0, static_cast<size_t>(total));
  std::memcpy(block, h.data(), kQmHeadBytes);
  QmData* data = reinterpret_cast<QmData*>(block);
  // The list pointers must be set before the tuples are generated, because the loop below writes
  // through them.
  qm_relocate_block(data);
  for (int32_t p = 0; p < kQmLists; ++p)
    if (get_i32(block, qm_head::kListCounts + 4 * p) > 0)
      qm_list_generate(static_cast<int8_t*>(get_ptr(block, qm_head::kListPointers + 8 * p)), p);
  return data;
}

// Rewrites every pointer from the sizes in the head and leaves the values alone, so it may be
// repeated. It is needed whenever the block's bytes have come to a new address. The result is the
// address just past the block.
unsigned char* qm_relocate_block(QmData* block) {
  return bytes(block) + lay_out(bytes(block), bytes(block));
}

// The record is the 4-byte total followed by the raw block, hence total + 4 bytes. The pointers in
// the image hold addresses of the writing process and mean nothing until the loader replaces them.
void qm_store_parameters(const QmData* block, const char* record) {
  if (!run_state.master) return;
  const int32_t total = qm_head_int(block, qm_head::kTotal);
  rec_allocate(record, static_cast<int64_t>(total) + 4);
  rec_write(record, 0, &total, 4);
  rec_write(record, -1, block, total);
}

// All processes have to take part: the master reads the size and passes it on, each process
// allocates, and then the bytes follow. Each one relocates its own copy, since the blocks lie at
// different addresses.
QmData* qm_load_parameters(const char* record) {
  int32_t total = 0;
  if (run_state.master) rec_read(record, 0, &total, 4);
  msg_transfer(&total, 1, 1, 0, 'b');
  unsigned char* block = static_cast<unsigned char*>(mem_hook(nullptr, total, 1));
  if (run_state.master) rec_read(record, -1, block, total);
  msg_transfer(block, total, 0, 0, 'b');
  QmData* data = reinterpret_cast<QmData*>(block);
  qm_relocate_block(data);
  return data;
}

int32_t qm_head_int(const QmData* block, int32_t offset) { return get_i32(bytes(block), offset); }
void qm_set_head_int(QmData* block, int32_t offset, int32_t value) {
  put_i32(bytes(block), offset, value);
}
int32_t qm_slot_count(const QmData* block) { return qm_head_int(block, qm_head::kSlots); }
// An atomic number out of range gives the same -1 as an element not in the set, so callers need a
// single test.
int32_t qm_slot_of(const QmData* block, int32_t z) {
  if (z < 0 || z > kQmMaxZ) return -1;
  return qm_head_int(block, qm_head::kSlotOfZ + 4 * z);
}
// Any set other than 1 or 2 selects l3.
int32_t qm_slot_l(const QmData* block, int32_t set, int32_t slot) {
  const int32_t base = set == 1 ? qm_head::kL1 : set == 2 ? qm_head::kL2 : qm_head::kL3;
  return qm_head_int(block, base + 4 * slot);
}
int32_t qm_list_count(const QmData* block, int32_t position) {
  return qm_head_int(block, qm_head::kListCounts + 4 * position);
}
const int8_t* qm_list_tuples(const QmData* block, int32_t position) {
  return static_cast<const int8_t*>(get_ptr(bytes(block), qm_head::kListPointers + 8 * position));
}
// A negative position is accepted, so the -1 of qm_element_list, qm_pair_list or qm_triple_list
// can be passed straight in. The tuple must have qm_list_width fields. The result is also the
// entry number in a table that follows this list.
int32_t qm_list_find(const QmData* block, int32_t position, const int8_t* tuple) {
  if (position < 0) return -1;
  const int32_t n = qm_list_count(block, position), w = qm_list_width(position);
  const int8_t* t = qm_list_tuples(block, position);
  for (int32_t i = 0; i < n; ++i)
    if (std::memcmp(t + static_cast<int64_t>(i) * w, tuple, static_cast<size_t>(w)) == 0) return i;
  return -1;
}

double* qm_f0(QmData* block) { return reinterpret_cast<double*>(bytes(block) + qm_head::kF0); }

double* qm_element_values(QmData* block, int32_t keyword, int32_t slot) {
  unsigned char* p = bytes(block);
  void* table = get_ptr(p, 8 * keyword);
  // A direct table holds the doubles themselves: with two per slot, slot 3 starts at double 6.
  // Other tables hold one pointer per slot, fetched below.
  if (kKeywords[keyword].storage == S::kDirectElement) {
    const int32_t per = (keyword == kQmEa || keyword == kQmAeb || keyword == kQmR0) ? 1 : 2;
    return static_cast<double*>(table) + static_cast<int64_t>(per) * slot;
  }
  void* entry;
  std::memcpy(&entry, static_cast<unsigned char*>(table) + 8 * slot, 8);
  return static_cast<double*>(entry);
}

// Except for ordered keywords, a <= b is required and not tested: (2, 1) would give 2 + 1 = 3,
// which is the entry of (0, 2).
QmPairFunction* qm_pair_values(QmData* block, int32_t keyword, int32_t a, int32_t b) {
  unsigned char* p = bytes(block);
  void* table = get_ptr(p, 8 * keyword);
  const int64_t s = qm_slot_count(block);
  if (keyword == kQmEb)
    return static_cast<QmPairFunction*>(table) + a + static_cast<int64_t>(b) * (b + 1) / 2;
  const int64_t index = kKeywords[keyword].storage == S::kOrderedPair
                            ? a + s * b
                            : a + static_cast<int64_t>(b) * (b + 1) / 2;
  void* entry;
  std::memcpy(&entry, static_cast<unsigned char*>(table) + 8 * index, 8);
  return static_cast<QmPairFunction*>(entry);
}

// Null means that the table was not laid out, its mode not being 3. The caller must pass a <= b.
QmThreeCentreEntry* qm_triple_values(QmData* block, int32_t keyword, int32_t c, int32_t a,
                                     int32_t b) {
  unsigned char* p = bytes(block);
  void* table = get_ptr(p, 8 * keyword);
  if (!table) return nullptr;
  const int64_t s = qm_slot_count(block);
  const int64_t index = c + s * (a + static_cast<int64_t>(b) * (b + 1) / 2);
  if (keyword == kQmEc) return static_cast<QmThreeCentreEntry*>(table) + index;
  void* entry;
  std::memcpy(&entry, static_cast<unsigned char*>(table) + 8 * index, 8);
  return static_cast<QmThreeCentreEntry*>(entry);
}

int32_t qm_element_size(const QmData* block, int32_t keyword, int32_t slot) {
  // Direct tables have no case in element_position and would come out with size 0, so they are
  // answered first.
  if (kKeywords[keyword].storage == S::kDirectElement)
    return (keyword == kQmEa || keyword == kQmAeb || keyword == kQmR0) ? 1 : 2;
  return element_entries(bytes(block), keyword, slot);
}
int32_t qm_pair_size(const QmData* block, int32_t keyword, int32_t a, int32_t b) {
  return pair_entries(bytes(block), keyword, a, b);
}
// The size follows from the limits alone and ignores the modes: "ec" gives 1 even when its table
// is absent. Check qm_triple_values for null before using it.
int32_t qm_triple_size(const QmData* block, int32_t keyword, int32_t c, int32_t a, int32_t b) {
  return triple_entries(bytes(block), keyword, c, a, b);
}
int32_t qm_element_list(const QmData* block, int32_t keyword, int32_t slot) {
  int32_t plain;
  const int32_t p = element_position(keyword, limits(bytes(block), slot), &plain);
  // Both "follows no list" and "no entries" become -1 here; qm_element_size tells them apart.
  return p >= 0 ? p : -1;
}
int32_t qm_pair_list(const QmData* block, int32_t keyword, int32_t a, int32_t b) {
  int32_t plain;
  const int32_t p =
      pair_position(keyword, limits(bytes(block), a), limits(bytes(block), b), &plain);
  return p >= 0 ? p : -1;
}
int32_t qm_triple_list(const QmData* block, int32_t keyword, int32_t c, int32_t a, int32_t b) {
  int32_t plain;
  const int32_t p = triple_position(keyword, limits(bytes(block), c), limits(bytes(block), a),
                                    limits(bytes(block), b), &plain);
  return p >= 0 ? p : -1;
}

}  // namespace kelvane
