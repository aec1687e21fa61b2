// The virtual-space split by projection: with projection functions that
// span the occupied orbitals and u virtual directions, the first u new
// virtual orbitals span exactly those directions, the others are orthogonal
// to every projection function, the orbitals stay orthonormal, each group
// is semi-canonical and the occupied columns are kept; a dependent
// projection basis and a selection of the wrong size stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/tensor/tests/test_support.h"
#include "correlation/tensor/virtual_split.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::new_record;

using Vec = std::vector<double>;
constexpr int N = 7, size = 2;


// Random orthonormal columns (Gram-Schmidt), N x N column-major.
Vec orthonormal(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  Vec C(N * N);
  for (double& x : C) x = u(rng);
  for (int k = 0; k < N; ++k) {
    for (int q = 0; q < k; ++q) {
      double d = 0;
      for (int r = 0; r < N; ++r) d += C[r + N * k] * C[r + N * q];
      for (int r = 0; r < N; ++r) C[r + N * k] -= d * C[r + N * q];
    }
    double s = 0;
    for (int r = 0; r < N; ++r) s += C[r + N * k] * C[r + N * k];
    for (int r = 0; r < N; ++r) C[r + N * k] /= std::sqrt(s);
  }
  return C;
}

// An orthonormal basis (S = 1): the projection functions Q (N x m) are
// combinations of the given orbital combinations, mixed by a random matrix.
struct Case {
  Vec C, F, Q;
  int m;
};
Case make_case(const std::vector<Vec>& directions, std::mt19937& rng, Vec C, Vec F) {
  std::uniform_real_distribution<double> u(-1, 1);
  Case c{std::move(C), std::move(F), {}, static_cast<int>(directions.size())};
  const int m = c.m;
  Vec mix(m * m);
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < m; ++k) mix[j + m * k] = (j == k ? 2.0 : 0.0) + 0.3 * u(rng);
  c.Q.assign(N * m, 0.0);
  for (int k = 0; k < m; ++k)
    for (int j = 0; j < m; ++j)
      for (int r = 0; r < N; ++r) c.Q[r + N * k] += mix[j + m * k] * directions[j][r];
  return c;
}
Vec column_combination(const Vec& C, const std::vector<double>& w, int first) {
  Vec x(N, 0.0);
  for (size_t q = 0; q < w.size(); ++q)
    for (int r = 0; r < N; ++r) x[r] += w[q] * C[r + N * (first + q)];
  return x;
}

using Split = void (*)(const char*, const char*, const char*, const char*, const char*, int32_t, int32_t, int32_t);
void run(const Case& c, Split split = ten_split_virtual_space) {
  tensor_test::fresh_store();
  const int m = c.m;
  new_record("C", c.C);
  new_record("F", c.F);
  new_record("Sfp", c.Q);
  Vec Spp(m * (m + 1) / 2);
  for (int i = 0, k = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j, ++k)
      for (int r = 0; r < N; ++r) Spp[k] += c.Q[r + N * i] * c.Q[r + N * j];
  new_record("Spp", Spp);
  new_record("out", Vec(N * N, 0.0));
  split("out", "C", "F", "Sfp", "Spp", size, N, m);
}

Vec random_fock(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  Vec F(N * (N + 1) / 2);
  for (int i = 0, k = 0; i < N; ++i)
    for (int j = 0; j <= i; ++j, ++k) F[k] = i == j ? 0.5 * i : 0.2 * u(rng);
  return F;
}

TEST(VirtualSplit, ProjectedDirectionsFirstEachGroupSemiCanonical) {
  std::mt19937 rng(5);
  const Vec C = orthonormal(rng), F = random_fock(rng);
  // The occupied orbitals and u = 3 virtual directions.
  std::vector<Vec> dirs = {column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                           column_combination(C, {1.0, 0.5, 0.0, 0.0, 0.2}, size),
                           column_combination(C, {0.0, 1.0, -0.3, 0.0, 0.0}, size),
                           column_combination(C, {0.1, 0.0, 0.0, 1.0, 0.4}, size)};
  const Case c = make_case(dirs, rng, C, F);
  run(c);
  const Vec O = read_record("out", N * N);
  const int u = c.m - size;
  for (int k = 0; k < size * N; ++k) EXPECT_EQ(O[k], C[k]);
  auto dot = [&](const Vec& X, int p, const Vec& Y, int q) {
    double s = 0;
    for (int r = 0; r < N; ++r) s += X[r + N * p] * Y[r + N * q];
    return s;
  };
  double orth = 0;
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q) orth = std::max(orth, std::fabs(dot(O, p, O, q) - (p == q ? 1.0 : 0.0)));
  EXPECT_LT(orth, 1e-13);
  // Outside the projected space: orthogonal to every projection function.
  for (int p = size + u; p < N; ++p)
    for (int k = 0; k < c.m; ++k) EXPECT_NEAR(dot(O, p, c.Q, k), 0.0, 1e-13) << p;
  // Inside: wholly in span(Q) (its orthonormalised functions Qo).
  Vec Qo(c.Q);
  for (int k = 0; k < c.m; ++k) {
    for (int q = 0; q < k; ++q) {
      const double d = dot(Qo, k, Qo, q);
      for (int r = 0; r < N; ++r) Qo[r + N * k] -= d * Qo[r + N * q];
    }
    const double s2 = std::sqrt(dot(Qo, k, Qo, k));
    for (int r = 0; r < N; ++r) Qo[r + N * k] /= s2;
  }
  for (int p = size; p < size + u; ++p) {
    double w = 0;
    for (int k = 0; k < c.m; ++k) w += dot(O, p, Qo, k) * dot(O, p, Qo, k);
    EXPECT_NEAR(w, 1.0, 1e-13) << p;
  }
  // Fock matrix in the new virtual orbitals: diagonal within each group,
  // ascending.
  Vec Fm(N * N);
  for (int i = 0, k = 0; i < N; ++i)
    for (int j = 0; j <= i; ++j, ++k) Fm[i + N * j] = Fm[j + N * i] = F[k];
  auto fock = [&](int p, int q) {
    double s = 0;
    for (int r = 0; r < N; ++r)
      for (int t = 0; t < N; ++t) s += O[r + N * p] * Fm[r + N * t] * O[t + N * q];
    return s;
  };
  for (const auto& [lo, hi] : {std::pair{size, size + u}, std::pair{size + u, N}})
    for (int p = lo; p < hi; ++p)
      for (int q = lo; q < hi; ++q) {
        if (p != q) { EXPECT_NEAR(fock(p, q), 0.0, 1e-13) << p << " " << q; }
        if (q == p + 1) { EXPECT_LE(fock(p, p), fock(q, q)); }
      }
}

TEST(VirtualSplit, DependentProjectionFunctionsStop) {
  std::mt19937 rng(6);
  const Vec C = orthonormal(rng);
  const Vec d = column_combination(C, {1.0, 0.0, 0.3}, 0);
  Case c = make_case({d, column_combination(C, {0.0, 1.0}, 0), column_combination(C, {1.0}, size)}, rng, C,
                     random_fock(rng));
  // A fourth function equal to the first.
  c.Q.insert(c.Q.end(), c.Q.begin(), c.Q.begin() + N);
  c.m = 4;
  const std::string out = testing_support::fatal_output([&] { run(c); });
  EXPECT_NE(out.find("overlap of the 4 projection functions is not positive definite"), std::string::npos) << out;
}

TEST(VirtualSplit, ASelectionOfTheWrongSizeStops) {
  // Equal virtual orbital energies and one projected direction spread over
  // all virtual orbitals: no orbital has weight 0.5.
  std::mt19937 rng(7);
  const Vec C = orthonormal(rng);
  Vec F(N * (N + 1) / 2, 0.0);
  for (int i = 0; i < N; ++i) F[i * (i + 1) / 2 + i] = 1.0;
  const Case c = make_case({column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                            column_combination(C, {1.0, 1.0, 1.0, 1.0, 1.0}, size)},
                           rng, C, F);
  const std::string out = testing_support::fatal_output([&] { run(c); });
  EXPECT_NE(out.find("put 0 of 5 virtual orbitals in the projected space instead of 1"), std::string::npos) << out;
}

TEST(VirtualSplit, FockBlockFormGivesTheSameOrbitalsWhenTheSpaceSplitsExactly) {
  std::mt19937 rng(8);
  const Vec C = orthonormal(rng), F = random_fock(rng);
  const std::vector<Vec> dirs = {column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                                 column_combination(C, {1.0, 0.5, 0.0, 0.0, 0.2}, size),
                                 column_combination(C, {0.0, 1.0, -0.3, 0.0, 0.0}, size)};
  const Case c = make_case(dirs, rng, C, F);
  run(c);
  const Vec first = read_record("out", N * N);
  testing::internal::CaptureStdout();
  run(c, ten_split_virtual_space_fock_block);
  const std::string out = testing::internal::GetCapturedStdout();
  const Vec second = read_record("out", N * N);
  for (int p = 0; p < N; ++p) {
    // Equal up to the sign of each orbital.
    double same = 0, opposite = 0;
    for (int r = 0; r < N; ++r) {
      same = std::max(same, std::fabs(first[r + N * p] - second[r + N * p]));
      opposite = std::max(opposite, std::fabs(first[r + N * p] + second[r + N * p]));
    }
    EXPECT_LT(std::min(same, opposite), 1e-12) << p;
  }
  EXPECT_EQ(out.rfind("ev:\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nCnv:\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
