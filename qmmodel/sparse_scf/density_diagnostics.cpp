// Analyses of a density with occupations 1: the idempotency error, the
// natural orbitals, the per-atom rebuild of the diagonal blocks and the
// eigenvalues over atom domains.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {

// Forms E = D - DD on the packed lower triangle, which vanishes exactly when D is idempotent, that
// is, when its eigenvalues are all 0 or 1. The product is entered on each node, while only the
// master copies D and prints.
void qm_print_idempotency_error(const double* D, const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> E = qm_master_storage(np);
  if (qm_is_master()) std::copy(D, D + np, E.begin());
  // The factors -1 and 1 subtract DD from what E already holds, so D must have been copied into E
  // first.
  la_matrix_multiply(D, D, E.data(), n, n, n, 0, 0, 0, -1.0, 1.0);
  if (!qm_is_master()) return;
  std::printf("\n\nD - DD:\n");
  vec_print_matrix_blocks(E.data(), offsets, offsets, n, 0, 5);
}

// Diagonalises a copy of D, because the diagonalisation works in the array it is given and D is
// const. Eigenvalues are the occupations, and the rows of V are the orbitals.
void qm_print_natural_orbitals(const double* D, const int32_t* offsets, int32_t N, int32_t natom) {
  const int32_t n = offsets[natom];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> A = qm_master_storage(np), V = qm_master_storage(int64_t{n} * n), w = qm_master_storage(n);
  if (qm_is_master()) std::copy(D, D + np, A.begin());
  la_diagonalize(A.data(), V.data(), w.data(), n);
  if (!qm_is_master()) return;
  la_sort_eigenpairs(V.data(), w.data(), n, n, -1);
  // The block bounds must not decrease or pass n, hence the clamp: with n = 10, N = 12 gives {0,
  // 10, 10} and N = -2 gives {0, 0, 10}.
  const int32_t blocks[3] = {0, std::clamp(N, 0, n), n};
  std::printf("\n\no:\n");
  vec_print_matrix_blocks(w.data(), nullptr, blocks, 1, n, 5);
  std::printf("C:\n");
  vec_print_matrix_blocks(V.data(), offsets, blocks, n, n, 5);
}

void qm_rebuild_atom_blocks_idempotent(double* D, const int32_t* offsets, int32_t natom) {
  const int32_t n = offsets[natom];
  for (int32_t A = 0; A < natom; ++A) {
    const int32_t f0 = offsets[A], m = offsets[A + 1] - f0;
    if (m <= 0) continue;
    const int64_t mp = int64_t{m} * (m + 1) / 2;
    // R: the rows of A's functions without A's own columns; G = R R^T.
    std::vector<double> R(int64_t{m} * n, 0.0), G(mp), V(int64_t{m} * m), lambda(m), Z(mp, 0.0), rho(m);
    // A's own columns stay at the zeros R was created with, so they add nothing to G.
    for (int32_t i = 0; i < m; ++i)
      for (int32_t c = 0; c < n; ++c)
        if (c < f0 || c >= f0 + m) R[int64_t{i} * n + c] = D[qm_packed_index(f0 + i, c)];
    la_multiply_blocked(R.data(), R.data(), G.data(), m, n, m, -1, 1, 0, 1.0, 0.0);
    // The eigenvectors come back as the rows of V, and the transformations below index them as V[k
    // * m + i].
    la_jacobi_eigen(G.data(), V.data(), lambda.data(), m, 0);
    // Z = V D_AA V^T.
    for (int32_t k = 0; k < m; ++k)
      for (int32_t l = 0; l <= k; ++l) {
        // Z is the current block seen in the eigenbasis of G. Its diagonal supplies the old
        // occupation of each vector, which G alone cannot tell apart from one minus it.
        double s = 0.0;
        for (int32_t i = 0; i < m; ++i)
          for (int32_t j = 0; j < m; ++j)
            s += V[int64_t{k} * m + i] * D[qm_packed_index(f0 + i, f0 + j)] * V[int64_t{l} * m + j];
        Z[qm_packed_index(k, l)] = s;
      }
    for (int32_t k = 0; k < m; ++k) {
      // A lambda above 1/4 fits no real occupation. The root is then taken as 0, which leaves the
      // occupation at 1/2.
      rho[k] = lambda[k] < 0.25 ? std::sqrt(0.25 - lambda[k]) : 0.0;
      // Keeps each occupation on the side of 1/2 where it was: with lambda = 0.16 and an old value
      // of 0.3, rho becomes -0.3 and the new occupation 0.2. An old value of exactly 0.5 takes the
      // upper root.
      if (Z[qm_packed_index(k, k)] < 0.5) rho[k] = -rho[k];
    }
    std::printf("q(%d)\n", A + 1);
    vec_print_matrix(lambda.data(), 1, m, 5);
    std::printf("C(%d)\n", A + 1);
    vec_print_matrix(V.data(), m, m, 5);
    std::printf("p(%d)\n", A + 1);
    vec_print_matrix(rho.data(), 1, m, 5);
    std::printf("D(%d)\n", A + 1);
    vec_print_matrix(Z.data(), m, 0, 5);
    // D_AA = V^T diag(1/2 + rho) V.
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        double s = 0.0;
        for (int32_t k = 0; k < m; ++k) s += V[int64_t{k} * m + i] * (0.5 + rho[k]) * V[int64_t{k} * m + j];
        // D_AA is overwritten only here, after Z has taken all it needs from the old block.
        D[qm_packed_index(f0 + i, f0 + j)] = s;
      }
  }
  std::fflush(stdout);
}

// Walks two atom lists in step and copies, for the atoms in both, the matching columns of V_I and
// V_J. Both lists must be in ascending order. With A_I null it only counts and returns nf, so a
// caller can size A_I as k_I x nf and A_J as k_J x nf before the real call.
int32_t qm_gather_common_domain_rows(double* A_I, double* A_J, const double* V_I, const double* V_J,
                                     const int32_t* offsets, const int32_t* list_I, const int32_t* list_J, int32_t k_I,
                                     int32_t k_J, int32_t length_I, int32_t length_J) {
  int32_t nc_I = 0, nc_J = 0;
  // The row lengths of V_I and V_J are those of the whole domains, not of the common part.
  for (int32_t a = 0; a < length_I; ++a) nc_I += offsets[list_I[a] + 1] - offsets[list_I[a]];
  for (int32_t a = 0; a < length_J; ++a) nc_J += offsets[list_J[a] + 1] - offsets[list_J[a]];
  int32_t nf = 0;
  // The first pass has to finish before any copying, since nf is the row stride of the output.
  for (int32_t pass = 0; pass < (A_I ? 2 : 1); ++pass) {
    int32_t a = 0, b = 0, pos_I = 0, pos_J = 0, column = 0;
    while (a < length_I && b < length_J) {
      const int32_t atom_I = list_I[a], atom_J = list_J[b];
      const int32_t size_I = offsets[atom_I + 1] - offsets[atom_I], size_J = offsets[atom_J + 1] - offsets[atom_J];
      // The smaller atom cannot occur later in the other list, so it is passed over, but its
      // functions still advance the column position. With lists 0,2,5 and 2,3,5 and four functions
      // on each atom, nf is 8 and atom 2 starts at column 4 of V_I and column 0 of V_J.
      if (atom_I < atom_J) {
        pos_I += size_I;
        ++a;
      } else if (atom_J < atom_I) {
        pos_J += size_J;
        ++b;
      } else {
        if (pass == 0) {
          nf += size_I;
        } else {
          for (int32_t f = 0; f < size_I; ++f, ++column) {
            for (int32_t r = 0; r < k_I; ++r) A_I[int64_t{r} * nf + column] = V_I[int64_t{r} * nc_I + pos_I + f];
            for (int32_t r = 0; r < k_J; ++r) A_J[int64_t{r} * nf + column] = V_J[int64_t{r} * nc_J + pos_J + f];
          }
        }
        pos_I += size_I;
        pos_J += size_J;
        ++a;
        ++b;
      }
    }
  }
  return nf;
}

// First diagonalises D within the domain of each atom and counts the eigenvalues at or above the
// threshold as occupied. Then, for each pair of atoms, it measures how far the two occupied sets
// coincide on the functions both domains share.
void qm_analyze_domain_orbitals(const double* D, const int32_t* offsets, const int32_t* cols, const int32_t* rowstart,
                                double threshold, int32_t natom) {
  std::vector<std::vector<double>> vectors(natom), values(natom);
  std::vector<int32_t> occupied(natom, 0);
  for (int32_t A = 0; A < natom; ++A) {
    const int32_t* list = cols + rowstart[A];
    const int32_t length = rowstart[A + 1] - rowstart[A];
    std::vector<int32_t> functions;
    for (int32_t a = 0; a < length; ++a)
      for (int32_t f = offsets[list[a]]; f < offsets[list[a] + 1]; ++f) functions.push_back(f);
    const int32_t nc = static_cast<int32_t>(functions.size());
    // The extra element keeps the arrays non-empty for an atom with an empty domain.
    std::vector<double> DA(static_cast<size_t>(nc) * (nc + 1) / 2 + 1);
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t j = 0; j <= i; ++j) DA[qm_packed_index(i, j)] = D[qm_packed_index(functions[i], functions[j])];
    std::vector<double>& V = vectors[A];
    std::vector<double>& e = values[A];
    V.assign(static_cast<size_t>(nc) * nc + 1, 0.0);
    e.assign(static_cast<size_t>(nc) + 1, 0.0);
    if (nc > 0) {
      la_jacobi_eigen(DA.data(), V.data(), e.data(), nc, 0);
      // The descending order lets the count below stop at the first eigenvalue under the
      // threshold, and makes the occupied vectors the leading rows.
      la_sort_eigenpairs(V.data(), e.data(), nc, nc, -1);
    }
    int32_t no = 0;
    while (no < nc && e[no] >= threshold) ++no;
    occupied[A] = no;
    // The gap between the last occupation at or above the threshold and the
    // first below it; with none above, the first is measured from 1.
    const double gap = nc == 0 ? 0.0 : no == 0 ? 1.0 - e[0] : e[no - 1] - e[std::min(no, nc - 1)];
    // If every eigenvalue reaches the threshold, the gap compares the last one with itself and
    // prints as 0.
    std::printf("nc=%2d no=%2d d=%6.4lf:", nc, no, gap);
    const int32_t blocks[3] = {0, no, nc};
    if (nc > 0)
      vec_print_matrix_blocks(e.data(), nullptr, blocks, 1, nc, 4);
    else
      std::printf("\n");
  }
  for (int32_t J = 1; J < natom; ++J)
    for (int32_t I = 0; I < J; ++I) {
      const int32_t *list_I = cols + rowstart[I], *list_J = cols + rowstart[J];
      const int32_t length_I = rowstart[I + 1] - rowstart[I], length_J = rowstart[J + 1] - rowstart[J];
      const int32_t no_I = occupied[I], no_J = occupied[J];
      const int32_t nf = qm_gather_common_domain_rows(nullptr, nullptr, nullptr, nullptr, offsets, list_I, list_J, 0, 0,
                                                      length_I, length_J);
      if (nf <= 0) continue;
      std::vector<double> AI(static_cast<size_t>(no_I) * nf + 1), AJ(static_cast<size_t>(no_J) * nf + 1);
      qm_gather_common_domain_rows(AI.data(), AJ.data(), vectors[I].data(), vectors[J].data(), offsets, list_I, list_J,
                                   no_I, no_J, length_I, length_J);
      // S = A_I A_J^T; G the smaller of S^T S and S S^T.
      std::vector<double> S(static_cast<size_t>(no_I) * no_J + 1, 0.0);
      for (int32_t r = 0; r < no_I; ++r)
        for (int32_t c = 0; c < no_J; ++c) {
          double s = 0.0;
          for (int32_t f = 0; f < nf; ++f) s += AI[int64_t{r} * nf + f] * AJ[int64_t{c} * nf + f];
          S[int64_t{r} * no_J + c] = s;
        }
      // Both products have the same nonzero eigenvalues, the squared singular values of S, so the
      // smaller one suffices: 5 and 2 occupied vectors need only a 2 x 2 problem.
      const bool left = no_I <= no_J;
      const int32_t order = std::min(no_I, no_J);
      std::vector<double> G(static_cast<size_t>(order) * (order + 1) / 2 + 1), V(static_cast<size_t>(order) * order + 1),
          p(static_cast<size_t>(order) + 1);
      for (int32_t a = 0; a < order; ++a)
        for (int32_t b = 0; b <= a; ++b) {
          double s = 0.0;
          if (left)
            for (int32_t c = 0; c < no_J; ++c) s += S[int64_t{a} * no_J + c] * S[int64_t{b} * no_J + c];
          else
            for (int32_t r = 0; r < no_I; ++r) s += S[int64_t{r} * no_J + a] * S[int64_t{r} * no_J + b];
          G[qm_packed_index(a, b)] = s;
        }
      // The order is 0 when either atom has no occupied vector, and there is then nothing to
      // diagonalise.
      if (order > 0) {
        la_jacobi_eigen(G.data(), V.data(), p.data(), order, 0);
        la_sort_eigenpairs(V.data(), p.data(), order, order, -1);
      }
      std::printf("ij=%2d,%2d N=%3d p:", I + 1, J + 1, nf);
      if (order > 0)
        vec_print_matrix(p.data(), 1, order, 4);
      else
        std::printf("\n");
    }
  std::fflush(stdout);
}

// Copies the blocks among the chosen atoms from full to compact when mode > 0, and otherwise adds
// compact onto full. The two directions are not inverses: copying out and adding back unchanged
// doubles those elements.
void qm_move_atom_blocks_compact(double* full, double* compact, const int32_t* offsets, const int32_t* atoms,
                                 int32_t count, int32_t mode) {
  std::vector<int32_t> start(static_cast<size_t>(count) + 1, 0);
  // Running function offsets in the compact matrix: atoms with 3 and 2 functions give start = 0,
  // 3, 5.
  for (int32_t i = 0; i < count; ++i) start[i + 1] = start[i] + offsets[atoms[i] + 1] - offsets[atoms[i]];
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t fi = offsets[atoms[i]], fj = offsets[atoms[j]];
      const int32_t mi = start[i + 1] - start[i], mj = start[j + 1] - start[j];
      // In a diagonal block only b <= a is visited. The packed elements (a, b) and (b, a) are the
      // same, so a full sweep would add the off-diagonal ones twice.
      for (int32_t a = 0; a < mi; ++a)
        for (int32_t b = 0; b < mj && (i != j || b <= a); ++b) {
          const int64_t pf = qm_packed_index(fi + a, fj + b), pc = qm_packed_index(start[i] + a, start[j] + b);
          if (mode > 0)
            compact[pc] = full[pf];
          else
            full[pf] += compact[pc];
        }
    }
}

}  // namespace kelvane
