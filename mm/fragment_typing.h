// Atom typing from a library of structural fragments (group "$mmfrag" of a
// model data file): every embedding of every fragment is found in the
// molecule, fragments claim atoms in library order, and the matches give the
// atoms their type names and the bonds their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvane {

struct Molecule;

constexpr int32_t kFragMaxFragments = 128;
constexpr int32_t kFragMaxAtoms = 32;
constexpr int32_t kFragMaxLinks = 64;
constexpr int32_t kFragMaxStereo = 16;
constexpr int32_t kFragElements = 103;

// One fragment; atoms 0-based. Links of atom a: link[first_link[a] ..
// first_link[a+1]); stereo rows {a, b, c, d, v}.
struct MmFragEntry {
  char name[32];
  int32_t kind;
  int32_t atoms;
  int32_t link_capacity;
  int32_t stereo_count;
  char type_name[kFragMaxAtoms][32];
  int32_t element[kFragMaxAtoms];
  int32_t degree[kFragMaxAtoms][2];
  int32_t claims[kFragMaxAtoms];
  int32_t first_link[kFragMaxAtoms + 1];
  int32_t link[kFragMaxLinks];
  int32_t link_value[kFragMaxLinks];
  int32_t stereo[kFragMaxStereo][5];
};
static_assert(sizeof(MmFragEntry) == 2548, "MmFragEntry layout");

// Typing by bond orders. Where the library asks for it (a line " o V",
// or a fragment of kind kFragConjugatedKind), the typed bonds are given
// orders from the valences of their atoms (H 1, C 4, N 3, O 2, ...): an
// atom with fewer bonds than its valence is unsaturated, and the multiple
// bonds are placed so that every unsaturated atom's valence is met. A bond
// between two unsaturated atoms that is single in every such placement (the
// C-C of butadiene, glyoxal or acrolein, the bond of an aryl ring and a
// carbonyl) is a conjugated single bond; one that is multiple in some
// placement (C=C, C=O, the ring bonds of benzene) is not. Fragments of kind
// kFragConjugatedKind are chains of four context atoms 1-2-3-4 that match
// only where 2-3 is a conjugated single bond and 1-2 and 3-4 are multiple in
// some placement: they name the environments that have bond values (and
// rows) of their own. A conjugated single bond that no such fragment names
// and that the other fragments gave the value 1 takes the value V: an
// environment for which the set holds no row.
constexpr int32_t kFragConjugatedKind = 1;

// Ring fusions. A bond between two unsaturated atoms that lies in two rings
// of at most six atoms (purine's C4=C5, shared by its six- and its
// five-ring; the central bond of naphthalene) is a fused bond: the rings'
// fragments describe each ring alone, and the shared bond is neither of
// them. Fragments of kind 10 a + b (a <= b, the sizes of the two smallest
// rings through the bond, 3 to 6: kind 56 for a five- and a six-ring, 66
// for two six-rings) are two context atoms linked 1-2 that match only such
// a bond; they name the fusions with bond values (and rows) of their own. A
// fused bond that no such fragment names takes the value F of a line
// " f F" (where the library has one): an environment for which the set
// holds no row.
bool par_fused_kind(int32_t kind);

// count: fragments read (0 without the group, -1 after an error);
// single_bond_value: V of the " o" line (0 without one); radius in bohr per
// element; bondlength: longest bonded distance (bohr) per element pair,
// packed Z1(Z1+1)/2 + Z2 for Z1 >= Z2, 0 never bonded.
// fused_bond_value: F of the " f" line (0 without one).
struct MmFrag {
  int32_t count;
  MmFragEntry entries[kFragMaxFragments];
  int32_t single_bond_value;
  double radius[kFragElements];
  double bondlength[kFragElements * (kFragElements + 1) / 2];
  int32_t fused_bond_value;
};
static_assert(sizeof(MmFrag) == 369832 && offsetof(MmFrag, radius) == 326152, "MmFrag layout");

// Zeroes the record and reads the group (the file is rewound). An error
// prints what is wrong, naming the fragment, and leaves count -1.
void par_read_fragment_library(std::FILE* file, const char* group, MmFrag* library);

// Types the molecule image in place. mode: |1| bonds from the bond table,
// |>=2| from distances; > 0 rewrites the bond table when every atom is
// typed; > 2 merges the type names; > 3 appends "#match"; < 0 only checks
// the bond table against the typed bonds. Returns 0 typed, 1 untyped atoms
// (a "0>" group shows them), 2 check mode found different bonds ("1>").
// With `untyped` given and result 1, it receives a sentence on the first
// atom no fragment claimed: its element, its neighbours, and which elements
// with how many neighbours the library types. With `unnamed` given, it
// receives one entry per conjugated single bond that took the library's
// value V ("atoms 2 and 3 (O1=C3-C3=O1)"). With `unfused` given, it
// receives one entry per fused bond that took the library's value F
// ("atoms 4 and 5 (CA-CA, shared by a six-ring and a six-ring)").
int32_t par_assign_atom_types(Molecule* molecule, const MmFrag* library, int32_t mode, int32_t verbose,
                              std::string* untyped = nullptr, std::vector<std::string>* unnamed = nullptr,
                              std::vector<std::string>* unfused = nullptr);

// The valence that makes an atom of atomic number z saturated (H 1, C 4,
// N 3, O 2, ...; 0 for elements without one: treated as saturated).
int32_t par_atom_valence(int32_t z);

// Bond orders of a connectivity in compressed rows (partners, offsets;
// atomic numbers per atom): for every directed entry, 1 when the bond is a
// conjugated single bond, 2 when it joins two unsaturated atoms and is
// multiple in some placement, 0 otherwise (a bond of a saturated atom, or of
// a conjugated system whose valences no placement meets). Returns the
// number of conjugated single bonds (each counted once).
int32_t par_classify_bond_orders(int8_t* kinds, const int32_t* partners, const int32_t* offsets,
                                 const int32_t* atomic_numbers, int32_t n);

// What the library types: per element the numbers of bonded neighbours its
// claiming fragment atoms accept ("H with 1 neighbour; C with 1 to 4
// neighbours"; "nothing" for a library without claiming atoms).
std::string par_describe_typed_elements(const MmFrag* library);

// Bonded distance of an element pair from the table (0: never bonded).
double par_bond_length(const MmFrag* library, int32_t z1, int32_t z2);
// Signed volume (B - A).((C - A) x (D - A)) and the cis/trans product
// ((A - B) x (B - C)).((B - C) x (C - D)) of four points.
double par_signed_volume(const double* a, const double* b, const double* c, const double* d);
double par_dihedral_product(const double* a, const double* b, const double* c, const double* d);

}  // namespace kelvane
