// Parameter names of the QM model ("ea:6", "fb:1:6:0:0:0:a", ...) resolved to
// the values they name inside a loaded parameter block.
#include <cstdio>
#include <cstring>

#include "qmmodel/params/qm_params.h"

namespace kelvane {
namespace {

// Keywords in the order names are tested against them.
const char* const kNameOrder[] = {
    "ea", "f0", "fa", "f1a", "f2a", "cf", "cu", "ce", "aeb", "bub", "aub", "afb", "bu1b", "au0b",
    "au1b", "bu2b", "au2b", "af0b", "af1b", "aeo", "beo", "afo", "aof", "agb", "ag0b", "ag1b",
    "avb", "bvb", "ayb", "byb", "ag6", "ga", "za", "g20a", "g22a", "g10a", "z10a", "g12a", "g11a",
    "ha", "qa", "q1a", "q2a", "eb", "fb", "f1b", "f2b", "so", "po", "fo", "fs", "fu", "uo", "ub",
    "u1b", "u2b", "us", "eo", "es", "gb", "g20b", "g22b", "g10b", "g12b", "g11b", "vb", "yb", "wb",
    "ec", "fc", "uc"};

// Slot of an atomic number, -1 when out of range or absent.
int32_t slot_of(const QmData* b, int32_t z) { return qm_slot_of(b, z); }

// The double that a pair-function selector picks, or null.
double* pair_field(QmPairFunction* p, const char* sel, int32_t n) {
  // n counts the selector characters present, so sel[1] is read only once n >= 2; an empty
  // selector picks nothing.
  if (n < 1) return nullptr;
  if (sel[0] == 'a') return &p->z;
  if (sel[0] == 'o') return &p->r0;
  if (sel[0] == 'b' && n >= 2 && sel[1] >= '0' && sel[1] <= '3') {
    // "b3" is another spelling of "o": both give r0. "b0" to "b2" give c1 to c3, so
    // "fb:1:6:0:0:0:b2" ends at c3.
    double* f[4] = {&p->c1, &p->c2, &p->c3, &p->r0};
    return f[sel[1] - '0'];
  }
  return nullptr;
}

// The double that a three-centre selector picks, or null.
double* triple_field(QmThreeCentreEntry* e, const char* sel, int32_t n, int32_t kw) {
  // Both helpers give -1 for a position past the n counted characters as well as for a wrong
  // character, which keeps reads inside the selector.
  auto digit = [&](int32_t i) { return i < n && sel[i] >= '0' && sel[i] <= '9' ? sel[i] - '0' : -1; };
  auto ijk = [&](int32_t i) { return i < n && sel[i] >= 'i' && sel[i] <= 'k' ? sel[i] - 'i' : -1; };
  int32_t at = -1;
  if (n < 1) return nullptr;
  // w holds "ai", "aj", "ak" at 0 to 2, "oi", "oj", "ok" at 3 to 5, and coefficients from 6 on.
  // The keyword decides how "c" is read: three digits for "ec", one digit for the others.
  switch (sel[0]) {
    case 'a': at = ijk(1) < 0 ? -1 : ijk(1); break;
    case 'o': at = ijk(1) < 0 ? -1 : 3 + ijk(1); break;
    case 'b':
      if (kw == kQmEc && digit(1) >= 0) at = 6 + digit(1);
      break;
    case 'c':
      if (kw == kQmEc) {
        // The first digit runs fastest, in steps of 1, 3 and 9: "c222" gives 6 + 2 + 6 + 18 = 32.
        if (digit(1) >= 0 && digit(2) >= 0 && digit(3) >= 0) at = 6 + digit(1) + 3 * digit(2) + 9 * digit(3);
      } else if (digit(1) >= 0) {
        at = 6 + digit(1);
      }
      break;
    case 'C':
      // Here the steps are 1, 5 and 10, so "C412" gives 6 + 4 + 5 + 20 = 35, the last element of
      // w.
      if (digit(1) >= 0 && digit(2) >= 0 && digit(3) >= 0) at = 6 + digit(1) + 5 * digit(2) + 10 * digit(3);
      break;
  }
  return at < 0 || at > 35 ? nullptr : &e->w[at];
}

// Tells resolve how to index keywords whose values need no tuple list: 0 is one value per element,
// 1 one value per l, 2 a single (a, c) pair, 3 an (a, c) pair per l. The result -1 sends the
// keyword on to the list, pair and triple branches.
int32_t element_family(int32_t kw) {
  switch (kw) {
    case kQmEa: case kQmAeb: return 0;
    case kQmFa: case kQmF1a: case kQmF2a: case kQmCf: case kQmCu: case kQmCe: case kQmAgb:
    case kQmAg0b: case kQmAg1b: return 1;
    case kQmBub: case kQmBu1b: case kQmBu2b: case kQmBeo: case kQmBvb: return 2;
    case kQmAub: case kQmAfb: case kQmAu0b: case kQmAu1b: case kQmAu2b: case kQmAf0b:
    case kQmAf1b: case kQmAeo: case kQmAfo: case kQmAof: case kQmAvb: case kQmAyb: case kQmByb:
    case kQmAg6: return 3;
  }
  return -1;
}

// Reads "key:%d:..." numbers from the name; returns how many were read and
// leaves the rest (selectors) in *rest.
int32_t scan_numbers(const char* name, size_t key_length, int32_t* v, int32_t max, const char** rest) {
  const char* p = name + key_length;
  int32_t n = 0;
  while (n < max) {
    // p stays on the colon before the first unread field, so *rest starts with ":" when a selector
    // follows. "fb:1:6:0:0:0:a" gives five numbers and leaves ":a".
    if (*p != ':') break;
    int32_t value, used = 0;
    // sscanf does not count %n in its result, so 1 means success; used is then the length of the
    // number, and the colon adds one more to the step.
    if (std::sscanf(p + 1, "%d%n", &value, &used) != 1) break;
    v[n++] = value;
    p += 1 + used;
  }
  *rest = p;
  return n;
}

// Position of the name's tuple in a list; -1 when absent.
int32_t find(const QmData* b, int32_t list, const int32_t* numbers, int32_t n) {
  if (list < 0 || qm_list_count(b, list) == 0) return -1;
  int8_t t[9];
  for (int32_t i = 0; i < n; ++i) {
    // Tuples are stored as signed bytes. Without this test 256 would narrow to 0 and match a tuple
    // the name does not mean.
    if (numbers[i] < -128 || numbers[i] > 127) return -1;
    t[i] = static_cast<int8_t>(numbers[i]);
  }
  return qm_list_find(b, list, t);
}

// Sets address and elements just before returning true; on failure all four elements are -1 and
// address keeps its former value.
bool resolve(FitParameterRef& ref, QmData* b) {
  for (int32_t& e : ref.elements) e = -1;
  const char* name = ref.name;
  const char* key = nullptr;
  // The test is a prefix match that ignores what follows. No keyword here is a prefix of another,
  // so at most one can match; in "eax:6" "ea" matches, but scan_numbers then finds no colon and
  // the name fails.
  for (const char* k : kNameOrder)
    if (std::strncmp(name, k, std::strlen(k)) == 0) {
      key = k;
      break;
    }
  if (!key) return false;
  // "f0" belongs to no element, so it needs no numbers and its elements stay -1.
  if (std::strcmp(key, "f0") == 0) {
    ref.address = qm_f0(b);
    return true;
  }
  const int32_t kw = qm_keyword_find(key);
  const size_t length = std::strlen(key);
  const int32_t family = element_family(kw);
  int32_t v[12];
  const char* rest;
  if (family >= 0) {
    // Z, then l for the per-l families, then a selector for the (a, c) ones.
    const int32_t want = family == 0 || family == 2 ? 1 : 2;
    if (scan_numbers(name, length, v, want, &rest) < want) return false;
    const int32_t slot = slot_of(b, v[0]);
    if (slot < 0) return false;
    double* row = qm_element_values(b, kw, slot);
    const int32_t size = qm_element_size(b, kw, slot);
    // at counts doubles, as does qm_element_size. For "aub:6:1:c" it starts at 2 * 1 = 2, and the
    // "c" selector adds 1, because a comes first in each pair.
    int32_t at = 0;
    if (family == 1) at = v[1];
    if (family == 3) at = 2 * v[1];
    if (family >= 2) {
      if (rest[0] != ':' || (rest[1] != 'a' && rest[1] != 'c')) return false;
      at += rest[1] == 'c';
    }
    if ((family == 1 || family == 3) && v[1] < 0) return false;
    if (at < 0 || at >= size) return false;
    ref.address = row + at;
    ref.elements[0] = v[0];
    return true;
  }
  const int32_t tuple = qm_keyword_tuple_length(kw);
  const QmStorage storage = qm_keyword_info(kw).storage;
  if (storage == QmStorage::kElement) {  // one-centre lists
    if (scan_numbers(name, length, v, 1 + tuple, &rest) < 1 + tuple) return false;
    const int32_t slot = slot_of(b, v[0]);
    if (slot < 0) return false;
    // The position of the tuple in the list is also the position of the value in the row, so both
    // must follow the same order.
    const int32_t at = find(b, qm_element_list(b, kw, slot), v + 1, tuple);
    if (at < 0) return false;
    ref.address = qm_element_values(b, kw, slot) + at;
    ref.elements[0] = v[0];
    return true;
  }
  const bool triple = kw == kQmEc || kw == kQmFc || kw == kQmUc;
  const int32_t atoms = triple ? 3 : 2;
  if (scan_numbers(name, length, v, atoms + tuple, &rest) < atoms + tuple) return false;
  if (rest[0] != ':') return false;
  const char* sel = rest + 1;
  // The longest selectors are a letter with three digits for triples and a letter with one digit
  // for pairs.
  int32_t nsel = 0;
  while (nsel < (triple ? 4 : 2) && sel[nsel]) ++nsel;
  // Atomic numbers: "uc" names the centre first.
  int32_t z1 = v[0], z2 = v[1], z3 = triple ? v[2] : -1;
  // z3 is the centre. "uc:8:1:6" and "ec:1:6:8" both end with z1 = 1, z2 = 6, z3 = 8. The tuple
  // still starts at v + 3 in either case.
  if (kw == kQmUc) z3 = v[0], z1 = v[1], z2 = v[2];
  const int32_t s1 = slot_of(b, z1), s2 = slot_of(b, z2);
  if (s1 < 0 || s2 < 0) return false;
  const bool sym = triple || kw == kQmEb || storage == QmStorage::kUnorderedPair;
  // Tables that store a pair once need z1 <= z2; a name in the other order is refused, not
  // swapped.
  if (sym && z2 < z1) return false;
  if (!triple) {
    QmPairFunction* row = qm_pair_values(b, kw, s1, s2);
    int32_t at = 0;
    // "eo" and "es" use the shell number directly as the index, so it is checked against the row
    // size. "eb" has one function per pair and keeps at = 0; the others look their tuple up in a
    // list.
    if (kw == kQmEo || kw == kQmEs) {
      at = v[2];
      if (at < 0 || at >= qm_pair_size(b, kw, s1, s2)) return false;
    } else if (kw != kQmEb) {
      at = find(b, qm_pair_list(b, kw, s1, s2), v + 2, tuple);
      if (at < 0) return false;
    }
    double* field = pair_field(row + at, sel, nsel);
    if (!field) return false;
    ref.address = field;
    ref.elements[0] = z1;
    ref.elements[1] = z2;
    return true;
  }
  const int32_t s3 = slot_of(b, z3);
  if (s3 < 0) return false;
  // The table is addressed centre first, and a null row means this triple has no entries.
  QmThreeCentreEntry* row = qm_triple_values(b, kw, s3, s1, s2);
  if (!row) return false;
  int32_t at = 0;
  if (kw != kQmEc) {
    at = find(b, qm_triple_list(b, kw, s3, s1, s2), v + 3, tuple);
    if (at < 0) return false;
  }
  double* field = triple_field(row + at, sel, nsel, kw);
  if (!field) return false;
  ref.address = field;
  ref.elements[0] = z1;
  ref.elements[1] = z2;
  ref.elements[2] = z3;
  return true;
}

}  // namespace

int32_t qm_resolve_parameter_name(FitParameterRef* refs, QmData* block, int32_t count) {
  // A caller should compare the result with count, not look for a negative value: a failure at
  // refs[0] returns 0. A negative count resolves nothing and also gives 0.
  for (int32_t i = 0; i < count; ++i)
    if (!resolve(refs[i], block)) return -i;
  return count < 0 ? 0 : count;
}

}  // namespace kelvane
