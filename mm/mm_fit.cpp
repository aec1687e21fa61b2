// Fitting support of the MM and IM models: parameter names bound to their
// values and finite-difference parameter derivatives of the serial engine.
#include "mm/mm_fit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "mm/im_data.h"
#include "mm/mm_data.h"
#include "mm/mm_engine.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A name may fill all 32 characters without a terminator, so strnlen bounds the read.
std::string slot_name(const FitParameterSlot& slot) { return std::string(slot.name, strnlen(slot.name, 32)); }

// Accepts base-10 text only when strtol consumes all of it: "12" passes, "12a" and the empty
// string fail and leave *value untouched.
bool parse_integer(const std::string& text, int32_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// Splits "head[f1:f2:...]tail"; false without both brackets in that order.
bool split_name(const std::string& name, std::string* head, std::vector<std::string>* fields, std::string* tail) {
  const size_t open = name.find('['), close = name.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  *head = name.substr(0, open);
  *tail = name.substr(close + 1);
  // Empty fields are kept: "x[C:1:H]y" gives C, 1, H, while "x[]y" gives one empty field. On
  // success there is therefore at least one field, and the callers reject the empty ones.
  fields->clear();
  const std::string inside = name.substr(open + 1, close - open - 1);
  size_t start = 0;
  for (;;) {
    const size_t colon = inside.find(':', start);
    fields->push_back(inside.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return true;
}

// Returns a pointer straight into the parameter row, so a write through the slot changes the set
// itself; it holds only while the rows stay where they are. Null means the name matches nothing,
// and elements may then be partly filled.
double* resolve_mm(FitParameterSlot& slot, MmData* d) {
  for (int32_t& e : slot.elements) e = -1;
  std::string head, tail;
  std::vector<std::string> fields;
  if (!split_name(slot_name(slot), &head, &fields, &tail)) return nullptr;
  int32_t kind = -1;
  // Comparing 8 characters of a head shorter than 8 includes its terminator, so a mere prefix of a
  // kind's name does not match.
  for (int32_t k = 0; k < kMmKinds && kind < 0; ++k)
    if (std::strncmp(mm_term_kind(nullptr, k)->name, head.c_str(), 8) == 0 && head.size() < 8) kind = k;
  if (kind < 0) return nullptr;
  MmTermKind* t = mm_term_kind(d, kind);
  // Atom types and integers alternate: a term of 2 atoms needs 3 fields (type, integer, type), one
  // of 4 atoms needs 7, the size of area.
  if (static_cast<int32_t>(fields.size()) != 2 * t->atoms - 1) return nullptr;
  int32_t column = -1;
  for (int32_t c = 0; c < t->doubles && column < 0; ++c)
    if (tail.size() < 8 && std::strncmp(t->columns + 8 * c, tail.c_str(), 8) == 0) column = c;
  if (column < 0) return nullptr;
  int32_t area[7] = {};
  for (size_t f = 0; f < fields.size(); ++f) {
    if (f % 2 == 1) {
      if (!parse_integer(fields[f], &area[f])) return nullptr;
      continue;
    }
    // Even fields are type names; area takes the type's index and elements its atomic number, at
    // half the field position (field 2 fills element 1).
    if (fields[f].empty() || fields[f].size() > 32) return nullptr;
    area[f] = mm_find_type(d, fields[f].c_str(), 0);
    if (area[f] < 0) return nullptr;
    slot.elements[f / 2] = mm_types(d)[area[f]].number;
  }
  for (int32_t r = 0; r < d->rows[kind]; ++r) {
    const int32_t* atoms = mm_row_atoms(d, kind, r);
    // The match is exact and in order: a name listing the same atoms reversed does not find the
    // row. The first matching row wins.
    if (std::memcmp(atoms, area, sizeof(int32_t) * fields.size()) == 0)
      return reinterpret_cast<double*>(mm_row(d, kind, r)) + column;
  }
  return nullptr;
}

int32_t im_type(const ImData* d, const std::string& name) {
  for (int32_t t = 0; t < d->count; ++t)
    if (name.size() <= 32 && std::strncmp(d->types[t].name, name.c_str(), 32) == 0) return t;
  return -1;
}

// Names are "c", "d", "a" or "b" with one type, or "b" with two, followed by an index k counted
// from 1. The elements all stay -1 here.
double* resolve_im(FitParameterSlot& slot, ImData* d) {
  for (int32_t& e : slot.elements) e = -1;
  std::string head, tail;
  std::vector<std::string> fields;
  int32_t k = 0;
  if (!split_name(slot_name(slot), &head, &fields, &tail) || !parse_integer(tail, &k) || k < 1) return nullptr;
  if (fields.size() == 1) {
    const int32_t t = im_type(d, fields[0]);
    if (t < 0 || k > d->types[t].kinds) return nullptr;
    ImMoleculeType& type = d->types[t];
    if (head == "c") return &type.c[k - 1];
    if (head == "d") return &type.d[k - 1];
    if (head == "a") return &type.a[k - 1];
    if (head == "b") return &type.b[k - 1];
    return nullptr;
  }
  if (fields.size() != 2 || head != "b") return nullptr;
  int32_t a = im_type(d, fields[0]), b = im_type(d, fields[1]);
  if (a < 0 || b < 0) return nullptr;
  // Pairs are stored once, with a <= b. Swapping the types leaves k alone, so both spellings of a
  // pair with the same k reach the same number, counted in the stored order.
  if (a > b) std::swap(a, b);
  const int32_t ka = d->types[a].kinds, kb = d->types[b].kinds;
  // Equal types store a triangle, different types the full rectangle: 3 kinds with themselves give
  // 6 values, 3 kinds with 2 also give 6.
  const int32_t stored = a == b ? ka * (ka + 1) / 2 : ka * kb;
  if (k > stored) return nullptr;
  // Triangular index of the pair: a = 1, b = 2 gives 2 * 3 / 2 + 1 = 4.
  return &d->pairs[b * (b + 1) / 2 + a][k - 1];
}

// Stops at the first name that fails, returning minus its index and leaving later slots
// unresolved. A failure at slot 0 returns 0, so success is a result equal to count.
template <typename Data, typename Resolve>
int32_t resolve_all(FitParameterSlot* slots, Data* d, int32_t count, Resolve resolve) {
  for (int32_t s = 0; s < count; ++s) {
    slots[s].address = resolve(slots[s], d);
    if (!slots[s].address) return -s;
  }
  return count;
}

// A null array counts as finite, because it stands for a result that was not requested.
bool all_finite(const double* x, int64_t n) {
  if (!x) return true;
  for (int64_t k = 0; k < n; ++k)
    if (!std::isfinite(x[k])) return false;
  return true;
}

// A training structure whose results are no finite numbers stops the fit,
// naming the parameter that was moved (moved >= 0) or, at the current
// parameters, a fitted parameter that is not finite or else the set's
// largest parameter.
[[noreturn]] void stop_not_finite(MmData* d, const FitParameterSlot* slots, const int32_t* tie_offsets,
                                  const int32_t* tie_entries, int32_t variables, int32_t moved) {
  std::string name;
  double value = 0.0;
  if (moved >= 0) {
    // Tied parameters move together; the first of the tie stands for all of them in the message.
    const int32_t entry = tie_entries[tie_offsets[moved]];
    name = slot_name(slots[entry]);
    value = *slots[entry].address;
    std::printf("\n MM fit: the results of a training structure are not finite numbers when the fitted parameter "
                "%s (now %g) is moved by its derivative step; the fit stops. Start it from values within range\n",
                name.c_str(), value);
    run_fatal_stop();
  }
  for (int32_t v = 0; v < variables && name.empty(); ++v)
    for (int32_t t = tie_offsets[v]; t < tie_offsets[v + 1]; ++t)
      if (!std::isfinite(*slots[tie_entries[t]].address)) {
        name = slot_name(slots[tie_entries[t]]);
        value = *slots[tie_entries[t]].address;
        break;
      }
  // Must be chosen before the next line fills name, since an empty name is what tells the two
  // cases apart.
  const char* what = name.empty() ? "The set's parameter of the largest size" : "The fitted parameter";
  if (name.empty()) name = mm_largest_parameter(d, &value);
  std::printf("\n MM fit: the energy or gradient of a training structure is not a finite number at the current "
              "parameters; the fit stops. %s is %s = %g: give it a value within range\n",
              what, name.c_str(), value);
  run_fatal_stop();
}

}  // namespace

int32_t mm_resolve_mm_parameters(FitParameterSlot* slots, MmData* d, int32_t count) {
  return resolve_all(slots, d, count, resolve_mm);
}

int32_t mm_resolve_im_parameters(FitParameterSlot* slots, ImData* d, int32_t count) {
  return resolve_all(slots, d, count, resolve_im);
}

void mm_fit_parameter_hook(MmData*, const FitParameterSlot*, int32_t) {}

// Central differences: one evaluation at the current parameters, then two per variable. The slots
// must already be resolved into this same d, whose values are changed during the loop, so nothing
// else may evaluate with d meanwhile.
void mm_parameter_derivatives(const MmFitResults& results, const MmFitResults* derivatives,
                              const double* coordinates, const int32_t* atomic_numbers, const char* type_strings,
                              const int32_t* partners, const int32_t* values, int32_t slots_per_atom, int32_t n,
                              MmData* d, const FitParameterSlot* slots, const int32_t* tie_offsets,
                              const int32_t* tie_entries, const int32_t* signs, const double* points,
                              int32_t npoints, int32_t variables) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  // Parts of one result set: energy, gradient, values, dipole derivatives,
  // Hessian, potentials.
  const int64_t length[6] = {1, n3, 10, 3 * n3, n3 * (n3 + 1) / 2, npoints};
  // The order here must agree with length above and with targets in bind, which all share the
  // index k.
  auto part = [](const MmFitResults& r, int k) {
    double* const p[6] = {r.energy, r.gradient, r.values, r.dipole_derivatives, r.hessian, r.potentials};
    return p[k];
  };
  const double zero[3] = {0.0, 0.0, 0.0};
  auto run = [&](const MmFitResults& r) {
    double e = 0.0;
    std::vector<double> g(n3 > 0 ? n3 : 1);
    double* v = r.values;
    // The 10 values are the dipole (0 to 2), the polarizability (3 to 8) and the c6 sum (9). A
    // Hessian wanted without a gradient gets the scratch array g for the gradient.
    mm_evaluate_serial(&e, v, r.gradient ? r.gradient : (r.hessian ? g.data() : nullptr), v ? v + 3 : nullptr,
                       r.dipole_derivatives, r.hessian, zero, coordinates, atomic_numbers, type_strings, partners,
                       values, d, slots_per_atom, n, 0, v ? v + 9 : nullptr, npoints > 0 ? r.potentials : nullptr,
                       points, npoints);
    if (r.energy) *r.energy = e;
  };
  run(results);
  auto finite = [&](const MmFitResults& r) {
    return all_finite(r.energy, 1) && all_finite(r.gradient, n3) && all_finite(r.values, 10);
  };
  if (!finite(results)) stop_not_finite(d, slots, tie_offsets, tie_entries, variables, -1);
  if (!derivatives) return;
  for (int k = 0; k < 6; ++k)
    if (part(results, k) && part(*derivatives, k))
      for (int64_t x = 0; x < length[k] * variables; ++x) part(*derivatives, k)[x] = 0.0;
  // Scratch result sets at the two displaced parameter sets.
  int64_t total = 0;
  // A part is differentiated only when both sets provide it. bind repeats this condition, so its
  // offsets add up to total; for 2 atoms with every part present that is 1 + 6 + 10 + 18 + 21 = 56
  // plus npoints.
  for (int k = 0; k < 6; ++k) total += part(results, k) && part(*derivatives, k) ? length[k] : 0;
  std::vector<double> plus(total > 0 ? total : 1), minus(total > 0 ? total : 1);
  auto bind = [&](std::vector<double>& buffer) {
    MmFitResults r{};
    int64_t offset = 0;
    double** targets[6] = {&r.energy, &r.gradient, &r.values, &r.dipole_derivatives, &r.hessian, &r.potentials};
    for (int k = 0; k < 6; ++k) {
      if (!(part(results, k) && part(*derivatives, k))) continue;
      *targets[k] = buffer.data() + offset;
      offset += length[k];
    }
    return r;
  };
  const MmFitResults rp = bind(plus), rm = bind(minus);
  constexpr double kStep = 1e-4;
  // Signs are indexed by tie position t, not by slot: a negative sign moves that parameter against
  // the others of its variable.
  for (int32_t v = 0; v < variables; ++v) {
    auto move = [&](double factor) {
      for (int32_t t = tie_offsets[v]; t < tie_offsets[v + 1]; ++t) {
        const int32_t entry = tie_entries[t];
        *slots[entry].address += factor * (signs[t] >= 0 ? kStep : -kStep);
      }
    };
    move(1.0);
    run(rp);
    move(-2.0);
    run(rm);
    // Steps of +1, -2 and +1 bring the parameters back, up to rounding, before the check, so a
    // stop message prints the unmoved value.
    move(1.0);
    if (!finite(rp) || !finite(rm)) stop_not_finite(d, slots, tie_offsets, tie_entries, variables, v);
    for (int k = 0; k < 6; ++k) {
      double* out = part(*derivatives, k);
      if (!(part(results, k) && out)) continue;
      const double* a = part(rp, k);
      const double* b = part(rm, k);
      // The factor 5000 is 1 / (2 * kStep) and must change with it. Results are stored variable by
      // variable: for 2 atoms, gradient entry 3 of variable 1 lands at 1 * 6 + 3 = 9.
      for (int64_t x = 0; x < length[k]; ++x) out[v * length[k] + x] = (a[x] - b[x]) * 5000.0;
    }
  }
}

}  // namespace kelvane
