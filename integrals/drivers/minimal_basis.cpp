/*
 * Transforms one-electron matrices from the basis functions to the atoms' minimal orbitals, and
 * writes two records describing the functions. The scalar matrices are transformed atom pair by
 * atom pair inside the shared master frame, since each minimal orbital has coefficients on its own
 * atom only. The spinor overlap instead forms the full packed matrix first and then contracts it
 * one column at a time. Offsets of functions and of minimal orbitals are separate tables and must
 * not be mixed.
 */
#include "integrals/drivers/minimal_basis.h"

#include <cstring>

#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/spinor_one_electron.h"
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
  // The left transform shrinks the rows from nf(i) to m(i), and the second product then shrinks
  // the columns from nf(j) to m(j). T and out must not overlap the block or each other.
  la_multiply_blocked(a->atomic_matrix, block, T, mi, a->nfunc, b->nfunc, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(T, b->atomic_matrix, out, mi, b->nfunc, mj, -1, 1, -1, 1.0, 0.0);
  vec_block_copy(M, out, m, m, 0, moffs[j], moffs[i], mj, mi, 0);
}

}  // namespace

void intd_overlap_minimal_basis(const Basis* basis, double* M, double threshold) {
  const int64_t FF = int64_t{basis->max_atom_functions} * basis->max_atom_functions;
  intd_master_pair_frame(kLabel, basis, 3, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    // Scratch is cut into three parts of FF doubles: the kernel block, T and the result. This
    // holds as long as no atom has more minimal orbitals than max_atom_functions.
    oei_kernel_overlap(w, basis->blocks[j], basis->blocks[i], basis->xyz + 3 * j, basis->xyz + 3 * i, threshold);
    place_minimal_block(M, w, w + FF, w + 2 * FF, basis, i, j);
  });
}

void intd_minimal_overlap_spinor(const Basis* basis, double* M, double threshold) {
  const int64_t n = 2 * int64_t{basis->nfunc}, m = 2 * int64_t{basis->atomic_sum7};
  // The packed Hermitian matrix takes n(n + 1) doubles, two per complex element, followed by 2n
  // for one half-transformed column; n = 4 gives 20 and 8.
  double* S = mem_take<double>(n * (n + 1) + 2 * n + 1);
  double* row = S + n * (n + 1);  // <phi_r|psi_q> for one minimal spinor q
  // Called on all nodes, outside the master branch, because the spinor driver is collective.
  intd_overlap_spinor(basis, S, threshold);
  if (run_state.master) {
    std::memset(M, 0, sizeof(double) * static_cast<size_t>(m * (m + 1)));
    // element (r, c) of the Hermitian overlap: (c, r) of the packed upper
    // triangle for r < c, the conjugate of (r, c) otherwise
    const auto element = [S](int64_t r, int64_t c, double* v) {
      // Offsets count doubles: r = 1, c = 2 is complex element 3 + 1 = 4 and starts at 2 * 3 + 2 *
      // 1 = 8.
      const double* x = r <= c ? S + c * (c + 1) + 2 * r : S + r * (r + 1) + 2 * c;
      v[0] = x[0];
      v[1] = r <= c ? x[1] : -x[1];
    };
    for (int32_t jb = 0; jb < basis->natom; ++jb) {
      const AtomBasis* b = basis->blocks[jb];
      const int64_t fb = 2 * int64_t{basis->atom_function_offset[jb]}, nb = 2 * int64_t{b->nfunc};
      for (int64_t q = 0; q < 2 * b->atomic_word7; ++q) {
        const int64_t col = 2 * int64_t{basis->atom_word7_offset[jb]} + q;
        const double* cq = b->atomic_matrix + q * nb;
        // Half-transforms the ket for every function r of the molecule, so the bra loop below
        // needs only this column and never returns to S. The coefficients are real, so real and
        // imaginary parts are summed separately and the bra needs no conjugation.
        for (int64_t r = 0; r < n; ++r) {
          double sum[2] = {0.0, 0.0}, v[2];
          for (int64_t s = 0; s < nb; ++s) {
            if (cq[s] == 0.0) continue;
            element(r, fb + s, v);
            sum[0] += v[0] * cq[s];
            sum[1] += v[1] * cq[s];
          }
          row[2 * r] = sum[0];
          row[2 * r + 1] = sum[1];
        }
        // <psi_p|psi_q> for the minimal spinors p <= col
        for (int32_t ia = 0; ia < basis->natom; ++ia) {
          const AtomBasis* a = basis->blocks[ia];
          const int64_t fa = 2 * int64_t{basis->atom_function_offset[ia]}, na = 2 * int64_t{a->nfunc};
          for (int64_t p = 0; p < 2 * a->atomic_word7; ++p) {
            const int64_t rowp = 2 * int64_t{basis->atom_word7_offset[ia]} + p;
            // rowp grows with p, so nothing further on this atom can belong to the upper triangle;
            // atoms after jb stop at their first p.
            if (rowp > col) break;
            const double* cp = a->atomic_matrix + p * na;
            double sum[2] = {0.0, 0.0};
            for (int64_t r = 0; r < na; ++r) {
              sum[0] += cp[r] * row[2 * (fa + r)];
              sum[1] += cp[r] * row[2 * (fa + r) + 1];
            }
            M[col * (col + 1) + 2 * rowp] = sum[0];
            M[col * (col + 1) + 2 * rowp + 1] = sum[1];
          }
        }
      }
    }
  }
  mem_release(S);
}

void intd_dipole_minimal_basis(const Basis* basis, double* M, double threshold) {
  const int64_t FF = int64_t{basis->max_atom_functions} * basis->max_atom_functions;
  const int64_t m = basis->atomic_sum7, mp = m * (m + 1) / 2;
  // scratch: the 4 kernel blocks, T, then X', Y', Z'
  intd_master_pair_frame(kLabel, basis, 8, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    // The four kernel blocks lie b doubles apart, b being this pair's size, while T and the
    // results sit at fixed multiples of FF. Block 0 is skipped; blocks 1 to 3 become the three
    // matrices, and the last result uses the part at 7 FF.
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
    // The three lists share one array of n entries, starting at 0, atomic_sum8 and atomic_sum7.
    // With sums 1 and 5 and n = 14 they take entries 0, 1 to 4 and 5 to 13.
    atom_shell_function_lists(list, list + bas->atomic_sum8, list + bas->atomic_sum7, bas->blocks, bas->natom);
    rec_write(classes, 0, list, 4 * n);
    atom_basis_function_occupations(occ, bas->blocks, bas->natom);
    rec_write(occupations, 0, occ, 8 * n);
    // Gives back occ as well, since it was taken from the pool after list.
    mem_release(list);
  }
  mem_release(mol);
}

}  // namespace kelvane
