// Full-space CIS (Fock operator over the open-shell singles) and 01CIS.
#include "generated/restricted_full_space/full_space_cis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

using full_space::add_row_density;
using full_space::multiply;
using full_space::pack_square;

// Two routines work on single excitations, each carving its arrays from one mem_take block that a
// single mem_release returns. The open-shell one transforms alpha and beta Fock matrices to
// orbital blocks, builds the excitation matrix by applying the operator to unit vectors,
// diagonalises it and prints it. The closed-shell one orthonormalises the orbitals, takes the
// first eigenvector of the singles matrix and contracts it with the occupied-virtual Fock block.
// On request it then differentiates that coupling, going backwards through the same steps.
void oo_run_cis(const char* H, const char* V, const char* C, double* energy, double nuclear_repulsion, int32_t N,
                int32_t Nc, int32_t No, int32_t Ns) {
  (void)energy;
  (void)nuclear_repulsion;
  const int64_t n = N, n2 = n * n, n4 = n2 * n2;
  const int32_t Nv = N - Nc - No - Ns;
  // The vector holds four blocks in the order ds, dv, dv, sv, and the kernel call below uses the
  // same offsets. With No=2, Ns=1, Nv=3 they are 2, 6, 6 and 3 long, so dim is 17.
  const int64_t ds = int64_t{No} * Ns, dv = int64_t{No} * Nv, sv = int64_t{Ns} * Nv, dim = ds + 2 * dv + sv;
  const int64_t blocks = 2 * int64_t{No} * No + ds + 2 * int64_t{Ns} * Ns + sv + 2 * int64_t{Nv} * Nv;
  double* h = mem_take(2 * n2 + n4 + 4 * n2 + blocks + dim * dim + dim * (dim + 1) / 2 + 3 * dim);
  double* c = h + n2;
  double* v = c + n2;
  double* Da = v + n4;
  double* Db = Da + n2;
  double* Fa = Db + n2;
  double* Fb = Fa + n2;
  double* Fadd = Fb + n2;
  double* Fbdd = Fadd + int64_t{No} * No;
  double* Fads = Fbdd + int64_t{No} * No;
  double* Fass = Fads + ds;
  double* Fbss = Fass + int64_t{Ns} * Ns;
  double* Fbsv = Fbss + int64_t{Ns} * Ns;
  double* Favv = Fbsv + sv;
  double* Fbvv = Favv + int64_t{Nv} * Nv;
  double* A = Fbvv + int64_t{Nv} * Nv;
  double* packed = A + dim * dim;
  double* x = packed + dim * (dim + 1) / 2;
  double* e = x + dim;
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, v, 8 * n4);
  rec_read(C, 0, c, 8 * n2);
  add_row_density(Da, c, Nc + No + Ns, N, 0.0);
  add_row_density(Db, c, Nc + No, N, 0.0);
  full_space::open_shell_fock(Fa, Fb, h, Da, Db, v, N);
  const double* d = c + Nc * n;
  const double* s = d + No * n;
  const double* vr = s + Ns * n;
  // The second orbital set is passed on first, the argument order the 01CIS routine also uses for
  // its Fov block.
  auto block = [&](double* out, const double* F, const double* P, int32_t nP, const double* Q, int32_t nQ) {
    oo_transform_two_index(out, F, Q, P, N, nQ, nP, 0);
  };
  block(Fadd, Fa, d, No, d, No);
  block(Fbdd, Fb, d, No, d, No);
  block(Fads, Fa, d, No, s, Ns);
  block(Fass, Fa, s, Ns, s, Ns);
  block(Fbss, Fb, s, Ns, s, Ns);
  block(Fbsv, Fb, s, Ns, vr, Nv);
  block(Favv, Fa, vr, Nv, vr, Nv);
  block(Fbvv, Fb, vr, Nv, vr, Nv);
  std::fill(x, x + dim, 0.0);
  // Row i receives the operator applied to unit vector i, which is its column i; for a symmetric
  // operator the two agree. The entry is set back to 0 at the end so the next pass again sees a
  // single 1.
  for (int64_t i = 0; i < dim; ++i) {
    x[i] = 1.0;
    double* row = A + i * dim;
    std::fill(row, row + dim, 0.0);
    gk_r_cis_open_fock(row, row + ds, row + ds + dv, row + ds + 2 * dv, x, x + ds, x + ds + dv, x + ds + 2 * dv,
                       Fadd, Fbdd, Fads, Fass, Fbss, Fbsv, Favv, Fbvv, No, Ns, Nv);
    x[i] = 0.0;
  }
  // The matrix has to be printed before the eigensolver runs, because the eigenvectors overwrite
  // A.
  std::puts("H:");
  vec_print_matrix(A, static_cast<int32_t>(dim), static_cast<int32_t>(dim), 0);
  if (dim > 0) {
    pack_square(A, packed, static_cast<int32_t>(dim));
    la_jacobi_eigen(packed, A, e, static_cast<int32_t>(dim), 0);
  }
  std::puts("E:");
  vec_print_matrix(e, 1, static_cast<int32_t>(dim), 0);
  std::puts("C:");
  vec_print_matrix(A, static_cast<int32_t>(dim), static_cast<int32_t>(dim), 0);
  mem_release(h);
}

// E01 is linear in the Fock matrix, so its derivatives follow from one excitation vector and the
// Fock build. W and P are written only inside the branch that D opens.
void oo_run_01cis(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                  const char* P, const char* T, double* energy, int32_t N, int32_t Nc, int32_t No) {
  const int64_t n = N, n2 = n * n, n4 = n2 * n2;
  const int32_t Nv = N - Nc - No;
  const int64_t ov = int64_t{No} * Nv, hsize = ov;
  double* s = mem_take(4 * n2 + n4 + n * (n + 1) / 2 + n2 + n + 3 * n2 + int64_t{No} * No + ov +
                       int64_t{Nv} * Nv + 2 * ov * ov + hsize * (hsize + 1) / 2 + hsize + ov + 2 * n2);
  double* h = s + n2;
  double* c = h + n2;
  double* v = c + n2;
  double* M = v + n4;
  double* U = M + n * (n + 1) / 2;
  double* lam = U + n2;
  double* Dm = lam + n;
  double* F = Dm + n2;
  double* X = F + n2;
  double* Foo = X + n2;
  double* Fov = Foo + int64_t{No} * No;
  double* Fvv = Fov + ov;
  double* Vvovo = Fvv + int64_t{Nv} * Nv;
  double* Vvvoo = Vvovo + ov * ov;
  double* Ap = Vvvoo + ov * ov;
  double* eh = Ap + hsize * (hsize + 1) / 2;
  double* Z = eh + hsize;
  double* Wmo = Z + ov;
  double* G = Wmo + n2;
  rec_read(S, 0, s, 8 * n2);
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, v, 8 * n4);
  rec_read(C, 0, c, 8 * n2);

  // Symmetric orthonormalisation of the orbitals: C <- (C S C^T)^(-1/2) C.
  multiply(c, false, s, false, X, N, N, N, 1.0, 0.0);
  multiply(X, false, c, true, F, N, N, N, 1.0, 0.0);
  pack_square(F, M, N);
  la_jacobi_eigen(M, U, lam, N, 0);
  // Stops before a vanishing eigenvalue would be raised to a negative power.
  for (int64_t k = 0; k < n; ++k)
    if (std::fabs(lam[k]) < 1e-14)
      run_fatal_stop_printf("\n full-space 01CIS: the orbitals are linearly dependent in the overlap metric\n");
  vec_scale_rows_power(U, lam, N, N, 2);
  // Both factors carry the scaled rows, so each row needs lam^(-1/4) for the product to be the
  // inverse square root. For lam = 16 each factor gives 0.5 and the product 0.25.
  multiply(U, true, U, false, F, N, N, N, 1.0, 0.0);
  multiply(F, false, c, false, X, N, N, N, 1.0, 0.0);
  std::copy(X, X + n2, c);

  add_row_density(Dm, c, Nc + No, N, 0.0);
  std::copy(h, h + n2, F);
  oo_build_coulomb(F, Dm, v, 2.0, N);
  oo_build_exchange(F, Dm, v, 1.0, N);
  const double* d = c + Nc * n;
  const double* vr = d + No * n;
  oo_transform_two_index(Foo, F, d, d, N, No, No, 0);
  oo_transform_two_index(Fov, F, vr, d, N, Nv, No, 0);
  oo_transform_two_index(Fvv, F, vr, vr, N, Nv, Nv, 0);

  oo_transform_four_index(Vvovo, v, vr, d, vr, d, N, Nv, No, Nv, No, 0, 0);
  oo_transform_four_index(Vvvoo, v, vr, vr, d, d, N, Nv, Nv, No, No, 0, 0);
  double* Tvec = Vvovo;  // h x h vectors; the integral blocks are not needed after the matrix
  double E01 = 0.0;
  // Without occupied or virtual orbitals there is nothing to diagonalise: T is not written and E01
  // stays 0.
  if (hsize > 0) {
    gk_r_cis_matrix(Ap, Foo, Fvv, Vvovo, Vvvoo, No, Nv, 0);
    la_jacobi_eigen(Ap, Tvec, eh, static_cast<int32_t>(hsize), 0);
    // Each vector gets norm squared 1/2, so that the two equal spin parts together have norm 1.
    vec_scale(Tvec, 0.7071067811865476, hsize * hsize);
    rec_write(T, 0, Tvec, 8 * hsize * hsize);
    gk_r_amp_t1_dot(Tvec, Fov, &E01, No, Nv);
  }
  *energy = E01;
  std::printf(" E01 = %15.12lf\n", E01);
  std::fflush(stdout);
  if (D != nullptr) {
    // Only the first ov numbers are used, the first eigenvector; doubled for the two spins they
    // are the derivative of E01 with respect to Fov.
    for (int64_t k = 0; k < ov; ++k) Z[k] = hsize > 0 ? 2.0 * Tvec[k] : 0.0;
    std::fill(X, X + n2, 0.0);
    double* Xd = X + Nc * n;
    double* Xv = Xd + No * n;
    oo_build_two_index_gradient(Z, F, vr, d, Xv, Xd, N, Nv, No);
    double* DE = Wmo;
    std::fill(DE, DE + n2, 0.0);
    oo_symmetric_product(Z, DE, vr, d, N, Nv, No);
    rec_write(D, 0, DE, 8 * n2);
    // F also depends on the orbitals through Dm, so the core and occupied rows of X get a second
    // term. The factor 2 comes from Dm being quadratic in the orbitals.
    std::fill(G, G + n2, 0.0);
    oo_build_coulomb(G, DE, v, 2.0, N);
    oo_build_exchange(G, DE, v, 1.0, N);
    multiply(c, false, G, false, X, Nc + No, N, N, 2.0, 1.0);
    // The integral array is reused for the pair density once W is formed.
    double* P4 = v;
    // Building G was the last use of the integrals, so this clearing must stay after it. The
    // factors 2 and 1 below match those of the Fock build.
    std::fill(P4, P4 + n4, 0.0);
    oo_add_coulomb_pair_density(DE, Dm, P4, 2.0, N);
    oo_add_exchange_pair_density(DE, Dm, P4, 1.0, N);
    rec_write(P, 0, P4, 8 * n4);
    // DE shares this storage, so it must have been written to D and used in the pair density by
    // now.
    multiply(X, false, c, true, Wmo, N, N, N, 0.5, 0.0);
    multiply(c, false, X, true, Wmo, N, N, N, 0.5, 1.0);
    multiply(Wmo, false, c, false, X, N, N, N, 1.0, 0.0);
    // The factor -0.5 is the first-order response of the symmetric orthonormalisation, where C
    // changes by -1/2 (C dS C^T) C.
    multiply(c, true, X, false, G, N, N, N, -0.5, 0.0);
    rec_write(W, 0, G, 8 * n2);
  }
  mem_release(s);
}

}  // namespace kelvane
