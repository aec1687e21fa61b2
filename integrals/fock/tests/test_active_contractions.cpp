// The active Fock matrix and the active gradient rows of the MCSCF step
// against dense contractions of random records (one node: every first
// active index is a row of node 0).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/fock/active_contractions.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "linalg/tests/dense_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Each call starts a new generator, so a seed and count fix the values; the tests give every array
// its own seed.
std::vector<double> random_values(int64_t count, unsigned seed) { return dense_test::Random(seed).vector(count); }

void write(const char* name, const std::vector<double>& v) {
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// Count and offset are in doubles; the record calls take bytes, hence the factors of 8.
std::vector<double> read(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> v(count);
  rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}

// Reads a symmetric element from a row-wise lower triangle starting at base, swapping the indices
// when r < c: (1, 2) and (2, 1) both give base + 2 * 3 / 2 + 1 = base + 4.
double packed_at(const std::vector<double>& p, int64_t base, int64_t r, int64_t c) {
  return r >= c ? p[base + r * (r + 1) / 2 + c] : p[base + c * (c + 1) / 2 + r];
}

struct Case {
  int32_t n, nc, na;
};

class ActiveContractions : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { fock_test::ensure_runtime(); }
};

TEST_P(ActiveContractions, FockMatrixEqualsTheDenseContraction) {
  const auto [n, nc, na] = GetParam();
  const int64_t np = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n, pa = int64_t{na} * (na + 1) / 2;
  // Both C and X hold one block per ordered pair (t, u), but C blocks are packed triangles of np
  // values and X blocks full n by n squares.
  const std::vector<double> C = random_values(na * na * np, 1), X = random_values(na * na * nn, 2),
                            Dw = random_values(pa, 3);
  write("Rnnoo", C);
  write("Rnono", X);
  write("ci.Dw", Dw);
  rec_allocate("mc.Fo", 8 * np);
  jk_build_active_fock("mc.Fo", "Rnnoo", "Rnono", "ci.Dw", n, na);
  const std::vector<double> F = read("mc.Fo", np);
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q) {
      double ref = 0;
      for (int64_t t = 0; t < na; ++t)
        for (int64_t u = 0; u < na; ++u) {
          const int64_t item = t * na + u;
          const double d = packed_at(Dw, 0, t, u);
          ref += d * packed_at(C, item * np, p, q);
          // X blocks are random and not symmetric, while F is stored as a triangle, so half the
          // exchange term is taken from each of (p, q) and (q, p).
          ref -= 0.25 * d * (X[item * nn + p * n + q] + X[item * nn + q * n + p]);
        }
      EXPECT_NEAR(F[p * (p + 1) / 2 + q], ref, 1e-13) << p << " " << q;
    }
}

TEST_P(ActiveContractions, GradientRowsEqualTheDenseContraction) {
  const auto [n, nc, na] = GetParam();
  const int64_t item = int64_t{na} * n, pa = int64_t{na} * (na + 1) / 2;
  const std::vector<double> R = random_values(na * na * item, 4), P = random_values(na * na * pa, 5);
  write("Rnooo", R);
  write("Poooo", P);
  const int64_t rows = nc + na + 2;
  // The fill of 9.0 shows up stray writes, and also any build that adds to the active rows instead
  // of overwriting them. For {5, 2, 3} there are 7 rows: 2 to 4 are computed, 0, 1, 5 and 6 must
  // keep 9.0.
  std::vector<double> before(rows * n, 9.0);
  write("mc.Gno", before);
  jk_build_active_gradient_rows("mc.Gno", "Rnooo", "Poooo", n, nc, na);
  const std::vector<double> G = read("mc.Gno", rows * n);
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t mu = 0; mu < n; ++mu) {
      if (r < nc || r >= nc + na) {
        EXPECT_EQ(G[r * n + mu], 9.0);  // rows of the caller stay
        continue;
      }
      const int64_t w = r - nc;
      // P is packed only in (v, w); (t, u) runs over all ordered pairs with unsymmetric random
      // values, so a build that swaps t and u in just one factor fails.
      double ref = 0;
      for (int64_t t = 0; t < na; ++t)
        for (int64_t u = 0; u < na; ++u)
          for (int64_t v = 0; v < na; ++v)
            ref += R[(t * na + u) * item + v * n + mu] * packed_at(P, (t * na + u) * pa, v, w);
      EXPECT_NEAR(G[r * n + mu], ref, 1e-13) << r << " " << mu;
    }
}

// The second case covers no rows ahead of the active ones and a single active index, where pa is
// 1.
INSTANTIATE_TEST_SUITE_P(Sizes, ActiveContractions,
                         testing::Values(Case{5, 2, 3}, Case{4, 0, 1}, Case{7, 1, 4}));

}  // namespace
}  // namespace kelvane
