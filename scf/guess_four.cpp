// Four-component guesses: the atoms' spinor solutions in the molecular
// spinor basis, the core spinors "C_core" and the atomic minimal-basis guess
// over spinors.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/drivers/minimal_basis.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/guess_builders.h"
#include "scf/guess_input.h"
#include "scf/model_density.h"

namespace kelvane {

namespace {

constexpr double kMinimalThreshold = 1e-12;

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Element (r, c) of a packed Hermitian matrix (element (i, j), i <= j, at
// complex index j(j+1)/2 + i), into v.
inline void hermitian_element(const double* M, int64_t r, int64_t c, double* v) {
  const double* x = r <= c ? M + 2 * (tri(c) + r) : M + 2 * (tri(r) + c);
  v[0] = x[0];
  v[1] = r <= c ? x[1] : -x[1];
}

// Y = X M X^H for the rows x_i of X (m rows of n complex numbers), packed
// Hermitian m x m in the same layout: Y(i, j) = sum conj(x_ir) M(r, s) x_js.
void hermitian_congruence(double* Y, const double* X, const double* M, int64_t m, int64_t n) {
  double* MX = mem_take<double>(2 * n * m + 1);  // (M x_j^T) for every j, row j
  for (int64_t j = 0; j < m; ++j) {
    const double* x = X + 2 * j * n;
    double* y = MX + 2 * j * n;
    for (int64_t r = 0; r < n; ++r) {
      double re = 0.0, im = 0.0, v[2];
      for (int64_t c = 0; c < n; ++c) {
        hermitian_element(M, r, c, v);
        re += v[0] * x[2 * c] - v[1] * x[2 * c + 1];
        im += v[0] * x[2 * c + 1] + v[1] * x[2 * c];
      }
      y[2 * r] = re;
      y[2 * r + 1] = im;
    }
  }
  for (int64_t j = 0; j < m; ++j)
    for (int64_t i = 0; i <= j; ++i) {
      const double* x = X + 2 * i * n;
      const double* y = MX + 2 * j * n;
      double re = 0.0, im = 0.0;
      for (int64_t r = 0; r < n; ++r) {
        re += x[2 * r] * y[2 * r] + x[2 * r + 1] * y[2 * r + 1];
        im += x[2 * r] * y[2 * r + 1] - x[2 * r + 1] * y[2 * r];
      }
      Y[2 * (tri(j) + i)] = re;
      Y[2 * (tri(j) + i) + 1] = im;
    }
  mem_release(MX);
}

// A fitting-basis image with one s function per atom: the atom's model
// density clouds as normalised Gaussians of their electron counts (a ghost
// atom gets one unused primitive). The blocks and the image come from the
// pool, the image last.
Basis* model_density_image(const Molecule* mol, const double* model_exponents, AtomBasis** kinds) {
  const int32_t natom = mol->natom;
  for (int32_t i = 0; i < natom; ++i) {
    RawShell raw;
    std::memset(&raw, 0, sizeof raw);
    raw.l = 0;
    if (mol->atomic_number[i] > 0) {
      double exponents[kModelDensityMaxTerms + 1], charges[kModelDensityMaxTerms + 1];
      raw.nprim = guess_build_model_density(exponents, charges, mol->atomic_number[i], nullptr, model_exponents);
      for (int32_t k = 0; k < raw.nprim; ++k) {
        raw.exponents[k] = exponents[k];
        raw.coef[0][k] = -charges[k] * std::pow(exponents[k] / M_PI, 1.5);
      }
    } else {
      raw.nprim = 1;
      raw.exponents[0] = 1.0;
    }
    kinds[i] = bas_build_atom_block(&raw, 1, 0);
  }
  int32_t* kind = mem_take<int32_t>(natom + 1);
  for (int32_t i = 0; i < natom; ++i) kind[i] = i;
  Basis* image = bas_assemble(natom, kind, kinds, mol->xyz);
  bas_compute_extents(image, 1e-14);
  return image;
}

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

void guess_model_hamiltonian_orbitals_four(const char* ca, const char* ea, const char* order_record,
                                           const double* model_exponents, double threshold, int32_t print) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int64_t n = 2 * int64_t{basis->nfunc}, np = n * (n + 1);
  double* S = mem_take<double>(2 * np + 6 * n * n + 2 * n + basis->natom + 1);
  double* H = S + np;
  double* X = H + np;       // orthonormal combinations, rows
  double* C = X + 2 * n * n;
  double* spinors = C + 2 * n * n;
  double* e = spinors + 2 * n * n;
  double* s = e + n;
  double* c = s + n;        // one model density per atom
  intd_overlap_spinor(basis, S, threshold);
  intd_kinetic_spinor(basis, H, threshold);
  intd_nuclear_attraction_spinor(mol, basis, H, threshold);
  // the Coulomb potential of the neutral model atoms (every spinor density
  // with its large and a quarter of its small component)
  AtomBasis** kinds = mem_take<AtomBasis*>(mol->natom + 1);
  Basis* image = model_density_image(mol, model_exponents, kinds);
  for (int32_t i = 0; i < mol->natom; ++i) c[i] = mol->atomic_number[i] > 0 ? 1.0 : 0.0;
  intd_coulomb_from_fit_spinor(basis, image, H, c, 1, threshold);
  mem_release(kinds);  // with the blocks and the image
  if (run_state.master) {
    // canonical orthogonaliser of the spinor overlap (rows z_i / sqrt(s_i),
    // none dropped), X H X^H diagonalised, spinors as rows over the basis
    std::memcpy(C, S, sizeof(double) * static_cast<size_t>(np));
    la_eigen_hermitian(C, X, s, static_cast<int32_t>(n));
    for (int64_t i = 0; i < n; ++i) vec_scale(X + 2 * i * n, 1.0 / std::sqrt(std::fabs(s[i])), 2 * n);
    hermitian_congruence(S, X, H, n, n);
    la_eigen_hermitian(S, C, e, static_cast<int32_t>(n));
    // spinor k: sum_i y_ki x_i
    std::memset(spinors, 0, sizeof(double) * static_cast<size_t>(2 * n * n));
    for (int64_t k = 0; k < n; ++k) {
      double* out = spinors + 2 * k * n;
      for (int64_t i = 0; i < n; ++i) {
        const double yr = C[2 * (k * n + i)], yi = C[2 * (k * n + i) + 1];
        const double* x = X + 2 * i * n;
        for (int64_t r = 0; r < n; ++r) {
          out[2 * r] += yr * x[2 * r] - yi * x[2 * r + 1];
          out[2 * r + 1] += yr * x[2 * r + 1] + yi * x[2 * r];
        }
      }
    }
    if (print) {
      std::printf(" Starting Guess (spinor energies):\n");
      for (int64_t k = 0; k < n; ++k) std::printf(" %5lld %16.8lf\n", static_cast<long long>(k + 1), e[k]);
    }
    int32_t* order = mem_take<int32_t>(n + 1);
    rec_read(order_record, 0, order, 4 * n);
    vec_permute_rows(spinors, order, static_cast<int32_t>(2 * n), static_cast<int32_t>(n));
    vec_permute_rows(e, order, 1, static_cast<int32_t>(n));
    rec_write(ca, 0, spinors, 16 * n * n);
    rec_write(ea, 0, e, 8 * n);
    mem_release(order);
  }
  mem_release(mol);
}

}  // namespace kelvane

