// Theory "NDDO1" on the job records: the guess groups of the set-up and the
// evaluation driver around the engine.
#include <cstdio>

#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "nddo/engine_nddo1.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "runtime/runtime.h"

namespace kelvane {

// Checks the guess input of a job, stores it as records and later feeds those records to the
// engine for an energy and gradient run. nddo_read_guess_groups works on the master only and
// writes guess_na, guess_nc, guess_Ca and guess_ea; nddo_energy_gradient_nddo1 reads the first
// three back, so they must exist before it runs. The two share nothing but these records, and both
// size their arrays by 16 functions per atom.
void nddo_read_guess_groups() {
  if (!run_state.master) return;
  int32_t natom = 0;
  rec_read("Natom", 0, &natom, 4);
  const int32_t M = 16 * natom;
  int32_t* order = mem_take<int32_t>(M);
  for (int32_t i = 0; i < M; ++i) order[i] = i + 1;
  if (inp_read_group(stdin, "order", {{"n", 1, M, order, 1, static_cast<double>(M)}}) != 0) run_fatal_stop();
  // The order must be a permutation of 1..M.
  int32_t* seen = mem_take<int32_t>(M);
  for (int32_t i = 0; i < M; ++i) seen[i] = 0;
  for (int32_t i = 0; i < M; ++i) {
    // The bounds 1..M given to the reader keep this index in range, and M such values without a
    // repeat form a permutation.
    if (seen[order[i] - 1]++ != 0)
      run_fatal_stop_printf("\n group order: %d appears twice; n must list each of 1..%d once\n", order[i], M);
  }
  mem_release(seen);
  // Input counts from 1, the record from 0.
  for (int32_t i = 0; i < M; ++i) --order[i];
  rec_write("guess_na", 0, order, 4 * static_cast<int64_t>(M));
  mem_release(order);

  const int64_t MM = static_cast<int64_t>(M) * M;
  double* c = mem_take<double>(MM + M);
  // e is the tail of the block that starts at c, so releasing c frees both.
  double* e = c + MM;
  vec_fill(c, 0.0, MM + M);
  int32_t n = M;
  if (inp_read_group(stdin, "ce", {{"n", 1, 1, &n}, {"c", 2, static_cast<int32_t>(MM), c}, {"e", 2, M, e}}) != 0)
    run_fatal_stop();
  if (n < 1 || n > M)
    run_fatal_stop_printf("\n group ce: n=%d is outside 1..%d (16 per atom)\n", n, M);
  rec_write("guess_nc", 0, &n, 4);
  // Stored densely as n x n: two atoms give M = 32, but n = 8 writes 64 doubles, not 1024.
  rec_write("guess_Ca", 0, c, 8 * static_cast<int64_t>(n) * n);
  rec_write("guess_ea", 0, e, 8 * static_cast<int64_t>(n));
  mem_release(c);
}

void nddo_energy_gradient_nddo1(int32_t mode) {
  if (run_state.nodes > 1)
    run_fatal_stop_printf("\n theory NDDO1 runs on one node; start the job on a single node\n");
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t N = mol->natom;
  NddoData* data = nddo_read_data_record("nddo_data");
  nddo_relocate_data(data);
  double* gradient = mem_take<double>(3 * static_cast<int64_t>(N));
  int32_t* order = mem_take<int32_t>(16 * static_cast<int64_t>(N));
  rec_read("guess_na", 0, order, 64 * static_cast<int64_t>(N));
  int32_t nc = 0;
  rec_read("guess_nc", 0, &nc, 4);
  // The engine reads up to (16 N)^2 start coefficients; those beyond the
  // record are zero.
  const int64_t side = 16 * static_cast<int64_t>(N);
  double* start = mem_take<double>(side * side);
  vec_fill(start, 0.0, side * side);
  // The nc x nc values fill the front of the buffer without gaps; they are not spread over rows of
  // length side.
  rec_read("guess_Ca", 0, start, 8 * static_cast<int64_t>(nc) * nc);
  // Start coefficients given for fewer functions than the guess set needs.
  int32_t guess_functions = 0;
  for (int32_t a = 0; a < N; ++a) {
    const int32_t lg = nddo_guess_lmax(mol->atomic_number[a]);
    // Shells 0..lg hold (lg+1)^2 functions, so lg = 1 adds 4.
    guess_functions += (lg + 1) * (lg + 1);
  }
  // An all-zero matrix counts as no start coefficients and passes whatever nc is.
  if (vec_max_abs(start, static_cast<int64_t>(nc) * nc) != 0.0 && nc < guess_functions)
    run_fatal_stop_printf("\n group ce: n=%d start coefficients per orbital, the guess functions of the molecule "
                          "need %d\n", nc, guess_functions);
  double field[3];
  rec_read("field", 0, field, sizeof field);
  double energy = 0.0, moments[9], polarisability[9];
  nddo_engine_nddo1(mol, data, field, &energy, gradient, moments, polarisability, nullptr, nullptr, start, order,
                    nullptr, 256, mode == 0 ? 1 : 2, mode == 0 ? 2 : 1);
  rec_write("Energy", 0, &energy, 8);
  rec_write("Dipole", 0, moments, 72);
  rec_write("Gradient", 0, gradient, 24 * static_cast<int64_t>(N));
  mem_release(start);
  mem_release(order);
  mem_release(gradient);
  mem_release(data);
  mem_release(mol);
}

}  // namespace kelvane
