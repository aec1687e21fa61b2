// The excitation-limited closed-shell CI: the projected string sigma
// against the explicit Hamiltonian of the kept determinants, and the ground
// state against the lowest spin-symmetric root of that matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/ci/dci_truncated.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

namespace oracle = ci_oracle;

struct Shape {
  int n, na, k;
  uint64_t seed;
};
// Truncations that cut into the full space (level k below 2 na) and one
// that keeps all of it.
const Shape kShapes[] = {{6, 3, 2, 11}, {6, 3, 4, 12}, {7, 3, 3, 13}, {5, 2, 4, 14}};

// The explicit Hamiltonian between the kept determinants.
std::vector<double> kept_hamiltonian(const DciTruncatedSpace& s, const oracle::Integrals& x) {
  const oracle::Space full(s.n, s.na, s.na);
  const std::vector<double> H = oracle::hamiltonian(full, x);
  const int64_t m = s.size(), g = full.size();
  std::vector<double> K(m * m);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) K[i * m + j] = H[s.determinant[i] * g + s.determinant[j]];
  return K;
}

// The integrals of a shape, its kept space and their Hamiltonian.
struct Problem {
  oracle::Integrals x;
  DciTruncatedSpace s;
  std::vector<double> K;
};
Problem problem(const Shape& c) {
  ci_test::ensure_runtime();
  Problem p{oracle::random_integrals(c.n, c.seed), dci_truncated_space(c.na, c.n, c.k), {}};
  p.K = kept_hamiltonian(p.s, p.x);
  return p;
}

TEST(DciTruncated, SpaceKeepsTheDeterminantsUpToTheLevel) {
  for (const Shape& c : kShapes) {
    const DciTruncatedSpace s = dci_truncated_space(c.na, c.n, c.k);
    const std::vector<uint64_t> strings = oracle::strings(c.n, c.na);
    int64_t want = 0;
    for (uint64_t b : strings)
      for (uint64_t a : strings) want += oracle::popcount(a >> c.na) + oracle::popcount(b >> c.na) <= c.k;
    EXPECT_EQ(s.size(), want) << c.n << " " << c.na << " " << c.k;
    EXPECT_EQ(s.determinant[0], 0);
    EXPECT_TRUE(std::is_sorted(s.determinant.begin(), s.determinant.end()));
  }
}

TEST(DciTruncated, SigmaIsTheProjectedHamiltonian) {
  for (const Shape& c : kShapes) {
    const auto& [x, s, K] = problem(c);
    const int64_t m = s.size();
    oracle::Random r(c.seed + 100);
    std::vector<double> v(m), sym(m, 0.0), xf(s.full_size()), yf(s.full_size()), y(m);
    for (double& e : v) e = r.next();
    // Its part symmetric under the exchange of the spins, for the halved sigma.
    for (int64_t i = 0; i < m; ++i) {
      const int64_t I = s.determinant[i], J = (I % s.strings) * s.strings + I / s.strings;
      const int64_t j = std::lower_bound(s.determinant.begin(), s.determinant.end(), J) - s.determinant.begin();
      sym[i] = 0.5 * (v[i] + v[j]);
    }
    for (bool exchange : {false, true}) {
      const std::vector<double>& in = exchange ? sym : v;
      dci_truncated_sigma(s, y.data(), in.data(), x.h.data(), x.v.data(), xf.data(), yf.data(), exchange);
      for (int64_t i = 0; i < m; ++i) {
        double want = 0.0;
        for (int64_t j = 0; j < m; ++j) want += K[i * m + j] * in[j];
        ASSERT_NEAR(y[i], want, 1e-12) << "n=" << c.n << " k=" << c.k << " exchange=" << exchange << " row " << i;
      }
    }
  }
}

TEST(DciTruncated, GroundStateIsTheLowestSpinSymmetricRoot) {
  for (const Shape& c : kShapes) {
    const auto& [x, s, K] = problem(c);
    const int32_t m = static_cast<int32_t>(s.size());
    std::vector<double> packed, V(int64_t{m} * m), e(m);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j) packed.push_back(K[int64_t{i} * m + j]);
    la_eigen_symmetric(packed.data(), V.data(), e.data(), m);
    // The lowest root whose vector is even under the exchange of the spins
    // and reaches the reference (what the solve from the reference finds).
    int32_t want = -1;
    for (int32_t k = 0; k < m && want < 0; ++k) {
      const double* u = V.data() + int64_t{k} * m;
      if (std::fabs(u[0]) < 1e-6) continue;
      want = k;
    }
    ASSERT_GE(want, 0);
    const double* u = V.data() + int64_t{want} * m;
    std::vector<double> work(dci_truncated_work_doubles(s));
    const DciTruncatedResult r = dci_truncated_ground_state(s, x.h.data(), x.v.data(), 1e-10, 200, work.data());
    EXPECT_TRUE(r.converged);
    EXPECT_LE(r.residual, 1e-10);
    EXPECT_NEAR(r.energy, e[want], 1e-11) << "n=" << c.n << " k=" << c.k;
    EXPECT_NEAR(r.reference, K[0], 1e-13);
    std::vector<double> level(c.k + 1, 0.0);
    for (int32_t i = 0; i < m; ++i) level[s.total_level[i]] += u[i] * u[i];
    for (int l = 0; l <= c.k; ++l) EXPECT_NEAR(r.level_norm[l], std::sqrt(level[l]), 1e-8) << "level " << l;
  }
}

}  // namespace
}  // namespace kelvane
