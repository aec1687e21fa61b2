// Ladder parts of the fifth-order triples energy in the pair space against
// the projection of the block's operator on the expanded triples.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/mp4_triples/tests/mp4_test_support.h"

namespace kelvane::mp4_test {
namespace {

using gen_test::relative_difference;

// Y3 of the hole-hole (occupied) or particle-particle (virtual) block.
Vec ladder_y3(Sizes s, const Vec& r, const Vec& x3, bool occupied) {
  // Reference by brute force: each element sums the block over the three index pairs (ij, ik, jk
  // or ab, ac, bc), leaving the third index of that kind in place.
  const int64_t nv = s.nv, no = s.no;
  auto at = [&](int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k) {
    // Index a runs fastest and k slowest; with Nv = 4 a step in i moves 64 elements.
    return a + nv * (b + nv * (c + nv * (i + no * (j + no * k))));
  };
  // The block has four indices of one kind, so its stride is No or Nv throughout.
  const int64_t n = occupied ? no : nv;
  auto R = [&](int64_t p, int64_t q, int64_t t, int64_t u) { return r[p + n * (q + n * (t + n * u))]; };
  Vec y(x3.size(), 0.0);
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < no; ++j)
      for (int64_t i = 0; i < no; ++i)
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b < nv; ++b)
            for (int64_t a = 0; a < nv; ++a) {
              double v = 0.0;
              for (int64_t l = 0; l < n; ++l)
                for (int64_t m = 0; m < n; ++m)
                  v += occupied ? R(l, m, i, j) * x3[at(a, b, c, l, m, k)] + R(l, m, i, k) * x3[at(a, b, c, l, j, m)] +
                                      R(l, m, j, k) * x3[at(a, b, c, i, l, m)]
                                : R(l, m, a, b) * x3[at(l, m, c, i, j, k)] + R(l, m, a, c) * x3[at(l, b, m, i, j, k)] +
                                      R(l, m, b, c) * x3[at(a, l, m, i, j, k)];
              // Here l and m run over ordered pairs, so (l, m) and (m, l) both enter the sum; the
              // half makes up for that.
              y[at(a, b, c, i, j, k)] = 0.5 * v;
            }
  return y;
}

TEST(Mp4Ladder, EqualsTheProjectedBlockOperator) {
  // The last two sizes have only two occupied or two virtual indices, so no triple can have three
  // distinct ones of each kind.
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{2, 4}, Sizes{4, 2}}) {
    for (bool occupied : {true, false}) {
      // One generator feeds all inputs in turn; reordering the draws below changes the data of the
      // test.
      std::mt19937 g(51 + s.no + 7 * occupied);
      const Vec t2 = random_t2(s, g);
      const Pair x{random_vooo(s, g), random_vvvo(s, g)};
      const Vec r = random_ladder_block(occupied ? s.no : s.nv, g);
      const Vec x3 = expand(s, t2, x.vooo, x.vvvo);
      const Vec y3 = ladder_y3(s, r, x3, occupied);
      const Pair want = project(s, t2, y3);
      // Starting from zero lets the first call be compared with the projection directly.
      Pair got{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)};
      auto call = [&] {
        (occupied ? gk_s_mp4_ladder_oooo : gk_s_mp4_ladder_vvvv)(got.vooo.data(), got.vvvo.data(), x.vooo.data(),
                                                                   x.vvvo.data(), t2.data(), r.data(), s.no, s.nv);
      };
      // This runs the kernel for the first time, so got is filled from here on; the ladder kernels
      // must take nothing from the pool.
      gen_test::expect_pool_use(call, 0);
      if (s.no >= 3 && s.nv >= 3) {
        EXPECT_LT(relative_difference(got.vooo, want.vooo), 1e-12) << s.no << " " << s.nv << " " << occupied;
        EXPECT_LT(relative_difference(got.vvvo, want.vvvo), 1e-12) << s.no << " " << s.nv << " " << occupied;
        // The full sum meets each triple in 3! * 3! = 36 orders, hence the division. The
        // pair-space dot product must give the same energy without ever forming the triples.
        const double e = dot(x3, y3) / 36.0;
        EXPECT_NEAR(dot(x, got), e, 1e-12 * std::fabs(e));
      } else {  // no triple of distinct indices: nothing is added
        EXPECT_LT(max_abs(got.vooo) + max_abs(got.vvvo), 1e-13);
      }
      // added, not assigned: a second call doubles the contribution
      const Pair once = got;
      // Runs on top of the first result, so a kernel that assigned would leave got equal to once
      // and fail wherever once is not negligible.
      call();
      for (int64_t p = 0; p < s.vooo(); ++p) EXPECT_NEAR(got.vooo[p], 2 * once.vooo[p], 1e-13);
    }
  }
}

}  // namespace
}  // namespace kelvane::mp4_test
