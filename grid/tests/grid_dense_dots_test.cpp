// The dense dot tiles of the blocked grid drivers against plain loops, with
// strides larger than the rows, sizes that leave remainder tiles, and the
// lower-triangle strips; the block of a packed density gathered with its
// mirrored upper triangle; the density records of a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "grid/grid_dense_dots.h"
#include "grid/tests/filled_values.h"
#include "grid/xc_dm_walk.h"
#include "linalg/dot_tile.h"

namespace kelvane {
namespace {

TEST(GridDenseDots, EqualPlainDotsForAnyShapeAndStride) {
  for (int32_t h : {1, 2, 3, 5, 13}) {
    for (int32_t w : {1, 4, 7, 12}) {
      for (int32_t len : {4, 8, 20}) {
        const int64_t lda = len + 4, ldb = len + 8, ldc = h + 3;
        const std::vector<double> a = filled(h * lda, 1u + h), b = filled(w * ldb, 7u + w);
        std::vector<double> c = filled(w * ldc, 11u), expect = c;
        const std::vector<double> c0 = c;
        for (int32_t j = 0; j < w; ++j)
          for (int32_t i = 0; i < h; ++i) {
            double s = 0;
            for (int32_t l = 0; l < len; ++l) s += a[i * lda + l] * b[j * ldb + l];
            expect[j * ldc + i] += s;
          }
        std::vector<double> stored(w * ldc, std::nan(""));
        grid_dense_dots(a.data(), lda, b.data(), ldb, c.data(), ldc, h, w, len);
        grid_dense_dots(a.data(), lda, b.data(), ldb, stored.data(), ldc, h, w, len, false);
        for (int64_t k = 0; k < w * ldc; ++k) EXPECT_NEAR(c[k], expect[k], 1e-14) << h << " " << w << " " << len;
        // Stored: the dots alone where the tile reaches, untouched elsewhere.
        for (int32_t j = 0; j < w; ++j)
          for (int32_t i = 0; i < ldc; ++i) {
            const double x = stored[j * ldc + i];
            if (i < h)
              EXPECT_NEAR(x, expect[j * ldc + i] - c0[j * ldc + i], 1e-14) << h << " " << w << " " << len;
            else
              EXPECT_TRUE(std::isnan(x));
          }
      }
    }
  }
}

TEST(GridDenseDots, LowerTriangleOfASquareProduct) {
  for (int32_t n : {1, 5, 12, 13, 30}) {
    const int32_t len = 16;
    const std::vector<double> a = filled(n * len, 3u), b = filled(n * len, 5u);
    std::vector<double> c(n * n, 0.0), stored(n * n, std::nan(""));
    grid_dense_dots_lower(a.data(), len, b.data(), len, c.data(), n, n, len);
    grid_dense_dots_lower(a.data(), len, b.data(), len, stored.data(), n, n, len, false);
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i <= j; ++i) {
        double s = 0;
        for (int32_t l = 0; l < len; ++l) s += a[i * len + l] * b[j * len + l];
        EXPECT_NEAR(c[j * n + i], s, 1e-14) << n << " " << i << " " << j;
        EXPECT_EQ(stored[j * n + i], c[j * n + i]) << n << " " << i << " " << j;
      }
  }
}

// The dot of row i of a and row j of b by the reference form of the lane
// sums, each dot on its own, stored or added to c.
void reference_dots(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                    int32_t w, int32_t len, bool add) {
  for (int32_t j = 0; j < w; ++j)
    for (int32_t i = 0; i < h; ++i) {
      if (add)
        la_dot_tile<1, 1, true>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
      else
        la_dot_tile<1, 1, false>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    }
}

// Bit for bit the reference dots for every shape of 1..20 rows by 1..20
// columns, lengths 4..64 and two long ones, both forms: rows that start off
// the vector alignment, strides beyond the rows, values of mixed magnitudes
// (so that a different summation order would show), and the elements of C
// around the block (the padding between columns, a margin before and after)
// left as they were.
TEST(GridDenseDots, BitForBitTheReferenceDotsForEveryShape) {
  std::vector<int32_t> lens;
  for (int32_t len = 4; len <= 64; len += 4) lens.push_back(len);
  lens.push_back(256);
  lens.push_back(1024);
  int32_t failures = 0;
  for (int32_t len : lens) {
    const int64_t lda = len + 5, ldb = len + 7;
    std::vector<double> a = filled(20 * lda + 1, 3u + len), b = filled(20 * ldb + 1, 5u + len);
    for (size_t k = 0; k < a.size(); k += 5) a[k] *= 1e5;
    for (size_t k = 2; k < b.size(); k += 7) b[k] *= 1e-4;
    for (int32_t h = 1; h <= 20; ++h)
      for (int32_t w = 1; w <= 20; ++w) {
        const int64_t ldc = h + 3, margin = 5, size = margin + w * ldc + margin;
        const std::vector<double> c0 = filled(size, 7u + h * 31u + w);
        for (bool add : {true, false}) {
          std::vector<double> c = c0, expect = c0;
          grid_dense_dots(a.data() + 1, lda, b.data() + 1, ldb, c.data() + margin, ldc, h, w, len, add);
          reference_dots(a.data() + 1, lda, b.data() + 1, ldb, expect.data() + margin, ldc, h, w, len, add);
          for (int64_t k = 0; k < size; ++k) {
            const int64_t i = (k - margin) % ldc, j = (k - margin) / ldc;
            if (k < margin || j >= w || i >= h) {
              ASSERT_EQ(expect[k], c0[k]);  // the reference too
            }
          }
          if (std::memcmp(c.data(), expect.data(), size * sizeof(double)) != 0 && ++failures <= 10)
            ADD_FAILURE() << "h " << h << " w " << w << " len " << len << " add " << add;
        }
      }
  }
  EXPECT_EQ(failures, 0);
}

// The lower triangle likewise: every element i <= j bit for bit the
// reference dot, every other one untouched or (inside a strip's diagonal
// tile) that same dot; nothing outside the n x n block written.
TEST(GridDenseDots, LowerTriangleBitForBitTheReferenceDots) {
  for (int32_t len : {4, 28, 64, 256}) {
    for (int32_t n = 1; n <= 40; ++n) {
      const int64_t lda = len + 3, ldb = len + 1, ldc = n + 2, margin = 3, size = margin + n * ldc + margin;
      const std::vector<double> a = filled(n * lda, 11u + n), b = filled(n * ldb, 13u + len);
      const std::vector<double> c0 = filled(size, 17u + n);
      for (bool add : {true, false}) {
        std::vector<double> c = c0, expect = c0;
        grid_dense_dots_lower(a.data(), lda, b.data(), ldb, c.data() + margin, ldc, n, len, add);
        reference_dots(a.data(), lda, b.data(), ldb, expect.data() + margin, ldc, n, n, len, add);
        for (int64_t k = 0; k < size; ++k) {
          const int64_t i = (k - margin) % ldc, j = (k - margin) / ldc;
          const bool inside = k >= margin && j < n && i < n;
          const bool same = std::memcmp(&c[k], &expect[k], sizeof(double)) == 0;
          if (inside && i <= j)
            ASSERT_TRUE(same) << "n " << n << " len " << len << " add " << add << " i " << i << " j " << j;
          else if (inside)
            ASSERT_TRUE(same || std::memcmp(&c[k], &c0[k], sizeof(double)) == 0)
                << "n " << n << " len " << len << " add " << add << " i " << i << " j " << j;
          else
            ASSERT_EQ(std::memcmp(&c[k], &c0[k], sizeof(double)), 0) << "n " << n << " len " << len << " k " << k;
        }
      }
    }
  }
}

// The fused products of the default arithmetic: every shape of 1..20 rows
// by 4..52 columns (in fours), lengths 1..40 and a long one, the three
// shapes, stored and added. Each element is within a few roundings of the
// plain product sum (the reference order with separate roundings); the
// vector form equals the plain form bit for bit, and equals the chain of
// fused multiply-adds over l in order written out here; nothing outside
// the needed elements of C is written. The forms that read A from its
// transpose (vector and plain) give the same bits as those that read A.
TEST(GridDenseDots, FusedProductsForEveryShape) {
  std::vector<int32_t> lens;
  for (int32_t len = 1; len <= 40; len += 3) lens.push_back(len);
  lens.push_back(300);
  int32_t failures = 0;
  for (int32_t len : lens)
    for (int32_t shape : {kProductsFull, kProductsUpperB, kProductsLowerC, kProductsLowerA}) {
      const int64_t lda = len + 3, ldb = 52 + 5;
      std::vector<double> a = filled(20 * lda + 1, 3u + len), b = filled(len * ldb + 1, 5u + len);
      for (size_t k = 0; k < a.size(); k += 5) a[k] *= 1e5;
      for (size_t k = 2; k < b.size(); k += 7) b[k] *= 1e-4;
      if (shape == kProductsUpperB)
        for (int32_t l = 0; l < len; ++l)
          for (int32_t j = 0; j < l && j < 52; ++j) b[1 + l * ldb + j] = 0.0;
      if (shape == kProductsLowerA)
        for (int32_t i = 0; i < 20; ++i)
          for (int32_t l = i + 1; l < len; ++l) a[1 + i * lda + l] = 0.0;
      // A's transpose, rows of 20 + 3 (NaN in the padding: never read).
      const int64_t ldat = 20 + 3;
      std::vector<double> at(len * ldat + 1, std::nan(""));
      for (int32_t i = 0; i < 20; ++i)
        for (int32_t l = 0; l < len; ++l) at[1 + l * ldat + i] = a[1 + i * lda + l];
      for (int32_t h = 1; h <= 20; ++h)
        for (int32_t w = 4; w <= 52; w += 4) {
          const int64_t ldc = w + 3, margin = 5, size = margin + h * ldc + margin;
          const std::vector<double> c0 = filled(size, 7u + h * 31u + w);
          for (bool add : {false, true}) {
            std::vector<double> fast = c0, plain = c0, chain = c0, fast_at = c0, plain_at = c0;
            grid_fma_products(a.data() + 1, lda, b.data() + 1, ldb, fast.data() + margin, ldc, h, w, len, add, shape);
            grid_fma_products_at(at.data() + 1, ldat, b.data() + 1, ldb, fast_at.data() + margin, ldc, h, w, len, add,
                                 shape);
            grid_fma_products_at_plain(at.data() + 1, ldat, b.data() + 1, ldb, plain_at.data() + margin, ldc, h, w,
                                       len, add, shape);
            // Lower C: the forms may write different elements above the
            // diagonal.
            for (int32_t i = 0; i < h && shape == kProductsLowerC; ++i)
              for (int32_t j = i + 1; j < w; ++j) {
                const int64_t k = margin + i * ldc + j;
                fast_at[k] = plain_at[k] = fast[k];
              }
            if ((std::memcmp(fast.data(), fast_at.data(), size * sizeof(double)) != 0 ||
                 std::memcmp(fast.data(), plain_at.data(), size * sizeof(double)) != 0) &&
                ++failures <= 10)
              ADD_FAILURE() << "transposed A: h " << h << " w " << w << " len " << len << " shape " << shape;
            grid_fma_products_plain(a.data() + 1, lda, b.data() + 1, ldb, plain.data() + margin, ldc, h, w, len, add,
                                    shape);
            for (int32_t i = 0; i < h; ++i)
              for (int32_t j = 0; j < w; ++j) {
                if (shape == kProductsLowerC && j > i) continue;
                double f = 0.0, s = 0.0, bound = 0.0;
                for (int32_t l = 0; l < len; ++l) {
                  const double x = a[1 + i * lda + l], y = b[1 + l * ldb + j];
                  f = std::fma(x, y, f);
                  s += x * y;
                  bound += std::fabs(x * y);
                }
                double& out = chain[margin + i * ldc + j];
                out = add ? out + f : f;
                const double expect = add ? c0[margin + i * ldc + j] + s : s;
                const double got = fast[margin + i * ldc + j];
                if (std::fabs(got - expect) > 4e-16 * (len + 2) * (bound + std::fabs(expect)) && ++failures <= 10)
                  ADD_FAILURE() << "h " << h << " w " << w << " len " << len << " shape " << shape;
              }
            // Lower C: the elements above the diagonal are the fast form's
            // business; the chain takes them from it.
            for (int64_t k = 0; k < size; ++k) {
              const int64_t i = (k - margin) / ldc, j = (k - margin) % ldc;
              const bool inside = k >= margin && i < h && j < w;
              if (!inside) {
                ASSERT_EQ(std::memcmp(&fast[k], &c0[k], sizeof(double)), 0) << h << " " << w << " " << len;
                ASSERT_EQ(std::memcmp(&plain[k], &c0[k], sizeof(double)), 0) << h << " " << w << " " << len;
              } else if (shape == kProductsLowerC && j > i) {
                chain[k] = fast[k];
                plain[k] = fast[k];
              }
            }
            if ((std::memcmp(fast.data(), plain.data(), size * sizeof(double)) != 0 ||
                 std::memcmp(fast.data(), chain.data(), size * sizeof(double)) != 0) &&
                ++failures <= 10)
              ADD_FAILURE() << "bits: h " << h << " w " << w << " len " << len << " shape " << shape << " add "
                            << add;
          }
        }
    }
  EXPECT_EQ(failures, 0);
}

// Each vector form of the products the processor has (four and eight
// columns to a vector) against the plain form, bit for bit, on the block
// sizes of the energy driver and around the tile edges (8-row blocks,
// 24-column tiles and their tails), A read directly and from its
// transpose, every shape, stored and added.
TEST(GridDenseDots, FusedProductFormsAgreeBitForBit) {
  struct Case {
    int32_t h, w, len;
  };
  const Case cases[] = {{64, 88, 86}, {47, 116, 114}, {86, 88, 47}, {9, 28, 33}, {15, 44, 7}, {8, 24, 24},
                        {7, 20, 64}, {17, 52, 1}, {1, 4, 5}, {23, 100, 0}};
  int32_t forms_run = 0;
  for (const Case& t : cases) {
    const int64_t lda = t.len + 3, ldb = t.w + 5, ldc = t.w + 1, ldat = t.h + 3;
    std::vector<double> a = filled(t.h * lda + 1, 11u + t.h), b = filled(int64_t{t.len} * ldb + 1, 13u + t.w);
    std::vector<double> at(int64_t{t.len} * ldat + 1, std::nan(""));
    for (int32_t i = 0; i < t.h; ++i)
      for (int32_t l = 0; l < t.len; ++l) at[l * ldat + i] = a[i * lda + l];
    for (int32_t shape : {kProductsFull, kProductsUpperB, kProductsLowerC, kProductsLowerA}) {
      std::vector<double> bs = b, as = a, ats = at;
      if (shape == kProductsUpperB)
        for (int32_t l = 0; l < t.len; ++l)
          for (int32_t j = 0; j < l && j < t.w; ++j) bs[l * ldb + j] = 0.0;
      if (shape == kProductsLowerA)
        for (int32_t i = 0; i < t.h; ++i)
          for (int32_t l = i + 1; l < t.len; ++l) as[i * lda + l] = ats[l * ldat + i] = 0.0;
      for (bool transposed : {false, true})
        for (bool add : {false, true}) {
          const double* ap = transposed ? ats.data() : as.data();
          const int64_t la = transposed ? ldat : lda;
          const std::vector<double> c0 = filled(t.h * ldc + 2, 17u + t.len);
          std::vector<double> plain = c0;
          ASSERT_TRUE(grid_fma_products_form(0, transposed, ap, la, bs.data(), ldb, plain.data(), ldc, t.h, t.w,
                                             t.len, add, shape));
          for (int32_t form = 1; form <= 2; ++form) {
            std::vector<double> vec = c0;
            if (!grid_fma_products_form(form, transposed, ap, la, bs.data(), ldb, vec.data(), ldc, t.h, t.w, t.len,
                                        add, shape))
              continue;
            ++forms_run;
            // Lower C: the elements above the diagonal may differ.
            for (int32_t i = 0; i < t.h && shape == kProductsLowerC; ++i)
              for (int32_t j = i + 1; j < t.w; ++j) vec[i * ldc + j] = plain[i * ldc + j];
            EXPECT_EQ(std::memcmp(vec.data(), plain.data(), vec.size() * sizeof(double)), 0)
                << "form " << form << " h " << t.h << " w " << t.w << " len " << t.len << " shape " << shape
                << " transposed " << transposed << " add " << add;
          }
        }
    }
  }
  if (forms_run == 0) GTEST_SKIP() << "no vector form of the products on this processor or in this mode";
}

// The block of D over a function list (symmetric, zero padded) and the
// upper triangular form of the local densities (diagonal as it is, the
// mirror of each element below it doubled), for lists shorter and longer
// than the copy tiles, with gaps in the function indices.
TEST(GridDenseDots, GatheredBlockOfAPackedMatrixIsSymmetricAndPadded) {
  const int32_t nbf = 40;
  const std::vector<double> D = filled(nbf * (nbf + 1) / 2, 9u);
  for (int32_t Kb : {1, 7, 8, 17, 25}) {
    std::vector<int32_t> functions(Kb);
    for (int32_t k = 0; k < Kb; ++k) functions[k] = (k * 37) / 25 + (k > 3 ? 2 : 0);
    const int32_t Kp = (Kb + 3) & ~3;
    std::vector<double> dsub(Kb * Kp, -1.0);
    grid_gather_block_density(dsub.data(), D.data(), functions.data(), Kb, Kp);
    for (int32_t j = 0; j < Kb; ++j)
      for (int32_t k = 0; k < Kp; ++k) {
        double expect = 0.0;
        if (k < Kb) {
          const int32_t r = std::max(functions[j], functions[k]), s = std::min(functions[j], functions[k]);
          expect = D[int64_t{r} * (r + 1) / 2 + s];
        }
        EXPECT_EQ(dsub[j * Kp + k], expect) << Kb << " " << j << " " << k;
      }
    std::vector<double> upper(Kb * Kp, -1.0);
    grid_gather_block_density_upper(upper.data(), D.data(), functions.data(), Kb, Kp);
    for (int32_t l = 0; l < Kb; ++l)
      for (int32_t i = 0; i < Kp; ++i) {
        const int32_t r = i < Kb ? functions[i] : 0, c = functions[l];
        const double expect = i < l || i >= Kb ? 0.0 : (i == l ? 1.0 : 2.0) * D[int64_t{r} * (r + 1) / 2 + c];
        EXPECT_EQ(std::memcmp(&upper[l * Kp + i], &expect, sizeof(double)), 0) << Kb << " " << l << " " << i;
      }
  }
}

// The density records of a gradient functional against the sums taken one
// by one in function order, bit for bit: blocks of 1 to 9 points with 0 to
// 23 functions each (common and uneven lengths for the pairs of points),
// values and products with mixed signs and magnitudes.
TEST(GridDenseDots, GradientRecordsAreTheSumsInFunctionOrder) {
  for (int32_t np : {1, 2, 5, 9}) {
    const int32_t Kb = 23;
    std::vector<int32_t> offsets(np + 1, 0), at;
    for (int32_t p = 0; p < np; ++p) {
      const int32_t K = (p * 7 + np) % 24;
      for (int32_t k = 0; k < K; ++k) at.push_back((k * 5 + p) % Kb);
      offsets[p + 1] = offsets[p] + K;
    }
    std::vector<double> values = filled(4 * int64_t{offsets[np]} + 4, 13u + np), Q = filled(int64_t{np} * Kb, 17u);
    for (size_t k = 0; k < values.size(); k += 3) values[k] *= 1e6;
    std::vector<double> records(16 * int64_t{np}, std::nan(""));
    grid_block_gradient_records(records.data(), Q.data(), Kb, values.data(), at.data(), offsets.data(), np);
    for (int32_t p = 0; p < np; ++p) {
      double r[4] = {0.0, 0.0, 0.0, 0.0};
      for (int32_t k = offsets[p]; k < offsets[p + 1]; ++k)
        for (int c = 0; c < 4; ++c) r[c] += values[4 * k + c] * Q[int64_t{p} * Kb + at[k]];
      EXPECT_EQ(records[16 * p], r[0]) << np << " " << p;
      for (int c = 1; c < 4; ++c) EXPECT_EQ(records[16 * p + c], 2.0 * r[c]) << np << " " << p << " " << c;
    }
  }
}

// Points of a 16 x 16 x 16 lattice (each given twice): the order is a
// permutation, copies of a point follow each other in index order, every
// 2 x 8^3 points in order fill one octant, and a block cut between 32 and
// 64 points ends at a cell of the lattice; the atoms listed for a box are
// those whose squared extent reaches it.
TEST(GridPointOrder, MortonCellsBlocksAndAtomsNearABox) {
  const int32_t L = 16, count = 2 * L * L * L;
  std::vector<double> points(3 * count);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t q = i % (L * L * L);
    points[3 * i] = 0.25 * (q % L);
    points[3 * i + 1] = 0.25 * ((q / L) % L);
    points[3 * i + 2] = 0.25 * (q / (L * L));
  }
  std::vector<GridPointKey> keys(count), scratch(count);
  std::vector<int32_t> counts(1025);
  grid_order_points_in_space(keys.data(), scratch.data(), counts.data(), points.data(), count);
  std::vector<int32_t> seen(count, 0);
  for (const GridPointKey& k : keys) ++seen[k.index];
  for (int32_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], 1) << i;
  for (int32_t k = 0; k < count; k += 2) {
    EXPECT_EQ(keys[k + 1].index, keys[k].index + L * L * L) << k;
    EXPECT_EQ(keys[k].key, keys[k + 1].key) << k;
  }
  for (int32_t octant = 0; octant < 8; ++octant)
    for (int32_t k = 0; k < 2 * 512; ++k) {
      const double* p = &points[3 * keys[octant * 1024 + k].index];
      for (int c = 0; c < 3; ++c) EXPECT_EQ(p[c] >= 2.0, ((octant >> c) & 1) == 1) << octant << " " << k;
    }
  // 64 points = 32 lattice points = half a 4 x 4 x 4 cell: the coarsest
  // boundary within 32..64 points is the end of a 4 x 4 x 2 cell.
  int64_t start = 0;
  for (int32_t b = 0; b < 5; ++b) {
    const int64_t end = grid_cut_point_block(keys.data(), start, count, 32, 64);
    EXPECT_EQ(end - start, 64) << b;
    start = end;
  }
  EXPECT_EQ(grid_cut_point_block(keys.data(), count - 50, count, 32, 64), count);
  const double centres[] = {-1.0, 0.5, 0.5, 3.0, 0.0, 0.0, 0.5, 0.5, 0.5, 0.0, -2.0, 0.0};
  const double extents[] = {1.0, 0.99, 0.0, 3.9};  // squared; the box is [0, 1]^3
  const double box[] = {0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.5, 0.2, 0.9};
  int32_t list[5];
  EXPECT_EQ(grid_list_atoms_near_box(list, box, 3, centres, extents, 4), 2);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[2], -1);
}

}  // namespace
}  // namespace kelvane
