// Small dense helpers of the MBF code.
#include "molecule/mbf/dense.h"

#include <cmath>

#include "linalg/eigen.h"

namespace kelvane {

// Unpacks, multiplies and diagonalises small row-major matrices held in flat vectors. Symmetric
// matrices arrive packed as lower triangles; mbf_unpack mirrors them into dense form. mbf_power is
// built on mbf_eigen, which packs its input again for the Jacobi solver, so just the lower
// triangle of a dense argument is read there. Results are fresh vectors, and n = 0 yields empty
// ones.
MbfMatrix mbf_unpack(const double* packed, int32_t n) {
  MbfMatrix a(static_cast<size_t>(n) * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      a[static_cast<size_t>(i) * n + j] = a[static_cast<size_t>(j) * n + i] = packed[int64_t{i} * (i + 1) / 2 + j];
  return a;
}

void mbf_pack(double* packed, const MbfMatrix& full, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) packed[int64_t{i} * (i + 1) / 2 + j] = full[static_cast<size_t>(i) * n + j];
}

MbfMatrix mbf_multiply(const MbfMatrix& A, const MbfMatrix& B, int32_t m, int32_t k, int32_t p, bool ta, bool tb) {
  MbfMatrix c(static_cast<size_t>(m) * p, 0.0);
  for (int32_t i = 0; i < m; ++i)
    for (int32_t x = 0; x < k; ++x) {
      // With ta set, A is stored k x m, so the stride is m and the indices swap.
      const double a = ta ? A[static_cast<size_t>(x) * m + i] : A[static_cast<size_t>(i) * k + x];
      if (a == 0.0) continue;
      double* ci = &c[static_cast<size_t>(i) * p];
      if (tb) {
        for (int32_t j = 0; j < p; ++j) ci[j] += a * B[static_cast<size_t>(j) * k + x];
      } else {
        const double* bx = &B[static_cast<size_t>(x) * p];
        for (int32_t j = 0; j < p; ++j) ci[j] += a * bx[j];
      }
    }
  return c;
}

void mbf_eigen(const MbfMatrix& A, MbfMatrix* V, std::vector<double>* e, int32_t n) {
  // One spare element per buffer gives data() storage even at n = 0; V and e are cut back
  // afterwards.
  std::vector<double> packed(static_cast<size_t>(n) * (n + 1) / 2 + 1);
  mbf_pack(packed.data(), A, n);
  V->assign(static_cast<size_t>(n) * n + 1, 0.0);
  e->assign(n + 1, 0.0);
  if (n > 0) la_jacobi_eigen(packed.data(), V->data(), e->data(), n, 0);
  V->resize(static_cast<size_t>(n) * n);
  e->resize(n);
}

MbfMatrix mbf_power(const MbfMatrix& A, int32_t n, double power) {
  MbfMatrix v;
  std::vector<double> e;
  mbf_eigen(A, &v, &e, n);
  MbfMatrix out(static_cast<size_t>(n) * n, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    // Negative powers need eigenvalues away from zero. The absolute value keeps pow real when
    // rounding turns a tiny eigenvalue negative; eigenvalue 4 with power -0.5 gives the factor
    // 0.5.
    const double f = std::pow(std::fabs(e[k]), power);
    const double* vk = &v[static_cast<size_t>(k) * n];
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) out[static_cast<size_t>(i) * n + j] += f * vk[i] * vk[j];
  }
  return out;
}

MbfMatrix mbf_sub(const MbfMatrix& A, int32_t n, int32_t r0, int32_t rows, int32_t c0, int32_t cols) {
  MbfMatrix s(static_cast<size_t>(rows) * cols);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j) s[static_cast<size_t>(i) * cols + j] = A[static_cast<size_t>(r0 + i) * n + c0 + j];
  return s;
}

}  // namespace kelvane
