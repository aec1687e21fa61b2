// Input groups written for re-reading, and task COMPARE that reads two
// density groups back.
#include "properties/matrix_groups.h"

#include <cmath>
#include <cstdio>

#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/coulomb_matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

void prop_write_matrix_group(const char* record, const char* group, const char* key, const char* count_key,
                             const char* prefix, const char* format, double threshold, int32_t first, int32_t rows,
                             int32_t columns) {
  if (!run_state.master) return;
  const int64_t T = static_cast<int64_t>(first) + rows;
  const int64_t c = columns < 0 ? -static_cast<int64_t>(columns) : columns;
  const int64_t count = columns == 0 ? T * (T + 1) / 2 : c * T;
  double* values = mem_take<double>(count + 1);
  if (count > 0) rec_read(record, 0, values, 8 * count);
  for (int64_t k = 0; k < count; ++k)
    if (std::fabs(values[k]) < threshold) values[k] = 0.0;
  if (format == nullptr) format = "%+22.15e";
  std::printf("%s$%s\n", prefix, group);
  if (count_key != nullptr) std::printf("%s %s=%d\n", prefix, count_key, rows);
  std::printf("%s %s=\n", prefix, key);
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t r = static_cast<int64_t>(first) + i;
    std::printf("%s", prefix);
    const int64_t width = columns == 0 ? i + 1 : c;
    for (int64_t j = 0; j < width; ++j) {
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

namespace {

[[noreturn]] void stop_group(const char* group, const char* what) {
  std::printf("\n $%s: %s\n", group, what);
  run_fatal_stop();
}

}  // namespace

int32_t prop_read_matrix_pair(const char* alpha, const char* beta, const char* group, const char* alpha_key,
                              const char* beta_key, const char* count_key, int32_t expected) {
  char name[3][32] = {};
  std::snprintf(name[0], sizeof name[0], "%s", count_key);
  std::snprintf(name[1], sizeof name[1], "%s", alpha_key);
  std::snprintf(name[2], sizeof name[2], "%s", beta_key);
  for (auto& text : name) inp_to_lower(text);

  std::rewind(stdin);
  if (inp_match_group(stdin, group, 1) == 0) stop_group(group, "the group is missing from the input");
  int32_t n = -1;
  if (inp_read_group(stdin, group, {{name[0], 1, 1, &n}, {name[1], 2, 1, nullptr}, {name[2], 2, 1, nullptr}}) != 0)
    run_fatal_stop();
  char text[160];
  if (n < 0) {
    std::snprintf(text, sizeof text, "the dimension %s= is missing", count_key);
    stop_group(group, text);
  }
  if (expected > 0 && n != expected) {
    std::snprintf(text, sizeof text, "%s=%d, but the basis has %d functions", count_key, n, expected);
    stop_group(group, text);
  }
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  const int32_t size = static_cast<int32_t>(np);
  double* a = mem_take<double>(2 * np + 1);
  double* b = a + np;
  vec_fill(a, 0.0, 2 * np);
  if (inp_read_group(stdin, group, {{name[0], 1, 1, &n}, {name[1], 2, size, a}, {name[2], 2, size, b}}) != 0)
    run_fatal_stop();
  int32_t result;
  if (vec_max_abs(b, np) == 0.0) {
    result = vec_max_abs(a, np) == 0.0 ? 0 : 1;
    if (result == 1) vec_copy(b, a, np);
  } else {
    result = vec_max_abs(a, np) == 0.0 ? 0 : 2;
  }
  rec_write(alpha, 0, a, 8 * np);
  rec_write(beta, 0, b, 8 * np);
  mem_release(a);
  return result;
}

void prop_compare_densities(const char* molecule, const char* basis, const char* alpha0, const char* beta0,
                            const char* alpha1, const char* beta1, double* out) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t n = bas->nfunc;
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  double* d = mem_take<double>(5 * np + 1);
  double* J = d + 2 * np;
  double* scratch = J + 2 * np;
  if (run_state.master) {
    rec_read(alpha0, 0, d, 8 * np);
    rec_read(alpha1, 0, scratch, 8 * np);
    vec_axpy(d, scratch, -1.0, np);
    rec_read(beta0, 0, d + np, 8 * np);
    rec_read(beta1, 0, scratch, 8 * np);
    vec_axpy(d + np, scratch, -1.0, np);
    vec_fill(J, 0.0, 2 * np);
  }
  prop_coulomb_matrix(J, d, molecule, basis, 2, 1e-15);
  if (run_state.master) {
    const double raa = 0.5 * vec_trace_product(J, d, n, 0, 0);
    const double rbb = 0.5 * vec_trace_product(J + np, d + np, n, 0, 0);
    const double rab = 0.5 * vec_trace_product(J, d + np, n, 0, 0);
    std::printf(" raa=%12.10lf\n rbb=%12.10lf\n rab=%12.10lf\n", raa, rbb, rab);
    if (out != nullptr) {
      out[0] = raa;
      out[1] = rbb;
    }
  }
  mem_release(mol);
}

void prop_task_compare() {
  int32_t n = 0;
  if (run_state.master) rec_read("Nbasis", 0, &n, 4);
  if (run_state.master) {
    prop_read_matrix_pair("Da_0", "Db_0", "matrix", "da", "db", "n", n);
    prop_read_matrix_pair("Da_1", "Db_1", "matrix1", "da", "db", "n", n);
  }
  prop_compare_densities("Molecule", "Basis", "Da_0", "Db_0", "Da_1", "Db_1", nullptr);
}

}  // namespace kelvane
