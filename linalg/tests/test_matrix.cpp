// Blocked, complex and timed matrix products against plain triple loops, the
// exact summation order of the real product, and task MULTIPLY.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "linalg/matrix.h"
#include "linalg/tests/dense_support.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace dense_test;

// C = beta C + alpha op(A) op(B) by a plain loop, read and written through
// the storage codes; only the elements the result code stores are compared.
// Both arithmetics: the default multiply and the reference one.
struct RealCase {
  int32_t m, k, n, ca, cb, cc;
};

using MultiplyFn = void (*)(const double*, const double*, double*, int32_t, int32_t, int32_t,
                            int32_t, int32_t, int32_t, double, double);
const MultiplyFn kBothMultiplies[] = {la_multiply_fma, la_multiply_blocked_reference};

void check_real(const RealCase& t, double alpha, double beta, uint64_t seed) {
  for (MultiplyFn multiply : kBothMultiplies) {
  Random r(seed);
  const int64_t ar = t.m, ak = t.k, br = t.k, bk = t.n;
  std::vector<double> A = r.vector(real_size(t.ca, ar, ak));
  std::vector<double> B = r.vector(real_size(t.cb, br, bk));
  std::vector<double> C = r.vector(real_size(t.cc, t.m, t.n));
  std::vector<double> expect(static_cast<size_t>(t.m) * t.n);
  for (int64_t i = 0; i < t.m; ++i)
    for (int64_t j = 0; j < t.n; ++j) {
      double s = 0;
      for (int64_t l = 0; l < t.k; ++l)
        s += real_element(A.data(), t.ca, ar, ak, i, l) * real_element(B.data(), t.cb, br, bk, l, j);
      expect[i * t.n + j] = beta * real_element(C.data(), t.cc, t.m, t.n, i, j) + alpha * s;
    }
  multiply(A.data(), B.data(), C.data(), t.m, t.k, t.n, t.ca, t.cb, t.cc, alpha, beta);
  double scale = 1.0 + max_abs(expect);
  for (int64_t i = 0; i < t.m; ++i)
    for (int64_t j = 0; j < t.n; ++j)
      ASSERT_NEAR(real_element(C.data(), t.cc, t.m, t.n, i, j), expect[i * t.n + j],
                  1e-13 * scale * (1 + t.k))
          << "codes " << t.ca << " " << t.cb << " " << t.cc << " m,k,n " << t.m << "," << t.k
          << "," << t.n << " at " << i << "," << j
          << (multiply == la_multiply_fma ? " (default)" : " (reference)");
  }
}

TEST(MatrixMultiply, EveryOperandCodePairMatchesPlainLoop) {
  const int32_t codes[] = {-1, 1, 0, -2, 2, -3, 3};
  uint64_t seed = 1;
  for (int32_t ca : codes)
    for (int32_t cb : codes)
      for (int32_t cc : {-1, 1}) check_real({70, 70, 70, ca, cb, cc}, 0.7, -1.3, seed++);
}

TEST(MatrixMultiply, RectangularAndThinShapes) {
  const RealCase cases[] = {
      {67, 5, 130, -1, -1, -1}, {67, 5, 130, 1, 1, 1},   {130, 1, 3, -1, 1, -1},
      {1, 3, 1, 1, -1, 1},      {129, 200, 65, 1, -1, -1}, {64, 64, 64, -1, -1, 1},
      {5, 131, 7, -1, 1, -1},   {33, 2, 90, 1, 1, -1}};
  uint64_t seed = 100;
  for (const auto& t : cases) check_real(t, 1.0, 0.0, seed++);
  for (const auto& t : cases) check_real(t, -0.25, 0.5, seed++);
}

// Packed results: a symmetric product into code 0, an antisymmetric one into
// codes 2 and 3 (only one triangle of blocks is computed).
TEST(MatrixMultiply, PackedResultCodes) {
  for (MultiplyFn multiply : kBothMultiplies) {
    Random r(7);
    for (int32_t n : {65, 130}) {
      const int32_t k = 37;
      std::vector<double> X = r.vector(n * k), Y = r.vector(n * k);
      // C = X X^T.
      std::vector<double> C = r.vector(tri(n)), C0 = C;
      multiply(X.data(), X.data(), C.data(), n, k, n, -1, 1, 0, 0.5, 2.0);
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j <= i; ++j) {
          double s = 0;
          for (int64_t l = 0; l < k; ++l) s += X[i * k + l] * X[j * k + l];
          ASSERT_NEAR(C[tri(i) + j], 2.0 * C0[tri(i) + j] + 0.5 * s, 1e-12) << n << " " << i << "," << j;
        }
      // C = [X, -Y] [Y, X]^T = X Y^T - Y X^T, antisymmetric.
      std::vector<double> Z1(n * 2 * k), Z2(n * 2 * k);
      for (int64_t i = 0; i < n; ++i)
        for (int64_t l = 0; l < k; ++l) {
          Z1[i * 2 * k + l] = X[i * k + l];
          Z1[i * 2 * k + k + l] = -Y[i * k + l];
          Z2[i * 2 * k + l] = Y[i * k + l];
          Z2[i * 2 * k + k + l] = X[i * k + l];
        }
      for (int32_t cc : {2, 3}) {
        std::vector<double> P(real_size(cc, n, n), 0.0);
        multiply(Z1.data(), Z2.data(), P.data(), n, 2 * k, n, -1, 1, cc, 1.0, 0.0);
        for (int64_t i = 0; i < n; ++i)
          for (int64_t j = 0; j < n; ++j) {
            double s = 0;
            for (int64_t l = 0; l < k; ++l) s += X[i * k + l] * Y[j * k + l] - Y[i * k + l] * X[j * k + l];
            ASSERT_NEAR(real_element(P.data(), cc, n, n, i, j), s, 1e-12) << cc << " " << i << "," << j;
          }
      }
    }
  }
}

// The reference multiply's fixed order: beta C, then per k block of 64 one
// dot product of alpha-scaled A values with B values, lanes 0..3 mod 4
// summed in index order and combined (s2 + s0) + (s3 + s1), added to the old
// value.
TEST(MatrixMultiply, KeepsTheFixedSummationOrderBitForBit) {
  const int32_t m = 97, k = 203, n = 71;
  Random r(11);
  std::vector<double> A = r.vector(m * k), B = r.vector(k * n), C = r.vector(m * n);
  const double alpha = 1.3, beta = 0.4;
  std::vector<double> expect(C);
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < n; ++j) {
      double c = beta * expect[i * n + j];
      for (int32_t l0 = 0; l0 < k; l0 += 64) {
        double s[4] = {0, 0, 0, 0};
        for (int32_t l = l0; l < l0 + 64 && l < k; ++l)
          s[(l - l0) % 4] += (alpha * A[i * k + l]) * B[l * n + j];
        c = ((s[2] + s[0]) + (s[3] + s[1])) + c;
      }
      expect[i * n + j] = c;
    }
  for (int32_t kernel : {0, 1}) {
    la_multiply_select_kernel(kernel);
    std::vector<double> D(C);
    la_multiply_blocked_reference(A.data(), B.data(), D.data(), m, k, n, -1, -1, -1, alpha, beta);
    for (int32_t i = 0; i < m * n; ++i) ASSERT_EQ(D[i], expect[i]) << "kernel " << kernel << " " << i;
  }
  la_multiply_select_kernel(0);
}

struct Shape {
  int32_t m, k, n;
};

// One path and kernel on a copy of `start`, bit for bit against `expect`;
// the default path and kernel are chosen again afterwards.
::testing::AssertionResult same_bits(int32_t path, int32_t kernel, const std::vector<double>& A,
                                     const std::vector<double>& B, const std::vector<double>& start,
                                     const std::vector<double>& expect, const Shape& s, int32_t ca,
                                     int32_t cb, int32_t cc, double alpha, double beta) {
  la_multiply_select_path(path);
  la_multiply_select_kernel(kernel);
  std::vector<double> C = start;
  la_multiply_blocked_reference(A.data(), B.data(), C.data(), s.m, s.k, s.n, ca, cb, cc, alpha, beta);
  la_multiply_select_path(0);
  la_multiply_select_kernel(0);
  if (std::memcmp(C.data(), expect.data(), C.size() * sizeof(double)) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "m,k,n " << s.m << "," << s.k << "," << s.n << " codes " << ca << " " << cb << " "
         << cc << " alpha " << alpha << " beta " << beta << " path " << path << " kernel "
         << kernel;
}

// The factor pairs (alpha, beta) of the shape tables below: all nine in the
// optimised build; under the sanitizers each factor once, (1, 0), (0, 0.5)
// and (-0.75, 1) (the same paths: beta 0 clearing a NaN, alpha 0, C added to
// in place).
bool factor_pair_runs(size_t alpha, size_t beta) { return !rt_pool_poisons() || (alpha + beta) % 3 == 0; }

// C added to in place and operands read where they lie, and the processor's
// kernel, against every C block through the buffer, every operand packed and
// the portable kernel: bit for bit, over shapes that are and are not
// multiples of the tile, of the k block and of 4, every storage code and the
// factors 0 and 1 among others.  A NaN in C must be cleared by beta 0.
TEST(MatrixMultiply, EveryPathMatchesTheBufferedPortableOneBitForBit) {
  const Shape shapes[] = {{1, 1, 1},   {5, 3, 7},    {67, 20, 130}, {130, 64, 65},
                          {64, 128, 3}, {200, 12, 64}, {3, 257, 5},  {65, 4, 66},
                          {70, 57, 9},  {68, 68, 68}, {65, 65, 65},  {70, 70, 70}};
  const int32_t operand_codes[] = {-1, 1, 0, 2, -3};
  const int32_t result_codes[] = {-1, 1, 0, 2, 3};
  const double alphas[] = {1.0, 0.0, -0.75};
  const double betas[] = {0.0, 1.0, 0.5};
  Random r(23);
  int64_t compared = 0;
  auto multiply = [](int32_t path, int32_t kernel, const std::vector<double>& A,
                     const std::vector<double>& B, std::vector<double>& C, const Shape& s,
                     int32_t ca, int32_t cb, int32_t cc, double alpha, double beta) {
    la_multiply_select_path(path);
    la_multiply_select_kernel(kernel);
    la_multiply_blocked_reference(A.data(), B.data(), C.data(), s.m, s.k, s.n, ca, cb, cc, alpha,
                                  beta);
  };
  for (const Shape& s : shapes)
    for (int32_t ca : operand_codes)
      for (int32_t cb : operand_codes)
        for (int32_t cc : result_codes) {
          if ((ca != -1 && ca != 1 && s.m != s.k) || (cb != -1 && cb != 1 && s.k != s.n) ||
              (cc != -1 && cc != 1 && s.m != s.n))
            continue;
          const std::vector<double> A = r.vector(real_size(ca, s.m, s.k));
          const std::vector<double> B = r.vector(real_size(cb, s.k, s.n));
          std::vector<double> C0 = r.vector(real_size(cc, s.m, s.n));
          for (size_t ia = 0; ia < 3; ++ia)
            for (size_t ib = 0; ib < 3; ++ib) {
              if (!factor_pair_runs(ia, ib)) continue;
              const double alpha = alphas[ia], beta = betas[ib];
              if (!C0.empty()) C0[C0.size() / 2] = beta == 0.0 ? std::nan("") : 0.25;
              std::vector<double> expect = C0;
              multiply(1, 1, A, B, expect, s, ca, cb, cc, alpha, beta);
              for (int32_t path : {0, 1})
                for (int32_t kernel : {0, 1}) {
                  ASSERT_TRUE(same_bits(path, kernel, A, B, C0, expect, s, ca, cb, cc, alpha, beta));
                  ++compared;
                }
            }
        }
  EXPECT_GT(compared, rt_pool_poisons() ? 2000 : 6000);
}

// The fixed order written out element by element for rectangular codes,
// against every kernel and path bit for bit: shapes whose rows leave 1 to 5
// over a tile of six and whose columns 1 over a tile of two (and 1 to 3 over
// tiles of three rows by four columns, for a C added to in place as
// written), shapes of exactly one tile and below it in both directions,
// several blocks of rows and columns (the split into blocks of even size),
// depths on both sides of the k block, of 4 and of the in-place limit, the
// triples' shapes at a small size, and panels over 8 MB kept for the next
// call (of another shape).  beta 0 must clear a C filled with NaN.
TEST(MatrixMultiply, EdgeTilesAndBlockSplitsKeepTheFixedOrder) {
  const Shape shapes[] = {{93, 93, 45},  {45, 216, 93}, {93, 15, 93},   {225, 31, 62},
                          {130, 67, 7},  {7, 300, 130}, {201, 64, 193}, {66, 259, 35},
                          {3, 2, 190},   {190, 1, 2},   {101, 40, 22},  {4100, 260, 5},
                          {4100, 130, 7}, {6, 64, 2},   {2, 28, 6},     {5, 12, 5},
                          {61, 256, 13}, {13, 100, 61}, {120, 9, 118}};
  const double alphas[] = {1.0, 0.0, -0.75};
  const double betas[] = {0.0, 1.0, 0.5};
  Random r(31);
  int64_t compared = 0;
  for (const Shape& s : shapes)
    for (int32_t ca : {-1, 1})
      for (int32_t cb : {-1, 1})
        for (int32_t cc : {-1, 1}) {
          const bool large = s.m > 1000;
          if (large && (ca != 1 || cb != 1 || cc != 1)) continue;
          const std::vector<double> A = r.vector(int64_t{s.m} * s.k);
          const std::vector<double> B = r.vector(int64_t{s.k} * s.n);
          const std::vector<double> C0 = r.vector(int64_t{s.m} * s.n);
          for (size_t ia = 0; ia < 3; ++ia)
            for (size_t ib = 0; ib < 3; ++ib) {
              if (!factor_pair_runs(ia, ib)) continue;
              const double alpha = alphas[ia], beta = betas[ib];
              std::vector<double> start = C0;
              if (beta == 0.0) std::fill(start.begin(), start.end(), std::nan(""));
              std::vector<double> expect = start;
              for (int64_t i = 0; i < s.m; ++i)
                for (int64_t j = 0; j < s.n; ++j) {
                  double& e = expect[cc == -1 ? i * s.n + j : j * s.m + i];
                  double c = beta == 1.0 ? e : beta == 0.0 ? 0.0 : beta * e;
                  for (int32_t l0 = 0; alpha != 0.0 && l0 < s.k; l0 += 64) {
                    double lane[4] = {0, 0, 0, 0};
                    for (int32_t l = l0; l < l0 + 64 && l < s.k; ++l)
                      lane[(l - l0) % 4] += (alpha * real_element(A.data(), ca, s.m, s.k, i, l)) *
                                            real_element(B.data(), cb, s.k, s.n, l, j);
                    c = ((lane[2] + lane[0]) + (lane[3] + lane[1])) + c;
                  }
                  e = c;
                }
              for (int32_t path : {0, 1})
                for (int32_t kernel : {0, 1}) {
                  if (large && path == 1) continue;
                  ASSERT_TRUE(same_bits(path, kernel, A, B, start, expect, s, ca, cb, cc, alpha, beta));
                  ++compared;
                }
            }
        }
  EXPECT_EQ(compared, rt_pool_poisons() ? 4932 / 3 : 4932);
}

// Large products go by lane tiles of eight rows by six columns when C goes
// through the block buffer: against the reference path (register tile and
// portable kernel, C in place or buffered) bit for bit, for rows and columns
// of at least 256 that fill the last sliver or leave 1 to 7 rows and 1 to
// 5 columns over,
// depths of one step, of one k block and just over the in-place limit (a
// last k block of 1, 4 and 44), every rectangular code, the packed results
// and symmetric operands on a square, and the factors 0, 1 and others (beta
// 0 must clear a C filled with NaN).
TEST(MatrixMultiply, LaneTilesMatchTheReferencePathBitForBit) {
  const Shape shapes[] = {{256, 257, 258}, {257, 300, 259}, {263, 260, 263}, {300, 320, 256},
                          {264, 64, 262},  {257, 5, 260},   {264, 264, 264}, {272, 515, 270}};
  const double factors[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.0, 0.5}};
  Random r(53);
  int64_t compared = 0;
  for (const Shape& s : shapes) {
    const bool square = s.m == s.k && s.k == s.n;
    std::vector<int32_t> operand_codes = {-1, 1};
    std::vector<int32_t> result_codes = {-1, 1};
    if (square) {
      operand_codes.insert(operand_codes.end(), {0, 2, -3});
      result_codes.insert(result_codes.end(), {0, 2, 3});
    }
    for (int32_t ca : operand_codes)
      for (int32_t cb : operand_codes)
        for (int32_t cc : result_codes) {
          if (square && (ca != -1 && ca != 1) && (cb != -1 && cb != 1)) continue;
          const std::vector<double> A = r.vector(real_size(ca, s.m, s.k));
          const std::vector<double> B = r.vector(real_size(cb, s.k, s.n));
          const std::vector<double> C0 = r.vector(real_size(cc, s.m, s.n));
          for (const auto& f : factors) {
            const double alpha = f[0], beta = f[1];
            std::vector<double> start = C0;
            if (beta == 0.0) std::fill(start.begin(), start.end(), std::nan(""));
            std::vector<double> expect = start;
            la_multiply_select_path(1);
            la_multiply_select_kernel(1);
            la_multiply_blocked_register_tiles(A.data(), B.data(), expect.data(), s.m, s.k, s.n, ca,
                                          cb, cc, alpha, beta);
            for (int32_t path : {0, 1}) {
              ASSERT_TRUE(same_bits(path, 0, A, B, start, expect, s, ca, cb, cc, alpha, beta));
              ++compared;
            }
          }
        }
  }
  EXPECT_EQ(compared, 7 * 4 * 2 * 3 * 2 + (5 * 5 - 9) * 5 * 3 * 2);
}

// The lane tiles are the processor's kernel only: the portable kernel (as
// with KELVANE_KERNELS=generic) and the reference path give the same bits as
// they on a product of several k blocks and blocks of rows and columns.
TEST(MatrixMultiply, LaneTilesMatchThePortableKernel) {
  const Shape s{333, 400, 301};
  Random r(59);
  const std::vector<double> A = r.vector(int64_t{s.m} * s.k), B = r.vector(int64_t{s.k} * s.n);
  const std::vector<double> C0 = r.vector(int64_t{s.m} * s.n);
  std::vector<double> expect = C0;
  la_multiply_select_kernel(1);
  la_multiply_blocked_reference(A.data(), B.data(), expect.data(), s.m, s.k, s.n, 1, -1, 1, 0.5,
                                0.25);
  la_multiply_select_kernel(0);
  std::vector<double> reference = C0;
  la_multiply_blocked_register_tiles(A.data(), B.data(), reference.data(), s.m, s.k, s.n, 1, -1, 1, 0.5,
                                0.25);
  EXPECT_EQ(std::memcmp(reference.data(), expect.data(), expect.size() * sizeof(double)), 0);
  EXPECT_TRUE(same_bits(0, 0, A, B, C0, expect, s, 1, -1, 1, 0.5, 0.25));
}

// One k block alone, c[j h + i] += la_dot_padded(a row i, b row j, p), bit
// for bit, for every h and w up to two tiles and a few over (rows and
// columns left over in every count), depths of 1, 2, 3, 5, 7 and 16 steps of
// four (each way into the step loop), by both kernels; the C values around
// the block must stay as they were.
TEST(MatrixMultiply, MicroKernelMatchesThePaddedDotForEveryTileEdge) {
  Random r(41);
  int64_t compared = 0;
  for (int32_t p : {4, 8, 12, 20, 28, 64})
    for (int32_t h = 1; h <= 14; ++h)
      for (int32_t w = 1; w <= 14; ++w) {
        const std::vector<double> a = r.vector(int64_t{h} * p), b = r.vector(int64_t{w} * p);
        const std::vector<double> c0 = r.vector(int64_t{h} * w + 8);
        std::vector<double> expect = c0;
        for (int32_t j = 0; j < w; ++j)
          for (int32_t i = 0; i < h; ++i) {
            double& e = expect[4 + j * h + i];
            e = la_dot_padded(&a[int64_t{i} * p], &b[int64_t{j} * p], p) + e;
          }
        for (int32_t kernel : {0, 1}) {
          la_multiply_select_kernel(kernel);
          std::vector<double> c = c0;
          la_multiply_micro_kernel(a.data(), b.data(), c.data() + 4, h, p, w);
          ASSERT_EQ(std::memcmp(c.data(), expect.data(), c.size() * sizeof(double)), 0)
              << "h " << h << " w " << w << " p " << p << " kernel " << kernel;
          ++compared;
        }
      }
  la_multiply_select_kernel(0);
  EXPECT_EQ(compared, 6 * 14 * 14 * 2);
}

TEST(MatrixMultiply, ZeroFactorsAndEmptyDimensions) {
  for (MultiplyFn multiply : kBothMultiplies) {
    std::vector<double> A(9, 1.0), B(9, 2.0);
    std::vector<double> C(9, std::nan(""));
    multiply(A.data(), B.data(), C.data(), 3, 3, 3, -1, -1, -1, 0.0, 0.0);
    for (double c : C) EXPECT_EQ(c, 0.0);
    C.assign(9, 1.5);
    multiply(A.data(), B.data(), C.data(), 3, 3, 3, -1, -1, -1, 0.0, 2.0);
    for (double c : C) EXPECT_EQ(c, 3.0);
    C.assign(9, 1.5);
    multiply(A.data(), B.data(), C.data(), 3, 0, 3, -1, -1, -1, 1.0, -1.0);
    for (double c : C) EXPECT_EQ(c, -1.5);
  }
  // The reference multiply applies alpha to the element of A before the
  // product, the default one to the sum of products.
  double a = 0.1, b = 0.7, c = 5.0;
  la_multiply_blocked_reference(&a, &b, &c, 1, 1, 1, -1, -1, -1, 3.0, 0.0);
  EXPECT_EQ(c, (3.0 * 0.1) * 0.7);
  la_multiply_fma(&a, &b, &c, 1, 1, 1, -1, -1, -1, 3.0, 0.0);
  EXPECT_EQ(c, 3.0 * (0.1 * 0.7));
}

TEST(MatrixMultiply, PaddedPackingZeroesTheTail) {
  const double M[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3 row-major
  double buf[16];
  for (double& x : buf) x = 99;
  la_pack_block_padded(M, buf, 3, 2, 1, 0, 0, 3, 2, 8);
  const double expect[16] = {1, 2, 3, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(buf[i], expect[i]) << i;
  // Every code agrees with the block mover on an inner block.
  Random r(17);
  std::vector<double> big = r.vector(20 * 20);
  for (int32_t code : {1, -1, 0, 2, -2, 3, -3}) {
    double dense[5 * 6], padded[5 * 8];
    vec_block_copy(big.data(), dense, 20, 20, code, 3, 7, 6, 5, 1);
    la_pack_block_padded(big.data(), padded, 20, 20, code, 3, 7, 6, 5, 8);
    for (int rr = 0; rr < 5; ++rr)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(padded[rr * 8 + c], c < 6 ? dense[rr * 6 + c] : 0.0) << code;
  }
  double x[8] = {1, 2, 3, 4, 5, 0, 0, 0}, y[8] = {1, 1, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(la_dot_padded(x, y, 8), (3.0 + 6.0) + (4.0 + 2.0));
}

// ------------------------------------------------------------ complex

// The Hermitian packed form is read through its lower triangle, so only a
// real diagonal makes it a Hermitian matrix; the tests use real diagonals.
void real_diagonal(std::vector<double>& packed, int32_t code, int64_t n) {
  if (code != 0) return;
  for (int64_t i = 0; i < n; ++i) packed[2 * (tri(i) + i) + 1] = 0.0;
}

void check_complex(int32_t m, int32_t k, int32_t n, int32_t ca, int32_t cb, int32_t cc,
                   cplx alpha, cplx beta, uint64_t seed) {
  Random r(seed);
  auto csize = [](int32_t code, int64_t R, int64_t K) { return 2 * (code == 0 ? tri(R) : R * K); };
  std::vector<double> A = r.vector(csize(ca, m, k)), B = r.vector(csize(cb, k, n)),
                      C = r.vector(csize(cc, m, n));
  real_diagonal(A, ca, m);
  real_diagonal(B, cb, k);
  // beta scales the stored elements as they lie: a conjugate-transposed C
  // is scaled by conj(beta).
  const cplx beta_eff = cc == 1 ? std::conj(beta) : beta;
  std::vector<cplx> expect(static_cast<size_t>(m) * n);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j) {
      cplx s = 0;
      for (int64_t l = 0; l < k; ++l)
        s += complex_element(A.data(), ca, m, k, i, l) * complex_element(B.data(), cb, k, n, l, j);
      expect[i * n + j] = beta_eff * complex_element(C.data(), cc, m, n, i, j) + alpha * s;
    }
  const double a[2] = {alpha.real(), alpha.imag()}, b[2] = {beta.real(), beta.imag()};
  la_multiply_complex(A.data(), B.data(), C.data(), m, k, n, ca, cb, cc, a, b);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j)
      ASSERT_LT(std::abs(complex_element(C.data(), cc, m, n, i, j) - expect[i * n + j]), 1e-12 * k)
          << ca << " " << cb << " " << cc << " at " << i << "," << j;
}

TEST(MatrixMultiplyComplex, EveryCodeCombinationMatchesPlainLoop) {
  uint64_t seed = 200;
  for (int32_t ca : {-1, 1, 0})
    for (int32_t cb : {-1, 1, 0})
      for (int32_t cc : {-1, 1}) check_complex(40, 40, 40, ca, cb, cc, {0.3, -0.8}, {1.1, 0.2}, seed++);
  check_complex(35, 3, 37, -1, 1, -1, {1, 0}, {0, 0}, seed++);
  check_complex(70, 45, 33, 1, -1, 1, {0.5, 0.5}, {-1, 0}, seed++);
}

TEST(MatrixMultiplyComplex, HermitianPackedResult) {
  const int32_t n = 45, k = 20;
  Random r(300);
  std::vector<double> X = r.vector(2 * n * k);
  std::vector<double> C = r.vector(2 * tri(n)), C0 = C;
  const double a[2] = {0.7, 0.0}, b[2] = {1.5, 0.0};
  // C = 1.5 C + 0.7 X X^H into the Hermitian packed form.
  la_multiply_complex(X.data(), X.data(), C.data(), n, k, n, -1, 1, 0, a, b);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      cplx s = 0;
      for (int64_t l = 0; l < k; ++l)
        s += cplx(X[2 * (i * k + l)], X[2 * (i * k + l) + 1]) *
             std::conj(cplx(X[2 * (j * k + l)], X[2 * (j * k + l) + 1]));
      cplx expect = 1.5 * cplx(C0[2 * (tri(i) + j)], C0[2 * (tri(i) + j) + 1]) + 0.7 * s;
      ASSERT_LT(std::abs(cplx(C[2 * (tri(i) + j)], C[2 * (tri(i) + j) + 1]) - expect), 1e-12);
    }
}

TEST(MatrixMultiplyComplex, RealTimesComplex) {
  uint64_t seed = 400;
  for (int32_t ca : {-1, 1, 0, -2, 2})
    for (int32_t cb : {-1, 1, 0})
      for (int32_t cc : {-1, 1}) {
        const int32_t m = 34, k = 34, n = 34;
        Random r(seed++);
        std::vector<double> A = r.vector(real_size(ca, m, k));
        std::vector<double> B = r.vector(2 * (cb == 0 ? tri(k) : k * n));
        std::vector<double> C = r.vector(2 * m * n);
        real_diagonal(B, cb, k);
        std::vector<cplx> expect(m * n);
        for (int64_t i = 0; i < m; ++i)
          for (int64_t j = 0; j < n; ++j) {
            cplx s = 0;
            for (int64_t l = 0; l < k; ++l)
              s += real_element(A.data(), ca, m, k, i, l) * complex_element(B.data(), cb, k, n, l, j);
            expect[i * n + j] = -0.5 * complex_element(C.data(), cc, m, n, i, j) + 1.25 * s;
          }
        la_multiply_real_complex(A.data(), B.data(), C.data(), m, k, n, ca, cb, cc, 1.25, -0.5);
        for (int64_t i = 0; i < m; ++i)
          for (int64_t j = 0; j < n; ++j)
            ASSERT_LT(std::abs(complex_element(C.data(), cc, m, n, i, j) - expect[i * n + j]), 1e-12)
                << ca << " " << cb << " " << cc;
      }
}

// ------------------------------------------------------------ timed multiply

TEST(MatrixMultiplyTimed, SlabPathOnOneNode) {
  ensure_pool();
  Random r(500);
  for (int32_t cc : {-1, 0}) {
    // k = 1000: two slabs of 500; the second pass takes beta as 1.
    const int32_t m = 70, k = 1000, n = 70;
    std::vector<double> X = r.vector(m * k);
    std::vector<double> C = r.vector(real_size(cc, m, n)), C0 = C;
    la_matrix_multiply(X.data(), X.data(), C.data(), m, k, n, -1, 1, cc, 0.5, 2.0);
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < (cc == 0 ? i + 1 : n); ++j) {
        double s = 0;
        for (int64_t l = 0; l < k; ++l) s += X[i * k + l] * X[j * k + l];
        double expect = 2.0 * real_element(C0.data(), cc, m, n, i, j) + 0.5 * s;
        ASSERT_NEAR(real_element(C.data(), cc, m, n, i, j), expect, 1e-11);
      }
  }
  // alpha 0 on the slab path: beta C, no division by alpha.
  std::vector<double> A(64 * 40, 1.0), C(64 * 64, 3.0);
  la_matrix_multiply(A.data(), A.data(), C.data(), 64, 40, 64, -1, 1, -1, 0.0, 0.5);
  for (double c : C) ASSERT_EQ(c, 1.5);
  // k = 0: only the scaling.
  C.assign(64 * 64, 3.0);
  la_matrix_multiply(A.data(), A.data(), C.data(), 64, 0, 64, -1, 1, -1, 1.0, -1.0);
  for (double c : C) ASSERT_EQ(c, -3.0);
  // k < 32: the blocked multiply itself.
  std::vector<double> P = r.vector(20 * 31), Q = r.vector(31 * 25), C1(20 * 25, 0.0), C2(C1);
  la_matrix_multiply(P.data(), Q.data(), C1.data(), 20, 31, 25, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(P.data(), Q.data(), C2.data(), 20, 31, 25, -1, -1, -1, 1.0, 0.0);
  EXPECT_EQ(C1, C2);
}

// ------------------------------------------------------------ task MULTIPLY

std::string run_multiply_task(const char* input) {
  ensure_pool();
  EXPECT_TRUE(testing_support::input_from_text("kelvane_multiply", input));
  testing::internal::CaptureStdout();
  la_multiply_task();
  return testing::internal::GetCapturedStdout();
}

TEST(MultiplyTask, PreviewAndTimingLines) {
  std::string out = run_multiply_task("$multiply nabc=2 2 2 nnn=1 $end\n");
  const std::string preview =
      "A:\n  0.00000000  2.00000000\n  1.00000000  3.00000000\n"
      "B:\n  0.00000000  2.00000000\n  1.00000000  3.00000000\n"
      "C:\n  2.00000000  6.00000000\n  3.00000000  11.0000000\n";
  ASSERT_EQ(out.substr(0, preview.size()), preview);
  // M = 2^20 / 8; the sum of C for A[i 2 + j] = 1/(i^2 + j + 1), B[i 2 + j] = 1/(j^2 + i + 1).
  double a[4] = {1.0, 0.5, 0.5, 1.0 / 3}, b[4] = {1.0, 0.5, 0.5, 1.0 / 3}, c[4];
  la_multiply_blocked(a, b, c, 2, 2, 2, 1, 1, 1, 1.0, 0.0);
  char sum[64];
  std::snprintf(sum, sizeof sum, " sum=%17.10e\n", ((c[0] + c[1]) + c[2]) + c[3]);
  std::regex timing(" NA=   2, NB=   2, NC=   2, M=131072:  t= *[0-9.]+, f= *[0-9.inf]+\n");
  std::string rest = out.substr(preview.size());
  std::string first_line = rest.substr(0, rest.find('\n') + 1);
  EXPECT_TRUE(std::regex_match(first_line, timing)) << first_line;
  EXPECT_EQ(rest.substr(first_line.size()), std::string(sum));
}

TEST(MultiplyTask, EmptyFirstTripleDoesNothing) {
  EXPECT_EQ(run_multiply_task("$multiply nabc=0 0 0 $end\n"), "");
}

TEST(MultiplyTask, ReaderErrorStops) {
  std::string out = testing_support::fatal_output([] {
    testing_support::input_from_text("kelvane_multiply", "$multiply bogus=1 $end\n");
    la_multiply_task();
  });
  EXPECT_NE(out.find("unknown name bogus"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
