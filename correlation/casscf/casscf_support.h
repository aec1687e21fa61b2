// Small helpers of the CAS-SCF steps: record access by doubles, packed
// indices, and the CI solvers of the determinant engine.
#pragma once

#include <cstdint>
#include <vector>

#include "linalg/packed.h"
#include "runtime/runtime.h"

namespace kelvane::casscf {

using Vec = std::vector<double>;

inline Vec get(const char* name, int64_t count, int64_t offset = 0) {
  Vec v(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0) rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}

inline void put(const char* name, const Vec& v, int64_t offset = 0) {
  if (!v.empty()) rec_write(name, 8 * offset, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// Orbital rows [first, first + count) of an orbital record (n each).
inline Vec rows(const char* orbitals, int32_t n, int32_t first, int32_t count) {
  return get(orbitals, int64_t{n} * count, int64_t{n} * first);
}

inline int64_t tri(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Element (i, j) of a packed symmetric matrix.
inline double sym(const Vec& M, int64_t i, int64_t j) { return M[static_cast<size_t>(tri(i, j))]; }

// y = M x for a packed symmetric n x n matrix.
inline void packed_times(const double* M, const double* x, double* y, int64_t n) {
  vec_matrix_vector(M, x, y, static_cast<int32_t>(n), static_cast<int32_t>(n), 0, 1.0, 0.0);
}

// The exchange-type blocks X of the active pairs t >= u ((t mu|u nu) at
// X[tri(t, u) n^2 + mu n + nu]) and the same blocks transposed (XT, nu
// before mu). r[mu] += sum_nu (a_nu (w mu|l nu) + b_nu (w mu|k nu)) for
// every mu, each sum from zero in nu order; the vector form takes four mu
// at a time from XT and X (bit for bit the reference's sums).
void exchange_pair_rows(double* r, const double* X, const double* XT, const double* a, const double* b, int32_t w,
                        int32_t l, int32_t k, int32_t n);
void exchange_pair_rows_reference(double* r, const double* X, const double* a, const double* b, int32_t w, int32_t l,
                                  int32_t k, int32_t n);
// XT from X for K pair blocks of n x n.
void transpose_pair_blocks(double* XT, const double* X, int64_t K, int32_t n);

}  // namespace kelvane::casscf
