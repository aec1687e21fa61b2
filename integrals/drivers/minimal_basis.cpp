#include "integrals/drivers/minimal_basis.h"

#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kLabel = "One-Electron Integrals";

// B' = C_i B C_j^T for the pair block B (nf(i) x nf(j)) of atoms (i, j),
// with T (m(i) x nf(j)) and B' (m(i) x m(j)) in the caller's scratch; B' goes
// to rows moffs[i], columns moffs[j] of the packed m x m matrix M.
void place_minimal_block(double* M, const double* block, double* T, double* out, const Basis* basis, int32_t i,
                         int32_t j) {
  const AtomBasis* a = basis->blocks[i];
  const AtomBasis* b = basis->blocks[j];
  const int32_t mi = a->atomic_word7, mj = b->atomic_word7, m = basis->atomic_sum7;
  const int32_t* moffs = basis->atom_word7_offset;
  la_multiply_blocked(a->atomic_matrix, block, T, mi, a->nfunc, b->nfunc, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(T, b->atomic_matrix, out, mi, b->nfunc, mj, -1, 1, -1, 1.0, 0.0);
  vec_block_copy(M, out, m, m, 0, moffs[j], moffs[i], mj, mi, 0);
}

}  // namespace

void intd_overlap_minimal_basis(const Basis* basis, double* M, double threshold) {
  const int64_t FF = int64_t{basis->max_atom_functions} * basis->max_atom_functions;
  intd_master_pair_frame(kLabel, basis, 3, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    oei_kernel_overlap(w, basis->blocks[j], basis->blocks[i], basis->xyz + 3 * j, basis->xyz + 3 * i, threshold);
    place_minimal_block(M, w, w + FF, w + 2 * FF, basis, i, j);
  });
}

void intd_dipole_minimal_basis(const Basis* basis, double* M, double threshold) {
  const int64_t FF = int64_t{basis->max_atom_functions} * basis->max_atom_functions;
  const int64_t m = basis->atomic_sum7, mp = m * (m + 1) / 2;
  // scratch: the 4 kernel blocks, T, then X', Y', Z'
  intd_master_pair_frame(kLabel, basis, 8, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = intd_dipole_pair_blocks(w, basis, i, j, threshold);
    for (int k = 0; k < 3; ++k) place_minimal_block(M + k * mp, w + (1 + k) * b, w + 4 * FF, w + (5 + k) * FF, basis, i, j);
  });
}

void intd_minimal_basis_records(const char* molecule, const char* basis, const char* classes,
                                const char* occupations) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  if (run_state.master) {
    const int64_t n = bas->nfunc;
    int32_t* list = mem_take<int32_t>(n);
    double* occ = mem_take<double>(n);
    atom_shell_function_lists(list, list + bas->atomic_sum8, list + bas->atomic_sum7, bas->blocks, bas->natom);
    rec_write(classes, 0, list, 4 * n);
    atom_basis_function_occupations(occ, bas->blocks, bas->natom);
    rec_write(occupations, 0, occ, 8 * n);
    mem_release(list);
  }
  mem_release(mol);
}

}  // namespace kelvane
