// The dense full-space kernels against their written formulas, the adjoint
// relations that the orbital-optimised methods rely on, finite differences of
// the coefficient gradients, and the pool bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using VecFullSpaceKernels = std::vector<double>;
using gen_test::relative_difference;

// The engine restarts from the seed on each call, so a seed and length give the same values on
// each call. A shorter request with the same seed is a prefix of the longer one, which is why
// arrays meant to be independent within a test get different seeds.
VecFullSpaceKernels random_vec_full_space_kernels(int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  VecFullSpaceKernels v(static_cast<size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

// A random array with the eight index symmetries of (pq|rs).
VecFullSpaceKernels symmetric_integrals(int32_t N, unsigned seed) {
  const int64_t n = N;
  // The average reads V and writes to a separate S. Writing back into V would mix entries already
  // averaged with raw ones, and the symmetry would be lost.
  VecFullSpaceKernels V = random_vec_full_space_kernels(n * n * n * n, seed), S(V.size(), 0.0);
  // The first index runs fastest. For n = 5, at(1, 2, 0, 3) = 1 + 5 * (2 + 5 * (0 + 5 * 3)) = 386.
  auto at = [n](int64_t p, int64_t q, int64_t r, int64_t s) { return p + n * (q + n * (r + n * s)); };
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) {
          // Coinciding indices need no special case. For (1,0,0,0) the eight terms are four
          // distinct entries taken twice, so each has weight 1/4. Entries related by symmetry add
          // the same eight numbers in a different order, so they agree to rounding and not
          // necessarily bit for bit.
          const double x = 0.125 * (V[at(p, q, r, s)] + V[at(q, p, r, s)] + V[at(p, q, s, r)] + V[at(q, p, s, r)] +
                                    V[at(r, s, p, q)] + V[at(s, r, p, q)] + V[at(r, s, q, p)] + V[at(s, r, q, p)]);
          S[at(p, q, r, s)] = x;
        }
  return S;
}

VecFullSpaceKernels symmetric_matrix(int32_t N, unsigned seed) {
  // The lower triangle is then copied onto the upper one, so mirrored elements are equal bit for
  // bit. The diagonal keeps its random values.
  VecFullSpaceKernels A = random_vec_full_space_kernels(int64_t{N} * N, seed);
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j < i; ++j) A[j * N + i] = A[i * N + j];
  return A;
}

// The length comes from a, so b must have at least as many elements. For matrices and four-index
// arrays this is the elementwise inner product in which the adjoint relations below are stated.
double dot(const VecFullSpaceKernels& a, const VecFullSpaceKernels& b) {
  double s = 0.0;
  for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

// The tests that run four-index kernels call this first, because those kernels take a scratch
// block from the pool. The Coulomb, two-index and rotation tests run without it.
void with_pool() { mem_hook(nullptr, int64_t{1} << 26, 0); }

// The block element of the written formula, flag by flag.
VecFullSpaceKernels naive_four_index(const VecFullSpaceKernels& V, const VecFullSpaceKernels* C[4], int32_t N, const int32_t sz[4], int32_t flags) {
  const int64_t n = N;
  auto v = [&](int64_t a, int64_t b, int64_t c, int64_t d) { return V[a + n * (b + n * (c + n * d))]; };
  // Bit 2 set reads the labels as (ab|cd); clear, it reads them as <ab|cd> = (ac|bd). Bit 1
  // subtracts the exchanged integral, which swaps a with c in the first order and a with b in the
  // second. The result therefore changes sign under a different swap in each order.
  auto w = [&](int64_t a, int64_t b, int64_t c, int64_t d) {
    if ((flags & 2) != 0) return (flags & 1) != 0 ? v(a, b, c, d) - v(c, b, a, d) : v(a, b, c, d);
    return (flags & 1) != 0 ? v(a, c, b, d) - v(b, c, a, d) : v(a, c, b, d);
  };
  VecFullSpaceKernels out(static_cast<size_t>(int64_t{sz[0]} * sz[1] * sz[2] * sz[3]), 0.0);
  for (int32_t s = 0; s < sz[3]; ++s)
    for (int32_t r = 0; r < sz[2]; ++r)
      for (int32_t q = 0; q < sz[1]; ++q)
        for (int32_t p = 0; p < sz[0]; ++p) {
          double sum = 0.0;
          for (int64_t a = 0; a < n; ++a)
            for (int64_t b = 0; b < n; ++b)
              for (int64_t c = 0; c < n; ++c)
                for (int64_t d = 0; d < n; ++d)
                  sum += (*C[0])[p * n + a] * (*C[1])[q * n + b] * (*C[2])[r * n + c] * (*C[3])[s * n + d] *
                         w(a, b, c, d);
          // The block has its first index fastest, while the coefficient sets are stored by row
          // with N columns. For sizes 3, 2, 4, 5 the element (2,1,3,4) lands at 2 + 3 * (1 + 2 *
          // (3 + 4 * 4)) = 119, the last of 120.
          out[p + sz[0] * (q + sz[1] * (r + int64_t{sz[2]} * s))] = sum;
        }
  return out;
}

// size[k] is the number of rows in coefficient set k, and each row has N entries.
struct FourIndexCase {
  int32_t N;
  int32_t size[4];
};
// The first case has four different sizes below N, so a stride taken from the wrong set gives
// wrong elements. The second uses full sets, and the third covers a single row next to a set of N
// rows.
constexpr FourIndexCase kFourIndexCases[] = {{6, {3, 2, 4, 5}}, {5, {5, 5, 5, 5}}, {7, {1, 6, 2, 7}}};

// ---------------------------------------------------------------- Coulomb and exchange

TEST(FullSpaceKernels, CoulombExchangeMatchFormulaAndPairDensitiesAreTheirAdjoints) {
  const int32_t N = 5;
  const int64_t n = N;
  // D is not symmetric on purpose: transposing D transposes the exchange matrix, so swapped
  // indices there show up. The Coulomb matrix cannot tell D from its transpose, because V is
  // symmetric in k and l.
  const VecFullSpaceKernels V = symmetric_integrals(N, 1), D = random_vec_full_space_kernels(n * n, 2);
  // Kernel results and references start from the same 0.5, so a kernel that overwrites its output
  // instead of adding to it fails the comparison.
  VecFullSpaceKernels J(n * n, 0.5), K(n * n, 0.5), Jr(n * n, 0.5), Kr(n * n, 0.5);
  oo_build_coulomb(J.data(), D.data(), V.data(), 0.7, N);
  oo_build_exchange(K.data(), D.data(), V.data(), 0.7, N);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k)
        for (int64_t l = 0; l < n; ++l) {
          // With the first index fastest this reads (ji|lk), which equals (ij|kl) by the symmetry
          // of V. The exchange line below reads (jk|li) and subtracts it.
          Jr[i * n + j] += 0.7 * D[k * n + l] * V[j + n * i + n * n * l + n * n * n * k];
          Kr[i * n + j] -= 0.7 * D[k * n + l] * V[j + n * k + n * n * l + n * n * n * i];
        }
  EXPECT_LT(relative_difference(J, Jr), 1e-14);
  EXPECT_LT(relative_difference(K, Kr), 1e-14);

  const VecFullSpaceKernels A = symmetric_matrix(N, 3), B = symmetric_matrix(N, 4);
  // These are built from zero with factor 1, so they hold the bare matrices of B. The factor 0.3
  // then enters once on each side of the comparisons below.
  VecFullSpaceKernels JB(n * n, 0.0), KB(n * n, 0.0);
  oo_build_coulomb(JB.data(), B.data(), V.data(), 1.0, N);
  oo_build_exchange(KB.data(), B.data(), V.data(), 1.0, N);
  // P starts with random content because the pair-density kernels add to it. dot(P, V) is linear
  // in P, so the change across a call isolates what that call added: 0.3 times the sum of A_ij
  // B_kl (ij|kl) in the Coulomb case.
  VecFullSpaceKernels P = random_vec_full_space_kernels(n * n * n * n, 5);
  const double before = dot(P, V);
  oo_add_coulomb_pair_density(A.data(), B.data(), P.data(), 0.3, N);
  EXPECT_NEAR(dot(P, V) - before, 0.3 * dot(A, JB), 1e-12);
  const double middle = dot(P, V);
  oo_add_exchange_pair_density(A.data(), B.data(), P.data(), 0.3, N);
  EXPECT_NEAR(dot(P, V) - middle, 0.3 * dot(A, KB), 1e-12);  // KB already carries the minus sign

  VecFullSpaceKernels F = random_vec_full_space_kernels(n * n, 6), P0 = P;
  const VecFullSpaceKernels F0 = F;
  // With factor 0 the targets must come back bit for bit, hence exact comparisons with copies
  // taken after the earlier additions to P.
  oo_build_coulomb(F.data(), D.data(), V.data(), 0.0, N);
  oo_build_exchange(F.data(), D.data(), V.data(), 0.0, N);
  oo_add_coulomb_pair_density(A.data(), B.data(), P.data(), 0.0, N);
  EXPECT_EQ(F, F0);
  EXPECT_EQ(P, P0);
}

// ---------------------------------------------------------------- two-index kernels

TEST(FullSpaceKernels, TwoIndexTransformAndItsAdjoints) {
  // Three different dimensions, and an X that is not symmetric, make a swapped dimension or a
  // transposed X visible.
  const int32_t a = 6, b = 4, count = 3;
  const VecFullSpaceKernels X = random_vec_full_space_kernels(a * a, 7), B = random_vec_full_space_kernels(b * a, 8), C = random_vec_full_space_kernels(count * a, 9);
  // The 3 * 4 = 12 result elements start at 9.5, so adding instead of overwriting would show. Two
  // further elements lie behind them as a guard against writing too far.
  VecFullSpaceKernels out(count * b + 2, 9.5);
  oo_transform_two_index(out.data(), X.data(), B.data(), C.data(), a, b, count, 0);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t k = 0; k < b; ++k) {
      double s = 0.0;
      for (int32_t m = 0; m < a; ++m)
        for (int32_t j = 0; j < a; ++j) s += C[i * a + m] * X[m * a + j] * B[k * a + j];
      EXPECT_NEAR(out[i * b + k], s, 1e-13);
    }
  EXPECT_EQ(out[count * b], 9.5);  // exactly count x b elements written
  // acc starts as the finished result, so a call with the last argument 1 must double it.
  VecFullSpaceKernels acc = out;
  oo_transform_two_index(acc.data(), X.data(), B.data(), C.data(), a, b, count, 1);
  for (int32_t e = 0; e < count * b; ++e) EXPECT_NEAR(acc[e], 2.0 * out[e], 1e-13);
  // A count of 0 must leave the target alone even in overwrite mode; it must not be cleared.
  VecFullSpaceKernels untouched(4, 3.0);
  oo_transform_two_index(untouched.data(), X.data(), B.data(), C.data(), a, b, 0, 0);
  EXPECT_EQ(untouched, VecFullSpaceKernels(4, 3.0));

  // dot(M', Xs) = dot(G, C Xs B^T) for symmetric Xs; M' symmetric.
  const VecFullSpaceKernels G = random_vec_full_space_kernels(count * b, 10), Xs = symmetric_matrix(a, 11);
  VecFullSpaceKernels M(a * a, 0.0);
  oo_symmetric_product(G.data(), M.data(), B.data(), C.data(), a, b, count);
  VecFullSpaceKernels CXB(count * b, 0.0);
  oo_transform_two_index(CXB.data(), Xs.data(), B.data(), C.data(), a, b, count, 0);
  // The untransposed product here is C^T G B. Making it symmetric does not change its inner
  // product with a symmetric matrix, so the relation needs Xs and would not hold for the general X
  // above.
  EXPECT_NEAR(dot(M, Xs), dot(G, CXB), 1e-12);
  for (int32_t i = 0; i < a; ++i)
    for (int32_t j = 0; j < a; ++j) EXPECT_EQ(M[i * a + j], M[j * a + i]);
  // Mn starts without symmetry, yet must be symmetric afterwards. Averaging a matrix with its
  // transpose leaves the diagonal as it was, so the diagonal can be checked as old value plus
  // added product, and the remaining elements are checked for exact symmetry.
  VecFullSpaceKernels Mn = random_vec_full_space_kernels(a * a, 12), Mref = Mn;
  oo_symmetric_product(G.data(), Mn.data(), B.data(), C.data(), a, b, count);
  for (int32_t i = 0; i < a; ++i) {
    double s = 0.0;
    for (int32_t m = 0; m < count; ++m)
      for (int32_t j = 0; j < b; ++j) s += C[m * a + i] * G[m * b + j] * B[j * a + i];
    EXPECT_NEAR(Mn[i * a + i], Mref[i * a + i] + s, 1e-13);
    for (int32_t j = 0; j < i; ++j) EXPECT_EQ(Mn[i * a + j], Mn[j * a + i]);
  }

  // dot(G, C X B^T) is linear in B and in C: the gradient is the difference.
  VecFullSpaceKernels dB(b * a, 0.0), dC(count * a, 0.0);
  // In matrix form dB is G^T C X and dC is G B X^T. X is not symmetric, so a transpose in the
  // wrong place changes the result.
  oo_build_two_index_gradient(G.data(), X.data(), B.data(), C.data(), dB.data(), dC.data(), a, b, count);
  auto value = [&](const VecFullSpaceKernels& Bv, const VecFullSpaceKernels& Cv) {
    VecFullSpaceKernels o(count * b, 0.0);
    oo_transform_two_index(o.data(), X.data(), Bv.data(), Cv.data(), a, b, count, 0);
    return dot(G, o);
  };
  // Samples 5 of the 24 elements. The stride 5 does not divide the row length 6, so the column
  // changes from one sample to the next.
  for (int32_t e = 0; e < b * a; e += 5) {
    VecFullSpaceKernels Bp = B, Bm = B;
    // A step as large as 1e-3 costs no accuracy, since a linear function has no truncation error.
    // A smaller step would only magnify the rounding error in the quotient.
    Bp[e] += 1e-3;
    Bm[e] -= 1e-3;
    EXPECT_NEAR((value(Bp, C) - value(Bm, C)) / 2e-3, dB[e], 1e-10);
  }
  for (int32_t e = 0; e < count * a; e += 2) {
    VecFullSpaceKernels Cp = C, Cm = C;
    Cp[e] += 1e-3;
    Cm[e] -= 1e-3;
    EXPECT_NEAR((value(B, Cp) - value(B, Cm)) / 2e-3, dC[e], 1e-10);
  }
}

// ---------------------------------------------------------------- four-index kernels

TEST(FullSpaceKernels, FourIndexTransformMatchesFormulaForEveryFlag) {
  with_pool();
  for (const FourIndexCase& c : kFourIndexCases) {
    const VecFullSpaceKernels V = symmetric_integrals(c.N, 20);
    const VecFullSpaceKernels C1 = random_vec_full_space_kernels(c.size[0] * c.N, 21), C2 = random_vec_full_space_kernels(c.size[1] * c.N, 22),
              C3 = random_vec_full_space_kernels(c.size[2] * c.N, 23), C4 = random_vec_full_space_kernels(c.size[3] * c.N, 24);
    const VecFullSpaceKernels* C[4] = {&C1, &C2, &C3, &C4};
    for (int32_t flags = 0; flags < 4; ++flags) {
      const VecFullSpaceKernels want = naive_four_index(V, C, c.N, c.size, flags);
      // The start value 3.0 must vanish in the first call, which overwrites. The second call adds
      // the same block again, so halving must give the reference back.
      VecFullSpaceKernels got(want.size(), 3.0);
      oo_transform_four_index(got.data(), V.data(), C1.data(), C2.data(), C3.data(), C4.data(), c.N, c.size[0],
                              c.size[1], c.size[2], c.size[3], flags, 0);
      EXPECT_LT(relative_difference(got, want), 1e-13) << "N " << c.N << " flags " << flags;
      oo_transform_four_index(got.data(), V.data(), C1.data(), C2.data(), C3.data(), C4.data(), c.N, c.size[0],
                              c.size[1], c.size[2], c.size[3], flags, 1);
      for (double& x : got) x *= 0.5;
      EXPECT_LT(relative_difference(got, want), 1e-13) << "accumulated, flags " << flags;
    }
  }
}

TEST(FullSpaceKernels, FourIndexTransformIdentityAndAntisymmetry) {
  with_pool();
  const int32_t N = 5;
  const int64_t n = N;
  const VecFullSpaceKernels V = symmetric_integrals(N, 30);
  VecFullSpaceKernels I(n * n, 0.0);
  for (int64_t p = 0; p < n; ++p) I[p * n + p] = 1.0;
  VecFullSpaceKernels out(V.size());
  // With identity coefficients, flags 2 must return V itself. Flags 0 exchanges the middle
  // indices, so out(1,2,0,3) is V(1,0,2,3).
  oo_transform_four_index(out.data(), V.data(), I.data(), I.data(), I.data(), I.data(), N, N, N, N, N, 2, 0);
  EXPECT_LT(relative_difference(out, V), 1e-15);
  oo_transform_four_index(out.data(), V.data(), I.data(), I.data(), I.data(), I.data(), N, N, N, N, N, 0, 0);
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s)
          EXPECT_NEAR(out[p + n * (q + n * (r + n * s))], V[p + n * (r + n * (q + n * s))], 1e-15);

  // Flags 1 with set 1 = set 2 and set 3 = set 4: <pq||rs> changes sign
  // under p <-> q and under r <-> s.
  const int32_t o = 3, v = 2;
  const VecFullSpaceKernels Co = random_vec_full_space_kernels(o * n, 31), Cv = random_vec_full_space_kernels(v * n, 32);
  VecFullSpaceKernels A(o * o * v * v);
  // The same set goes in twice for each index pair; with different sets, swapping two indices
  // would not address the same orbitals.
  oo_transform_four_index(A.data(), V.data(), Co.data(), Co.data(), Cv.data(), Cv.data(), N, o, o, v, v, 1, 0);
  for (int32_t p = 0; p < o; ++p)
    for (int32_t q = 0; q < o; ++q)
      for (int32_t r = 0; r < v; ++r)
        for (int32_t s = 0; s < v; ++s) {
          const double x = A[p + o * (q + o * (r + v * s))];
          // For p = q this compares x with -x, so it requires the element to vanish, to within
          // 5e-15. The sign change in p and q follows from the flag formula alone, while the one
          // in r and s also needs (pq|rs) = (rs|pq).
          EXPECT_NEAR(x, -A[q + o * (p + o * (r + v * s))], 1e-14);
          EXPECT_NEAR(x, -A[p + o * (q + o * (s + v * r))], 1e-14);
        }
}

TEST(FullSpaceKernels, BacktransformIsTheAdjointAndSymmetrises) {
  with_pool();
  for (const FourIndexCase& c : kFourIndexCases) {
    const int64_t n = c.N, n4 = n * n * n * n, bs = int64_t{c.size[0]} * c.size[1] * c.size[2] * c.size[3];
    const VecFullSpaceKernels C1 = random_vec_full_space_kernels(c.size[0] * n, 41), C2 = random_vec_full_space_kernels(c.size[1] * n, 42),
              C3 = random_vec_full_space_kernels(c.size[2] * n, 43), C4 = random_vec_full_space_kernels(c.size[3] * n, 44);
    // Y must have the eight symmetries. The backtransform averages U over them, and that average
    // leaves dot(U, Y) unchanged only for a symmetric Y.
    const VecFullSpaceKernels block = random_vec_full_space_kernels(bs, 45), Y = symmetric_integrals(c.N, 46);
    for (int32_t flags = 0; flags < 4; ++flags) {
      VecFullSpaceKernels U(n4, 0.0), TY(bs);
      oo_backtransform_four_index(block.data(), U.data(), C1.data(), C2.data(), C3.data(), C4.data(), c.N,
                                  c.size[0], c.size[1], c.size[2], c.size[3], flags);
      oo_transform_four_index(TY.data(), Y.data(), C1.data(), C2.data(), C3.data(), C4.data(), c.N, c.size[0],
                              c.size[1], c.size[2], c.size[3], flags, 0);
      EXPECT_NEAR(dot(U, Y), dot(block, TY), 1e-11 * std::fabs(dot(block, TY)) + 1e-11) << "flags " << flags;
      // The next call passes 0 rows for the first set, so the block has no elements to contribute
      // and any change in U could only come from the averaging.
      const VecFullSpaceKernels Us = U;
      // U is 8-fold symmetric: averaging again changes nothing.
      oo_backtransform_four_index(block.data(), U.data(), C1.data(), C2.data(), C3.data(), C4.data(), c.N, 0,
                                  c.size[1], c.size[2], c.size[3], flags);
      EXPECT_LT(relative_difference(U, Us), 1e-15);
    }
  }
}

TEST(FullSpaceKernels, FourIndexGradientMatchesFiniteDifferences) {
  with_pool();
  for (const FourIndexCase& c : kFourIndexCases) {
    const int64_t n = c.N, bs = int64_t{c.size[0]} * c.size[1] * c.size[2] * c.size[3];
    const VecFullSpaceKernels V = symmetric_integrals(c.N, 50), G = random_vec_full_space_kernels(bs, 51);
    VecFullSpaceKernels Cs[4];
    for (int32_t k = 0; k < 4; ++k) Cs[k] = random_vec_full_space_kernels(c.size[k] * n, 52 + k);
    for (int32_t flags = 0; flags < 4; ++flags) {
      // Contracts the transformed block with fixed weights G to a single number, whose derivatives
      // with respect to the four coefficient sets are what the gradient kernel must return.
      auto value = [&](const VecFullSpaceKernels* C) {
        VecFullSpaceKernels out(bs);
        oo_transform_four_index(out.data(), V.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(), c.N,
                                c.size[0], c.size[1], c.size[2], c.size[3], flags, 0);
        return dot(G, out);
      };
      VecFullSpaceKernels dC[4];
      for (int32_t k = 0; k < 4; ++k) dC[k].assign(Cs[k].size(), 0.0);
      oo_build_four_index_gradient(G.data(), V.data(), Cs[0].data(), Cs[1].data(), Cs[2].data(), Cs[3].data(),
                                   dC[0].data(), dC[1].data(), dC[2].data(), dC[3].data(), c.N, c.size[0],
                                   c.size[1], c.size[2], c.size[3], flags);
      // The value is linear in each set: central differences are exact to rounding.
      for (int32_t k = 0; k < 4; ++k)
        for (size_t e = 0; e < Cs[k].size(); e += 3) {
          // Copies all four sets and shifts one element of one set. The value is a product form in
          // the sets, so moving two of them at once would bring in cross terms.
          VecFullSpaceKernels Cp[4] = {Cs[0], Cs[1], Cs[2], Cs[3]}, Cm[4] = {Cs[0], Cs[1], Cs[2], Cs[3]};
          Cp[k][e] += 1e-3;
          Cm[k][e] -= 1e-3;
          const double fd = (value(Cp) - value(Cm)) / 2e-3;
          EXPECT_NEAR(dC[k][e], fd, 1e-9 * (1.0 + std::fabs(fd))) << "N " << c.N << " flags " << flags << " set " << k;
        }
    }
  }
}

// Each four-index kernel takes its one scratch block and gives it back;
// an empty set writes nothing.
TEST(FullSpaceKernels, FourIndexKernelsKeepThePoolAndTouchNothingForEmptySets) {
  const int32_t N = 6, sz[4] = {3, 2, 4, 5};
  const int64_t n = N, bs = 3 * 2 * 4 * 5;
  const VecFullSpaceKernels V = symmetric_integrals(N, 60), G = random_vec_full_space_kernels(bs, 61);
  VecFullSpaceKernels C[4], dC[4];
  for (int32_t k = 0; k < 4; ++k) {
    C[k] = random_vec_full_space_kernels(sz[k] * n, 62 + k);
    dC[k].assign(C[k].size(), 0.0);
  }
  VecFullSpaceKernels out(bs), U(n * n * n * n, 0.0);
  for (int32_t flags = 0; flags < 4; ++flags) {
    // The first argument of oo_four_index_scratch selects the kernel: 0 for the transform, 1 for
    // the backtransform, 2 for the gradient. The sizes and flags must match those of the call
    // being measured.
    gen_test::expect_pool_use(
        [&] {
          oo_transform_four_index(out.data(), V.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(), N,
                                  sz[0], sz[1], sz[2], sz[3], flags, 0);
        },
        oo_four_index_scratch(0, N, sz[0], sz[1], sz[2], sz[3], flags));
    gen_test::expect_pool_use(
        [&] {
          oo_backtransform_four_index(out.data(), U.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(), N,
                                      sz[0], sz[1], sz[2], sz[3], flags);
        },
        oo_four_index_scratch(1, N, sz[0], sz[1], sz[2], sz[3], flags));
    gen_test::expect_pool_use(
        [&] {
          oo_build_four_index_gradient(G.data(), V.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(),
                                       dC[0].data(), dC[1].data(), dC[2].data(), dC[3].data(), N, sz[0], sz[1],
                                       sz[2], sz[3], flags);
        },
        oo_four_index_scratch(2, N, sz[0], sz[1], sz[2], sz[3], flags));
  }
  // An empty set: nothing written, nothing taken.
  with_pool();
  // Read after with_pool, so the comparison at the end spans just the two calls with an empty set.
  const int64_t free_before = gen_test::pool_query('m');
  // d1 serves as the target of all four gradients, so a write through any of them shows up here.
  VecFullSpaceKernels keep(8, 7.25), d1(8, 7.25);
  oo_transform_four_index(keep.data(), V.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(), N, sz[0],
                          sz[1], sz[2], 0, 0, 0);
  // The other three sets have rows, but with the first one empty the block has no elements, so
  // their gradients receive nothing either.
  oo_build_four_index_gradient(G.data(), V.data(), C[0].data(), C[1].data(), C[2].data(), C[3].data(), d1.data(),
                               d1.data(), d1.data(), d1.data(), N, 0, sz[1], sz[2], sz[3], 3);
  EXPECT_EQ(keep, VecFullSpaceKernels(8, 7.25));
  EXPECT_EQ(d1, VecFullSpaceKernels(8, 7.25));
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
}

// ---------------------------------------------------------------- orbital steps

TEST(FullSpaceKernels, RotationsOfOrbitalPairs) {
  const int32_t L = 5, m = 2, k = 3;
  const VecFullSpaceKernels C1 = random_vec_full_space_kernels(m * L, 70), C2 = random_vec_full_space_kernels(k * L, 71);
  VecFullSpaceKernels a = C1, b = C2;
  const VecFullSpaceKernels zero(m * k, 0.0);
  // Angle 0 has cosine 1 and sine 0, so the rows must come back exactly and the check can use
  // equality. a and b therefore still equal C1 and C2 for the next step.
  oo_rotate_orbital_pairs(a.data(), b.data(), zero.data(), L, m, k);
  EXPECT_EQ(a, C1);
  EXPECT_EQ(b, C2);

  // One pair at pi/2: row 1 of C1 becomes row 2 of C2, which becomes minus it.
  VecFullSpaceKernels K(m * k, 0.0);
  // 2 * atan(1) is pi/2, and element 1 * 3 + 2 = 5 couples row 1 of a with row 2 of b. The cosine
  // of the rounded pi/2 is tiny but not zero, hence the tolerance on the turned rows; row 0 has
  // zero angles and must stay exact.
  K[1 * k + 2] = 2.0 * std::atan(1.0);
  oo_rotate_orbital_pairs(a.data(), b.data(), K.data(), L, m, k);
  for (int32_t x = 0; x < L; ++x) {
    EXPECT_NEAR(a[L + x], C2[2 * L + x], 1e-15);
    EXPECT_NEAR(b[2 * L + x], -C1[L + x], 1e-15);
    EXPECT_EQ(a[x], C1[x]);
  }

  // The rotations follow one another in the order i outer, j inner: two
  // pairs that share a row do not commute, and the kernel equals the product.
  VecFullSpaceKernels K2 = random_vec_full_space_kernels(m * k, 72);
  // Both sets go back to their start values, because the previous rotation changed them and the
  // reference below starts from C1 and C2.
  a = C1;
  b = C2;
  oo_rotate_orbital_pairs(a.data(), b.data(), K2.data(), L, m, k);
  VecFullSpaceKernels ra = C1, rb = C2;
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < k; ++j) {
      const double t = K2[i * k + j];
      for (int32_t x = 0; x < L; ++x) {
        // Both old values are saved before either row is written. Otherwise the second assignment
        // would use the row just rotated, and the step would no longer be a rotation that keeps u
        // * u + w * w.
        const double u = ra[i * L + x], w = rb[j * L + x];
        ra[i * L + x] = std::cos(t) * u + std::sin(t) * w;
        rb[j * L + x] = std::cos(t) * w - std::sin(t) * u;
      }
    }
  EXPECT_LT(relative_difference(a, ra), 1e-15);
  EXPECT_LT(relative_difference(b, rb), 1e-15);
}

}  // namespace
}  // namespace kelvane
