// Localisation over several operators and the localisation response: the
// Jacobi sweeps end at a stationary point that did not lower the functional
// (one orbital: nothing to do); the Hessian product is the finite-difference
// Hessian of the functional; the response (dipole densities and the
// Lagrangian carried to the reference orbitals) equals central differences
// of sum_i w_i . p_i over the localised orbitals p; a zero Lagrangian gives
// zero densities.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/tensor/tests/test_support.h"
#include "linalg/localization.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::write_record;

using Vec = std::vector<double>;

Vec random(int64_t n, unsigned seed, double scale = 1.0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Vec v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  return v;
}
int64_t tri(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }
double diag_sum(const Vec& O, int n, int K) {
  const int64_t np = n * (n + 1) / 2;
  double s = 0;
  for (int k = 0; k < K; ++k)
    for (int i = 0; i < n; ++i) s += O[k * np + tri(i, i)] * O[k * np + tri(i, i)];
  return s;
}
std::string quiet_localize(Vec& O, Vec& U, double t, int n, int K) {
  testing::internal::CaptureStdout();
  ten_localize_jacobi_multi(O.data(), U.data(), t, n, K);
  return testing::internal::GetCapturedStdout();
}

TEST(Localization, JacobiSweepsReachAStationaryPointOverAnyOperatorCount) {
  for (int K : {1, 3, 4}) {
    const int n = 5;
    const int64_t np = n * (n + 1) / 2;
    Vec O = random(K * np, 10 + K), O0 = O, U(n * n);
    const std::string out = quiet_localize(O, U, 1e-12, n, K);
    EXPECT_GE(diag_sum(O, n, K), diag_sum(O0, n, K) - 1e-14);
    for (int i = 1; i < n; ++i)
      for (int h = 0; h < i; ++h) {
        double B = 0;
        for (int k = 0; k < K; ++k) B += (O[k * np + tri(i, i)] - O[k * np + tri(h, h)]) * O[k * np + tri(i, h)];
        EXPECT_LT(std::fabs(B), 1e-10) << K << " " << i << " " << h;
      }
    // O is the rotated operator U O0 U^T.
    double err = 0;
    for (int k = 0; k < K; ++k)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
          double s = 0;
          for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) s += U[i * n + a] * O0[k * np + tri(a, b)] * U[j * n + b];
          err = std::max(err, std::fabs(s - O[k * np + tri(i, j)]));
        }
    EXPECT_LT(err, 1e-13);
    EXPECT_EQ(out.rfind(" localize: xx=", 0), 0u) << out;
  }
  // One orbital: no rotation, xx equal to its initial value.
  Vec O = {0.3, -0.2, 0.1}, U(1);
  EXPECT_EQ(quiet_localize(O, U, 1e-12, 1, 3), " localize: xx=0.1400000000,0.1400000000 nij=0 t=1.0e-12\n");
  EXPECT_EQ(U[0], 1.0);
}

TEST(Localization, HessianProductIsTheFiniteDifferenceHessian) {
  const int n = 4, b = n * (n - 1) / 2;
  const int64_t np = n * (n + 1) / 2;
  Vec O = random(3 * np, 21), U(n * n);
  quiet_localize(O, U, 1e-13, n, 3);
  const double h = 1e-4;
  Vec D(b), y(b), e(b, 0.0), k(b);
  ten_localization_preconditioner(D.data(), O.data(), n);
  double err = 0, scale = 0;
  for (int s = 0; s < b; ++s) {
    std::fill(e.begin(), e.end(), 0.0);
    e[s] = 1.0;
    ten_localization_hessian_product(y.data(), e.data(), O.data(), n);
    EXPECT_NEAR(y[s], D[s], 1e-12) << s;  // the preconditioner is its diagonal
    for (int r = 0; r < b; ++r) {
      auto f = [&](double sr, double ss) {
        std::fill(k.begin(), k.end(), 0.0);
        k[r] += sr * h;
        k[s] += ss * h;
        return ten_localization_functional(O.data(), k.data(), n);
      };
      const double H = (f(1, 1) - f(1, -1) - f(-1, 1) + f(-1, -1)) / (4 * h * h);
      err = std::max(err, std::fabs(H - y[r]));
      scale = std::max(scale, std::fabs(H));
    }
  }
  EXPECT_LT(err, 1e-6 * scale);
  EXPECT_GT(scale, 0.1);
  // The formed Hessian is symmetric and gives the same products.
  Vec Hp(b * (b + 1) / 2), x = random(b, 22), yf(b);
  ten_localization_hessian(Hp.data(), O.data(), n);
  ten_localization_hessian_product(y.data(), x.data(), O.data(), n);
  ten_localization_hessian_product_full(yf.data(), x.data(), O.data(), n);
  for (int r = 0; r < b; ++r) EXPECT_NEAR(yf[r], y[r], 1e-13);
}

// Basis of N orthonormal functions (S = 1); reference orbitals rows 1 .. 3
// of a 5-row record.
constexpr int N = 5, n = 3, f = 1;

struct Block {
  Vec X, S, q, w;  // dipoles (3 packed), overlap, reference rows, Lagrangian rows
  Vec U0;          // rotation that localises q
};

Vec rows_of(const Vec& U, const Vec& q) {
  Vec p(n * N, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int m = 0; m < N; ++m) p[i * N + m] += U[i * n + j] * q[j * N + m];
  return p;
}
// The localised orbitals of q under the dipoles X, continued from the
// rotation U0 of the unperturbed block.
Vec localize(const Vec& X, const Vec& q, const Vec& U0) {
  const Vec p0 = rows_of(U0, q);
  const int64_t c = N * (N + 1) / 2, np = n * (n + 1) / 2;
  Vec O(3 * np, 0.0), U(n * n);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j)
        for (int a = 0; a < N; ++a)
          for (int bb = 0; bb < N; ++bb) O[k * np + tri(i, j)] += p0[i * N + a] * X[k * c + tri(a, bb)] * p0[j * N + bb];
  quiet_localize(O, U, 1e-14, n, 3);
  return rows_of(U, p0);
}
double lagrangian(const Block& B, const Vec& X, const Vec& q) {
  const Vec p = localize(X, q, B.U0);
  double s = 0;
  for (int k = 0; k < n * N; ++k) s += B.w[k] * p[k];
  return s;
}

Block make_block() {
  Block B;
  const int64_t c = N * (N + 1) / 2;
  B.X = random(3 * c, 31);
  B.S.assign(c, 0.0);
  for (int i = 0; i < N; ++i) B.S[tri(i, i)] = 1.0;
  // Orthonormal reference rows.
  B.q = random(n * N, 32);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      double d = 0;
      for (int m = 0; m < N; ++m) d += B.q[i * N + m] * B.q[j * N + m];
      for (int m = 0; m < N; ++m) B.q[i * N + m] -= d * B.q[j * N + m];
    }
    double s = 0;
    for (int m = 0; m < N; ++m) s += B.q[i * N + m] * B.q[i * N + m];
    for (int m = 0; m < N; ++m) B.q[i * N + m] /= std::sqrt(s);
  }
  B.w = random(n * N, 33);
  Vec I(n * n, 0.0);
  for (int i = 0; i < n; ++i) I[i * n + i] = 1.0;
  B.U0 = I;
  const Vec p = localize(B.X, B.q, I);
  // U0 with p = U0 q (q orthonormal, S = 1).
  B.U0.assign(n * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int m = 0; m < N; ++m) B.U0[i * n + j] += p[i * N + m] * B.q[j * N + m];
  return B;
}


// Writes the records of a block and runs the response.
std::string respond(const Block& B, int accumulate) {
  const int64_t c = N * (N + 1) / 2;
  const struct {
    const char* name;
    int64_t doubles;
  } records[] = {{"Sxyz", 3 * c}, {"Cref", N * N}, {"Cloc", N * N}, {"S", c},
                 {"Wno", N * N},  {"Wout", N * N}, {"Dxyz", 3 * c}};
  for (const auto& r : records)
    if (!rec_exists(r.name)) rec_allocate(r.name, 8 * r.doubles);
  write_record("Sxyz", B.X);
  write_record("S", B.S);
  write_record("Cref", B.q, f * N);
  write_record("Cloc", rows_of(B.U0, B.q), f * N);
  write_record("Wno", B.w, f * N);
  testing::internal::CaptureStdout();
  ten_localization_response("Sxyz", "Cref", "Cloc", "S", "Wno", "Wout", "Dxyz", f, n, N, accumulate);
  return testing::internal::GetCapturedStdout();
}

TEST(Localization, ResponseEqualsCentralDifferencesOfTheLocalisedOrbitals) {
  tensor_test::fresh_store();
  const Block B = make_block();
  const int64_t c = N * (N + 1) / 2;
  write_record("Wout", Vec(N * N, 5.0));
  const std::string out = respond(B, 0);
  EXPECT_NE(out.find(" it=  0: g="), std::string::npos) << out;
  const Vec D = read_record("Dxyz", 3 * c), m = read_record("Wout", n * N, f * N);
  const double h = 1e-5;
  double err = 0;
  for (int k = 0; k < 3; ++k)
    for (int64_t e = 0; e < c; e += 2) {
      Vec Xp = B.X, Xm = B.X;
      Xp[k * c + e] += h;
      Xm[k * c + e] -= h;
      const double num = (lagrangian(B, Xp, B.q) - lagrangian(B, Xm, B.q)) / (2 * h);
      int64_t mu = 0;
      while ((mu + 1) * (mu + 2) / 2 <= e) ++mu;
      const bool diagonal = e == mu * (mu + 1) / 2 + mu;
      err = std::max(err, std::fabs(num - (diagonal ? 1.0 : 2.0) * D[k * c + e]));
    }
  EXPECT_LT(err, 1e-6);
  // The Lagrangian on the reference orbitals: d/dq of the same sum.
  err = 0;
  for (int64_t e = 0; e < n * N; ++e) {
    Vec qp = B.q, qm = B.q;
    qp[e] += h;
    qm[e] -= h;
    const double num = (lagrangian(B, B.X, qp) - lagrangian(B, B.X, qm)) / (2 * h);
    err = std::max(err, std::fabs(num - m[e]));
  }
  EXPECT_LT(err, 1e-6);
  // Rows outside the block are not written.
  EXPECT_EQ(read_record("Wout", 1)[0], 5.0);
  // A second call with accumulate adds to the densities.
  respond(B, 1);
  const Vec D2 = read_record("Dxyz", 3 * c);
  for (int64_t e = 0; e < 3 * c; ++e) EXPECT_NEAR(D2[e], 2 * D[e], 1e-14);
}

TEST(Localization, ZeroLagrangianAndOneOrbitalGiveNoResponse) {
  // Zero right-hand side: no iteration, Z = 0.
  const int m = 3;
  const int64_t np = m * (m + 1) / 2;
  Vec O = random(3 * np, 41), U(m * m), Z(3 * np, 1.0), G(np, 0.0);
  quiet_localize(O, U, 1e-13, m, 3);
  testing::internal::CaptureStdout();
  ten_localization_solve(O.data(), Z.data(), G.data(), m, 1e-12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (double z : Z) EXPECT_EQ(z, 0.0);
  // One orbital: no pairs; Z = 0.
  Vec O1 = {0.2, 0.4, -0.1}, Z1(3, 1.0), G1(1, 0.0);
  ten_localization_solve(O1.data(), Z1.data(), G1.data(), 1, 1e-12);
  for (double z : Z1) EXPECT_EQ(z, 0.0);
}

}  // namespace
}  // namespace kelvane
