// Symmetric, Hermitian and Jacobi eigensolvers: residuals, orthonormality,
// ordering and sign/phase conventions, agreement between the solvers, and
// the closed cases of the tridiagonal stages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "linalg/eigen.h"
#include "linalg/tests/dense_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace dense_test;

// Largest-magnitude component (the first such) of every row is positive.
void expect_sign_rule(const double* V, int32_t n, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t best = 0;
    for (int32_t j = 1; j < n; ++j)
      if (std::fabs(V[i * n + j]) > std::fabs(V[i * n + best])) best = j;
    EXPECT_GT(V[i * n + best], 0.0) << "vector " << i;
  }
}

// residual: relative to ||A||; ortho: the accepted loss of orthogonality.
// Inverse iteration takes one more step once its residual is below 2e-14 n
// max|T|, which leaves the vectors orthonormal to working precision.
void expect_eigen_system(const std::vector<double>& packed, const std::vector<double>& V,
                         const std::vector<double>& e, int32_t n, double residual = 1e-12,
                         double ortho = 1e-13) {
  std::vector<double> A = unpack(packed, n);
  double norm = std::fmax(max_abs(A) * n, 1e-300);
  EXPECT_LE(eigen_residual(A, V.data(), e.data(), n, n), residual * norm);
  EXPECT_LE(orthonormality_error(V.data(), n, n), ortho);
  for (int32_t i = 1; i < n; ++i) EXPECT_LE(e[i - 1], e[i]);
  expect_sign_rule(V.data(), n, n);
}

using Solver = void (*)(double*, double*, double*, int32_t);

void jacobi(double* A, double* V, double* e, int32_t n) { la_jacobi_eigen(A, V, e, n, 0); }

TEST(EigenSymmetric, HouseholderAndJacobiSolveRandomMatrices) {
  ensure_pool();
  for (Solver solve : {la_eigen_symmetric, jacobi})
    for (int32_t n : {1, 2, 3, 5, 37, 150}) {
      std::vector<double> A = random_symmetric(n, 10 + n), work = A;
      std::vector<double> V(static_cast<size_t>(n) * n), e(n);
      solve(work.data(), V.data(), e.data(), n);
      expect_eigen_system(A, V, e, n);
    }
}

TEST(EigenSymmetric, JacobiAndHouseholderAgree) {
  ensure_pool();
  const int32_t n = 60;
  std::vector<double> A = random_symmetric(n, 77), a1 = A, a2 = A;
  std::vector<double> V1(n * n), V2(n * n), e1(n), e2(n);
  la_eigen_symmetric(a1.data(), V1.data(), e1.data(), n);
  la_jacobi_eigen(a2.data(), V2.data(), e2.data(), n, 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(e1[i], e2[i], 1e-12 * n);
  for (int32_t i = 0; i < n * n; ++i) EXPECT_NEAR(V1[i], V2[i], 1e-9) << i;
}

TEST(EigenSymmetric, DiagonalDegenerateAndSignFlipped) {
  ensure_pool();
  // Diagonal: no reflection, unit vectors permuted, values ascending.
  std::vector<double> D = {3, 0, -1, 0, 0, 2};
  std::vector<double> V(9), e(3);
  la_eigen_symmetric(D.data(), V.data(), e.data(), 3);
  EXPECT_EQ(e, (std::vector<double>{-1, 2, 3}));
  EXPECT_EQ(V, (std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
  // Q diag(1, 1, 2, 3, 3, 3) Q^T: the degenerate pairs stay orthonormal.
  const int32_t n = 6;
  std::vector<double> Q(n * n), w(n), scratch = random_symmetric(n, 5);
  la_jacobi_eigen(scratch.data(), Q.data(), w.data(), n, 0);
  const double values[n] = {1, 1, 2, 3, 3, 3};
  std::vector<double> A(tri(n), 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k < n; ++k) A[tri(i) + j] += Q[k * n + i] * values[k] * Q[k * n + j];
  for (double sign : {1.0, -1.0}) {
    std::vector<double> S(A);
    for (double& x : S) x *= sign;
    std::vector<double> work(S), W(n * n), ev(n);
    la_eigen_symmetric(work.data(), W.data(), ev.data(), n);
    expect_eigen_system(S, W, ev, n);
  }
}

// A rank-deficient matrix: most eigenvalues lie within 1e-12 of zero (a
// projector, a near-singular metric). Their vectors come out orthonormal, as
// do the vectors of a well-separated spectrum, to working precision.
TEST(EigenSymmetric, NearZeroBlockStaysOrthonormal) {
  ensure_pool();
  for (double tiny : {0.0, 1e-13, 1e-9}) {
    const int32_t n = 90;
    std::vector<double> Q(n * n), w(n), scratch = random_symmetric(n, 31);
    la_jacobi_eigen(scratch.data(), Q.data(), w.data(), n, 0);
    std::vector<double> A(tri(n), 0.0);
    for (int32_t k = 0; k < n; ++k) {
      const double value = k < 70 ? tiny * (k + 1) / 70.0 : 1.0 + 0.05 * k;
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j) A[tri(i) + j] += Q[k * n + i] * value * Q[k * n + j];
    }
    std::vector<double> work(A), V(n * n), e(n);
    la_eigen_symmetric(work.data(), V.data(), e.data(), n);
    expect_eigen_system(A, V, e, n, 1e-12, 1e-13);
  }
}

TEST(EigenSymmetric, JacobiClosedCaseAndGivenBasis) {
  ensure_pool();
  std::vector<double> A = {2, 1, 2}, V(4), e(2);
  la_jacobi_eigen(A.data(), V.data(), e.data(), 2, 0);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(e[0], 1.0, 1e-15);
  EXPECT_NEAR(e[1], 3.0, 1e-15);
  EXPECT_NEAR(V[0], h, 1e-15);
  EXPECT_NEAR(V[1], -h, 1e-15);
  EXPECT_NEAR(V[2], h, 1e-15);
  EXPECT_NEAR(V[3], h, 1e-15);
  // Rotating the rows of an orthonormal basis B (n rows of length 7) gives
  // the eigenvectors in B's coordinates: rows of W B.
  const int32_t n = 5, L = 7;
  Random r(3);
  std::vector<double> basis = r.vector(n * L);
  for (int32_t i = 0; i < n; ++i) {  // orthonormalise the rows
    for (int32_t j = 0; j < i; ++j) {
      double s = 0;
      for (int32_t c = 0; c < L; ++c) s += basis[i * L + c] * basis[j * L + c];
      for (int32_t c = 0; c < L; ++c) basis[i * L + c] -= s * basis[j * L + c];
    }
    double s = 0;
    for (int32_t c = 0; c < L; ++c) s += basis[i * L + c] * basis[i * L + c];
    for (int32_t c = 0; c < L; ++c) basis[i * L + c] /= std::sqrt(s);
  }
  std::vector<double> S = random_symmetric(n, 4), s1 = S, s2 = S, W(n * n), ew(n), ev(n);
  std::vector<double> rotated(basis);
  la_jacobi_eigen(s1.data(), W.data(), ew.data(), n, 0);
  la_jacobi_eigen(s2.data(), rotated.data(), ev.data(), n, L);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(ew[i], ev[i], 1e-13);
    // Up to the sign convention, which acts on the longer rows.
    double dot = 0, sign = 0;
    for (int32_t c = 0; c < L; ++c) {
      double expect = 0;
      for (int32_t k = 0; k < n; ++k) expect += W[i * n + k] * basis[k * L + c];
      if (sign == 0 && std::fabs(expect) > 1e-3) sign = expect * rotated[i * L + c] > 0 ? 1 : -1;
      dot = std::fmax(dot, std::fabs(sign * rotated[i * L + c] - expect));
    }
    EXPECT_LT(dot, 1e-12) << i;
  }
}

// ------------------------------------------------------------ Hermitian

// M(k, i) = S_ik and M(i, k) = conj(S_ik) for k <= i.
std::vector<cplx> hermitian_matrix(const std::vector<double>& S, int32_t n) {
  std::vector<cplx> M(n * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      cplx s(S[2 * (tri(i) + k)], S[2 * (tri(i) + k) + 1]);
      M[k * n + i] = s;
      M[i * n + k] = std::conj(s);
    }
  return M;
}

std::vector<double> random_hermitian(int32_t n, uint64_t seed) {
  Random r(seed);
  std::vector<double> S = r.vector(2 * tri(n));
  for (int32_t i = 0; i < n; ++i) {
    S[2 * (tri(i) + i)] += 0.4 * i;
    S[2 * (tri(i) + i) + 1] = 0.0;
  }
  return S;
}

void expect_hermitian_system(const std::vector<double>& S, const std::vector<double>& Z,
                             const std::vector<double>& e, int32_t n) {
  std::vector<cplx> M = hermitian_matrix(S, n);
  double worst = 0, ortho = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t r = 0; r < n; ++r) {
      cplx s = 0;
      for (int32_t c = 0; c < n; ++c) s += M[r * n + c] * cplx(Z[2 * (i * n + c)], Z[2 * (i * n + c) + 1]);
      worst = std::fmax(worst, std::abs(s - e[i] * cplx(Z[2 * (i * n + r)], Z[2 * (i * n + r) + 1])));
    }
    for (int32_t j = 0; j < n; ++j) {
      cplx s = 0;
      for (int32_t c = 0; c < n; ++c)
        s += std::conj(cplx(Z[2 * (i * n + c)], Z[2 * (i * n + c) + 1])) *
             cplx(Z[2 * (j * n + c)], Z[2 * (j * n + c) + 1]);
      ortho = std::fmax(ortho, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  }
  EXPECT_LE(worst, 1e-12 * (1 + n));
  EXPECT_LE(ortho, 1e-12 * n);
  for (int32_t i = 1; i < n; ++i) EXPECT_LE(e[i - 1], e[i]);
}

TEST(EigenHermitian, HouseholderAndJacobiSolveTheStoredMatrix) {
  ensure_pool();
  for (int32_t n : {1, 2, 4, 23}) {
    std::vector<double> S = random_hermitian(n, 50 + n);
    std::vector<double> h1 = S, h2 = S, Z1(2 * n * n), Z2(2 * n * n), e1(n), e2(n);
    la_eigen_hermitian(h1.data(), Z1.data(), e1.data(), n);
    expect_hermitian_system(S, Z1, e1, n);
    testing::internal::CaptureStdout();
    la_jacobi_eigen_hermitian(h2.data(), Z2.data(), e2.data(), n, 0);
    std::string trace = testing::internal::GetCapturedStdout();
    expect_hermitian_system(S, Z2, e2, n);
    EXPECT_EQ(trace.rfind("iter = ", 0), 0u) << trace;
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(e1[i], e2[i], 1e-12 * (1 + n));
  }
  // Storage (a, c, b) of order 2: eigenvectors of [[a, c], [conj(c), b]].
  std::vector<double> S = {1.0, 0.0, 0.3, 0.8, -0.5, 0.0};
  std::vector<double> h = S, Z(8), e(2);
  la_eigen_hermitian(h.data(), Z.data(), e.data(), 2);
  expect_hermitian_system(S, Z, e, 2);
}

TEST(EigenHermitian, JacobiTracePrintsEveryIteration) {
  ensure_pool();
  std::vector<double> S = {1.0, 0.0, 0.3, 0.8, -0.5, 0.0};
  std::vector<double> Z(8), e(2);
  testing::internal::CaptureStdout();
  la_jacobi_eigen_hermitian(S.data(), Z.data(), e.data(), 2, 0);
  std::string trace = testing::internal::GetCapturedStdout();
  // One rotation, then the converged state.
  EXPECT_EQ(trace, "iter =  0, aaij =   0.60415229867973\niter =  1, aaij =   0.00000000000000\n");
}

// ------------------------------------------------------------ ordering

TEST(EigenOrdering, ModesOfTheSort) {
  // Mode 5: ascending, signs kept.
  std::vector<double> V = {-1, 0, 0, -1}, e = {2, 1};
  la_sort_eigenpairs(V.data(), e.data(), 2, 2, 5);
  EXPECT_EQ(e, (std::vector<double>{1, 2}));
  EXPECT_EQ(V, (std::vector<double>{0, -1, -1, 0}));
  // Mode 0 on a permutation matrix restores the identity order.
  std::vector<double> P = {0, 0, 1, 1, 0, 0, 0, -1, 0}, f = {7, 8, 9};
  la_sort_eigenpairs(P.data(), f.data(), 3, 3, 0);
  EXPECT_EQ(P, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(f, (std::vector<double>{8, 9, 7}));
  // Descending and descending magnitude; the first largest on ties.
  std::vector<double> W = {1, 2, 3, 4, 5, 6}, g = {-3, 1, 2};
  la_sort_eigenpairs(W.data(), g.data(), 2, 3, -1);
  EXPECT_EQ(g, (std::vector<double>{2, 1, -3}));
  EXPECT_EQ(W, (std::vector<double>{5, 6, 3, 4, 1, 2}));
  la_sort_eigenpairs(W.data(), g.data(), 2, 3, -2);
  EXPECT_EQ(g, (std::vector<double>{-3, 2, 1}));
}

TEST(EigenOrdering, ComplexPhaseMakesTheLargestComponentPositive) {
  std::vector<double> Z = {0.1, 0.2, 0.0, -0.9, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::vector<double> e = {5, 4};
  la_sort_eigenpairs_complex(Z.data(), e.data(), 3, 2, 1);
  EXPECT_EQ(e, (std::vector<double>{4, 5}));
  // The zero vector keeps its (zero) components; the other row moved to 1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Z[i], 0.0);
  EXPECT_NEAR(Z[6 + 2], 0.9, 1e-15);
  EXPECT_NEAR(Z[6 + 3], 0.0, 1e-15);
  EXPECT_NEAR(std::hypot(Z[6], Z[7]), std::hypot(0.1, 0.2), 1e-15);
}

// ------------------------------------------------------------ other solvers

TEST(EigenRotations, SimultaneousPairRotationsConverge) {
  ensure_pool();
  const int32_t n = 8;
  std::vector<double> A = random_symmetric(n, 21), work = A;
  std::vector<double> V(n * n), e(n), W(n * n), w(n);
  testing::internal::CaptureStdout();
  la_eigen_by_rotations(A.data(), V.data(), e.data(), n);
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_EQ(trace.rfind(" it= 0: f=", 0), 0u) << trace;
  la_eigen_symmetric(work.data(), W.data(), w.data(), n);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(e[i], w[i], 1e-12);
  // Pairs stop rotating once |g| <= 2^-26 (|a| + |b|): vectors to ~1e-8.
  expect_eigen_system(A, V, e, n, 1e-8, 1e-12);
}

TEST(EigenRotations, TwoSidedSymmetrisation) {
  const double c = std::cos(0.3), s = std::sin(0.3);
  std::vector<double> A = {c, -s, s, c}, B = {1, 0, 0, 1};
  la_jacobi_two_sided(A.data(), B.data(), 2, 2);
  EXPECT_NEAR(A[0], 1, 1e-15);
  EXPECT_NEAR(A[1], 0, 1e-15);
  EXPECT_NEAR(A[2], 0, 1e-15);
  EXPECT_NEAR(A[3], 1, 1e-15);
  EXPECT_NEAR(B[0], c, 1e-15);
  EXPECT_NEAR(B[1], s, 1e-15);
  EXPECT_NEAR(B[2], -s, 1e-15);
  EXPECT_NEAR(B[3], c, 1e-15);
  // A nearly symmetric matrix: symmetric at the end, B A_entry = A_exit.
  const int32_t n = 5;
  Random r(9);
  std::vector<double> M = r.vector(n * n), T(n * n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    M[i * n + i] += 3.0;
    for (int32_t j = 0; j < i; ++j) M[i * n + j] = M[j * n + i] + 0.01 * M[i * n + j];
  }
  std::vector<double> M0 = M;
  for (int32_t i = 0; i < n; ++i) T[i * n + i] = 1;
  la_jacobi_two_sided(M.data(), T.data(), n, n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      EXPECT_NEAR(M[i * n + j], M[j * n + i], 1e-10);  // linear rate, 16 sweeps
      double s2 = 0;
      for (int32_t k = 0; k < n; ++k) s2 += T[i * n + k] * M0[k * n + j];
      EXPECT_NEAR(s2, M[i * n + j], 1e-12);
    }
  // A zero block has nothing to symmetrise and stays finite.
  std::vector<double> Z(4, 0.0), I = {1, 0, 0, 1};
  la_jacobi_two_sided(Z.data(), I.data(), 2, 2);
  EXPECT_EQ(I, (std::vector<double>{1, 0, 0, 1}));
}

// ------------------------------------------------------------ tridiagonal stages

TEST(EigenTridiagonal, SplittingAndZeroPivot) {
  ensure_pool();
  for (double coupling : {1e-13, 1e-11}) {
    const double d[2] = {1, 1}, e[2] = {0, coupling};
    double w[2], V[4];
    la_tridiagonal_eigen(d, e, w, V, 2);
    if (coupling < 2e-12) {  // split: two 1 x 1 blocks, unit vectors
      EXPECT_EQ(w[0], 1.0);
      EXPECT_EQ(w[1], 1.0);
      EXPECT_EQ(V[0], 1.0);
      EXPECT_EQ(V[3], 1.0);
    } else {  // one block: the mixed vectors (gap 2e-11, so to about 1e-4)
      EXPECT_NEAR(std::fabs(V[0]), std::sqrt(0.5), 1e-4);
      EXPECT_NEAR(std::fabs(V[1]), std::sqrt(0.5), 1e-4);
    }
  }
  // d[0] + shift = 0: the reciprocal pivot is taken as 1e25.
  const double d[2] = {1, 3}, e[2] = {0, 0};
  double x[2] = {2, 6};
  la_tridiagonal_solve(d, e, x, -1.0, 2, 1);
  EXPECT_EQ(x[0], 2e25);
  EXPECT_EQ(x[1], 3.0);
  // A tridiagonal solve and its residual.
  const double dd[4] = {4, 5, 6, 7}, ee[4] = {0, 1, -1, 0.5};
  double b[4] = {1, 2, 3, 4}, y[4] = {0, 0, 0, 0};
  la_tridiagonal_solve(dd, ee, b, 0.5, 4, 1);
  la_tridiagonal_multiply_add(dd, ee, b, y, 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i] + 0.5 * b[i], i + 1.0, 1e-14);
}


// All eigenvalues at once equal the one-index bisection bit for bit: random
// couplings, exact zero pivots (zero diagonal, midpoints landing on zero),
// tight clusters, and sizes that leave one to three indices past the lanes
// (37: four groups of eight, one of four and one left).
// Inverse iteration with two vectors' orthogonalisations side by side
// gives the vectors of the one-vector-at-a-time reference bit for bit:
// clusters of one to all eigenvalues (a large first diagonal element makes
// the rest one cluster), lengths of every residue mod 4, rows at a stride
// longer than the vectors.
TEST(EigenTridiagonal, PipelinedInverseIterationEqualsTheReferenceBitForBit) {
  ensure_pool();
  Random r(17);
  for (const int32_t n : {2, 3, 5, 8, 13, 40, 131})
    for (const int32_t kind : {0, 1}) {
      std::vector<double> d(n), e(n, 0.0), w(n);
      for (int32_t i = 0; i < n; ++i) {
        d[i] = kind == 0 ? r.next() : 1e-3 * r.next();
        if (i > 0) e[i] = kind == 0 ? r.next() : 1e-3 * r.next();
      }
      if (kind == 1) d[0] = 50.0;
      la_tridiagonal_eigenvalues(d.data(), e.data(), n, w.data());
      for (const int32_t m : {1, n / 2 + 1, n}) {
        const int32_t stride = n + 3;
        std::vector<double> A(static_cast<size_t>(m) * stride, 7.0), B = A;
        la_tridiagonal_eigenvectors(d.data(), e.data(), w.data(), A.data(), n, m, stride);
        la_tridiagonal_eigenvectors_reference(d.data(), e.data(), w.data(), B.data(), n, m, stride);
        for (size_t k = 0; k < A.size(); ++k)
          ASSERT_EQ(A[k], B[k]) << "n " << n << " kind " << kind << " m " << m << " element " << k;
      }
    }
}

TEST(EigenTridiagonal, AllEigenvaluesEqualTheOneIndexBisection) {
  ensure_pool();
  Random r(5);
  struct Case {
    const char* name;
    int32_t n;
    int32_t kind;  // 0 random, 1 zero diagonal, 2 Wilkinson (close pairs), 3 constant,
                   // 4 three diagonal values repeated, weak couplings (close triples)
  };
  const Case cases[] = {{"random", 37, 0},     {"random-8", 8, 0},   {"zero-diagonal", 22, 1},
                        {"wilkinson", 21, 2},  {"constant", 11, 3},  {"random-400", 400, 0},
                        {"two", 2, 0},         {"repeated", 45, 4}};
  for (const Case& c : cases) {
    std::vector<double> d(c.n), e(c.n, 0.0), w(c.n);
    for (int32_t i = 0; i < c.n; ++i) {
      if (c.kind == 0) d[i] = r.next();
      if (c.kind == 2) d[i] = std::abs(i - (c.n - 1) / 2);
      if (c.kind == 3) d[i] = 2.0;
      if (c.kind == 4) d[i] = static_cast<double>(i % 3);
      if (i > 0) e[i] = c.kind == 0 ? r.next() : c.kind == 4 ? (i % 5 == 0 ? 0.0 : 1e-9) : 1.0;
    }
    la_tridiagonal_eigenvalues(d.data(), e.data(), c.n, w.data());
    for (int32_t k = 0; k < c.n; ++k)
      ASSERT_EQ(w[k], la_tridiagonal_eigenvalue(d.data(), e.data(), c.n, k)) << c.name << " " << k;
  }
}

}  // namespace
}  // namespace kelvane
