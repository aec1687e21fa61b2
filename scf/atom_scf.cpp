// Spherical-atom orbitals, density fit and SCF.
#include "scf/atom_scf.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "xc/xc_evaluate.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "molecule/basis.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"
#include "scf/model_density.h"
#include "scf/radial_integrals.h"

namespace kelvane {

namespace {

// The functional of the run at one point of the atom, to first order.
void functional_at_point(double* ex, double* ec, double* d1a, double* d1b, const double* rho_a,
                         const double* rho_b, const FunctionalDescriptor* functional) {
  // The test rho_a == rho_b below compares addresses, not values. The fitted branch of the SCF
  // passes the same array twice and so shares record a, while equal densities held in two arrays
  // still go in as two records.
  const XcPointDensity a{rho_a[0], rho_a[1], rho_a[2], rho_a[3]};
  const XcPointDensity b{rho_b[0], rho_b[1], rho_b[2], rho_b[3]};
  // One record for both spins when they are equal (closed shells, fitted density).
  xc_evaluate(ex, ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &a,
              rho_a == rho_b ? &a : &b, functional, 1);
}

}  // namespace

// atom_atomic_scf tests this pointer for null once on entry and then calls through it at each grid
// point of each pass, so it must stay set while an SCF runs.
AtomXcEvaluator atom_xc_evaluator = functional_at_point;

namespace {

// Bound of the per-l pointer and count arrays, so a basis may have lmax of at most 9.
constexpr int32_t kMaxL = 10;
// Blocks run over b = 0 .. 2 lmax, so the largest lmax of 9 gives 19 of them.
constexpr int32_t kMaxSpinorBlocks = 2 * kMaxL - 1;
// Number of energies evaluated at most. Reaching it prints the last energy change, and the SCF
// still returns that energy.
constexpr int32_t kMaxPasses = 257;
constexpr double kConverged = 1e-8;
constexpr double kLevelShift = 2.0;

// Callers have no return path after this call, so it must not come back. The text of what has to
// be a plural to fit the sentence.
[[noreturn]] void not_available(const char* what) {
  if (run_state.master) std::printf("\n %s are not available in this build\n", what);
  run_fatal_stop();
}

// Serves both as the element count of a packed n x n triangle and as the start of row i in it:
// tri(3) = 6 elements, and element (2,1) sits at tri(2) + 1 = 4.
inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Only the lower triangle is stored, so an index pair above the diagonal is swapped.
inline double packed_at(const double* A, int64_t i, int64_t j) {
  return i >= j ? A[tri(i) + j] : A[tri(j) + i];
}

// Tr(A B) of two packed symmetric matrices (off-diagonal elements twice).
double packed_trace(const double* A, const double* B, int64_t n) {
  // Example with n = 2: A = {1, 2, 3} and B = {1, 1, 1} give 1 + 2*2 + 3 = 8.
  double t = 0.0;
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) t += (i == j ? 1.0 : 2.0) * A[k] * B[k];
  return t;
}

// Packed per-l storage: one array of all blocks and the table into it.
struct Blocks {
  // The l pointers point into data, so only data is ever released.
  double* data = nullptr;
  double* l[kMaxL] = {};
};

// Zeroes the storage, which the first damping copy of P and the model potential sums count on. An
// empty layout still takes one element.
void take_blocks(Blocks* b, const AtomBasis* basis, int64_t total, const int64_t* offsets) {
  b->data = mem_take<double>(total > 0 ? total : 1);
  std::memset(b->data, 0, sizeof(double) * static_cast<size_t>(total > 0 ? total : 1));
  for (int32_t l = 0; l <= basis->lmax; ++l) b->l[l] = b->data + offsets[l];
}

// out = X A X^T (packed, over the n rows of X), A packed n x n.
void transform_packed(double* out, const double* X, const double* A, int32_t n) {
  // A is read again for each element of out, so the two must not overlap. Only j <= i is formed,
  // which is enough because A is symmetric.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double v = 0.0;
      for (int32_t a = 0; a < n; ++a) {
        double row = 0.0;
        for (int32_t b = 0; b < n; ++b) row += packed_at(A, a, b) * X[int64_t{j} * n + b];
        v += X[int64_t{i} * n + a] * row;
      }
      out[tri(i) + j] = v;
    }
}

// Eigenvectors (rows of C, over the shells) and ascending energies of H in
// the metric S: S diagonalised, its eigenvectors scaled by s^(-1/2), H
// transformed and diagonalised by rotations applied to those rows.
void solve_in_metric(double* C, double* e, const double* S, const double* H, int32_t n) {
  // An l without shells has nothing to solve, and C and e are left as they are.
  if (n == 0) return;
  double* work = mem_take<double>(tri(n) * 2);
  double* A = work + tri(n);
  std::memcpy(work, S, sizeof(double) * static_cast<size_t>(tri(n)));
  // Here e holds the eigenvalues of S for a moment; the second diagonalisation overwrites them
  // with the energies. They must be positive, since the scaling takes 1/sqrt, so the shells of one
  // l have to be linearly independent.
  la_jacobi_eigen(work, C, e, n, 0);
  for (int32_t i = 0; i < n; ++i) {
    const double f = 1.0 / std::sqrt(e[i]);
    for (int32_t j = 0; j < n; ++j) C[int64_t{i} * n + j] *= f;
  }
  // The scaled rows satisfy C S C^T = 1, so H in their basis is an ordinary symmetric
  // eigenproblem. The rotations that solve it keep the rows orthonormal in S.
  transform_packed(A, C, H, n);
  la_jacobi_eigen(A, C, e, n, n);
  mem_release(work);
}

// H_l = T_l + V_l: kinetic energy, nuclear attraction, ECP terms and the
// repulsion of the given model clouds (count 0: none).
void one_electron_blocks(double* const* H, double* const* S, const AtomBasis* basis,
                         const AtomPotential* potential, double zeff, double zeta, const double* exponents,
                         const double* coefficients, int32_t count, int64_t total, const int64_t* offsets,
                         int32_t four, double speed_of_light) {
  // V is scratch for one term at a time and is added to H before the next call reuses it. The sums
  // run over H[0][k] up to total, which reaches all l only because the blocks of H lie in one
  // array behind H[0].
  Blocks V;
  take_blocks(&V, basis, total, offsets);
  if (four == 1) {
    if (potential) not_available("effective core potentials of the scalar-relativistic atom");
    // This one call fills S as well as H, with the nuclear attraction taken in through zeff and
    // zeta, whereas the other branch builds the three parts separately.
    atom_radial_scalar_relativistic(H, S, basis, zeff, zeta, speed_of_light);
  } else {
    atom_radial_overlap(S, basis);
    atom_radial_kinetic(H, basis);
    atom_radial_nuclear(V.l, basis, zeff, zeta);
    for (int64_t k = 0; k < total; ++k) H[0][k] += V.data[k];
  }
  if (potential) {
    atom_radial_ecp(V.l, basis, potential);
    for (int64_t k = 0; k < total; ++k) H[0][k] += V.data[k];
  }
  if (count > 0) {
    if (four == 1) atom_radial_model_potential_sr(V.l, basis, exponents, coefficients, count);
    else atom_radial_model_potential(V.l, basis, exponents, coefficients, count);
    for (int64_t k = 0; k < total; ++k) H[0][k] += V.data[k];
  }
  mem_release(V.data);
}

// A null potential, or one whose kind is not positive, replaces no electrons, and the nucleus
// keeps its full charge.
int32_t core_electrons(const AtomPotential* potential) {
  return potential && potential->kind > 0 ? potential->ncore : 0;
}

// The fitting metric factorised and the three-index integrals per l.
struct FitData {
  int32_t count = 0;
  double* metric = nullptr;  // L D L^T of (P|Q)
  double* three = nullptr;   // per l: count packed triangles
  double* l[kMaxL] = {};
};

// Block l starts at offsets[l] * m because each packed element of the earlier blocks is stored for
// all m fitting functions. Within a block, function q has its triangle at q * tri(n). The caller's
// offsets must include entry lmax + 1, the end of the last block.
void take_fit(FitData* f, const AtomBasis* basis, const AtomBasis* fit, const int64_t* offsets, int32_t four) {
  f->count = atom_shells_of_l(fit, 0);
  const int64_t m = f->count;
  f->metric = mem_take<double>(tri(m) + 1);
  atom_radial_fit_metric(f->metric, fit);
  // Factorised in place: from here on metric serves la_ldlt_solve and no longer holds the
  // integrals themselves.
  la_ldlt_factor(f->metric, f->count);
  f->three = mem_take<double>(offsets[basis->lmax + 1] * m + 1);
  for (int32_t l = 0; l <= basis->lmax; ++l) f->l[l] = f->three + offsets[l] * m;
  if (four == 1) atom_radial_three_index_sr(f->l, basis, fit);
  else atom_radial_three_index(f->l, basis, fit);
}

// b_P = Sum_l Sum_(mu,nu) (mu nu|P) P_l(mu, nu) over the full square.
void project_density(double* b, const FitData& f, const AtomBasis* basis, double* const* P) {
  // Only the s fitting functions enter, as a spherical density has no other components.
  // packed_trace counts the off-diagonal pairs twice, which turns the stored triangle into the
  // full square.
  for (int32_t q = 0; q < f.count; ++q) {
    double v = 0.0;
    for (int32_t l = 0; l <= basis->lmax; ++l) {
      const int64_t n = atom_shells_of_l(basis, l);
      v += packed_trace(f.l[l] + q * tri(n), P[l], n);
    }
    b[q] = v;
  }
}

// d = (P|Q)^(-1) b of the density P.
void fit_blocks(double* d, const FitData& f, const AtomBasis* basis, double* const* P) {
  double* b = mem_take<double>(f.count + 1);
  project_density(b, f, basis, P);
  la_ldlt_solve(f.metric, d, b, f.count, 1);
  mem_release(b);
}

// P_l = Sum_k w_k C_k C_k^T over the orbitals k < count.
void density_block(double* P, const double* C, const double* w, int32_t n, int32_t count) {
  // P is overwritten, not added to. Each off-diagonal element is stored once and undoubled, so
  // energies and projections must go through a weighted sum such as packed_trace.
  std::memset(P, 0, sizeof(double) * static_cast<size_t>(tri(n)));
  for (int32_t k = 0; k < count; ++k) {
    if (w[k] == 0.0) continue;
    const double* c = C + int64_t{k} * n;
    for (int32_t i = 0, x = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j, ++x) P[x] += w[k] * c[i] * c[j];
  }
}

}  // namespace

// The steps fall after the noble gases: z = 2 gets 30 points, z = 3 gets 40, and from z = 87 on it
// is 200.
int32_t atom_radial_grid_size(int32_t z) {
  if (z < 3) return 30;
  if (z < 11) return 40;
  if (z < 19) return 60;
  if (z < 37) return 80;
  if (z < 55) return 110;
  if (z < 87) return 150;
  return 200;
}

void atom_radial_grid_point(double* r, double* w, int32_t i, int32_t n) {
  // Dividing by n + 1 keeps x strictly between 0 and 1 for i = 1 .. n; x = 1 would make the
  // logarithm infinite. The map r = -5 ln(1 - x^3) crowds points at the nucleus: with n = 30, the
  // first lies near r = 0.00017 and the last near 11.8. The factor 15 x^2 / (1 - x^3) in the
  // weight is dr/dx.
  const double x = static_cast<double>(i) / (n + 1);
  const double x3 = x * x * x;
  *r = -5.0 * std::log(1.0 - x3);
  *w = 4.0 * M_PI * *r * *r * 15.0 * x * x / ((1.0 - x3) * (n + 1));
}

void atom_model_orbitals(double* const* C, double* const* e, const AtomBasis* basis,
                         const AtomPotential* potential, double zeta, double speed_of_light, int32_t z,
                         int32_t four) {
  if (four >= 2) not_available("four-component atomic integrals");
  const int32_t core = core_electrons(potential);
  double exponents[kModelDensityMaxTerms], weights[kModelDensityMaxTerms];
  const int32_t count = atom_model_density_without_core(exponents, weights, z, potential);
  // (a / pi)^(3/2) normalises exp(-a r^2) to unit charge, so each weight turns from a charge into
  // the coefficient of its Gaussian.
  for (int32_t k = 0; k < count; ++k) weights[k] *= std::pow(exponents[k] / M_PI, 1.5);

  int64_t offsets[kMaxL + 2];
  const int64_t total = atom_radial_block_layout(basis, offsets);
  Blocks S, H;
  take_blocks(&S, basis, total, offsets);
  take_blocks(&H, basis, total, offsets);
  // The nuclear charge is reduced by the core electrons here, and the model density was likewise
  // requested with the potential, so both describe the same valence problem.
  one_electron_blocks(H.l, S.l, basis, potential, z - core, zeta, exponents, weights, count, total, offsets, four,
                      speed_of_light);
  int32_t counts[kMaxL] = {};
  for (int32_t l = 0; l <= basis->lmax; ++l) {
    counts[l] = atom_shells_of_l(basis, l);
    solve_in_metric(C[l], e[l], S.l[l], H.l[l], counts[l]);
  }
  // Diagonalisation leaves the sign of each orbital open, so it is settled here for all orbitals
  // of each l.
  atom_fix_orbital_signs(C, basis, counts, basis->lmax);
  mem_release(S.data);
}

void atom_fit_density(double* const* C, const double* const* occupation, double* coefficients,
                      const AtomBasis* basis, const AtomBasis* fit, int32_t four) {
  if (four >= 2) not_available("four-component atomic integrals");
  int64_t offsets[kMaxL + 2];
  const int64_t total = atom_radial_block_layout(basis, offsets);
  Blocks P;
  take_blocks(&P, basis, total, offsets);
  for (int32_t l = 0; l <= basis->lmax; ++l) {
    const int32_t n = atom_shells_of_l(basis, l);
    double* w = mem_take<double>(n + 1);
    int32_t used = 0;
    // Stops at the first zero, so {2, 0, 1} keeps one orbital; occupied orbitals must come first.
    // The occupation is per magnetic component: a p orbital with 2 gets the weight 2 * 3 = 6.
    while (used < n && occupation[l][used] != 0.0) {
      w[used] = occupation[l][used] * (2 * l + 1);
      ++used;
    }
    density_block(P.l[l], C[l], w, n, used);
    mem_release(w);
  }
  FitData f;
  take_fit(&f, basis, fit, offsets, four);
  fit_blocks(coefficients, f, basis, P.l);
  mem_release(P.data);
}

namespace {

// Packed per-spinor-block storage (blocks b = 0 .. 2 lmax over the shells
// of l = (b + 1) / 2), `width` packed triangles per block.
struct SpinorBlocks {
  double* data = nullptr;
  double* b[kMaxSpinorBlocks] = {};
};

// The blocks lie one behind the other. With width 1 and 3, 2, 2 shells in b = 0, 1, 2 they start
// at 0, 6 and 9. Both loops must use the same sizes, or the pointers run past the total.
void take_spinor_blocks(SpinorBlocks* out, const AtomBasis* basis, int64_t width) {
  int64_t total = 0;
  for (int32_t b = 0; b <= 2 * basis->lmax; ++b) total += width * tri(atom_radial_spinor_block_shells(basis, b));
  out->data = mem_take<double>(total + 1);
  std::memset(out->data, 0, sizeof(double) * static_cast<size_t>(total + 1));
  double* p = out->data;
  for (int32_t b = 0; b <= 2 * basis->lmax; ++b) {
    out->b[b] = p;
    p += width * tri(atom_radial_spinor_block_shells(basis, b));
  }
}

}  // namespace

void atom_model_orbitals_four(double* const* C, double* const* e, const AtomBasis* basis, double zeta,
                              double speed_of_light, int32_t z) {
  double exponents[kModelDensityMaxTerms], weights[kModelDensityMaxTerms];
  const int32_t count = atom_model_density_without_core(exponents, weights, z, nullptr);
  // A negative count stops the run, while a count of zero is valid: V then keeps its zeros and
  // adding it changes nothing.
  if (count < 0) {
    if (run_state.master) std::printf("\n atom %d: negative model-density term count %d\n", z, count);
    run_fatal_stop();
  }
  for (int32_t k = 0; k < count; ++k) weights[k] *= std::pow(exponents[k] / M_PI, 1.5);
  SpinorBlocks S, H, V;
  take_spinor_blocks(&S, basis, 1);
  take_spinor_blocks(&H, basis, 1);
  take_spinor_blocks(&V, basis, 1);
  atom_radial_four_component(H.b, S.b, basis, z, zeta, speed_of_light);
  if (count > 0) atom_radial_model_potential_four(V.b, basis, exponents, weights, count);
  for (int32_t b = 0; b <= 2 * basis->lmax; ++b) {
    const int32_t n = atom_radial_spinor_block_shells(basis, b);
    for (int64_t k = 0; k < tri(n); ++k) H.b[b][k] += V.b[b][k];
    // Each spinor block is solved alone, with l repeated for the two j values, so C[b] and e[b]
    // need the shell count of l = (b + 1) / 2.
    solve_in_metric(C[b], e[b], S.b[b], H.b[b], n);
  }
  mem_release(S.data);
}

void atom_fit_density_four(double* const* C, const double* const* occupation, double* coefficients,
                           const AtomBasis* basis, const AtomBasis* fit) {
  const int32_t nfit = atom_shells_of_l(fit, 0);
  SpinorBlocks P, three;
  take_spinor_blocks(&P, basis, 1);
  take_spinor_blocks(&three, basis, nfit);
  for (int32_t b = 0; b <= 2 * basis->lmax; ++b) {
    // This is 2j + 1: blocks b = 0, 1, 2, 3, 4 give 2, 2, 4, 4, 6 spinors. The occupation is per
    // spinor and is multiplied up to the electrons of the whole radial orbital.
    const int32_t n = atom_radial_spinor_block_shells(basis, b), spinors = 2 * ((b + 1) / 2) + (b % 2 == 0 ? 2 : 0);
    double* w = mem_take<double>(n + 1);
    int32_t used = 0;
    while (used < n && occupation[b][used] != 0.0) {
      w[used] = occupation[b][used] * spinors;
      ++used;
    }
    density_block(P.b[b], C[b], w, n, used);
    mem_release(w);
  }
  atom_radial_three_index_four(three.b, basis, fit);
  // One allocation holds the packed metric and, behind it, the right-hand side.
  double* metric = mem_take<double>(tri(nfit) + nfit + 1);
  double* rhs = metric + tri(nfit);
  atom_radial_fit_metric(metric, fit);
  la_ldlt_factor(metric, nfit);
  // The same projection as project_density, but summed over spinor blocks; function q of block b
  // again starts at q * tri(n).
  for (int32_t q = 0; q < nfit; ++q) {
    double v = 0.0;
    for (int32_t b = 0; b <= 2 * basis->lmax; ++b) {
      const int64_t n = atom_radial_spinor_block_shells(basis, b);
      v += packed_trace(three.b[b] + q * tri(n), P.b[b], n);
    }
    rhs[q] = v;
  }
  la_ldlt_solve(metric, coefficients, rhs, nfit, 1);
  mem_release(P.data);
}

double atom_atomic_scf(int32_t z, double zeta, int32_t four, const AtomPotential* potential,
                       const FunctionalDescriptor* functional, const AtomBasis* basis, const AtomBasis* fit,
                       const double* const* alpha, const double* const* beta, double* const* C,
                       double* const* e, double* coefficients, double speed_of_light, int32_t skip_start,
                       int32_t fitxc) {
  // Each pass forms the density from C, builds the energy and Fock matrices, and then rotates C
  // within each l. The occupations stay fixed and belong to the orbital index, not to an orbital's
  // character. With fitxc, Coulomb and exchange-correlation both come from the fitted density and
  // see only the sum of alpha and beta; otherwise Coulomb is exact and the functional gets both
  // spins.
  if (four >= 2) not_available("four-component atomic integrals");
  if (!atom_xc_evaluator) not_available("exchange-correlation functionals of the spherical-atom SCF");
  // Without a fitting basis there is nothing to fit, so the request falls back to the exact
  // Coulomb branch.
  if (fitxc && !fit) fitxc = 0;
  const int32_t lmax = basis->lmax;
  int64_t offsets[kMaxL + 2];
  const int64_t total = atom_radial_block_layout(basis, offsets);
  int32_t n[kMaxL] = {};
  for (int32_t l = 0; l <= lmax; ++l) n[l] = atom_shells_of_l(basis, l);

  // 1. set-up
  Blocks S, H, P, Pold, Fa, Fb;
  take_blocks(&S, basis, total, offsets);
  take_blocks(&H, basis, total, offsets);
  take_blocks(&P, basis, total, offsets);
  take_blocks(&Pold, basis, total, offsets);
  take_blocks(&Fa, basis, total, offsets);
  take_blocks(&Fb, basis, total, offsets);
  // No model clouds here (count 0): the electron repulsion comes from the SCF density itself.
  one_electron_blocks(H.l, S.l, basis, potential, z - core_electrons(potential), zeta, nullptr, nullptr, 0, total,
                      offsets, four, speed_of_light);
  FitData f;
  if (fit) take_fit(&f, basis, fit, offsets, four);
  // Only pairs with lp <= l are stored, at tri(l) + lp; the reverse pair reads the same block
  // transposed.
  double* coulomb[kMaxL * (kMaxL + 1) / 2] = {};
  double* coulomb_data = nullptr;
  if (!fitxc) {
    int64_t size = 0;
    for (int32_t l = 0; l <= lmax; ++l)
      for (int32_t lp = 0; lp <= l; ++lp) size += atom_radial_coulomb_block_size(basis, l, lp);
    coulomb_data = mem_take<double>(size + 1);
    int64_t at = 0;
    for (int32_t l = 0; l <= lmax; ++l)
      for (int32_t lp = 0; lp <= l; ++lp) {
        coulomb[tri(l) + lp] = coulomb_data + at;
        at += atom_radial_coulomb_block_size(basis, l, lp);
      }
    atom_radial_coulomb_blocks(coulomb, basis);
  }
  // A start supplied by the caller must already be orthonormal in S, because later passes only
  // rotate the rows of C and never orthonormalise them again.
  if (!skip_start)
    for (int32_t l = 0; l <= lmax; ++l) solve_in_metric(C[l], e[l], S.l[l], H.l[l], n[l]);

  // grid values of the radial functions (or of the fitting functions)
  const int32_t points = atom_radial_grid_size(z);
  // The fitted branch tabulates fitting functions and the other one the shells of the basis, so
  // width has to match the choice made in the loop below.
  const int32_t width = fitxc ? f.count : basis->nshell;
  double* grid = mem_take<double>(2 * int64_t{points} * (2 * width + 1));
  double* radius = grid;
  double* weight = grid + points;
  double* value = weight + points;
  double* slope = value + int64_t{points} * width;
  for (int32_t i = 0; i < points; ++i) {
    // Grid points count from 1, the arrays from 0. The table is built once, since it does not
    // depend on the density.
    atom_radial_grid_point(&radius[i], &weight[i], i + 1, points);
    if (fitxc) atom_fit_values(value + int64_t{i} * width, slope + int64_t{i} * width, fit, radius[i]);
    else atom_radial_values(value + int64_t{i} * width, slope + int64_t{i} * width, basis, radius[i]);
  }
  // Without a fitting basis f.count is 0, and one element is taken for each of d, u and b.
  const int32_t m = f.count > 0 ? f.count : 1;
  double* d = mem_take<double>(3 * int64_t{m});
  double* u = d + m;
  double* b = u + m;
  int32_t nmax = 1;
  for (int32_t l = 0; l <= lmax; ++l) nmax = n[l] > nmax ? n[l] : nmax;
  // Scratch for one l at a time, sized for the l with the most shells.
  double* R = mem_take<double>(tri(nmax) * 3 + nmax);
  double* Ra = R + tri(nmax);
  double* Rb = Ra + tri(nmax);
  double* occ = Rb + tri(nmax);

  double E_old = 0.0, E = 0.0;
  int32_t it = 0, rises = 0, counts[kMaxL] = {};
  double sigma = 0.0;
  for (int32_t l = 0; l <= lmax; ++l) counts[l] = n[l];
  for (int32_t pass = 0;; ++pass) {
    // 2. density (damped from the second pass on) and one-electron energy
    double E1 = 0.0;
    for (int32_t l = 0; l <= lmax; ++l) {
      // P already holds the damped density of the previous pass, so older densities fade by a
      // factor of 4 per pass. An element going from 1.0 to a new 2.0 becomes 1.75. Pass 0 must
      // skip the mixing: P is still zero there, and a quarter of the electrons would be lost.
      std::memcpy(Pold.l[l], P.l[l], sizeof(double) * static_cast<size_t>(tri(n[l])));
      for (int32_t k = 0; k < n[l]; ++k) occ[k] = alpha[l][k] + beta[l][k];
      density_block(P.l[l], C[l], occ, n[l], n[l]);
      if (pass > 0)
        for (int64_t k = 0; k < tri(n[l]); ++k) P.l[l][k] = 0.75 * P.l[l][k] + 0.25 * Pold.l[l][k];
      E1 += packed_trace(H.l[l], P.l[l], n[l]);
    }
    double EJ = 0.0, Exc = 0.0;
    if (fitxc) {
      // 3. fitted density, spin-restricted functional
      project_density(b, f, basis, P.l);
      la_ldlt_solve(f.metric, d, b, f.count, 1);
      // With d = (P|Q)^(-1) b, half of d times b is the Coulomb energy of the fitted density.
      for (int32_t q = 0; q < f.count; ++q) EJ += 0.5 * d[q] * b[q];
      std::memset(u, 0, sizeof(double) * static_cast<size_t>(f.count));
      for (int32_t i = 0; i < points; ++i) {
        const double* chi = value + int64_t{i} * width;
        const double* dchi = slope + int64_t{i} * width;
        double rho = 0.0, drho = 0.0;
        for (int32_t q = 0; q < f.count; ++q) {
          rho += d[q] * chi[q];
          drho += d[q] * dchi[q];
        }
        // Half of the density goes to each spin. The radial derivative is passed as the x
        // component, which gives the right gradient length for a spherical density.
        const double ra[4] = {0.5 * rho, 0.5 * drho, 0.0, 0.0};
        double ex = 0.0, ec = 0.0, va[4] = {}, vb[4] = {};
        atom_xc_evaluator(&ex, &ec, va, vb, ra, ra, functional);
        Exc += weight[i] * (ex + ec);
        for (int32_t q = 0; q < f.count; ++q) u[q] += weight[i] * (va[0] * chi[q] + va[1] * dchi[q]);
      }
      // u holds the derivatives of Exc with respect to d. Since d depends on P through the inverse
      // metric, the same solve carries them back to the three-index integrals; adding d then
      // supplies the Coulomb part, so one contraction gives both potentials.
      la_ldlt_solve(f.metric, u, u, f.count, 1);
      for (int32_t q = 0; q < f.count; ++q) u[q] += d[q];
      for (int32_t l = 0; l <= lmax; ++l) {
        const int64_t np = tri(n[l]);
        for (int64_t k = 0; k < np; ++k) {
          double v = H.l[l][k];
          for (int32_t q = 0; q < f.count; ++q) v += f.l[l][q * np + k] * u[q];
          Fa.l[l][k] = Fb.l[l][k] = v;
        }
      }
    } else {
      // 4. exact spherical Coulomb, spin-polarised functional
      for (int32_t l = 0; l <= lmax; ++l) {
        const int64_t nl = tri(n[l]);
        for (int64_t x = 0; x < nl; ++x) {
          double v = 0.0;
          for (int32_t lp = 0; lp <= lmax; ++lp) {
            const int64_t ml = tri(n[lp]);
            if (ml == 0) continue;
            // For lp > l the stored block has lp as its row index, so x and y change places and
            // the row length becomes nl.
            const double* block = lp <= l ? coulomb[tri(l) + lp] : coulomb[tri(lp) + l];
            for (int64_t y = 0, r = 0; r < n[lp]; ++r)
              for (int64_t s = 0; s <= r; ++s, ++y) {
                const double g = lp <= l ? block[x * ml + y] : block[y * nl + x];
                v += (r == s ? 1.0 : 2.0) * g * P.l[lp][y];
              }
          }
          Fa.l[l][x] = v;
        }
        // The Coulomb energy must be taken while Fa holds only the repulsion; once H is added
        // below, the trace would count the one-electron energy too. The factor 0.5 removes the
        // double counting of electron pairs.
        EJ += 0.5 * packed_trace(Fa.l[l], P.l[l], n[l]);
        for (int64_t x = 0; x < nl; ++x) {
          Fa.l[l][x] += H.l[l][x];
          Fb.l[l][x] = Fa.l[l][x];
        }
      }
      for (int32_t i = 0; i < points; ++i) {
        const double* chi = value + int64_t{i} * width;
        const double* dchi = slope + int64_t{i} * width;
        double ra[4] = {}, rb[4] = {};
        for (int32_t l = 0; l <= lmax; ++l) {
          // The first shell is looked up only for an l that has shells.
          const int32_t first = n[l] > 0 ? basis->first_shell_of_l[l] : 0;
          for (int32_t k = 0; k < n[l]; ++k) {
            if (alpha[l][k] == 0.0 && beta[l][k] == 0.0) continue;
            double v = 0.0, dv = 0.0;
            for (int32_t s = 0; s < n[l]; ++s) {
              v += C[l][int64_t{k} * n[l] + s] * chi[first + s];
              dv += C[l][int64_t{k} * n[l] + s] * dchi[first + s];
            }
            // The occupations are electrons of the whole radial orbital, so no factor 2l + 1
            // appears, unlike in atom_fit_density. These densities come straight from C, while the
            // Coulomb part uses the damped P.
            ra[0] += alpha[l][k] * v * v;
            ra[1] += 2.0 * alpha[l][k] * v * dv;
            rb[0] += beta[l][k] * v * v;
            rb[1] += 2.0 * beta[l][k] * v * dv;
          }
        }
        double ex = 0.0, ec = 0.0, va[4] = {}, vb[4] = {};
        atom_xc_evaluator(&ex, &ec, va, vb, ra, rb, functional);
        Exc += weight[i] * (ex + ec);
        for (int32_t l = 0; l <= lmax; ++l) {
          const int32_t first = n[l] > 0 ? basis->first_shell_of_l[l] : 0;
          for (int32_t x = 0, k = 0; x < n[l]; ++x)
            for (int32_t y = 0; y <= x; ++y, ++k) {
              const double cc = chi[first + x] * chi[first + y];
              // Derivative of the product of two radial functions, to pair with the gradient part
              // of the potential. k counts in the same order as tri(x) + y.
              const double cd = dchi[first + x] * chi[first + y] + chi[first + x] * dchi[first + y];
              Fa.l[l][k] += weight[i] * (va[0] * cc + va[1] * cd);
              Fb.l[l][k] += weight[i] * (vb[0] * cc + vb[1] * cd);
            }
        }
      }
    }
    // 5. energy and convergence (on the total energy only)
    E = E1 + EJ + Exc;
    // Tested before new orbitals are made, so on exit C is still the set that entered this pass's
    // density. In the first pass E_old is 0.
    if (std::fabs(E - E_old) < kConverged) break;
    if (++it == kMaxPasses) {
      std::printf("atom %d: iter %d, dE=%15.10lf\n", z, kMaxPasses, E - E_old);
      break;
    }
    // The sixth rise, consecutive or not, switches the level shift on, and it stays on for the
    // remaining passes.
    if (E > E_old && ++rises > 5) sigma = kLevelShift;
    // 6. new orbitals per l from the occupation-weighted Fock matrices
    for (int32_t l = 0; l <= lmax; ++l) {
      const int32_t nl = n[l];
      if (nl == 0) continue;
      // Both Fock matrices are moved to the current orbitals, where the occupations can weight
      // them element by element.
      transform_packed(Ra, C[l], Fa.l[l], nl);
      transform_packed(Rb, C[l], Fb.l[l], nl);
      const double* a = alpha[l];
      const double* bb = beta[l];
      for (int32_t k = 0; k < nl; ++k)
        for (int32_t q = 0; q <= k; ++q) {
          double wa, wb;
          if (q == k) {
            wa = a[k];
            wb = bb[k];
          } else {
            // Couplings between orbitals are weighted by their occupation differences. An occupied
            // orbital with 2/3 alpha and no beta, against an empty one, gives wa = 2/3 and wb = 0,
            // so R takes the alpha element alone. Equal occupations give no difference and fall
            // back to the occupations themselves.
            wa = a[q] - a[k];
            wb = bb[q] - bb[k];
            if (wa == 0.0 && wb == 0.0) {
              wa = a[q];
              wb = bb[q];
            }
          }
          const int64_t x = tri(k) + q;
          // A vanishing sum, as for two empty orbitals or for wa = 1 and wb = -1, would divide by
          // zero, so the plain mean is used.
          R[x] = wa + wb == 0.0 ? 0.5 * (Ra[x] + Rb[x]) : (wa * Ra[x] + wb * Rb[x]) / (wa + wb);
        }
      // Raising the empty diagonal elements weakens the mixing of occupied with empty orbitals.
      // The shift is subtracted again by index after the diagonalisation: an uncoupled empty level
      // at -0.1 is solved at 1.9 and reported as -0.1.
      for (int32_t k = 0; k < nl; ++k)
        if (a[k] + bb[k] == 0.0) R[tri(k) + k] += sigma;
      la_jacobi_eigen(R, C[l], e[l], nl, nl);
      for (int32_t k = 0; k < nl; ++k)
        if (a[k] + bb[k] == 0.0) e[l][k] -= sigma;
    }
    atom_fix_orbital_signs(C, basis, counts, lmax);
    E_old = E;
  }
  // 7. the fitted final density
  if (fit) fit_blocks(coefficients, f, basis, P.l);
  mem_release(S.data);
  // The energy of the last pass evaluated, whether it met the threshold or the pass limit ended
  // the loop.
  return E;
}

}  // namespace kelvane
