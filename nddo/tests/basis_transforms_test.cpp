// Orbital and matrix transformations of the NDDO1 engine: unit-matrix cases,
// orthonormality, in-place use and the derivative with respect to C.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "nddo/orthonormal_basis.h"
#include "nddo/tests/angular_test_util.h"

namespace kelvane {
namespace {

using angular_test::ensure_pool;
using angular_test::max_diff;

// The lower triangle is stored by rows, (i, j) with j <= i at i (i + 1) / 2 + j. Off-diagonal
// elements stay within 0.2 in size, so a diagonal of 1 gives a metric not far from the unit
// matrix.
std::vector<double> random_packed(int32_t n, std::mt19937& rng, double diagonal) {
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  std::vector<double> A(static_cast<size_t>(n) * (n + 1) / 2);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[i * (i + 1) / 2 + j] = i == j ? diagonal + u(rng) : u(rng);
  return A;
}

// No symmetry is imposed, so a mix-up of rows and columns in the tested code shows.
std::vector<double> random_dense(int32_t n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> A(static_cast<size_t>(n) * n);
  for (double& x : A) x = u(rng);
  return A;
}

// Either order of the indices reads the one stored element: (1, 3) and (3, 1) both give 3 * 4 / 2
// + 1 = 7.
double at_basis_transforms(const std::vector<double>& P, int32_t i, int32_t j) {
  return i >= j ? P[i * (i + 1) / 2 + j] : P[j * (j + 1) / 2 + i];
}

TEST(NddoBasisTransforms, SymmetricBasisOrbitals) {
  ensure_pool();
  std::mt19937 rng(41);
  const int32_t no = 4, nv = 3, n = 7;
  std::vector<double> I(n * (n + 1) / 2, 0.0);
  for (int32_t i = 0; i < n; ++i) I[i * (i + 1) / 2 + i] = 1.0;
  const std::vector<double> in = random_dense(n, rng);
  std::vector<double> out(n * n);
  // With unit overlap there is nothing to orthogonalise, so the orbitals must come back unchanged.
  nddo_orbitals_to_symmetric_basis(out.data(), in.data(), I.data(), no, nv);
  EXPECT_LT(max_diff(out, in), 1e-14);
  // Orbitals orthonormal in the metric S become orthonormal rows: take
  // C S C^T = 1 from the two-block basis.
  const std::vector<double> S = random_packed(n, rng, 1.0);
  std::vector<double> C(n * n);
  nddo_orthonormal_basis(C.data(), S.data(), no, nv);
  std::vector<double> same = C;
  nddo_orbitals_to_symmetric_basis(out.data(), C.data(), S.data(), no, nv);
  // Input and output are one array here. The exact comparison shows that no input is overwritten
  // while it is still needed.
  nddo_orbitals_to_symmetric_basis(same.data(), same.data(), S.data(), no, nv);  // in place
  EXPECT_EQ(max_diff(out, same), 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      double s = 0.0;
      // Orbitals are the rows of the result, so plain dot products of rows, without S, must give
      // the unit matrix.
      for (int32_t k = 0; k < n; ++k) s += out[i * n + k] * out[j * n + k];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }
}

TEST(NddoBasisTransforms, CoreGuessDensityAndGradientTerms) {
  ensure_pool();
  std::mt19937 rng(42);
  const int32_t n = 6;
  std::vector<double> I(n * (n + 1) / 2, 0.0), Id(n * n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    I[i * (i + 1) / 2 + i] = 1.0;
    Id[i * n + i] = 1.0;
  }
  // The occupations include 2, fractions and 0. With unit S and C the density has the diagonal 1,
  // 0.25, 0.25, 0.25, 0, 0 and nothing elsewhere.
  const std::vector<double> H = random_packed(n, rng, -1.0), occ = {2.0, 0.5, 0.5, 0.5, 0.0, 0.0};
  std::vector<double> Hp(H.size()), P0(H.size());
  nddo_transform_core_and_guess_density(Hp.data(), P0.data(), I.data(), H.data(), occ.data(), Id.data(), n);
  EXPECT_LT(max_diff(Hp, H), 1e-15);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) EXPECT_EQ(at_basis_transforms(P0, i, j), i == j ? 0.5 * occ[i] : 0.0);
  // General C and S against index loops.
  const std::vector<double> S = random_packed(n, rng, 1.0), C = random_dense(n, rng);
  nddo_transform_core_and_guess_density(Hp.data(), P0.data(), S.data(), H.data(), occ.data(), C.data(), n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // The references are h = C H C^T and p = C S (occ / 2) S C^T. The occupations stand between
      // the two S, so they belong to the original functions, not to the rows of C.
      double h = 0.0, p = 0.0;
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b) {
          h += C[i * n + a] * at_basis_transforms(H, a, b) * C[j * n + b];
          double sos = 0.0;
          for (int32_t k = 0; k < n; ++k) sos += at_basis_transforms(S, a, k) * occ[k] * at_basis_transforms(S, k, b);
          p += 0.5 * C[i * n + a] * sos * C[j * n + b];
        }
      EXPECT_NEAR(at_basis_transforms(Hp, i, j), h, 1e-13);
      EXPECT_NEAR(at_basis_transforms(P0, i, j), p, 1e-13);
    }
  // Gradient terms: Pao = C^T P C; with A = 0, G is the derivative of
  // tr(P C H C^T) with respect to C; with A, B it gains 2 B A C S; Pao may be P.
  const std::vector<double> P = random_packed(n, rng, 0.5), A = random_packed(n, rng, 0.3),
                            B = random_packed(n, rng, 0.2);
  // Zero for both A and B removes their term, so that G can be tested on its own before the second
  // call adds it.
  const std::vector<double> zero(P.size(), 0.0);
  std::vector<double> Pao(P.size()), G(n * n), G2(n * n);
  nddo_basis_gradient_terms(Pao.data(), S.data(), H.data(), G.data(), C.data(), P.data(), zero.data(), zero.data(),
                            n);
  // The energy is quadratic in c, so a central difference has no truncation error and just
  // rounding remains, far below the 1e-8 allowed.
  auto energy = [&](const std::vector<double>& c) {
    double e = 0.0;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t a = 0; a < n; ++a)
          for (int32_t b = 0; b < n; ++b) e += at_basis_transforms(P, i, j) * c[j * n + a] * at_basis_transforms(H, a, b) * c[i * n + b];
    return e;
  };
  // With n = 6 a step of 5 visits (0,0), (0,5), (1,4), (2,3), (3,2), (4,1), (5,0) and (5,5), which
  // touches each row and column without differencing all 36 elements.
  for (int32_t k = 0; k < n * n; k += 5) {
    std::vector<double> p = C, m = C;
    p[k] += 1e-5;
    m[k] -= 1e-5;
    EXPECT_NEAR((energy(p) - energy(m)) / 2e-5, G[k], 1e-8);
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // The sum runs over the rows of C, the reverse of the transformation of H above: P lives on
      // the orbitals and Pao on the functions.
      double s = 0.0;
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b) s += C[a * n + i] * at_basis_transforms(P, a, b) * C[b * n + j];
      EXPECT_NEAR(at_basis_transforms(Pao, i, j), s, 1e-13);
    }
  std::vector<double> inplace = P;
  // P is input and output at once. G2 also depends on P, so the comparison below would fail if P
  // were replaced before the gradient had used it.
  nddo_basis_gradient_terms(inplace.data(), S.data(), H.data(), G2.data(), C.data(), inplace.data(), B.data(),
                            A.data(), n);
  EXPECT_EQ(max_diff(inplace, Pao), 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      // The product is taken in the order B, A, C, S. The matrices do not commute, so passing A
      // and B in the wrong order would show.
      double extra = 0.0;
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b)
          for (int32_t c = 0; c < n; ++c) extra += at_basis_transforms(B, i, a) * at_basis_transforms(A, a, b) * C[b * n + c] * at_basis_transforms(S, c, j);
      EXPECT_NEAR(G2[i * n + j], G[i * n + j] + 2.0 * extra, 1e-12);
    }
}

}  // namespace
}  // namespace kelvane
