// Pieces of the complex full-space arrays: Hermitian one-electron matrices
// for any field (real arrays at zero field), the eight copies of each
// integral, and field-derivative elements that cancel for k = l.
#include <gtest/gtest.h>

#include <vector>

#include "generated/restricted_full_space/full_space_complex.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"

namespace kelvane {
namespace {

using full_space_test::random_vec;
using full_space_test::Vec;

TEST(FullSpaceComplex, OneElectronPartsAreHermitianAndRealAtZeroField) {
  const int32_t N = 5;
  const int64_t K = N * (N + 1) / 2;
  const Vec P = random_vec(K, 1, 1.0), A = random_vec(K, 2, 1.0);
  for (double x : {0.0, 0.37}) {
    Vec M(2 * N * N, 0.0);
    oo_add_real_symmetric_part(M.data(), P.data(), 1.0, N);
    oo_add_imaginary_antisymmetric_part(M.data(), A.data(), x, N);
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) {
        const int32_t hi = i > j ? i : j, lo = i > j ? j : i;
        EXPECT_EQ(M[2 * (i * N + j)], P[hi * (hi + 1) / 2 + lo]);
        EXPECT_EQ(M[2 * (i * N + j) + 1], -M[2 * (j * N + i) + 1]);
        if (x == 0.0) {
          EXPECT_EQ(M[2 * (i * N + j) + 1], 0.0);
        }
      }
  }
}

TEST(FullSpaceComplex, IntegralsAtTheirEightPositionsAndTheFieldTerm) {
  const int32_t N = 4;
  const int64_t n = N, K = n * (n + 1) / 2;
  const Vec packed = random_vec(K * (K + 1) / 2, 3, 1.0);
  Vec Vc(2 * n * n * n * n, -1.0);
  oo_unpack_complex_four_index(Vc.data(), packed.data(), N);
  auto at = [n](int64_t p, int64_t q, int64_t r, int64_t s) { return p + n * (q + n * (r + n * s)); };
  auto pair = [](int64_t a, int64_t b) { return a > b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; };
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) {
          const int64_t I = pair(p, q), J = pair(r, s);
          const double want = packed[I > J ? I * (I + 1) / 2 + J : J * (J + 1) / 2 + I];
          EXPECT_EQ(Vc[2 * at(p, q, r, s)], want);
          EXPECT_EQ(Vc[2 * at(p, q, r, s) + 1], 0.0);
        }
  // Field-derivative elements with a diagonal second pair cancel.
  Vec Vh(K * K, 0.0);
  for (int64_t I = 0; I < K; ++I)
    for (int64_t k = 0; k < n; ++k) Vh[I * K + k * (k + 1) / 2 + k] = 1.0 + static_cast<double>(I);
  const Vec before = Vc;
  oo_add_field_four_index(Vc.data(), Vh.data(), 0.8, N);
  EXPECT_EQ(Vc, before);
  // An off-diagonal second pair: the imaginary part changes sign with its order.
  Vh.assign(K * K, 0.0);
  Vh[pair(2, 1) * K + pair(3, 0)] = 1.0;
  oo_add_field_four_index(Vc.data(), Vh.data(), 0.5, N);
  EXPECT_EQ(Vc[2 * at(0, 3, 1, 2) + 1], 0.5);
  EXPECT_EQ(Vc[2 * at(3, 0, 1, 2) + 1], -0.5);
  EXPECT_EQ(Vc[2 * at(0, 3, 2, 1) + 1], 0.5);
  EXPECT_EQ(Vc[2 * at(1, 2, 0, 3) + 1], 0.5);
  EXPECT_EQ(Vc[2 * at(1, 2, 3, 0) + 1], -0.5);
}

}  // namespace
}  // namespace kelvane
