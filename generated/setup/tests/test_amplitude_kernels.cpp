// The basic amplitude kernels and the block accumulation: symmetry of the
// updated arrays whatever the non-canonical elements held, hand-computed
// inner products, the packed layout, and the windows of the block adder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/tests/amplitude_test_support.h"
#include "generated/setup/mo_block_add.h"

namespace kelvane {
namespace {

using amplitude_test::random_vector;

// Fock blocks with well separated diagonals and garbage off the diagonal
// (the Jacobi steps must read only the diagonal).
std::vector<double> fock_block(int n, double base, uint64_t seed) {
  // The random fill makes a step that reads an off-diagonal element miss the expected values; the
  // next line overwrites just the diagonal, which for n = 3 sits at 0, 4 and 8.
  std::vector<double> F = random_vector(int64_t{n} * n, seed);
  for (int k = 0; k < n; ++k) F[k * (n + 1)] = base + 0.37 * k;
  return F;
}

// Position in a doubles array with a fastest, then b, i, j. With nv = 4, no = 3, element (1, 0, 2,
// 1) is at 1 + 4 * (0 + 4 * (2 + 3 * 1)) = 81. It takes nv before no, the reverse of the kernels.
int64_t at_amplitude_kernels(int a, int b, int i, int j, int nv, int no) {
  return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j));
}

struct SizeAmplitudeKernels {
  int no, nv;
};

TEST(AmplitudeKernels, SpinOrbitalDoublesUpdateBuildsAntisymmetricArrayFromCanonicalElements) {
  // The first two sizes lack a second occupied or a second virtual index, so their whole result
  // must be zero; the last two have distinct pairs in both.
  for (SizeAmplitudeKernels s : {SizeAmplitudeKernels{1, 4}, SizeAmplitudeKernels{3, 1}, SizeAmplitudeKernels{3, 4}, SizeAmplitudeKernels{4, 5}}) {
    const int64_t n = int64_t{s.nv} * s.nv * s.no * s.no;
    // Occupied diagonals stay below the virtual ones: for 4 and 5 the smallest |D| is about 2.2
    // with the shift, so the division below never meets a small denominator.
    const std::vector<double> Foo = fock_block(s.no, -1.5, 1), Fvv = fock_block(s.nv, 0.4, 2);
    const std::vector<double> R = random_vector(n, 3), T0 = random_vector(n, 4);  // T0: garbage everywhere
    std::vector<double> T = T0;
    const double shift = 0.125;
    gk_s_amp_t2_update(T.data(), R.data(), Foo.data(), Fvv.data(), shift, s.no, s.nv);
    // Exact zero is demanded, so mirrored elements must be exact negatives of each other, not
    // merely close.
    EXPECT_EQ(gk_s_amp_t2_antisymmetry_error(T.data(), s.no, s.nv), 0.0);
    int nonzero = 0;
    for (int j = 0; j < s.no; ++j)
      for (int i = 0; i < s.no; ++i)
        for (int b = 0; b < s.nv; ++b)
          for (int a = 0; a < s.nv; ++a) {
            const int64_t e = at_amplitude_kernels(a, b, i, j, s.nv, s.no);
            if (a == b || i == j) {
              EXPECT_EQ(T[e], 0.0);
              continue;
            }
            ++nonzero;
            // Only canonical elements can be compared with T0. Elsewhere the garbage in T0 must
            // have been replaced by signed copies, which the antisymmetry check above covers.
            if (a < b && i < j) {
              // Summed in a fixed order because the comparison is exact, and floating-point sums
              // in another order may differ in the last bit.
              const double D = Foo[i * (s.no + 1)] + Foo[j * (s.no + 1)] - Fvv[a * (s.nv + 1)] -
                               Fvv[b * (s.nv + 1)] + shift;
              EXPECT_EQ(T[e], T0[e] + R[e] / D);
            }
          }
    // Ordered pairs of distinct indices: 3 * 2 * 4 * 3 = 72 for no = 3, nv = 4, and 0 for the two
    // degenerate sizes.
    EXPECT_EQ(nonzero, s.no * (s.no - 1) * s.nv * (s.nv - 1)) << s.no << " " << s.nv;
  }
}

TEST(AmplitudeKernels, UnrestrictedDoublesUpdateProjectsSameSpinBlocksOnly) {
  // Four different extents, so mixing up spins or occupied and virtual strides lands on other
  // elements.
  const int noa = 3, nob = 2, nva = 4, nvb = 5;
  const std::vector<double> Fooa = fock_block(noa, -1.2, 5), Foob = fock_block(nob, -1.1, 6);
  const std::vector<double> Fvva = fock_block(nva, 0.3, 7), Fvvb = fock_block(nvb, 0.2, 8);
  // Antisymmetric aa and bb amplitudes; residuals symmetric in a, b, whose
  // projection vanishes, so aa and bb come back unchanged.
  auto antisymmetric = [](int no, int nv, uint64_t seed) {
    std::vector<double> X = random_vector(int64_t{nv} * nv * no * no, seed);
    gk_s_amp_t2_antisymmetrize(X.data(), no, nv);
    return X;
  };
  // Mirrors a < b onto b < a for each (i, j). D is symmetric in a and b too, so R / D cancels on
  // antisymmetrizing. Taking canonical elements alone, as in the test above, would change the
  // amplitudes instead.
  auto symmetric_ab = [](int no, int nv, uint64_t seed) {
    std::vector<double> X = random_vector(int64_t{nv} * nv * no * no, seed);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < b; ++a) X[at_amplitude_kernels(b, a, i, j, nv, no)] = X[at_amplitude_kernels(a, b, i, j, nv, no)];
    return X;
  };
  std::vector<double> Taa = antisymmetric(noa, nva, 9), Tbb = antisymmetric(nob, nvb, 10);
  const std::vector<double> Taa0 = Taa, Tbb0 = Tbb;
  const std::vector<double> Raa = symmetric_ab(noa, nva, 11), Rbb = symmetric_ab(nob, nvb, 12);
  const std::vector<double> Rab = random_vector(int64_t{nva} * nvb * noa * nob, 13);
  std::vector<double> Tab = random_vector(Rab.size(), 14);
  const std::vector<double> Tab0 = Tab;
  gk_u_amp_t2_update(Taa.data(), Tbb.data(), Tab.data(), Raa.data(), Rbb.data(), Rab.data(), Fooa.data(),
                     Foob.data(), Fvva.data(), Fvvb.data(), 0.0, noa, nob, nva, nvb);
  // A tolerance here, as the projection combines several rounded terms; the mixed-spin block below
  // is not projected and must match exactly.
  for (size_t e = 0; e < Taa.size(); ++e) EXPECT_NEAR(Taa[e], Taa0[e], 1e-15);
  for (size_t e = 0; e < Tbb.size(); ++e) EXPECT_NEAR(Tbb[e], Tbb0[e], 1e-15);
  for (int j = 0; j < nob; ++j)
    for (int i = 0; i < noa; ++i)
      for (int b = 0; b < nvb; ++b)
        for (int a = 0; a < nva; ++a) {
          // The shared index helper assumes equal extents for a and b, so the mixed block spells
          // out its own strides: nva, then nvb, then noa.
          const int64_t e = a + int64_t{nva} * (b + int64_t{nvb} * (i + int64_t{noa} * j));
          const double D = Fooa[i * (noa + 1)] + Foob[j * (nob + 1)] - Fvva[a * (nva + 1)] - Fvvb[b * (nvb + 1)];
          EXPECT_EQ(Tab[e], Tab0[e] + Rab[e] / D);
        }
  // Singles: the alpha and beta blocks with their own diagonals.
  std::vector<double> T1a(nva * noa, 0.0), T1b(nvb * nob, 1.0);
  const std::vector<double> R1a = random_vector(T1a.size(), 15), R1b = random_vector(T1b.size(), 16);
  gk_u_amp_t1_update(T1a.data(), T1b.data(), R1a.data(), R1b.data(), Fooa.data(), Foob.data(), Fvva.data(),
                     Fvvb.data(), 0.5, noa, nob, nva, nvb);
  // T1a started at zero, so only the quotient remains; D = -0.83 - 1.04 + 0.5 = -1.37. T1b started
  // at one, so the next check shows that the step adds to the old amplitudes.
  EXPECT_EQ(T1a[2 + nva * 1], R1a[2 + nva * 1] / (Fooa[1 * (noa + 1)] - Fvva[2 * (nva + 1)] + 0.5));
  EXPECT_EQ(T1b[4 + nvb * 1], 1.0 + R1b[4 + nvb * 1] / (Foob[1 * (nob + 1)] - Fvvb[4 * (nvb + 1)] + 0.5));
}

TEST(AmplitudeKernels, InnerProductsMatchHandValues) {
  // X = Y = 1, 2, 3, 4 in the first-index-fastest layout.
  const double X[4] = {1, 2, 3, 4};
  const double F[4] = {-1.0, 9.0, 9.0, -0.5};  // 2 x 2, off-diagonal garbage
  const double G[4] = {0.5, 9.0, 9.0, 1.0};
  // A nonzero start shows that the kernels overwrite the result; the calls below reuse it without
  // clearing.
  double out = -7;
  // Doubles No = 1, Nv = 2: (2X(a,b) - X(b,a)) X(a,b) summed = 1 + 2 + 12 + 16.
  gk_r_amp_t2_energy(X, X, &out, 1, 2);
  // X(0,0) = 1, X(1,0) = 2, X(0,1) = 3, X(1,1) = 4, so the terms are (2-1)*1, (4-3)*2, (6-2)*3 and
  // (8-4)*4.
  EXPECT_EQ(out, 31.0);
  // Two holes, one particle No = 2, Nv = 1: the same pattern over (i, j).
  gk_r_ip_x2_dot(X, X, &out, 2, 1);
  EXPECT_EQ(out, 31.0);
  // One hole: the plain sum over the first No elements.
  gk_r_ip_x1_dot(X, F, &out, 3);
  EXPECT_EQ(out, -1.0 + 18.0 + 27.0);
  // An empty sum must still write zero over the previous 44.
  gk_r_ip_x1_dot(X, X, &out, 0);
  EXPECT_EQ(out, 0.0);
  gk_r_amp_t1_dot(X, X, &out, 2, 2);
  // Twice the plain sum of squares, 2 * (1 + 4 + 9 + 16).
  EXPECT_EQ(out, 60.0);
  gk_r_amp_dot(X, X, &out, 3);
  EXPECT_EQ(out, 14.0);
  // No = 2, Nv = 2 needs 16 elements; X(a,a,i,i) at 0, 3, 12, 15.
  std::vector<double> Y(16, 100.0);
  // Everything else stays at 100, so reading an element off the double diagonal would spoil the
  // sum.
  Y[0] = 1, Y[3] = 2, Y[12] = 3, Y[15] = 4;
  gk_r_amp_t2_diagonal_sum(Y.data(), F, G, &out, 2, 2);
  // Each denominator is one occupied minus one virtual diagonal element, not doubled; i picks from
  // F and a from G.
  EXPECT_DOUBLE_EQ(out, 1 / (-1.0 - 0.5) + 2 / (-1.0 - 1.0) + 3 / (-0.5 - 0.5) + 4 / (-0.5 - 1.0));
  gk_r_amp_t2_energy(X, X, &out, 0, 2);
  EXPECT_EQ(out, 0.0);
}

TEST(AmplitudeKernels, ClosedShellSymmetryStepsAndPackedLayout) {
  for (SizeAmplitudeKernels s : {SizeAmplitudeKernels{1, 1}, SizeAmplitudeKernels{2, 3}, SizeAmplitudeKernels{3, 2}}) {
    const int64_t n = int64_t{s.nv} * s.nv * s.no * s.no, m = int64_t{s.no} * s.nv;
    std::vector<double> X = random_vector(n, 17);
    const std::vector<double> X0 = X;
    gk_r_amp_t2_symmetrize(X.data(), s.no, s.nv);
    // The partner exchanges (a, i) with (b, j) as a whole, not a with b alone. For size 1 x 1 both
    // are the same element.
    EXPECT_EQ(X[at_amplitude_kernels(s.nv - 1, 0, s.no - 1, 0, s.nv, s.no)],
              0.5 * (X0[at_amplitude_kernels(s.nv - 1, 0, s.no - 1, 0, s.nv, s.no)] + X0[at_amplitude_kernels(0, s.nv - 1, 0, s.no - 1, s.nv, s.no)]));
    std::vector<double> twice = X;
    gk_r_amp_t2_symmetrize(twice.data(), s.no, s.nv);
    // Exact, because averaging two equal numbers gives the same number back.
    EXPECT_EQ(twice, X);
    // Pack into a guarded buffer: exactly m (m + 1)/2 slots are written.
    std::vector<double> P(m * (m + 1) / 2 + 1, NAN);
    P.back() = 42.0;
    gk_r_amp_t2_pack(P.data(), X.data(), s.no, s.nv);
    EXPECT_EQ(P.back(), 42.0);
    for (int64_t k = 0; k + 1 < int64_t(P.size()); ++k) EXPECT_FALSE(std::isnan(P[k])) << k;
    std::vector<double> Y(n, NAN);
    gk_r_amp_t2_unpack(Y.data(), P.data(), s.no, s.nv);
    // Y began as NaN, which equals nothing, so every element must be written. Packing one triangle
    // of the m x m pair matrix loses nothing only because X was symmetrized first.
    EXPECT_EQ(Y, X);
  }
}

TEST(AmplitudeKernels, AntisymmetrizeIsAProjectionAndBlockAddMovesTheLeadingBlock) {
  const int no = 3, nv = 4, small = 2;
  std::vector<double> X = random_vector(int64_t{nv} * nv * no * no, 18);
  EXPECT_GT(gk_s_amp_t2_antisymmetry_error(X.data(), no, nv), 0.0);
  gk_s_amp_t2_antisymmetrize(X.data(), no, nv);
  EXPECT_EQ(gk_s_amp_t2_antisymmetry_error(X.data(), no, nv), 0.0);
  std::vector<double> again = X;
  gk_s_amp_t2_antisymmetrize(again.data(), no, nv);
  for (size_t e = 0; e < X.size(); ++e) EXPECT_NEAR(again[e], X[e], 1e-16);
  EXPECT_EQ(gk_s_amp_t2_antisymmetry_error(X.data(), 0, nv), 0.0);

  std::vector<double> S(int64_t{small} * small * no * no, 0.0);
  // The last argument sets the direction: 1 adds the leading block of the large array to the small
  // one, 0 adds the small one back. S is zero here, so adding amounts to copying.
  gk_s_amp_t2_block_add(X.data(), S.data(), no, nv, small, 1);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < small; ++b)
        for (int a = 0; a < small; ++a) EXPECT_EQ(S[at_amplitude_kernels(a, b, i, j, small, no)], X[at_amplitude_kernels(a, b, i, j, nv, no)]);
  std::vector<double> big = X;
  gk_s_amp_t2_block_add(big.data(), S.data(), no, nv, small, 0);
  // Virtual indices 1 and 0 lie inside the leading block of 2, so the element doubles; on the next
  // line a = 3 lies outside and stays as it was.
  EXPECT_EQ(big[at_amplitude_kernels(1, 0, 2, 1, nv, no)], 2 * X[at_amplitude_kernels(1, 0, 2, 1, nv, no)]);
  EXPECT_EQ(big[at_amplitude_kernels(3, 0, 2, 1, nv, no)], X[at_amplitude_kernels(3, 0, 2, 1, nv, no)]);
  // The two-basis name of the same step, both directions.
  std::vector<double> S2(S.size(), 0.0), big2 = X;
  gk_s_amp_t2_subspace_add(X.data(), S2.data(), no, nv, small, 1);
  EXPECT_EQ(S2, S);
  gk_s_amp_t2_subspace_add(big2.data(), S2.data(), no, nv, small, 0);
  EXPECT_EQ(big2, big);
}

TEST(MoBlockAdd, WindowsOfDirectExchangeAndAntisymmetrisedTerms) {
  const int g = 7;
  const std::vector<double> V = random_vector(int64_t{g} * g * g * g, 19);
  auto v = [&](int p, int q, int r, int s) { return V[p + g * (q + g * (r + int64_t{g} * s))]; };
  // Destination 5 x 4 x 3 x 2; window 3 x 2 x 2 x 2 at source (1, 4, 0, 5),
  // destination (2, 1, 1, 0).
  const int D[4] = {5, 4, 3, 2};
  const int64_t size = int64_t{D[0]} * D[1] * D[2] * D[3];
  // Each run starts from zeros and adds one call per sign, so {1, -1} accumulates the direct and
  // the exchange term in the same array.
  auto run = [&](std::vector<int> signs) {
    std::vector<double> B(size, 0.0);
    for (int sign : signs)
      gk_mo_block_add(B.data(), V.data(), 1, 4, 0, 5, 3, 2, 2, 2, 2, 1, 1, 0, D[0], D[1], D[2], D[3], g, sign);
    return B;
  };
  // Sign 0 does both terms in one call and must equal the two separate calls bit for bit.
  const std::vector<double> both = run({0}), split = run({1, -1});
  EXPECT_EQ(both, split);
  const std::vector<double> direct = run({1});
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 3; ++l) {
          // Destination offsets 2, 1, 1, 0 are added per index. The first element of the window
          // goes to 2 + 5 * (1 + 4 * (1 + 3 * 0)) = 27 and comes from v(1, 4, 0, 5).
          const int64_t e = (2 + l) + D[0] * ((1 + k) + D[1] * ((1 + j) + int64_t{D[2]} * i));
          EXPECT_EQ(direct[e], v(1 + l, 4 + k, j, 5 + i));
          // The exchange term swaps the first two source indices, while the destination position
          // stays the same.
          EXPECT_EQ(both[e], v(1 + l, 4 + k, j, 5 + i) - v(4 + k, 1 + l, j, 5 + i));
        }
  double total = 0;
  for (double x : direct) total += std::fabs(x);
  std::vector<double> B(size, 0.0);
  // Each window length is set to zero in turn; an empty window in any one index must leave B
  // untouched.
  for (int zero = 0; zero < 4; ++zero) {
    int n[4] = {3, 2, 2, 2};
    n[zero] = 0;
    gk_mo_block_add(B.data(), V.data(), 1, 4, 0, 5, n[0], n[1], n[2], n[3], 2, 1, 1, 0, D[0], D[1], D[2], D[3], g, 0);
  }
  EXPECT_EQ(B, std::vector<double>(size, 0.0));
  EXPECT_GT(total, 0.0);

  // Same window in the first two indices with sign 0: antisymmetric, zero
  // where P = Q.
  const int w = 6;
  // Source indices 1 to 6 in the first two positions reach the end of the basis of 7.
  std::vector<double> A(int64_t{w} * w * 2 * 3, 0.0);
  gk_mo_block_add(A.data(), V.data(), 1, 1, 3, 0, w, w, 2, 3, 0, 0, 0, 0, w, w, 2, 3, g, 0);
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 2; ++r)
      for (int q = 0; q < w; ++q)
        for (int p = 0; p < w; ++p) {
          const double x = A[p + w * (q + w * (r + 2 * s))], y = A[q + w * (p + w * (r + 2 * s))];
          // Exact, since x - y and y - x round to opposite values.
          EXPECT_EQ(x, -y);
          if (p == q) {
            EXPECT_EQ(x, 0.0);
          }
        }
}

}  // namespace
}  // namespace kelvane
