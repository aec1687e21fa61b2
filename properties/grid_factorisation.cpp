// The grid factorisation check: (nn|nn) and the overlap against their
// quadratures over the points of an integration grid.
#include "properties/grid_factorisation.h"

#include <cmath>
#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/grid_shell_points.h"
#include "grid/xc_dm.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "ri/ri_integral_list.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// The n eigenvector rows of packed M (destroyed) scaled by |e|^power, into X.
void scaled_eigenvectors(double* X, double* M, double* e, int32_t n, double power) {
  la_jacobi_eigen(M, X, e, n, 0);
  for (int32_t k = 0; k < n; ++k) {
    const double f = std::pow(std::fabs(e[k]), power);
    for (int32_t i = 0; i < n; ++i) X[int64_t{k} * n + i] *= f;
  }
}

// Dense n x n: out = X^T X.
void gram(double* out, const double* X, int32_t n) { la_multiply_blocked(X, X, out, n, n, n, 1, -1, -1, 1.0, 0.0); }

// Packed rows F_p (m values each) from the function values of two tables:
// F_p(i, j) = w_p (a_pi b_pj + b_pi a_pj) / 2.
void pair_products(double* F, const double* a, const double* b, const double* w, int32_t n, int32_t P) {
  const int64_t m = tri(n);
  for (int32_t p = 0; p < P; ++p) {
    const double* ap = a + int64_t{p} * n;
    const double* bp = b + int64_t{p} * n;
    double* f = F + p * m;
    for (int32_t i = 0, k = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j, ++k) f[k] = 0.5 * w[p] * (ap[i] * bp[j] + bp[i] * ap[j]);
  }
}

}  // namespace

void intd_grid_factorisation_check(const char* molecule, const char* basis, const char* grid_name,
                                   const char* density, int32_t, int32_t kind) {
  const bool master = run_state.master != 0;
  // 1. the exact integrals as a packed supermatrix on the master
  intd_ao_integral_records(molecule, basis, "Q_tmp", "V_tmp", nullptr, 0, 1, 1, 1e-15);
  ri_expand_integral_list("Vnnnn", "V_tmp", 1);

  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t n = bas->nfunc;
  const int64_t m = tri(n), nn = int64_t{n} * n;
  double* D = mem_take<double>(m + 1);
  if (master) {
    rec_read(density, 0, D, 8 * m);
    vec_scale(D, 0.5, m);
  }

  // 3. - 4. the grid and its points
  Grid* grid = nullptr;
  ShellGrid* shells = nullptr;
  int32_t P = 0;
  if (kind == 0) {
    grid = grid_read(1, grid_name);
    grid->use43 = 1;
    FunctionalDescriptor none{};
    grid_construct_adaptive(bas, grid, master ? D : nullptr, master ? D : nullptr, &none, 1, 1);
    P = grid->npoints[0];
  } else {
    shells = grid_read_shell_grid(grid_name, 1);
    P = shells->npoints;
  }
  msg_transfer(&P, 1, 1, 0, 'b');
  if (master) std::printf(" N=%d Nw=%d\n", n, P);
  double* w = mem_take<double>(6 * int64_t{P} + 1);
  double* xyz = w + P;
  double* charges = xyz + 3 * int64_t{P};
  double* exponents = charges + P;
  // both expansions are collective; the points are complete on the master
  if (kind == 1)
    grid_shell_grid_weights(master ? w : nullptr, master ? xyz : nullptr, bas->xyz, shells);
  else
    grid_expand_points(master ? w : nullptr, master ? xyz : nullptr, nullptr, bas, grid, 1);
  for (int32_t p = 0; p < P; ++p) {
    charges[p] = -1.0;
    exponents[p] = 0.0;
  }
  msg_transfer(w, 4 * P, 2, 0, 'b');

  // 5. - 6. overlap and its quadrature
  const int64_t nP = int64_t{n} * P, mP = m * P;
  double* S = nullptr;
  double *Sg = nullptr, *dS = nullptr, *X = nullptr, *Y = nullptr, *Z = nullptr, *e = nullptr;
  double *phi = nullptr, *W = nullptr, *F = nullptr, *V = nullptr, *R = nullptr;
  if (master) {
    S = mem_take<double>(2 * m + 3 * nn + n + 2 * nP + 2 * mP + tri(m) + m + 1);
    Sg = S + m;
    X = Sg + m;
    Y = X + nn;
    Z = Y + nn;
    e = Z + nn;
    phi = e + n;
    W = phi + nP;
    F = W + nP;
    V = F + mP;
    R = V + mP;
    dS = R + tri(m);
  }
  intd_overlap(S, bas, 1e-15);
  if (master) {
    bas_compute_extents(bas, 1e-15);
    grid_basis_values_dense(phi, xyz, bas, P);
    for (int32_t p = 0; p < P; ++p)
      for (int32_t i = 0; i < n; ++i) W[int64_t{p} * n + i] = w[p] * phi[int64_t{p} * n + i];
  }
  la_matrix_multiply(W, phi, Sg, n, P, n, 1, -1, 0, 1.0, 0.0);

  // 7. - 8. the overlaps, Q = S_g^-1 S and A = S_g^-1/2 S^1/2 (Q in X, A in Z)
  if (master) {
    std::printf("S:\n");
    vec_print_matrix(S, n, 0, 0);
    vec_print_matrix(Sg, n, 0, 0);
    for (int64_t k = 0; k < m; ++k) dS[k] = Sg[k] - S[k];
    std::printf("dS: max=%14.12lf\n", vec_max_abs(dS, m));
    vec_print_matrix(dS, n, 0, 0);
    // S_g^-1 from its eigenvectors scaled by |e|^-1/2
    vec_copy(dS, Sg, m);
    scaled_eigenvectors(Y, dS, e, n, -0.5);
    gram(Z, Y, n);
    la_multiply_blocked(Z, S, X, n, n, n, -1, 0, -1, 1.0, 0.0);
    std::printf("Q:\n");
    vec_print_matrix(X, n, -n, 0);
    // S_g^-1/2: the same rows scaled again by |e|^1/4
    for (int32_t k = 0; k < n; ++k) {
      const double f = std::pow(std::fabs(e[k]), 0.25);
      for (int32_t i = 0; i < n; ++i) Y[int64_t{k} * n + i] *= f;
    }
    gram(Z, Y, n);  // S_g^-1/2
    vec_copy(dS, S, m);
    scaled_eigenvectors(Y, dS, e, n, 0.25);
    double* root = W;  // W is no longer needed: S^1/2 in its first n^2
    gram(root, Y, n);
    la_multiply_blocked(Z, root, Y, n, n, n, -1, -1, -1, 1.0, 0.0);
    vec_copy(Z, Y, nn);
    std::printf("A:\n");
    vec_print_matrix(Z, n, -n, 0);
  }

  // 9. the potential matrices of the points
  intd_point_charge_potentials(V, bas, xyz, charges, exponents, P, 1e-15);

  // 10. the three factorisations
  for (int32_t f = 0; f < 3; ++f) {
    if (master) {
      rec_read("Vnnnn", 0, R, 8 * tri(m));
      if (f == 0) {
        std::printf("R:\n");
        vec_print_matrix(R, static_cast<int32_t>(m), 0, 0);
        pair_products(F, phi, phi, w, n, P);
      } else {
        // phi' = phi Q, phi'' = phi A (in W)
        la_multiply_blocked(phi, f == 1 ? X : Z, W, P, n, n, -1, -1, -1, 1.0, 0.0);
        if (f == 1)
          pair_products(F, W, phi, w, n, P);
        else
          pair_products(F, W, W, w, n, P);
      }
    }
    la_matrix_multiply(F, V, R, static_cast<int32_t>(m), P, static_cast<int32_t>(m), 1, -1, 0, -1.0, 1.0);
    if (master) {
      std::printf("dR: max=%14.12lf\n", vec_max_abs(R, tri(m)));
      vec_print_matrix(R, static_cast<int32_t>(m), 0, 0);
    }
  }

  // 11. release, records newest first
  mem_release(mol);
  if (master) rec_free("Vnnnn");
  rec_free("V_tmp");
  if (master) rec_free("Q_tmp");
}

}  // namespace kelvane
