// The rank-one decomposition of the fitted matrices: an exact fit of
// matrices built from N rank-one terms stops in its first iteration, the
// vector set never grows beyond its cap, and a cap below N is safe.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generated/sn/ri_r.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

struct DecompLines {
  std::vector<int> L;        // the "iter=" lines' L
  std::vector<double> ff;    // every "ff=" value
};

// Writes the M packed matrices to a record, runs the decomposition on a
// fresh pool (which must be back at its level after it) and reads the lines.
DecompLines decompose(const std::vector<double>& R, int32_t M, int32_t N, int32_t Lmax) {
  const char* name = "ri_Rnnm";
  mem_hook(nullptr, int64_t{1} << 27, 0);
  rec_open_store("", -16);  // in memory
  rec_write(name, 0, R.data(), static_cast<int64_t>(8 * R.size()));
  const int64_t before = gen_test::pool_query('m');
  testing::internal::CaptureStdout();
  oo_ri_r_decompose(name, M, N, Lmax, 1e-6);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gen_test::pool_query('m'), before);
  rec_free(name);
  rec_close_store();
  DecompLines run;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("iter=", 0) == 0) run.L.push_back(std::stoi(line.substr(line.find("L=") + 2)));
    if (line.rfind("ff=", 0) == 0) run.ff.push_back(std::stod(line.substr(3)));
  }
  return run;
}

std::vector<double> random_packed(int32_t M, int32_t N, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> R(static_cast<size_t>(M) * N * (N + 1) / 2);
  for (double& x : R) x = u(gen);
  return R;
}

TEST(RiRDecompose, RankOneTermsFitExactlyInTheFirstIteration) {
  const int32_t M = 3, N = 5;
  mem_hook(nullptr, int64_t{1} << 22, 0);
  // Orthonormal u_k and R_m = sum_k a(m,k) u_k u_k^T with distinct weights.
  std::vector<double> P = random_packed(1, N, 4), U(N * N), e(N);
  la_eigen_symmetric(P.data(), U.data(), e.data(), N);
  std::vector<double> R(static_cast<size_t>(M) * N * (N + 1) / 2, 0.0);
  for (int m = 0; m < M; ++m)
    for (int k = 0; k < N; ++k) {
      const double a = (m + 1) * (k + 1) + 0.5 * k * k;
      for (int r = 0, x = 0; r < N; ++r)
        for (int c = 0; c <= r; ++c, ++x) R[m * N * (N + 1) / 2 + x] += a * U[k * N + r] * U[k * N + c];
    }
  const DecompLines run = decompose(R, M, N, 16 * M);
  EXPECT_EQ(run.L, (std::vector<int>{N}));
  ASSERT_EQ(run.ff.size(), static_cast<size_t>(M));
  for (double ff : run.ff) EXPECT_LT(ff, 1e-24);
}

TEST(RiRDecompose, VectorSetStaysWithinItsCap) {
  const struct {
    int32_t M, N, Lmax;
  } rows[] = {{2, 6, 32}, {2, 6, 9}, {1, 6, 4}};  // the last: a cap below N
  for (const auto& row : rows) {
    const DecompLines run = decompose(random_packed(row.M, row.N, 7), row.M, row.N, row.Lmax);
    ASSERT_FALSE(run.L.empty());
    EXPECT_EQ(run.L.front(), row.N);
    for (size_t k = 1; k < run.L.size(); ++k) {
      EXPECT_LE(run.L[k], row.Lmax);
      EXPECT_GT(run.L[k], run.L[k - 1]);
    }
    // Growth stops at the cap, at the latest after 32 iterations.
    EXPECT_LE(run.L.size(), 32u);
    if (row.N >= row.Lmax) {
      EXPECT_EQ(run.L.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace kelvane
