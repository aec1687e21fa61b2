// The eigensolver with the blocked back-transformation against the
// Householder-bisection solver: the same eigenvalues bit for bit, the same
// vectors element by element, orthonormal vectors for degenerate spectra,
// and sizes on both sides of the reflector block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/eigen_blocked.h"
#include "linalg/matrix.h"
#include "linalg/tests/dense_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace dense_test;

// Q diag(values) Q^T, packed, with Q the eigenvectors of a random matrix.
std::vector<double> with_spectrum(const std::vector<double>& values, uint64_t seed) {
  const int32_t n = static_cast<int32_t>(values.size());
  std::vector<double> Q(static_cast<size_t>(n) * n), w(n), scratch = random_symmetric(n, seed);
  la_eigen_symmetric(scratch.data(), Q.data(), w.data(), n);
  std::vector<double> A(tri(n), 0.0);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) A[tri(i) + j] += Q[k * n + i] * values[k] * Q[k * n + j];
  return A;
}

void expect_solution(const std::vector<double>& packed, const std::vector<double>& V, const std::vector<double>& e,
                     int32_t n) {
  std::vector<double> A = unpack(packed, n);
  const double norm = std::fmax(max_abs(A) * n, 1e-300);
  EXPECT_LE(eigen_residual(A, V.data(), e.data(), n, n), 1e-13 * norm) << n;
  EXPECT_LE(orthonormality_error(V.data(), n, n), 1e-13) << n;
  for (int32_t i = 1; i < n; ++i) EXPECT_LE(e[i - 1], e[i]);
  for (int32_t i = 0; i < n; ++i) {
    int32_t best = 0;
    for (int32_t j = 1; j < n; ++j)
      if (std::fabs(V[i * n + j]) > std::fabs(V[i * n + best])) best = j;
    EXPECT_GT(V[i * n + best], 0.0) << "vector " << i;
  }
}

// Random matrices: eigenvalues and vectors as the reference solver gives them.
TEST(EigenBlocked, AgreesWithTheReferenceSolver) {
  ensure_pool();
  for (int32_t n : {1, 2, 3, 5, 37, 49, 50, 51, 97, 150, 400}) {
    std::vector<double> A = random_symmetric(n, 40 + n), a1 = A, a2 = A;
    std::vector<double> V1(static_cast<size_t>(n) * n), V2(V1.size()), e1(n), e2(n);
    la_eigen_symmetric(a1.data(), V1.data(), e1.data(), n);
    la_eigen_symmetric_blocked(a2.data(), V2.data(), e2.data(), n);
    expect_solution(A, V2, e2, n);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(e1[i], e2[i]) << n << " value " << i;
    double worst = 0.0;
    for (size_t i = 0; i < V1.size(); ++i) worst = std::fmax(worst, std::fabs(V1[i] - V2[i]));
    EXPECT_LE(worst, 1e-9) << n;
  }
}

// Degenerate and clustered spectra (spin and spatial multiplets of a CI
// matrix), a diagonal matrix (no reflections) and a split tridiagonal form.
TEST(EigenBlocked, DegenerateDiagonalAndSplitMatrices) {
  ensure_pool();
  std::vector<double> D = {3, 0, -1, 0, 0, 2};
  std::vector<double> V(9), e(3);
  la_eigen_symmetric_blocked(D.data(), V.data(), e.data(), 3);
  EXPECT_EQ(e, (std::vector<double>{-1, 2, 3}));
  EXPECT_EQ(V, (std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
  const std::vector<std::vector<double>> spectra = {
      {1, 1, 2, 3, 3, 3},
      {-5, -5, -5, -5, 0, 0, 1e-12, 2e-12, 7, 7, 7, 7, 7, 7, 7, 7},
      std::vector<double>(60, 2.5),
  };
  for (size_t c = 0; c < spectra.size(); ++c) {
    for (double sign : {1.0, -1.0}) {
      std::vector<double> values = spectra[c];
      for (double& x : values) x *= sign;
      const int32_t n = static_cast<int32_t>(values.size());
      std::vector<double> A = with_spectrum(values, 3 + c), work = A, W(static_cast<size_t>(n) * n), ev(n);
      la_eigen_symmetric_blocked(work.data(), W.data(), ev.data(), n);
      expect_solution(A, W, ev, n);
    }
  }
  // Block diagonal: two random blocks without coupling.
  const int32_t n = 70;
  std::vector<double> A = random_symmetric(n, 9);
  for (int32_t i = 30; i < n; ++i)
    for (int32_t j = 0; j < 30; ++j) A[tri(i) + j] = 0.0;
  std::vector<double> work = A, W(static_cast<size_t>(n) * n), ev(n);
  la_eigen_symmetric_blocked(work.data(), W.data(), ev.data(), n);
  expect_solution(A, W, ev, n);
}

// The blocked back-transformation applies the reflectors as the one-vector
// loop does, for fewer and for more vectors than rows, one block of
// reflectors and several.
TEST(EigenBlocked, BackTransformMatchesTheVectorLoop) {
  ensure_pool();
  for (int32_t n : {3, 4, 48, 49, 50, 131, 400}) {
    std::vector<double> A = random_symmetric(n, 70 + n), d(n), t(n);
    la_tridiagonalize(A.data(), d.data(), t.data(), n);
    for (int32_t count : {1, 7, n, 300}) {  // 300: two groups of vectors
      // Any numbers: a random packed matrix of at least count x n elements.
      std::vector<double> X = random_symmetric(static_cast<int32_t>(std::sqrt(2.0 * count * n)) + 1, 5);
      X.resize(static_cast<size_t>(count) * n);
      std::vector<double> Y = X;
      la_back_transform(A.data(), X.data(), n, count, 1);
      la_back_transform_blocked(A.data(), Y.data(), n, count);
      for (size_t i = 0; i < X.size(); ++i) EXPECT_NEAR(X[i], Y[i], 1e-13 * n) << n << " " << count << " " << i;
    }
  }
}

// In the default arithmetic the blocked back-transformation and the solver
// that takes it for large orders give the same bits by every form of the
// multiply (the plain one and the processor's).
TEST(EigenBlocked, EveryFormOfTheMultiplyGivesTheSameVectors) {
  ensure_pool();
  const int32_t n = 400;
  const std::vector<double> A = random_symmetric(n, 77);
  std::vector<double> R = A, d(n), t(n);
  la_tridiagonalize(R.data(), d.data(), t.data(), n);
  const std::vector<double> X = random_symmetric(static_cast<int32_t>(std::sqrt(2.0 * 300 * n)) + 1, 6);
  std::vector<double> first, first_vectors;
  for (int32_t form : {1, 0}) {
    ASSERT_TRUE(la_multiply_fma_select_form(form));
    std::vector<double> Y(X.begin(), X.begin() + 300 * n);
    la_back_transform_blocked(R.data(), Y.data(), n, 300);
    std::vector<double> S = A, V(static_cast<size_t>(n) * n), e(n);
    la_eigen_symmetric(S.data(), V.data(), e.data(), n);
    la_multiply_fma_select_form(0);
    if (first.empty()) {
      first = Y;
      first_vectors = V;
      continue;
    }
    EXPECT_EQ(std::memcmp(Y.data(), first.data(), Y.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(V.data(), first_vectors.data(), V.size() * sizeof(double)), 0);
  }
}

}  // namespace
}  // namespace kelvane
