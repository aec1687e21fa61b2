// Model-Hamiltonian and minimal-basis guesses, "C_core", "Cnf" and the
// expansion of the "ce" vectors.
#include "scf/guess_builders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"
#include "scf/guess_input.h"
#include "scf/model_density.h"

namespace kelvane {

namespace {

// Sine and cosine of the same 0.25 rad, so their squares add up to 1 and the rotation of an
// orthonormal pair of orbitals leaves it orthonormal. Change both together.
constexpr double kMixSine = 0.24740395925452294;    // sin 0.25
constexpr double kMixCosine = 0.9689124217106447;   // cos 0.25
constexpr double kMinimalThreshold = 1e-12;

// The message comes from the master alone, but each calling node stops, so a call belongs where
// the nodes have reached the same decision.
[[noreturn]] void not_available(const char* what) {
  if (run_state.master) std::printf("\n %s are not available in this build\n", what);
  run_fatal_stop();
}

int32_t read_int(const char* name) {
  int32_t v = 0;
  rec_read(name, 0, &v, 4);
  return v;
}

// Start of row i in a packed lower triangle, and also the size of a triangle of i rows: element
// (i, j), j <= i, sits at tri(i) + j, so (3, 1) is at 6 + 1 = 7. The 64-bit argument keeps the
// product from overflowing for large bases.
inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// The "ECP" record read on the master and broadcast (840 bytes per atom).
AtomPotential* read_potentials(const char* ecp, int32_t natom) {
  auto* p = mem_take<AtomPotential>(natom);
  const int64_t bytes = static_cast<int64_t>(sizeof(AtomPotential)) * natom;
  if (run_state.master) rec_read(ecp, 0, p, bytes);
  msg_transfer(p, static_cast<int32_t>(bytes), 0, 0, 'b');
  return p;
}

// Permutes rows and energies by an order record (position i receives row
// order[i]) and writes them.
void write_ordered(const char* c_record, const char* e_record, double* C, double* e, const char* order_record,
                   int32_t n, const double* rotate_sine, int32_t rotate_row) {
  // C and e are permuted and rotated in place, so a caller that needs the unpermuted orbitals for
  // the other spin must copy them first.
  int32_t* order = mem_take<int32_t>(n + 1);
  rec_read(order_record, 0, order, 4 * int64_t{n});
  vec_permute_rows(C, order, n, n);
  vec_permute_rows(e, order, 1, n);
  // The rotation follows the permutation because rotate_row counts rows of the final order: with
  // rotate_row = 5 it mixes rows 4 and 5, the last occupied and the first empty orbital. At 0 or n
  // one partner of the pair does not exist and nothing is rotated. The energies stay as they were.
  if (rotate_sine && rotate_row >= 1 && rotate_row < n)
    vec_plane_rotation(C + int64_t{rotate_row - 1} * n, C + int64_t{rotate_row} * n, *rotate_sine, kMixCosine, n);
  rec_write(c_record, 0, C, 8 * int64_t{n} * n);
  rec_write(e_record, 0, e, 8 * int64_t{n});
  mem_release(order);
}

// Packed Y X Y^T (rows of Y, m x n) of a packed n x n matrix X.
void congruence(double* out, const double* Y, const double* X, int32_t m, int32_t n) {
  // Full m x n intermediate; the extra element keeps the request above zero when a dimension is 0.
  double* YX = mem_take<double>(int64_t{m} * n + 1);
  la_matrix_multiply(Y, X, YX, m, n, n, -1, 0, -1, 1.0, 0.0);
  // In these multiplication calls the three flags describe left factor, right factor and result:
  // -1 is a plain full matrix, 1 a transposed one and 0 a packed symmetric one. Here Y enters
  // transposed and the product is stored packed.
  la_matrix_multiply(YX, Y, out, m, n, m, -1, 1, 0, 1.0, 0.0);
  mem_release(YX);
}

// Shared by the whole process and null until registered. guess_from_atomic_minimal_basis tests it
// before any work; localize_rows calls it without a further test.
GuessLocalizer localizer = nullptr;

// All nodes: the first `count` rows of record `orbitals` localised in place
// (C and SC hold N x N doubles; S packed; records on the master).
void localize_rows(const char* orbitals, double* C, double* SC, const double* S, const Basis* basis, int32_t count) {
  // The metric product is entered by all nodes, so the other nodes may leave only after it. On the
  // master C holds the localised rows on return, which the closed-shell branch of the caller
  // relies on.
  const int32_t N = basis->nfunc;
  if (count <= 0) return;
  if (run_state.master) rec_read(orbitals, 0, C, 8 * int64_t{count} * N);
  la_matrix_multiply(C, S, SC, count, N, N, -1, 0, -1, 1.0, 0.0);
  if (!run_state.master) return;
  localizer(C, SC, basis->atom_function_offset, N, count, basis->natom);
  rec_write(orbitals, 0, C, 8 * int64_t{count} * N);
}

}  // namespace

void guess_set_localizer(GuessLocalizer l) { localizer = l; }

// Blocks run core, inner minimal, valence, rest. With nc = 1, nm = 5 and lv = 1 the boundaries are
// 0, 1, 5 - 4 = 1, 5 and nf: the second block is empty and rows 1 to 4 are one s and three p
// valence orbitals. Any b outside 0 .. 3 gives nf.
int32_t guess_atom_boundary(const AtomBasis* a, int32_t b) {
  const int32_t lv1 = a->atomic_word9 + 1;
  switch (b) {
    case 0: return 0;
    case 1: return a->atomic_word8;
    case 2: return a->atomic_word7 - lv1 * lv1;
    case 3: return a->atomic_word7;
    default: return a->nfunc;
  }
}

int32_t guess_extract_atomic_orbitals(double* rows, double* energies, const Basis* basis, int32_t first,
                                      int32_t last) {
  // 64-bit, so that count * N below is computed in 64 bits as well.
  const int64_t N = basis->nfunc;
  int32_t count = 0;
  for (int32_t i = 0; i < basis->natom; ++i) {
    const AtomBasis* a = basis->blocks[i];
    const int32_t offset = basis->atom_function_offset[i], nf = a->nfunc;
    // Equal boundaries give an empty loop, so an atom without such orbitals adds no row. Output
    // rows run over atoms first and orbitals second, the same numbering that
    // guess_minimal_model_matrix uses for its energies.
    for (int32_t r = guess_atom_boundary(a, first); r < guess_atom_boundary(a, last); ++r, ++count) {
      double* row = rows + count * N;
      std::memset(row, 0, sizeof(double) * static_cast<size_t>(N));
      std::memcpy(row + offset, a->atomic_matrix + int64_t{r} * nf, sizeof(double) * static_cast<size_t>(nf));
      if (energies) energies[count] = a->atomic_vector1[r];
    }
  }
  return count;
}

int32_t guess_build_model_density(double* exponents, double* charges, int32_t z, const AtomPotential* potential,
                                  const double* model_exponents) {
  // The sign of z is dropped and the result clamped to the range of the element table, which also
  // keeps the index a - 1 valid. A z of 0 would be treated as element 1, so callers filter out
  // atoms without a nucleus beforehand.
  int32_t a = std::abs(z);
  if (a < 1) a = 1;
  if (a > kGuessElements) a = kGuessElements;
  double electrons[kModelDensityMaxTerms + 1];
  int32_t n = atom_model_density_without_core(exponents, electrons, a, potential);
  // The extra one-electron cloud takes the slot after the model terms, which is why the arrays
  // hold kModelDensityMaxTerms + 1 entries.
  exponents[n] = model_exponents[a - 1];
  electrons[n] = 1.0;
  ++n;
  // ascending exponents (selection, stable for equal ones)
  for (int32_t i = 0; i < n; ++i) {
    int32_t m = i;
    for (int32_t k = i + 1; k < n; ++k)
      if (exponents[k] < exponents[m]) m = k;
    std::swap(exponents[i], exponents[m]);
    std::swap(electrons[i], electrons[m]);
    // Position i is final after the swap, so its sign can be turned here: 2.0 electrons become a
    // charge of -2.0.
    charges[i] = -electrons[i];
  }
  return n;
}

void guess_model_hamiltonian_orbitals(const char* ca, const char* cb, const char* ea, const char* eb,
                                      const char* alpha_order, const char* beta_order, const char* molecule,
                                      const char* basis_name, const char* ecp, const double* model_exponents,
                                      double threshold, int32_t four, int32_t print) {
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  const int32_t natom = mol->natom, n = basis->nfunc;
  const int64_t np = tri(n), nn = int64_t{n} * n;
  if (four >= 2) not_available("the model-Hamiltonian guess of the Dirac-Coulomb Hamiltonian");
  AtomPotential* potentials = nullptr;
  // Potentials are read for four == 0 only; otherwise the pointer stays null and the model
  // densities below keep their core electrons.
  if (ecp && four == 0) {
    potentials = read_potentials(ecp, natom);
    if (potentials[0].kind != 0) oei_ecp_check_local_powers(potentials, natom);
  }
  // One block for all matrices. J is used three times: as room for the cloud potentials, as a copy
  // of the overlap, and for the Hamiltonian in the orthonormal basis.
  double* S = mem_take<double>(2 * np + 3 * nn + n + 8 * np);
  double* H = S + np;
  double* X = H + np;
  double* V = X + nn;
  double* C = V + nn;
  double* e = C + nn;
  double* J = e + n;  // seven clouds at a time
  if (four == 1) {
    // kinetically balanced one-electron matrices; the model clouds below
    // act on the large component only, which is enough for a start
    intd_overlap_dirac(S, basis, 1, threshold);
    intd_kinetic_dirac(H, basis, 1, threshold);
    intd_nuclear_attraction_dirac(H, basis, mol, 1, threshold);
  } else {
    // H is not cleared here, so the kinetic matrix has to come first to fill it; the nuclear,
    // potential and cloud terms are then added to it.
    intd_overlap(S, basis, threshold);
    intd_kinetic(H, basis, threshold);
    intd_nuclear_attraction(H, basis, mol, threshold);
  }
  // The kind of the first atom decides for the whole molecule: negative selects the kinetic
  // correction, positive the local and semilocal potential matrices, and zero adds no matrix.
  if (potentials && potentials[0].kind < 0) oei_kinetic_correction_matrix(H, basis, potentials, threshold);
  if (potentials && potentials[0].kind > 0) {
    oei_ecp_local_matrix(H, basis, potentials);
    oei_ecp_semilocal_matrix(H, basis, potentials, 0);
  }
  // Coulomb potential of the model atomic densities: every cloud a
  // normalised Gaussian charge of minus its electrons. Atoms without a
  // nucleus (ghosts, dummies) carry no model density.
  for (int32_t i = 0; i < natom; ++i) {
    if (mol->atomic_number[i] <= 0) continue;
    double exponents[kModelDensityMaxTerms + 1], charges[kModelDensityMaxTerms + 1];
    double centres[3 * (kModelDensityMaxTerms + 1)];
    const int32_t count =
        guess_build_model_density(exponents, charges, mol->atomic_number[i], potentials ? potentials + i : nullptr,
                                  model_exponents);
    for (int32_t k = 0; k < count; ++k)
      for (int32_t c = 0; c < 3; ++c) centres[3 * k + c] = mol->xyz[3 * i + c];
    // Each cloud yields its own packed matrix, cloud k starting at J + k * np. Since the charges
    // are already negative, the screening of the nuclei is added with factor +1.
    intd_point_charge_potentials(J, basis, centres, charges, exponents, count, threshold);
    if (run_state.master)
      for (int32_t k = 0; k < count; ++k) vec_axpy(H, J + k * np, 1.0, np);
  }
  // canonical orthogonaliser X (rows scaled by |s|^(-1/2), none dropped)
  std::memcpy(J, S, sizeof(double) * static_cast<size_t>(np));
  la_diagonalize(J, X, e, n);
  // An eigenvector row x has x S x^T = s, so a row with s = 0.25 is scaled by 2 to reach norm 1.
  // The absolute value keeps the root real if round-off makes a tiny eigenvalue negative.
  if (run_state.master)
    for (int32_t i = 0; i < n; ++i) vec_scale(X + int64_t{i} * n, 1.0 / std::sqrt(std::fabs(e[i])), n);
  // X H X^T turns the generalised problem into an ordinary one in the orthonormal rows of X.
  congruence(J, X, H, n, n);
  la_diagonalize(J, V, e, n);
  // V holds coefficients over the rows of X; the product brings them back to the basis functions,
  // one orbital per row.
  la_matrix_multiply(V, X, C, n, n, n, -1, -1, -1, 1.0, 0.0);
  if (run_state.master) {
    if (print) {
      std::printf(" Starting Guess:\n");
      out_print_matrix_columns(C, e, n, n);
    }
    // Second copy for beta, because write_ordered permutes its arguments in place and the two
    // spins have their own order records. V and H are free for reuse by now.
    std::memcpy(V, C, sizeof(double) * static_cast<size_t>(nn));
    std::memcpy(H, e, sizeof(double) * static_cast<size_t>(n));
    write_ordered(ca, ea, C, e, alpha_order, n, nullptr, 0);
    write_ordered(cb, eb, V, H, beta_order, n, nullptr, 0);
  }
  // Releasing the first block taken also returns those taken after it: basis, potentials and work
  // arrays.
  mem_release(mol);
}

// Diagonal elements reduce to e_i times the norm. For e = -1.0 and -0.25 the mean is 2 * 0.25 /
// -1.25 = -0.4, and an overlap of 0.5 gives -0.2. Zero elements between core and valence split the
// matrix into two independent blocks.
void guess_minimal_model_matrix(double* H, const double* S_min, const Basis* basis) {
  const int32_t M = basis->atom_word7_offset[basis->natom];
  double* e = mem_take<double>(M + 1);
  int32_t* core = mem_take<int32_t>(M + 1);
  for (int32_t i = 0, k = 0; i < basis->natom; ++i) {
    const AtomBasis* a = basis->blocks[i];
    for (int32_t j = 0; j < a->atomic_word7; ++j, ++k) {
      // Steps of 1e-7 separate equal energies within an atom, such as the components of one shell,
      // so that they are not exactly degenerate. The shift is far below the energies that matter
      // for a start.
      e[k] = a->atomic_vector1[j] + j * 1e-7;
      core[k] = j < a->atomic_word8 ? 1 : 0;
    }
  }
  for (int32_t i = 0, x = 0; i < M; ++i)
    for (int32_t j = 0; j <= i; ++j, ++x)
      H[x] = core[i] == core[j] ? 2.0 * e[i] * e[j] * S_min[x] / (e[i] + e[j]) : 0.0;
  // The flags in core were taken after e and go back with it.
  mem_release(e);
}

void guess_from_atomic_minimal_basis(int32_t print) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  int32_t head[6] = {};
  if (run_state.master) {
    head[0] = read_int("Na");
    head[1] = read_int("Nb");
    head[2] = read_int("closed");
    head[3] = read_int("Necp");
    head[4] = read_int("guess.mix");
    head[5] = read_int("guess.loc");
  }
  msg_transfer(head, 6, 1, 0, 'b');
  const int32_t na = head[0], nb = head[1], closed = head[2], mix = head[4], localize = head[5];
  // Tested after the broadcast, so all nodes see the same flags and stop together.
  if (localize && localizer == nullptr) not_available("orbital localisation of the guess (analysis code)");
  const int32_t N = basis->nfunc, M = basis->atom_word7_offset[basis->natom];
  const int64_t nn = int64_t{N} * N, np = tri(N), mm = int64_t{M} * M;
  // Sizes follow the pointers below: S, three N x N matrices, two M x M ones, two packed M
  // triangles and two energy lists of N. Cmin needs M x N, which fits since M does not exceed N.
  double* S = mem_take<double>(np + 3 * nn + 2 * mm + tri(M) * 2 + 2 * N + 2);
  double* C = S + np;      // N orbitals
  double* SC = C + nn;     // their metric products
  double* Cmin = SC + nn;  // M minimal orbitals over the basis
  double* Vm = Cmin + nn;  // M model vectors
  double* SVm = Vm + mm;
  double* Smin = SVm + mm;
  double* Hm = Smin + tri(M);
  double* e = Hm + tri(M);
  double* keep = e + N;

  // 2. overlap of the minimal orbitals
  intd_overlap(S, basis, kMinimalThreshold);
  // Rows are filled on the master alone, whereas the congruence after it is a joint step of all
  // nodes.
  if (run_state.master) guess_extract_atomic_orbitals(Cmin, nullptr, basis, 0, 3);
  congruence(Smin, Cmin, S, M, N);
  // 3. - 4. model matrix and its eigenvectors
  if (run_state.master) guess_minimal_model_matrix(Hm, Smin, basis);
  // A single atom's orbitals are already solutions, so unit vectors keep them unmixed and in their
  // atomic order, with the model diagonal as energies.
  if (basis->natom == 1) {
    std::memset(Vm, 0, sizeof(double) * static_cast<size_t>(mm));
    for (int32_t i = 0; i < M; ++i) {
      Vm[int64_t{i} * M + i] = 1.0;
      e[i] = Hm[tri(i) + i];
    }
  } else if (M > 63) {
    la_diagonalize(Hm, Vm, e, M);
  } else if (run_state.master) {
    la_jacobi_eigen(Hm, Vm, e, M, 0);
  }
  // 5. Gram-Schmidt of the vectors in the minimal-orbital overlap
  if (M > 0) {
    // The eigenvectors are orthonormal in the unit metric, not in the overlap of the minimal
    // orbitals, so they need this step before they can serve as orbitals. SVm carries the metric
    // products along.
    la_matrix_multiply(Vm, Smin, SVm, M, M, M, -1, 0, -1, 1.0, 0.0);
    la_orthonormalize(Vm, SVm, M, M);
  }
  if (run_state.master && print) {
    std::printf(" guess vectors in minimal basis:\n");
    out_print_matrix_columns(Vm, e, M, M);
  }
  // 6. expansion, then every atom's remaining orbitals sorted by energy
  if (M > 0) la_matrix_multiply(Vm, Cmin, C, M, M, N, -1, -1, -1, 1.0, 0.0);
  if (run_state.master) {
    // The remaining N - M orbitals are appended behind the minimal ones and sorted among
    // themselves, so a low-lying one cannot move ahead of the minimal set.
    const int32_t rest = guess_extract_atomic_orbitals(C + int64_t{M} * N, e + M, basis, 3, 4);
    la_sort_eigenpairs(C + int64_t{M} * N, e + M, N, rest, 1);
  }
  // 7. all N orbitals orthonormalised in order
  tim_section("Orthogonalize", '0');
  // Gram-Schmidt changes a row only by rows before it. The first M rows are already orthonormal
  // and keep their span, while the appended orbitals take up the correction.
  la_matrix_multiply(C, S, SC, N, N, N, -1, 0, -1, 1.0, 0.0);
  la_orthonormalize(C, SC, N, N);
  tim_section("Orthogonalize", 'r');
  // 8. beta (mixed towards +0.25 rad), then alpha (-0.25 rad)
  if (run_state.master) {
    // SC is no longer needed for metric products and becomes the alpha copy, because the beta call
    // below reorders and rotates C and e in place.
    std::memcpy(SC, C, sizeof(double) * static_cast<size_t>(nn));
    std::memcpy(keep, e, sizeof(double) * static_cast<size_t>(N));
    // Opposite angles for the two spins make the alpha and beta orbitals differ, which lets the
    // SCF start from a state of broken spin symmetry. Both rotations act on rows na - 1 and na.
    const double plus = kMixSine, minus = -kMixSine;
    write_ordered("Cb", "eb", C, e, "guess_nb", N, mix ? &plus : nullptr, na);
    write_ordered("Ca", "ea", SC, keep, "guess_na", N, mix ? &minus : nullptr, na);
  }
  // 9. the occupied orbitals localised on the atoms
  if (localize) {
    intd_overlap(S, basis, kMinimalThreshold);
    localize_rows("Ca", C, SC, S, basis, na);
    // For a closed shell C still holds the localised alpha rows from the call above, so they are
    // written as beta without a second localisation.
    if (!closed)
      localize_rows("Cb", C, SC, S, basis, nb);
    else if (run_state.master && na > 0)
      rec_write("Cb", 0, C, 8 * int64_t{na} * N);
  }
  mem_release(mol);
}

void guess_write_core_orbitals(const char* molecule, const char* basis_name, const char* record) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, molecule);
  Basis* basis = bas_read(0, basis_name, mol);
  const int64_t N = basis->nfunc, count = basis->atomic_sum8;
  double* rows = mem_take<double>(count * N + 1);
  guess_extract_atomic_orbitals(rows, nullptr, basis, 0, 1);
  // Allocated even when there is no core orbital, so the record exists with length 0; only the
  // write is skipped then.
  rec_allocate(record, 8 * count * N);
  if (count > 0) rec_write(record, 0, rows, 8 * count * N);
  mem_release(mol);
}

void guess_order_valence_by_shell(double* rows, const AtomBasis* a, int32_t offset, int32_t lv, int32_t N,
                                  int32_t atom_number) {
  // Shells 0 .. lv have 1 + 3 + 5 + ... = (lv + 1)^2 components. As there are exactly as many rows
  // as slots, a missing component shows up as a slot taken twice or an l above lv.
  const int32_t count = (lv + 1) * (lv + 1);
  double* sorted = mem_take<double>(int64_t{count} * N + count);
  double* taken = sorted + int64_t{count} * N;
  std::memset(taken, 0, sizeof(double) * static_cast<size_t>(count));
  // A valence row is one component m of a radial orbital of l: its
  // coefficients sit at component m of the shells of l only.
  for (int32_t r = 0; r < count; ++r) {
    const double* row = rows + int64_t{r} * N + offset;
    // The largest coefficient identifies the row. With shell offsets 0, 1, 2, 5 and the largest at
    // function 4, the search ends at shell 2 (l = 1), component 4 - 2 = 2, slot 1 + 2 = 3.
    int32_t big = 0;
    for (int32_t f = 1; f < a->nfunc; ++f)
      if (std::fabs(row[f]) > std::fabs(row[big])) big = f;
    int32_t s = 0;
    while (s + 1 < a->nshell && a->shell_offset[s + 1] <= big) ++s;
    const int32_t l = a->shell_l[s], m = big - a->shell_offset[s];
    const int32_t slot = l * l + m;
    if (l > lv || taken[slot] != 0.0) {
      if (run_state.master)
        std::printf("\n guess: the valence orbitals of atom %d do not form shells l = 0 .. %d\n", atom_number, lv);
      run_fatal_stop();
    }
    taken[slot] = 1.0;
    // Rows are collected in a separate array since a direct move could overwrite one not yet read.
    std::memcpy(sorted + int64_t{slot} * N, rows + int64_t{r} * N, sizeof(double) * static_cast<size_t>(N));
  }
  std::memcpy(rows, sorted, sizeof(double) * static_cast<size_t>(int64_t{count} * N));
  mem_release(sorted);
}

void guess_write_minimal_functions(const char* molecule, const char* basis_name, const char* record, int32_t* ni,
                                   int32_t* nv) {
  int32_t counts[2] = {};
  if (run_state.master) {
    Molecule* mol = mol_read(0, molecule);
    Basis* basis = bas_read(0, basis_name, mol);
    const int64_t N = basis->nfunc;
    // atomic_sum9 counts valence rows, (lv + 1)^2 per atom, unlike atomic_word9, which holds lv
    // itself. The difference is therefore the number of rows below boundary 2.
    counts[0] = basis->atomic_sum7 - basis->atomic_sum9;
    counts[1] = basis->atomic_sum9;
    double* rows = mem_take<double>(N * N + 1);
    // From here on this is the running row number; the valence rows of the first atom start where
    // the core and inner rows end.
    int64_t at = guess_extract_atomic_orbitals(rows, nullptr, basis, 0, 2);
    for (int32_t i = 0; i < basis->natom; ++i) {
      // one atom at a time, so that its valence rows can be put in shell order
      const AtomBasis* a = basis->blocks[i];
      const int32_t first = guess_atom_boundary(a, 2), last = guess_atom_boundary(a, 3);
      for (int32_t r = first; r < last; ++r, ++at) {
        double* row = rows + at * N;
        std::memset(row, 0, sizeof(double) * static_cast<size_t>(N));
        std::memcpy(row + basis->atom_function_offset[i], a->atomic_matrix + int64_t{r} * a->nfunc,
                    sizeof(double) * static_cast<size_t>(a->nfunc));
      }
      // The atom's rows have just been written and at points past them, so they begin last - first
      // rows back.
      if (last > first)
        guess_order_valence_by_shell(rows + (at - (last - first)) * N, a, basis->atom_function_offset[i],
                                     a->atomic_word9, static_cast<int32_t>(N), i + 1);
    }
    guess_extract_atomic_orbitals(rows + at * N, nullptr, basis, 3, 4);
    rec_write(record, 0, rows, 8 * N * N);
    mem_release(mol);
  }
  // Outside the master branch because all nodes must take part in the broadcast.
  msg_transfer(counts, 2, 1, 0, 'b');
  *ni = counts[0];
  *nv = counts[1];
}

void guess_expand_ce_vectors(const char* orbitals, const char* cnf, const char* vectors, int32_t N, int32_t ni,
                             int32_t nv) {
  const int64_t nn = int64_t{N} * N;
  // The expanded rows need their own space: each one combines all nv original rows, so none may be
  // overwritten before the loop ends.
  double* C = mem_take<double>(nn + int64_t{nv} * nv + int64_t{nv} * N + 1);
  double* v = C + nn;
  double* out = v + int64_t{nv} * nv;
  rec_read(cnf, 0, C, 8 * nn);
  rec_read(vectors, 0, v, 8 * int64_t{nv} * nv);
  for (int32_t i = 0; i < nv; ++i) {
    double* row = out + int64_t{i} * N;
    std::memset(row, 0, sizeof(double) * static_cast<size_t>(N));
    // With nv = 2 and v = (0.6, 0.8; -0.8, 0.6), row ni becomes 0.6 c0 + 0.8 c1 and row ni + 1
    // becomes -0.8 c0 + 0.6 c1. The rows outside this range are written back unchanged.
    for (int32_t k = 0; k < nv; ++k) vec_axpy(row, C + int64_t{ni + k} * N, v[int64_t{i} * nv + k], N);
  }
  std::memcpy(C + int64_t{ni} * N, out, sizeof(double) * static_cast<size_t>(int64_t{nv} * N));
  rec_write(orbitals, 0, C, 8 * nn);
  mem_release(C);
}

void guess_orthonormalize_new_rows(double* C, const double* S, int32_t N, int32_t first, int32_t count) {
  if (count <= 0) return;
  const int64_t n = N;
  // Work space for the metric products, the three count x count matrices and the eigenvalues, all
  // returned by one release.
  double* SC = mem_take<double>((first + count) * n + 3 * int64_t{count} * count + count + 1);
  double* G = SC + (first + count) * n;  // overlap of the new rows
  double* U = G + int64_t{count} * count;
  double* R = U + int64_t{count} * count;
  double* g = R + int64_t{count} * count;
  // metric products of every row: (S c)_i
  for (int64_t r = 0; r < first + count; ++r) {
    const double* c = C + r * n;
    double* y = SC + r * n;
    for (int64_t i = 0; i < n; ++i) {
      double v = 0.0;
      // Only the lower triangle is stored, so for j > i the symmetric element (j, i) is taken.
      for (int64_t j = 0; j < n; ++j) v += (i >= j ? S[tri(i) + j] : S[tri(j) + i]) * c[j];
      y[i] = v;
    }
  }
  // project the kept rows out of every new row (kept rows orthonormal)
  for (int32_t r = first; r < first + count; ++r)
    for (int32_t k = 0; k < first; ++k) {
      // The overlap uses the already updated new row, which limits round-off when many kept rows
      // are projected out.
      const double f = vec_dot(SC + int64_t{k} * n, C + int64_t{r} * n, n);
      vec_axpy(C + int64_t{r} * n, C + int64_t{k} * n, -f, n);
      // The same combination is applied to the metric products, so SC stays S times C without a
      // new multiplication.
      vec_axpy(SC + int64_t{r} * n, SC + int64_t{k} * n, -f, n);
    }
  // symmetric orthonormalisation: new rows = G^(-1/2) rows
  for (int32_t i = 0, x = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j, ++x) U[x] = vec_dot(C + int64_t{first + i} * n, SC + int64_t{first + j} * n, n);
  // On return the rows of G are the eigenvectors of the overlap and g its eigenvalues. The new
  // rows must be linearly independent after the projection, or the inverse root below has no
  // finite value.
  la_jacobi_eigen(U, G, g, count, 0);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < count; ++j) {
      double v = 0.0;
      // Two new unit rows with overlap 0.6 have eigenvalues 1.6 and 0.4, which gives R = 1.186 on
      // the diagonal and -0.395 beside it. Both rows are treated alike, unlike in Gram-Schmidt,
      // where the first would stay fixed.
      for (int32_t k = 0; k < count; ++k) v += G[int64_t{k} * count + i] * G[int64_t{k} * count + j] / std::sqrt(g[k]);
      R[int64_t{i} * count + j] = v;
    }
  // The output needs count rows and SC has first + count, so R, which lies behind them in the same
  // block, is not touched.
  double* out = SC;  // the products are no longer needed
  for (int32_t i = 0; i < count; ++i) {
    double* row = out + int64_t{i} * n;
    std::memset(row, 0, sizeof(double) * static_cast<size_t>(n));
    for (int32_t j = 0; j < count; ++j) vec_axpy(row, C + int64_t{first + j} * n, R[int64_t{i} * count + j], n);
  }
  std::memcpy(C + int64_t{first} * n, out, sizeof(double) * static_cast<size_t>(int64_t{count} * n));
  mem_release(SC);
}

}  // namespace kelvane
