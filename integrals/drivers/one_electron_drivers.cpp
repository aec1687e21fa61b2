/*
 * Builds overlap, kinetic, dipole and second-moment matrices on the master, one atom pair at a
 * time. For each pair a kernel fills scratch blocks, moments are shifted from the centre of the
 * column atom to the origin, and intd_place_pair_block writes the result into the packed matrix.
 * Only pairs with j <= i are visited, which covers the stored triangle. The mixed overlap runs its
 * own loop over all pairs, because its matrix is rectangular.
 */
#include "integrals/drivers/one_electron_drivers.h"

#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr const char* kLabel = "One-Electron Integrals";

// Centre of atom a in the basis image.
inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }

}  // namespace

// Kernels take atom j first and atom i second, which gives blocks with j along the columns; the
// offsets here are passed in the same order. Values are overwritten, not added.
void intd_place_pair_block(double* M, double* block, const Basis* basis, int32_t i, int32_t j, int32_t layout) {
  const int32_t* offs = basis->atom_function_offset;
  const int32_t n = basis->nfunc;
  vec_block_copy(M, block, n, n, layout, offs[j], offs[i], offs[j + 1] - offs[j], offs[i + 1] - offs[i], 0);
}

void intd_read_pair_block(const double* D, double* block, const Basis* basis, int32_t i, int32_t j) {
  const int32_t* offs = basis->atom_function_offset;
  const int32_t n = basis->nfunc;
  vec_block_copy(const_cast<double*>(D), block, n, n, 0, offs[j], offs[i], offs[j + 1] - offs[j],
                 offs[i + 1] - offs[i], 1);
}

void intd_overlap(double* S, const Basis* basis, double threshold) {
  intd_master_pair_frame(kLabel, basis, 1, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    oei_kernel_overlap(w, basis->blocks[j], basis->blocks[i], centre(basis, j), centre(basis, i), threshold);
    intd_place_pair_block(S, w, basis, i, j, 0);
  });
}

void intd_kinetic(double* T, const Basis* basis, double threshold) {
  intd_master_pair_frame(kLabel, basis, 1, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    oei_kernel_kinetic(centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i], w, threshold);
    intd_place_pair_block(T, w, basis, i, j, 0);
  });
}

void intd_mixed_overlap(const Basis* basis_a, const Basis* basis_b, double* M, double threshold) {
  tim_section(kLabel, '-');
  if (run_state.master) {
    const int64_t FA = basis_a->max_atom_functions, FB = basis_b->max_atom_functions;
    double* w = mem_take<double>(FA * FB);
    const int32_t N = basis_b->natom, nA = basis_a->nfunc, nB = basis_b->nfunc;
    const int32_t *offa = basis_a->atom_function_offset, *offb = basis_b->atom_function_offset;
    // All N x N pairs are needed: A functions on j with B functions on i are not the mirror image
    // of A functions on i with B functions on j.
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) {
        // Both centres come from basis_b, so atom j must be the same atom in both bases.
        oei_kernel_overlap(w, basis_a->blocks[j], basis_b->blocks[i], centre(basis_b, j), centre(basis_b, i),
                           threshold);
        vec_block_copy(M, w, nA, nB, 1, offa[j], offb[i], offa[j + 1] - offa[j], offb[i + 1] - offb[i], 0);
      }
    mem_release(w);
  }
  tim_section(kLabel, '+');
}

int64_t intd_dipole_pair_blocks(double* w, const Basis* basis, int32_t i, int32_t j, double threshold) {
  const double* A = centre(basis, j);
  oei_kernel_dipole(w, basis->blocks[j], basis->blocks[i], A, centre(basis, i), threshold);
  const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
  // moments about A to moments about the origin: X = x + A_x S, ...
  for (int k = 0; k < 3; ++k) vec_axpy(w + (1 + k) * b, w, A[k], b);
  return b;
}

void intd_dipole(double* M, const Basis* basis, double threshold) {
  const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  intd_master_pair_frame(kLabel, basis, 4, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = intd_dipole_pair_blocks(w, basis, i, j, threshold);
    // Block 0 is the overlap, needed only for the shift, so placing starts at block 1.
    for (int k = 0; k < 3; ++k) intd_place_pair_block(M + k * np, w + (1 + k) * b, basis, i, j, 0);
  });
}

void intd_second_moments(const Basis* basis, double* M, double threshold) {
  const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  intd_master_pair_frame(kLabel, basis, 10, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const double* A = centre(basis, j);
    oei_kernel_second_moments(A, centre(basis, i), basis->blocks[j], basis->blocks[i], w, threshold);
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    const double* S = w;
    // The first moments must stay relative to A, since the formulas below use them unshifted.
    // Shifting them first would count the A terms twice.
    const double* r[3] = {w + b, w + 2 * b, w + 3 * b};
    // XX = xx + 2 A_x x + A_x^2 S (likewise YY, ZZ)
    for (int k = 0; k < 3; ++k) {
      // With S = 0.5, x = 0.1, xx = 0.3 and A_x = 2 this gives 0.3 + 0.4 + 2.0 = 2.7.
      double* d = w + (4 + k) * b;
      vec_axpy(d, r[k], 2 * A[k], b);
      vec_axpy(d, S, A[k] * A[k], b);
    }
    // XY = xy + A_y x + A_x y + A_x A_y S (likewise XZ, YZ)
    const int pk[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int k = 0; k < 3; ++k) {
      const int p = pk[k][0], q = pk[k][1];
      double* d = w + (7 + k) * b;
      vec_axpy(d, r[p], A[q], b);
      vec_axpy(d, r[q], A[p], b);
      vec_axpy(d, S, A[p] * A[q], b);
    }
    // Blocks 4 to 9 are the result; the overlap and first moments before them are dropped.
    for (int k = 0; k < 6; ++k) intd_place_pair_block(M + k * np, w + (4 + k) * b, basis, i, j, 0);
  });
}

}  // namespace kelvane
