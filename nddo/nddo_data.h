// The NDDO parameter record "nddo_data": one fixed-layout image of every
// parameter of the NDDO model for up to five species (element types), with
// the reader of the NDDO data file and its writers.
//
// The image holds no pointers: every field stands at a fixed byte offset, so
// the image is broadcast and used without any fix-up. The record holds it
// packed at its counts (see nddo_write_data_record). Integers are
// 32-bit, reals 64-bit doubles, as in memory.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

constexpr int32_t kNddoMaxSpecies = 5;
constexpr int32_t kNddoMaxAtomicNumber = 54;
constexpr int32_t kNddoMaxL = 3;
constexpr int32_t kNddoMaxPrimitives = 32;
constexpr int32_t kNddoMaxCoreShells = 6;
constexpr int32_t kNddoMaxEcpTerms = 4;
constexpr int32_t kNddoMaxCoefficients2 = 15;
constexpr int32_t kNddoPairLists = 69;
constexpr int32_t kNddoPairFunctions = 20252;  // sum of the 69 list capacities
constexpr int32_t kNddoTripleFunctions = 45;    // per three-centre list
constexpr int32_t kNddoMaxCoefficients3 = 729;
constexpr int32_t kNddoPairs = kNddoMaxSpecies * (kNddoMaxSpecies + 1) / 2;
constexpr int32_t kNddoTriples = kNddoPairs * kNddoMaxSpecies;

// Model switches of the header line of the group "nddo"; -1 in a species
// slot that no atom entry reached.
struct NddoHeader {
  int32_t eq, df, vo, bf;
  int32_t nr[2];
  int32_t s;
  int32_t reserved;
};

// Per-species data: electron counts, shell structure, Gaussian functions,
// effective core potential. Coefficients multiply unnormalised primitives
// r^l exp(-alpha r^2) (the primitive normalisation is folded in).
struct NddoSpecies {
  int32_t atom;      // atomic number
  int32_t nel;       // electrons in the o shells
  int32_t ncore_el;  // core electrons (2 ncore without an ECP switch)
  int32_t lcore;     // highest core angular momentum, -1 without core
  int32_t Lo;        // highest l of the o (minimal) set
  int32_t Lv;        // highest l of the v (added) set, -1 for none
  int32_t ncore;     // number of core functions
  int32_t no;        // (Lo+1)^2
  int32_t nv;        // (Lv+1)^2, 0 when Lv = -1
  int32_t ecp;       // " ecp =" of the header, -1 when absent
  int32_t ne[4];
  int32_t nprim[4];
  int32_t nc[4];
  int32_t necp[4];
  int32_t ecp_n[4][4];
  int32_t reserved[2];
  NddoHeader header;
  double E0;
  double exponent[4][32];
  double co[4][32];
  double cv[4][32];
  double cc[4][6][32];
  double eo[4];
  double ev[4];
  double ec[4][6];
  double ecp_zeta[4][4];
  double ecp_d[4][4];
  double r0;
};

// One-centre parameters of a species (group "nddo1").
struct NddoOneCentre {
  int32_t count[9];
  int32_t reserved;
  double foo[4], fvo[4], fvv[4];
  double goooo[17], gvooo[32], gvvoo[24], gvovo[30], gvvvo[32], gvvvv[17];
};

// A parameter function of the interatomic distance R.
struct NddoFunction2 {
  int32_t n;  // polynomial coefficients used, 0..15
  int32_t m;  // Coulomb-tail order
  double q;   // Coulomb-tail strength
  double a;   // exponent
  double c[15];
};

// Two-centre parameter functions of a species pair (group "nddo2"): the pair
// energy function and 69 lists of capacities fixed by the layout, one after
// the other in `functions` (list k starts at nddo_pair_list_start(k)).
struct NddoPair {
  int32_t count[kNddoPairLists];
  int32_t reserved;
  NddoFunction2 eij;
  NddoFunction2 functions[kNddoPairFunctions];
};

// A function of the three geometric variables t, s, r of an atom triple.
struct NddoFunction3 {
  int32_t n[3];
  int32_t reserved;
  double a[2];
  double reserved2;
  double c[kNddoMaxCoefficients3];  // c[i + n0 j + n0 n1 k] for t^i s^j r^k
};

// Three-centre parameter functions of a pair in the field of a third species
// (group "nddo3"): lists "fooij", "fvoij", "fovij", "fvvij".
struct NddoTriple {
  int32_t count[4];
  char reserved[1032];
  NddoFunction3 list[4][kNddoTripleFunctions];
};

struct NddoData {
  int32_t nspecies;
  int32_t species_index[kNddoMaxAtomicNumber + 1];  // slot of Z, -1 for none
  NddoSpecies species[kNddoMaxSpecies];
  NddoOneCentre one_centre[kNddoMaxSpecies];
  NddoPair pair[kNddoPairs];
  NddoTriple triple[kNddoTriples];
};

constexpr int64_t kNddoDataBytes = 123158024;

// --------------------------------------------------------------- indexing
// Pair index of two species (unordered).
inline int32_t nddo_pair_index(int32_t s, int32_t t) {
  const int32_t h = s > t ? s : t, l = s > t ? t : s;
  return h * (h + 1) / 2 + l;
}
// Triple index of the pair (s, t) with a third species u.
inline int32_t nddo_triple_index(const NddoData* d, int32_t s, int32_t t, int32_t u) {
  return nddo_pair_index(s, t) * d->nspecies + u;
}

// Name, capacity and first function (within NddoPair::functions) of pair
// list k (0..68); whether the list carries a Coulomb tail (m and q).
const char* nddo_pair_list_name(int32_t k);
int32_t nddo_pair_list_capacity(int32_t k);
int32_t nddo_pair_list_start(int32_t k);
bool nddo_pair_list_has_tail(int32_t k);
// List number of a pair function name, -1 for none.
int32_t nddo_pair_list_find(const char* name);

// Value of a two-centre parameter function at distance R: plain, with its
// Coulomb tail (tail = true), and the pair energy function.
double nddo_function2_value(const NddoFunction2* f, double R, bool tail);
double nddo_pair_energy_value(const NddoFunction2* eij, double R);

// Called with the image after every load and broadcast; the image holds no
// pointers, so there is nothing to do.
void nddo_relocate_data(const NddoData* data);

// ------------------------------------------------------------ data file
// Reads the NDDO data file `file_name` (standard input when empty) and writes
// the image as record `record`. `in_use` has at least 55 entries indexed by
// atomic number: a non-zero entry keeps that element's species. Every error
// stops the run with a message naming the group and the entry.
void nddo_read_data_file(const char* file_name, const char* record, const int32_t* in_use);
// The text of the file (standard input when the name is empty, also a pipe)
// as a seekable scratch stream, read once; the caller closes it.
std::FILE* nddo_open_data_file(const char* file_name);
// The image of record `record` in a block of the memory pool, which the
// caller releases: the species block and the entries the record holds are
// read into their places, the entries of the kept pairs and triples that the
// evaluators read past the counts are cleared, and the rest of the block is
// left as the pool gives it (its pages are never touched).
NddoData* nddo_read_data_record(const char* record);
// The same into `data`, a block of kNddoDataBytes.
void nddo_read_data_record_into(const char* record, NddoData* data);
// Writes the image as record `record`, packed at its counts (the record
// keeps the room of the whole layout, only the packed bytes are written);
// returns the bytes written.
int64_t nddo_write_data_record(const char* record, const NddoData* data);
// Reads the file (from its start) into `data`; the stream must be seekable. The species
// blocks are cleared first; of the pair and triple blocks of the kept
// species the counts and the entries read are set, and the entries past the
// counts of the shell-order pair lists and of every three-centre area are
// cleared; the rest stays as it was.
void nddo_parse_data_file(std::FILE* file, NddoData* data, const int32_t* in_use);

// The text of a data file in memory, the reading position in it, and where
// the items of each group start (just past its name; null for a group the
// text lacks), found in one pass over the text.
enum NddoGroup : int32_t {
  kNddoGroupSpecies,      // "nddo"
  kNddoGroupBasis,        // "basis"
  kNddoGroupEcp,          // "ecp"
  kNddoGroupOneCentre,    // "nddo1"
  kNddoGroupTwoCentre,    // "nddo2"
  kNddoGroupThreeCentre,  // "nddo3"
  kNddoGroups
};
struct NddoText {
  const char* at;
  const char* end;
  const char* group[kNddoGroups];
};
// The text [begin, end) positioned at its start, with its groups found.
NddoText nddo_find_groups(const char* begin, const char* end);

// Group readers on the text. 0 read, -1 group absent, 1 malformed (the
// reader has printed what is wrong). nddo_read_one_centre_group and
// nddo_read_three_centre_group start at the position (just after the
// group's name); the others find their group first.
int32_t nddo_read_basis_group(NddoText* text, NddoData* data);
int32_t nddo_read_ecp_group(NddoText* text, NddoData* data);
int32_t nddo_read_one_centre_group(NddoText* text, NddoData* data);
int32_t nddo_load_one_centre_group(NddoText* text, NddoData* data);
int32_t nddo_read_two_centre_group(NddoText* text, NddoData* data);
int32_t nddo_read_three_centre_group(NddoText* text, NddoData* data);
int32_t nddo_load_three_centre_group(NddoText* text, NddoData* data);

// ------------------------------------------------------------ writers
// Print the image as data-file groups on standard output.
void nddo_write_header_group(const NddoData* data, const char* heading);
void nddo_write_one_centre_group(const NddoData* data);
void nddo_write_two_centre_group(const NddoData* data);
void nddo_write_three_centre_group(const NddoData* data);
void nddo_print_pair_entries(const char* name, const NddoFunction2* entries, int32_t count);
void nddo_print_pair_entries_mq(const char* name, const NddoFunction2* entries, int32_t with_mq,
                                int32_t count);

}  // namespace kelvane
