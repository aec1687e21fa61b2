// Whether a molecule lies inside what a loaded force-field set describes
// (see coverage.h).
#include "mm/coverage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mm/environments.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/mm_engine.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kBohrAngstrom = 0.529177249;

// Columns of an MM0 bond row (the built-in list "bn ro ar b0 b1 b2 ...") and
// of an MM "eb" row ("b0 b1 b2 a o ce ae", then the ints mv and m).
constexpr int32_t kMm0BondRo = 1, kMm0BondB0 = 3;
constexpr int32_t kEbO = 4;

// The flag is an int kept inside the row of doubles, at byte 124, the second half of element 15;
// memcpy reads it without breaking the aliasing rules.
int32_t mm0_row_keb(const double* row) {
  int32_t keb = 0;
  std::memcpy(&keb, reinterpret_cast<const char*>(row) + 124, 4);
  return keb;
}

double distance(const double* x, int32_t i, int32_t j) {
  const double* a = x + 3 * static_cast<int64_t>(i);
  const double* b = x + 3 * static_cast<int64_t>(j);
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Only the slots of atom i are searched, so a bond entered under j alone is not seen from i. Slots
// are filled from the front, and the first negative partner ends the row. An entry for j with a
// value of 0 or less does not count as a bond.
bool listed_bond(const int32_t* partners, const int32_t* values, int32_t k, int32_t i, int32_t j) {
  if (!partners || k <= 0) return false;
  for (int32_t s = 0; s < k && partners[static_cast<int64_t>(k) * i + s] >= 0; ++s)
    if (partners[static_cast<int64_t>(k) * i + s] == j && values[static_cast<int64_t>(k) * i + s] > 0) return true;
  return false;
}

bool listed_any(const int32_t* partners, int32_t k, int32_t n) {
  if (!partners || k <= 0) return false;
  for (int64_t s = 0; s < static_cast<int64_t>(k) * n; ++s)
    if (partners[s] >= 0) return true;
  return false;
}

// The value of the listed bond i-j (0 when not listed).
int32_t listed_value(const int32_t* partners, const int32_t* values, int32_t k, int32_t i, int32_t j) {
  if (!partners || k <= 0) return 0;
  for (int32_t s = 0; s < k && partners[static_cast<int64_t>(k) * i + s] >= 0; ++s)
    if (partners[static_cast<int64_t>(k) * i + s] == j) return values[static_cast<int64_t>(k) * i + s];
  return 0;
}

// Whether some bond value of the MM0 type pair (ti, tj) has a variant row.
bool mm0_pair_has_variants(const Mm0Data* d, int32_t ti, int32_t tj) {
  // Value 0 is left out, since it stands for a pair without a bond value. The index array turns
  // type pair and value into a local number, negative when there is none, and that number then
  // selects a variant row of type ti; both lookups must succeed.
  const int32_t G = d->type_count;
  for (int32_t v = 1; v < kMm0BondValues; ++v) {
    const int32_t li = d->local_bond_index[v + 64 * (tj + G * ti)];
    if (li >= 0 && d->bond_variant_row[li + 32 * ti] >= 0) return true;
  }
  return false;
}

void note_gap(MmCoverageGap* gap, int32_t kind, int32_t i, int32_t j, int32_t ti, int32_t tj, double r,
              double reference) {
  // Details are kept for the first gap only; later ones just raise the count. A caller that fills
  // a further field, such as value, must do so while count is still 0, before this call.
  if (gap->count++ > 0) return;
  gap->kind = kind;
  gap->i = i;
  gap->j = j;
  gap->type_i = ti;
  gap->type_j = tj;
  gap->r = r;
  gap->reference = reference;
}

void clear_gap(MmCoverageGap* gap) { *gap = MmCoverageGap{kMmCovered, -1, -1, -1, -1, 0.0, 0.0, 0, 0, -1, -1}; }

// Symmetric in a and b, so the two arms of an angle may come in either order: (2, 1) and (1, 2)
// both give 4.
int32_t packed_index(int32_t a, int32_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }

// The bond list in compressed rows with every value replaced by its row
// position, as the engine forms it; false when a listed bond has no row
// (the engine reports it, naming the atoms and the value).
bool bond_positions(std::vector<int32_t>* offsets, std::vector<int32_t>* partners, std::vector<int32_t>* positions,
                    const MmData* model, const int32_t* groups, const int32_t* bond_partners,
                    const int32_t* bond_values, int32_t bond_slots, int32_t n) {
  // The first call has null outputs and yields the number of entries; the second fills the arrays.
  // positions receives the bond values at first, and mm_match_bond_rows then overwrites them in
  // place. The arrays keep at least one element, so a molecule without bonds still has valid
  // pointers.
  const int32_t entries = mm0_build_bond_csr(nullptr, nullptr, nullptr, nullptr, bond_partners, bond_values,
                                             bond_slots, n);
  offsets->assign(n + 1, 0);
  partners->assign(entries > 0 ? entries : 1, 0);
  positions->assign(entries > 0 ? entries : 1, 0);
  mm0_build_bond_csr(partners->data(), positions->data(), offsets->data(), nullptr, bond_partners, bond_values,
                     bond_slots, n);
  return mm_match_bond_rows(positions->data(), partners->data(), offsets->data(), groups, model, n) == 0;
}

// The arm number of the arm centre-end at this bond position, as the angle
// terms find it (-1 where they take no term: no bond class or no "cb" row).
int32_t angle_arm(const MmData* model, int32_t g_centre, int32_t g_end, int32_t position) {
  // The two lookups below use opposite directions: the cb row goes by the code from centre to end,
  // the arm number by the code from end to centre.
  const int32_t c = mm_bond_class(model, g_centre, g_end, position);
  if (c < 0 || !mm_class_row(model, kMmRowFa, g_end)) return -1;
  if (!mm_row_at(model, kMmRowCb, mm_directed_code(c, g_centre, g_end))) return -1;
  return mm_table(model, kMmSlotAngleArms)[mm_directed_code(c, g_end, g_centre)];
}

// Text of the first gap: what the pair is and why the set does not hold it;
// the type names are given by the caller.
void describe_gap(char* text, size_t size, const MmCoverageGap& gap, const int32_t* atomic_numbers,
                  const char* type_i, const char* type_j) {
  // The gap must come from a pair finder that counted at least one case, since a cleared gap has
  // atoms of -1. Atoms are printed from 1, and lengths, kept in bohr, in angstrom. The last branch
  // takes each kind other than the first two as a short bond, so an angle gap must not come here.
  const char* zi = mol_element_symbol(atomic_numbers[gap.i]);
  const char* zj = mol_element_symbol(atomic_numbers[gap.j]);
  if (gap.kind == kMmNoValueRow)
    std::snprintf(text, size,
                  "the bond of atoms %d and %d (%s-%s) has the bond value %d, for which the set has no row of their "
                  "types %s and %s (it has rows for other values of the pair, and the pair's row without a value "
                  "describes another bond)",
                  gap.i + 1, gap.j + 1, zi, zj, gap.value, type_i, type_j);
  else if (gap.kind == kMmNoBondRow)
    std::snprintf(text, size,
                  "atoms %d and %d (%s-%s, %.3f A apart) are at bonding distance, but the set has no bond row "
                  "for their types %s and %s",
                  gap.i + 1, gap.j + 1, zi, zj, gap.r * kBohrAngstrom, type_i, type_j);
  else
    std::snprintf(text, size,
                  "the bond of atoms %d and %d (%s-%s) is %.3f A long, under %.2f times the %.3f A of the set's "
                  "bond row for their types %s and %s: a multiple bond, which that row does not describe",
                  gap.i + 1, gap.j + 1, zi, zj, gap.r * kBohrAngstrom, kMmShortBondFactor,
                  gap.reference * kBohrAngstrom, type_i, type_j);
}

// Names are fields of 32 bytes that need not end in a terminator, so out must have 33 bytes.
void name_of(char* out, const char* name) {
  std::memcpy(out, name, 32);
  out[32] = '\0';
}

// True without a NEval record or with a count of 0, so the coverage checks run at the first
// evaluation and are not repeated at later ones.
int32_t first_evaluation() {
  if (!rec_exists("NEval")) return 1;
  int32_t count = 0;
  rec_read("NEval", 0, &count, 4);
  return count == 0;
}

}  // namespace

// The limit is the sum of the radii plus 1.2 ab / (a + b): radii 1 and 2 give 3 + 0.8 = 3.8. An
// element without a positive radius is never at bonding distance, which also keeps the division
// away from zero. Negative atomic numbers are looked up as 0.
bool mm_at_bonding_distance(int32_t z1, int32_t z2, double r) {
  const double a = mol_connection_radius(z1 > 0 ? z1 : 0), b = mol_connection_radius(z2 > 0 ? z2 : 0);
  if (a <= 0.0 || b <= 0.0) return false;
  return r <= a + b + 1.2 * a * b / (a + b);
}

// A pair is examined when it is listed as a bond or lies at bonding distance; other pairs are
// passed over whatever their rows hold. The work grows with n squared. The return value is the
// number of gaps, and gap describes the first.
int32_t mm0_find_coverage_gaps(MmCoverageGap* gap, const Mm0Data* model, const int32_t* types,
                               const double* coordinates, const int32_t* atomic_numbers,
                               const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots,
                               int32_t n) {
  clear_gap(gap);
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      const double r = distance(coordinates, i, j);
      const bool listed = listed_bond(bond_partners, bond_values, bond_slots, i, j);
      if (!listed && !mm_at_bonding_distance(atomic_numbers[i], atomic_numbers[j], r)) continue;
      const Mm0PairRows rows = mm0_pair_rows(types, bond_partners, bond_values, model, bond_slots, i, j);
      const int32_t value = listed ? listed_value(bond_partners, bond_values, bond_slots, i, j) : 0;
      // A listed value without its own row is a gap here only if the type pair has rows for other
      // values; otherwise the pair's row is judged below, as for an unlisted contact.
      if (value > 0 && !rows.variant && mm0_pair_has_variants(model, types[i], types[j])) {
        if (gap->count == 0) gap->value = value;
        note_gap(gap, kMmNoValueRow, j, i, types[j], types[i], r, 0.0);
        continue;
      }
      const double* row = rows.bond;
      const double ro = row[kMm0BondRo];
      const bool well = row[kMm0BondB0] != 0.0 || row[kMm0BondB0 + 1] != 0.0 || row[kMm0BondB0 + 2] != 0.0;
      // A row counts as present when ro is positive and it has either keb = 1 or a nonzero
      // coefficient among b0, b1 and b2. The negated comparison also rejects a ro that is not a
      // number.
      if (!(ro > 0.0) || (mm0_row_keb(row) != 1 && !well))
        note_gap(gap, kMmNoBondRow, j, i, types[j], types[i], r, 0.0);
      else if (r < kMmShortBondFactor * ro)
        note_gap(gap, kMmShortBond, j, i, types[j], types[i], r, ro);
    }
  return gap->count;
}

int32_t mm_find_coverage_gaps(MmCoverageGap* gap, const MmData* model, const int32_t* type_numbers,
                              const int32_t* groups, const double* coordinates, const int32_t* atomic_numbers,
                              const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots,
                              int32_t n) {
  clear_gap(gap);
  if (model->rows[kMmRowEb] <= 0 || n < 2) return 0;
  std::vector<int32_t> offsets, partners, positions;
  // A listed bond without a row gives 0 here, the same as full coverage. A caller that must tell
  // the two apart has to repeat the match, as mm_check_coverage does.
  if (!bond_positions(&offsets, &partners, &positions, model, groups, bond_partners, bond_values, bond_slots, n))
    return 0;
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      int32_t position = 0;
      for (int32_t e = offsets[i]; e < offsets[i + 1]; ++e)
        if (partners[e] == j) position = positions[e];
      const double r = distance(coordinates, i, j);
      // Position 0 means the pair is not listed. It then needs a row only at bonding distance,
      // looked up under the class of position 0, and its length is not tested further.
      if (position == 0) {
        if (!mm_at_bonding_distance(atomic_numbers[i], atomic_numbers[j], r)) continue;
        const int32_t c = mm_bond_class(model, groups[i], groups[j], 0);
        if (c < 0 || !mm_row_at(model, kMmRowEb, c))
          note_gap(gap, kMmNoBondRow, j, i, type_numbers[j], type_numbers[i], r, 0.0);
        continue;
      }
      const int32_t c = mm_bond_class(model, groups[i], groups[j], position);
      const double* eb = c < 0 ? nullptr : mm_row_at(model, kMmRowEb, c);
      // The length test applies only to rows whose second integer is -1; other rows, and listed
      // bonds without a row, are passed over.
      if (!eb || mm_row_integers(model, kMmRowEb, eb)[1] != -1) continue;
      const double o = eb[kEbO];
      if (o > 0.0 && r < kMmShortBondFactor * o)
        note_gap(gap, kMmShortBond, j, i, type_numbers[j], type_numbers[i], r, o);
    }
  return gap->count;
}

// trained has one entry per ec row: above 0 is covered, 0 goes to gap and below 0 to unrecorded,
// which may be null. Both keep the first case and a count of all, and the return value counts gap
// alone. A null trained, a set without ec rows or fewer than three atoms leaves nothing to check,
// and a listed bond without a row also returns 0.
int32_t mm_find_angle_gaps(MmCoverageGap* gap, const MmData* model, const int32_t* trained, const int32_t* groups,
                           const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots, int32_t n,
                           MmCoverageGap* unrecorded) {
  clear_gap(gap);
  if (unrecorded) clear_gap(unrecorded);
  if (!trained || model->M <= 0 || model->rows[kMmRowEc] <= 0 || n < 3) return 0;
  std::vector<int32_t> offsets, partners, positions;
  if (!bond_positions(&offsets, &partners, &positions, model, groups, bond_partners, bond_values, bond_slots, n))
    return 0;
  const int32_t* angle_offsets = mm_table(model, kMmSlotAngleOffsets);
  for (int32_t z = 0; z < n; ++z) {
    const int32_t gz = groups[z];
    if (!mm_class_row(model, kMmRowFa, gz)) continue;
    for (int32_t ef = offsets[z]; ef < offsets[z + 1]; ++ef) {
      const int32_t y = angle_arm(model, gz, groups[partners[ef]], positions[ef]);
      if (y < 0) continue;
      // Taking ea below ef visits each pair of arms once: a centre with four usable arms has 6
      // angles.
      for (int32_t ea = offsets[z]; ea < ef; ++ea) {
        const int32_t x = angle_arm(model, gz, groups[partners[ea]], positions[ea]);
        if (x < 0) continue;
        // The angle rows of a centre group form a packed triangle over its arm numbers, starting
        // at angle_offsets[gz]. A negative result means there is no row, which is not counted as a
        // gap.
        const int32_t row = mm_row_number_at(model, kMmRowEc, angle_offsets[gz] + packed_index(x, y));
        if (row < 0 || trained[row] > 0) continue;
        MmCoverageGap* into = trained[row] == 0 ? gap : unrecorded;
        if (!into || into->count++ > 0) continue;
        into->kind = trained[row] == 0 ? kMmUntrainedAngle : kMmUnrecordedAngle;
        into->i = partners[ea];
        into->centre = z;
        into->j = partners[ef];
        into->row = row;
      }
    }
  }
  return gap->count;
}

int32_t mm_read_angle_record(std::FILE* file, const MmData* model, int32_t* counts) {
  const int32_t rows = model->rows[kMmRowEc];
  // All rows start at -1, so a row without a line in the record stays distinct from one recorded
  // with 0 molecules.
  for (int32_t r = 0; r < rows; ++r) counts[r] = -1;
  MmEnvironmentRecord lines;
  const int32_t status = mm_read_environment_group(file, "mmangles", 6, &lines);
  if (status != 1) return status;
  for (const auto& [key, count] : lines) {
    // Three types with the two bond values between them.
    char names[3][65] = {};
    // atoms mirrors the five integers of a row, types at 0, 2 and 4 and bond values at 1 and 3, so
    // one memcmp compares them all. The match follows the stored order: a line with its ends
    // exchanged is accepted only if a row has that order.
    int32_t atoms[5] = {}, row = -1;
    if (std::sscanf(key.c_str(), "%64s %d %64s %d %64s", names[0], &atoms[1], names[1], &atoms[3], names[2]) == 5) {
      for (int32_t k = 0; k < 3; ++k) atoms[2 * k] = mm_find_type(model, names[k], 0);
      for (int32_t r = 0; r < rows && row < 0 && atoms[0] >= 0 && atoms[2] >= 0 && atoms[4] >= 0; ++r)
        if (std::memcmp(mm_row_atoms(model, kMmRowEc, r), atoms, sizeof atoms) == 0) row = r;
    }
    // row is still -1 if the line does not parse, a type is unknown or no row has these types and
    // values. One such line ends the reading with -1.
    if (row < 0) {
      std::printf("\n the set's record (group '$mmangles') cannot be read at '%s %d': each line names an angle row "
                  "of group '$mmdata' (type, bond value, centre type, bond value, type) and the number of training "
                  "molecules with an angle of its class\n",
                  key.c_str(), count);
      return -1;
    }
    counts[row] = count;
  }
  return 1;
}

void mm_store_angle_record(std::FILE* file, const MmData* model, const char* name) {
  const int32_t rows = model->rows[kMmRowEc];
  // The record is the row count followed by one count per row, 4 bytes each, so 3 rows take 16
  // bytes. check_angle_coverage compares the leading number with the loaded set before it uses the
  // rest.
  std::vector<int32_t> record(static_cast<size_t>(rows) + 1, -1);
  record[0] = rows;
  const int32_t status = mm_read_angle_record(file, model, record.data() + 1);
  if (status < 0) run_fatal_stop();
  if (status == 1) rec_write(name, 0, record.data(), 4 * static_cast<int64_t>(record.size()));
}

void mm0_check_coverage(const Molecule* mol, const Mm0Data* model) {
  // Only the master process checks, at the first evaluation and for the full model alone. A gap
  // here leads to a warning and the run goes on, while mm_check_coverage stops.
  if (!run_state.master || model->eq != kMm0FullModel || !first_evaluation()) return;
  const int32_t n = mol->natom;
  std::vector<int32_t> types(n > 0 ? n : 1);
  mm0_assign_types(types.data(), nullptr, nullptr, mol->atomic_number, mol->type_name, model, n);
  MmCoverageGap gap;
  if (mm0_find_coverage_gaps(&gap, model, types.data(), mol->xyz, mol->atomic_number, mol->conn_index,
                             mol->conn_value, mol->conn_length, n) == 0) {
    mm_check_environments(mol, "MM0", false);
    return;
  }
  char ti[33], tj[33], text[400];
  name_of(ti, model->type_names[gap.type_i][0]);
  name_of(tj, model->type_names[gap.type_j][0]);
  describe_gap(text, sizeof text, gap, mol->atomic_number, ti, tj);
  // A set whose bond rows are keyed by bond values needs the molecule's bonds.
  const bool unbonded = !listed_any(mol->conn_index, mol->conn_length, n);
  std::printf("\n MM0 warning: %s; the results do not hold for this molecule (%d such pair%s)%s\n", text,
              gap.count, gap.count == 1 ? "" : "s",
              unbonded && model->bond_variant_count > 0
                  ? "; the set's bond rows need bonds: give connect=3 in the head of group '$molecule'"
                  : "");
  mm_check_environments(mol, "MM0", false);
}

namespace {

// The text of an angle gap: its atoms, their elements, the centre and the
// types and bond values of its angle row.
std::string angle_text(const Molecule* mol, const MmData* model, const MmCoverageGap& gap) {
  const int32_t* a = mm_row_atoms(model, kMmRowEc, gap.row);
  char t[3][33];
  for (int32_t k = 0; k < 3; ++k) name_of(t[k], mm_types(model)[a[2 * k]].name);
  const int32_t* z = mol->atomic_number;
  char text[300];
  std::snprintf(text, sizeof text, "the angle of atoms %d, %d and %d (%s-%s-%s, at atom %d) has the environment %s %d "
                "%s %d %s (types and bond values of its angle row)",
                gap.i + 1, gap.centre + 1, gap.j + 1, mol_element_symbol(z[gap.i]), mol_element_symbol(z[gap.centre]),
                mol_element_symbol(z[gap.j]), gap.centre + 1, t[0], a[1], t[1], a[3], t[2]);
  return text;
}

// MM: stops at the first bonded angle whose row the set's angle record gives
// no training molecule. Where the record gives a row no count (a set
// without the record, as task MM writes its fitted sets, or one whose record
// lacks the row's line), what the angle was fitted on is not known: one
// warning says that its coverage cannot be checked, and the run goes on (a
// stop would refuse every set made by hand or by a fit).
// Returns true when the set has no angle record at all and the molecule has
// angles it would check (the caller's warning names it with the other
// records the set lacks).
bool check_angle_coverage(const Molecule* mol, const MmData* model, const int32_t* groups) {
  int32_t rows = -1;
  if (rec_exists("mmangles")) rec_read("mmangles", 0, &rows, 4);
  // The start value -1 matches no row count, so a missing record counts as unrecorded. So does one
  // whose row count differs from the set's, because its counts could not be assigned to these
  // rows.
  const bool recorded = rows == model->rows[kMmRowEc];
  std::vector<int32_t> trained(model->rows[kMmRowEc] > 0 ? model->rows[kMmRowEc] : 1, -1);
  if (recorded && rows > 0) rec_read("mmangles", 4, trained.data(), 4 * static_cast<int64_t>(rows));
  MmCoverageGap gap, unrecorded;
  if (mm_find_angle_gaps(&gap, model, trained.data(), groups, mol->conn_index, mol->conn_value, mol->conn_length,
                         mol->natom, &unrecorded) == 0) {
    // At this point no angle has a count of 0. Without a usable record the result says whether
    // there were angles to check and the warning is left to the caller; with one, a missing line
    // is reported here and the result is false.
    if (unrecorded.count == 0 || !recorded) return unrecorded.count > 0;
    std::printf("\n MM warning: %s, for which the set's angle record (group '$mmangles') has no line: whether "
                "the molecule's angles lie inside what the set was fitted on cannot be checked (%d such angle%s)\n",
                angle_text(mol, model, unrecorded).c_str(), unrecorded.count, unrecorded.count == 1 ? "" : "s");
    return false;
  }
  std::printf("\n MM: %s, whose class no molecule the set was fitted on had: the row keeps its start terms; the set "
              "does not describe this molecule (%d such angle%s)\n",
              angle_text(mol, model, gap).c_str(), gap.count, gap.count == 1 ? "" : "s");
  run_fatal_stop();
}

}  // namespace

void mm_check_coverage(const Molecule* mol, const MmData* model) {
  if (!run_state.master || !first_evaluation()) return;
  const int32_t n = mol->natom;
  std::vector<int32_t> numbers(n > 0 ? n : 1), groups(n > 0 ? n : 1);
  for (int32_t i = 0; i < n; ++i) {
    char name[33] = {};
    if (mol->type_name) std::memcpy(name, mol->type_name + 32 * static_cast<int64_t>(i), 32);
    char* colon = std::strchr(name, ':');
    // The text from the colon on, the formal charge, is cleared so that the lookup gets the bare
    // type: N3:1 becomes N3, and :1 becomes an empty name passed along with the atomic number.
    if (colon) std::memset(colon, 0, 33 - (colon - name));
    numbers[i] = mm_find_type(model, name, mol->atomic_number[i]);
    if (numbers[i] < 0) return;  // the engine names the atom
    groups[i] = mm_types(model)[numbers[i]].group;
  }
  MmCoverageGap gap;
  if (mm_find_coverage_gaps(&gap, model, numbers.data(), groups.data(), mol->xyz, mol->atomic_number,
                            mol->conn_index, mol->conn_value, mol->conn_length, n) == 0) {
    // A listed bond without a row the engine names itself, before anything
    // that builds on the rows.
    std::vector<int32_t> offsets, partners, positions;
    if (!bond_positions(&offsets, &partners, &positions, model, groups.data(), mol->conn_index, mol->conn_value,
                        mol->conn_length, n))
      return;
    // The angle check is an argument, so it runs first and may stop the run before the
    // environments are compared.
    mm_check_environments(mol, "MM", check_angle_coverage(mol, model, groups.data()));
    return;
  }
  char ti[33], tj[33], text[400];
  name_of(ti, mm_types(model)[gap.type_i].name);
  name_of(tj, mm_types(model)[gap.type_j].name);
  describe_gap(text, sizeof text, gap, mol->atomic_number, ti, tj);
  std::printf("\n MM: %s; the set does not describe this molecule (%d such pair%s)\n", text, gap.count,
              gap.count == 1 ? "" : "s");
  run_fatal_stop();
}


void mm_require_closed_shell(const Molecule* mol, const char* label) {
  const int32_t multiplicity = mol->frag_mult[0];
  if (multiplicity == 1) return;
  std::printf("\n %s: the molecule is %s (multiplicity=%d of group '$molecule'), but a force-field set holds no "
              "rows for unpaired electrons: it describes closed-shell molecules only\n",
              label, multiplicity == 2 ? "a radical" : "an open-shell molecule", multiplicity);
  run_fatal_stop();
}

// Three models are excluded by name and all other eq values are let through, so a further model
// for neutral molecules only would have to be added here.
bool mm0_model_takes_charge(int32_t eq) {
  return eq != kMm0FullModel && eq != kMm0PairModel && eq != kMm0HarmonicModel;
}

void mm0_require_charge(const Molecule* mol, int32_t eq) {
  const int32_t charge = mol->frag_charge[0];
  if (charge == 0 || mm0_model_takes_charge(eq)) return;
  std::printf("\n MM0: the molecule is an ion (charge=%d of group '$molecule'), but the set's model (model eq %d) "
              "has no rows for ions: it describes neutral molecules (the charge model, eq 8, and the general "
              "models take a total charge)\n",
              charge, eq);
  run_fatal_stop();
}

void mm_require_charge(const Molecule* mol, const MmData* model) {
  // A neutral molecule is not checked: the charges of a test set need not
  // add up to a whole number.
  const int32_t charge = mol->frag_charge[0];
  if (charge == 0) return;
  const int32_t n = mol->natom;
  std::vector<int32_t> groups(n > 0 ? n : 1), offsets(n > 0 ? n : 1);
  mm_type_atoms(groups.data(), offsets.data(), mol->atomic_number, mol->type_name, model, n);
  // Each atom adds its offset from mm_type_atoms plus element 1 of its group's qa row, or the
  // offset alone where the group has no such row.
  double total = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* qa = mm_class_row(model, kMmRowQa, groups[i]);
    total += offsets[i] + (qa ? qa[1] : 0.0);
  }
  // The tolerance absorbs rounding in the sum: with charge 1, a total of 1.0000005 passes and one
  // of 0.9 stops the run.
  if (std::fabs(total - charge) <= 1e-6) return;
  std::printf("\n MM: the molecule's charge is %d (charge= of group '$molecule'), but the charges the set gives "
              "its typed atoms add up to %.6f: the set has no rows for this ion (a formal charge goes after the "
              "type name, as type=:1 or type=N3:1 on the atom's line)\n",
              charge, total);
  run_fatal_stop();
}

}  // namespace kelvane
