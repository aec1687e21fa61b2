// One pass over the canonical quadruples of the supermatrix per kernel; the
// pair indices are formed on the fly.
#include "nddo/fock_kernels.h"

#include <cstring>

namespace kelvane {

namespace {

inline int64_t tri(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Calls visit(i, j, k, l, element) for every canonical quadruple in storage
// order.
template <class Visit>
void for_each_quadruple(int32_t n, Visit&& visit) {
  int64_t e = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k) {
        const int32_t lmax = k < i ? k : j;
        for (int32_t l = 0; l <= lmax; ++l) visit(i, j, k, l, e++);
      }
}

// The integral with the factors 1/2 for k = l, i = j and equal pairs.
inline double weighted(double x, int32_t i, int32_t j, int32_t k, int32_t l) {
  if (k == l) x *= 0.5;
  if (i == j) x *= 0.5;
  if (i == k && j == l) x *= 0.5;
  return x;
}

void double_diagonal(double* A, int32_t n) {
  for (int64_t i = 0; i < n; ++i) A[i * (i + 1) / 2 + i] *= 2.0;
}

void scale(double* A, double f, int64_t m) {
  for (int64_t i = 0; i < m; ++i) A[i] *= f;
}

}  // namespace

void nddo_coulomb_exchange_matrices(double* J, double* Ka, double* Kb, const double* Da, const double* Db,
                                    const double* R, int32_t n) {
  if (n < 1) return;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  const bool both = Ka != Kb;
  std::memset(J, 0, sizeof(double) * m);
  std::memset(Ka, 0, sizeof(double) * m);
  if (both) std::memset(Kb, 0, sizeof(double) * m);
  for_each_quadruple(n, [&](int32_t i, int32_t j, int32_t k, int32_t l, int64_t e) {
    // A zero integral (all those over three or four atoms in the model's
    // supermatrix) adds only zeros to sums that start at +0: skipped, the
    // sums stay bit for bit what they were.
    if (R[e] == 0.0) return;
    const double x = weighted(R[e], i, j, k, l);
    const int64_t ij = tri(i, j), kl = tri(k, l), ik = tri(i, k), il = tri(i, l), jk = tri(j, k), jl = tri(j, l);
    J[kl] += (Da[ij] + Db[ij]) * x;
    J[ij] += (Da[kl] + Db[kl]) * x;
    Ka[jl] -= Da[ik] * x;
    Ka[jk] -= Da[il] * x;
    Ka[il] -= Da[jk] * x;
    Ka[ik] -= Da[jl] * x;
    if (both) {
      Kb[jl] -= Db[ik] * x;
      Kb[jk] -= Db[il] * x;
      Kb[il] -= Db[jk] * x;
      Kb[ik] -= Db[jl] * x;
    }
  });
  double_diagonal(J, n);
  double_diagonal(Ka, n);
  if (both) double_diagonal(Kb, n);
  scale(J, 2.0, m);
}

void nddo_coulomb_matrix(double* J, const double* D, const double* R, int32_t n) {
  if (n < 1) return;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  std::memset(J, 0, sizeof(double) * m);
  for_each_quadruple(n, [&](int32_t i, int32_t j, int32_t k, int32_t l, int64_t e) {
    if (R[e] == 0.0) return;  // as above
    const double x = weighted(R[e], i, j, k, l);
    const int64_t ij = tri(i, j), kl = tri(k, l);
    J[kl] += D[ij] * x;
    J[ij] += D[kl] * x;
  });
  double_diagonal(J, n);
  scale(J, 2.0, m);
}

void nddo_pair_density(double* G, const double* A, const double* B, const double* C, const double* D, int32_t n) {
  if (n < 1) return;
  for_each_quadruple(n, [&](int32_t i, int32_t j, int32_t k, int32_t l, int64_t e) {
    const int64_t ij = tri(i, j), kl = tri(k, l), ik = tri(i, k), il = tri(i, l), jk = tri(j, k), jl = tri(j, l);
    const double coulomb = 2.0 * (A[ij] + B[ij]) * (C[kl] + D[kl]) + 2.0 * (C[ij] + D[ij]) * (A[kl] + B[kl]);
    const double exchange = C[jl] * A[ik] + A[il] * C[jk] + D[jl] * B[ik] + B[il] * D[jk] + A[jl] * C[ik] +
                            C[il] * A[jk] + B[jl] * D[ik] + D[il] * B[jk];
    G[e] = 0.125 * (coulomb - exchange);
  });
}

void nddo_coulomb_pair_density(double* G, const double* A, const double* B, int32_t n) {
  if (n < 1) return;
  for_each_quadruple(n, [&](int32_t i, int32_t j, int32_t k, int32_t l, int64_t e) {
    const int64_t ij = tri(i, j), kl = tri(k, l);
    G[e] = 0.25 * (A[kl] * B[ij] + A[ij] * B[kl]);
  });
}

}  // namespace kelvane
