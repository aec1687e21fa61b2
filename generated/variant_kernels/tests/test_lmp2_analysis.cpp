// The natural-orbital analysis of the local MP2: a worked case printed in
// full, the pair natural orbitals against a naive evaluation in the virtual
// basis, the threshold cases, the virtual-density occupations against a
// naive density, and the pool hygiene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/lmp2_analysis.h"
#include "linalg/eigen.h"

namespace kelvane::gen_test {
namespace {

// Random symmetric n x n matrix (dense) with a given shift of the diagonal.
std::vector<double> random_symmetric(int n, double shift, std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  std::vector<double> A(static_cast<size_t>(n) * n);
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) A[r * n + s] = A[s * n + r] = u(gen) + (r == s ? shift + r : 0.0);
  return A;
}

// Eigenvalues, ascending, of a dense symmetric matrix.
std::vector<double> eigenvalues(const std::vector<double>& A, int n) {
  std::vector<double> P, V(static_cast<size_t>(n) * n), e(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) P.push_back(A[r * n + s]);
  la_eigen_symmetric(P.data(), V.data(), e.data(), n);
  return e;
}

// Every number of the printed lines, in order (headings skipped).
std::vector<double> printed_numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find('(') != std::string::npos || line.find('=') != std::string::npos) continue;
    std::istringstream words(line);
    double x;
    while (words >> x) out.push_back(x);
  }
  return out;
}

struct PairCase {
  int No, Nv;
  std::vector<double> Foo, Fvv, V;
  std::vector<double> C, w;
  std::vector<int32_t> nv;
  std::string out;
  void run(double threshold) {
    C.assign(static_cast<size_t>(No) * Nv * Nv, 0.0);
    w.assign(static_cast<size_t>(No) * Nv, 0.0);
    nv.assign(static_cast<size_t>(No), -1);
    mem_hook(nullptr, int64_t{1} << 22, 0);
    testing::internal::CaptureStdout();
    gk_r_lmp2_pno_analysis(Foo.data(), Fvv.data(), V.data(), C.data(), w.data(), nv.data(), No, Nv,
                           threshold);
    out = testing::internal::GetCapturedStdout();
  }
};

PairCase random_case(int No, int Nv, unsigned seed) {
  std::mt19937 gen(seed);
  PairCase c{No, Nv, random_symmetric(No, -1.0, gen), random_symmetric(Nv, 0.5, gen), {}, {}, {}, {}, {}};
  // Rvvoo with symmetric diagonal pair blocks.
  c.V.assign(static_cast<size_t>(Nv) * Nv * No * No, 0.0);
  for (int i = 0; i < No; ++i) {
    const std::vector<double> B = random_symmetric(Nv, 0.0, gen);
    std::copy(B.begin(), B.end(), c.V.begin() + static_cast<int64_t>(Nv) * Nv * (No + 1) * i);
  }
  return c;
}

TEST(Lmp2PairNaturalOrbitals, WorkedCasePrintedInFull) {
  // Fvv = diag(1, 2), Foo = -1/2, V_00 = diag(0.3, 0): X = diag(-0.1, 0),
  // occupations 0.01 and 0; one kept orbital, energies 1 and 2, C = 1.
  // The occupations are negated eigenvalues, so a zero one prints as -0.
  PairCase c{1, 2, {-0.5}, {1, 0, 0, 2}, {0.3, 0, 0, 0}, {}, {}, {}, {}};
  c.run(1e-5);
  EXPECT_EQ(c.nv[0], 1);
  EXPECT_EQ(c.out,
            "w(0):\n  0.01000000 -0.00000000\n"  // the negated zero eigenvalue
            "C(0):\n  1.00000000  0.00000000\n  0.00000000  1.00000000\n"
            "nv=1\n"
            "e(0):\n  1.00000000  2.00000000\n"
            "C(0):\n  1.00000000  0.00000000\n  0.00000000  1.00000000\n");
}

TEST(Lmp2PairNaturalOrbitals, AgainstNaiveVirtualBasis) {
  PairCase c = random_case(3, 6, 11);
  c.run(2e-3);
  const int No = c.No, Nv = c.Nv;
  // Fvv eigenpairs, naive semicanonical amplitudes, back to the virtuals.
  std::vector<double> P, U(Nv * Nv), e(Nv);
  for (int r = 0; r < Nv; ++r)
    for (int s = 0; s <= r; ++s) P.push_back(c.Fvv[r * Nv + s]);
  la_eigen_symmetric(P.data(), U.data(), e.data(), Nv);
  for (int i = 0; i < No; ++i) {
    const double* Vii = c.V.data() + static_cast<int64_t>(Nv) * Nv * (No + 1) * i;
    std::vector<double> Xv(Nv * Nv, 0.0);  // X over the virtual orbitals
    for (int r = 0; r < Nv; ++r)
      for (int s = 0; s < Nv; ++s) {
        double m = 0.0;
        for (int a = 0; a < Nv; ++a)
          for (int b = 0; b < Nv; ++b) m += U[r * Nv + a] * Vii[a + Nv * b] * U[s * Nv + b];
        const double x = m / (2 * c.Foo[i * (No + 1)] - e[r] - e[s]);
        for (int a = 0; a < Nv; ++a)
          for (int b = 0; b < Nv; ++b) Xv[a * Nv + b] += U[r * Nv + a] * x * U[s * Nv + b];
      }
    std::vector<double> XX(Nv * Nv, 0.0);
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b < Nv; ++b)
        for (int d = 0; d < Nv; ++d) XX[a * Nv + b] += Xv[a * Nv + d] * Xv[d * Nv + b];
    std::vector<double> occ = eigenvalues(XX, Nv);
    std::reverse(occ.begin(), occ.end());
    const int kept = static_cast<int>(std::count_if(occ.begin(), occ.end(), [](double o) { return o >= 2e-3; }));
    ASSERT_EQ(c.nv[i], kept) << "pair " << i;
    const double* Ci = c.C.data() + static_cast<int64_t>(Nv) * Nv * i;
    auto dot = [&](const double* x, const std::vector<double>& M, const double* y) {
      double s = 0.0;
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b) s += x[a] * M[a * Nv + b] * y[b];
      return s;
    };
    for (int r = 0; r < Nv; ++r)
      for (int s = 0; s < Nv; ++s) {
        const double* cr = Ci + r * Nv;
        const double* cs = Ci + s * Nv;
        double overlap = 0.0;
        for (int a = 0; a < Nv; ++a) overlap += cr[a] * cs[a];
        EXPECT_NEAR(overlap, r == s ? 1.0 : 0.0, 1e-12);
        // Fvv diagonal inside each set with the returned energies.
        const bool same_set = (r < kept) == (s < kept);
        // The kept orbitals span the leading natural orbitals: X X maps the
        // kept set into itself.
        if (same_set) {
          EXPECT_NEAR(dot(cr, c.Fvv, cs), r == s ? c.w[i * Nv + r] : 0.0, 1e-10);
        } else {
          EXPECT_NEAR(dot(cr, XX, cs), 0.0, 1e-12);
        }
      }
    // Occupations of the kept set are those of X X restricted to it.
    double trace = 0.0, want = 0.0;
    for (int r = 0; r < kept; ++r) trace += dot(Ci + r * Nv, XX, Ci + r * Nv), want += occ[r];
    EXPECT_NEAR(trace, want, 1e-12);
  }
}

TEST(Lmp2PairNaturalOrbitals, ThresholdCases) {
  PairCase base = random_case(2, 5, 23);
  base.run(0.0);
  ASSERT_EQ(base.nv, (std::vector<int32_t>{5, 5}));
  const std::vector<double> fvv_levels = eigenvalues(base.Fvv, base.Nv);
  struct Row {
    const char* what;
    double threshold;
    bool zero_block;
    int32_t want_nv0;
  };
  const Row rows[] = {
      {"every occupation kept", -1.0, false, 5},
      {"nothing reaches the threshold", 1.0, false, 0},
      {"zero pair block, positive threshold", 1e-5, true, 0},
      {"zero pair block, zero threshold", 0.0, true, 5},
  };
  for (const Row& row : rows) {
    PairCase c = base;
    if (row.zero_block) std::fill(c.V.begin(), c.V.begin() + c.Nv * c.Nv, 0.0);
    c.run(row.threshold);
    EXPECT_EQ(c.nv[0], row.want_nv0) << row.what;
    // One set only: the energies are those of Fvv itself.
    for (int r = 0; r < c.Nv; ++r) EXPECT_NEAR(c.w[r], fvv_levels[r], 1e-10) << row.what;
  }
  // Thresholds between neighbouring printed occupations of pair 0 (the
  // first line under "w(0):", descending) keep the leading ones.
  const std::vector<double> occ = printed_numbers(base.out);
  for (int k = 1; k < 5; ++k) {
    PairCase c = base;
    c.run(0.5 * (occ[k - 1] + occ[k]));
    EXPECT_EQ(c.nv[0], k) << "threshold between occupations " << k - 1 << " and " << k;
  }
}

TEST(Lmp2PairNaturalOrbitals, OccupationEqualToThresholdIsKept) {
  // Fvv = 1, Foo = -1/2: X = V / -3 exactly; V_00 = diag(-0.75, -0.375) gives
  // occupations 1/16 and 1/64, both exact in binary.
  PairCase c{1, 2, {-0.5}, {1, 0, 0, 1}, {-0.75, 0, 0, -0.375}, {}, {}, {}, {}};
  const struct {
    double threshold;
    int32_t nv;
  } rows[] = {{1.0 / 64, 2}, {1.0 / 16, 1}, {1.0 / 16 + 1e-12, 0}};
  for (const auto& row : rows) {
    c.run(row.threshold);
    EXPECT_EQ(c.nv[0], row.nv) << "threshold " << row.threshold;
  }
}

TEST(Lmp2VirtualOccupations, AgainstNaiveDensity) {
  const int No = 3, Nv = 4;
  std::mt19937 gen(5);
  Arr T({Nv, Nv, No, No}, gen);
  mem_hook(nullptr, int64_t{1} << 22, 0);
  testing::internal::CaptureStdout();
  gk_r_lmp2_osv_occupations(T.p(), No, Nv);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::vector<double> got = printed_numbers(out);
  ASSERT_EQ(got.size(), static_cast<size_t>(No * Nv));
  for (int i = 0; i < No; ++i) {
    EXPECT_NE(out.find("o(" + std::to_string(i) + "):\n"), std::string::npos);
    std::vector<double> D(Nv * Nv, 0.0);
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b < Nv; ++b)
        for (int j = 0; j < No; ++j)
          for (int c = 0; c < Nv; ++c) {
            const double tp_b = 2 * T(b, c, j, i) - T(c, b, j, i);
            const double tp_a = 2 * T(a, c, j, i) - T(c, a, j, i);
            D[a * Nv + b] += T(a, c, j, i) * tp_b + tp_a * T(b, c, j, i);
          }
    const std::vector<double> want = eigenvalues(D, Nv);
    for (int r = 0; r < Nv; ++r) EXPECT_NEAR(got[i * Nv + r], want[r], 5e-8 * std::max(1.0, std::fabs(want[r])));
  }
}

TEST(Lmp2Analysis, PoolAndZeroCounts) {
  PairCase c = random_case(2, 3, 7);
  std::vector<double> C(2 * 9), w(6);
  std::vector<int32_t> nv(2);
  testing::internal::CaptureStdout();
  expect_pool_use([&] {
    gk_r_lmp2_pno_analysis(c.Foo.data(), c.Fvv.data(), c.V.data(), C.data(), w.data(), nv.data(), 2, 3, 1e-5);
  }, 4 * 9 + 3);
  std::mt19937 gen(3);
  Arr T({3, 3, 2, 2}, gen);
  expect_pool_use([&] { gk_r_lmp2_osv_occupations(T.p(), 2, 3); }, 3 * 9 + 3);
  // No = 0 or Nv = 0: no output, no pool, nothing written (nv set to 0).
  Sentinels s;
  double* Foo = s.make();
  double* Fvv = s.make();
  double* V = s.make();
  double* Cs = s.make();
  double* ws = s.make();
  std::vector<int32_t> nvs(2, 9);
  expect_pool_use([&] {
    gk_r_lmp2_pno_analysis(Foo, Fvv, V, Cs, ws, nvs.data(), 0, 3, 1e-5);
    gk_r_lmp2_pno_analysis(Foo, Fvv, V, Cs, ws, nvs.data(), 2, 0, 1e-5);
    gk_r_lmp2_osv_occupations(V, 0, 3);
    gk_r_lmp2_osv_occupations(V, 2, 0);
  }, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(s.untouched());
  EXPECT_EQ(nvs, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(out.find("o(", out.find("o(1):") + 1), std::string::npos);
}

}  // namespace
}  // namespace kelvane::gen_test
