// The orthonormal two-block basis: its defining properties, closed forms at
// S = 1, the forward and reverse derivatives against each other and against
// central differences, the stops and the embedding of guess orbitals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;
using Vec = std::vector<double>;

void ensure_pool_orthonormal_basis() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

int64_t tri_orthonormal_basis(int64_t i) { return i * (i + 1) / 2; }
double at_orthonormal_basis(const Vec& S, int32_t i, int32_t j) { return i >= j ? S[tri_orthonormal_basis(i) + j] : S[tri_orthonormal_basis(j) + i]; }

// A positive-definite overlap-like matrix: unit diagonal, random couplings.
Vec random_overlap(int32_t n, uint32_t seed, double strength = 0.35) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec B(static_cast<size_t>(n) * (n + 2));
  for (double& b : B) b = u(rng);
  Vec S(tri_orthonormal_basis(n));
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      for (int32_t k = 0; k < n + 2; ++k) s += B[i * (n + 2) + k] * B[j * (n + 2) + k];
      S[tri_orthonormal_basis(i) + j] = strength * s / (n + 2) + (i == j ? 1.0 + 0.3 * i : 0.0);
    }
  return S;
}

Vec random_dense_orthonormal_basis(int32_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec Z(static_cast<size_t>(n) * n);
  for (double& z : Z) z = u(rng);
  return Z;
}

Vec basis_orthonormal_basis(const Vec& S, int32_t no, int32_t nv) {
  Vec C(static_cast<size_t>(no + nv) * (no + nv));
  nddo_orthonormal_basis(C.data(), S.data(), no, nv);
  return C;
}

TEST(NddoOrthonormalBasis, DefiningProperties) {
  ensure_pool_orthonormal_basis();
  struct Shape {
    int32_t no, nv;
  } shapes[] = {{4, 3}, {9, 4}, {1, 1}, {5, 0}, {0, 4}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.no << " " << sh.nv);
    const int32_t N = sh.no + sh.nv;
    const Vec S = random_overlap(N, 11 + N);
    const Vec C = basis_orthonormal_basis(S, sh.no, sh.nv);
    double worst = 0.0;
    for (int32_t r = 0; r < N; ++r)
      for (int32_t t = 0; t < N; ++t) {
        double sum = 0.0;
        for (int32_t i = 0; i < N; ++i)
          for (int32_t j = 0; j < N; ++j) sum += C[r * N + i] * at_orthonormal_basis(S, i, j) * C[t * N + j];
        worst = std::fmax(worst, std::fabs(sum - (r == t ? 1.0 : 0.0)));
      }
    EXPECT_LT(worst, 1e-12);
    for (int32_t r = 0; r < sh.no; ++r) {
      for (int32_t c = sh.no; c < N; ++c) EXPECT_EQ(C[r * N + c], 0.0);
      for (int32_t c = 0; c < r; ++c) EXPECT_NEAR(C[r * N + c], C[c * N + r], 1e-14);
    }
    // The v rows are orthogonal to every o function: (C S)_{v, o} = 0.
    for (int32_t r = sh.no; r < N; ++r)
      for (int32_t j = 0; j < sh.no; ++j) {
        double sum = 0.0;
        for (int32_t i = 0; i < N; ++i) sum += C[r * N + i] * at_orthonormal_basis(S, i, j);
        EXPECT_NEAR(sum, 0.0, 1e-13);
      }
  }
}

TEST(NddoOrthonormalBasis, UnitOverlapAndDiagonalBlocks) {
  ensure_pool_orthonormal_basis();
  const int32_t no = 3, nv = 2, N = 5;
  Vec S(tri_orthonormal_basis(N), 0.0);
  for (int32_t i = 0; i < N; ++i) S[tri_orthonormal_basis(i) + i] = 1.0;
  const Vec C = basis_orthonormal_basis(S, no, nv);
  for (int32_t r = 0; r < N; ++r)
    for (int32_t c = 0; c < N; ++c) EXPECT_NEAR(C[r * N + c], r == c ? 1.0 : 0.0, 1e-15);
  // S_vo = 0 and S_vv diagonal: X = D; a rescaled v function changes only its column.
  S[tri_orthonormal_basis(3) + 3] = 4.0;
  S[tri_orthonormal_basis(4) + 4] = 0.25;
  const Vec C2 = basis_orthonormal_basis(S, no, nv);
  EXPECT_NEAR(C2[3 * N + 3], 0.5, 1e-15);
  EXPECT_NEAR(C2[4 * N + 4], 2.0, 1e-15);
  double A[1] = {4.0}, d[1];
  nddo_normalise_packed_matrix(A, d, 1);
  EXPECT_EQ(d[0], 0.5);
  EXPECT_EQ(A[0], 1.0);
}

TEST(NddoOrthonormalBasis, DerivativeClosedFormsAtUnitOverlap) {
  ensure_pool_orthonormal_basis();
  const int32_t no = 3, nv = 2, N = 5;
  Vec S(tri_orthonormal_basis(N), 0.0);
  for (int32_t i = 0; i < N; ++i) S[tri_orthonormal_basis(i) + i] = 1.0;
  const Vec dS = random_overlap(N, 5, 1.0);
  Vec C(N * N), dC(N * N);
  nddo_orthonormal_basis_derivative(C.data(), dC.data(), S.data(), dS.data(), no, nv);
  for (int32_t r = 0; r < N; ++r)
    for (int32_t c = 0; c < N; ++c) {
      double expect = 0.0;
      if (r < no && c < no) expect = -0.5 * at_orthonormal_basis(dS, r, c);
      if (r >= no && c < no) expect = -at_orthonormal_basis(dS, r, c);
      if (r >= no && c >= no) expect = -0.5 * at_orthonormal_basis(dS, r, c);
      EXPECT_NEAR(dC[r * N + c], expect, 1e-14) << r << " " << c;
    }
  // nv = 0: W = -1/4 (Z + Z^T).
  const Vec Z = random_dense_orthonormal_basis(N, 9);
  Vec W(tri_orthonormal_basis(N));
  nddo_orthonormal_basis_gradient(W.data(), S.data(), Z.data(), N, 0);
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j <= i; ++j) EXPECT_NEAR(W[tri_orthonormal_basis(i) + j], -0.25 * (Z[i * N + j] + Z[j * N + i]), 1e-14);
}

TEST(NddoOrthonormalBasis, ReverseModePairsWithForwardMode) {
  ensure_pool_orthonormal_basis();
  struct Shape {
    int32_t no, nv;
  } shapes[] = {{4, 3}, {6, 5}, {3, 0}, {0, 3}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.no << " " << sh.nv);
    const int32_t N = sh.no + sh.nv;
    const Vec S = random_overlap(N, 21 + N);
    const Vec dS = random_overlap(N, 31 + N, 1.0);
    Vec Z = random_dense_orthonormal_basis(N, 41 + N);
    Vec C(N * N), dC(N * N), W(tri_orthonormal_basis(N));
    nddo_orthonormal_basis_derivative(C.data(), dC.data(), S.data(), dS.data(), sh.no, sh.nv);
    EXPECT_EQ(C, basis_orthonormal_basis(S, sh.no, sh.nv));
    nddo_orthonormal_basis_gradient(W.data(), S.data(), Z.data(), sh.no, sh.nv);
    double lhs = 0.0, rhs = 0.0;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) {
        lhs += at_orthonormal_basis(W, i, j) * at_orthonormal_basis(dS, i, j);
        rhs += Z[i * N + j] * dC[i * N + j];
      }
    EXPECT_NEAR(lhs, rhs, 1e-12 * (1.0 + std::fabs(rhs)));
    // The o-v block of the weight does not enter.
    for (int32_t i = 0; i < sh.no; ++i)
      for (int32_t j = sh.no; j < N; ++j) Z[i * N + j] += 7.0;
    Vec W2(tri_orthonormal_basis(N));
    nddo_orthonormal_basis_gradient(W2.data(), S.data(), Z.data(), sh.no, sh.nv);
    EXPECT_EQ(W, W2);
  }
}

double printed_max(const std::string& out, const char* key) {
  double worst = 0.0;
  for (size_t at_orthonormal_basis = out.find(key); at_orthonormal_basis != std::string::npos; at_orthonormal_basis = out.find(key, at_orthonormal_basis + 1))
    worst = std::fmax(worst, std::fabs(std::strtod(out.c_str() + at_orthonormal_basis + std::strlen(key), nullptr)));
  return worst;
}

TEST(NddoOrthonormalBasis, FiniteDifferenceChecks) {
  ensure_pool_orthonormal_basis();
  const int32_t no = 6, nv = 5, N = no + nv;
  Vec S = random_overlap(N, 3);
  const Vec S0 = S;
  const std::string all = printed([&] { nddo_check_orthonormal_basis_derivative_all(S.data(), no, nv); });
  size_t checks = 0;
  for (size_t at_orthonormal_basis = all.find("Cx:\n"); at_orthonormal_basis != std::string::npos; at_orthonormal_basis = all.find("Cx:\n", at_orthonormal_basis + 1)) ++checks;
  EXPECT_EQ(checks, static_cast<size_t>(tri_orthonormal_basis(N)));
  EXPECT_LT(printed_max(all, "max="), 1e-8);
  const Vec Z = random_dense_orthonormal_basis(N, 4);
  const std::string grad = printed([&] { nddo_check_orthonormal_basis_gradient(S.data(), Z.data(), no, nv); });
  EXPECT_EQ(grad.rfind("C:\n", 0), 0u);
  EXPECT_NE(grad.find("W(num):\n"), std::string::npos);
  EXPECT_LT(printed_max(grad, "W(diff): max="), 1e-8) << grad;
  EXPECT_EQ(S, S0);  // restored element by element
}

TEST(NddoOrthonormalBasis, DependentFunctionsStop) {
  ensure_pool_orthonormal_basis();
  // Two identical o functions.
  Vec S = {1.0, 1.0, 1.0, 0.2, 0.2, 1.0};
  std::string out = fatal_output([&] { basis_orthonormal_basis(S, 2, 1); });
  EXPECT_NE(out.find("the o functions are linearly dependent"), std::string::npos) << out;
  // A v function equal to the o function.
  S = {1.0, 0.3, 1.0, 0.3, 1.0, 1.0};
  out = fatal_output([&] { basis_orthonormal_basis(S, 2, 1); });
  EXPECT_NE(out.find("v function 1 lies in the space of the o functions"), std::string::npos) << out;
}

TEST(NddoGuessOrbitals, WaterEmbedding) {
  ensure_pool_orthonormal_basis();
  NddoSpecies o{}, h{};
  o.Lo = 1;
  h.Lo = 1;
  const NddoSpecies* atoms[3] = {&o, &h, &h};
  const int32_t z[3] = {8, 1, 1};
  const int32_t M = 6, No = 12;
  Vec G(M * M);
  for (int32_t i = 0; i < M * M; ++i) G[i] = 1.0 + i;
  Vec C(No * No, -9.0);
  nddo_embed_guess_orbitals(C.data(), G.data(), atoms, z, 3);
  const int32_t guess_columns[6] = {0, 1, 2, 3, 4, 8};
  for (int32_t i = 0; i < M; ++i) {
    double row_sum = 0.0;
    for (int32_t c = 0; c < No; ++c) row_sum += C[i * No + c];
    double expect = 0.0;
    for (int32_t k = 0; k < M; ++k) {
      EXPECT_EQ(C[i * No + guess_columns[k]], G[i * M + k]);
      expect += G[i * M + k];
    }
    EXPECT_EQ(row_sum, expect);
  }
  const int32_t unit_columns[6] = {5, 6, 7, 9, 10, 11};
  for (int32_t r = 0; r < 6; ++r)
    for (int32_t c = 0; c < No; ++c) EXPECT_EQ(C[(M + r) * No + c], c == unit_columns[r] ? 1.0 : 0.0);
  EXPECT_EQ(nddo_guess_lmax(26), 2);
  EXPECT_EQ(nddo_guess_lmax(60), 3);
  EXPECT_EQ(nddo_guess_lmax(0), -1);
  // An iron atom whose species has only s and p o shells cannot hold its guess.
  NddoSpecies fe{};
  fe.Lo = 1;
  const NddoSpecies* one[1] = {&fe};
  const int32_t zfe[1] = {26};
  const std::string out = fatal_output([&] { nddo_embed_guess_orbitals(C.data(), G.data(), one, zfe, 1); });
  EXPECT_NE(out.find("atom 1 (atomic number 26) has fewer o shells"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
