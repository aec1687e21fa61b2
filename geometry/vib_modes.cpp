// Normal-mode output and localisation: the "freq>" Molden block and the
// rotation of a run of modes towards compact, localised modes.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/vibrations.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/elements.h"
#include "scf/localize.h"

namespace kelvane {

// Prints straight from the caller's arrays and changes none of them; mode j is the row of 3 *
// natom values starting at modes + j * n3.
void vib_write_molden_frequencies(const int32_t* atomic_number, const double* xyz,
                                  const double* modes, const double* frequencies, int32_t natom,
                                  int32_t n) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  std::printf("freq>[Molden Format]\n");
  std::printf("freq>[FREQ]\n");
  // 219474.6 turns hartree into cm^-1, so 0.01 prints as 2194.75; a negative value keeps its sign.
  for (int32_t j = 0; j < n; ++j) std::printf("freq>%8.2lf\n", frequencies[j] * 219474.6);
  std::printf("freq>[FR-COORD]\n");
  // The sign of an atomic number is dropped for the symbol lookup: -8 and 8 print the same
  // element.
  for (int32_t a = 0; a < natom; ++a)
    std::printf("freq> %2s %12.7lf %12.7lf %12.7lf\n", mol_element_symbol(std::abs(atomic_number[a])),
                xyz[3 * a], xyz[3 * a + 1], xyz[3 * a + 2]);
  std::printf("freq>[FR-NORM-COORD]\n");
  for (int32_t j = 0; j < n; ++j) {
    const double* x = modes + j * n3;
    const double length = std::sqrt(vec_dot(x, x, n3));
    // A mode of zero length prints as zeros; dividing by its length would print nan.
    const double scale = length > 0.0 ? 1.0 / length : 0.0;
    std::printf("freq>vibration %3d\n", j + 1);
    for (int32_t a = 0; a < natom; ++a)
      std::printf("freq> %10.7lf %10.7lf %10.7lf\n", x[3 * a] * scale, x[3 * a + 1] * scale,
                  x[3 * a + 2] * scale);
  }
}

void vib_localize_modes(double* modes, const double* xyz, double* eigenvalues, int32_t natom,
                        int32_t n) {
  if (n <= 0) return;
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  const size_t nn = static_cast<size_t>(n) * n;
  // The position operator between modes, one packed matrix per axis.
  std::vector<double> D(3 * static_cast<size_t>(np)), U(nn), p(n3);
  for (int c = 0; c < 3; ++c) {
    // l / 3 is the atom owning component l, so its three components share one coordinate: l = 4
    // with c = 2 reads xyz[5].
    for (int64_t l = 0; l < n3; ++l) p[l] = xyz[3 * (l / 3) + c];
    double* Dc = D.data() + c * np;
    // The matrix is symmetric in i and k, so the lower triangle is enough.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t k = 0; k <= i; ++k) {
        const double* vi = modes + i * n3;
        const double* vk = modes + k * n3;
        double s = 0.0;
        for (int64_t l = 0; l < n3; ++l) s += vi[l] * vk[l] * p[l];
        Dc[static_cast<size_t>(i) * (i + 1) / 2 + k] = s;
      }
  }
  scf_localize_jacobi(D.data(), U.data(), nullptr, 1e-12, n);

  // A row (0.6, 0.8) of U over eigenvalues 1 and 2 gives 0.36 + 1.28 = 1.64. The sums go to e
  // because each needs all the old eigenvalues.
  if (eigenvalues != nullptr) {
    std::vector<double> e(n, 0.0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) e[i] += U[static_cast<size_t>(i) * n + j] * U[static_cast<size_t>(i) * n + j] * eigenvalues[j];
    // Sorting comes before the printout and the rotation, since both read U and must follow the
    // order of the eigenvalues.
    la_sort_eigenpairs(U.data(), e.data(), n, n, 1);
    vec_copy(eigenvalues, e.data(), n);
  }
  std::printf(" C:\n");
  std::vector<double> Ut(nn);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) Ut[static_cast<size_t>(i) * n + j] = U[static_cast<size_t>(j) * n + i];
  vec_print_matrix(Ut.data(), n, -n, 0);

  // Each new mode mixes all old rows, so the result is collected apart and copied back only when
  // complete.
  std::vector<double> out(static_cast<size_t>(n) * n3, 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) vec_axpy(&out[i * n3], modes + j * n3, U[static_cast<size_t>(i) * n + j], n3);
  vec_copy(modes, out.data(), static_cast<int64_t>(out.size()));
}

}  // namespace kelvane
