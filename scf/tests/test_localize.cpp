// Foster-Boys localisation: the Jacobi sweep on given dipole matrices
// (closed-form cases, stationarity, monotone functional, the printed line)
// and the record-level localisation (ranges, the rotation record, the
// occupied space kept), with water STO-3G from a converged SCF: two
// mirror-related O-H bond orbitals, and the same result from a rotated start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/localize.h"
#include "scf/scf_records.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;


struct JacobiLine {
  double final_value = -1, initial = -1, threshold = -1;
  int rotations = -1;
};

JacobiLine parse_line(const std::string& out) {
  JacobiLine l;
  const size_t at = out.find(" localize: xx=");
  if (at != std::string::npos)
    std::sscanf(out.c_str() + at, " localize: xx=%lf,%lf nij=%d t=%lf", &l.final_value, &l.initial, &l.rotations,
                &l.threshold);
  return l;
}

// Matrix m of three packed matrices stored one after another.
std::vector<double> matrix(const std::vector<double>& D, int m, int64_t np) {
  return {D.begin() + m * np, D.begin() + (m + 1) * np};
}

// Sum over orbitals of the squared diagonals of the three packed matrices.
double functional(const std::vector<double>& D, int n) {
  const int64_t np = scf_packed_size(n);
  double f = 0;
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < n; ++i) f += D[m * np + i * (i + 1) / 2 + i] * D[m * np + i * (i + 1) / 2 + i];
  return f;
}

// U M U^T for each of the three packed matrices (U dense n x n).
std::vector<double> rotate_matrices(const std::vector<double>& D, const std::vector<double>& U, int n) {
  const int64_t np = scf_packed_size(n);
  std::vector<double> out(3 * np);
  for (int m = 0; m < 3; ++m) {
    const std::vector<double> M = matrix(D, m, np);
    for (int p = 0; p < n; ++p)
      for (int q = 0; q <= p; ++q) out[m * np + p * (p + 1) / 2 + q] = metric_dot(M, &U[p * n], &U[q * n], n);
  }
  return out;
}

// Functional after rotating the pair (p, q) by angle phi (as the sweep does).
double pair_functional(std::vector<double> D, int n, int p, int q, double phi) {
  const int64_t np = scf_packed_size(n);
  for (int m = 0; m < 3; ++m) vec_packed_rotation(D.data() + m * np, p, q, std::sin(phi), std::cos(phi), n);
  return functional(D, n);
}

JacobiLine run_jacobi(std::vector<double>& D, std::vector<double>& U, std::vector<double>* centroids, double a, int n) {
  U.assign(std::max(n * n, 1), -7.0);
  return parse_line(printed([&] {
    scf_localize_jacobi(D.data(), U.data(), centroids ? centroids->data() : nullptr, a, n);
  }));
}

void expect_orthogonal(const std::vector<double>& U, int n, double tol) {
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += U[p * n + k] * U[q * n + k];
      EXPECT_NEAR(s, p == q, tol) << p << "," << q;
    }
}

TEST(LocalizeJacobi, RandomMatricesReachAStationaryMaximum) {
  const int n = 6;
  const std::vector<double> D0 = random_values(3 * scf_packed_size(n), 11);
  std::vector<double> D = D0, U, centroids(3 * n);
  const JacobiLine line = run_jacobi(D, U, &centroids, 1e-12, n);
  EXPECT_GT(line.rotations, 0);
  EXPECT_NEAR(line.initial, functional(D0, n), 1e-10);
  // The functional kept up to date equals the one of the rotated matrices.
  EXPECT_NEAR(line.final_value, functional(D, n), 1e-10);
  EXPECT_GT(line.final_value, line.initial);
  EXPECT_LE(line.threshold, 1e-12);
  expect_orthogonal(U, n, 1e-13);
  const std::vector<double> expected = rotate_matrices(D0, U, n);
  for (size_t k = 0; k < D.size(); ++k) EXPECT_NEAR(D[k], expected[k], 1e-12) << k;
  const int64_t np = scf_packed_size(n);
  for (int i = 0; i < n; ++i)
    for (int m = 0; m < 3; ++m) EXPECT_EQ(centroids[3 * i + m], D[m * np + i * (i + 1) / 2 + i]);
  // A maximum: no pair rotation in either direction raises the functional.
  const double f = functional(D, n);
  for (int q = 1; q < n; ++q)
    for (int p = 0; p < q; ++p)
      for (double phi : {1e-3, -1e-3}) EXPECT_LT(pair_functional(D, n, p, q, phi), f) << p << "," << q;
  // Localised input: the first sweep rotates nothing and the threshold stays.
  const std::vector<double> before = D;
  const JacobiLine again = run_jacobi(D, U, nullptr, 1e-12, n);
  EXPECT_EQ(again.rotations, 0);
  EXPECT_EQ(again.threshold, 1e-12);
  EXPECT_EQ(D, before);
}

TEST(LocalizeJacobi, FunctionalRisesMonotonicallyOverLoweredThresholds) {
  const int n = 5;
  std::vector<double> D = random_values(3 * scf_packed_size(n), 5), U;
  double previous = functional(D, n);
  for (double a = 1e-1; a > 1e-13; a /= 10) {
    const JacobiLine line = run_jacobi(D, U, nullptr, a, n);
    EXPECT_NEAR(line.initial, previous, 1e-9) << a;
    EXPECT_GE(line.final_value, line.initial) << a;
    previous = line.final_value;
  }
  // Two orbitals: the one angle chosen beats every other angle.
  std::vector<double> P = random_values(9, 23);
  const std::vector<double> P0 = P;
  run_jacobi(P, U, nullptr, 1e-12, 2);
  const double best = functional(P, 2);
  for (int k = -200; k <= 200; ++k)
    EXPECT_LE(pair_functional(P0, 2, 0, 1, k * M_PI / 400), best + 1e-14) << k;
}

TEST(LocalizeJacobi, EdgeCasesPrintTheLine) {
  struct Case {
    int n;
    std::vector<double> D;
    double a;
    const char* line;
  };
  const std::vector<Case> cases = {
      {0, {0.0}, 1e-12, " localize: xx=0.0000000000,0.0000000000 nij=0 t=1.0e-12\n"},
      {1, {1.0, 2.0, -2.0}, 1e-10, " localize: xx=9.0000000000,9.0000000000 nij=0 t=1.0e-10\n"},
      // Already localised (diagonal matrices): nothing rotates, t stays.
      {2, {1, 0, 2, 0, 0, 0, 0, 0, 0}, 1e-12, " localize: xx=5.0000000000,5.0000000000 nij=0 t=1.0e-12\n"},
      // Degenerate centroids without coupling: |A| + |B| = 0, skipped.
      {3, {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1e-12,
       " localize: xx=3.0000000000,3.0000000000 nij=0 t=1.0e-12\n"},
      // Equal centroids with coupling: one rotation by pi/4, then two quiet
      // sweeps with t = max(dmax/16, a/4).
      {2, {0, 1, 0, 0, 0, 0, 0, 0, 0}, 1e-12, " localize: xx=2.0000000000,0.0000000000 nij=1 t=2.5e-13\n"},
  };
  for (const Case& c : cases) {
    std::vector<double> D = c.D, U(std::max(c.n * c.n, 1), -7.0);
    const std::string out = printed([&] { scf_localize_jacobi(D.data(), U.data(), nullptr, c.a, c.n); });
    EXPECT_EQ(out, c.line) << c.n;
    if (std::string(c.line).find("nij=0") != std::string::npos) {
      EXPECT_EQ(D, c.D);
      for (int p = 0; p < c.n; ++p)
        for (int q = 0; q < c.n; ++q) EXPECT_EQ(U[p * c.n + q], p == q ? 1.0 : 0.0);
    }
  }
}

// Packed density of orbitals first .. first+count-1 of C (N each).
std::vector<double> range_density(const std::vector<double>& C, int first, int count, int N) {
  std::vector<double> D(scf_packed_size(N), 0.0);
  for (int i = first; i < first + count; ++i)
    for (int p = 0; p < N; ++p)
      for (int q = 0; q <= p; ++q) D[p * (p + 1) / 2 + q] += C[i * N + p] * C[i * N + q];
  return D;
}

TEST(LocalizeOrbitals, RangeRotationRecordAndUntouchedRows) {
  fresh_store();
  const int N = 6, first = 1, count = 4;
  const int64_t np = scf_packed_size(N);
  declare("S", np);
  put("S", random_metric(N, 3));
  declare("C", N * N);
  put("C", random_values(N * N, 4));
  scf_orthonormalize_orbitals("S", "C", N);
  declare("Sxyz", 9 * np);
  put("Sxyz", random_values(9 * np, 8));
  declare("L", N * N);
  put("L", std::vector<double>(N * N, 7.0));
  declare("U", count * count);
  const std::string out = printed([] { scf_localize_orbitals("L", "U", "C", "Sxyz", first, count, N); });
  const JacobiLine line = parse_line(out);
  EXPECT_GT(line.rotations, 0) << out;
  EXPECT_GE(line.final_value, line.initial);
  const std::vector<double> C = get("C", N * N), L = get("L", N * N), U = get("U", count * count);
  expect_orthogonal(U, count, 1e-13);
  for (int k = 0; k < N; ++k) {
    EXPECT_EQ(L[k], 7.0);
    EXPECT_EQ(L[(N - 1) * N + k], 7.0);
  }
  for (int p = 0; p < count; ++p)
    for (int k = 0; k < N; ++k) {
      double s = 0;
      for (int q = 0; q < count; ++q) s += U[p * count + q] * C[(first + q) * N + k];
      EXPECT_NEAR(L[(first + p) * N + k], s, 1e-13);
    }
  // The localised orbitals span the same space, stay orthonormal in S, and
  // their centroid functional is the printed final value.
  const std::vector<double> D0 = range_density(C, first, count, N), D1 = range_density(L, first, count, N);
  for (int64_t k = 0; k < np; ++k) EXPECT_NEAR(D1[k], D0[k], 1e-12);
  const std::vector<double> S = get("S", np), X = get("Sxyz", 3 * np);
  double f = 0;
  for (int i = first; i < first + count; ++i) {
    for (int j = first; j < first + count; ++j) EXPECT_NEAR(metric_dot(S, &L[i * N], &L[j * N], N), i == j, 1e-12);
    for (int m = 0; m < 3; ++m) {
      const double c = metric_dot(matrix(X, m, np), &L[i * N], &L[i * N], N);
      f += c * c;
    }
  }
  EXPECT_NEAR(f, line.final_value, 1e-10);
  // In place, on the localised orbitals: nothing more to rotate.
  const JacobiLine again = parse_line(printed([] { scf_localize_orbitals("L", nullptr, "L", "Sxyz", first, count, N); }));
  EXPECT_EQ(again.rotations, 0);
  const std::vector<double> L2 = get("L", N * N);
  for (int k = 0; k < N * N; ++k) EXPECT_NEAR(L2[k], L[k], 1e-14);
  // An empty range prints the line and writes nothing.
  EXPECT_EQ(printed([] { scf_localize_orbitals("L", nullptr, "C", "Sxyz", 2, 0, N); }),
            " localize: xx=0.0000000000,0.0000000000 nij=0 t=1.0e-12\n");
  EXPECT_EQ(get("L", N * N), L2);
}

// Water STO-3G, converged restricted Hartree-Fock with the moment matrices.
class LocalizeWater : public ::testing::Test {
 protected:
  void SetUp() override {
    N_ = load_hf_system({{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0},
                         {1, -1.638036840407, 1.136548822547, 0}},
                        "sto-3g.bas", &nuclear, nullptr, "Sxyz");
    np_ = scf_packed_size(N_);
    for (const char* name : {"L", "R"}) declare(name, N_ * N_);
    double e[4];
    printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &e[0], &e[1], &e[2], &e[3], &nuclear, 5, 5, N_, 0, 1, 1e-10, 100);
    });
    ASSERT_NEAR(e[0], -74.942079928192, 1e-8);
  }

  // Centroid (x, y, z) of each of the five occupied orbitals of a record.
  std::vector<double> centroids(const std::vector<double>& C) const {
    const std::vector<double> X = get("Sxyz", 3 * np_);
    std::vector<double> c(15);
    for (int i = 0; i < 5; ++i)
      for (int m = 0; m < 3; ++m)
        c[3 * i + m] = metric_dot(matrix(X, m, np_), &C[i * N_], &C[i * N_], N_);
    return c;
  }

  int N_ = 0;
  int64_t np_ = 0;
  double nuclear = 0;
};

TEST_F(LocalizeWater, BondOrbitalsMirrorEachOtherAndStartDoesNotMatter) {
  ASSERT_EQ(N_, 7);
  const std::string out = printed([&] { scf_localize_orbitals("L", nullptr, "Ca", "Sxyz", 0, 5, N_); });
  const JacobiLine line = parse_line(out);
  EXPECT_GT(line.final_value, line.initial) << out;
  const std::vector<double> C = get("Ca", N_ * N_), L = get("L", N_ * N_), S = get("S", np_);
  const std::vector<double> D0 = range_density(C, 0, 5, N_), D1 = range_density(L, 0, 5, N_);
  for (int64_t k = 0; k < np_; ++k) EXPECT_NEAR(D1[k], D0[k], 1e-12);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(metric_dot(S, &L[i * N_], &L[j * N_], N_), i == j, 1e-12);

  // Bond orbitals: the two centroids farthest from the mirror plane x = 0,
  // one on each side, between O and its hydrogen.
  const std::vector<double> c = centroids(L);
  std::vector<int> order = {0, 1, 2, 3, 4};
  std::sort(order.begin(), order.end(), [&](int a, int b) { return std::fabs(c[3 * a]) > std::fabs(c[3 * b]); });
  const double* b1 = &c[3 * order[0]];
  const double* b2 = &c[3 * order[1]];
  EXPECT_GT(std::fabs(b1[0]), 0.5);
  EXPECT_NEAR(b1[0], -b2[0], 1e-8);
  EXPECT_NEAR(b1[1], b2[1], 1e-8);
  EXPECT_NEAR(b1[2], 0.0, 1e-8);
  EXPECT_NEAR(b2[2], 0.0, 1e-8);
  const double oxygen[3] = {0, -0.143225816552, 0};
  auto distance = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  };
  EXPECT_NEAR(distance(b1, oxygen), distance(b2, oxygen), 1e-8);
  const double hydrogen[3] = {std::copysign(1.638036840407, b1[0]), 1.136548822547, 0};
  EXPECT_LT(distance(b1, hydrogen), distance(oxygen, hydrogen));
  EXPECT_LT(distance(b1, oxygen), distance(oxygen, hydrogen));
  // The other three: lone pairs mirrored through the molecular plane z = 0
  // and the core near the oxygen.
  int core = order[2];
  for (int k = 2; k < 5; ++k)
    if (distance(&c[3 * order[k]], oxygen) < distance(&c[3 * core], oxygen)) core = order[k];
  EXPECT_LT(distance(&c[3 * core], oxygen), 0.05);
  std::vector<int> lone;
  for (int k = 2; k < 5; ++k)
    if (order[k] != core) lone.push_back(order[k]);
  EXPECT_NEAR(c[3 * lone[0] + 2], -c[3 * lone[1] + 2], 1e-8);
  EXPECT_GT(std::fabs(c[3 * lone[0] + 2]), 0.1);

  // A rotated start (an orthogonal mix of the occupied orbitals) localises
  // to the same orbitals up to order and sign.
  std::vector<double> mix = random_values(25, 31);
  la_gram_schmidt(nullptr, mix.data(), 5);
  std::vector<double> R(N_ * N_, 0.0);
  for (int p = 0; p < 5; ++p)
    for (int k = 0; k < N_; ++k)
      for (int q = 0; q < 5; ++q) R[p * N_ + k] += mix[p * 5 + q] * C[q * N_ + k];
  put("R", R);
  const JacobiLine rotated = parse_line(printed([&] { scf_localize_orbitals("R", nullptr, "R", "Sxyz", 0, 5, N_); }));
  EXPECT_NEAR(rotated.final_value, line.final_value, 1e-10);
  R = get("R", N_ * N_);
  for (int i = 0; i < 5; ++i) {
    double best = 1e9;
    for (int j = 0; j < 5; ++j)
      for (double sign : {1.0, -1.0}) {
        double d = 0;
        for (int k = 0; k < N_; ++k) d = std::max(d, std::fabs(R[i * N_ + k] - sign * L[j * N_ + k]));
        best = std::min(best, d);
      }
    EXPECT_LT(best, 1e-7) << i;
  }
}

}  // namespace
}  // namespace kelvane
