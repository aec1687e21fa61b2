// The dense dot tiles of the blocked grid drivers against plain loops, with
// strides larger than the rows, sizes that leave remainder tiles, and the
// lower-triangle strips; the block of a packed density gathered with its
// mirrored upper triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dft/grid_dense_dots.h"
#include "dft/xc_dm_walk.h"

namespace kelvane {
namespace {

// The generator is a 32-bit linear congruential step that relies on unsigned wrap-around. Dropping
// the low 8 bits keeps the better-mixed upper 24, and dividing by 2^24 gives values in [-0.5,
// 0.5). The same seed gives the same data, so a failing shape can be repeated.
std::vector<double> filled(int64_t n, unsigned seed) {
  std::vector<double> v(n);
  for (double& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

TEST(GridDenseDots, EqualPlainDotsForAnyShapeAndStride) {
  for (int32_t h : {1, 2, 3, 5, 13}) {
    for (int32_t w : {1, 4, 7, 12}) {
      for (int32_t len : {4, 8, 20}) {
        const int64_t lda = len + 4, ldb = len + 8, ldc = h + 3;
        const std::vector<double> a = filled(h * lda, 1u + h), b = filled(w * ldb, 7u + w);
        // Starting from nonzero values shows that the default call adds to c instead of
        // overwriting it.
        std::vector<double> c = filled(w * ldc, 11u), expect = c;
        const std::vector<double> c0 = c;
        for (int32_t j = 0; j < w; ++j)
          for (int32_t i = 0; i < h; ++i) {
            double s = 0;
            for (int32_t l = 0; l < len; ++l) s += a[i * lda + l] * b[j * ldb + l];
            expect[j * ldc + i] += s;
          }
        // With NaN in every entry, a stored result that still read the old value would come out as
        // NaN.
        std::vector<double> stored(w * ldc, std::nan(""));
        grid_dense_dots(a.data(), lda, b.data(), ldb, c.data(), ldc, h, w, len);
        grid_dense_dots(a.data(), lda, b.data(), ldb, stored.data(), ldc, h, w, len, false);
        // The range runs over the padding too, where expect still holds the starting values, so a
        // write past row h shows up.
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
    // c starts at zero, so adding and storing must agree exactly; only entries with i <= j are
    // compared.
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

TEST(GridDenseDots, GatheredBlockOfAPackedMatrixIsSymmetricAndPadded) {
  const int32_t nbf = 40;
  const std::vector<double> D = filled(nbf * (nbf + 1) / 2, 9u);
  for (int32_t Kb : {1, 7, 8, 17, 25}) {
    std::vector<int32_t> functions(Kb);
    // The list is strictly ascending with gaps: it starts 0, 1, 2, 4, 7, and its largest entry, at
    // k = 24, is 35 + 2 = 37, inside nbf = 40.
    for (int32_t k = 0; k < Kb; ++k) functions[k] = (k * 37) / 25 + (k > 3 ? 2 : 0);
    // Rounds up to a multiple of 4: 7 becomes 8, 17 becomes 20, and 8 stays 8.
    const int32_t Kp = (Kb + 3) & ~3;
    // No entry of D can be -1, so an element the gather leaves unwritten fails the comparison.
    std::vector<double> dsub(Kb * Kp, -1.0);
    grid_gather_block_density(dsub.data(), D.data(), functions.data(), Kb, Kp);
    for (int32_t j = 0; j < Kb; ++j)
      for (int32_t k = 0; k < Kp; ++k) {
        double expect = 0.0;
        if (k < Kb) {
          const int32_t r = std::max(functions[j], functions[k]), s = std::min(functions[j], functions[k]);
          expect = D[int64_t{r} * (r + 1) / 2 + s];
        }
        // Exact equality fits because the elements are copied, and the padding columns must be
        // exactly zero.
        EXPECT_EQ(dsub[j * Kp + k], expect) << Kb << " " << j << " " << k;
      }
  }
}

}  // namespace
}  // namespace kelvane
