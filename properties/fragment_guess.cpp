// The fragment analysis of the minimal-basis model orbitals.
#include "properties/fragment_guess.h"

#include <cstdio>
#include <vector>

#include "integrals/drivers/minimal_basis.h"
#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "scf/orbital_populations.h"
#include "runtime/runtime.h"
#include "scf/atomic_calc.h"
#include "scf/guess_builders.h"
#include "scf/localize.h"

namespace kelvane {

namespace {

constexpr double kThreshold = 1e-15;
constexpr double kBohrInAngstrom = 0.529177249;

bool master() { return run_state.master != 0; }

// Takes r in Bohr and prints it in Angstrom. The caller passes z = 0 for an orbital centroid,
// which tells those rows apart from the atoms.
void print_position(int32_t z, const double* r) {
  std::printf(" %3d %12.8lf %12.8lf %12.8lf\n", z, r[0] * kBohrInAngstrom, r[1] * kBohrInAngstrom,
              r[2] * kBohrInAngstrom);
}

}  // namespace

void guess_run_fragment_guess_task() {
  atom_run_atomic_calculations(0);
  guess_fragment_guess();
}

// Builds model orbitals in the minimal basis, localises the occupied ones through their dipole
// matrices and prints their centroids and Mulliken populations. The integrals, the diagonalization
// and the dipole products run on all nodes; the localisation and the output run on the master
// alone.
void guess_fragment_guess() {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int32_t natoms = mol->natom, M = basis->atom_word7_offset[natoms];
  int32_t n = 0;
  if (master()) rec_read("Na", 0, &n, 4);
  // Only the master reads the count, so it is broadcast before the range check; every node then
  // takes the same branch and sizes its arrays alike.
  msg_transfer(&n, 1, 1, 0, 'b');
  // The occupied orbitals are taken as the first n of the M rows of V, so n may not exceed M. n =
  // 0 passes, and the later steps guard against it.
  if (n > M || n < 0) {
    if (master())
      std::printf("\n FRAGMENT_GUESS: %d occupied orbitals do not fit into the %d minimal orbitals of the atoms\n", n,
                  M);
    run_fatal_stop();
  }
  // Symmetric matrices are stored as packed triangles: for M = 3, mm is 9, pm is 6 and X holds 18
  // values, one triangle of 6 per direction.
  const int64_t mm = static_cast<int64_t>(M) * M, pm = static_cast<int64_t>(M) * (M + 1) / 2;
  const int64_t pn = static_cast<int64_t>(n) * (n + 1) / 2;
  std::vector<double> S(pm), H(pm), V(mm), SV(mm), e(M), X(3 * pm);
  // Model orbitals: eigenvectors of the model matrix, orthonormal in the
  // overlap of the minimal orbitals in the order of their energies.
  intd_overlap_minimal_basis(basis, S.data(), kThreshold);
  if (master()) guess_minimal_model_matrix(H.data(), S.data(), basis);
  la_diagonalize(H.data(), V.data(), e.data(), M);
  if (M > 0) {
    // Rows of V are orbitals. SV = V S gives the orthonormalization its overlap products, so it
    // must be formed first.
    la_matrix_multiply(V.data(), S.data(), SV.data(), M, M, M, -1, 0, -1, 1.0, 0.0);
    la_orthonormalize(V.data(), SV.data(), M, M);
  }
  // Dipole matrices in the occupied model orbitals.
  intd_dipole_minimal_basis(basis, X.data(), kThreshold);
  std::vector<double> D(3 * pn), work(static_cast<size_t>(n) * M);
  for (int32_t k = 0; k < 3 && n > 0; ++k) {
    la_matrix_multiply(V.data(), X.data() + k * pm, work.data(), n, M, M, -1, 0, -1, 1.0, 0.0);
    // Completes V_occ X_k V_occ^T, kept as a packed triangle of pn values per direction k.
    la_matrix_multiply(work.data(), V.data(), D.data() + k * pn, n, M, n, -1, 1, 0, 1.0, 0.0);
  }
  if (master()) {
    std::vector<double> U(static_cast<size_t>(n) * n), centroids(3 * static_cast<size_t>(n));
    if (n > 0) scf_localize_jacobi(D.data(), U.data(), centroids.data(), 1e-10, n);
    std::printf(" Atomic Coordinates:\n");
    for (int32_t a = 0; a < natoms; ++a) print_position(mol->atomic_number[a], mol->xyz + 3 * a);
    for (int32_t i = 0; i < n; ++i) print_position(0, centroids.data() + 3 * i);
    std::printf(" #\n");
    // The localised orbitals L = U V_occ, their overlap products S L and
    // Mulliken populations per atom, then per fragment.
    std::vector<double> L(static_cast<size_t>(n) * M, 0.0), SL(static_cast<size_t>(n) * M);
    if (n > 0) {
      la_multiply_blocked(U.data(), V.data(), L.data(), n, n, M, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(L.data(), S.data(), SL.data(), n, M, M, -1, 0, -1, 1.0, 0.0);
    }
    std::vector<double> atoms(static_cast<size_t>(n) * natoms), fragments(static_cast<size_t>(n) * mol->nfrag, 0.0);
    prop_orbital_atomic_populations(atoms.data(), L.data(), SL.data(), basis->atom_word7_offset, M, n, natoms);
    // Sums each orbital's row over the atoms of a fragment: populations 1.2, 0.7 and 0.1 on atoms
    // of fragments 0, 0 and 1 give 1.9 and 0.1. Fragment numbers must lie in 0 .. nfrag - 1, since
    // they index the row directly.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t a = 0; a < natoms; ++a)
        fragments[static_cast<size_t>(i) * mol->nfrag + mol->fragment[a]] += atoms[static_cast<size_t>(i) * natoms + a];
    std::printf("pop:\n");
    if (n > 0) vec_print_matrix(atoms.data(), natoms, n, 0);
    std::printf("pop:\n");
    if (n > 0) vec_print_matrix(fragments.data(), mol->nfrag, n, 0);
    std::fflush(stdout);
  }
  mem_release(mol);
}

}  // namespace kelvane
