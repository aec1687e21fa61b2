// The multiply of the default arithmetic (la_multiply_fma): its fixed order
// of fused multiply-adds written out element by element, the same bits from
// every form (AVX-512, AVX2, plain) over tile edges, depths, storage codes and
// factors, agreement with the reference multiply, and the dispatch of
// la_multiply_blocked by the kernel setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "linalg/matrix.h"
#include "linalg/tests/dense_support.h"
#include "runtime/build_options.h"

namespace kelvane {
namespace {

using namespace dense_test;

struct ShapeMultiplyFma {
  int32_t m, k, n;
};

// The forms this processor and kernel setting can run, plain first.
std::vector<int32_t> available_forms() {
  std::vector<int32_t> forms;
  for (int32_t form : {1, 2, 3, 4, 5})
    if (la_multiply_fma_select_form(form)) forms.push_back(form);
  la_multiply_fma_select_form(0);
  return forms;
}

// The product by one form on a copy of `start`.
std::vector<double> by_form(int32_t form, const std::vector<double>& A, const std::vector<double>& B,
                            const std::vector<double>& start, const ShapeMultiplyFma& s, int32_t ca,
                            int32_t cb, int32_t cc, double alpha, double beta) {
  EXPECT_TRUE(la_multiply_fma_select_form(form));
  std::vector<double> C = start;
  la_multiply_fma(A.data(), B.data(), C.data(), s.m, s.k, s.n, ca, cb, cc, alpha, beta);
  la_multiply_fma_select_form(0);
  return C;
}

bool dense_multiply_fma(int32_t code) { return code == -1 || code == 1; }

// f(shape, code A, code B, code C) for every shape and every combination of
// the codes that it takes (packed codes on squares).
template <class F>
void for_each_case(const std::vector<ShapeMultiplyFma>& shapes, const std::vector<int32_t>& operand_codes,
                   const std::vector<int32_t>& result_codes, F&& f) {
  for (const ShapeMultiplyFma& s : shapes)
    for (int32_t ca : operand_codes)
      for (int32_t cb : operand_codes)
        for (int32_t cc : result_codes)
          if ((dense_multiply_fma(ca) || s.m == s.k) && (dense_multiply_fma(cb) || s.k == s.n) && (dense_multiply_fma(cc) || s.m == s.n))
            f(s, ca, cb, cc);
}

// A start for C: random, with a NaN where beta 0 must keep it from the
// result (every element NaN for `all_nan`).
std::vector<double> start_values(Random& r, int32_t cc, const ShapeMultiplyFma& s, double beta, bool all_nan) {
  std::vector<double> C = r.vector(real_size(cc, s.m, s.n));
  if (beta == 0.0 && !C.empty()) {
    if (all_nan)
      std::fill(C.begin(), C.end(), std::nan(""));
    else
      C[C.size() / 2] = std::nan("");
  }
  return C;
}

// Every C element: per k block of 256 the products summed in k order by one
// fused multiply-add each from zero, s = fma(a_il, b_lj, s), then C =
// fma(alpha, s, beta C) in the first block (fma(alpha, s, 0) for beta 0) and
// fma(alpha, s, C) after it; alpha 0 or depth 0 leave beta C (0 for beta 0).
TEST(MultiplyFma, FollowsItsFixedOrderBitForBit) {
  const ShapeMultiplyFma shapes[] = {{1, 1, 1},    {7, 5, 9},     {8, 256, 6},  {9, 257, 7},
                          {25, 3, 17},  {23, 515, 13}, {61, 64, 45}, {130, 300, 70},
                          {400, 19, 9}, {5, 513, 1100}, {29, 520, 31}, {3, 300, 2100},
                          {93, 216, 41}};
  const double factors[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.3, 0.4}, {0.0, 0.5}, {1.0, -2.0}};
  Random r(3);
  int64_t compared = 0;
  for (const ShapeMultiplyFma& s : shapes)
    for (int32_t ca : {-1, 1})
      for (int32_t cb : {-1, 1})
        for (int32_t cc : {-1, 1}) {
          const std::vector<double> A = r.vector(int64_t{s.m} * s.k);
          const std::vector<double> B = r.vector(int64_t{s.k} * s.n);
          for (const auto& f : factors) {
            const double alpha = f[0], beta = f[1];
            const std::vector<double> start = start_values(r, cc, s, beta, true);
            std::vector<double> expect = start;
            for (int64_t i = 0; i < s.m; ++i)
              for (int64_t j = 0; j < s.n; ++j) {
                double& e = expect[cc == -1 ? i * s.n + j : j * s.m + i];
                if (alpha == 0.0) {
                  e = beta == 0.0 ? 0.0 : beta * e;
                  continue;
                }
                for (int32_t l0 = 0; l0 < s.k; l0 += 256) {
                  double sum = 0.0;
                  for (int32_t l = l0; l < l0 + 256 && l < s.k; ++l)
                    sum = std::fma(real_element(A.data(), ca, s.m, s.k, i, l),
                                   real_element(B.data(), cb, s.k, s.n, l, j), sum);
                  const double base = l0 > 0 ? e : beta == 0.0 ? 0.0 : beta * e;
                  e = std::fma(alpha, sum, base);
                }
              }
            std::vector<double> C = start;
            la_multiply_fma(A.data(), B.data(), C.data(), s.m, s.k, s.n, ca, cb, cc, alpha, beta);
            ASSERT_EQ(std::memcmp(C.data(), expect.data(), C.size() * sizeof(double)), 0)
                << "m,k,n " << s.m << "," << s.k << "," << s.n << " codes " << ca << " " << cb
                << " " << cc << " alpha " << alpha << " beta " << beta;
            ++compared;
          }
        }
  EXPECT_EQ(compared, 13 * 8 * 5);
}

// The vector forms against the plain one, bit for bit: rows and columns
// left over from every form's register tiles (8 x 6, 12 x 4, 24 x 8, 4 x 4) and from
// the cache blocks, depths on both sides of the k block, every storage code
// of A, B and C on squares, the factors 0 and 1 among others (beta 0 must
// keep a NaN in C out of the result).
TEST(MultiplyFma, EveryFormGivesThePlainFormsBits) {
  const std::vector<int32_t> forms = available_forms();
  ASSERT_FALSE(forms.empty());
  ASSERT_EQ(forms[0], 1);
  const std::vector<ShapeMultiplyFma> shapes = {
      {1, 1, 1},     {5, 3, 7},     {7, 1, 5},     {8, 4, 6},       {9, 7, 13},
      {23, 17, 25},  {24, 256, 8},  {25, 257, 9},  {31, 255, 47},   {47, 515, 31},
      {67, 20, 130}, {3, 512, 5},   {9, 9, 9},     {25, 25, 25},    {47, 47, 47},
      {65, 64, 65},  {70, 70, 70},  {130, 130, 130}, {401, 30, 1100}};
  const double factors[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.0, 0.5}, {0.0, 0.25}};
  Random r(5);
  int64_t compared = 0;
  for_each_case(shapes, {-1, 1, 0, -2, 2, -3, 3}, {-1, 1, 0, 2, 3}, [&](const ShapeMultiplyFma& s, int32_t ca,
                                                                      int32_t cb, int32_t cc) {
    // Large products with rectangular operands and two of the factors (the
    // plain form is slow), the widest one with one pair of codes.
    const bool large = int64_t{s.m} * s.k * s.n > 200000;
    if ((large && !(dense_multiply_fma(ca) && dense_multiply_fma(cb))) || (s.n > 1000 && (ca != 1 || cb != -1))) return;
    const std::vector<double> A = r.vector(real_size(ca, s.m, s.k));
    const std::vector<double> B = r.vector(real_size(cb, s.k, s.n));
    for (const auto& f : factors) {
      if (large && f[1] != 0.0 && f[1] != 1.0) continue;
      const std::vector<double> start = start_values(r, cc, s, f[1], false);
      const std::vector<double> plain = by_form(1, A, B, start, s, ca, cb, cc, f[0], f[1]);
      if (f[1] == 0.0 && f[0] != 0.0) {
        for (double x : plain) ASSERT_FALSE(std::isnan(x));
      }
      for (size_t q = 1; q < forms.size(); ++q) {
        const std::vector<double> C = by_form(forms[q], A, B, start, s, ca, cb, cc, f[0], f[1]);
        ASSERT_EQ(std::memcmp(C.data(), plain.data(), C.size() * sizeof(double)), 0)
            << "form " << forms[q] << " m,k,n " << s.m << "," << s.k << "," << s.n << " codes "
            << ca << " " << cb << " " << cc << " alpha " << f[0] << " beta " << f[1];
        ++compared;
      }
    }
  });
  EXPECT_EQ(compared, 4364 * static_cast<int64_t>(forms.size() - 1));
}

// Every depth from 1 to 515 (one to three k blocks, each way into the
// tile's step loop), C as written and transposed.
TEST(MultiplyFma, EveryDepthGivesThePlainFormsBits) {
  const std::vector<int32_t> forms = available_forms();
  Random r(7);
  const ShapeMultiplyFma base{11, 0, 9};
  for (int32_t k = 1; k <= 515; ++k) {
    const ShapeMultiplyFma s{base.m, k, base.n};
    const std::vector<double> A = r.vector(int64_t{s.m} * k), B = r.vector(int64_t{k} * s.n);
    for (int32_t cc : {-1, 1}) {
      const std::vector<double> start = r.vector(int64_t{s.m} * s.n);
      const std::vector<double> plain = by_form(1, A, B, start, s, 1, 1, cc, 0.5, 0.75);
      for (size_t q = 1; q < forms.size(); ++q) {
        const std::vector<double> C = by_form(forms[q], A, B, start, s, 1, 1, cc, 0.5, 0.75);
        ASSERT_EQ(std::memcmp(C.data(), plain.data(), C.size() * sizeof(double)), 0)
            << "form " << forms[q] << " k " << k << " code C " << cc;
      }
    }
  }
}

// Within rounding of the reference multiply (relative 1e-13 per position of
// depth) over the shapes and codes of the reference multiply's bit-for-bit
// tests: tile edges, block splits, the triples' shapes at a small size,
// lane-tile sizes, packed results and symmetric and antisymmetric operands.
TEST(MultiplyFma, AgreesWithTheReferenceMultiply) {
  const std::vector<ShapeMultiplyFma> shapes = {
      {1, 1, 1},      {5, 3, 7},      {67, 20, 130},  {130, 64, 65},   {64, 128, 3},
      {200, 12, 64},  {3, 257, 5},    {65, 4, 66},    {70, 57, 9},     {68, 68, 68},
      {65, 65, 65},   {70, 70, 70},   {93, 93, 45},   {45, 216, 93},   {93, 15, 93},
      {225, 31, 62},  {7, 300, 130},  {201, 64, 193}, {66, 259, 35},   {190, 1, 2},
      {4100, 130, 7}, {61, 256, 13},  {257, 300, 259}, {264, 264, 264}, {272, 515, 270}};
  const double factors[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.0, 0.5}};
  Random r(11);
  int64_t compared = 0;
  for_each_case(shapes, {-1, 1, 0, 2, -3}, {-1, 1, 0, 2, 3}, [&](const ShapeMultiplyFma& s, int32_t ca,
                                                               int32_t cb, int32_t cc) {
    // The large squares with at most one packed operand.
    if (s.m > 256 && !dense_multiply_fma(ca) && !dense_multiply_fma(cb)) return;
    const std::vector<double> A = r.vector(real_size(ca, s.m, s.k));
    const std::vector<double> B = r.vector(real_size(cb, s.k, s.n));
    for (const auto& f : factors) {
      const std::vector<double> start = start_values(r, cc, s, f[1], true);
      std::vector<double> expect = start, C = start;
      la_multiply_blocked_reference(A.data(), B.data(), expect.data(), s.m, s.k, s.n, ca, cb, cc,
                                    f[0], f[1]);
      la_multiply_fma(A.data(), B.data(), C.data(), s.m, s.k, s.n, ca, cb, cc, f[0], f[1]);
      const double bound = 1e-13 * (1.0 + s.k) * (1.0 + max_abs(expect));
      for (size_t x = 0; x < C.size(); ++x)
        ASSERT_NEAR(C[x], expect[x], bound)
            << "m,k,n " << s.m << "," << s.k << "," << s.n << " codes " << ca << " " << cb << " "
            << cc << " alpha " << f[0] << " beta " << f[1] << " at " << x;
      ++compared;
    }
  });
  EXPECT_EQ(compared, 2292);
}

// Operands and C inside wider arrays (leading dimensions past the
// contiguous ones): the bits of the contiguous product, and the elements
// between the rows and columns untouched.
TEST(MultiplyFma, StridedOperandsGiveTheContiguousBits) {
  Random r(19);
  const ShapeMultiplyFma shapes[] = {{37, 300, 29}, {9, 1, 14}, {70, 57, 9}};
  const int32_t pad = 3;
  int64_t compared = 0;
  for (const ShapeMultiplyFma& s : shapes)
    for (int32_t ca : {-1, 1})
      for (int32_t cb : {-1, 1})
        for (int32_t cc : {-1, 1})
          for (double beta : {0.0, 0.5}) {
            // Stored rows (code -1) or columns (code 1) of R x K and their
            // length.
            auto lines = [](int32_t code, int32_t R, int32_t K) { return code == -1 ? R : K; };
            auto length = [](int32_t code, int32_t R, int32_t K) { return code == -1 ? K : R; };
            const int64_t lda = length(ca, s.m, s.k) + pad, ldb = length(cb, s.k, s.n) + pad,
                          ldc = length(cc, s.m, s.n) + pad;
            const std::vector<double> A = r.vector(lines(ca, s.m, s.k) * lda);
            const std::vector<double> B = r.vector(lines(cb, s.k, s.n) * ldb);
            std::vector<double> C = r.vector(lines(cc, s.m, s.n) * ldc);
            if (beta == 0.0) C[0] = std::nan("");
            // The contiguous copies.
            auto squeeze = [&](const std::vector<double>& x, int32_t code, int32_t R, int32_t K, int64_t ld) {
              std::vector<double> y;
              for (int64_t i = 0; i < lines(code, R, K); ++i)
                for (int64_t j = 0; j < length(code, R, K); ++j) y.push_back(x[i * ld + j]);
              return y;
            };
            const std::vector<double> a = squeeze(A, ca, s.m, s.k, lda), b = squeeze(B, cb, s.k, s.n, ldb);
            std::vector<double> c = squeeze(C, cc, s.m, s.n, ldc), D = C;
            la_multiply_fma(a.data(), b.data(), c.data(), s.m, s.k, s.n, ca, cb, cc, -0.75, beta);
            la_multiply_fma_strided(A.data(), lda, B.data(), ldb, D.data(), ldc, s.m, s.k, s.n, ca,
                                    cb, cc, -0.75, beta);
            const std::vector<double> d = squeeze(D, cc, s.m, s.n, ldc);
            ASSERT_EQ(std::memcmp(c.data(), d.data(), c.size() * sizeof(double)), 0)
                << "m,k,n " << s.m << "," << s.k << "," << s.n << " codes " << ca << " " << cb
                << " " << cc << " beta " << beta;
            for (int64_t i = 0; i < lines(cc, s.m, s.n); ++i)
              for (int64_t j = length(cc, s.m, s.n); j < ldc; ++j) ASSERT_EQ(D[i * ldc + j], C[i * ldc + j]);
            ++compared;
          }
  EXPECT_EQ(compared, 3 * 8 * 2);
}

// Doubles placed so that the last one ends a page and the next page cannot
// be read: a read past the end faults. Unmapped on destruction.
struct GuardedDoubles {
  void* base = MAP_FAILED;
  size_t bytes = 0;
  double* data = nullptr;
  explicit GuardedDoubles(const std::vector<double>& values) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t used = values.size() * sizeof(double);
    bytes = (used + page - 1) / page * page + page;
    base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    char* guard = static_cast<char*>(base) + bytes - page;
    mprotect(guard, page, PROT_NONE);
    data = reinterpret_cast<double*>(guard - used);
    std::memcpy(data, values.data(), used);
  }
  ~GuardedDoubles() {
    if (base != MAP_FAILED) munmap(base, bytes);
  }
};

// The tiles' rows read where a column-stored operand lies (op(A) of code 1,
// or op(B)^T of code -1 for a row-major C) and through packed panels give
// the bits of the plain form's panels, whatever the form: tile edges of
// every form, one to three k blocks, few and many columns, every dense code
// of A, B and C and packed results on squares, leading dimensions past the
// contiguous ones. The operands end where the readable memory does, so that
// a partial vector of rows read past the last column would fault.
TEST(MultiplyFma, RowsReadWhereTheyLieGiveThePackedBits) {
  const std::vector<int32_t> forms = available_forms();
  Random r(29);
  const ShapeMultiplyFma shapes[] = {{1, 1, 1},    {5, 3, 7},     {23, 17, 25}, {25, 257, 9},
                                     {47, 515, 31}, {93, 93, 15},  {97, 15, 93}, {130, 30, 64},
                                     {401, 30, 65}, {33, 33, 33}};
  const int32_t pad = 3;
  int64_t compared = 0;
  for (const ShapeMultiplyFma& s : shapes)
    for (int32_t ca : {-1, 1})
      for (int32_t cb : {-1, 1})
        for (int32_t cc : {-1, 1, 0, 2}) {
          const bool packed_c = cc == 0 || cc == 2;
          if (packed_c && s.m != s.n) continue;
          for (const bool strided : {false, true}) {
            if (strided && packed_c) continue;
            // Stored rows (code -1) or columns (code 1) of R x K, their length.
            auto lines = [](int32_t code, int32_t R, int32_t K) { return code == -1 ? R : K; };
            auto length = [](int32_t code, int32_t R, int32_t K) { return code == -1 ? K : R; };
            const int32_t extra = strided ? pad : 0;
            const int64_t lda = length(ca, s.m, s.k) + extra, ldb = length(cb, s.k, s.n) + extra,
                          ldc = packed_c ? 0 : length(cc, s.m, s.n) + extra;
            // The last stored line is cut to its length: nothing lies past it.
            const GuardedDoubles A(r.vector(lines(ca, s.m, s.k) * lda - extra));
            const GuardedDoubles B(r.vector(lines(cb, s.k, s.n) * ldb - extra));
            ASSERT_NE(A.data, nullptr);
            ASSERT_NE(B.data, nullptr);
            const std::vector<double> start =
                r.vector(packed_c ? real_size(cc, s.m, s.n) : lines(cc, s.m, s.n) * ldc);
            auto product = [&](int32_t form, int32_t course) {
              EXPECT_TRUE(la_multiply_fma_select_form(form));
              la_multiply_fma_select_rows(course);
              std::vector<double> C = start;
              if (strided)
                la_multiply_fma_strided(A.data, lda, B.data, ldb, C.data(), ldc, s.m, s.k, s.n, ca,
                                        cb, cc, -0.75, 0.5);
              else
                la_multiply_fma(A.data, B.data, C.data(), s.m, s.k, s.n, ca, cb, cc, -0.75, 0.5);
              la_multiply_fma_select_rows(0);
              la_multiply_fma_select_form(0);
              return C;
            };
            const std::vector<double> expect = product(1, 1);
            for (int32_t form : forms)
              for (int32_t course : {0, 1, 2}) {
                const std::vector<double> C = product(form, course);
                ASSERT_EQ(std::memcmp(C.data(), expect.data(), C.size() * sizeof(double)), 0)
                    << "form " << form << " course " << course << " m,k,n " << s.m << "," << s.k
                    << "," << s.n << " codes " << ca << " " << cb << " " << cc << " strided "
                    << strided;
                ++compared;
              }
          }
        }
  // 10 shapes x 4 code pairs x (2 C codes x 2 layouts), and 2 packed C codes
  // on the 2 squares; 3 courses.
  EXPECT_EQ(compared, (10 * 4 * 4 + 2 * 4 * 2) * 3 * static_cast<int64_t>(forms.size()));
}

// Operands read through tables of positions: rows of A at a step of 3, or
// in runs of five one after another 15 apart (the panels cut the runs: A is
// copied across its panels), and columns of B side by side, their depths
// split over two indices (tables read element by element), or both stored
// as padded matrices, A along its depth (the row copies) and B down it.
// Every form gives the bits of la_multiply_fma on the gathered matrices,
// for both orders of C; the elements outside the tables never matter (NaN
// there). A C through tables too (rows 3 apart, or in runs of seven 11
// apart, copied run by run; columns past one another's rows, NaN between)
// gets those bits at its positions and nothing elsewhere, also for one row
// or one column.
TEST(MultiplyFma, MappedOperandsGiveTheGatheredBits) {
  const std::vector<int32_t> forms = available_forms();
  Random r(23);
  // small rows (the columns read in place when dense), tile edges, depths
  // past one block
  const ShapeMultiplyFma shapes[] = {{5, 6, 7},   {25, 300, 13}, {130, 36, 50}, {9, 520, 3},
                                     {700, 8, 1}, {1, 80, 50},   {40, 6, 600}};
  int64_t compared = 0;
  for (const ShapeMultiplyFma& s : shapes)
    for (const int layout : {0, 1, 2}) {
      const bool split = layout != 1, runs = layout == 2;
      const int32_t k1 = s.k % 4 == 0 ? 4 : 3, k2 = s.k / k1;
      // split: A(i, l1, l2) at 3 i + l1 (3 m + 1) + l2 (3 m + 1) k1, B(j,
      // l1, l2) at j + l2 2 n + l1 2 n k2; else A(i, l) at i (k + 1) + l,
      // B(l, j) at l (n + 2) + j
      const int64_t sa1 = 3 * int64_t{s.m} + 1, sa2 = sa1 * k1, sb2 = 2 * int64_t{s.n}, sb1 = sb2 * k2;
      std::vector<int64_t> a_rows(s.m), b_columns(s.n), a_depth(s.k), b_depth(s.k);
      for (int32_t i = 0; i < s.m; ++i)
        a_rows[i] = runs ? i % 5 + i / 5 * 15 : split ? 3 * i : i * (int64_t{s.k} + 1);
      for (int32_t j = 0; j < s.n; ++j) b_columns[j] = j;
      for (int32_t l = 0; l < s.k; ++l) {
        a_depth[l] = split ? l % k1 * sa1 + l / k1 * sa2 : l;
        b_depth[l] = split ? l % k1 * sb1 + l / k1 * sb2 : l * (int64_t{s.n} + 2);
      }
      std::vector<double> A(split ? sa2 * k2 : int64_t{s.m} * (s.k + 1), std::nan(""));
      std::vector<double> B(split ? sb1 * k1 : int64_t{s.k} * (s.n + 2), std::nan(""));
      std::vector<double> a(int64_t{s.m} * s.k), b(int64_t{s.k} * s.n);  // a column-major, b row-major
      for (int32_t l = 0; l < s.k; ++l) {
        for (int32_t i = 0; i < s.m; ++i) a[i + int64_t{l} * s.m] = A[a_rows[i] + a_depth[l]] = r.next();
        for (int32_t j = 0; j < s.n; ++j) b[int64_t{l} * s.n + j] = B[b_depth[l] + b_columns[j]] = r.next();
      }
      for (int32_t cc : {1, -1})
        for (double beta : {0.0, 0.5}) {
          const std::vector<double> start = r.vector(int64_t{s.m} * s.n);
          std::vector<double> expect = start;
          la_multiply_fma(a.data(), b.data(), expect.data(), s.m, s.k, s.n, 1, -1, cc, -0.75, beta);
          for (int32_t form : forms) {
            ASSERT_TRUE(la_multiply_fma_select_form(form));
            std::vector<double> C = start;
            EXPECT_TRUE(la_multiply_fma_mapped(A.data(), a_rows.data(), a_depth.data(), B.data(), b_depth.data(),
                                               b_columns.data(), C.data(), s.m, s.k, s.n, cc, -0.75, beta));
            la_multiply_fma_select_form(0);
            ASSERT_EQ(std::memcmp(C.data(), expect.data(), C.size() * sizeof(double)), 0)
                << "form " << form << " m,k,n " << s.m << "," << s.k << "," << s.n << " layout " << layout
                << " code C " << cc << " beta " << beta;
            // C(i, j) at 3 i + j (3 m + 1), or with its rows in runs of seven
            // eleven apart (copied run by run)
            for (int32_t runs : {0, 1}) {
              std::vector<int64_t> c_rows(s.m), c_columns(s.n);
              for (int32_t i = 0; i < s.m; ++i) c_rows[i] = runs ? i % 7 + int64_t{i / 7} * 11 : 3 * i;
              const int64_t height = c_rows[s.m - 1] + 1;
              for (int32_t j = 0; j < s.n; ++j) c_columns[j] = j * (height + 1);
              std::vector<double> mapped(int64_t{s.n} * (height + 1), std::nan("")), want = mapped;
              for (int32_t j = 0; j < s.n; ++j)
                for (int32_t i = 0; i < s.m; ++i) {
                  const int64_t at = i + int64_t{j} * s.m, dense = cc == 1 ? at : j + int64_t{i} * s.n;
                  mapped[c_rows[i] + c_columns[j]] = start[dense];
                  want[c_rows[i] + c_columns[j]] = expect[dense];
                }
              ASSERT_TRUE(la_multiply_fma_select_form(form));
              EXPECT_TRUE(la_multiply_fma_mapped_to(A.data(), a_rows.data(), a_depth.data(), B.data(),
                                                    b_depth.data(), b_columns.data(), mapped.data(), c_rows.data(),
                                                    c_columns.data(), s.m, s.k, s.n, cc, -0.75, beta));
              la_multiply_fma_select_form(0);
              ASSERT_EQ(std::memcmp(mapped.data(), want.data(), mapped.size() * sizeof(double)), 0)
                  << "mapped C: form " << form << " m,k,n " << s.m << "," << s.k << "," << s.n << " layout "
                  << layout << " code C " << cc << " beta " << beta << " runs " << runs;
            }
            ++compared;
          }
        }
    }
  EXPECT_EQ(compared, 7 * 3 * 2 * 2 * static_cast<int64_t>(forms.size()));
  // a C that is neither order is refused, C untouched
  double c = 1.0;
  const int64_t zero = 0;
  const double one = 2.0;
  EXPECT_FALSE(la_multiply_fma_mapped(&one, &zero, &zero, &one, &zero, &zero, &c, 1, 1, 1, 0, 1.0, 0.0));
  EXPECT_FALSE(la_multiply_fma_mapped_to(&one, &zero, &zero, &one, &zero, &zero, &c, &zero, &zero, 1, 1, 1, 0, 1.0,
                                         0.0));
  EXPECT_EQ(c, 1.0);
}

// la_multiply_blocked is the default multiply, or the reference one under
// KELVANE_KERNELS=reference or generic (whichever this run has).
TEST(MultiplyFma, TheBlockedMultiplyFollowsTheKernelSetting) {
  const ShapeMultiplyFma s{37, 300, 29};
  Random r(13);
  const std::vector<double> A = r.vector(int64_t{s.m} * s.k), B = r.vector(int64_t{s.k} * s.n);
  const std::vector<double> start = r.vector(int64_t{s.m} * s.n);
  std::vector<double> C = start, expect = start;
  la_multiply_blocked(A.data(), B.data(), C.data(), s.m, s.k, s.n, 1, -1, 1, 0.5, 2.0);
  if (rt_reference_kernels())
    la_multiply_blocked_reference(A.data(), B.data(), expect.data(), s.m, s.k, s.n, 1, -1, 1, 0.5,
                                  2.0);
  else
    la_multiply_fma(A.data(), B.data(), expect.data(), s.m, s.k, s.n, 1, -1, 1, 0.5, 2.0);
  EXPECT_EQ(std::memcmp(C.data(), expect.data(), C.size() * sizeof(double)), 0);
}

// An operand that shares storage with C is read as the reference multiply
// reads it: the same bits as the reference multiply on the same storage.
TEST(MultiplyFma, OperandsSharingStorageWithCTakeTheReferenceMultiply) {
  Random r(17);
  const int32_t n = 40;
  const std::vector<double> start = r.vector(2 * n * n), B = r.vector(n * n);
  for (int32_t offset : {0, n * n / 2}) {
    std::vector<double> x = start, y = start;
    // C = A (offset 0) or the second half of A and the first of C overlap.
    la_multiply_fma(x.data(), B.data(), x.data() + offset, n, n, n, 1, 1, 1, 1.0, 1.0);
    la_multiply_blocked_reference(y.data(), B.data(), y.data() + offset, n, n, n, 1, 1, 1, 1.0, 1.0);
    EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(double)), 0) << offset;
  }
}

}  // namespace
}  // namespace kelvane
