// Task FORCECONST: the Cartesian Hessian expressed as force constants over
// the internal coordinates of group "coord", and what of the Hessian those
// coordinates leave unexplained.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/packed_index.h"
#include "geometry/internal.h"
#include "geometry/optimize.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Packed C with C_ij = x_i . y_j over the rows of X and Y (n x L), i >= j.
Vec packed_row_products(const Vec& X, const Vec& Y, int32_t n, int32_t L) {
  Vec C(static_cast<size_t>(n) * (n + 1) / 2, 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      for (int32_t a = 0; a < L; ++a) s += X[static_cast<size_t>(i) * L + a] * Y[static_cast<size_t>(j) * L + a];
      C[packed_index(i, j)] = s;
    }
  return C;
}

// Packed C = X M X^T for rows X (n x L) and a packed M of order L.
Vec packed_congruence(const Vec& X, const Vec& M, int32_t n, int32_t L) {
  Vec MX(static_cast<size_t>(n) * L, 0.0);  // row k: M x_k
  for (int32_t k = 0; k < n; ++k)
    for (int32_t a = 0; a < L; ++a) {
      double s = 0.0;
      for (int32_t b = 0; b < L; ++b) s += M[packed_index(a, b)] * X[static_cast<size_t>(k) * L + b];
      MX[static_cast<size_t>(k) * L + a] = s;
    }
  return packed_row_products(X, MX, n, L);
}

}  // namespace

void opt_compute_force_constants() {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t N = mol->natom, n3 = 3 * N;
  std::vector<int32_t> index(static_cast<size_t>(240) * N + 5, 0);
  if (inp_read_group(stdin, "coord", {{"index", 1, 240 * N, index.data()}}) != 0) run_fatal_stop();
  std::vector<InternalCoordinate> list;
  for (size_t e = 0; e + 4 < index.size() && index[e] != 0; e += 5) {
    InternalCoordinate c{index[e], index[e + 1] - 1, index[e + 2] - 1, index[e + 3] - 1, index[e + 4] - 1};
    const int32_t used = icoord_slot_count(c.type);
    const int32_t atoms[4] = {c.i, c.j, c.k, c.l};
    bool valid = used > 0;
    for (int32_t s = 0; s < used; ++s) valid = valid && atoms[s] >= 0 && atoms[s] < N;
    if (!valid) {
      std::printf("\n coord: entry %zu (%d,%d,%d,%d,%d) is not a coordinate of the %d atoms\n", e / 5 + 1,
                  index[e], index[e + 1], index[e + 2], index[e + 3], index[e + 4], N);
      run_fatal_stop();
    }
    list.push_back(c);
  }
  const int32_t n = static_cast<int32_t>(list.size());
  list.push_back({0, -1, -1, -1, -1});

  Vec q(n > 0 ? n : 1), blocks(static_cast<size_t>(kBMatrixBlock) * (n > 0 ? n : 1), 0.0);
  icoord_evaluate(q.data(), blocks.data(), nullptr, mol->xyz, list.data());
  const InternalCoordinateColumn column{"r", q.data(), 1};
  out_print_internal_coordinates(list.data(), n, 1, &column);

  Vec H(static_cast<size_t>(n3) * (n3 + 1) / 2);
  rec_read("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  // B row k: the derivatives of coordinate k.
  Vec B(static_cast<size_t>(n) * n3, 0.0), Bt(static_cast<size_t>(n3) * n, 0.0), unit(n > 0 ? n : 1, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    unit[k] = 1.0;
    icoord_bmatrix_transpose_add(&B[static_cast<size_t>(k) * n3], blocks.data(), unit.data(), list.data());
    unit[k] = 0.0;
  }
  for (int32_t k = 0; k < n; ++k)
    for (int32_t a = 0; a < n3; ++a) Bt[static_cast<size_t>(a) * n + k] = B[static_cast<size_t>(k) * n3 + a];
  std::printf("B:\n");
  if (n > 0) vec_print_matrix(Bt.data(), n3, -n, 0);
  std::printf("H:\n");
  vec_print_matrix(H.data(), n3, 0, 0);

  const Vec A = packed_congruence(B, H, n, n3);
  const Vec S = packed_row_products(B, B, n, n3);
  std::printf("A:\n");
  vec_print_matrix(A.data(), n, 0, 0);
  std::printf("S:\n");
  vec_print_matrix(S.data(), n, 0, 0);

  // Generalised inverse of S over the eigenvalues above 0.01.
  Vec C(static_cast<size_t>(n) * n), s(n > 0 ? n : 1);
  Vec Sw = S;
  if (n > 0) la_jacobi_eigen(Sw.data(), C.data(), s.data(), n, 0);
  std::printf("s:\n");
  if (n > 0) vec_print_matrix(s.data(), 1, -n, 0);
  std::printf("C:\n");
  if (n > 0) vec_print_matrix(C.data(), n, n, 0);  // column j = eigenvector j
  int32_t m = 0;
  while (m < n && s[m] <= 0.01) ++m;
  std::printf("m=%d\n", m);
  Vec Sinv(S.size(), 0.0);
  for (int32_t k = m; k < n; ++k) {
    const double f = 1.0 / s[k];
    const double* c = &C[static_cast<size_t>(k) * n];
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) Sinv[packed_index(i, j)] += c[i] * c[j] * f;
  }
  std::printf("S:\n");
  vec_print_matrix(Sinv.data(), n, 0, 0);

  // F = S^- A S^-.
  Vec SinvFull(static_cast<size_t>(n) * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) SinvFull[static_cast<size_t>(i) * n + j] = Sinv[packed_index(i, j)];
  const Vec F = packed_congruence(SinvFull, A, n, n);
  std::printf("A:\n");
  vec_print_matrix(F.data(), n, 0, 0);

  // R = H - B^T F B and trace(R R).
  const Vec BFB = packed_congruence(Bt, F, n3, n);
  Vec R(H.size());
  double hh = 0.0;
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const double r = H[packed_index(i, j)] - BFB[packed_index(i, j)];
      R[packed_index(i, j)] = r;
      hh += (i == j ? 1.0 : 2.0) * r * r;
    }
  std::printf("H:\n");
  vec_print_matrix(R.data(), n3, 0, 0);
  std::printf("hh=%10.7lf\n", hh);
  mem_release(mol);
}

}  // namespace kelvane
