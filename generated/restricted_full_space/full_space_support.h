// Small dense helpers of the full-space methods: products of row-major
// blocks, densities from orbital rows, the packed form of a square matrix.
#pragma once

#include <cstdint>

namespace kelvane::full_space {

// C (m x n) = beta C + alpha op(A) op(B); op(A) is m x k, stored as written
// (ta false) or transposed (ta true, A stored k x m); the same for B. Empty
// products only scale C.
void multiply(const double* A, bool ta, const double* B, bool tb, double* C, int32_t m, int32_t k, int32_t n,
              double alpha, double beta);
// D (N x N) = beta D + sum over the `count` rows c of C of c^T c.
void add_row_density(double* D, const double* C, int32_t count, int32_t N, double beta);
// The lower triangle of a square n x n matrix, row after row.
void pack_square(const double* A, double* packed, int32_t n);
// Diagonalises the symmetric m x m block A (row-major) with the m rows of
// orbitals X (length N) as start vectors: the rows become the eigenvectors
// over the basis, ascending, and e[0 .. m) the eigenvalues. `packed` holds
// m(m+1)/2 doubles of work.
void diagonalise_block(const double* A, double* packed, double* X, double* e, int32_t m, int32_t N);
double dot(const double* a, const double* b, int64_t n);
// Fa = H + J(Da) + J(Db) - K(Da) and Fb = H + J(Da) + J(Db) - K(Db); H
// null: the same without the core Hamiltonian.
void open_shell_fock(double* Fa, double* Fb, const double* H, const double* Da, const double* Db, const double* V,
                     int32_t N);
// Whether some diagonal elements A(p,p) of the na x na block and B(q,q) of
// the nb x nb block differ by less than 1e-12 (a vanishing denominator of a
// Jacobi step); the first such pair in *p, *q.
bool degenerate_pair(const double* A, int32_t na, const double* B, int32_t nb, int32_t* p, int32_t* q);

// The canonical quartets i >= j, i >= k >= l, ij >= kl with their packed
// position and the eight positions of the full array.
template <class Visit>
inline void for_each_quartet(int64_t N, Visit&& visit) {
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k <= i; ++k)
        for (int64_t l = 0; l <= k; ++l) {
          const int64_t ij = i * (i + 1) / 2 + j, kl = k * (k + 1) / 2 + l;
          if (ij < kl) continue;
          const int64_t n2 = N * N, n3 = n2 * N;
          const int64_t pos[8] = {l + N * k + n2 * j + n3 * i, k + N * l + n2 * j + n3 * i,
                                  l + N * k + n2 * i + n3 * j, k + N * l + n2 * i + n3 * j,
                                  j + N * i + n2 * l + n3 * k, i + N * j + n2 * l + n3 * k,
                                  j + N * i + n2 * k + n3 * l, i + N * j + n2 * k + n3 * l};
          visit(ij * (ij + 1) / 2 + kl, pos);
        }
}

}  // namespace kelvane::full_space
