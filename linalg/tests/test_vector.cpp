// Block movers and vector kernels: storage codes, summation orders bit for
// bit, NaN rules, extremes, selection, counting sorts, rotations, point sets.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "linalg/vector.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// Numbers spread over many decades and both signs, so that any change of the
// summation order changes the rounded result.
Vec wide_random(size_t n, uint64_t seed) {
  // The fixed seed makes runs repeatable. The tests compare two computations on the same data, so
  // they do not depend on which numbers the library's distributions produce.
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> expo(-20, 20);
  Vec v(n);
  for (auto& x : v) x = std::ldexp(mant(gen), expo(gen));
  return v;
}

void expect_bits(double expected, double actual) {
  // Comparing bit patterns tells 0.0 from -0.0 and lets identical NaNs match, neither of which a
  // comparison of doubles does.
  EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual))
      << expected << " vs " << actual;
}

// Reference orders written directly from their definitions.
double ref_p4(int64_t n, const std::function<double(int64_t)>& t) {
  double s[4] = {0, 0, 0, 0};
  if (n <= 0) return 0.0;
  const int64_t r = n % 4;
  // The n % 4 leftover terms come first, one per partial sum. For n = 6, terms 0 and 1 enter s0
  // and s1, then terms 2..5 enter s0..s3.
  for (int64_t k = 0; k < r; ++k) s[k] += t(k);
  for (int64_t g = 0; r + 4 * g < n; ++g)
    for (int k = 0; k < 4; ++k) s[k] += t(r + 4 * g + k);
  // The order of this final addition is part of the reference; regrouping it can change the last
  // bits.
  return (s[2] + (s[0] + s[1])) + s[3];
}

double ref_g4(int64_t n, const std::function<double(int64_t)>& t, int64_t per_term = 1) {
  // per_term > 1: a term is that many consecutive sub-terms, each added singly.
  if (n <= 0) return 0.0;
  // Leftover terms go into the total one at a time, then each group of four is summed by itself
  // and added. For n = 6 this is (t0 + t1) + (((t2 + t3) + t4) + t5).
  const int64_t r = n % 4;
  double total = 0.0;
  bool first = true;
  for (int64_t i = 0; i < r * per_term; ++i) {
    // Starting from t(0) instead of 0.0 + t(0) keeps the sign of a term that is -0.0.
    total = first ? t(i) : total + t(i);
    first = false;
  }
  for (int64_t g = r * per_term; g < n * per_term; g += 4 * per_term) {
    double s = t(g);
    for (int64_t k = 1; k < 4 * per_term; ++k) s += t(g + k);
    total += s;
  }
  return total;
}

// ------------------------------------------------------------ block movers

// Element (r, c) of a matrix stored under a code, from the table of codes.
double element(const Vec& M, int code, int r, int c, int rs, int cs) {
  // Requires j <= i. Codes 2, -2 and 0 reserve diagonal slots while 3 and -3 do not, so element
  // (2, 1) sits at index 4 in the first layout and at 2 in the second.
  auto P = [&](int i, int j) {
    const bool slots = code == 2 || code == -2 || code == 0;
    return M[slots ? i * (i + 1) / 2 + j : i * (i - 1) / 2 + j];
  };
  switch (code) {
    case 1: return M[r * rs + c];
    case -1: return M[c * cs + r];
    case 0: return c <= r ? P(r, c) : P(c, r);
    default: {
      // The remaining codes are antisymmetric: the sign of the code applies to the whole matrix,
      // the upper half is the negated lower half, and the diagonal is zero without a look at the
      // store.
      const double sign = code > 0 ? 1.0 : -1.0;
      if (c < r) return sign * P(r, c);
      if (c > r) return -sign * P(c, r);
      return 0.0;
    }
  }
}

TEST(BlockCopy, ReadsEveryBlockOfEveryRealCode) {
  // Both strides exceed n and differ from each other, so using the wrong one picks a wrong
  // element.
  const int n = 5, rs = 7, cs = 6;
  for (int code : {1, -1, 0, 2, -2, 3, -3}) {
    Vec M = wide_random(64, 11 + code);
    // element() reports zero on the diagonal, so the stored slots at 0, 2, 5, 9 and 14 are cleared
    // to agree with it.
    if (code == 2 || code == -2)
      for (int i = 0; i < n; ++i) M[i * (i + 3) / 2] = 0.0;
    for (int fr = 0; fr < n; ++fr)
      for (int fc = 0; fc < n; ++fc)
        for (int rows = 1; fr + rows <= n; ++rows)
          for (int cols = 1; fc + cols <= n; ++cols) {
            Vec B(rows * cols, 99.0);
            const Vec before = M;
            // The column start and count come before the row start and count. The last argument
            // gives the direction: 1 reads the block out of M into B, 0 writes B into M.
            vec_block_copy(M.data(), B.data(), rs, cs, code, fc, fr, cols, rows, 1);
            ASSERT_EQ(M, before);
            for (int r = 0; r < rows; ++r)
              for (int c = 0; c < cols; ++c)
                ASSERT_EQ(B[r * cols + c], element(M, code, fr + r, fc + c, rs, cs))
                    << "code " << code << " block " << fr << "," << fc;
          }
  }
}

TEST(BlockCopy, AntisymmetricReadMatchesExample) {
  const double p10 = 1.5, p20 = 2.5, p21 = 3.5;
  // The same matrix in both packed layouts; each must expand to the same dense block. Packed codes
  // need no strides, so the calls pass 0 for them.
  Vec with_slots = {0, p10, 0, p20, p21, 0}, without = {p10, p20, p21};
  const Vec expected = {0, -p10, -p20, p10, 0, -p21, p20, p21, 0};
  for (int sign : {1, -1}) {
    Vec B(9, 7.0), C(9, 7.0);
    vec_block_copy(with_slots.data(), B.data(), 0, 0, 2 * sign, 0, 0, 3, 3, 1);
    vec_block_copy(without.data(), C.data(), 0, 0, 3 * sign, 0, 0, 3, 3, 1);
    for (int k = 0; k < 9; ++k) {
      // For sign -1 the expected diagonal is -0.0, which compares equal to 0.0 here.
      EXPECT_EQ(B[k], sign * expected[k]);
      EXPECT_EQ(C[k], sign * expected[k]);
    }
  }
}

TEST(BlockCopy, ReadAboveDiagonalWritesNoZero) {
  Vec M = {0, 1, 0, 2, 3, 0, 4, 5, 6, 0};  // 4 x 4, code 2
  const Vec before = M;
  Vec B(4, 0.0);
  vec_block_copy(M.data(), B.data(), 0, 0, 2, 2, 0, 2, 2, 1);  // rows 0-1, columns 2-3
  EXPECT_EQ(M, before);
  // Each value is the negated mirror element: (0, 2) comes from (2, 0) at index 3, (0, 3) from
  // index 6, (1, 2) from index 4 and (1, 3) from index 7. No diagonal element lies in this block.
  EXPECT_EQ(B, (Vec{-2, -4, -3, -5}));
}

TEST(BlockCopy, SymmetricWriteKeepsUpperTriangle) {
  const Vec B = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // not symmetric
  Vec M(6, -1.0);
  // Slot 1, element (1, 0), receives B(0, 1) = 2 and not B(1, 0) = 4, which shows which half wins
  // when the block is not symmetric.
  vec_block_copy(M.data(), const_cast<double*>(B.data()), 0, 0, 0, 0, 0, 3, 3, 0);
  // (i, j) below the diagonal holds B(j, i) from the upper half; diagonal B(i, i).
  EXPECT_EQ(M, (Vec{1, 2, 5, 3, 6, 9}));
}

TEST(BlockCopy, AntisymmetricWriteRoundTrips) {
  // A dense antisymmetric 4 x 4 matrix written block by block and read back whole.
  const int n = 4;
  Vec A(n * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) {
      // Distinct values expose a misplaced element: (2, 1) holds 22 and (1, 2) holds -22.
      A[i * n + j] = 1.0 + i * 10 + j;
      A[j * n + i] = -A[i * n + j];
    }
  for (int code : {2, -2, 3, -3}) {
    // The filler 42 shows up in the read-back if some needed slot was not written.
    Vec M(10, 42.0), B, whole(n * n);
    // Lower-left block, a diagonal block and a block crossing the diagonal.
    struct Blk { int fr, fc, rows, cols; };
    // The last block, row 0 with columns 1..3, lies wholly above the diagonal. The blocks overlap,
    // but all are cut from the same A, so a repeated write stores the same value.
    for (Blk b : {Blk{2, 0, 2, 2}, Blk{0, 0, 2, 2}, Blk{1, 1, 3, 3}, Blk{0, 1, 1, 3}}) {
      B.assign(b.rows * b.cols, 0.0);
      for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.cols; ++c)
          B[r * b.cols + c] = (code < 0 ? -1 : 1) * A[(b.fr + r) * n + b.fc + c];
      vec_block_copy(M.data(), B.data(), 0, 0, code, b.fc, b.fr, b.cols, b.rows, 0);
    }
    vec_block_copy(M.data(), whole.data(), 0, 0, code, 0, 0, n, n, 1);
    for (int k = 0; k < n * n; ++k) EXPECT_EQ(whole[k], (code < 0 ? -1 : 1) * A[k]) << code;
    if (code == 2 || code == -2) {
      // Writing a diagonal block has to put zeros into the reserved slots, replacing the filler.
      for (int i = 0; i < n; ++i) EXPECT_EQ(M[i * (i + 3) / 2], 0.0);
    }
  }
}

TEST(BlockCopy, DenseCodesWriteWithStrides) {
  Vec M(20, 0.0), B = {1, 2, 3, 4, 5, 6};  // 2 x 3 block at row 1, column 2
  // Code 1 uses the row stride and code -1 the column stride; the other one is passed as 0 in each
  // call. Element (1, 2) goes to 1 * 5 + 2 = 7 here.
  vec_block_copy(M.data(), B.data(), 5, 0, 1, 2, 1, 3, 2, 0);
  EXPECT_EQ(M[1 * 5 + 2], 1);
  EXPECT_EQ(M[2 * 5 + 4], 6);
  Vec T(20, 0.0);
  vec_block_copy(T.data(), B.data(), 0, 4, -1, 2, 1, 3, 2, 0);
  EXPECT_EQ(T[2 * 4 + 1], 1);  // (r 1, c 2) at c * 4 + r
  EXPECT_EQ(T[4 * 4 + 2], 6);  // (r 2, c 4)
}

TEST(BlockCopy, UnknownCodeAndEmptyBlockMoveNothing) {
  Vec M(10, 1.0), B(9, 2.0);
  for (int dir : {0, 1}) {
    // Four calls that must do nothing in either direction: code 4, no columns, no rows, and code
    // 2, which the complex form does not accept although the real one does.
    vec_block_copy(M.data(), B.data(), 3, 3, 4, 0, 0, 3, 3, dir);
    vec_block_copy(M.data(), B.data(), 3, 3, 0, 0, 0, 0, 3, dir);
    vec_block_copy(M.data(), B.data(), 3, 3, 0, 0, 0, 3, 0, dir);
    vec_block_copy_complex(M.data(), B.data(), 3, 3, 2, 0, 0, 2, 2, dir);
  }
  EXPECT_EQ(M, Vec(10, 1.0));
  EXPECT_EQ(B, Vec(9, 2.0));
}

TEST(BlockCopyComplex, ReadsConjugatesWhereTheCodesSay) {
  // Hermitian packed 3 x 3: (i, j) stored as (10i + j, i + 0.5 j + 0.25).
  Vec H(12);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      H[2 * (i * (i + 1) / 2 + j)] = 10 * i + j;
      // The diagonal gets a nonzero imaginary part, 1.75 at (1, 1), so the test sees whether it is
      // copied as stored.
      H[2 * (i * (i + 1) / 2 + j) + 1] = i + 0.5 * j + 0.25;
    }
  Vec B(18);
  vec_block_copy_complex(H.data(), B.data(), 0, 0, 0, 0, 0, 3, 3, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The stored element has the larger index as its row; a position above the diagonal reads
      // the same slot with the imaginary part negated.
      const int i = std::max(r, c), j = std::min(r, c);
      EXPECT_EQ(B[2 * (r * 3 + c)], 10 * i + j);
      EXPECT_EQ(B[2 * (r * 3 + c) + 1], (c > r ? -1 : 1) * (i + 0.5 * j + 0.25));
    }
  // Code -1: element (r, c) is the conjugate of M[c * cs + r].
  Vec M = {1, 2, 3, 4, 5, 6, 7, 8}, D(8);
  vec_block_copy_complex(M.data(), D.data(), 0, 2, -1, 0, 0, 2, 2, 1);
  // Element (0, 1) is read from complex slot 1 * 2 + 0 = 2, which holds (5, 6), and arrives as (5,
  // -6).
  EXPECT_EQ(D, (Vec{1, -2, 5, -6, 3, -4, 7, -8}));
  Vec W(8, 0.0);
  // Writing conjugates a second time, so the round trip restores M exactly.
  vec_block_copy_complex(W.data(), D.data(), 0, 2, -1, 0, 0, 2, 2, 0);
  EXPECT_EQ(W, M);
}

TEST(BlockCopyComplex, HermitianWritesLowerOrConjugatedUpper) {
  // Full diagonal block: only the lower triangle is stored.
  Vec B(18);
  for (int k = 0; k < 18; ++k) B[k] = k + 1;
  Vec H(12, 0.0);
  // Here the lower half of the block is the source, while the real symmetric write above takes the
  // upper half. Changing one to match the other would alter what a block that is not exactly
  // symmetric stores.
  vec_block_copy_complex(H.data(), B.data(), 0, 0, 0, 0, 0, 3, 3, 0);
  // (1,0) from B(1,0) = element 3: (7, 8); (2,1) from B(2,1) = element 7: (15, 16).
  EXPECT_EQ(H, (Vec{1, 2, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18}));
  // A 2 x 3 block of rows 1..2 crossing the diagonal: the conjugate of its
  // upper element (1, 2) is stored last at P(2, 1).
  Vec R(12, 0.0), C(12);
  for (int k = 0; k < 12; ++k) C[k] = 100 + k;
  // Slot (2, 1) has two sources in this block: (108, 109) directly and (104, 105) from the mirror
  // position. The later write wins, so the order of the writes is part of the result.
  vec_block_copy_complex(R.data(), C.data(), 0, 0, 0, 0, 1, 3, 2, 0);
  EXPECT_EQ(R[2 * 1], 100);       // (1,0) = C(0,0)
  EXPECT_EQ(R[2 * 2], 102);       // (1,1) = C(0,1)
  EXPECT_EQ(R[2 * 4], 104);       // (2,1): C(0,2) conjugated overrides C(1,1)
  EXPECT_EQ(R[2 * 4 + 1], -105);
  EXPECT_EQ(R[2 * 5], 110);       // (2,2) = C(1,2)
}

// ------------------------------------------------------------ reductions
TEST(VectorReductions, DotFollowsFourPartialSumsBitForBit) {
  const Vec x = wide_random(40, 1), y = wide_random(40, 2);
  for (int64_t n = 0; n <= 40; ++n)
    expect_bits(ref_p4(n, [&](int64_t i) { return x[i] * y[i]; }), vec_dot(x.data(), y.data(), n));
  // n = 5: x0 y0 in s0, elements 1..4 in s0..s3.
  const Vec a = {1e16, 1, 1, -1e16, 1}, b(5, 1.0);
  // The partial sums are 1e16 + 1, 1, -1e16 and 1. Doubles near 1e16 are 2 apart, so a 1 added
  // there is rounded away and the result is 1, although the exact sum is 3.
  EXPECT_EQ(vec_dot(a.data(), b.data(), 5), (-1e16 + ((1e16 + 1) + 1)) + 1);
  EXPECT_EQ(vec_dot(a.data(), b.data(), -3), 0.0);
}

// The vector-lane forms of vec_dot and vec_axpy equal the one-element
// references bit for bit: every length to 70 and a long one, every start
// modulo four, y == x, and overlapping vectors (which keep the references'
// course, the later elements reading the updated ones).
TEST(VectorReductions, LaneDotAndAxpyEqualTheReferencesBitForBit) {
  // The length leaves room for the longest run of 1000 plus the largest offset.
  const Vec x = wide_random(1100, 6), y = wide_random(1100, 7);
  std::vector<int64_t> lengths(71);
  for (int64_t n = 0; n <= 70; ++n) lengths[n] = n;
  lengths.push_back(1000);
  for (int64_t start = 0; start < 4; ++start)
    for (const int64_t n : lengths) {
      // y keeps its offset of 1 while x moves through 0..3, so the two vectors are tried at
      // different relative alignments.
      expect_bits(vec_dot_reference(x.data() + start, y.data() + 1, n), vec_dot(x.data() + start, y.data() + 1, n));
      Vec a = y, b = y;
      vec_axpy(a.data() + 1, x.data() + start, -0.37, n);
      vec_axpy_reference(b.data() + 1, x.data() + start, -0.37, n);
      // The whole array is compared, not just n elements, so a store outside the requested range
      // also shows up.
      for (size_t i = 0; i < a.size(); ++i) expect_bits(b[i], a[i]);
      Vec c = x, d = x;
      vec_axpy(c.data() + start, c.data() + start, 3.0, n);
      vec_axpy_reference(d.data() + start, d.data() + start, 3.0, n);
      for (size_t i = 0; i < c.size(); ++i) expect_bits(d[i], c[i]);
      // With shift 1 each updated element is the source of the next, so loading several at once
      // would read old values. With shift -3 each source element is read before it is overwritten.
      // The base offset 8 keeps the negative shift inside the array.
      for (const int64_t shift : {int64_t{1}, int64_t{-3}}) {
        Vec e = x, f = x;
        vec_axpy(e.data() + 8 + shift, e.data() + 8, 0.5, n);
        vec_axpy_reference(f.data() + 8 + shift, f.data() + 8, 0.5, n);
        for (size_t i = 0; i < e.size(); ++i) expect_bits(f[i], e[i]);
      }
    }
}

TEST(VectorReductions, GroupedSumsBitForBit) {
  const Vec x = wide_random(80, 3), y = wide_random(80, 4), z = wide_random(80, 5);
  for (int32_t n = 0; n <= 37; ++n) {
    // The grouping (x * y) * z matters, since x * (y * z) can round differently.
    expect_bits(ref_g4(n, [&](int64_t i) { return (x[i] * y[i]) * z[i]; }),
                vec_dot3(x.data(), y.data(), z.data(), n));
    double out[2];
    vec_dot_complex(out, x.data(), y.data(), n);
    // The sum is conj(x) * y. The two products of each part are combined into one term before they
    // enter the running sum.
    expect_bits(ref_g4(n, [&](int64_t i) { return x[2 * i] * y[2 * i] + x[2 * i + 1] * y[2 * i + 1]; }),
                out[0]);
    expect_bits(ref_g4(n, [&](int64_t i) { return x[2 * i] * y[2 * i + 1] - x[2 * i + 1] * y[2 * i]; }),
                out[1]);
    // The same real part, but with each product added singly, two per element, so its last bits
    // may differ from out[0] above.
    expect_bits(ref_g4(n, [&](int64_t i) { return x[i] * y[i]; }, 2),
                vec_dot_complex_real(x.data(), y.data(), n));
    vec_dot_real_complex(out, z.data(), y.data(), n);
    expect_bits(ref_g4(n, [&](int64_t i) { return z[i] * y[2 * i]; }), out[0]);
    expect_bits(ref_g4(n, [&](int64_t i) { return z[i] * y[2 * i + 1]; }), out[1]);
  }
}

TEST(VectorReductions, RunningSumsAndMaxima) {
  const Vec x = wide_random(33, 6), y = wide_random(33, 7);
  double s = 0, d = 0;
  for (int i = 0; i < 33; ++i) {
    // Both sums run plainly from left to right, without the partial sums used by the dot products.
    s += x[i];
    d += (x[i] - y[i]) * (x[i] - y[i]);
  }
  expect_bits(s, vec_sum(x.data(), 33));
  expect_bits(d, vec_distance_squared(x.data(), y.data(), 33));
  EXPECT_EQ(vec_sum(x.data(), 0), 0.0);
  const Vec v = {1, -7, 3, std::nan(""), 2, 6, -1};
  EXPECT_EQ(vec_max_abs(v.data(), 7), 7.0);
  EXPECT_EQ(vec_max_abs(v.data(), 0), 0.0);
  // 3, 2 and 6 are counted; the limit itself is included.
  EXPECT_EQ(vec_count_not_less(v.data(), 2.0, 7), 3);  // NaN not counted
  const Vec z = {3, 4, -5, 12, 0, 1};
  // The moduli are 5, 13 and 1, and the result is the modulus, not its square.
  EXPECT_EQ(vec_max_abs_complex(z.data(), 3), 13.0);
  // Blocks of 3 over n = 7: elements 0..5 only.
  const Vec b = {1, 2, 2, 0, 0, 1, 100};
  // The blocks (1, 2, 2) and (0, 0, 1) have norms 3 and 1; the trailing 100 does not fill a block
  // and is ignored. With n = 2 there is no full block, which gives 0.
  EXPECT_EQ(vec_max_block_norm(b.data(), 7, 3), 3.0);
  EXPECT_EQ(vec_max_block_norm(b.data(), 2, 3), 0.0);
  EXPECT_EQ(vec_max_block_norm(b.data(), 7, 1), 100.0);
}

// ------------------------------------------------------------ element-wise
TEST(VectorKernels, ScaleZeroClearsNaNAndInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  Vec x = {std::nan(""), inf, -2};
  // Multiplying would keep the NaN and turn infinity into NaN. A zero factor of either sign has to
  // store +0.0 instead, which expect_bits checks down to the sign.
  vec_scale(x.data(), -0.0, 3);
  for (double v : x) expect_bits(0.0, v);
  Vec y = {1, 2};
  vec_scale(y.data(), 3, 2);
  EXPECT_EQ(y, (Vec{3, 6}));

  Vec z = {std::nan(""), 1, 2, 3};
  const double one[2] = {1, 0}, zero[2] = {0, 0}, a[2] = {2, 3};
  vec_scale_complex(z.data(), one, 2);
  EXPECT_TRUE(std::isnan(z[0]));
  vec_scale_complex(z.data(), zero, 2);
  EXPECT_EQ(z, Vec(4, 0.0));
  Vec w = {1, 2};
  // (1 + 2i)(2 + 3i) = -4 + 7i. Both parts need the old value of the element, so neither may be
  // overwritten before the other is computed.
  vec_scale_complex(w.data(), a, 1);
  EXPECT_EQ(w, (Vec{2 * 1 - 3 * 2, 2 * 2 + 3 * 1}));
}

TEST(VectorKernels, ComplexAxpyAndConversions) {
  Vec y = {1, 1, 0, 0}, x = {1, 2, 3, 4};
  const double a[2] = {0.5, -1};
  vec_axpy_complex(y.data(), x.data(), a, 2);
  EXPECT_EQ(y, (Vec{1 + (0.5 * 1 - -1 * 2), 1 + (0.5 * 2 + -1 * 1), 0.5 * 3 - -1 * 4, 0.5 * 4 + -1 * 3}));
  // In-place conversion: x at the address of z.
  Vec buf = {1, 2, 3, 9, 9, 9};
  // The real values fill the front half of the buffer. A forward pass would store element 1 over
  // slot 2 before the 3 held there was read, so the order of the moves matters.
  vec_real_to_complex(buf.data(), buf.data(), 3);
  EXPECT_EQ(buf, (Vec{1, 0, 2, 0, 3, 0}));
  Vec re(3);
  vec_conjugate(buf.data(), 3);
  vec_complex_real_part(re.data(), buf.data(), 3);
  EXPECT_EQ(re, (Vec{1, 2, 3}));
  Vec s = {0, 0, 0, 0, 0};
  const Vec src = {1, 2, 3};
  // The factor is 2 for 3 elements, with step 2 in the destination and step 1 in the source; slots
  // 1 and 3 stay untouched.
  vec_axpy_strided(s.data(), src.data(), 2, 3, 2, 1);
  EXPECT_EQ(s, (Vec{2, 0, 4, 0, 6}));
}

TEST(VectorKernels, GathersScattersAndSwapsMoveBitsUnchanged) {
  // INT64_MIN has the bits of -0.0. Comparing as integers shows that neither its sign nor the NaN
  // payload is altered.
  const std::vector<int64_t> x = {INT64_MIN, 7, -1, 0x7ff8000000000001};  // last: a NaN pattern
  const std::vector<int32_t> idx = {3, 0, 2};
  std::vector<int64_t> y(3), back(4, 5);
  vec_gather(y.data(), x.data(), idx.data(), 3);
  EXPECT_EQ(y, (std::vector<int64_t>{0x7ff8000000000001, INT64_MIN, -1}));
  vec_scatter(back.data(), y.data(), idx.data(), 3);
  // Scatter undoes gather at the listed positions; index 1 is not in the list, so it keeps the
  // filler 5.
  EXPECT_EQ(back, (std::vector<int64_t>{INT64_MIN, 5, -1, 0x7ff8000000000001}));
  const Vec X = {1, 2, 3, 4, 5, 6};
  Vec Y(4), Z(6, 0.0);
  const int32_t rows[2] = {2, 0};
  vec_gather_rows(Y.data(), X.data(), rows, 2, 2);
  // Row 2 comes first, then row 0, in the order of the index list. Scattering them back leaves row
  // 1 of Z at zero.
  EXPECT_EQ(Y, (Vec{5, 6, 1, 2}));
  vec_scatter_rows(Z.data(), Y.data(), rows, 2, 2);
  EXPECT_EQ(Z, (Vec{1, 2, 0, 0, 5, 6}));
  int32_t p[2] = {1, 2}, q[2] = {3, 4};
  vec_swap_int(p, q, 2);
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(q[1], 2);
}

// ------------------------------------------------------------ extremes
TEST(VectorSearch, FirstIndexOfExtremes) {
  const Vec a = {1, 3, 3}, b = {2, 1, 1}, c = {-3, 3}, d = {4, -1, 1, 2};
  EXPECT_EQ(vec_index_max(a.data(), 3), 1);
  EXPECT_EQ(vec_index_min(b.data(), 3), 1);
  EXPECT_EQ(vec_index_max_abs(c.data(), 2), 0);
  EXPECT_EQ(vec_index_min_abs(d.data(), 4), 1);
  EXPECT_EQ(vec_index_min(b.data(), 1), 0);
  // An empty input yields index 0, the same answer as a first element that wins, so a caller has
  // to check the length itself.
  EXPECT_EQ(vec_index_max_abs(c.data(), 0), 0);
  const int32_t iv[4] = {5, 2, 9, 2};
  EXPECT_EQ(vec_index_min_int(iv, 4), 1);
  const Vec z = {0, 0, 1, 1, -1, 1};
  EXPECT_EQ(vec_index_max_abs_complex(z.data(), 3), 1);
  const Vec zero(6, 0.0);
  EXPECT_EQ(vec_index_max_abs_complex(zero.data(), 3), 0);
  const Vec s = {1, 9, -2, 9, 5};
  // The index counts strided elements: 5 is element 2, though it sits in array slot 4.
  EXPECT_EQ(vec_index_max_abs_strided(s.data(), 3, 2), 2);  // 1, -2, 5
  EXPECT_EQ(vec_find_value(s.data(), 9, 5), 1);
  // A missing value is reported as n. That makes the empty case return 0, and a NaN is not found
  // because it does not equal itself.
  EXPECT_EQ(vec_find_value(s.data(), 4, 5), 5);
  EXPECT_EQ(vec_find_value(s.data(), 4, 0), 0);
  const Vec nan = {std::nan("")};
  EXPECT_EQ(vec_find_value(nan.data(), std::nan(""), 1), 1);
}

TEST(VectorSearch, PartialSelectionKeepsIndexOrderOfTies) {
  const Vec x = {3, 1, 2, 1};
  Vec best(5, 77.0);
  std::vector<int32_t> idx(5, 9);
  vec_select_smallest(x.data(), best.data(), idx.data(), 4, 3);
  EXPECT_EQ(Vec(best.begin(), best.begin() + 3), (Vec{1, 1, 2}));
  EXPECT_EQ(std::vector<int32_t>(idx.begin(), idx.begin() + 3), (std::vector<int32_t>{1, 3, 2}));
  best.assign(5, 77.0);
  vec_select_smallest(x.data(), best.data(), idx.data(), 4, 5);
  // Five are requested from four values: the spare index becomes -1 while the spare value keeps
  // its old content, so the index is what marks an unused place.
  EXPECT_EQ(idx, (std::vector<int32_t>{1, 3, 2, 0, -1}));
  EXPECT_EQ(best, (Vec{1, 1, 2, 3, 77}));
  const Vec y = {1, -4, 4, 2};
  vec_select_largest_abs(y.data(), best.data(), idx.data(), 4, 2);
  // Selection goes by magnitude but returns the signed value; -4 and 4 tie and keep their index
  // order.
  EXPECT_EQ(best[0], -4);
  EXPECT_EQ(best[1], 4);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 2);
  idx.assign(5, 9);
  vec_select_smallest(x.data(), best.data(), idx.data(), 4, 0);
  EXPECT_EQ(idx[0], 9);
}

TEST(VectorSearch, BucketSortIsStable) {
  const int32_t keys[4] = {2, 0, 2, 1};
  int32_t order[4], starts[4];
  vec_bucket_sort(order, starts, keys, 4, 3);
  EXPECT_EQ(std::vector<int32_t>(order, order + 4), (std::vector<int32_t>{1, 3, 0, 2}));
  // There is one more start than there are buckets, so bucket k occupies order[starts[k]] up to,
  // not including, order[starts[k + 1]]. Bucket 2 holds places 2 and 3, the keys at indices 0 and
  // 2.
  EXPECT_EQ(std::vector<int32_t>(starts, starts + 4), (std::vector<int32_t>{0, 1, 2, 4}));
}

// ------------------------------------------------------------ rotations
TEST(VectorRotations, PlaneRotationsRealAndComplex) {
  Vec x = {1, 2}, y = {3, 4};
  // The sine is passed before the cosine. Both results use the old pair: 1 and 3 become 2.6 and
  // 1.8, so x must not be overwritten before y is computed.
  vec_plane_rotation(x.data(), y.data(), 0.6, 0.8, 2);
  EXPECT_EQ(x, (Vec{0.8 * 1 + 0.6 * 3, 0.8 * 2 + 0.6 * 4}));
  EXPECT_EQ(y, (Vec{0.8 * 3 - 0.6 * 1, 0.8 * 4 - 0.6 * 2}));

  using C = std::complex<double>;
  const Vec zx = wide_random(6, 8), zy = wide_random(6, 9);
  // With ci = 0.3 the transform is not unitary, so this checks the formula itself for a complex
  // cosine and not just proper rotations.
  for (double ci : {0.0, 0.3}) {
    const double s[2] = {0.36, 0.48}, c[2] = {0.8, ci};
    Vec a = zx, b = zy;
    vec_plane_rotation_complex(a.data(), b.data(), s, c, 3);
    for (int i = 0; i < 3; ++i) {
      const C X(zx[2 * i], zx[2 * i + 1]), Y(zy[2 * i], zy[2 * i + 1]);
      const C S(s[0], s[1]), Cc(c[0], c[1]);
      const C nx = Cc * X + S * Y, ny = Cc * Y - std::conj(S) * X;
      // The tolerance follows the size of the inputs, which span many decades; a fixed one would
      // be too loose for small pairs or too tight for large ones.
      const double tol = 4e-16 * (std::abs(X) + std::abs(Y));
      EXPECT_NEAR(a[2 * i], nx.real(), tol);
      EXPECT_NEAR(a[2 * i + 1], nx.imag(), tol);
      EXPECT_NEAR(b[2 * i], ny.real(), tol);
      EXPECT_NEAR(b[2 * i + 1], ny.imag(), tol);
    }
  }
}

TEST(VectorRotations, PackedRotationIsTheSimilarityTransform) {
  // p = 1 and q = 3 leave an index before, between and after the pair. Those cases reach the
  // packed triangle through different row and column roles.
  const int n = 5, p = 1, q = 3;
  const double c = std::cos(0.4), s = std::sin(0.4);
  Vec A(n * (n + 1) / 2), D(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) D[i * n + j] = D[j * n + i] = A[i * (i + 1) / 2 + j] = 1.0 / (1 + i + 2 * j);
  // R maps e_p -> c e_p + s e_q and e_q -> c e_q - s e_p; rows of R^T A R.
  Vec R(n * n, 0.0);
  for (int i = 0; i < n; ++i) R[i * n + i] = 1;
  R[p * n + p] = c;
  R[q * n + p] = s;
  R[q * n + q] = c;
  R[p * n + q] = -s;
  vec_packed_rotation(A.data(), p, q, s, c, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      double v = 0;
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) v += R[k * n + i] * D[k * n + l] * R[l * n + j];
      EXPECT_NEAR(A[i * (i + 1) / 2 + j], v, 1e-14) << i << "," << j;
    }
}

// ------------------------------------------------------------ point sets
TEST(PointSets, TiesGoToTheLaterPoint) {
  const Vec pts = {1, 0, 0, 0, 1, 0, 0, 0, 0.5};
  const double origin[3] = {0, 0, 0};
  double d = -1;
  EXPECT_EQ(vec_farthest_point(&d, origin, pts.data(), 3), 1);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(vec_nearest_point(&d, origin, pts.data(), 3), 2);
  EXPECT_EQ(d, 0.5);
  // With two points at distance 1 the nearest search also reports the later one. The empty set
  // below gives index 0 and distance 0.
  EXPECT_EQ(vec_nearest_point(&d, origin, pts.data(), 2), 1);
  EXPECT_EQ(vec_farthest_point(&d, origin, pts.data(), 0), 0);
  EXPECT_EQ(d, 0.0);
}

TEST(PointSets, CentroidBoxAndInertia) {
  Vec pts = {1, 2, 3, 3, 2, -1, 2, 5, 1};
  double c[3];
  vec_centroid3(c, pts.data(), 3);
  // The expected value is written as the sum times the reciprocal of the count, not as a division,
  // because the two can round differently and the comparison is exact.
  EXPECT_EQ(c[0], 6.0 * (1.0 / 3));
  EXPECT_EQ(c[1], 9.0 * (1.0 / 3));
  // With no output array the points themselves are moved so that their centroid lies at the
  // origin.
  vec_centroid3(nullptr, pts.data(), 3);
  EXPECT_NEAR(pts[0] + pts[3] + pts[6], 0.0, 1e-15);
  double lo[3], hi[3];
  const Vec box = {1, 5, -2, 3, -1, 0};
  vec_bounding_box(lo, hi, box.data(), 2);
  // The limits are taken per coordinate, so the corner (1, -1, -2) need not be one of the points.
  EXPECT_EQ(lo[0], 1);
  EXPECT_EQ(lo[1], -1);
  EXPECT_EQ(hi[2], 0);
  const Vec a = {1, 2, 3, 0, 0, 0}, b = {0, 0, 0, 0, 1, 0};
  double T[6];
  vec_displacement_inertia(T, a.data(), b.data(), 2);  // d = (1,2,3), (0,-1,0)
  // The order is xx, xy, yy, xz, yz, zz. Diagonal entries add the squares of the other two
  // components, 4 + 9 = 13 for the first displacement, and off-diagonal ones are negated products.
  EXPECT_EQ(std::vector<double>(T, T + 6), (Vec{13 + 1, -2, 10, -3, -6, 5 + 1}));
}

TEST(PointSets, BinningByCells) {
  const double lo[3] = {0, 0, 0}, hi[3] = {2.5, 0.5, 0.5};
  int32_t counts[3];
  // The extent 2.5 gives three cells along the first axis, and the returned total of 3 means one
  // cell along each of the others.
  EXPECT_EQ(vec_cell_counts(counts, lo, hi, 1.0), 3);
  EXPECT_EQ(counts[0], 3);
  // 0.8 cells from the corner goes to cell 1; 7.0 beyond the last cell goes to the last.
  const Vec pts = {0.8, 0, 0, 0.7, 0, 0, 7.0, 0.1, 0.1, 0.1, 0, 0};
  int32_t order[4], starts[4];
  vec_bin_points(order, starts, counts, pts.data(), lo, 1.0, 4);
  EXPECT_EQ(std::vector<int32_t>(order, order + 4), (std::vector<int32_t>{1, 3, 0, 2}));
  // Cell 0 holds points 1 and 3 in input order, so a coordinate of 0.7 still belongs to it. As in
  // the bucket sort, the extra last entry closes the final cell.
  EXPECT_EQ(std::vector<int32_t>(starts, starts + 4), (std::vector<int32_t>{0, 2, 3, 4}));
}

}  // namespace
}  // namespace kelvane
