#include "integrals/drivers/fit_records.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/one_electron/function_integrals.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/probe_overlaps.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "Coulomb-type Integrals";
constexpr const char* kInversion = "Inversion of V-Matrix";
constexpr int32_t kPanel = 64;

using ProbeKernel = void (*)(double*, const double*, const double*, const double*, const double*, const AtomBasis*,
                             int32_t, double);

void probe_rows(ProbeKernel kernel, int32_t rows, double* out, const Basis* basis, const double* C,
                const double* exponents, const double* coefficients, int32_t count, double threshold) {
  const int64_t n = basis->nfunc;
  double* block = mem_take<double>(rows * static_cast<int64_t>(basis->max_atom_functions) + 1);
  for (int32_t a = 0; a < basis->natom; ++a) {
    const int64_t first = basis->atom_function_offset[a], nf = basis->atom_function_offset[a + 1] - first;
    kernel(block, C, basis->xyz + 3 * a, exponents, coefficients, basis->blocks[a], count, threshold);
    for (int32_t q = 0; q < rows; ++q) vec_copy(out + q * n + first, block + q * nf, nf);
  }
  mem_release(block);
}

// The factor of the last inversion by eigenvalue cut on this node: the kept
// eigenvector rows u_i / sqrt(lambda_i) (rank x n) and the packed inverse
// written with them to `record`, by which a later reader knows that the
// record still holds that inverse.
struct KeptInverseFactor {
  std::string record;
  int64_t n = 0, rank = 0;
  std::vector<double> packed, rows;
};

KeptInverseFactor& kept_inverse_factor() {
  static KeptInverseFactor kept;
  return kept;
}

}  // namespace

int64_t intd_kept_inverse_factor(const char* record, const double* packed, int64_t n, double* F) {
  const KeptInverseFactor& k = kept_inverse_factor();
  const int64_t mm = n * (n + 1) / 2;
  if (n == 0 || k.n != n || k.record != record ||
      std::memcmp(k.packed.data(), packed, static_cast<size_t>(8 * mm)) != 0)
    return -1;
  for (int64_t i = 0; i < k.rank; ++i)
    for (int64_t p = 0; p < n; ++p) F[p * k.rank + i] = k.rows[i * n + p];
  return k.rank;
}

void intd_probe_overlaps(double* out, const Basis* basis, const double* C, const double* exponents,
                         const double* coefficients, int32_t count, double threshold) {
  probe_rows(oei_probe_overlap_vector, 1, out, basis, C, exponents, coefficients, count, threshold);
}

void intd_probe_overlap_gradients(double* out, const Basis* basis, const double* C, const double* exponents,
                                  const double* coefficients, int32_t count, double threshold) {
  probe_rows(oei_probe_overlap_vector_deriv, 3, out, basis, C, exponents, coefficients, count, threshold);
}

void intd_probe_overlap_hessians(double* out, const Basis* basis, const double* C, const double* exponents,
                                 const double* coefficients, int32_t count, double threshold) {
  probe_rows(oei_probe_overlap_vector_deriv2, 6, out, basis, C, exponents, coefficients, count, threshold);
}

void intd_basis_function_integrals(const Basis* basis, double* out) {
  if (!run_state.master) return;
  for (int32_t a = 0; a < basis->natom; ++a)
    oei_basis_function_integrals(basis->blocks[a], out + basis->atom_function_offset[a]);
}

void intd_basis_function_moments_here(const Basis* basis, double* out) {
  const int64_t n = basis->nfunc;
  double* block = mem_take<double>(4 * static_cast<int64_t>(basis->max_atom_functions) + 1);
  for (int32_t a = 0; a < basis->natom; ++a) {
    const int64_t first = basis->atom_function_offset[a], nf = basis->atom_function_offset[a + 1] - first;
    if (nf == 0) continue;
    oei_basis_function_moments(block, basis->blocks[a]);
    for (int32_t k = 1; k <= 3; ++k) vec_axpy(block + k * nf, block, basis->xyz[3 * a + k - 1], nf);
    for (int32_t k = 0; k < 4; ++k) vec_copy(out + k * n + first, block + k * nf, nf);
  }
  mem_release(block);
}

void intd_basis_function_moments(const Basis* basis, double* out) {
  if (run_state.master) intd_basis_function_moments_here(basis, out);
}

void intd_fit_metric_record(const char* metric, const char* moments, const char* shell_offsets,
                            const char* molecule, const char* fit_basis, double attenuation) {
  tim_section(kIntegrals, '0');
  tim_section(kIntegrals, '-');
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int64_t n = fit->nfunc, packed = n * (n + 1) / 2;
  if (shell_offsets)
    rec_write(shell_offsets, 0, fit->shell_function_offset, 4 * (static_cast<int64_t>(fit->nshell) + 1));
  double* block = run_state.master ? mem_take<double>(packed + 4 * n) : nullptr;
  if (moments && run_state.master) {
    intd_basis_function_moments(fit, block + packed);
    rec_write(moments, 0, block + packed, 8 * 4 * n);
  }
  intd_fit_metric(block, fit, attenuation);
  if (run_state.master) {
    rec_write(metric, 0, block, 8 * packed);
    mem_release(block);
  }
  mem_release(fit);
  mem_release(mol);
  tim_section(kIntegrals, '+');
}

void intd_invert_fit_metric(const char* output, const char* input, int32_t n, double cut, int32_t method) {
  tim_section(kInversion, '0');
  tim_section(kInversion, '-');
  // The master inverts alone, whatever the process count: the distributed
  // reductions sum in an order that depends on the number of nodes, and a
  // near-singular metric magnifies that into the energies (1e-8 Eh with
  // cc-pVDZ-RI), so 1, 2 and 3 processes would not print the same numbers.
  if (run_state.master) {
    const RunState saved = run_state;
    run_state.nodes = 1;
    run_state.node = 0;
    const int64_t nn = n, packed = nn * (nn + 1) / 2;
    double* A = mem_take<double>(packed + nn * nn + 3 * nn);
    double* X = A + packed;
    double* d = X + nn * nn;
    double* e = d + nn;
    double* w = e + nn;
    rec_read(input, 0, A, 8 * packed);
    if (method == 0) {
      la_diagonalize(A, X, w, n);
      int32_t M = 0;
      while (M < n && w[M] < cut) ++M;
      if (n > 0) std::printf(" v=%8.1e,%8.1e vmin/vmax=%8.1e M=%d\n", w[0], w[n - 1], w[0] / w[n - 1], M);
      vec_scale_rows_power(X + M * nn, w + M, n, n - M, 1);
      la_matrix_multiply(X + M * nn, X + M * nn, A, n, n - M, n, 1, -1, 0, 1.0, 0.0);
      // Products with the explicit inverse lose what cancels in it: its
      // elements reach 1/lambda_min, and their rounding, 1e-16 of that, is
      // carried by every product. The scaled rows are kept as the factor
      // that the fitted Coulomb and exchange solve through instead.
      KeptInverseFactor& k = kept_inverse_factor();
      k.record = output;
      k.n = nn;
      k.rank = nn - M;
      k.packed.assign(A, A + packed);
      k.rows.assign(X + M * nn, X + nn * nn);
    } else {
      if (kept_inverse_factor().record == output) kept_inverse_factor() = KeptInverseFactor{};
      la_tridiagonalize_distributed(A, d, e, n);
      vec_fill(X, 0.0, nn * nn);
      vec_shift_diagonal(X, 1.0, n, n);
      la_back_transform_distributed(A, X, n, -1);
      if (method == 1) {
        la_tridiagonal_solve(d, e, X, cut, n, n);
      } else {
        for (int32_t r = 0; r < n; r += kPanel)
          la_tridiagonal_solve_corrected(d, e, X + r * nn, cut, n, n - r < kPanel ? n - r : kPanel);
      }
      la_back_transform_distributed(A, X, n, 1);
      for (int64_t i = 0; i < nn; ++i) vec_copy(A + i * (i + 1) / 2, X + i * nn, i + 1);
    }
    run_state = saved;
    rec_write(output, 0, A, 8 * packed);
    mem_release(A);
  }
  tim_section(kInversion, '+');
  tim_section(kInversion, 'r');
}

namespace {

// The L D L^T factor of A = V + 2 cut in place of the packed metric V.
void factor_shifted_metric(double* V, int32_t n, double cut) {
  vec_shift_diagonal(V, 2 * cut, n, 0);
  la_ldlt_factor(V, n);
}

}  // namespace

void intd_fit_metric_weights_of_inverse(const char* weights, const char* molecule, const char* fit_basis,
                                        double cut, int32_t method) {
  // The plain and the shifted inverse f(V) = (V + cut)^-1 have the
  // derivative -f dV f, for which the weights Z were formed. The corrected
  // inverse f(V) = (V + 2 cut)(V + cut)^-2 has, in the eigenvectors of V, the
  // divided differences -f_a f_b (1 - s_a s_b) with s = cut / (lambda + 2 cut),
  // so its weights are Z - K Z K with K = cut (V + 2 cut)^-1. The inverse
  // without the eigenvalues below the cut couples the kept and the dropped
  // eigenvectors in its derivative, which Z does not hold: a note says so.
  if (method == 1 || cut <= 0) return;
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int32_t n = fit->nfunc;
  const int64_t nn = n, packed = nn * (nn + 1) / 2;
  const bool master = run_state.master != 0;
  double* K = master ? mem_take<double>(2 * packed + 2 * nn * nn) : nullptr;
  double* Z = master ? K + packed : nullptr;
  double* P = master ? Z + packed : nullptr;
  intd_fit_metric(K, fit, 0.0);
  if (master) {
    const RunState saved = run_state;
    run_state.nodes = 1;
    run_state.node = 0;
    if (method == 0) {
      double* w = Z;
      la_diagonalize(K, P, w, n);
      int32_t dropped = 0;
      while (dropped < n && w[dropped] < cut) ++dropped;
      if (dropped > 0)
        std::printf("\n note: invert=0 dropped %d fitting-metric eigenvalue%s below vcut = %.1e: the gradient\n"
                    "       leaves out their mixing with the kept ones and is not the exact derivative of the energy\n",
                    dropped, dropped == 1 ? "" : "s", cut);
    } else {
      // K Z K = cut^2 A^-1 Z A^-1 with A = V + 2 cut: two sets of solves with
      // the L D L^T factor of A, the first on the columns of Z, the second on
      // the rows of the result (Z is symmetric).
      factor_shifted_metric(K, n, cut);
      rec_read(weights, 0, Z, 8 * packed);
      double* Y = P + nn * nn;  // n x n after the square block P
      vec_fill(P, 0.0, nn * nn);
      vec_add_symmetric_converted(P, Z, 1.0, n, 1);
      la_ldlt_solve(K, Y, P, n, n);
      for (int64_t i = 0; i < nn; ++i)
        for (int64_t j = 0; j < i; ++j) std::swap(Y[i * nn + j], Y[j * nn + i]);
      la_ldlt_solve(K, P, Y, n, n);
      for (int64_t i = 0; i < nn; ++i)
        for (int64_t j = 0; j <= i; ++j) Z[i * (i + 1) / 2 + j] -= cut * cut * P[i * nn + j];
      rec_write(weights, 0, Z, 8 * packed);
    }
    run_state = saved;
  }
  if (master) mem_release(K);
  mem_release(fit);
  mem_release(mol);
}

void intd_fit_metric_gradient_of_inverse(double* G, const double* a, const double* b, const Basis* fit,
                                         int32_t sets, double cut, int32_t method) {
  if (method < 2 || cut <= 0) return;
  const int32_t n = fit->nfunc;
  const int64_t nn = n, packed = nn * (nn + 1) / 2, length = nn * sets;
  const bool master = run_state.master != 0;
  double* V = master ? mem_take<double>(packed + 2 * length) : nullptr;
  double* Ka = master ? V + packed : nullptr;
  double* Kb = master ? Ka + length : nullptr;
  intd_fit_metric(V, fit, 0.0);
  if (master) {
    factor_shifted_metric(V, n, cut);
    la_ldlt_solve(V, Ka, a, n, sets);
    la_ldlt_solve(V, Kb, b, n, sets);
    vec_scale(Ka, cut, length);
    vec_scale(Kb, -cut, length);
  }
  intd_fit_metric_gradient(G, Ka, Kb, fit, sets, 0.0);
  if (master) mem_release(V);
}

void intd_combine_attenuated_metric(const char* X, const char* W, double a, double b, int32_t n) {
  const int64_t nn = n, packed = nn * (nn + 1) / 2;
  const bool master = run_state.master;
  double* w = master ? mem_take<double>(2 * packed + nn * nn) : nullptr;
  double* x = master ? w + packed : nullptr;
  double* P = master ? x + packed : nullptr;
  if (master) {
    rec_read(W, 0, w, 8 * packed);
    rec_read(X, 0, x, 8 * packed);
    rec_write(X, 8 * packed, x, 8 * packed);
  }
  la_matrix_multiply(x, w, P, n, n, n, 0, 0, 1, 1.0, 0.0);
  la_matrix_multiply(w, P, x, n, n, n, 0, 1, 0, a, 0.0);
  if (master) {
    vec_axpy(x, w, b, packed);
    rec_write(X, 0, x, 8 * packed);
    mem_release(w);
  }
}

void intd_attenuated_metric_gradient_terms(const char* A, const char* Y, const char* Z, const char* W, double a,
                                           double b, int32_t n) {
  const int64_t nn = n, packed = nn * (nn + 1) / 2;
  const bool master = run_state.master;
  double* first = master ? mem_take<double>(2 * packed + nn * nn) : nullptr;
  double* second = master ? first + packed : nullptr;
  double* P = master ? second + packed : nullptr;
  if (master) {
    rec_read(A, 0, first, 8 * packed);
    rec_read(W, 0, second, 8 * packed);
  }
  la_matrix_multiply(first, second, P, n, n, n, 0, 0, 1, 1.0, 0.0);  // A W, stored transposed
  la_matrix_multiply(second, P, first, n, n, n, 0, 1, 0, a, 0.0);
  if (master) {
    rec_write(A, 0, first, 8 * packed);
    rec_read(Z, 0, first, 8 * packed);
    vec_axpy(first, second, -0.5 * b, packed);
    rec_read(Y, 0, second, 8 * packed);
  }
  la_matrix_multiply(first, P, second, n, n, n, 0, 1, 0, -1.0, 1.0);
  la_matrix_multiply(P, first, second, n, n, n, -1, 0, 0, -1.0, 1.0);
  if (master) {
    rec_write(Y, 0, second, 8 * packed);
    mem_release(first);
  }
}

}  // namespace kelvane
