// Writer of a QM parameter block as a "$qmdata" group that the reader takes
// back: the header, element rows, then every keyword family in a fixed order.
#include <cstdio>
#include <initializer_list>

#include "qmmodel/params/qm_params.h"

namespace kelvane {
namespace {

// An entry of a (c, a), value or pair table is absent when its deciding value
// is zero (or, for pair functions and three-centre entries, not positive);
// NaN never counts as absent.
bool absent_value(double v) { return v == 0.0; }
// Written as z <= 0 and not as !(z > 0), because the comparison is false for NaN and such an entry
// must still be printed.
bool absent_pair(const QmPairFunction& p) { return p.z <= 0.0; }
// The sum decides, not the single values: (-1, 2, 0) adds up to 1 and is kept, while (1, -1, 0)
// adds up to 0 and is absent.
bool absent_triple(const QmThreeCentreEntry& e) { return e.w[0] + e.w[1] + e.w[2] <= 0.0; }

int32_t limit(const QmData* b, int32_t set, int32_t slot) { return qm_slot_l(b, set, slot); }

}  // namespace

// An atomic number without a slot prints nothing, so the caller can run through the whole range
// and gets the rows in ascending order.
void qm_write_element_row(const QmData* b, int32_t z) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const int32_t l1 = limit(b, 1, slot);
  std::printf("n %2d  %d %d ", z, l1, limit(b, 2, slot));
  // The third limit appears only with this flag, because the reader expects the field only then
  // and would otherwise take it for an occupation.
  if (qm_head_int(b, qm_head::kThirdSet)) std::printf(" %d ", limit(b, 3, slot));
  // Occupations take 4 bytes each and 16 bytes per slot, room for l = 0 to 3; slot 1 with l = 1
  // lies at offset 20. A first limit of -1 prints none.
  for (int32_t l = 0; l <= l1; ++l)
    std::printf(" %d", qm_head_int(b, qm_head::kOccupations + 16 * slot + 4 * l));
  std::printf("\n");
}

// With skip false a zero is printed as well, which is how the caller forces a row for every
// element.
void qm_write_element_value_row(QmData* b, int32_t kw, int32_t z, bool skip) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const double v = qm_element_values(b, kw, slot)[0];
  if (skip && absent_value(v)) return;
  std::printf("%s %2d %10.7lf\n", qm_keyword_info(kw).name, z, v);
}

// The deciding value is stored first but printed last: a row "bub 6 3 0" has v[1] = 3 and v[0] = 0
// and is therefore skipped as absent despite the 3.
void qm_write_element_ca_row(QmData* b, int32_t kw, int32_t z, bool skip) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const double* v = qm_element_values(b, kw, slot);
  if (skip && absent_value(v[0])) return;
  std::printf("%s %2d %10.7lf %10.7lf\n", qm_keyword_info(kw).name, z, v[1], v[0]);
}

// Shells 0 .. the table's size (the minimum of the selecting l-limits).
void qm_write_l_value_rows(QmData* b, int32_t kw, int32_t z, bool skip) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const double* v = qm_element_values(b, kw, slot);
  // A size of 0 prints no rows, so shells the element lacks in this table never reach the output,
  // where the reader would refuse them.
  const int32_t n = qm_element_size(b, kw, slot);
  for (int32_t l = 0; l < n; ++l)
    if (!(skip && absent_value(v[l])))
      std::printf("%s %2d %d %10.7lf\n", qm_keyword_info(kw).name, z, l, v[l]);
}

void qm_write_l_ca_rows(QmData* b, int32_t kw, int32_t z, bool skip) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const double* v = qm_element_values(b, kw, slot);
  // Two doubles belong to each shell, so a size of 4 means shells 0 and 1. For shell 1, v[2]
  // decides and v[3] is printed first.
  const int32_t n = qm_element_size(b, kw, slot) / 2;
  for (int32_t l = 0; l < n; ++l)
    if (!(skip && absent_value(v[2 * l])))
      std::printf("%s %2d %d %10.7lf %10.7lf\n", qm_keyword_info(kw).name, z, l, v[2 * l + 1],
                  v[2 * l]);
}

// One-centre coupling rows of 5, 9 or 3 index numbers.
void qm_write_onecentre_rows(QmData* b, int32_t kw, int32_t z, bool skip) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) return;
  const int32_t list = qm_element_list(b, kw, slot);
  // A negative list number means this slot has no entries for the keyword.
  if (list < 0) return;
  const int32_t w = qm_list_width(list), n = qm_list_count(b, list);
  const int8_t* t = qm_list_tuples(b, list);
  const double* v = qm_element_values(b, kw, slot);
  const char* key = qm_keyword_info(kw).name;
  // The tuple pointer advances in the loop header, so both continue statements below keep t in
  // step with v[i].
  for (int32_t i = 0; i < n; ++i, t += w) {
    // Applies in print-all mode too, since this test does not depend on skip.
    if (w == 3 && t[2] == 0) continue;  // coupling order 0 is fixed at 1
    if (skip && absent_value(v[i])) continue;
    if (w == 5)
      std::printf("%s %2d  %d %d %d %d  %d %10.7lf\n", key, z, t[0], t[1], t[2], t[3], t[4], v[i]);
    else if (w == 9)
      std::printf("%s %2d  %d %d %d %d %d %d  %d %d %d %10.7lf\n", key, z, t[0], t[1], t[2], t[3],
                  t[4], t[5], t[6], t[7], t[8], v[i]);
    else
      std::printf("%s %2d  %d %d %d %10.7lf\n", key, z, t[0], t[1], t[2], v[i]);
  }
}

// Finishes a row whose key, atomic numbers and indices the caller has already printed, including
// the newline. Form 1 with mean 2 gives " b**" and five values.
void qm_write_pair_function_tail(const QmPairFunction& p) {
  std::printf(" %s%s%s", p.form ? "b" : "a", p.mean ? "*" : "", p.mean == 2 ? "*" : "");
  std::printf(" %10.7lf %10.7lf %10.7lf %9.7lf", p.c1, p.c2, p.c3, p.z);
  // Only form "b" has the fifth value; the reader uses the letter to know how many to take.
  if (p.form) std::printf(" %9.7lf", p.r0);
  std::printf("\n");
}

// The pair-function rows of keyword kw for [z1, z2] (z1 written first).
void qm_write_pair_rows(QmData* b, int32_t kw, int32_t z1, int32_t z2, bool skip) {
  // The slots are looked up in the order written, so for an ordered keyword swapping z1 and z2
  // selects a different table.
  const int32_t a = qm_slot_of(b, z1), c = qm_slot_of(b, z2);
  if (a < 0 || c < 0) return;
  const QmPairFunction* p = qm_pair_values(b, kw, a, c);
  const char* key = qm_keyword_info(kw).name;
  // These keywords number their entries directly by l and have no tuple list, so they must be
  // handled before the list lookup below.
  if (kw == kQmEb || kw == kQmEo || kw == kQmEs) {
    const int32_t n = qm_pair_size(b, kw, a, c);
    for (int32_t l = 0; l < n; ++l) {
      if (skip && absent_pair(p[l])) continue;
      // An "eb" row has no index field; the marker or first value follows the two atomic numbers.
      if (kw == kQmEb)
        std::printf("%s %2d %2d", key, z1, z2);
      else
        std::printf("%s %2d %2d  %d", key, z1, z2, l);
      qm_write_pair_function_tail(p[l]);
    }
    return;
  }
  const int32_t list = qm_pair_list(b, kw, a, c);
  if (list < 0) return;
  const int32_t w = qm_list_width(list), n = qm_list_count(b, list);
  const int8_t* t = qm_list_tuples(b, list);
  // As in the one-centre rows, t moves on in the loop header so that skipped entries do not shift
  // the indices of later ones.
  for (int32_t i = 0; i < n; ++i, t += w) {
    if (skip && absent_pair(p[i])) continue;
    if (w == 3)
      std::printf("%s %2d %2d  %d %d %d", key, z1, z2, t[0], t[1], t[2]);
    else
      std::printf("%s %2d %2d  %d %d %d %d  %d %d  %d", key, z1, z2, t[0], t[1], t[2], t[3], t[4],
                  t[5], t[6]);
    qm_write_pair_function_tail(p[i]);
  }
}

// Every kind prints its values from w[6] onward first and those from w[0] onward last, the order
// in which the reader fills them back in. The letter fixes how many values follow, so both sides
// must change together.
void qm_write_three_centre_tail(const QmThreeCentreEntry& e) {
  const double* w = e.w;
  // Kinds 0 to 3 map to a, b, B and c; any other kind is written as "o" and takes the default
  // layout.
  const char letter = e.kind == 0 ? 'a' : e.kind == 1 ? 'b' : e.kind == 2 ? 'B' : e.kind == 3 ? 'c' : 'o';
  std::printf(" %c", letter);
  switch (letter) {
    case 'c':
      for (int32_t i = 6; i <= 32; ++i) std::printf(" %11.7lf", w[i]);
      std::printf(" %9.7lf %9.7lf %9.7lf\n", w[0], w[1], w[2]);
      break;
    case 'B':
      // Six groups of five cover w[6] to w[35]; the last group, g = 5, starts at w[31].
      for (int32_t g = 0; g < 6; ++g)
        std::printf("  %11.7lf %11.7lf %11.7lf %11.7lf %11.7lf", w[6 + 5 * g], w[7 + 5 * g],
                    w[8 + 5 * g], w[9 + 5 * g], w[10 + 5 * g]);
      std::printf("  %9.7lf %9.7lf %9.7lf  %9.7lf %9.7lf %9.7lf\n", w[0], w[1], w[2], w[3], w[4], w[5]);
      break;
    case 'a':
      std::printf(" %11.7lf %11.7lf %11.7lf", w[6], w[7], w[8]);
      // Kind "a" leaves out w[2] and w[5], so its rows have 3 + 4 = 7 values.
      std::printf(" %9.7lf %9.7lf %9.7lf %9.7lf\n", w[0], w[1], w[3], w[4]);
      break;
    default:
      // Kinds "b" and "o" end with their option on every three-centre row, so
      // the reader takes it back for "ec" rows as well.
      std::printf("  %11.7lf %11.7lf %11.7lf %11.7lf %11.7lf", w[6], w[7], w[8], w[9], w[10]);
      std::printf("  %9.7lf %9.7lf %9.7lf  %9.7lf %9.7lf %9.7lf %d\n", w[0], w[1], w[2], w[3], w[4],
                  w[5], e.option);
      break;
  }
}

// Prints to stdout in an order the reader depends on: the model line, then all element rows, then
// parameters, because an "n" row after the first parameter row stops the reader.
void qm_write_parameter_file(QmData* b, const char* header) {
  const bool skip = qm_head_int(b, qm_head::kPrintAll) == 0;
  std::printf("%s\n", header);
  std::printf("m %d", qm_head_int(b, qm_head::kModel));
  if (qm_head_int(b, qm_head::kKFlag)) std::printf(" K");
  const int32_t e = qm_head_int(b, qm_head::kEMode), f = qm_head_int(b, qm_head::kFMode),
                u = qm_head_int(b, qm_head::kUMode);
  // Each of the three modes always yields one word, with "0" for off, because the model line must
  // have exactly three. For the first two, 3, 2 and 1 map to the c, s and o words.
  std::printf(" %s %s %s\n", e == 3 ? "ec" : e == 2 ? "es" : e ? "eo" : "0",
              f == 3 ? "fc" : f == 2 ? "fs" : f ? "fo" : "0", u == 3 ? "uc" : u ? "uo" : "0");
  for (int32_t z = 0; z <= kQmMaxZ; ++z) qm_write_element_row(b, z);
  // Keeps the print-all setting through a reread; without it the next writing would drop the
  // absent entries again.
  if (!skip) std::printf("p\n");

  // Calls row for the elements present, in ascending order. Several keywords written in one call
  // are therefore grouped by element, not by keyword.
  auto per_element = [&](auto&& row) {
    for (int32_t z = 0; z <= kQmMaxZ; ++z)
      if (qm_slot_of(b, z) >= 0) row(z);
  };
  auto values = [&](std::initializer_list<int32_t> kws, bool skipping) {
    per_element([&](int32_t z) {
      for (int32_t kw : kws) qm_write_l_value_rows(b, kw, z, skipping);
    });
  };
  // Writes (c, a) rows per shell; pairs of atoms are handled by pair_pass further down.
  auto pairs = [&](std::initializer_list<int32_t> kws) {
    per_element([&](int32_t z) {
      for (int32_t kw : kws) qm_write_l_ca_rows(b, kw, z, skip);
    });
  };
  // Passing false writes this row for every element, even when the value is zero; "fa", "f2a" and
  // "r0" below do the same.
  per_element([&](int32_t z) { qm_write_element_value_row(b, kQmEa, z, false); });
  per_element([&](int32_t z) {
    qm_write_l_value_rows(b, kQmFa, z, false);
    qm_write_l_value_rows(b, kQmF2a, z, false);
    qm_write_l_value_rows(b, kQmF1a, z, skip);
  });
  // This value belongs to the whole set and has no atomic number, so it is tested here directly,
  // independent of the print-all flag.
  if (*qm_f0(b) != 0.0) std::printf("f0 %10.7lf\n", *qm_f0(b));
  per_element([&](int32_t z) { qm_write_element_value_row(b, kQmR0, z, false); });
  values({kQmCf, kQmCu, kQmCe}, skip);
  per_element([&](int32_t z) { qm_write_element_value_row(b, kQmAeb, z, skip); });
  per_element([&](int32_t z) {
    qm_write_element_ca_row(b, kQmBub, z, skip);
    qm_write_l_ca_rows(b, kQmAub, z, skip);
  });
  pairs({kQmAfb});
  per_element([&](int32_t z) {
    qm_write_element_ca_row(b, kQmBu1b, z, skip);
    qm_write_l_ca_rows(b, kQmAu0b, z, skip);
    qm_write_l_ca_rows(b, kQmAu1b, z, skip);
  });
  per_element([&](int32_t z) {
    qm_write_element_ca_row(b, kQmBu2b, z, skip);
    qm_write_l_ca_rows(b, kQmAu2b, z, skip);
  });
  pairs({kQmAf0b, kQmAf1b});
  per_element([&](int32_t z) {
    qm_write_element_ca_row(b, kQmBeo, z, skip);
    qm_write_l_ca_rows(b, kQmAeo, z, skip);
  });
  pairs({kQmAfo, kQmAof});
  values({kQmAgb, kQmAg0b, kQmAg1b}, skip);
  per_element([&](int32_t z) {
    qm_write_l_ca_rows(b, kQmAvb, z, skip);
    qm_write_element_ca_row(b, kQmBvb, z, skip);
  });
  pairs({kQmAyb, kQmByb});
  pairs({kQmAg6});
  // Each inner list is one family: all its rows for one element come before the next element, and
  // a family is finished before the next begins.
  for (auto kws : {std::initializer_list<int32_t>{kQmGa, kQmG20a, kQmG22a, kQmG10a, kQmG12a, kQmG11a},
                   std::initializer_list<int32_t>{kQmZa, kQmZ10a},
                   std::initializer_list<int32_t>{kQmHa},
                   std::initializer_list<int32_t>{kQmQa, kQmQ1a, kQmQ2a}})
    per_element([&](int32_t z) {
      for (int32_t kw : kws) qm_write_onecentre_rows(b, kw, z, skip);
    });

  // Pair passes: ordered keywords both ways round, symmetric ones once.
  auto pair_pass = [&](std::initializer_list<int32_t> kws) {
    for (int32_t z2 = 0; z2 <= kQmMaxZ; ++z2)
      for (int32_t z1 = 0; z1 <= z2; ++z1) {
        if (qm_slot_of(b, z1) < 0 || qm_slot_of(b, z2) < 0) continue;
        for (int32_t kw : kws) {
          qm_write_pair_rows(b, kw, z1, z2, skip);
          // An ordered keyword has separate entries for (1, 6) and (6, 1), so the swapped row
          // follows at once; equal elements would only repeat the same row.
          const bool ordered = qm_keyword_info(kw).storage == QmStorage::kOrderedPair;
          if (ordered && z1 != z2) qm_write_pair_rows(b, kw, z2, z1, skip);
        }
      }
  };
  pair_pass({kQmEb});
  pair_pass({kQmFb, kQmF1b, kQmF2b});
  pair_pass({kQmFo, kQmFs, kQmFu, kQmUo, kQmUs, kQmSo, kQmPo, kQmEo, kQmEs});
  pair_pass({kQmUb, kQmU1b, kQmU2b});
  pair_pass({kQmGb, kQmG20b, kQmG22b, kQmG10b, kQmG12b, kQmG11b});
  pair_pass({kQmVb});
  pair_pass({kQmYb});
  pair_pass({kQmWb});

  // Three-centre passes over (single element, larger, smaller of the pair).
  auto triples = [&](auto&& row) {
    for (int32_t x = 0; x <= kQmMaxZ; ++x)
      for (int32_t hi = 0; hi <= kQmMaxZ; ++hi)
        for (int32_t lo = 0; lo <= hi; ++lo)
          if (qm_slot_of(b, x) >= 0 && qm_slot_of(b, hi) >= 0 && qm_slot_of(b, lo) >= 0)
            row(x, lo, hi, qm_slot_of(b, x), qm_slot_of(b, lo), qm_slot_of(b, hi));
  };
  if (e == 3)
    triples([&](int32_t z3, int32_t z1, int32_t z2, int32_t c, int32_t a, int32_t bb) {
      const QmThreeCentreEntry& t = *qm_triple_values(b, kQmEc, c, a, bb);
      if (skip && absent_triple(t)) return;
      std::printf("ec %2d %2d %2d", z1, z2, z3);
      qm_write_three_centre_tail(t);
    });
  // The "fc" and "uc" rows of one triple, atomic numbers as written.
  auto indexed = [&](int32_t kw, int32_t c, int32_t a, int32_t bb, bool skipping, int32_t r1,
                     int32_t r2, int32_t r3) {
    const int32_t list = qm_triple_list(b, kw, c, a, bb);
    if (list < 0) return;
    const int8_t* t = qm_list_tuples(b, list);
    const QmThreeCentreEntry* v = qm_triple_values(b, kw, c, a, bb);
    // Tuples here are four numbers wide; t also advances past entries that are skipped.
    for (int32_t i = 0; i < qm_list_count(b, list); ++i, t += 4) {
      if (skipping && absent_triple(v[i])) continue;
      if (kw == kQmFc)
        std::printf("fc %2d %2d %2d  %d %d %2d %d", r1, r2, r3, t[0], t[1], t[2], t[3]);
      else
        std::printf("uc %2d %2d %2d  %d %d  %d %d", r1, r2, r3, t[0], t[1], t[2], t[3]);
      qm_write_three_centre_tail(v[i]);
    }
  };
  if (f == 3)
    triples([&](int32_t z3, int32_t z1, int32_t z2, int32_t c, int32_t a, int32_t bb) {
      // Passes false, so "fc" entries are written even when absent and without print-all mode.
      indexed(kQmFc, c, a, bb, false, z1, z2, z3);
    });
  if (u == 3)
    triples([&](int32_t z1, int32_t z2, int32_t z3, int32_t c, int32_t a, int32_t bb) {
      indexed(kQmUc, c, a, bb, skip, z1, z2, z3);
    });
  // The closing word is required, as the reader stops the run on a group that ends without it.
  std::printf("$end\n");
  std::fflush(stdout);
}

}  // namespace kelvane
