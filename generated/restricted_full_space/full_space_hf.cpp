// Closed-shell and restricted open-shell Hartree-Fock on the full-space
// arrays.
#include "generated/restricted_full_space/full_space_hf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"

namespace kelvane {

using full_space::add_row_density;
using full_space::diagonalise_block;
using full_space::dot;
using full_space::multiply;
using full_space::pack_square;

namespace {

constexpr int32_t kOuterLimit = 64;
constexpr int32_t kInnerLimit = 32;
// Limits on the gradient norm. The closed-shell solver tests the occupied-virtual Fock block, the
// open-shell solver the combined norm of its three blocks.
constexpr double kClosedThreshold = 1e-9;
constexpr double kOpenThreshold = 1e-10;
// The inner residual is the gradient predicted after the step, so it is pushed to 5e-11, below the
// 1e-10 the outer loop asks for.
constexpr double kInnerThreshold = 0.5 * kOpenThreshold;

// Reads S, H, V and the start orbitals, and orthonormalises the orbitals in
// the metric S (packed into `Sp`).
void read_start(const char* S, const char* H, const char* V, const char* C, double* s, double* h, double* v,
                double* c, double* Sp, int32_t N) {
  const int64_t n2 = int64_t{N} * N;
  rec_read(S, 0, s, 8 * n2);
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, v, 8 * n2 * n2);
  rec_read(C, 0, c, 8 * n2);
  // The solvers build densities as plain sums over orbital rows, which is right only for orbitals
  // orthonormal in S. The start orbitals are therefore orthonormalised here, before any density.
  pack_square(s, Sp, N);
  la_gram_schmidt(Sp, c, N);
}

// The denominators of a Jacobi step between two spaces: stops on a vanishing one.
void check_denominators(const double* Fpp, const double* Fqq, int32_t np, int32_t nq, const char* what) {
  int32_t p = 0, q = 0;
  // Called before each Jacobi update or preconditioner, because those divide by differences of the
  // diagonal elements of these blocks. p and q are indices within their own spaces, not in the
  // whole orbital list.
  if (full_space::degenerate_pair(Fpp, np, Fqq, nq, &p, &q))
    run_fatal_stop_printf("\n full-space Hartree-Fock: the %s orbital energies %d and %d are degenerate (%.3e); "
                          "the orbital step is undefined\n",
                          what, p, q, Fpp[int64_t{p} * np + p] - Fqq[int64_t{q} * nq + q]);
}

// Rows of the three spaces of an orbital array.
struct Spaces {
  // Pointers into an orbital array owned by the caller, one orbital per row of N coefficients.
  const double* d;
  const double* s;
  const double* v;
  int32_t Nd, Ns, Nv;
};
Spaces spaces_of(const double* C, int32_t N, int32_t Nd, int32_t Ns) {
  const int64_t n = N;
  // The rows are ordered d, s, v. With N = 10, Nd = 3, Ns = 2 the s rows start at element 30, the
  // v rows at 50, and Nv = 5.
  return {C, C + Nd * n, C + (Nd + Ns) * n, Nd, Ns, N - Nd - Ns};
}

// The rotation vector of the open shell: ds, dv, sv blocks one after another.
struct Rotation {
  // Views into one contiguous vector, each block with its first-named space as the row index. The
  // solver can thus work on blocks and still take dot products over the whole vector.
  double* ds;
  double* dv;
  double* sv;
};
int64_t rotation_size(int32_t Nd, int32_t Ns, int32_t Nv) {
  return int64_t{Nd} * Ns + int64_t{Nd} * Nv + int64_t{Ns} * Nv;
}
Rotation rotation_at(double* x, int32_t Nd, int32_t Ns) {
  // sv stays null because its offset needs Nv; split() fills it in.
  return {x, x + int64_t{Nd} * Ns, nullptr};
}
Rotation split(double* x, int32_t Nd, int32_t Ns, int32_t Nv) {
  Rotation r = rotation_at(x, Nd, Ns);
  // With Nd = 3, Ns = 2, Nv = 5 the blocks start at 0, 6 and 21, and the whole vector has 31
  // elements.
  r.sv = r.dv + int64_t{Nd} * Nv;
  return r;
}

double norm(const double* x, int64_t n) { return std::sqrt(dot(x, x, n)); }

}  // namespace

// ================================================================ closed shell

void oo_solve_closed_shell_hf(const char* S, const char* H, const char* V, const char* C, const char* e,
                              double* energy, double nuclear_repulsion, int32_t N, int32_t Nd) {
  const int64_t n = N, n2 = n * n, Nv = N - Nd;
  // One allocation carved up by the pointers below. Releasing s frees everything, so none of the
  // others may be released by itself.
  double* s = mem_take(5 * n2 + n2 * n2 + n * (n + 1) / 2 + n2 + n + int64_t{Nd} * Nd + Nv * Nv + 2 * Nd * Nv);
  double* h = s + n2;
  double* v = h + n2;
  double* D = v + n2 * n2;
  double* F = D + n2;
  double* Sp = F + n2;
  double* c = Sp + n * (n + 1) / 2;
  double* eps = c + n2;
  double* Foo = eps + n;
  double* Fvv = Foo + int64_t{Nd} * Nd;
  double* Fvo = Fvv + Nv * Nv;
  double* T = Fvo + Nd * Nv;
  read_start(S, H, V, C, s, h, v, c, Sp, N);
  double* Cd = c;
  double* Cv = c + Nd * n;
  // The packed blocks of the diagonalisations reuse the packed overlap's room
  // and D's (n(n+1)/2 <= n^2 doubles).
  bool converged = false;
  int32_t it = 0;
  for (; it < kOuterLimit; ++it) {
    // D is the sum over occupied rows with weight one, not two. The factor 2 on the Coulomb term
    // and the energy expression D.h + D.F both rely on that. D must be rebuilt on each pass
    // because the diagonalisations below use it as scratch.
    add_row_density(D, Cd, Nd, N, 0.0);
    std::copy(h, h + n2, F);
    oo_build_coulomb(F, D, v, 2.0, N);
    oo_build_exchange(F, D, v, 1.0, N);
    *energy = dot(h, D, n2) + dot(F, D, n2) + nuclear_repulsion;

    oo_transform_two_index(Foo, F, Cd, Cd, N, Nd, Nd, 0);
    // Mixing occupied orbitals among themselves, or virtual ones among themselves, leaves the
    // density unchanged, so F and the energy above remain valid. D is overwritten here, which is
    // why the energy is taken first.
    diagonalise_block(Foo, D, Cd, eps, Nd, N);
    oo_transform_two_index(Fvv, F, Cv, Cv, N, static_cast<int32_t>(Nv), static_cast<int32_t>(Nv), 0);
    diagonalise_block(Fvv, D, Cv, eps + Nd, static_cast<int32_t>(Nv), N);

    // The diagonalisations have changed the rows of Cd and Cv, so the blocks are formed again. Foo
    // and Fvv are now diagonal, and Fvo refers to the same orbitals as the denominators.
    oo_transform_two_index(Foo, F, Cd, Cd, N, Nd, Nd, 0);
    oo_transform_two_index(Fvv, F, Cv, Cv, N, static_cast<int32_t>(Nv), static_cast<int32_t>(Nv), 0);
    oo_transform_two_index(Fvo, F, Cv, Cd, N, static_cast<int32_t>(Nv), Nd, 0);
    const double g = norm(Fvo, Nd * Nv);
    std::printf(" It=%2d: E=%17.12lf g=%12.10lf\n", it, *energy, g);
    // Tested before the step, so the orbitals written at the end are those that gave the last
    // energy and eps.
    if (g < kClosedThreshold) {
      converged = true;
      break;
    }
    check_denominators(Foo, Fvv, Nd, static_cast<int32_t>(Nv), "occupied and virtual");
    // Each step starts from zero, so nothing of the previous iteration's T carries over.
    std::fill(T, T + Nd * Nv, 0.0);
    gk_r_amp_t1_update(T, Fvo, Foo, Fvv, 0.0, Nd, static_cast<int>(Nv));
    // The loop does not orthonormalise again; it relies on this rotation to keep the rows
    // orthonormal in S.
    oo_rotate_orbital_pairs(Cd, Cv, T, N, Nd, static_cast<int32_t>(Nv));
  }
  // Stands before the writes, so that C and e are replaced only once this check has been passed.
  scf_stop_unless_converged(converged, kClosedThreshold, kOuterLimit);
  rec_write(C, 0, c, 8 * n2);
  rec_write(e, 0, eps, 8 * n);
  mem_release(s);
}

// ================================================================ open shell

void oo_evaluate_open_shell_gradient(double* energy, double* G_ds, double* G_dv, double* G_sv, double* Fdd,
                                     double* Fss, double* Fvv, const double* H, const double* V, const double* C,
                                     int32_t N, int32_t Nd, int32_t Ns) {
  const int64_t n2 = int64_t{N} * N;
  const Spaces o = spaces_of(C, N, Nd, Ns);
  // Da holds the d and s rows, Db the d rows alone. The energy returned has no nuclear repulsion;
  // the solver adds it.
  double* Da = mem_take(4 * n2);
  double* Db = Da + n2;
  double* Fa = Db + n2;
  double* Fb = Fa + n2;
  add_row_density(Db, o.d, Nd, N, 0.0);
  std::copy(Db, Db + n2, Da);
  add_row_density(Da, o.s, Ns, N, 1.0);
  full_space::open_shell_fock(Fa, Fb, H, Da, Db, V, N);
  *energy = 0.5 * dot(H, Da, n2) + 0.5 * dot(H, Db, n2) + 0.5 * dot(Fa, Da, n2) + 0.5 * dot(Fb, Db, n2);
  // A rotation changes a spin's density only if it mixes occupied with empty orbitals of that
  // spin. Alpha occupies d and s, beta only d: hence ds takes Fb alone, dv takes both, and sv
  // takes Fa alone.
  oo_transform_two_index(G_ds, Fb, o.s, o.d, N, Ns, Nd, 0);
  oo_transform_two_index(G_dv, Fa, o.v, o.d, N, o.Nv, Nd, 0);
  oo_transform_two_index(G_dv, Fb, o.v, o.d, N, o.Nv, Nd, 1);
  oo_transform_two_index(G_sv, Fa, o.v, o.s, N, o.Nv, Ns, 0);
  // Overwrites Fa with the spin average, so it must follow the last use of Fa in the gradient. The
  // diagonal blocks from it supply the solver's denominators and its final orbital energies.
  for (int64_t k = 0; k < n2; ++k) Fa[k] = 0.5 * (Fa[k] + Fb[k]);
  oo_transform_two_index(Fdd, Fa, o.d, o.d, N, Nd, Nd, 0);
  oo_transform_two_index(Fss, Fa, o.s, o.s, N, Ns, Ns, 0);
  oo_transform_two_index(Fvv, Fa, o.v, o.v, N, o.Nv, o.Nv, 0);
  mem_release(Da);
}

// Computes the product of the orbital Hessian with a rotation vector without forming the matrix.
// Densities and Fock matrices are rebuilt from C on each call, so a call costs two Fock
// constructions. The HX blocks are overwritten.
void oo_apply_open_shell_hessian(double* HX_ds, double* HX_dv, double* HX_sv, const double* X_ds,
                                 const double* X_dv, const double* X_sv, const double* H, const double* V,
                                 const double* C, int32_t N, int32_t Nd, int32_t Ns) {
  const int64_t n = N, n2 = n * n;
  const Spaces o = spaces_of(C, N, Nd, Ns);
  const int32_t Nv = o.Nv;
  const int32_t size[3] = {Nd, Ns, Nv};
  const double* rows[3] = {o.d, o.s, o.v};
  // Densities, Fock matrices and their first-order changes; then the Fock
  // blocks Fa_PQ, Fb_PQ (P <= Q over d, s, v) and the changes of C_d and C_s.
  int64_t blocks = 0;
  // Elements of the six blocks with P <= Q. For sizes 3, 2, 5 this is 9 + 6 + 15 + 4 + 10 + 25 =
  // 69, needed once per spin.
  for (int32_t p = 0; p < 3; ++p)
    for (int32_t q = p; q < 3; ++q) blocks += int64_t{size[p]} * size[q];
  double* Da = mem_take(8 * n2 + 2 * blocks + (int64_t{Nd} + Ns) * n);
  double* Db = Da + n2;
  double* Fa = Db + n2;
  double* Fb = Fa + n2;
  double* dDa = Fb + n2;
  double* dDb = dDa + n2;
  double* dFa = dDb + n2;
  double* dFb = dFa + n2;
  double* blk = dFb + n2;
  // Only entries with p <= q are set; the others stay null. A block such as vs must be used as the
  // transpose of sv.
  const double* fa[3][3] = {};
  const double* fb[3][3] = {};
  double* dCd = blk + 2 * blocks;
  double* dCs = dCd + Nd * n;

  add_row_density(Db, o.d, Nd, N, 0.0);
  std::copy(Db, Db + n2, Da);
  add_row_density(Da, o.s, Ns, N, 1.0);
  full_space::open_shell_fock(Fa, Fb, H, Da, Db, V, N);
  double* at = blk;
  for (int32_t p = 0; p < 3; ++p)
    for (int32_t q = p; q < 3; ++q) {
      // The first orbital set passed is the column index of the result, so rows[q] before rows[p]
      // gives a block with P as rows and Q as columns.
      oo_transform_two_index(at, Fa, rows[q], rows[p], N, size[q], size[p], 0);
      fa[p][q] = at;
      at += int64_t{size[p]} * size[q];
      oo_transform_two_index(at, Fb, rows[q], rows[p], N, size[q], size[p], 0);
      fb[p][q] = at;
      at += int64_t{size[p]} * size[q];
    }
  enum { d = 0, s = 1, v = 2 };

  // dC_d = x C_s + y C_v, dC_s = -x^T C_d + z C_v.
  multiply(X_ds, false, o.s, false, dCd, Nd, Ns, N, 1.0, 0.0);
  // The last two arguments of multiply are the factor of the product and that of the old content:
  // 0.0 starts a new result, 1.0 adds to it.
  multiply(X_dv, false, o.v, false, dCd, Nd, Nv, N, 1.0, 1.0);
  multiply(X_ds, true, o.d, false, dCs, Ns, Nd, N, -1.0, 0.0);
  multiply(X_sv, false, o.v, false, dCs, Ns, Nv, N, 1.0, 1.0);
  // dDb = dC_d^T C_d + C_d^T dC_d; dDa = dDb + dC_s^T C_s + C_s^T dC_s.
  multiply(dCd, true, o.d, false, dDb, N, Nd, N, 1.0, 0.0);
  multiply(o.d, true, dCd, false, dDb, N, Nd, N, 1.0, 1.0);
  std::copy(dDb, dDb + n2, dDa);
  multiply(dCs, true, o.s, false, dDa, N, Ns, N, 1.0, 1.0);
  multiply(o.s, true, dCs, false, dDa, N, Ns, N, 1.0, 1.0);
  // The core Hamiltonian does not depend on the orbitals, so null is passed and the changes hold
  // two-electron terms only.
  full_space::open_shell_fock(dFa, dFb, nullptr, dDa, dDb, V, N);

  const double *x = X_ds, *y = X_dv, *z = X_sv;
  // HX_ds = x Fb_ss - Fb_dd x
  multiply(x, false, fb[s][s], false, HX_ds, Nd, Ns, Ns, 1.0, 0.0);
  multiply(fb[d][d], false, x, false, HX_ds, Nd, Nd, Ns, -1.0, 1.0);
  // HX_dv = y Fa_vv + y Fb_vv - Fa_dd y - Fb_dd y
  multiply(y, false, fa[v][v], false, HX_dv, Nd, Nv, Nv, 1.0, 0.0);
  multiply(y, false, fb[v][v], false, HX_dv, Nd, Nv, Nv, 1.0, 1.0);
  multiply(fa[d][d], false, y, false, HX_dv, Nd, Nd, Nv, -1.0, 1.0);
  multiply(fb[d][d], false, y, false, HX_dv, Nd, Nd, Nv, -1.0, 1.0);
  // HX_sv = z Fa_vv - Fa_ss z
  multiply(z, false, fa[v][v], false, HX_sv, Ns, Nv, Nv, 1.0, 0.0);
  multiply(fa[s][s], false, z, false, HX_sv, Ns, Ns, Nv, -1.0, 1.0);
  // Couplings between the blocks.
  multiply(y, false, fb[s][v], true, HX_ds, Nd, Nv, Ns, 1.0, 1.0);
  // The coupling terms come in transposed pairs, such as y Fb_sv^T into ds and x Fb_sv into dv.
  // Changing one factor without its partner would make the operator unsymmetric, and the conjugate
  // directions in the solver assume symmetry.
  multiply(x, false, fb[s][v], false, HX_dv, Nd, Ns, Nv, 1.0, 1.0);
  // Fa_sv is itself a gradient block, as is Fb_ds further down, so the terms with these two blocks
  // vanish at a stationary point. They matter only while the orbitals are still moving.
  multiply(y, false, fa[s][v], true, HX_ds, Nd, Nv, Ns, 0.5, 1.0);
  multiply(x, false, fa[s][v], false, HX_dv, Nd, Ns, Nv, 0.5, 1.0);
  multiply(fb[d][v], false, z, true, HX_ds, Nd, Nv, Ns, 0.5, 1.0);
  multiply(x, true, fb[d][v], false, HX_sv, Ns, Nd, Nv, 0.5, 1.0);
  multiply(fa[d][v], false, z, true, HX_ds, Nd, Nv, Ns, -0.5, 1.0);
  multiply(x, true, fa[d][v], false, HX_sv, Ns, Nd, Nv, -0.5, 1.0);
  multiply(fa[d][s], true, y, false, HX_sv, Ns, Nd, Nv, -1.0, 1.0);
  multiply(fa[d][s], false, z, false, HX_dv, Nd, Ns, Nv, -1.0, 1.0);
  multiply(fb[d][s], true, y, false, HX_sv, Ns, Nd, Nv, -0.5, 1.0);
  multiply(fb[d][s], false, z, false, HX_dv, Nd, Ns, Nv, -0.5, 1.0);
  // The response of the Fock matrices.
  oo_transform_two_index(HX_ds, dFb, o.s, o.d, N, Ns, Nd, 1);
  // The spins enter as in the gradient: Fb for ds, both for dv, Fa for sv. The final 1 adds to the
  // products already in HX.
  oo_transform_two_index(HX_dv, dFa, o.v, o.d, N, Nv, Nd, 1);
  oo_transform_two_index(HX_dv, dFb, o.v, o.d, N, Nv, Nd, 1);
  oo_transform_two_index(HX_sv, dFa, o.v, o.s, N, Nv, Ns, 1);
  mem_release(Da);
}

void oo_print_open_shell_hessian(const double* H, const double* V, const double* C, int32_t N, int32_t Nd,
                                 int32_t Ns) {
  const int32_t Nv = N - Nd - Ns;
  const int64_t n = rotation_size(Nd, Ns, Nv);
  // Room for the n x n matrix plus one unit vector of length n.
  double* A = mem_take(n * (n + 1));
  double* unit = A + n * n;
  std::fill(unit, unit + n, 0.0);
  for (int64_t i = 0; i < n; ++i) {
    unit[i] = 1.0;
    // Applying the operator to the i-th unit vector fills the i-th stretch of n elements of A.
    // This takes n Hessian products, so it is practical only for small cases.
    const Rotation u = split(unit, Nd, Ns, Nv), r = split(A + i * n, Nd, Ns, Nv);
    oo_apply_open_shell_hessian(r.ds, r.dv, r.sv, u.ds, u.dv, u.sv, H, V, C, N, Nd, Ns);
    unit[i] = 0.0;
  }
  std::puts("A:");
  vec_print_matrix(A, static_cast<int32_t>(n), static_cast<int32_t>(n), 0);
  // The second print shows A minus its transpose, which is zero up to rounding when the Hessian
  // product is symmetric.
  vec_add_transposed(A, A, 1.0, -1.0, static_cast<int32_t>(n));
  std::puts("A:");
  vec_print_matrix(A, static_cast<int32_t>(n), static_cast<int32_t>(n), 0);
  mem_release(A);
}

void oo_solve_open_shell_hf(const char* S, const char* H, const char* V, const char* C, const char* e,
                            double* energy, double nuclear_repulsion, int32_t N, int32_t Nd, int32_t Ns) {
  const int64_t n = N, n2 = n * n;
  const int32_t Nv = N - Nd - Ns;
  const int64_t nr = rotation_size(Nd, Ns, Nv);
  double* s = mem_take(3 * n2 + n2 * n2 + n * (n + 1) / 2 + n2 + n + int64_t{Nd} * Nd + int64_t{Ns} * Ns +
                       int64_t{Nv} * Nv + 5 * nr);
  double* h = s + n2;
  double* v = h + n2;
  double* Sp = v + n2 * n2;
  double* c = Sp + n * (n + 1) / 2;
  double* eps = c + n2;
  double* Fdd = eps + n;
  double* Fss = Fdd + int64_t{Nd} * Nd;
  double* Fvv = Fss + int64_t{Ns} * Ns;
  double* r = Fvv + int64_t{Nv} * Nv;  // gradient, then the residual of the inner solve
  double* K = r + nr;
  double* P = K + nr;
  double* HP = P + nr;
  double* Q = HP + nr;
  read_start(S, H, V, C, s, h, v, c, Sp, N);
  const Spaces o = spaces_of(c, N, Nd, Ns);
  double* Cd = c;
  double* Cs = c + Nd * n;
  double* Cv = Cs + Ns * n;
  // R, Kr, Pr and HPr view the same memory as r, K, P and HP, so block updates and whole-vector
  // loops act on the same numbers.
  const Rotation R = split(r, Nd, Ns, Nv), Kr = split(K, Nd, Ns, Nv), Pr = split(P, Nd, Ns, Nv),
                 HPr = split(HP, Nd, Ns, Nv);
  const int64_t nds = int64_t{Nd} * Ns, ndv = int64_t{Nd} * Nv, nsv = int64_t{Ns} * Nv;
  bool converged = false;
  for (int32_t it = 0; it < kOuterLimit; ++it) {
    double E = 0.0;
    // Refills r with the gradient at the current orbitals, discarding what the previous inner
    // solve left there.
    oo_evaluate_open_shell_gradient(&E, R.ds, R.dv, R.sv, Fdd, Fss, Fvv, h, v, o.d, N, Nd, Ns);
    *energy = E + nuclear_repulsion;
    const double g1 = norm(R.ds, nds), g2 = norm(R.dv, ndv), g3 = norm(R.sv, nsv);
    std::printf(" It=%2d: E=%17.12lf g=%12.10lf,%12.10lf,%12.10lf\n", it, *energy, g1, g2, g3);
    std::fflush(stdout);
    if (std::sqrt(g1 * g1 + g2 * g2 + g3 * g3) <= kOpenThreshold) {
      converged = true;
      break;
    }
    check_denominators(Fdd, Fss, Nd, Ns, "doubly and singly occupied");
    check_denominators(Fdd, Fvv, Nd, Nv, "doubly occupied and virtual");
    check_denominators(Fss, Fvv, Ns, Nv, "singly occupied and virtual");
    // The inner loop solves Hessian K = -gradient by preconditioned conjugate gradients. Because K
    // starts at zero, the gradient already in r is the starting residual, and r = gradient +
    // Hessian K holds from then on.
    std::fill(K, K + nr, 0.0);
    double J = 0.0;
    for (int32_t j = 0; j < kInnerLimit; ++j) {
      std::fill(P, P + nr, 0.0);
      gk_r_amp_t1_update(Pr.ds, R.ds, Fdd, Fss, 0.0, Nd, Ns);
      gk_r_amp_t1_update(Pr.dv, R.dv, Fdd, Fvv, 0.0, Nd, Nv);
      // The dv Hessian diagonal holds both spins, twice the gap of the averaged Fock matrix. With
      // energies -1.0 and 0.5 and a residual of 0.3, the update gives 0.3 / -1.5 = -0.2; halved,
      // -0.1 = -0.3 / 3.0.
      vec_scale(Pr.dv, 0.5, ndv);
      gk_r_amp_t1_update(Pr.sv, R.sv, Fss, Fvv, 0.0, Ns, Nv);
      if (j > 0) {
        // Here HP and J still belong to the previous direction Q, which makes the new P conjugate
        // to it. This must come before HP is overwritten below.
        const double beta = -dot(P, HP, nr) / J;
        for (int64_t k = 0; k < nr; ++k) P[k] += beta * Q[k];
      }
      oo_apply_open_shell_hessian(HPr.ds, HPr.dv, HPr.sv, Pr.ds, Pr.dv, Pr.sv, h, v, o.d, N, Nd, Ns);
      J = dot(P, HP, nr);
      if (J == 0.0) break;  // no curvature along the direction: keep the step reached
      // The step length that makes the quadratic model stationary along P.
      const double alpha = -dot(P, r, nr) / J;
      for (int64_t k = 0; k < nr; ++k) {
        K[k] += alpha * P[k];
        r[k] += alpha * HP[k];
      }
      const double r1 = norm(R.ds, nds), r2 = norm(R.dv, ndv), r3 = norm(R.sv, nsv);
      std::printf(" it=%2d:                     g=%12.10lf,%12.10lf,%12.10lf\n", j, r1, r2, r3);
      std::fflush(stdout);
      if (std::sqrt(r1 * r1 + r2 * r2 + r3 * r3) <= kInnerThreshold) break;
      // Kept for the next pass, where P is refilled from the residual.
      std::copy(P, P + nr, Q);
    }
    // The rotations act one after another, each on rows the earlier ones have changed, so together
    // they match K only to first order. The next gradient is evaluated at the resulting orbitals,
    // so this affects the path and not the convergence test.
    oo_rotate_orbital_pairs(Cd, Cs, Kr.ds, N, Nd, Ns);
    oo_rotate_orbital_pairs(Cd, Cv, Kr.dv, N, Nd, Nv);
    oo_rotate_orbital_pairs(Cs, Cv, Kr.sv, N, Ns, Nv);
  }
  scf_stop_unless_converged(converged, kOpenThreshold, kOuterLimit);
  // Canonical orbitals within each space; the packed blocks use the room of
  // the core Hamiltonian, which is not needed any more.
  diagonalise_block(Fdd, h, Cd, eps, Nd, N);
  diagonalise_block(Fss, h, Cs, eps + Nd, Ns, N);
  diagonalise_block(Fvv, h, Cv, eps + Nd + Ns, Nv, N);
  rec_write(C, 0, c, 8 * n2);
  rec_write(e, 0, eps, 8 * n);
  mem_release(s);
}

void oo_clear_full_space_densities(const char* W, const char* D, const char* P, const char* C, const char* e,
                                   int32_t N, int32_t Nd, int32_t Ns) {
  (void)C;
  (void)e;
  (void)Nd;
  (void)Ns;
  const int64_t n2 = int64_t{N} * N;
  double* zeros = mem_take(n2);
  std::fill(zeros, zeros + n2, 0.0);
  rec_write(W, 0, zeros, 8 * n2);
  rec_write(D, 0, zeros, 8 * n2);
  // P has N^4 elements but is cleared in N^2 slices, so a buffer of N^2 suffices. For N = 3 these
  // are 9 writes of 72 bytes, at offsets 0, 72 and so on to 576.
  for (int64_t k = 0; k < n2; ++k) rec_write(P, 8 * k * n2, zeros, 8 * n2);
  mem_release(zeros);
}

}  // namespace kelvane
