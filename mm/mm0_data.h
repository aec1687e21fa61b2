// The MM0 force-field parameter record "mm0data": one fixed block of
// 7,596,616 bytes without pointers, read from group "$mm0data" and stored,
// broadcast and handed whole to the MM0 evaluations.
//
// Per-type rows ("atom"), per-type-pair rows ("bond", "pair", "bo") and rows
// of three- and four-atom arrangements ("ec", "uc", "vc", "qc", "et", "ut",
// "ez", "uz") keyed through per-type local bond numbers: a bond of value v to
// a partner of type a, seen from type b, has local number
// local_bond_index[v + 64 (a + G b)] (-1 when none).
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

constexpr int32_t kMm0MaxTypeNames = 128;
constexpr int32_t kMm0MaxTypes = 24;       // types the pair and key tables hold
constexpr int32_t kMm0LocalBonds = 32;
constexpr int32_t kMm0BondValues = 64;
constexpr int32_t kMm0Variants = 256;
constexpr int32_t kMm0FamilyRows = 1024;
constexpr int32_t kMm0Sections = 12;

struct Mm0Data {
  double atom[128][24];
  double bond[556][16];   // 15 doubles, then int kvb at byte 120, keb at 124
  double pair[1088][23];  // 22 doubles, two unused int slots
  double bo[300][4];
  double ec[1024][14];    // angle rows: 13 doubles, present flag at byte 104
  double uc[1024][14];
  double vc[1024][14];
  double qc[1024][14];
  double et[1024][4];     // centre rows: 3 doubles, present flag at byte 24
  double ut[1024][4];
  double ez[1024][12];    // torsion rows: 11 doubles, present flag at byte 88
  double uz[1024][12];
  char type_names[128][5][32];
  char column_names[kMm0Sections][64][8];
  double r0[3];
  int32_t local_bond_count[24];
  int32_t local_bond_index[36864];
  int32_t bond_variant_row[768];
  int32_t pair_variant_row[768];
  int32_t angle_key[24576];
  int32_t centre_key[786432];
  int32_t torsion_key[786432];
  int32_t eq, nv, vmm;
  int32_t names_per_type, type_count, local_bond_limit, bond_value_limit;
  int32_t bond_variant_count, pair_variant_count, angle_count, centre_count, torsion_count;
  int32_t centre_zero_max, torsion_zero_max;
  int32_t et_lines, ut_lines, ez_lines, uz_lines;
  int32_t reserved[2];
};
static_assert(sizeof(Mm0Data) == 7596616, "Mm0Data layout");

// Zero block, built-in column-name lists, key tables -1, the limits.
void mm0_set_defaults(Mm0Data* d);
// Local number, seen from type b, of a bond of value v to a partner of type
// a, created for both ends on first mention; -1 for v outside 0..63, or
// after printing "M=32" when a type runs out of local numbers.
int32_t mm0_local_bond_index(Mm0Data* d, int32_t a, int32_t v, int32_t b);
// Reads values by column code (c >= 0: double at 8c of the double row;
// c < 0: int at 4(-(c+1)) of the int row); 0, or 1 when one cannot be read.
int32_t mm0_read_row_values(std::FILE* file, double* row, int32_t* ints, const int32_t* codes,
                            int32_t count);
// Fills the record from group "$<group>" (defaults first; the file is
// rewound); returns 1 at its "$end". Every error stops the run with a
// message.
int32_t mm0_read_data_group(std::FILE* file, const char* group, Mm0Data* d);

// One parameter of the fitting input: a column name with its row in
// parentheses ("e(C)", "ro(C,0,H)", "dus(H,1,C,1,O)", "cr0(1)").
struct FitParameterSlot {
  double* address;      // out: the value inside the record
  int32_t elements[4];  // out: atomic numbers of the "@Z" names of the types, -1 for none
  char name[32];
};
static_assert(sizeof(FitParameterSlot) == 56, "FitParameterSlot layout");

// Binds every slot to its value; creates no rows. A name that resolves to
// nothing prints " '<name>'?" and stops the run. Returns count.
int32_t mm0_resolve_fit_parameters(FitParameterSlot* slots, Mm0Data* d, int32_t count);
// Writes the record as a group that the reader reads back, standard output.
void mm0_write_data_group(const Mm0Data* d, const char* title);
// The element table of the harmonic bonded model on "h0>" lines.
void mm0_print_element_table(const Mm0Data* d);

// Set-up of theories "MM0" and "MM0_N2": the master reads the group and the
// fragment library; with the broadcast flag every node stores the record.
void mm_read_mm0data_file(const char* path, const char* data, const char* fragments,
                          int32_t broadcast);

}  // namespace kelvane
