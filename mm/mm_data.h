// The force-field parameter record "mmdata" (MmData): a table of atom types
// grouped into classes and up to seventeen kinds of parameter rows for one to
// four atoms, with the lookup tables that take a bonded situation (a group, a
// bond, an angle, a chain of four atoms) to the row that governs it. Its
// text form is group "$mmdata" of a model data file.
//
// The record is one contiguous image: a 464-byte head (46 pointer slots,
// counts, total bytes), the type table, the row tables of the kinds in kind
// order, then the integer tables. The slots hold addresses valid only in
// memory; mm_layout_record recomputes them whenever the image is created,
// grown, read from the store or received from another node.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvane {

constexpr int32_t kMmKinds = 17;
constexpr int32_t kMmHeadBytes = 464;
constexpr int32_t kMmFragBytes = 369832;  // sizeof(MmFrag)

struct MmType {
  char name[32];  // zero-padded, not necessarily terminated
  int32_t number;
  int32_t group;
};
static_assert(sizeof(MmType) == 40, "MmType layout");

// Slots of the head: 0 the type table, 1..17 the row tables, then the
// integer tables in image order, then the 17 kind lookup tables.
enum MmSlot : int32_t {
  kMmSlotTypes = 0,
  kMmSlotRows = 1,
  kMmSlotPairOffsets = 18,
  kMmSlotLinks,
  kMmSlotAngleOffsets,
  kMmSlotAngleArms,
  kMmSlotNonBondedArms,
  kMmSlotTorsionArms,
  kMmSlotTorsionOffsets,
  kMmSlotTorsionBlocks,
  kMmSlotTorsionArmCounts,
  kMmSlotTorsionClassCounts,
  kMmSlotTorsionArmClasses,
  kMmSlotLookups = 29,
};

struct MmData {
  void* slot[46];
  int32_t G, T, B, M, K, L;  // groups, types, bond/angle classes, torsion slots/classes
  int32_t rows[kMmKinds];
  int32_t total;             // bytes of the whole image
};
static_assert(sizeof(MmData) == kMmHeadBytes, "MmData head layout");

// Descriptor of one kind of rows.
struct MmTermKind {
  void* first_row;         // bound by mm_term_kind
  void* first_integers;
  void* first_atoms;
  int32_t* row_count;
  int32_t* lookup;
  const char* columns;     // char[8] per column, doubles first
  char name[8];
  int32_t row_bytes;
  int32_t doubles;
  int32_t columns_count;
  int32_t atoms;
  int32_t flag;            // 1: ordered two-atom kind, four-atom chain
  int32_t reserved;
};
static_assert(sizeof(MmTermKind) == 80, "MmTermKind layout");

// With null takes a zeroed head from the pool; sets the total from the
// counts, resizes the (newest) block to it and recomputes the slots. Returns
// the record.
MmData* mm_layout_record(MmData* record);
// The descriptor of a kind (null outside 0..16), bound to the record when
// one is given.
MmTermKind* mm_term_kind(MmData* record, int32_t kind);
// First type that begins with "@" and has this number, or whose name equals
// name in its first 32 characters; -1 for none.
int32_t mm_find_type(const MmData* record, const char* name, int32_t number);

// Integer tables and row access.
inline int32_t* mm_table(const MmData* d, int32_t slot) { return static_cast<int32_t*>(d->slot[slot]); }
inline MmType* mm_types(const MmData* d) { return static_cast<MmType*>(d->slot[kMmSlotTypes]); }
inline int32_t* mm_lookup(const MmData* d, int32_t kind) { return mm_table(d, kMmSlotLookups + kind); }
char* mm_row(const MmData* d, int32_t kind, int32_t row);
const int32_t* mm_row_atoms(const MmData* d, int32_t kind, int32_t row);

// Bond lookups: 1-based position of link among the link values of the
// unordered group pair (0 for link 0, -1 when not listed), and the directed
// bond code of an ordered pair (-1 when the link is not listed).
int32_t mm0_bond_value_position(const MmData* d, int32_t g1, int32_t g2, int32_t link);
int32_t mm_directed_bond_code(const int32_t* links, const int32_t* pair_offsets, int32_t g1,
                              int32_t g2, int32_t link, int32_t groups);

// Reads group "$<group>" of the file (rewound first): the record, or null
// when the group is absent or after a syntax error ("mm data error: %d
// '%s'", the record released).
MmData* mm_read_mmdata_group(std::FILE* file, const char* group);
// Fills the class counts and every table behind the rows; returns the
// record (callers use the returned pointer).
MmData* mm_build_index_tables(MmData* record);
// The name of a double of a row in the fitting's form ("qb[O:1:H]qb"), and
// the set's double that is not finite or else the largest in size (its
// name; the value in *value): what a result that is no finite number names.
std::string mm_row_parameter_name(const MmData* d, int32_t kind, int32_t row, int32_t column);
std::string mm_largest_parameter(const MmData* d, double* value);
// Writes the record as a group in the reader's grammar.
void mm_write_mmdata_group(std::FILE* file, const char* header, const MmData* record);

// Set-up of theories "MM_1" and "MM" (master only): prints " mm file:",
// reads "$mmdata", builds the tables, stores the record under `data` and
// prints " nd=", then the fragment library under `fragments` (" fragm:").
void mm_read_mmdata_file(const char* path, const char* data, const char* fragments);
// Reads the fragment library group "mmfrag" into a zeroed 369,824-byte block
// (an MmFrag): a file without the group gives 0 fragments, a faulty library
// a count of -1.
void mm_read_fragment_library(std::FILE* file, void* library);
// Opens a model data file (empty path: the job input) or stops the run with
// "file '<path>'?", naming the file and what it should hold (`holding`, as
// "the group '$mmdata'"); the label of a path in messages.
std::FILE* mm_open_model_file(const char* path, const char* holding);
const char* mm_file_label(const char* path);
// Reads the fragment library of the open file and stores it under the record
// name, printing " fragm: <count>".
void mm_store_fragment_library(std::FILE* file, const char* fragments);
// Types the molecule from the fragment library (master only) with the mode
// of its connect setting; with no fragments the molecule stays as it is.
// Untyped atoms stop the run (" mmtype ?").
void mm_read_molecule_types(const char* molecule, const char* fragments);

}  // namespace kelvane
