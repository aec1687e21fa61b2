// Per-quartet block kernels: the density blocks against the formula on full
// matrices, the six-set form on equal spins against the three-set form, and
// the transformation steps against index loops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/tensor/ao_blocks.h"

namespace kelvane {
namespace {

// Shells of 2, 3 and 2 functions; the quartet (IJ|KL) = (1 0 | 2 1).
const int32_t kBounds[] = {0, 2, 5, 7};
constexpr int32_t kNAoBlocks = 7, kI = 1, kJ = 0, kK = 2, kL = 1;

// Reproducible values from -1 to 1 in steps of 0.0001, hashed from seed and position. Arrays with
// different seeds share no hash input as long as they have at most 1000 elements; the largest here
// has 150.
double value_ao_blocks(int32_t seed, int32_t k) {
  uint64_t s = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(seed * 1000 + k + 1);
  s ^= s >> 29;
  s *= 0xBF58476D1CE4E5B9ull;
  s ^= s >> 32;
  return static_cast<double>(s % 20001) / 10000.0 - 1.0;
}

using Matrix = std::vector<double>;  // kN x kN, (r, c) at r kN + c
// The matrix is deliberately left unsymmetric in effect: (r, c) and (c, r) come from different
// positions, so a kernel that swaps two indices gives different numbers.
Matrix random_matrix(int32_t seed) {
  Matrix m(kNAoBlocks * kNAoBlocks);
  for (int32_t k = 0; k < kNAoBlocks * kNAoBlocks; ++k) m[k] = value_ao_blocks(seed, k);
  return m;
}

// Interleaved blocks of the sets for every shell pair, and the twelve
// pointers of the quartet.
struct Blocked {
  std::vector<std::vector<double>> pair;  // 3 x 3 shell pairs
  // q points into the buffers of pair, so it is valid only while this object lives. The
  // temporaries in the tests last until the end of the kernel call, which is long enough; a copy
  // of a Blocked would still point at the buffers of its source.
  QuartetDensityBlocks q{};
  explicit Blocked(const std::vector<Matrix>& sets) : pair(9) {
    const int32_t S = static_cast<int32_t>(sets.size());
    for (int32_t A = 0; A < 3; ++A)
      for (int32_t B = 0; B < 3; ++B) {
        // The values of all sets for one matrix element lie next to each other. With three sets,
        // pair (1, 0) and x = 2, y = 1, the entries 3 * (2 * 2 + 1) + s = 15 to 17 hold element
        // (4, 1) of the three matrices.
        std::vector<double>& blk = pair[A * 3 + B];
        const int32_t nA = kBounds[A + 1] - kBounds[A], nB = kBounds[B + 1] - kBounds[B];
        blk.resize(S * nA * nB);
        for (int32_t x = 0; x < nA; ++x)
          for (int32_t y = 0; y < nB; ++y)
            for (int32_t s = 0; s < S; ++s)
              blk[S * (x * nB + y) + s] = sets[s][(kBounds[A] + x) * kNAoBlocks + kBounds[B] + y];
      }
    // Six shell pairs, each followed by its transpose. Both orders are needed because the matrices
    // are not symmetric, and the position in this list is what tells the kernel which block it
    // gets.
    const int32_t order[12][2] = {{kI, kJ}, {kJ, kI}, {kK, kL}, {kL, kK}, {kL, kJ}, {kJ, kL},
                                  {kL, kI}, {kI, kL}, {kK, kJ}, {kJ, kK}, {kK, kI}, {kI, kK}};
    for (int32_t t = 0; t < 12; ++t) q.b[t] = pair[order[t][0] * 3 + order[t][1]].data();
  }
};

int32_t size_ao_blocks(int32_t shell) { return kBounds[shell + 1] - kBounds[shell]; }

// The closed-shell formula on full matrices, element order of the block.
std::vector<double> three_set_reference(const Matrix& D, const Matrix& P, const Matrix& X) {
  std::vector<double> out;
  auto at = [](const Matrix& M, int32_t r, int32_t c) { return M[r * kNAoBlocks + c]; };
  // K is the slowest index and J the fastest. Counted from the shell starts, l = 1, s = 0, m = 2,
  // n = 1 is element ((1 * 3 + 0) * 3 + 2) * 2 + 1 = 23. The other reference loops in this test
  // keep the same order, so results can be compared and subtracted element by element.
  for (int32_t l = kBounds[kK]; l < kBounds[kK + 1]; ++l)
    for (int32_t s = kBounds[kL]; s < kBounds[kL + 1]; ++s)
      for (int32_t m = kBounds[kI]; m < kBounds[kI + 1]; ++m)
        for (int32_t n = kBounds[kJ]; n < kBounds[kJ + 1]; ++n)
          out.push_back(16 * at(D, m, n) * at(D, l, s) + 16 * (at(D, m, n) * at(P, l, s) + at(P, m, n) * at(D, l, s)) +
                        8 * (at(X, m, n) + at(X, n, m)) * (at(X, l, s) + at(X, s, l)) -
                        4 * (at(D, s, n) * at(D, l, m) + at(D, s, m) * at(D, l, n)) -
                        4 * (at(D, s, n) * at(P, l, m) + at(D, s, m) * at(P, l, n) + at(D, l, n) * at(P, s, m) +
                             at(D, l, m) * at(P, s, n)) -
                        4 * (at(X, s, n) * at(X, l, m) + at(X, n, s) * at(X, m, l) + at(X, s, m) * at(X, l, n) +
                             at(X, m, s) * at(X, n, l)));
  return out;
}

TEST(AoBlocks, PairDensityKernelsFollowTheFormula) {
  const Matrix D = random_matrix(1), P = random_matrix(2), X = random_matrix(3), zero(kNAoBlocks * kNAoBlocks, 0.0);
  const int32_t count = size_ao_blocks(kJ) * size_ao_blocks(kI) * size_ao_blocks(kL) * size_ao_blocks(kK);
  // Three sets, added to what the block held.
  std::vector<double> out(count, 0.25);
  // The sizes are passed from the fastest index to the slowest: J, I, L, K. A kernel that
  // overwrote the block instead of adding to it would miss the 0.25.
  ten_kernel_pair_density_three_sets(out.data(), Blocked({D, P, X}).q, size_ao_blocks(kJ), size_ao_blocks(kI), size_ao_blocks(kL), size_ao_blocks(kK));
  const std::vector<double> want = three_set_reference(D, P, X);
  for (int32_t e = 0; e < count; ++e) EXPECT_NEAR(out[e], 0.25 + want[e], 1e-12) << e;
  // P = X = 0: the Hartree-Fock density 16 D(x)D - 4 exchange.
  std::vector<double> hf(count, 0.0);
  ten_kernel_pair_density_three_sets(hf.data(), Blocked({D, zero, zero}).q, size_ao_blocks(kJ), size_ao_blocks(kI), size_ao_blocks(kL), size_ao_blocks(kK));
  int32_t e = 0;
  for (int32_t l = kBounds[kK]; l < kBounds[kK + 1]; ++l)
    for (int32_t s = kBounds[kL]; s < kBounds[kL + 1]; ++s)
      for (int32_t m = kBounds[kI]; m < kBounds[kI + 1]; ++m)
        for (int32_t n = kBounds[kJ]; n < kBounds[kJ + 1]; ++n, ++e)
          EXPECT_NEAR(hf[e],
                      16 * D[m * kNAoBlocks + n] * D[l * kNAoBlocks + s] -
                          4 * (D[s * kNAoBlocks + n] * D[l * kNAoBlocks + m] + D[s * kNAoBlocks + m] * D[l * kNAoBlocks + n]),
                      1e-12);
  // Six sets with equal spins equal three sets with X unscaled.
  std::vector<double> six(count, 0.0), three(count, 0.0);
  // The sets go in as alpha and beta of D, then of P, then of X; equal spins repeat each matrix.
  ten_kernel_pair_density_six_sets(six.data(), Blocked({D, D, P, P, X, X}).q, size_ao_blocks(kJ), size_ao_blocks(kI), size_ao_blocks(kL),
                                   size_ao_blocks(kK));
  ten_kernel_pair_density_three_sets(three.data(), Blocked({D, P, X}).q, size_ao_blocks(kJ), size_ao_blocks(kI), size_ao_blocks(kL), size_ao_blocks(kK));
  for (int32_t k = 0; k < count; ++k) EXPECT_NEAR(six[k], three[k], 1e-12) << k;
  // Unequal spins: the same-spin exchange pieces by spin.
  const Matrix Db = random_matrix(4), Pb = random_matrix(5), Xb = random_matrix(6);
  std::vector<double> open(count, 0.0);
  ten_kernel_pair_density_six_sets(open.data(), Blocked({D, Db, P, Pb, X, Xb}).q, size_ao_blocks(kJ), size_ao_blocks(kI), size_ao_blocks(kL),
                                   size_ao_blocks(kK));
  // The Coulomb-type terms are products of spin sums and contain alpha-beta cross terms, so they
  // cannot be had by adding the two single-spin results.
  Matrix Dt(kNAoBlocks * kNAoBlocks), Pt(kNAoBlocks * kNAoBlocks), Tt(kNAoBlocks * kNAoBlocks);
  for (int32_t k = 0; k < kNAoBlocks * kNAoBlocks; ++k) {
    Dt[k] = D[k] + Db[k];
    Pt[k] = P[k] + Pb[k];
    Tt[k] = X[k] + Xb[k];
  }
  // The Coulomb-type terms of the six-set form are a quarter of the
  // three-set ones on the spin sums; its exchange is half the three-set
  // exchange of each spin.
  const std::vector<double> ea = three_set_reference(D, P, X), eb = three_set_reference(Db, Pb, Xb);
  // Exchange of one spin: the three-set value minus its Coulomb part.
  auto coulomb_only = [&](const Matrix& d, const Matrix& p, const Matrix& x) {
    // Repeats only the first three terms of three_set_reference, so that subtracting it there
    // leaves the exchange of one spin.
    std::vector<double> c;
    for (int32_t l = kBounds[kK]; l < kBounds[kK + 1]; ++l)
      for (int32_t s = kBounds[kL]; s < kBounds[kL + 1]; ++s)
        for (int32_t m = kBounds[kI]; m < kBounds[kI + 1]; ++m)
          for (int32_t n = kBounds[kJ]; n < kBounds[kJ + 1]; ++n)
            c.push_back(16 * d[m * kNAoBlocks + n] * d[l * kNAoBlocks + s] +
                        16 * (d[m * kNAoBlocks + n] * p[l * kNAoBlocks + s] + p[m * kNAoBlocks + n] * d[l * kNAoBlocks + s]) +
                        8 * (x[m * kNAoBlocks + n] + x[n * kNAoBlocks + m]) * (x[l * kNAoBlocks + s] + x[s * kNAoBlocks + l]));
    return c;
  };
  const std::vector<double> cc = coulomb_only(Dt, Pt, Tt), c_a = coulomb_only(D, P, X), c_b = coulomb_only(Db, Pb, Xb);
  for (int32_t k = 0; k < count; ++k) {
    // For equal spins the sums double both factors, so cc / 4 is the three-set Coulomb part, and
    // two halves of the same exchange make one whole. That agrees with the equal-spin check above.
    const double want_open = cc[k] / 4 + ((ea[k] - c_a[k]) + (eb[k] - c_b[k])) / 2;
    EXPECT_NEAR(open[k], want_open, 1e-12) << k;
  }
}

TEST(AoBlocks, TransformationStepsEqualIndexLoops) {
  const int32_t len = 3, c = 2, n = 4, c2 = 3, a = 5;
  // V is ordered (c2, n, c, len) and R (c2, c, n, a): the step replaces len by a and also
  // exchanges n and c.
  std::vector<double> V(c2 * n * c * len), C(len * a), R(c2 * c * n * a);
  for (size_t k = 0; k < V.size(); ++k) V[k] = value_ao_blocks(7, static_cast<int32_t>(k));
  for (size_t k = 0; k < C.size(); ++k) C[k] = value_ao_blocks(8, static_cast<int32_t>(k));
  for (size_t k = 0; k < R.size(); ++k) R[k] = value_ao_blocks(9, static_cast<int32_t>(k));
  // The reference starts from the random contents of R because the kernel adds to its output.
  std::vector<double> want = R;
  for (int32_t i = 0; i < c2; ++i)
    for (int32_t k = 0; k < n; ++k)
      for (int32_t j = 0; j < c; ++j)
        for (int32_t t = 0; t < a; ++t) {
          double s = 0;
          for (int32_t l = 0; l < len; ++l) s += V[((i * n + k) * c + j) * len + l] * C[l * a + t];
          // For i = 1, k = 2, j = 1 the sum runs over V[39] to V[41] and goes to R[70 + t], since
          // ((1 * 2 + 1) * 4 + 2) * 5 = 70.
          want[((i * c + j) * n + k) * a + t] += s;
        }
  ten_kernel_transform_fastest_index(R.data(), V.data(), C.data(), len, c, n, c2, a);
  for (size_t k = 0; k < R.size(); ++k) EXPECT_NEAR(R[k], want[k], 1e-13) << k;

  const int32_t c1 = 2;
  // H is ordered (c2 c1, n, a) and T (c2 c1, a, a). The new index t stands before the old one u,
  // so the two extents of equal length a must not be confused.
  std::vector<double> H(c2 * c1 * n * a), Cn(n * a), T(c2 * c1 * a * a);
  for (size_t k = 0; k < H.size(); ++k) H[k] = value_ao_blocks(10, static_cast<int32_t>(k));
  for (size_t k = 0; k < Cn.size(); ++k) Cn[k] = value_ao_blocks(11, static_cast<int32_t>(k));
  for (size_t k = 0; k < T.size(); ++k) T[k] = value_ao_blocks(12, static_cast<int32_t>(k));
  std::vector<double> wantT = T;
  // c2 and c1 are only carried along here, so one counter covers both.
  for (int32_t ij = 0; ij < c2 * c1; ++ij)
    for (int32_t t = 0; t < a; ++t)
      for (int32_t u = 0; u < a; ++u)
        for (int32_t r = 0; r < n; ++r) wantT[ij * a * a + t * a + u] += Cn[r * a + t] * H[ij * n * a + r * a + u];
  ten_kernel_transform_second_index(T.data(), H.data(), Cn.data(), c1, n, c2, a);
  for (size_t k = 0; k < T.size(); ++k) EXPECT_NEAR(T[k], wantT[k], 1e-13) << k;
}

}  // namespace
}  // namespace kelvane
