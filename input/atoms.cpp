// Group "atoms" and the atomic shell tables.
#include "input/atoms.h"

#include <cstdio>
#include <cstring>

#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns the default shell table, the input group and the core models into one fixed-size entry per
// atom. The defaults are expanded into a working table of 10 slots per element, the group
// overwrites single slots, and a core model then replaces core shells. Only after that are the
// entries filled, since their function counts and valence top are derived from the final shells.
// Two constant tables, grouped by ranges of elements, feed all of this and are never changed.
constexpr int32_t kElements = kAtomMaxElement + 1;
constexpr int32_t kSlots = kElements * kAtomSlotsPerKind;  // 1060
// The input arrays start one slot in, so that an input index k (1-based)
// lands in slot k = 10 Z + l; slots 1 .. 1049 can be given.
constexpr int32_t kInputSlots = kAtomMaxElement * kAtomSlotsPerKind - 1;

// Rows of the default table in groups of elements: constant minimal and core
// shells, and the occupation of the first element of the group; from element
// to element the occupation of l = `growing` rises by one.
struct ShellGroup {
  // Both ends belong to the group.
  int32_t first, last;
  int32_t minimal[4];
  int32_t core[4];
  int32_t occupation[4];
  int32_t growing;
};

// The groups follow one another without a gap from 0 to 105, so the constructor below fills each
// row once. A changed range must keep that property.
constexpr ShellGroup kShellGroups[] = {
    {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    {1, 2, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, 0},
    {3, 4, {2, 1, 0, 0}, {0, 0, 0, 0}, {3, 0, 0, 0}, 0},
    {5, 10, {2, 1, 0, 0}, {1, 0, 0, 0}, {4, 1, 0, 0}, 1},
    {11, 12, {3, 2, 0, 0}, {1, 0, 0, 0}, {5, 6, 0, 0}, 0},
    {13, 18, {3, 2, 0, 0}, {2, 1, 0, 0}, {6, 7, 0, 0}, 1},
    {19, 20, {4, 3, 1, 0}, {2, 1, 0, 0}, {7, 12, 0, 0}, 0},
    {21, 30, {4, 3, 1, 0}, {2, 1, 0, 0}, {8, 12, 1, 0}, 2},
    {31, 36, {4, 3, 1, 0}, {3, 2, 1, 0}, {8, 13, 10, 0}, 1},
    {37, 38, {5, 4, 2, 0}, {3, 2, 1, 0}, {9, 18, 10, 0}, 0},
    {39, 48, {5, 4, 2, 0}, {3, 2, 1, 0}, {10, 18, 11, 0}, 2},
    {49, 54, {5, 4, 2, 0}, {4, 3, 2, 0}, {10, 19, 20, 0}, 1},
    {55, 56, {6, 5, 3, 0}, {4, 3, 2, 0}, {11, 24, 20, 0}, 0},
    {57, 57, {6, 5, 3, 0}, {4, 3, 2, 0}, {12, 24, 21, 0}, 0},
    {58, 70, {6, 5, 3, 1}, {3, 2, 1, 0}, {12, 24, 21, 1}, 3},
    {71, 80, {6, 5, 3, 1}, {4, 3, 2, 1}, {12, 24, 21, 14}, 2},
    {81, 86, {6, 5, 3, 1}, {5, 4, 3, 1}, {12, 25, 30, 14}, 1},
    {87, 88, {7, 6, 4, 1}, {5, 4, 3, 1}, {13, 30, 30, 14}, 0},
    {89, 89, {7, 6, 4, 1}, {5, 4, 3, 1}, {14, 30, 31, 14}, 0},
    {90, 102, {7, 6, 4, 2}, {4, 3, 2, 1}, {14, 30, 31, 15}, 3},
    {103, 105, {7, 6, 4, 2}, {5, 4, 3, 2}, {14, 30, 31, 28}, 2},
};

// Core models 0 .. 5 for groups of elements: core shells of s, p, d, f; -1
// keeps the value.
struct CoreModelGroup {
  int32_t first, last;
  int32_t core[6][4];
};

constexpr int32_t K = -1;
// Model 0 equals the default core of kShellGroups, and within a group the core stays the same or
// shrinks as the model number grows. A change to the default cores therefore needs the same change
// here.
constexpr CoreModelGroup kCoreModels[] = {
    {0, 2, {{0, K, K, K}, {0, K, K, K}, {0, K, K, K}, {0, K, K, K}, {0, K, K, K}, {0, K, K, K}}},
    {3, 4, {{0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}}},
    {5, 10, {{1, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}}},
    {11, 12, {{1, 0, K, K}, {1, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}}},
    {13, 18, {{2, 1, K, K}, {1, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}, {0, 0, K, K}}},
    {19, 30, {{2, 1, 0, K}, {2, 1, 0, K}, {1, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}}},
    {31, 36, {{3, 2, 1, K}, {2, 1, 0, K}, {1, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}}},
    {37, 48, {{3, 2, 1, K}, {3, 2, 1, K}, {2, 1, 0, K}, {1, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}}},
    {49, 54, {{4, 3, 2, K}, {3, 2, 1, K}, {2, 1, 0, K}, {1, 0, 0, K}, {0, 0, 0, K}, {0, 0, 0, K}}},
    {55, 56, {{4, 3, 2, K}, {4, 3, 2, K}, {3, 2, 1, K}, {2, 1, 0, K}, {1, 0, 0, K}, {0, 0, 0, K}}},
    {57, 57, {{4, 3, 2, 0}, {4, 3, 2, 0}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {58, 70, {{3, 2, 1, 0}, {3, 2, 1, 0}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {71, 80, {{4, 3, 2, 1}, {4, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {81, 86, {{5, 4, 3, 1}, {4, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {87, 89, {{5, 4, 3, 1}, {5, 4, 3, 1}, {4, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}}},
    {90, 102, {{4, 3, 2, 1}, {4, 3, 2, 1}, {4, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}}},
    {103, 105, {{5, 4, 3, 2}, {5, 4, 3, 2}, {4, 3, 2, 1}, {3, 2, 1, 0}, {2, 1, 0, 0}, {1, 0, 0, 0}}},
};

// Built by expanding the groups: carbon, Z = 6, lies in group 5 .. 10 with growing = 1, so its
// electrons are s = 4 and p = 1 + (6 - 5) = 2.
struct DefaultTable {
  int32_t rows[kElements][12];
  DefaultTable() {
    for (const ShellGroup& g : kShellGroups)
      for (int32_t z = g.first; z <= g.last; ++z)
        for (int32_t l = 0; l < 4; ++l) {
          rows[z][l] = g.minimal[l];
          rows[z][4 + l] = g.core[l];
          rows[z][8 + l] = g.occupation[l] + (l == g.growing ? z - g.first : 0);
        }
  }
};

// Working table of the reader: 10 slots per element and kind.
struct ShellTable {
  int32_t minimal[kSlots];
  int32_t core[kSlots];
  int32_t occupation[kSlots];
  int32_t model[kElements];  // core model per element, -1 none
};

// A shell of angular momentum l holds 2l+1 functions, so the shells {2, 1} of s and p give 2 + 3 =
// 5.
int32_t weighted_sum(const int32_t* shells) {
  int32_t sum = 0;
  for (int32_t l = 0; l < kAtomSlotsPerKind; ++l) sum += (2 * l + 1) * shells[l];
  return sum;
}

// Derives one entry from the element's final shells. Words not assigned below, among them the ECP
// words, stay 0 from the memset.
void fill_entry(int32_t* entry, const ShellTable& t, int32_t z, int32_t diagonalize) {
  std::memset(entry, 0, sizeof(int32_t) * kAtomEntryWords);
  const int32_t* minimal = t.minimal + kAtomSlotsPerKind * z;
  const int32_t* core = t.core + kAtomSlotsPerKind * z;
  const int32_t* occupation = t.occupation + kAtomSlotsPerKind * z;
  entry[kAtomMinimalFunctions] = weighted_sum(minimal);
  entry[kAtomCoreFunctions] = weighted_sum(core);
  // Stays 9 if minimal and core shells differ for each l. The scan stops at the first equal pair:
  // carbon has {2, 1, 0} against {1, 0, 0}, equal first at l = 2, so the top is 1. Gallium has {4,
  // 3, 1} against {3, 2, 1} and also gets 1, because its d shell is all core. An element with
  // equal s shells gets -1.
  int32_t top = 9;
  for (int32_t l = 0; l < kAtomSlotsPerKind; ++l)
    if (minimal[l] == core[l]) {
      top = l - 1;
      break;
    }
  entry[kAtomValenceTop] = top;
  entry[kAtomDiagonalize] = diagonalize;
  for (int32_t l = 0; l < kAtomSlotsPerKind; ++l) {
    entry[kAtomMinimalShells + l] = minimal[l];
    entry[kAtomCoreShells + l] = core[l];
    entry[kAtomOccupation + l] = occupation[l];
  }
}

// " atom %3d core = ..": the core shells of s, then of p, d, f while core
// functions remain.
void print_core_line(int32_t z, const int32_t* entry) {
  const int32_t* core = entry + kAtomCoreShells;
  // Counts the core functions still to be printed, which drops trailing empty shells. Core {2, 1}
  // has 5 functions: 3 remain after s, the p shell uses them up, and d and f are not printed.
  int32_t remaining = entry[kAtomCoreFunctions] - core[0];
  std::printf(" atom %3d", z);
  std::printf(" core = %2d", core[0]);
  for (int32_t l = 1; l <= 3 && remaining > 0; ++l) {
    std::printf(", %2d", core[l]);
    remaining -= (2 * l + 1) * core[l];
  }
  std::printf("\n");
}

}  // namespace

const int32_t* atom_default_shells() {
  // Built on the first call and kept until the program ends, so callers may hold the pointer and
  // must not release it.
  static const DefaultTable table;
  return &table.rows[0][0];
}

// Entries of -1 leave the slot alone, so a core given in the input for d up to Z = 18, or for f up
// to Z = 56, survives a model.
void atom_set_core_model(int32_t* core, int32_t z, int32_t model) {
  if (model < 0 || model > 5) return;
  for (const CoreModelGroup& g : kCoreModels) {
    if (z < g.first || z > g.last) continue;
    for (int32_t l = 0; l < 4; ++l)
      if (g.core[model][l] >= 0) core[l] = g.core[model][l];
    return;
  }
}

// The count is inclusive, so each array needs 10 * (count + 1) slots. A negative count copies
// nothing.
void atom_copy_default_shells(int32_t* minimal, int32_t* core, int32_t* occupation, int32_t count) {
  if (count > kAtomMaxElement) count = kAtomMaxElement;
  const int32_t* rows = atom_default_shells();
  for (int32_t z = 0; z <= count; ++z) {
    const int32_t* row = rows + 12 * z;
    for (int32_t l = 0; l < kAtomSlotsPerKind; ++l) {
      const int32_t slot = kAtomSlotsPerKind * z + l;
      minimal[slot] = l < 4 ? row[l] : 0;
      core[slot] = l < 4 ? row[4 + l] : 0;
      occupation[slot] = l < 4 ? row[8 + l] : 0;
    }
  }
}

void atom_read_atoms_group(const char* record, const char* molecule, const char* theory) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  auto* t = mem_take<ShellTable>(1);
  atom_copy_default_shells(t->minimal, t->core, t->occupation, kAtomMaxElement);
  for (int32_t z = 0; z < kElements; ++z) t->model[z] = -1;
  int32_t mcore = -1;
  // Any theory name that contains "DFT", such as RIDFT, changes this default; the input can still
  // override it.
  int32_t diagonalize = std::strstr(theory, "DFT") != nullptr ? 0 : 1;

  // Two names may fill one array: "active" and "no" both set minimal shells, "core" and "nc" both
  // set core shells. The s slot of carbon is index 60. "mocc" has one value per element and starts
  // at Z = 1.
  if (inp_read_group(stdin, "atoms",
                     {{"active", 1, kInputSlots, t->minimal + 1},
                      {"no", 1, kInputSlots, t->minimal + 1},
                      {"core", 1, kInputSlots, t->core + 1},
                      {"nc", 1, kInputSlots, t->core + 1},
                      {"mcore", 1, 1, &mcore},
                      {"mocc", 1, kAtomMaxElement, t->model + 1},
                      {"occupation", 1, kInputSlots, t->occupation + 1},
                      {"diagonalize", 1, 1, &diagonalize}}) != 0)
    run_fatal_stop();

  // Models come after the read and so win over core shells given there. An element's own model
  // goes before the common one. Model 0 from "mocc" puts back the default core, while mcore=0
  // changes nothing.
  for (int32_t z = 0; z < kElements; ++z) {
    int32_t* core = t->core + kAtomSlotsPerKind * z;
    if (t->model[z] >= 0) atom_set_core_model(core, z, t->model[z]);
    else if (mcore > 0) atom_set_core_model(core, z, mcore);
  }

  // One entry per atom; ghosts take the entry of their element. The tables
  // end at element 105, so larger atomic numbers are refused.
  const int32_t n = mol->natom;
  // Room for one entry even without atoms, so the request is never zero.
  auto* entries = mem_take<int32_t>(static_cast<int64_t>(kAtomEntryWords) * (n > 0 ? n : 1));
  // Remembers one atom per element for the printout. Atoms of one element have identical entries,
  // so it does not matter that later atoms replace earlier ones.
  int32_t last_atom[kElements];
  for (int32_t& a : last_atom) a = -1;
  for (int32_t i = 0; i < n; ++i) {
    // Tested before the number is used as an index into the tables.
    const int32_t given = mol->atomic_number[i];
    if (given > kAtomMaxElement || given < -kAtomMaxElement) {
      std::printf("\n atoms: atomic number %d of atom %d is outside the element table (0 to %d)\n",
                  mol->atomic_number[i], i + 1, kAtomMaxElement);
      run_fatal_stop();
    }
    const int32_t z = given < 0 ? -given : given;
    fill_entry(entries + kAtomEntryWords * i, *t, z, diagonalize);
    last_atom[z] = i;
  }
  rec_write(record, 0, entries, static_cast<int64_t>(sizeof(int32_t)) * kAtomEntryWords * n);

  // Goes by element, so the lines come out in order of Z, once per element however many atoms it
  // has.
  for (int32_t z = 0; z < kElements; ++z) {
    if (last_atom[z] < 0) continue;
    const int32_t* entry = entries + kAtomEntryWords * last_atom[z];
    if (entry[kAtomCoreFunctions] > 0) print_core_line(z, entry);
  }
  std::printf(" at.d.=%d\n", diagonalize);
  mem_release(mol);
}

}  // namespace kelvane
