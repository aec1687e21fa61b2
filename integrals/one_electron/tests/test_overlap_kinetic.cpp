/*
 * Checks the overlap and kinetic kernels for atom pairs against tabulated molecular values, closed
 * forms, a screening limit and invariances. Some tests call the kernels directly on blocks made by
 * build; the hydrogen and rotation tests go through full_matrix, which places the pair blocks in a
 * molecular matrix, and the rotation test then compares spectra from jacobi_eigenvalues. The
 * fixture calls mem_hook before the first test body runs. The two kernels take their arguments in
 * different orders: overlap has the output first and the centres after the bases, kinetic has the
 * centres first and the output after the bases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basis_builder.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;

class OneElectronKernels : public ::testing::Test {
 protected:
  // The static flag keeps mem_hook to one call per process, even when GoogleTest sets the suite up
  // again for repeated runs.
  static void SetUpTestSuite() {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, 64 << 20, 0);
    pool = true;
  }
};

// The basis pointer is borrowed: the object returned by build must outlive each Atom that refers
// to it.
struct Atom {
  const AtomBasis* basis;
  double centre[3];
};

// Full matrix of the molecule from the atom-pair kernels (every ordered pair).
std::vector<double> full_matrix(const std::vector<Atom>& atoms, bool kinetic, int* n_out) {
  // off[i] is the first matrix index of atom i and the last entry is the dimension; two atoms of
  // one function each give {0, 1, 2}.
  std::vector<int> off(1, 0);
  for (const Atom& a : atoms) off.push_back(off.back() + a.basis->nfunc);
  const int n = off.back();
  std::vector<double> M(static_cast<size_t>(n) * n, 0.0);
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = 0; j < atoms.size(); ++j) {
      // Atom j supplies the columns and atom i the rows, matching the kernel's block layout with
      // b's functions as rows. Both orders of a pair are computed rather than mirrored, so a
      // symmetry check on the result tests the kernels themselves.
      const Atom& a = atoms[j];
      const Atom& b = atoms[i];
      // The fill of -1 makes an element the kernel leaves unwritten show up as a wrong matrix
      // entry.
      std::vector<double> blk(static_cast<size_t>(a.basis->nfunc) * b.basis->nfunc, -1.0);
      if (kinetic)
        oei_kernel_kinetic(a.centre, b.centre, a.basis, b.basis, blk.data(), 0.0);
      else
        oei_kernel_overlap(blk.data(), a.basis, b.basis, a.centre, b.centre, 0.0);
      for (int mu = 0; mu < b.basis->nfunc; ++mu)
        for (int nu = 0; nu < a.basis->nfunc; ++nu)
          M[static_cast<size_t>(off[i] + mu) * n + off[j] + nu] = blk[mu * a.basis->nfunc + nu];
    }
  *n_out = n;
  return M;
}

// Eigenvalues of a small symmetric matrix by cyclic Jacobi rotations.
std::vector<double> jacobi_eigenvalues(std::vector<double> A, int n) {
  for (int sweep = 0; sweep < 100; ++sweep) {
    // Sum of squares below the diagonal, which is enough because the matrix stays symmetric. If it
    // never falls under the limit, the loop ends after 100 sweeps and the current diagonal is
    // returned.
    double off = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < i; ++j) off += A[i * n + j] * A[i * n + j];
    if (off < 1e-30) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        const double apq = A[p * n + q];
        // Skipping a vanishing element avoids the division by apq below.
        if (std::fabs(apq) < 1e-300) continue;
        const double theta = (A[q * n + q] - A[p * n + p]) / (2 * apq);
        // Root of t^2 + 2 theta t - 1 = 0 with |t| <= 1, the smaller rotation that zeroes A[p][q].
        // For {{2, 1}, {1, 2}} theta = 0, so t = 1, c = s = 0.7071 and the diagonal becomes 1 and
        // 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < n; ++k) {
          // Both old values are saved because each new one needs them. The row pass below must
          // work on the columns already rotated here: together they form a similarity transform,
          // which keeps the eigenvalues.
          const double akp = A[k * n + p], akq = A[k * n + q];
          A[k * n + p] = c * akp - s * akq;
          A[k * n + q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = A[p * n + k], aqk = A[q * n + k];
          A[p * n + k] = c * apk - s * aqk;
          A[q * n + k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> e(n);
  for (int i = 0; i < n; ++i) e[i] = A[i * n + i];
  // Ascending order lets two spectra be compared entry by entry, and puts the smallest eigenvalue
  // at index 0.
  std::sort(e.begin(), e.end());
  return e;
}

TEST_F(OneElectronKernels, HydrogenMoleculeSto3g) {
  auto h = build({testing_basis::s_shell_from_table({3.42525091, 0.62391373, 0.16885540},
                                                    {0.15432897, 0.53532814, 0.44463454})});
  const std::vector<Atom> atoms = {{&h->block, {0, 0, 0}}, {&h->block, {0, 0, 1.4}}};
  int n;
  const std::vector<double> S = full_matrix(atoms, false, &n);
  const std::vector<double> T = full_matrix(atoms, true, &n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(S[0], 1.0, 1e-12);
  // The references have four decimals, hence the tolerance of half a unit in the last one.
  EXPECT_NEAR(S[1], 0.6593, 5e-5);
  EXPECT_NEAR(T[0], 0.7600, 5e-5);
  EXPECT_NEAR(T[1], 0.2365, 5e-5);
  EXPECT_EQ(S[1], S[2]);
  EXPECT_NEAR(T[1], T[2], 1e-15);
}

// One shell per l = 0..9 (single primitives, plus primitives shared between
// shells of different l): the overlap of the atom with itself is the identity
// and the kinetic energy of a single-primitive shell is alpha (2l + 3)/2.
TEST_F(OneElectronKernels, NormalisedShellsUpToL9) {
  std::vector<Shell> shells;
  for (int l = 0; l <= 9; ++l) shells.push_back({l, {0.4 + 0.3 * l}, {1.0}});
  auto single = build(shells);
  shells.clear();
  // All ten shells use the same three exponents, so each primitive pair contributes to many shell
  // pairs at once.
  for (int l = 0; l <= 9; ++l) shells.push_back({l, {0.5, 1.3, 4.0}, {0.3, 0.5 + 0.05 * l, 0.2}});
  auto shared = build(shells);
  const double c[3] = {0.3, -0.2, 0.9};
  for (const AtomBasis* b : {&single->block, &shared->block}) {
    const int n = b->nfunc;
    // The sum of 2l + 1 for l = 0..9 is 100.
    ASSERT_EQ(n, 100);
    std::vector<double> S(n * n), T(n * n);
    oei_kernel_overlap(S.data(), b, b, c, c, 0.0);
    oei_kernel_kinetic(c, c, b, b, T.data(), 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(S[i * n + j], i == j ? 1.0 : 0.0, 1e-12) << i << " " << j;
        EXPECT_NEAR(T[i * n + j], T[j * n + i], 1e-12 * (1 + std::fabs(T[i * n + j])));
        // Shell l starts at index l^2, so the truncated root recovers l: indices 4 to 8 give 2.
        // There the exponent is 0.4 + 0.6 = 1.0 and the expected kinetic energy 1.0 * 7 / 2 = 3.5.
        const int li = static_cast<int>(std::sqrt(static_cast<double>(i)));
        if (b == &single->block && i == j) {
          EXPECT_NEAR(T[i * n + i], (0.4 + 0.3 * li) * (2 * li + 3) / 2, 1e-12);
        }
        // Each l occurs once in either basis, so two different functions differ in l or m and are
        // orthogonal on a common centre, also under the kinetic operator.
        if (i != j) {
          EXPECT_NEAR(T[i * n + j], 0.0, 1e-11);
        }
      }
  }
}

// Two shells of one l sharing their primitives (general contraction): each
// primitive pair is added into both shells with its own coefficients.
TEST_F(OneElectronKernels, GeneralContraction) {
  auto b = build({{2, {0.6, 2.0}, {1.0, 0.5}}, {2, {0.6, 2.0}, {-0.4, 1.0}}, {0, {2.0}, {1.0}}});
  // The five listed primitives reduce to the two distinct exponents.
  ASSERT_EQ(b->block.nprim, 2);
  const double c[3] = {0, 0, 0};
  const int n = b->block.nfunc;
  std::vector<double> S(n * n);
  oei_kernel_overlap(S.data(), &b->block, &b->block, c, c, 0.0);
  const double* c1 = b->coef.data();
  const int ns = b->block.nshell;
  double ref = 0;  // overlap of the two d shells, same m
  // Coefficients are read with one row per primitive and one column per shell. The s shell is
  // listed last but stored first, so the d shells are columns 1 and 2 and their functions start at
  // 1 and 6.
  for (int p = 0; p < 2; ++p)
    for (int q = 0; q < 2; ++q)
      ref += c1[p * ns + 1] * c1[q * ns + 2] * testing_basis::norm_integral(2, b->exponents[p], b->exponents[q]);
  for (int m = 0; m < 5; ++m) {
    EXPECT_NEAR(S[(1 + m) * n + 6 + m], ref, 1e-13);
    EXPECT_NEAR(S[(1 + m) * n + 1 + m], 1.0, 1e-13);
  }
}

TEST_F(OneElectronKernels, ClosedFormsForSAndPFunctions) {
  const double a = 0.8, bexp = 1.7, A[3] = {0.2, -0.3, 0.5}, B[3] = {-0.4, 0.6, 1.3};
  auto sa = build({{0, {a}, {1.0}}, {1, {a}, {1.0}}}, false);
  auto sb = build({{0, {bexp}, {1.0}}}, false);
  double out[4], kin[4];
  oei_kernel_overlap(out, &sa->block, &sb->block, A, B, 0.0);
  oei_kernel_kinetic(A, B, &sa->block, &sb->block, kin, 0.0);
  const double p = a + bexp, mu = a * bexp / p;
  double R2 = 0, xpa[3];
  for (int k = 0; k < 3; ++k) {
    R2 += (A[k] - B[k]) * (A[k] - B[k]);
    // Component of P - A, with P the centre of the product Gaussian; for x it is -1.7 * 0.6 / 2.5
    // = -0.408.
    xpa[k] = -bexp * (A[k] - B[k]) / p;
  }
  const double Sss = std::pow(M_PI / p, 1.5) * std::exp(-mu * R2);
  EXPECT_NEAR(out[0], Sss, 1e-15);
  // p components in the order z, x, y, each sqrt(3) (r - A)_k
  EXPECT_NEAR(out[1], std::sqrt(3.0) * xpa[2] * Sss, 1e-15);
  EXPECT_NEAR(out[2], std::sqrt(3.0) * xpa[0] * Sss, 1e-15);
  EXPECT_NEAR(out[3], std::sqrt(3.0) * xpa[1] * Sss, 1e-15);
  EXPECT_NEAR(kin[0], mu * (3 - 2 * mu * R2) * Sss, 1e-14);
}

TEST_F(OneElectronKernels, ScreeningThreshold) {
  auto s = build({{0, {1.0}, {1.0}}}, false);
  const double A[3] = {0, 0, 0};
  double out = -1;
  // alpha = beta = 1: mu R^2 = R^2 / 2; the cutoff for 1e-10 is 23.0259
  const double B1[3] = {std::sqrt(46.0), 0, 0}, B2[3] = {std::sqrt(46.2), 0, 0}, far[3] = {0, 0, 10.1};
  // mu R^2 = 23.0 is just inside the cutoff and 23.1 just outside. The positive value left in out
  // by this call shows that the screened call really writes its zero.
  oei_kernel_overlap(&out, &s->block, &s->block, A, B1, 1e-10);
  EXPECT_GT(out, 0.0);
  oei_kernel_overlap(&out, &s->block, &s->block, A, B2, 1e-10);
  EXPECT_EQ(out, 0.0);
  oei_kernel_overlap(&out, &s->block, &s->block, A, B2, 0.0);  // cutoff 50
  EXPECT_GT(out, 0.0);
  // A negative threshold still leaves a finite cutoff.
  oei_kernel_kinetic(A, far, &s->block, &s->block, &out, -1.0);  // mu R^2 = 51
  EXPECT_EQ(out, 0.0);
}

// A rigid rotation of the molecule leaves the eigenvalues of S and T
// unchanged; both matrices are symmetric.
TEST_F(OneElectronKernels, RotationInvarianceAndSymmetry) {
  auto heavy = build({{0, {0.3, 1.5, 9.0}, {0.2, 0.6, 0.3}},
                      {0, {0.3}, {1.0}},
                      {1, {0.35, 1.4, 5.0}, {0.5, 0.4, 0.2}},
                      {2, {0.8, 2.5}, {0.7, 0.3}},
                      {3, {1.1}, {1.0}},
                      {5, {0.9}, {1.0}}});
  auto light = build({{0, {0.2, 1.2}, {0.6, 0.4}}, {1, {0.7}, {1.0}}, {4, {1.0}, {1.0}}});
  const double X[3][3] = {{0.0, 0.1, -0.2}, {1.1, 0.9, 0.7}, {-0.8, 1.3, 0.4}};
  // rotation about an oblique axis
  const double ux = 0.48, uy = -0.6, uz = 0.64, th = 0.73;
  const double c = std::cos(th), s = std::sin(th), t = 1 - c;
  // The matrix is a rotation only because the axis has unit length: 0.2304 + 0.36 + 0.4096 = 1.
  const double Q[3][3] = {{t * ux * ux + c, t * ux * uy - s * uz, t * ux * uz + s * uy},
                          {t * ux * uy + s * uz, t * uy * uy + c, t * uy * uz - s * ux},
                          {t * ux * uz - s * uy, t * uy * uz + s * ux, t * uz * uz + c}};
  std::vector<Atom> mol, rot;
  const AtomBasis* kinds[3] = {&heavy->block, &light->block, &light->block};
  for (int i = 0; i < 3; ++i) {
    Atom a{kinds[i], {X[i][0], X[i][1], X[i][2]}}, r{kinds[i], {}};
    // The added 0.5 also translates the molecule. The basis functions keep the fixed axes while
    // the centres turn, so single matrix elements change and only the spectra can be compared.
    for (int k = 0; k < 3; ++k) r.centre[k] = Q[k][0] * X[i][0] + Q[k][1] * X[i][1] + Q[k][2] * X[i][2] + 0.5;
    mol.push_back(a);
    rot.push_back(r);
  }
  for (bool kinetic : {false, true}) {
    int n;
    const std::vector<double> M = full_matrix(mol, kinetic, &n);
    const std::vector<double> R = full_matrix(rot, kinetic, &n);
    double scale = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        scale = std::max(scale, std::fabs(M[i * n + j]));
        EXPECT_NEAR(M[i * n + j], M[j * n + i], 1e-13 * (1 + std::fabs(M[i * n + j])));
      }
    const std::vector<double> e1 = jacobi_eigenvalues(M, n), e2 = jacobi_eigenvalues(R, n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(e1[i], e2[i], 1e-12 * scale) << kinetic << " " << i;
    if (!kinetic) {
      // An overlap matrix of linearly independent functions is positive definite.
      EXPECT_GT(e1[0], 0.0);
    }
  }
}

}  // namespace
}  // namespace kelvane
