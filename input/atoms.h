// Group "atoms": the minimal, core and occupied shells of every element, the
// selectable core models, and record "Atoms" (one 184-byte entry per atom)
// that the atomic calculations and the SCF option reader take them from.
#pragma once

#include <cstdint>

namespace kelvane {

constexpr int32_t kAtomMaxElement = 105;   // elements 0 .. 105
constexpr int32_t kAtomSlotsPerKind = 10;  // l = 0 .. 9
constexpr int32_t kAtomEntryWords = 46;    // 184 bytes

// Words of one "Atoms" entry.
enum AtomEntryWord : int32_t {
  kAtomMinimalFunctions = 0,  // sum of (2l+1) minimal shells
  kAtomCoreFunctions = 1,     // sum of (2l+1) core shells
  kAtomEcpFunctions = 2,      // core functions replaced by an ECP (0 when written)
  kAtomValenceTop = 3,        // first l with as many core as minimal shells, minus 1
  kAtomDiagonalize = 4,
  kAtomMinimalShells = 6,     // 6 + l
  kAtomCoreShells = 16,       // 16 + l
  kAtomEcpShells = 26,        // 26 + l
  kAtomOccupation = 36,       // 36 + l: electrons of l
};

// The default table, 12 int32 per element Z = 0 .. 105: minimal shells of
// s, p, d, f, core shells of s, p, d, f, electrons of s, p, d, f.
const int32_t* atom_default_shells();

// Replaces the core shells (s, p, d, f) of element z by those of core model
// `model` (0 .. 5; other models and elements outside the table change
// nothing). `core` holds the element's core shells, l = 0 .. 3 at least.
void atom_set_core_model(int32_t* core, int32_t z, int32_t model);

// Copies the rows of elements 0 .. count (at most 105) of the default table
// into three arrays of 10 slots per element; slots 4 .. 9 are zero.
void atom_copy_default_shells(int32_t* minimal, int32_t* core, int32_t* occupation, int32_t count);

// Master: reads the molecule record and group "atoms", writes one entry per
// atom to `record` and prints the core shells of the elements present and
// the diagonalize flag. A theory name containing "DFT" makes 0 the default
// of "diagonalize". Other nodes return at once.
void atom_read_atoms_group(const char* record, const char* molecule, const char* theory);

}  // namespace kelvane
