// Input groups written for re-reading.
#include "molecule/group_writers.h"

#include <cmath>
#include <cstdio>

#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Prints stored matrices and a molecule's basis layout as "$" groups in which every line starts
// with a given prefix. The matrix writer can skip leading rows and handles three storage orders,
// chosen by the sign of columns. The basis writer lists atomic numbers, highest angular momenta
// and shell counts, and adds the shell moments if a second group name is given. Both do nothing
// except on the master process.
void prop_write_matrix_group(const char* record, const char* group, const char* key, const char* count_key,
                             const char* prefix, const char* format, double threshold, int32_t first, int32_t rows,
                             int32_t columns) {
  if (!run_state.master) return;
  const int64_t T = static_cast<int64_t>(first) + rows;
  const int64_t c = columns < 0 ? -static_cast<int64_t>(columns) : columns;
  // The record must hold all first + rows rows, although just the last ones are printed. Zero
  // columns means a packed lower triangle, so first = 2 and rows = 3 read 5 * 6 / 2 = 15 values.
  const int64_t count = columns == 0 ? T * (T + 1) / 2 : c * T;
  double* values = mem_take<double>(count + 1);
  if (count > 0) rec_read(record, 0, values, 8 * count);
  for (int64_t k = 0; k < count; ++k)
    if (std::fabs(values[k]) < threshold) values[k] = 0.0;
  // A caller's format is passed straight to printf with one double, so it must consume exactly
  // that.
  if (format == nullptr) format = "%+22.15e";
  std::printf("%s$%s\n", prefix, group);
  if (count_key != nullptr) std::printf("%s %s=%d\n", prefix, count_key, rows);
  std::printf("%s %s=\n", prefix, key);
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t r = static_cast<int64_t>(first) + i;
    std::printf("%s", prefix);
    const int64_t width = columns == 0 ? i + 1 : c;
    for (int64_t j = 0; j < width; ++j) {
      // In the packed case columns before first are skipped too: with first = 2, row 0 prints
      // value 5 and row 1 prints values 8 and 9. Positive columns are stored column by column,
      // negative ones row by row.
      const int64_t k = columns == 0 ? r * (r + 1) / 2 + first + j : columns > 0 ? r + j * T : r * c + j;
      std::printf(" ");
      std::printf(format, values[k]);
    }
    std::printf("\n");
  }
  std::printf("%s$end\n", prefix);
  mem_release(values);
}

void prop_write_basis_group(const char* molecule, const char* basis, const char* group, const char* moment_group,
                            const char* prefix) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  Basis* bas = bas_read(0, basis, mol);
  const int32_t natoms = mol->natom;
  // An atom without shells gives -1, which empties the loops over l and leaves it out of the
  // moments.
  auto top_l = [&](int32_t a) { return bas->blocks[a]->nshell > 0 ? bas->blocks[a]->lmax : -1; };
  std::printf("\n%s$%s\n", prefix, group);
  std::printf("%s", prefix);
  for (int32_t a = 0; a < natoms; ++a) std::printf(a == 0 ? "q=%d" : ",%d", mol->atomic_number[a]);
  std::printf("\n%s", prefix);
  for (int32_t a = 0; a < natoms; ++a) std::printf(a == 0 ? "L=%d" : ",%d", top_l(a));
  std::printf("\n");
  for (int32_t a = 0; a < natoms; ++a) {
    std::printf("%s", prefix);
    for (int32_t l = 0; l <= top_l(a); ++l)
      std::printf(l > 0 ? ",%d" : a == 0 ? "n=%d" : "  %d", bas->blocks[a]->shells_per_l[l]);
    // The comma before the line break joins the lines of all atoms into a single "n=" list.
    std::printf(a + 1 < natoms ? ",\n" : "\n");
  }
  std::printf("%so=%d,%d\n%s$end\n", prefix, mol->alpha, mol->beta, prefix);
  if (moment_group != nullptr) {
    std::printf("%s$%s\n%ss=\n", prefix, moment_group, prefix);
    for (int32_t a = 0; a < natoms; ++a) {
      const AtomBasis* block = bas->blocks[a];
      if (top_l(a) < 0) continue;
      double* moments = mem_take<double>(block->nshell);
      double* per_l[64] = {};
      // Each l gets a pointer to its first shell inside the one moments block, so the values
      // computed next land in shell order and can be printed by l.
      for (int32_t l = 0; l <= block->lmax && l < 64; ++l) per_l[l] = moments + block->first_shell_of_l[l];
      bas_shell_multipole_moments(per_l, block, 0);
      for (int32_t l = 0; l <= block->lmax; ++l) {
        std::printf("%s", prefix);
        for (int32_t k = 0; k < block->shells_per_l[l]; ++k) std::printf(" %22.15e", per_l[l][k]);
        std::printf("\n");
      }
      mem_release(moments);
    }
    std::printf("%s$end\n", prefix);
  }
  mem_release(mol);
}

}  // namespace kelvane
