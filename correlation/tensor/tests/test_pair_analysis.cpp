// Orbital moments, orbital polarisabilities and the pair-energy table:
// expectation values and polarisabilities against their definitions, and
// the table's distance rule (a pair exactly 2 bohr apart is printed, a
// closer one is not; one orbital prints the header alone).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/pair_analysis.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::new_record;

using VecPairAnalysis = std::vector<double>;

// The fixed seed makes every run see the same values, and each caller passes its own seed so that
// no two records in a test coincide.
VecPairAnalysis random_pair_analysis(int64_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  VecPairAnalysis v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  return v;
}
// Operators are stored one after another as lower triangles of N(N+1)/2 elements. An index pair
// above the diagonal is swapped, which makes the operator symmetric: with N = 6, k = 1, r = 2, c =
// 4 the element is 21 + 10 + 2 = 33.
double packed_pair_analysis(const VecPairAnalysis& X, int64_t k, int NPairAnalysis, int r, int c) {
  return r >= c ? X[k * NPairAnalysis * (NPairAnalysis + 1) / 2 + r * (r + 1) / 2 + c] : X[k * NPairAnalysis * (NPairAnalysis + 1) / 2 + c * (c + 1) / 2 + r];
}
// Matrix element of operator k between orbital p of C and orbital q of D. An orbital's
// coefficients are contiguous, so the basis index runs fastest.
double sandwich(const VecPairAnalysis& X, int k, const VecPairAnalysis& C, int p, const VecPairAnalysis& D, int q, int NPairAnalysis) {
  double s = 0;
  for (int r = 0; r < NPairAnalysis; ++r)
    for (int c = 0; c < NPairAnalysis; ++c) s += C[r + NPairAnalysis * p] * packed_pair_analysis(X, k, NPairAnalysis, r, c) * D[c + NPairAnalysis * q];
  return s;
}

// Orbital order in C, D and e: index 0 is left out of the results, 1 and 2 are the orbitals
// analysed, and 3 to 5 are the Nv = 3 orbitals summed over.
constexpr int NPairAnalysis = 6, NcPairAnalysis = 1, NoPairAnalysis = 2;

TEST(PairAnalysis, MomentsAndPolarisabilitiesFollowTheirDefinitions) {
  tensor_test::fresh_store();
  const int K = 9, Nv = NPairAnalysis - NcPairAnalysis - NoPairAnalysis;
  const VecPairAnalysis X = random_pair_analysis(K * NPairAnalysis * (NPairAnalysis + 1) / 2, 1), C = random_pair_analysis(NPairAnalysis * NPairAnalysis, 2), D = random_pair_analysis(NPairAnalysis * NPairAnalysis, 3);
  // Ascending energies keep every denominator below positive; the smallest is 0.3 + 0.5 = 0.8.
  VecPairAnalysis e = {-2.0, -0.9, -0.5, 0.3, 0.6, 1.2};
  new_record("X", X);
  new_record("C", C);
  new_record("D", D);
  new_record("e", e);
  new_record("eo", {e[1], e[2]});
  new_record("xo", VecPairAnalysis(K * NoPairAnalysis, 0.0));
  // Six packed tensor elements per orbital come first, then one b per orbital: for two orbitals b
  // sits at 12 and 13.
  new_record("A", VecPairAnalysis(7 * NoPairAnalysis, 0.0));
  testing::internal::CaptureStdout();
  ten_orbital_expectation_values("X", "C", "xo", NcPairAnalysis, NoPairAnalysis, NPairAnalysis, K);
  ten_orbital_polarizabilities("A", "eo", "e", "X", "C", "D", NPairAnalysis, NcPairAnalysis, NoPairAnalysis);
  const std::string out = testing::internal::GetCapturedStdout();
  const VecPairAnalysis xo = read_record("xo", K * NoPairAnalysis), A = read_record("A", 7 * NoPairAnalysis);
  for (int j = 0; j < NoPairAnalysis; ++j)
    for (int k = 0; k < K; ++k) EXPECT_NEAR(xo[j * K + k], sandwich(X, k, C, NcPairAnalysis + j, C, NcPairAnalysis + j, NPairAnalysis), 1e-13);
  EXPECT_EQ(out.rfind("xo:\n", 0), 0u);
  for (int i = 0; i < NoPairAnalysis; ++i) {
    double al[3][3] = {}, qq = 0;
    for (int a = 0; a < Nv; ++a) {
      double R[3];
      // C and D are independent random matrices, so taking either orbital from the wrong one
      // changes the result.
      for (int k = 0; k < 3; ++k) R[k] = sandwich(X, k, D, NcPairAnalysis + NoPairAnalysis + a, C, NcPairAnalysis + i, NPairAnalysis);
      const double d = e[NcPairAnalysis + NoPairAnalysis + a] - e[NcPairAnalysis + i];
      for (int k = 0; k < 3; ++k) {
        qq += R[k] * R[k] / (d * d);
        for (int l = 0; l < 3; ++l) al[k][l] += R[k] * R[l] / d;
      }
    }
    // Lower triangle by rows: xx, xy, yy, xz, yz, zz.
    const double want[6] = {al[0][0], al[0][1], al[1][1], al[0][2], al[1][2], al[2][2]};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(A[6 * i + k], want[k], 1e-12) << i << " " << k;
    // Equals the mean of the energy gaps d weighted by R^2 / d^2, so it lies between the smallest
    // and largest gap of orbital i.
    const double b = (al[0][0] + al[1][1] + al[2][2]) / qq;
    EXPECT_NEAR(A[6 * NoPairAnalysis + i], b, 1e-12);
    char line[64];
    std::snprintf(line, sizeof line, "b(%d)=%12.8lf\n", i, A[6 * NoPairAnalysis + i]);
    EXPECT_NE(out.find(line), std::string::npos) << out;
  }
}

// Three orbitals: centroids (0,0,0), (2,0,0), (0,1,0); pairs 1-2 at exactly
// 2 bohr, 1-3 at 1 bohr, 2-3 at sqrt(5).
TEST(PairAnalysis, TableKeepsPairsAtTwoBohrAndBeyond) {
  tensor_test::fresh_store();
  const int n = 3;
  const double c[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  VecPairAnalysis m(9 * n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      m[9 * i + k] = c[i][k];
      // Second moment about the origin: the squared centroid plus a spread of 0.5 (i + 1) along
      // each axis.
      m[9 * i + 3 + k] = c[i][k] * c[i][k] + 0.5 * (i + 1);  // spread trace 1.5 (i + 1)
    }
  }
  VecPairAnalysis A(7 * n, 0.0);
  for (int i = 0; i < n; ++i) {
    // Elements 0, 2 and 5 are the diagonal of the packed tensor, giving isotropic tensors of 1, 2
    // and 3.
    A[6 * i + 0] = A[6 * i + 2] = A[6 * i + 5] = 1.0 + i;
    A[6 * n + i] = 0.5 * (i + 1);
  }
  VecPairAnalysis E(n * n, 0.0);
  // Only elements with row above column index are filled, the larger orbital index being the row.
  E[1 * n + 0] = -1e-3;
  E[2 * n + 0] = -2e-3;
  E[2 * n + 1] = -3e-4;
  new_record("E", E);
  new_record("m", m);
  new_record("A", A);
  testing::internal::CaptureStdout();
  ten_print_pair_energies("E", "m", "A", n);
  const std::string out = testing::internal::GetCapturedStdout();
  std::istringstream lines(out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // The header and pairs 1-2 and 2-3; pair 1-3 is dropped.
  ASSERT_EQ(rows.size(), 3u) << out;
  EXPECT_EQ(rows[0], "  i  j   E            E*r^6        E*r^6/a      r          a*a         b         q          q      ");
  char want[160];
  // Pair 1-2: r^6 = 64, the diagonal products 1 * 2 sum to 6 over three axes, and b is the
  // geometric mean of 0.5 and 1.0. The last two columns are the spread traces 1.5 and 3.0.
  const double r = 2.0, aa = 1.0 * 2.0 * 3, b = std::sqrt(0.5 * 1.0);
  std::snprintf(want, sizeof want, " %2d %2d %11.8lf %12.8lf %12.8lf %10.6lf %10.6lf %10.6lf %10.6lf %10.6lf", 1, 2,
                -1e-3, -1e-3 * 64, -1e-3 * 64 / aa, r, aa, b, 1.5, 3.0);
  EXPECT_EQ(rows[1], want);
  EXPECT_EQ(rows[2].substr(0, 7), "  2  3 ");
  // One orbital: the header alone.
  testing::internal::CaptureStdout();
  ten_print_pair_energies("E", "m", "A", 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), rows[0] + "\n");
}

// The pair energies of random doubles records add up to the spin-adapted
// product <T|K~> of the record algebra.
TEST(PairAnalysis, PairEnergiesAddUpToTheSpinAdaptedProduct) {
  tensor_test::fresh_store();
  const int32_t no = 3, nv = 4;
  const int64_t size = int64_t{no} * no * nv * nv;
  for (const char* name : {"T", "K"}) ten_size_record(name, nv, nv, no, no, 1);
  // The temporary vector lives until the end of the statement, so its pointer stays valid
  // throughout the write.
  rec_write("T", 0, random_pair_analysis(size, 4).data(), 8 * size);
  rec_write("K", 0, random_pair_analysis(size, 5).data(), 8 * size);
  new_record("E", VecPairAnalysis(no * no, 0.0));
  ten_pair_energies("T", "K", "E", no, nv);
  const VecPairAnalysis E = read_record("E", no * no);
  double sum = 0, product = 0;
  // Sums the full square of no * no = 9 elements, diagonal included.
  for (double x : E) sum += x;
  ten_dot_vvoo_slots("T", "K", &product, 0, 0, 1, no, nv);
  EXPECT_NEAR(sum, product, 1e-12);
}

}  // namespace
}  // namespace kelvane
