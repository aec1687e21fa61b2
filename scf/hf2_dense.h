// Small dense-matrix helpers of the HF2 and local-potential solvers: packed
// symmetric matrices to and from square ones, products under transpose
// flags, blocks of orbital rows and their matrix elements. Master-side
// arithmetic only, no records and no messages.
#pragma once

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "scf/scf_records.h"

namespace kelvane::hf2_dense {

using Mat = std::vector<double>;

// Square n x n from a packed lower triangle.
inline Mat unpack(const double* p, int32_t n) {
  Mat a(static_cast<size_t>(n) * n);
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) a[i * n + j] = a[j * n + i] = p[k];
  return a;
}

// Packed lower triangle of the symmetric part of a square matrix.
inline Mat pack(const Mat& a, int32_t n) {
  Mat p(scf_packed_size(n));
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) p[k] = 0.5 * (a[i * n + j] + a[j * n + i]);
  return p;
}

inline Mat read_packed(const char* name, int32_t n) {
  Mat p(scf_packed_size(n));
  scf_read_doubles(name, 0, p.data(), static_cast<int64_t>(p.size()));
  return unpack(p.data(), n);
}

inline void write_packed(const char* name, const Mat& a, int32_t n) {
  const Mat p = pack(a, n);
  scf_write_doubles(name, 0, p.data(), static_cast<int64_t>(p.size()));
}

// Rows first .. first+count-1 of an orbital record (count x n).
inline Mat read_rows(const char* name, int32_t n, int32_t first, int32_t count) {
  Mat c(static_cast<size_t>(count > 0 ? count : 0) * n);
  scf_read_doubles(name, static_cast<int64_t>(n) * first, c.data(), static_cast<int64_t>(c.size()));
  return c;
}

// C (m x n) = beta C + alpha op(A) op(B), op(A) m x k, op(B) k x n; a
// transposed operand is stored with its rows and columns exchanged.
inline void gemm(const double* a, bool ta, const double* b, bool tb, double* c, int32_t m, int32_t k, int32_t n,
                 double alpha, double beta) {
  if (m <= 0 || n <= 0) return;
  la_multiply_blocked(a, b, c, m, k, n, ta ? 1 : -1, tb ? 1 : -1, -1, alpha, beta);
}

inline Mat product(const Mat& a, bool ta, const Mat& b, bool tb, int32_t m, int32_t k, int32_t n,
                   double alpha = 1.0) {
  Mat c(static_cast<size_t>(m > 0 ? m : 0) * (n > 0 ? n : 0), 0.0);
  gemm(a.data(), ta, b.data(), tb, c.data(), m, k, n, alpha, 0.0);
  return c;
}

// Matrix elements A (k x l) = R M S^T of rows R (k x n), S (l x n) and a
// symmetric square M (n x n).
inline Mat elements(const Mat& r, const Mat& m, const Mat& s, int32_t k, int32_t l, int32_t n) {
  const Mat rm = product(r, false, m, false, k, n, n);
  return product(rm, false, s, true, k, n, l);
}

}  // namespace kelvane::hf2_dense
