// Task COMPARE: two density groups read back from the input.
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

namespace {

[[noreturn]] void stop_group(const char* group, const char* what) {
  std::printf("\n $%s: %s\n", group, what);
  run_fatal_stop();
}

}  // namespace

// Works in two passes over the group: the first learns only the dimension, the second reads both
// triangles into buffers sized from it.
int32_t prop_read_matrix_pair(const char* alpha, const char* beta, const char* group, const char* alpha_key,
                              const char* beta_key, const char* count_key, int32_t expected) {
  char name[3][32] = {};
  std::snprintf(name[0], sizeof name[0], "%s", count_key);
  std::snprintf(name[1], sizeof name[1], "%s", alpha_key);
  std::snprintf(name[2], sizeof name[2], "%s", beta_key);
  // Lower-casing works in place, so it needs these local copies; a key longer than 31 characters
  // is cut.
  for (auto& text : name) inp_to_lower(text);

  // Start from the top of the input, so that the groups may be read in whatever order they appear
  // there.
  std::rewind(stdin);
  if (inp_match_group(stdin, group, 1) == 0) stop_group(group, "the group is missing from the input");
  // -1 marks a count that was never read; a count of 0 passes this test.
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
  // One block holds both packed triangles, alpha first; for n = 3 each has 6 elements and b starts
  // at a + 6.
  double* a = mem_take<double>(2 * np + 1);
  double* b = a + np;
  // Elements the input does not set must count as zero, and the tests for an absent matrix below
  // rely on it.
  vec_fill(a, 0.0, 2 * np);
  if (inp_read_group(stdin, group, {{name[0], 1, 1, &n}, {name[1], 2, size, a}, {name[2], 2, size, b}}) != 0)
    run_fatal_stop();
  int32_t result;
  // An all-zero beta matrix means equal spins: beta becomes a copy of alpha. With alpha zero the
  // result is 0 even if beta is not.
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
  // Layout in units of np: alpha and beta differences at 0 and 1, their Coulomb matrices at 2 and
  // 3, scratch at 4.
  double* d = mem_take<double>(5 * np + 1);
  double* J = d + 2 * np;
  double* scratch = J + 2 * np;
  if (run_state.master) {
    rec_read(alpha0, 0, d, 8 * np);
    rec_read(alpha1, 0, scratch, 8 * np);
    // Difference is set 0 minus set 1; scratch is then reused for beta.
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
    // Carries the same factor 0.5, so the self-energy of the total difference is raa + rbb + 2
    // rab.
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
  // Passed as the expected dimension of both groups, so the records have the length that the
  // comparison reads.
  if (run_state.master) rec_read("Nbasis", 0, &n, 4);
  if (run_state.master) {
    prop_read_matrix_pair("Da_0", "Db_0", "matrix", "da", "db", "n", n);
    prop_read_matrix_pair("Da_1", "Db_1", "matrix1", "da", "db", "n", n);
  }
  prop_compare_densities("Molecule", "Basis", "Da_0", "Db_0", "Da_1", "Db_1", nullptr);
}

}  // namespace kelvane
