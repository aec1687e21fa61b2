// Cluster block algebra: transformations against direct four-index sums,
// derivatives against central differences, scatter-gather round trips,
// occupations and the full contraction.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "nddo/cluster_algebra.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

void ensure_pool_cluster_algebra() {
  // The static initializer makes the mem_hook call on the first pass only, so every test can start
  // with this function; the comma operator drops the call's result and leaves true.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// Index at which row i of a packed lower triangle starts, and equally the number of entries in its
// first i rows: 6 for i = 3.
int64_t tri_cluster_algebra(int64_t i) { return i * (i + 1) / 2; }
// Both orders of a pair give one index, so callers may loop over full squares: (3, 1) and (1, 3)
// both give 6 + 1 = 7.
int64_t pr(int64_t a, int64_t b) { return a >= b ? tri_cluster_algebra(a) + b : tri_cluster_algebra(b) + a; }
// The pair indices are packed once more as a triangle, which gives all eight index permutations of
// a symmetric four-index element one place: (1 0|1 1) has P = 1 and Q = 2, hence 3 + 1 = 4.
int64_t quad(int64_t i, int64_t j, int64_t k, int64_t l) {
  const int64_t P = pr(i, j), Q = pr(k, l);
  return P >= Q ? tri_cluster_algebra(P) + Q : tri_cluster_algebra(Q) + P;
}

// The seed is fixed, so a failure repeats on the next run; each array of a test takes its own seed
// so that no two of them hold the same numbers.
Vec random_cluster_algebra(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec v(n);
  for (double& x : v) x = u(rng);
  return v;
}

double direct(const Vec& X, const Vec& B, int32_t g, int32_t p, int32_t q, int32_t r, int32_t s, bool back) {
  // With `back` set the same sum runs over the transpose of B, so one reference serves both
  // directions.
  auto b = [&](int32_t row, int32_t col) { return back ? B[col * g + row] : B[row * g + col]; };
  double sum = 0.0;
  for (int32_t i = 0; i < g; ++i)
    for (int32_t j = 0; j < g; ++j)
      for (int32_t k = 0; k < g; ++k)
        for (int32_t l = 0; l < g; ++l) sum += b(p, i) * b(q, j) * b(r, k) * b(s, l) * X[quad(i, j, k, l)];
  return sum;
}

TEST(NddoClusterAlgebra, TransformsEqualDirectSums) {
  ensure_pool_cluster_algebra();
  const int32_t g = 5;
  // X0 and A0 stay untouched as input of the reference sums, because the transforms overwrite the
  // array they are given. For g = 5 quad reaches 14 * 15 / 2 + 14 = 119.
  const Vec B = random_cluster_algebra(g * g, 1), X0 = random_cluster_algebra(nddo_supermatrix_size(g), 2), A0 = random_cluster_algebra(tri_cluster_algebra(g), 3);
  Vec X = X0;
  nddo_transform_supermatrix(X.data(), B.data(), g);
  for (int32_t p = 0; p < g; ++p)
    for (int32_t q = 0; q < g; ++q)
      for (int32_t r = 0; r < g; ++r)
        for (int32_t s = 0; s < g; ++s) EXPECT_NEAR(X[quad(p, q, r, s)], direct(X0, B, g, p, q, r, s, false), 1e-12);
  Vec A = A0;
  nddo_transform_matrix(A.data(), B.data(), g);
  for (int32_t p = 0; p < g; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      double sum = 0.0;
      // The sum takes the full square of i and j while A0 stores one triangle, so an off-diagonal
      // element enters twice, once as (i, j) and once as (j, i).
      for (int32_t i = 0; i < g; ++i)
        for (int32_t j = 0; j < g; ++j) sum += B[p * g + i] * B[q * g + j] * A0[pr(i, j)];
      EXPECT_NEAR(A[tri_cluster_algebra(p) + q], sum, 1e-13);
    }
  // The back-transformation is the transform with B^T.
  Vec W = X0, dB(g * g, 0.0);
  // Only W is compared here; the gradient in dB is checked against differences in the next test.
  // Fixing the middle indices at 1 and 3 limits the check to 25 elements.
  nddo_back_transform_supermatrix(W.data(), X0.data(), B.data(), dB.data(), g);
  for (int32_t p = 0; p < g; ++p)
    for (int32_t s = 0; s < g; ++s) EXPECT_NEAR(W[quad(p, 1, 3, s)], direct(X0, B, g, p, 1, 3, s, true), 1e-12);
}

TEST(NddoClusterAlgebra, DerivativesAgainstCentralDifferences) {
  ensure_pool_cluster_algebra();
  const int32_t g = 4;
  const int64_t L = nddo_supermatrix_size(g);
  const Vec B = random_cluster_algebra(g * g, 4), dB = random_cluster_algebra(g * g, 5), X0 = random_cluster_algebra(L, 6), Y0 = random_cluster_algebra(L, 7);
  Vec X = X0, Y = Y0;
  // Y goes in as the derivative of X and comes out as that of the transformed X, with the part
  // from dB included; X comes out transformed.
  nddo_transform_supermatrix_derivative(X.data(), Y.data(), B.data(), dB.data(), g);
  const double h = 1e-5;
  Vec Bp(g * g), Bm(g * g), Xp(L), Xm(L);
  // B and X are displaced together, since the derivative under test is the one along both
  // directions at once. The central difference cancels the even orders in h, which leaves an error
  // of order h squared.
  for (int32_t i = 0; i < g * g; ++i) {
    Bp[i] = B[i] + h * dB[i];
    Bm[i] = B[i] - h * dB[i];
  }
  for (int64_t i = 0; i < L; ++i) {
    Xp[i] = X0[i] + h * Y0[i];
    Xm[i] = X0[i] - h * Y0[i];
  }
  nddo_transform_supermatrix(Xp.data(), Bp.data(), g);
  nddo_transform_supermatrix(Xm.data(), Bm.data(), g);
  Vec Xt = X0;
  nddo_transform_supermatrix(Xt.data(), B.data(), g);
  for (int64_t i = 0; i < L; ++i) {
    EXPECT_NEAR(X[i], Xt[i], 1e-13);
    EXPECT_NEAR(Y[i], (Xp[i] - Xm[i]) / (2 * h), 1e-7);
  }
  // dB of the back-transformations: F(B) = sum W'(pqrs) (BBBB G)(pqrs), and
  // for matrices sum P'_ij (B H B^T)_ij.
  const Vec W0 = random_cluster_algebra(L, 8), G0 = random_cluster_algebra(L, 9), P0 = random_cluster_algebra(tri_cluster_algebra(g), 10), H0 = random_cluster_algebra(tri_cluster_algebra(g), 11);
  // W0 and P0 are kept for F and Fm below because the calls overwrite W and P. With the gradients
  // starting at zero, the comparison is the same whether a call adds to them or sets them.
  Vec W = W0, grad(g * g, 0.0);
  nddo_back_transform_supermatrix(W.data(), G0.data(), B.data(), grad.data(), g);
  Vec P = P0, gradm(g * g, 0.0);
  nddo_back_transform_matrix(P.data(), H0.data(), B.data(), gradm.data(), g);
  auto F = [&](const Vec& b) {
    // The transform works in place, so each evaluation starts from a new copy of G0.
    Vec t = G0;
    nddo_transform_supermatrix(t.data(), b.data(), g);
    return nddo_contract_packed_supermatrices(W0.data(), t.data(), g);
  };
  auto Fm = [&](const Vec& b) {
    Vec t = H0;
    nddo_transform_matrix(t.data(), b.data(), g);
    double s = 0.0;
    // The full double loop counts off-diagonal elements twice, and gradm has to follow that
    // convention.
    for (int32_t i = 0; i < g; ++i)
      for (int32_t j = 0; j < g; ++j) s += P0[pr(i, j)] * t[pr(i, j)];
    return s;
  };
  for (int32_t e = 0; e < g * g; ++e) {
    Vec b = B;
    b[e] = B[e] + 1e-5;
    // Both plus values must be taken before b[e] is moved to the minus side; the two points lie
    // 2e-5 apart.
    const double fp = F(b), fmp = Fm(b);
    b[e] = B[e] - 1e-5;
    EXPECT_NEAR(grad[e], (fp - F(b)) / 2e-5, 1e-7) << e;
    EXPECT_NEAR(gradm[e], (fmp - Fm(b)) / 2e-5, 1e-8) << e;
  }
  // P := B^T P B.
  for (int32_t p = 0; p < g; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      double sum = 0.0;
      // B is indexed with the summation index as the row, the reverse of the forward check in the
      // test above.
      for (int32_t i = 0; i < g; ++i)
        for (int32_t j = 0; j < g; ++j) sum += B[i * g + p] * B[j * g + q] * P0[pr(i, j)];
      EXPECT_NEAR(P[tri_cluster_algebra(p) + q], sum, 1e-13);
    }
}

TEST(NddoClusterAlgebra, IdentityAndScatterGather) {
  ensure_pool_cluster_algebra();
  const int32_t g = 3;
  Vec I(g * g, 0.0);
  for (int32_t i = 0; i < g; ++i) I[i * g + i] = 1.0;
  const Vec X0 = random_cluster_algebra(nddo_supermatrix_size(g), 12);
  Vec X = X0;
  nddo_transform_supermatrix(X.data(), I.data(), g);
  for (size_t i = 0; i < X.size(); ++i) EXPECT_NEAR(X[i], X0[i], 1e-15);
  // A cluster of atoms 0 and 2 of a molecule whose atoms have o counts 1, 2, 1
  // and v counts 1, 0, 2: molecule N = 7, cluster g = 1 + 1 + 1 + 2 = 5.
  const int32_t offsets[4] = {0, 3, 4, 5}, counts[4] = {1, 1, 1, 2};
  // Cluster functions 0 to 4 land on molecule functions 0, 3, 4, 5 and 6. Molecule functions 1 and
  // 2 are the o functions of atom 1 and must stay untouched.
  const NddoClusterLayout layout{offsets, counts};
  const int32_t N = 7, gc = 5;
  const Vec cm = random_cluster_algebra(tri_cluster_algebra(gc), 13), cs = random_cluster_algebra(nddo_supermatrix_size(gc), 14);
  Vec mm(tri_cluster_algebra(N), 0.0), ms(nddo_supermatrix_size(N), 0.0), back_m(tri_cluster_algebra(gc)), back_s(cs.size());
  // A coefficient of zero must leave the zero arrays exactly zero, and the scatters with -2 below
  // build on them.
  nddo_scatter_cluster_matrix(mm.data(), cm.data(), layout, 0.0, 4);
  nddo_scatter_cluster_supermatrix(ms.data(), cs.data(), layout, 0.0, 4);
  for (double x : mm) EXPECT_EQ(x, 0.0);
  for (double x : ms) EXPECT_EQ(x, 0.0);
  nddo_scatter_cluster_matrix(mm.data(), cm.data(), layout, -2.0, 4);
  nddo_scatter_cluster_supermatrix(ms.data(), cs.data(), layout, -2.0, 4);
  nddo_gather_cluster_matrix(mm.data(), back_m.data(), layout, 4);
  nddo_gather_cluster_supermatrix(ms.data(), back_s.data(), layout, 4);
  // Exact comparison is justified: the targets were zero, and multiplying by -2 does not round in
  // binary floating point.
  for (size_t i = 0; i < cm.size(); ++i) EXPECT_EQ(back_m[i], -2.0 * cm[i]);
  for (size_t i = 0; i < cs.size(); ++i) EXPECT_EQ(back_s[i], -2.0 * cs[i]);
  EXPECT_EQ(mm[pr(6, 5)], -2.0 * cm[pr(4, 3)]);  // cluster functions 3, 4 are molecule 5, 6
  EXPECT_EQ(mm[pr(1, 0)], 0.0);                  // atom 1 is not in the cluster
}

TEST(NddoClusterAlgebra, OccupationsAndContraction) {
  NddoSpecies tm{}, h{};
  tm.Lo = 2;
  tm.ne[0] = 2;
  tm.ne[1] = 6;
  tm.ne[2] = 5;
  h.Lo = 0;
  h.ne[0] = 1;
  const NddoSpecies* atoms[2] = {&tm, &h};
  double occ[10];
  nddo_function_occupations(occ, atoms, 2);
  // The electrons of a shell spread evenly over its 2l + 1 functions: 2 / 1 for s, 6 / 3 for p and
  // 5 / 5 for d, then the single s function of the second atom.
  const double expect[10] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(occ[i], expect[i]);
  const int32_t n = 3;
  const Vec X = random_cluster_algebra(nddo_supermatrix_size(n), 15), Y = random_cluster_algebra(nddo_supermatrix_size(n), 16);
  // Each packed element counts as often as its indices can be permuted: (0 0|0 0) once, (1 0|0 0)
  // four times and (1 0|2 0) eight times. The contraction has to supply these weights itself.
  double full = 0.0;
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b < n; ++b)
      for (int32_t c = 0; c < n; ++c)
        for (int32_t d = 0; d < n; ++d) full += X[quad(a, b, c, d)] * Y[quad(a, b, c, d)];
  EXPECT_NEAR(nddo_contract_packed_supermatrices(X.data(), Y.data(), n), full, 1e-13);
}

}  // namespace
}  // namespace kelvane
