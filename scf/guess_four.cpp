// Four-component guesses: the atoms' spinor solutions in the molecular
// spinor basis, the core spinors "C_core" and the atomic minimal-basis guess
// over spinors.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/drivers/minimal_basis.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/guess_builders.h"

namespace kelvane {

namespace {

constexpr double kMinimalThreshold = 1e-12;

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

}  // namespace

int32_t guess_extract_atomic_orbitals_four(double* rows, double* energies, const Basis* basis, int32_t first,
                                           int32_t last) {
  const int64_t n = 2 * int64_t{basis->nfunc};
  int32_t count = 0;
  for (int32_t i = 0; i < basis->natom; ++i) {
    const AtomBasis* a = basis->blocks[i];
    const int64_t offset = 2 * int64_t{basis->atom_function_offset[i]}, nf = 2 * int64_t{a->nfunc};
    for (int32_t r = 2 * guess_atom_boundary(a, first); r < 2 * guess_atom_boundary(a, last); ++r, ++count) {
      double* row = rows + 2 * count * n;
      std::memset(row, 0, sizeof(double) * static_cast<size_t>(2 * n));
      const double* c = a->atomic_matrix + r * nf;
      for (int64_t s = 0; s < nf; ++s) row[2 * (offset + s)] = c[s];
      if (energies) energies[count] = a->atomic_vector1[r];
    }
  }
  return count;
}

void guess_write_core_orbitals_four(const char* molecule, const char* basis_name, const char* record) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  Basis* basis = bas_read(0, basis_name, mol);
  const int64_t n = 2 * int64_t{basis->nfunc}, count = 2 * int64_t{basis->atomic_sum8};
  double* rows = mem_take<double>(2 * count * n + 1);
  guess_extract_atomic_orbitals_four(rows, nullptr, basis, 0, 1);
  rec_allocate(record, 16 * count * n);
  if (count > 0) rec_write(record, 0, rows, 16 * count * n);
  mem_release(mol);
}

void guess_minimal_model_matrix_four(double* H, const double* S_min, const Basis* basis) {
  const int32_t M = 2 * basis->atom_word7_offset[basis->natom];
  double* e = mem_take<double>(M + 1);
  int32_t* core = mem_take<int32_t>(M + 1);
  for (int32_t i = 0, k = 0; i < basis->natom; ++i) {
    const AtomBasis* a = basis->blocks[i];
    for (int32_t j = 0; j < 2 * a->atomic_word7; ++j, ++k) {
      e[k] = a->atomic_vector1[j];
      core[k] = j < 2 * a->atomic_word8 ? 1 : 0;
    }
  }
  // element (i, j), i <= j, at complex index j(j+1)/2 + i
  for (int32_t j = 0, x = 0; j < M; ++j)
    for (int32_t i = 0; i <= j; ++i, x += 2) {
      const double f = core[i] == core[j] ? 2.0 * e[i] * e[j] / (e[i] + e[j]) : 0.0;
      H[x] = f * S_min[x];
      H[x + 1] = f * S_min[x + 1];
    }
  mem_release(e);
}

void guess_from_atomic_minimal_basis_four() {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int64_t n = 2 * int64_t{basis->nfunc}, M = 2 * int64_t{basis->atom_word7_offset[basis->natom]};
  double* S = mem_take<double>(n * (n + 1) + 2 * n * n + 2 * n * M + 2 * M * M + 2 * M * (M + 1) + n + 1);
  double* C = S + n * (n + 1);  // n spinors over the spinor basis
  double* Cmin = C + 2 * n * n;  // the M minimal spinors
  double* V = Cmin + 2 * n * M;  // model vectors over the minimal spinors
  double* Smin = V + 2 * M * M;
  double* Hm = Smin + M * (M + 1);
  double* e = Hm + M * (M + 1);

  // overlap of the minimal spinors, the model matrix and its eigenvectors
  intd_minimal_overlap_spinor(basis, Smin, kMinimalThreshold);
  if (run_state.master) {
    guess_extract_atomic_orbitals_four(Cmin, nullptr, basis, 0, 3);
    guess_minimal_model_matrix_four(Hm, Smin, basis);
    if (basis->natom == 1) {
      std::memset(V, 0, sizeof(double) * static_cast<size_t>(2 * M * M));
      for (int64_t i = 0; i < M; ++i) {
        V[2 * (i * M + i)] = 1.0;
        e[i] = Hm[2 * (tri(i) + i)];
      }
    } else {
      la_eigen_hermitian(Hm, V, e, static_cast<int32_t>(M));
    }
    la_gram_schmidt_complex(Smin, V, static_cast<int32_t>(M));
    // the model spinors over the basis, then every atom's remaining spinors
    // sorted by energy
    std::memset(C, 0, sizeof(double) * static_cast<size_t>(2 * n * n));
    for (int64_t i = 0; i < M; ++i)
      for (int64_t p = 0; p < M; ++p) {
        const double vr = V[2 * (i * M + p)], vi = V[2 * (i * M + p) + 1];
        if (vr == 0.0 && vi == 0.0) continue;
        const double* cp = Cmin + 2 * p * n;
        double* ci = C + 2 * i * n;
        for (int64_t r = 0; r < n; ++r) {
          const double c = cp[2 * r];
          if (c == 0.0) continue;
          ci[2 * r] += vr * c;
          ci[2 * r + 1] += vi * c;
        }
      }
    const int32_t rest = guess_extract_atomic_orbitals_four(C + 2 * M * n, e + M, basis, 3, 4);
    la_sort_eigenpairs_complex(C + 2 * M * n, e + M, static_cast<int32_t>(n), rest, 1);
  }
  // all n spinors orthonormal in order
  tim_section("Orthogonalize", '0');
  intd_overlap_spinor(basis, S, kMinimalThreshold);
  if (run_state.master) la_gram_schmidt_complex(S, C, static_cast<int32_t>(n));
  tim_section("Orthogonalize", 'r');
  if (run_state.master) {
    int32_t* order = mem_take<int32_t>(n + 1);
    rec_read("guess_na", 0, order, 4 * n);
    vec_permute_rows(C, order, static_cast<int32_t>(2 * n), static_cast<int32_t>(n));
    vec_permute_rows(e, order, 1, static_cast<int32_t>(n));
    rec_write("Ca", 0, C, 16 * n * n);
    rec_write("ea", 0, e, 8 * n);
    mem_release(order);
  }
  mem_release(mol);
}

}  // namespace kelvane
