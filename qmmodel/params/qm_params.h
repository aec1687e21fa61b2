// Parameter set of the program's own fitted QM model: one relocatable block
// (record "qmdata") with its angular index lists, the "$qmdata" text reader,
// and the store/load operations that move the block between nodes.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// One radial pair function (48 bytes, stored format).
struct QmPairFunction {
  double z;   // exponent ("a")
  double c1;  // "b0"
  double c2;  // "b1"
  double c3;  // "b2"
  double r0;  // shift ("o"; 0 for the first form)
  int32_t form;  // 0 first form, 1 second form
  int32_t mean;  // 0, 1 or 2: how the two sides' exponent scales combine
};
static_assert(sizeof(QmPairFunction) == 48, "QmPairFunction layout");

// One three-centre entry (296 bytes, stored format).
struct QmThreeCentreEntry {
  double w[36];
  int32_t kind;    // 0 "a", 1 "b", 2 "B", 3 "c", 5 "o"
  int32_t option;
};
static_assert(sizeof(QmThreeCentreEntry) == 296, "QmThreeCentreEntry layout");

// The ten int32 of the model line, as the block keeps them at byte 584.
struct QmModelHeader {
  int32_t model;
  int32_t k_flag;
  int32_t ha_flag, vb_flag, yb_flag, wb_flag;
  int32_t e_mode, f_mode, u_mode;
  int32_t third_set;
};
static_assert(sizeof(QmModelHeader) == 40, "QmModelHeader layout");

// The block: a fixed head of 9912 bytes followed by its variable area in the
// same allocation. Use the accessors below; the struct only names the head.
struct QmData {
  unsigned char head[9912];
};

constexpr int32_t kQmHeadBytes = 9912;
constexpr int32_t kQmLists = 500;
constexpr int32_t kQmKeywords = 72;
constexpr int32_t kQmMaxZ = 102;      // atomic numbers 0 .. 102
constexpr int32_t kQmMaxSlots = 102;  // rows of the per-slot head arrays

// Head offsets.
namespace qm_head {
constexpr int32_t kF0 = 576, kModel = 584, kModelHeader = 584, kKFlag = 588, kHaFlag = 592,
                  kVbFlag = 596, kYbFlag = 600, kWbFlag = 604, kEMode = 608, kFMode = 612,
                  kUMode = 616, kThirdSet = 620, kSlots = 624, kPrintAll = 628, kLmax = 632,
                  kTotal = 636, kSlotOfZ = 640, kOccupations = 1052, kL1 = 2684, kL2 = 3092,
                  kL3 = 3500, kListPointers = 3912, kListCounts = 7912;
}

// Keyword catalogue: slot numbers of the head's 72 pointers.
enum QmKeyword : int32_t {
  kQmEa = 0, kQmFa, kQmF1a, kQmF2a, kQmCe, kQmCf, kQmCu, kQmGa, kQmG20a, kQmG22a, kQmG10a,
  kQmG12a, kQmG11a, kQmZa, kQmZ10a, kQmHa, kQmQa, kQmQ1a, kQmQ2a, kQmAeb, kQmR0, kQmAfb,
  kQmAf0b, kQmAf1b, kQmAf2b, kQmAub, kQmBub, kQmAu0b, kQmAu1b, kQmBu1b, kQmAu2b, kQmBu2b,
  kQmAeo, kQmBeo, kQmAfo, kQmAof, kQmAgb, kQmAg0b, kQmAg1b, kQmAvb, kQmBvb, kQmAyb, kQmByb,
  kQmAg6, kQmEb, kQmFb, kQmF1b, kQmF2b, kQmUb, kQmU1b, kQmU2b, kQmEo, kQmEs, kQmFo, kQmFs,
  kQmFu, kQmUo, kQmUs, kQmSo, kQmPo, kQmGb, kQmG20b, kQmG22b, kQmG10b, kQmG12b, kQmG11b,
  kQmVb, kQmYb, kQmWb, kQmEc, kQmFc, kQmUc
};

// How a keyword's table is stored.
enum class QmStorage : int32_t {
  kDirectElement,   // s entries of `per` doubles, the slot points at the values
  kElement,         // index array of s pointers
  kDirectPair,      // "eb": P pair functions
  kUnorderedPair,   // index array of P pointers
  kOrderedPair,     // index array of s*s pointers
  kDirectTriple,    // "ec": s*P triple entries
  kTriple           // index array of s*P pointers
};

struct QmKeywordInfo {
  const char* name;
  QmStorage storage;
};
const QmKeywordInfo& qm_keyword_info(int32_t keyword);
// Keyword number of a name, -1 when none.
int32_t qm_keyword_find(const char* name);
// How many index numbers name one entry of the keyword's table in a row or
// a parameter name (0 for "eb" and "ec", the shell for "eo" and "es").
int32_t qm_keyword_tuple_length(int32_t keyword);

// ---------------------------------------------------------------- index lists
// Each generator writes its tuples (signed bytes) to `out` when given one and
// returns their count; a negative argument gives 0.
int32_t qm_list_ga_tuples(int8_t* out, int32_t a);
int32_t qm_list_g20a_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_g10a_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_g12a_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_g11a_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_ha_tuples(int8_t* out, int32_t a);
int32_t qm_list_fb_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_qa_tuples(int8_t* out, int32_t a);
int32_t qm_list_q1a_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_vb_tuples(int8_t* out, int32_t a);
int32_t qm_list_gb_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_g10b_tuples(int8_t* out, int32_t a, int32_t b, int32_t c);
int32_t qm_list_g11b_tuples(int8_t* out, int32_t a, int32_t b, int32_t c, int32_t d);
int32_t qm_list_yb_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_wb_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_fc_tuples(int8_t* out, int32_t a, int32_t b);
int32_t qm_list_uc_tuples(int8_t* out, int32_t a);

// Width in bytes of one tuple of list position i (0 .. 499).
int32_t qm_list_width(int32_t position);
// Largest l-argument of list position i (the list exists when it is <= lmax).
int32_t qm_list_max_argument(int32_t position);
// Runs the generator of position i (count only when out is null).
int32_t qm_list_generate(int8_t* out, int32_t position);

// ---------------------------------------------------------------- the block
QmData* qm_build_parameter_block(const int32_t* l1, const int32_t* l2, const int32_t* l3,
                                 const int32_t (*occupations)[4], const QmModelHeader* header);
unsigned char* qm_relocate_block(QmData* block);
void qm_store_parameters(const QmData* block, const char* record);
QmData* qm_load_parameters(const char* record);

// Head fields.
int32_t qm_head_int(const QmData* block, int32_t offset);
void qm_set_head_int(QmData* block, int32_t offset, int32_t value);
int32_t qm_slot_count(const QmData* block);
int32_t qm_slot_of(const QmData* block, int32_t z);  // -1 when absent or out of range
int32_t qm_slot_l(const QmData* block, int32_t set, int32_t slot);  // set 1, 2, 3
int32_t qm_list_count(const QmData* block, int32_t position);
const int8_t* qm_list_tuples(const QmData* block, int32_t position);
// Position of a tuple in list `position`, -1 when it equals no entry.
int32_t qm_list_find(const QmData* block, int32_t position, const int8_t* tuple);

// Tables. Per-element tables: the values of one slot (2 doubles per entry
// for the (c, a) keywords, a first). Pair tables: the entries of slots
// (a, b) in the keyword's own order (unordered keywords need a <= b).
// Triple tables: the entries of [c; a, b], a <= b.
double* qm_element_values(QmData* block, int32_t keyword, int32_t slot);
QmPairFunction* qm_pair_values(QmData* block, int32_t keyword, int32_t a, int32_t b);
QmThreeCentreEntry* qm_triple_values(QmData* block, int32_t keyword, int32_t c, int32_t a,
                                     int32_t b);
// Entry counts (in doubles, pair functions or triple entries) of one
// element's, pair's or triple's values, and the list position their
// entries follow (-1 when the entries follow no list).
int32_t qm_element_size(const QmData* block, int32_t keyword, int32_t slot);
int32_t qm_pair_size(const QmData* block, int32_t keyword, int32_t a, int32_t b);
int32_t qm_triple_size(const QmData* block, int32_t keyword, int32_t c, int32_t a, int32_t b);
int32_t qm_element_list(const QmData* block, int32_t keyword, int32_t slot);
int32_t qm_pair_list(const QmData* block, int32_t keyword, int32_t a, int32_t b);
int32_t qm_triple_list(const QmData* block, int32_t keyword, int32_t c, int32_t a, int32_t b);
double* qm_f0(QmData* block);

// ---------------------------------------------------------------- text
// Reads the group "$<name>" of the stream into a new block (pool memory,
// released by the caller); every failure stops the run.
QmData* qm_parse_parameter_group(std::FILE* file, const char* name, int32_t echo);
int32_t qm_read_model_header(std::FILE* file, QmModelHeader* header, int32_t echo);
void qm_set_parameter_defaults(QmData* block);

}  // namespace kelvane

namespace kelvane {
// Writes the block as a "$qmdata" group (header line first) on standard
// output, in the grammar the reader takes back.
void qm_write_parameter_file(QmData* block, const char* header);
}  // namespace kelvane

namespace kelvane {
// One named parameter of a fit: the name in, the value's address and the
// atomic numbers it belongs to (-1 where none) out.
struct FitParameterRef {
  double* address;
  int32_t elements[4];
  char name[32];
};
static_assert(sizeof(FitParameterRef) == 56, "FitParameterRef layout");

// Resolves refs[0 .. count-1] in order; returns count, or -i when refs[i]
// names no value of the block (the entries before it keep their results).
int32_t qm_resolve_parameter_name(FitParameterRef* refs, QmData* block, int32_t count);
}  // namespace kelvane

namespace kelvane {
struct Molecule;
// Plot files of the "fb", "gb" and "ag6" functions of every element pair of
// the training molecules (master only), on a fixed grid and at the training
// distances; the three writers serve one element pair (z1 <= z2).
void qm_plot_pair_functions(QmData* block, const Molecule* molecules, int32_t count);
void qm_write_fb_plots(const char* format, QmData* block, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n);
void qm_write_gb_plots(const char* format, QmData* block, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n);
void qm_write_g6_plots(const char* format, QmData* block, const double* r, const int32_t* order,
                       int32_t z1, int32_t z2, int32_t n);
}  // namespace kelvane

namespace kelvane {
// Controls of the QM theories, record "qmctrl" (72 bytes).
struct QmCtrl {
  double convergence[2];
  double distance[2];  // radius and switching width of the sparse paths (bohr)
  double penalty[2];
  int32_t restrict;    // > 0 closed shell, 0 open, < 0 closed for singlets
  int32_t direct;
  int32_t iterations[2];
  int32_t print;
  int32_t padding;
};
static_assert(sizeof(QmCtrl) == 72, "QmCtrl layout");

void qm_default_controls(QmCtrl* controls);
// Fills the controls from group "scf" of the stream (defaults first);
// returns the group reader's result.
int32_t qm_read_controls(std::FILE* input, QmCtrl* controls);
// Master: reads "$qmdata" of the file (empty path: standard input) into the
// data record and, with a control record name, group "scf" of standard
// input into it.
void qm_read_parameter_file(const char* path, const char* data_record, const char* control_record);
}  // namespace kelvane
