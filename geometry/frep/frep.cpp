// The FREP pair potential: parameters, the pair sum behind the theory "FREP"
// and the generic exponential pair term.
#include "geometry/frep/frep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "molecule/molecule.h"
#include "properties/isogrid.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// First atomic numbers of the periods, closed by the table length.
constexpr int32_t kPeriodStart[] = {1, 3, 11, 19, 37, 55, 87, 103};
// One less than the entries of kPeriodStart, so that kPeriodStart[k + 1] exists for the last
// period too.
constexpr int32_t kPeriods = 7;

// Adds the 3x3 block d_a d_b C + delta_ab D, times sign, to the packed
// Hessian at rows 3r.., columns 3c.. (r >= c).
inline void add_block(double* H, int64_t r, int64_t c, const double* d, double C, double D,
                      double sign) {
  // The Hessian is the lower triangle stored row by row, with row n starting at n(n+1)/2. For r =
  // 1, c = 0 and a = 2 the row is 5 and h points at element 15. A diagonal block stops at its own
  // diagonal, since the elements beyond it belong to later rows.
  for (int64_t a = 0; a < 3; ++a) {
    const int64_t row = 3 * r + a;
    double* h = H + row * (row + 1) / 2 + 3 * c;
    const int64_t bmax = r == c ? a + 1 : 3;
    for (int64_t b = 0; b < bmax; ++b) h[b] += sign * (d[a] * d[b] * C + (a == b ? D : 0.0));
  }
}

}  // namespace

// frep_pair_sum indexes the table by atomic number without a check, so this must run first. Number
// 0 is accepted; frep_read_parameters leaves its entry at zero.
void frep_check_atomic_numbers(const int32_t* atomic_number, int32_t natom) {
  for (int32_t i = 0; i < natom; ++i)
    if (atomic_number[i] < 0 || atomic_number[i] >= kFrepTableLength)
      run_fatal_stop_printf(
          "\n FREP: atom %d has atomic number %d; the pair potential knows elements 0 to %d\n",
          i + 1, atomic_number[i], kFrepTableLength - 1);
}

// Input values go in from table[1], which makes the index equal to the atomic number. Returns -1
// with the table all zero when no value was given, and otherwise 0 after filling the gaps.
int32_t frep_read_parameters(double* table, std::FILE* file, const char* group, int32_t length) {
  for (int32_t i = 0; i < length; ++i) table[i] = 0.0;
  if (length > 1 && inp_read_group(file, group, {{"p", 2, length - 1, table + 1}}) != 0)
    run_fatal_stop();
  double largest = 0.0;
  for (int32_t i = 0; i < length; ++i) largest = std::fmax(largest, std::fabs(table[i]));
  if (!(largest > 0.0)) return -1;
  for (int32_t k = 0; k < kPeriods; ++k) {
    const int32_t first = kPeriodStart[k];
    // A table shorter than the full one cuts its last period: with length 12 the third period
    // covers element 11 only.
    const int32_t next = kPeriodStart[k + 1] < length ? kPeriodStart[k + 1] : length;
    if (first >= next) break;
    double top = table[first];
    for (int32_t i = first + 1; i < next; ++i)
      if (table[i] > top) top = table[i];
    for (int32_t i = first; i < next; ++i) {
      // An element without a positive value takes the largest of its period. Values 0, 2.9 and 3.2
      // in one period become 3.2, 2.9 and 3.2; a period with no values at all stays at zero.
      if (table[i] <= 0.0) table[i] = top;
      std::printf(" %4.2lf", table[i]);
    }
    std::printf("\n");
  }
  return 0;
}

// An empty file name means the group is read from standard input. The table is stored as a record,
// from which frep_evaluate takes it later, so this has to run before the first evaluation.
void frep_load_parameters(const char* file_name, const char* group, const char* record) {
  std::FILE* file = stdin;
  if (file_name[0] != '\0') {
    file = fname_open_whole("FREP parameter file", file_name);
    if (file == nullptr)
      run_fatal_stop_printf("\n FREP: cannot open the parameter file \"%s\"\n", file_name);
  }
  FrepParameters table;
  frep_read_parameters(table.p, file, group, kFrepTableLength);
  // Standard input stays open, as other groups are read from it.
  if (file != stdin) std::fclose(file);
  rec_write(record, 0, table.p, sizeof table.p);
  // The isodensity grid of task ISOGRID follows the model's contour.
  IsogridFrepSurface surface;
  surface.project = frep_probe_project;
  surface.frame = frep_probe_frame;
  prop_set_isogrid_frep_surface(surface);
}

// The energy is exp(-a (r - r0)), and the derivatives are those with respect to A; for B the
// gradient has the opposite sign. The two points must not coincide once level is 1 or more,
// because r is then a divisor.
void frep_pair_term(double* energy, double* gradient, double* hessian, const double* A,
                    const double* B, double a, double r0, int32_t level) {
  const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double E = std::exp(-a * (r - r0));
  *energy = E;
  // Lower levels return before touching the later outputs, so those pointers may be null.
  if (level < 1) return;
  // D is the radial derivative divided by r, so that multiplying by d gives the Cartesian
  // gradient.
  const double D = -a * E / r;
  for (int32_t k = 0; k < 3; ++k) gradient[k] = d[k] * D;
  if (level < 2) return;
  // The second radial derivative is a * a * E; C is that less D, over r squared. The six elements
  // follow in packed order: xx, xy, yy, xz, yz, zz.
  const double C = (a * a * E - D) / (r * r);
  hessian[0] = d[0] * d[0] * C + D;
  hessian[1] = d[0] * d[1] * C;
  hessian[2] = d[1] * d[1] * C + D;
  hessian[3] = d[0] * d[2] * C;
  hessian[4] = d[1] * d[2] * C;
  hessian[5] = d[2] * d[2] * C + D;
}

// Sums exp(-2 (r - r0)) over atom pairs from different fragments, with r0 the mean of the two
// table entries. Entries 3 and 4 give r0 = 3.5, so a distance of 4 contributes exp(-1), about
// 0.368. Outputs are cleared first, and only up to the requested level.
void frep_pair_sum(double* energy, double* gradient, double* hessian, const double* xyz,
                   const int32_t* atomic_number, const int32_t* fragment, const double* table,
                   int32_t natom, int32_t level) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  *energy = 0.0;
  if (level >= 1)
    for (int64_t k = 0; k < n3; ++k) gradient[k] = 0.0;
  if (level >= 2)
    for (int64_t k = 0; k < n3 * (n3 + 1) / 2; ++k) hessian[k] = 0.0;
  double sum = 0.0;
  for (int32_t j = 1; j < natom; ++j) {
    const double* Rj = xyz + 3 * static_cast<int64_t>(j);
    const double pj = table[atomic_number[j]];
    // Keeping i below j counts each pair once and meets the r >= c condition of add_block for the
    // mixed block.
    for (int32_t i = 0; i < j; ++i) {
      if (fragment[i] == fragment[j]) continue;
      const double* Ri = xyz + 3 * static_cast<int64_t>(i);
      const double d[3] = {Ri[0] - Rj[0], Ri[1] - Rj[1], Ri[2] - Rj[2]};
      const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double r0 = (table[atomic_number[i]] + pj) * 0.5;
      const double E = std::exp(-2.0 * (r - r0));
      sum += E;
      if (level < 1) continue;
      const double D = -2.0 * E / r;
      for (int32_t k = 0; k < 3; ++k) {
        gradient[3 * i + k] += d[k] * D;
        gradient[3 * j + k] -= d[k] * D;
      }
      if (level < 2) continue;
      const double C = (4.0 * E - D) / (r * r);
      add_block(hessian, i, i, d, C, D, 1.0);
      add_block(hessian, j, j, d, C, D, 1.0);
      // The mixed block is the negative of the diagonal ones because the pair energy depends only
      // on the difference of the two positions.
      add_block(hessian, j, i, d, C, D, -1.0);
    }
  }
  *energy = sum;
}

void frep_evaluate(const char* energy, const char* gradient, const char* hessian,
                   const char* molecule, const char* parameters, int32_t level) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  const int32_t N = mol->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(N);
  // Must come before the pair sum and before the search for the largest entry, both of which index
  // the table by these numbers.
  frep_check_atomic_numbers(mol->atomic_number, N);
  double* g = mem_take<double>(n3 > 0 ? n3 : 1);
  // Below level 2 there is no Hessian and h stays null, which frep_pair_sum and the code below
  // respect by testing level first.
  double* h = level >= 2 ? mem_take<double>(n3 * (n3 + 1) / 2 > 0 ? n3 * (n3 + 1) / 2 : 1) : nullptr;
  FrepParameters table;
  rec_read(parameters, 0, table.p, sizeof table.p);
  double E = 0.0;
  // The gradient record is written at every level; level 0 leaves zeros.
  for (int64_t k = 0; k < n3; ++k) g[k] = 0.0;
  frep_pair_sum(&E, g, h, mol->xyz, mol->atomic_number, mol->fragment, table.p, N, level);
  // exp(-2 (r - r0)) overflows when the contact lengths are far larger than
  // the distances: that is no energy to hand on.
  bool finite = std::isfinite(E);
  // The derivatives are tested as well as the energy, because their divisions by r can fail while
  // E is still finite, as for two coinciding atoms.
  for (int64_t k = 0; k < n3; ++k) finite = finite && std::isfinite(g[k]);
  if (level >= 2)
    for (int64_t k = 0; k < n3 * (n3 + 1) / 2; ++k) finite = finite && std::isfinite(h[k]);
  if (!finite) {
    double largest = 0.0;
    // The largest entry among the atoms present goes into the message, to point at the parameter
    // behind the overflow.
    for (int32_t a = 0; a < N; ++a) largest = std::max(largest, table.p[mol->atomic_number[a]]);
    run_fatal_stop_printf("\n FREP: the repulsion is not finite at this geometry (energy %g): the contact lengths "
                          "of group \"frep\" are far larger than the distances (largest of these atoms %g bohr)\n",
                          E, largest);
  }
  // Records are written only after the finiteness test, so a bad result does not replace earlier
  // ones. The sizes are in bytes, 8 for each double.
  rec_write(energy, 0, &E, 8);
  rec_write(gradient, 0, g, 8 * n3);
  if (level >= 2) {
    rec_write(hessian, 0, h, 8 * (n3 * (n3 + 1) / 2));
    mem_release(h);
  }
  mem_release(g);
  mem_release(mol);
}

}  // namespace kelvane
