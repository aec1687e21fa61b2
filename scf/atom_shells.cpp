// Radial moments of atomic orbitals and the natural cubic spline (the shell
// lists and function occupations live with the basis blocks).
#include "scf/atom_shells.h"

#include <cstdio>
#include <cstring>

#include "molecule/basis.h"
#include "runtime/runtime.h"
#include "scf/radial_integrals.h"

namespace kelvane {

// Fills the packed matrix of r^k between the contracted shells of l. The power 2l + 2 + k joins
// r^l from each function, r^2 from the volume element and the operator: l = 1, k = 2 gives 6.
void atom_radial_moment_matrix(double* out, const AtomBasis* a, int32_t l, int32_t k) {
  const int32_t n = atom_shells_of_l(a, l);
  const int32_t first = n > 0 ? a->first_shell_of_l[l] : 0;
  std::memset(out, 0, sizeof(double) * static_cast<size_t>(int64_t{n} * (n + 1) / 2));
  for (int32_t p = 0; p < a->nprim; ++p)
    for (int32_t q = 0; q < a->nprim; ++q) {
      const double g = atom_radial_gaussian(2 * l + 2 + k, a->exponents[p] + a->exponents[q]);
      for (int32_t i = 0, x = 0; i < n; ++i) {
        const double ci = a->coef1[int64_t{p} * a->nshell + first + i];
        if (ci == 0.0) {
          // Skipping row i must still advance x by its i + 1 elements, or later rows land in the
          // wrong place.
          x += i + 1;
          continue;
        }
        for (int32_t j = 0; j <= i; ++j, ++x) out[x] += ci * a->coef1[int64_t{q} * a->nshell + first + j] * g;
      }
    }
}

void atom_orbital_radial_moments(double* const* moments, const double* const* orbitals, const AtomBasis* a,
                                 const int32_t* counts, int32_t k, int32_t lmax) {
  if (a->hamiltonian_level != 0) {
    std::printf("\n relativistic radial moments are not available in this build\n");
    run_fatal_stop();
  }
  // Entries of moments for an l above the basis's lmax, or without shells, are left untouched.
  for (int32_t l = 0; l <= lmax && l <= a->lmax; ++l) {
    const int32_t n = atom_shells_of_l(a, l);
    if (n == 0) continue;
    double* M = mem_take<double>(int64_t{n} * (n + 1) / 2);
    atom_radial_moment_matrix(M, a, l, k);
    for (int32_t v = 0; v < counts[l]; ++v) {
      const double* c = orbitals[l] + int64_t{v} * n;
      double sum = 0.0;
      for (int32_t i = 0, x = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j, ++x) sum += (i == j ? 1.0 : 2.0) * c[i] * c[j] * M[x];
      // The sum is not divided by a norm, so the orbitals must be normalised.
      moments[l][v] = sum;
    }
    mem_release(M);
  }
}

void atom_spline_moments(const double* x, const double* y, double* m, int32_t n) {
  // n counts intervals, so x, y and m hold n + 1 entries, with x strictly increasing. The
  // right-hand side omits the usual factor 6, so m is a sixth of the second derivative: x = {0, 1,
  // 2}, y = {0, 1, 0} gives m[1] = -2 / 4 = -0.5.
  m[0] = 0.0;
  m[n] = 0.0;
  if (n <= 1) return;
  // tridiagonal elimination without pivoting over i = 1 .. n-1
  double* diag = mem_take<double>(2 * int64_t{n} + 2);
  double* rhs = diag + n + 1;
  for (int32_t i = 1; i < n; ++i) {
    diag[i] = 2.0 * (x[i + 1] - x[i - 1]);
    rhs[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
  }
  for (int32_t i = 2; i < n; ++i) {
    // Each diagonal exceeds the sum of its neighbours, so no pivot can vanish.
    const double f = (x[i] - x[i - 1]) / diag[i - 1];
    diag[i] -= f * (x[i] - x[i - 1]);
    rhs[i] -= f * rhs[i - 1];
  }
  m[n - 1] = rhs[n - 1] / diag[n - 1];
  for (int32_t i = n - 2; i >= 1; --i) m[i] = (rhs[i] - (x[i + 1] - x[i]) * m[i + 1]) / diag[i];
  mem_release(diag);
}

void guess_scatter_add_rows(double* out, const double* values, const int32_t* index, int32_t count, int32_t n,
                            int32_t a) {
  // Repeated indices accumulate: values {5, 7} with index {1, 1} and a = 3 give {0, 12, 0}. Each
  // index must lie in 0 .. a-1.
  std::memset(out, 0, sizeof(double) * static_cast<size_t>(int64_t{count} * a));
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < n; ++j) out[int64_t{i} * a + index[j]] += values[int64_t{i} * n + j];
}

}  // namespace kelvane
