// The basis library: text files of per-element entries in groups ("basis",
// "basis2", "ecp", "kinetic", "sgrid"), read for the (element, set name)
// kinds of a molecule into Basis records; and the two text forms in which a
// basis is printed back (the "bas>" library form and the block print).
#pragma once

#include <cstdint>
#include <cstdio>

#include "molecule/basis.h"

namespace kelvane {

struct Basis;
struct Molecule;

// Limits of one library entry.
constexpr int32_t kBasMaxShellsPerKind = 512;
constexpr int32_t kBasMaxAngularMomentum = 9;  // the radial integrals stop at l = 9
// Longest selector (set names joined by '|') and longest default name read.
constexpr int32_t kBasMaxSelector = 1024;

// Reads one library group into the Basis record `basis_record` (and the
// count records); see the job set-up for the four calls.  Master only.
void bas_read_basis_sets(const char* file_name, const char* group, const char* basis_record,
                         const char* molecule_record, const char* count_record,
                         const char* atom_record, int32_t* nucleus_model, double speed_of_light,
                         int32_t level, int32_t second_part, int32_t metric, int32_t print);

// Kinds (absolute atomic number, set name) in order of first appearance.
int32_t bas_find_kinds(int32_t* kind_z, char* kind_names, int32_t* atom_kind,
                       const int32_t* atomic_number, const char* set_names, int32_t width,
                       int32_t natom);
// 0 no match, 1 match, 2 the selector is "*".
int32_t bas_match_set_name(const char* selector, const char* set_name, int32_t width,
                           int32_t second_part);
// Reads the group into kind_count areas of kBasMaxShellsPerKind raw shells;
// shells_per_kind receives the shell count of every kind.
void bas_parse_library_group(RawShell* areas, int32_t* shells_per_kind, const int32_t* kind_z,
                             const char* kind_names, const char* file_name, const char* group,
                             int32_t* contraction_type, int32_t* nucleus_model, int32_t width,
                             int32_t second_part, int32_t kind_count, int32_t level,
                             double speed_of_light);
// STO-nG expansion of a Slater function (zeta, principal number N, l) in
// n = 2..6 Gaussians: exponents zeta^2 a_i, coefficients zeta^(l+3/2) d_i.
// Returns 0, or -1 when the table has no such row.
int32_t bas_sto_expansion(double* exponents, double* coefficients, double zeta, int32_t N,
                          int32_t l, int32_t n);

void bas_print_atom_summary(const AtomBasis* block, int32_t atomic_number, int32_t atom);
// Renormalises the printed blocks with the metric flag.
void bas_print_library_format(const Molecule* mol, Basis* basis, int32_t metric);
void bas_print_atom_block(const AtomBasis* block, double speed_of_light, int32_t flag);

// ------------------------------------------------------------- shared by the
// readers of the library groups
// The Molecule of a record and its kinds, in new pool blocks (the molecule's
// block first: releasing it releases them all).
struct MoleculeKinds {
  Molecule* mol;
  int32_t count;
  int32_t* kind_z;     // count (room for N)
  int32_t* atom_kind;  // N
  char* kind_names;    // W bytes per kind
};
void bas_read_molecule_kinds(MoleculeKinds* kinds, const char* molecule_record);
// The library file (empty name: standard input), rewound; null when it
// cannot be opened.
std::FILE* bas_open_library(const char* file_name);
void bas_close_library(std::FILE* file);
// Reads " <keyword> = <word>" when the keyword follows (1) or leaves the
// input as it was after the first mismatch (0).  A word that does not fit
// `size` bytes stops the run.
int32_t bas_scan_keyword_word(std::FILE* file, const char* keyword, char* word, int32_t size);
// The set name that stands for an atom's name in selector matching: the
// default name when the atom has none.
const char* bas_effective_set_name(const char* name, const char* default_name);
// The first kind of atomic number z whose set name (the default name for
// an empty one) matches the selector; kind_count when there is none.
int32_t bas_find_entry_kind(const int32_t* kind_z, const char* kind_names, int32_t kind_count,
                            int32_t z, const char* selector, const char* default_name,
                            int32_t width, int32_t second_part);
// Stops the run when a name of `length` characters does not fit `width`.
void bas_check_name_width(const char* name, int32_t width);

}  // namespace kelvane
