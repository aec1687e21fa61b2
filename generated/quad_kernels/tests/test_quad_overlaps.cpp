// Doubles terms from overlaps of doubles arrays and from doubles-triples
// products: linearity (in each array, and block by block for the triples
// products), one array passed thrice, the canonical fill and the pool rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "generated/quad_kernels/quad_products.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

// Both tests run two kernels on random operands that are not antisymmetrized here. The first works
// through wrappers that start from a zero R2, so a result is the bare addition of one call, and
// compares such results with each other after scaling, blanking or sharing an operand. The second
// calls the kernels on an R2 that already holds numbers and predicts each element from the old
// contents and the bare addition. Both call ensure_pool before the first kernel call.
int64_t n_doubles(int no, int nv) { return int64_t{nv} * nv * no * no; }

// Takes its array by value, so the caller's operand keeps its numbers. A factor of 0.0 blanks an
// array without changing its length, which the block-by-block check relies on.
std::vector<double> scaled_quad_overlaps(std::vector<double> x, double f) {
  for (double& t : x) t *= f;
  return x;
}

// Every field has the same type, so the tests can pick an operand through a pointer to member and
// change just that one in a copy.
struct Operands {
  std::vector<double> x2, y2, z2, x3, fvo, rvooo, rvvvo;
};
// The braces fill Operands by position, so the order here must follow the order of its fields.
// Seeds seed to seed + 6 give each array its own seed.
Operands random_operands(int no, int nv, uint64_t seed) {
  // The leading int64_t makes the whole product 64-bit; the same holds for the sizes below.
  const int64_t n3 = int64_t{nv} * nv * nv * no * no * no;
  return {random_values(n_doubles(no, nv), seed),         random_values(n_doubles(no, nv), seed + 1),
          random_values(n_doubles(no, nv), seed + 2),     random_values(n3, seed + 3),
          random_values(int64_t{nv} * no, seed + 4),      random_values(int64_t{nv} * no * no * no, seed + 5),
          random_values(int64_t{nv} * nv * nv * no, seed + 6)};
}

// The default factor 0.5 is also written out in the direct call of the linearity test; the two
// must agree, as those results are compared exactly.
std::vector<double> overlaps_quad_overlaps(const Operands& p, int no, int nv, double s = 0.5) {
  std::vector<double> r(n_doubles(no, nv), 0.0);
  gk_s_quad_r2_x2y2z2(r.data(), p.x2.data(), p.y2.data(), p.z2.data(), s, no, nv);
  return r;
}
std::vector<double> triples_products(const Operands& p, int no, int nv, double s = 1.0) {
  std::vector<double> r(n_doubles(no, nv), 0.0);
  gk_s_quad_r2_x2x3_h(r.data(), p.x2.data(), p.x3.data(), p.fvo.data(), p.rvooo.data(), p.rvvvo.data(), s, no, nv);
  return r;
}

TEST(QuadOverlaps, LinearInEveryOperand) {
  ensure_pool();
  const int shapes[][2] = {{3, 4}, {4, 3}};
  for (const auto& sz : shapes) {
    const int no = sz[0], nv = sz[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const Operands p = random_operands(no, nv, 5);
    const std::vector<double> r = overlaps_quad_overlaps(p, no, nv), h = triples_products(p, no, nv);
    // One array at a time is tripled. A kernel that used the array twice in a term would give 9
    // instead of 3, and one that left it out would give 1.
    for (std::vector<double> Operands::*field : {&Operands::x2, &Operands::y2, &Operands::z2}) {
      Operands q = p;
      q.*field = scaled_quad_overlaps(q.*field, 3.0);
      // The comparison has a tolerance because multiplying by 3 before or after the sums rounds
      // differently.
      EXPECT_LT(relative_difference(overlaps_quad_overlaps(q, no, nv), scaled_quad_overlaps(r, 3.0)), 1e-13);
    }
    for (std::vector<double> Operands::*field : {&Operands::x2, &Operands::x3}) {
      Operands q = p;
      q.*field = scaled_quad_overlaps(q.*field, 3.0);
      EXPECT_LT(relative_difference(triples_products(q, no, nv), scaled_quad_overlaps(h, 3.0)), 1e-13);
    }
    // Block by block: the three single-block results add up to the whole.
    std::vector<double> sum(h.size(), 0.0);
    // The inner loop sets the two other integral blocks to zero, so each pass yields the
    // contribution of the kept block.
    for (std::vector<double> Operands::*keep : {&Operands::fvo, &Operands::rvooo, &Operands::rvvvo}) {
      Operands q = p;
      for (std::vector<double> Operands::*blk : {&Operands::fvo, &Operands::rvooo, &Operands::rvvvo})
        if (blk != keep) q.*blk = scaled_quad_overlaps(q.*blk, 0.0);
      const std::vector<double> part = triples_products(q, no, nv);
      double size = 0.0;
      for (size_t k = 0; k < sum.size(); ++k) {
        sum[k] += part[k];
        size = std::fmax(size, std::fabs(part[k]));
      }
      // Without this check a block that the kernel ignored would go unnoticed: its part would be
      // zero and the sum would still match.
      EXPECT_GT(size, 1e-6);
    }
    EXPECT_LT(relative_difference(sum, h), 1e-12);
    // One array passed three times equals three equal copies.
    std::vector<double> once(r.size(), 0.0);
    // All three inputs point to the same memory here, while the copies below have separate
    // storage. The exact comparison demands that sharing the inputs changes no element.
    gk_s_quad_r2_x2y2z2(once.data(), p.x2.data(), p.x2.data(), p.x2.data(), 0.5, no, nv);
    Operands copies = p;
    copies.y2 = p.x2;
    copies.z2 = p.x2;
    EXPECT_EQ(once, overlaps_quad_overlaps(copies, no, nv));
  }
}

// Canonical elements are added to and their partners overwritten from them;
// coincident positions keep their values; No < 2 or Nv < 2 leaves R2 as it
// was; the scratch is the stated size and goes back.
TEST(QuadOverlaps, FillAndPool) {
  ensure_pool();
  const int no = 3, nv = 4;
  const Operands p = random_operands(no, nv, 17);
  using Call = std::function<void(double*, const Operands&, int, int)>;
  // Pairs each kernel, reduced to a common signature with its scale factor fixed, with the
  // function that states its scratch size.
  const std::pair<Call, std::function<int64_t(int, int)>> kernels[] = {
      {[](double* r, const Operands& q, int o, int v) {
         gk_s_quad_r2_x2y2z2(r, q.x2.data(), q.y2.data(), q.z2.data(), 0.5, o, v);
       },
       gk_s_quad_r2_x2y2z2_scratch},
      {[](double* r, const Operands& q, int o, int v) {
         gk_s_quad_r2_x2x3_h(r, q.x2.data(), q.x3.data(), q.fvo.data(), q.rvooo.data(), q.rvvvo.data(), 1.0, o, v);
       },
       gk_s_quad_r2_x2x3_h_scratch}};
  for (const auto& [call, scratch] : kernels) {
    // The addition made to a zero R2; together with the old contents it predicts the result of the
    // second call.
    std::vector<double> from_zero(n_doubles(no, nv), 0.0);
    call(from_zero.data(), p, no, nv);
    // A random start lets a partner element that was added to, instead of overwritten, show up as
    // a difference.
    std::vector<double> r = random_values(n_doubles(no, nv), 23);
    const std::vector<double> before = r;
    gen_test::expect_pool_use([&] { call(r.data(), p, no, nv); }, scratch(no, nv));
    // Position with a running fastest and j slowest. For No = 3 and Nv = 4, (a, b, i, j) = (1, 2,
    // 0, 1) is 1 + 4 * (2 + 4 * (0 + 3 * 1)) = 57.
    auto at = [&](int a, int b, int i, int j) { return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j)); };
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const int64_t pos = at(a, b, i, j);
            if (a == b || i == j) {
              EXPECT_EQ(r[pos], before[pos]);
              continue;
            }
            // One exchanged pair gives a minus sign, two give plus: (2, 1, 0, 1) is minus the
            // canonical (1, 2, 0, 1), while (2, 1, 1, 0) equals it.
            const double sign = ((a > b) != (i > j)) ? -1.0 : 1.0;
            // The canonical position has the smaller index first in both pairs. For a partner the
            // prediction uses before[c], not before[pos], as its old value is lost.
            const int64_t c = at(std::min(a, b), std::max(a, b), std::min(i, j), std::max(i, j));
            EXPECT_NEAR(r[pos], sign * (before[c] + from_zero[c]), 1e-14);
          }
    // One shape has a single occupied index, the other a single virtual one, so no canonical pair
    // exists. The scratch function is still evaluated for these shapes.
    for (const auto& c : {std::pair{1, 4}, std::pair{3, 1}}) {
      const Operands small = random_operands(c.first, c.second, 29);
      std::vector<double> keep = random_values(n_doubles(c.first, c.second), 31);
      const std::vector<double> was = keep;
      gen_test::expect_pool_use([&] { call(keep.data(), small, c.first, c.second); }, scratch(c.first, c.second));
      EXPECT_EQ(keep, was);
    }
  }
  // With No = 3 and Nv = 4 the summands equal No^4 = 81 and No^2 Nv^2 = 144.
  EXPECT_EQ(gk_s_quad_r2_x2y2z2_scratch(no, nv), 81 + 144);
  EXPECT_EQ(gk_s_quad_r2_x2x3_h_scratch(no, nv), 4 * 27 * 4 + 3 * 3 * 64);
  // The same form as the line above, 4 No^3 Nv + 3 No Nv^3, gives 5803200000 here. That exceeds
  // the 32-bit range, so the size has to be computed in 64 bits.
  EXPECT_EQ(gk_s_quad_r2_x2x3_h_scratch(30, 400), 4 * int64_t{27000} * 400 + 3 * int64_t{30} * 64000000);
}

}  // namespace
}  // namespace kelvane::block_fixture
