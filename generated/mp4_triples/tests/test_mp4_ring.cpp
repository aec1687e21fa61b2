// Ring part of the fifth-order triples energy in the pair space against the
// projection of the ring operator on the expanded triples.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/mp4_triples/tests/mp4_test_support.h"

namespace kelvane::mp4_test {
namespace {

// Q3 = the nine cyclic orders of sum_d sum_l Rvovo(d,i,a,l) Z3(d,c,b,l,j,k).
Vec ring_q3(Sizes s, const Vec& rvovo, const Vec& z3) {
  // Reference by brute force over all elements of the expanded array, with the same layout as the
  // triples: a fastest, k slowest.
  const int64_t nv = s.nv, no = s.no;
  auto at = [&](int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k) {
    return a + nv * (b + nv * (c + nv * (i + no * (j + no * k))));
  };
  Vec q(z3.size(), 0.0);
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < no; ++j)
      for (int64_t i = 0; i < no; ++i)
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b < nv; ++b)
            for (int64_t a = 0; a < nv; ++a) {
              const int64_t v[3] = {a, b, c}, o[3] = {i, j, k};
              double sum = 0.0;
              for (int p = 0; p < 3; ++p)
                for (int t = 0; t < 3; ++t) {
                  // Cyclic shifts only: p = 1 turns (a, b, c) into (b, c, a). These are even
                  // permutations, so the nine terms are summed without signs.
                  const int64_t A = v[p], B = v[(p + 1) % 3], C = v[(p + 2) % 3];
                  const int64_t I = o[t], J = o[(t + 1) % 3], K = o[(t + 2) % 3];
                  for (int64_t l = 0; l < no; ++l)
                    for (int64_t d = 0; d < nv; ++d)
                      sum += rvovo[d + nv * (I + no * (A + nv * l))] * z3[at(d, C, B, l, J, K)];
                }
              q[at(a, b, c, i, j, k)] = sum;
            }
  return q;
}

// Compares the kernel with expand, ring operator and project on small sizes, with and without the
// pair symmetry of Rvovo, so that the kernel cannot lean on that symmetry unnoticed.
TEST(Mp4Ring, EqualsTheProjectedRingOperator) {
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{2, 4}, Sizes{4, 2}}) {
    for (bool symmetric : {false, true}) {
      std::mt19937 g(61 + s.no + 3 * symmetric);
      const Vec t2 = random_t2(s, g);
      const Pair x{random_vooo(s, g), random_vvvo(s, g)};
      Vec rvovo = random_vec(s.t2(), g);
      const int64_t nv = s.nv, no = s.no;
      // Done in place: the first visit to a pair copies one element over its partner, and the
      // later visit with the roles swapped writes the same value back.
      if (symmetric)  // Rvovo(a,i,b,j) = Rvovo(b,j,a,i), as the blocks hold it
        for (int64_t j = 0; j < no; ++j)
          for (int64_t b = 0; b < nv; ++b)
            for (int64_t i = 0; i < no; ++i)
              for (int64_t a = 0; a < nv; ++a)
                rvovo[b + nv * (j + no * (a + nv * i))] = rvovo[a + nv * (i + no * (b + nv * j))];
      const Vec z3 = expand(s, t2, x.vooo, x.vvvo);
      const Vec q3 = ring_q3(s, rvovo, z3);
      const Pair want = project(s, t2, q3);
      // Random starting values show that the kernel adds to its outputs; they are subtracted again
      // below.
      const Pair start{random_vec(s.vooo(), g), random_vec(s.vvvo(), g)};
      Pair got = start;
      // At No = 3, Nv = 4 the expected scratch is 108 + 2 * 144 = 396 doubles.
      gen_test::expect_pool_use(
          [&] {
            gk_s_mp4_ring_vovo(got.vooo.data(), got.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(),
                               rvovo.data(), s.no, s.nv);
          },
          s.vooo() + 2 * s.t2());
      Pair added = got;
      for (int64_t p = 0; p < s.vooo(); ++p) added.vooo[p] -= start.vooo[p];
      for (int64_t p = 0; p < s.vvvo(); ++p) added.vvvo[p] -= start.vvvo[p];
      // the computed element gets F, its partner -F
      double diff = 0.0, scale = 1e-300;
      for (int64_t k = 0; k < no; ++k)
        for (int64_t j = 0; j < no; ++j)
          for (int64_t i = 0; i < no; ++i)
            for (int64_t a = 0; a < nv; ++a) {
              const int64_t p = a + nv * (i + no * (j + no * k)), q = a + nv * (i + no * (k + no * j));
              // Only the j < k half of the projection serves as reference. An element with j = 2,
              // k = 0 is held against minus the one with j = 0, k = 2, and j = k must receive
              // nothing.
              const double w = j < k ? want.vooo[p] : j > k ? -want.vooo[q] : 0.0;
              diff = std::max(diff, std::fabs(added.vooo[p] - w));
              scale = std::max(scale, std::fabs(w));
            }
      for (int64_t i = 0; i < no; ++i)
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b < nv; ++b)
            for (int64_t a = 0; a < nv; ++a) {
              const int64_t p = a + nv * (b + nv * (c + nv * i)), q = b + nv * (a + nv * (c + nv * i));
              // The same rule for the virtual pair: a < b is the reference, a > b its negative, a
              // = b zero.
              const double w = a < b ? want.vvvo[p] : a > b ? -want.vvvo[q] : 0.0;
              diff = std::max(diff, std::fabs(added.vvvo[p] - w));
              scale = std::max(scale, std::fabs(w));
            }
      if (s.no >= 3 && s.nv >= 3) {
        // One ratio covers both blocks: the largest error over the largest expected element. The
        // tiny start value of scale keeps the division defined.
        EXPECT_LT(diff / scale, 1e-12) << s.no << " " << s.nv << " " << symmetric;
        // The expanded sum counts each triple in 36 orders; the pair-space product must match it
        // after the division.
        const double e = dot(z3, q3) / 36.0;
        EXPECT_NEAR(dot(x, added), e, 1e-12 * std::fabs(e)) << s.no << " " << s.nv << " " << symmetric;
      } else {  // no triple of distinct indices: nothing is added
        // An absolute bound, since the expected values vanish here and a ratio would mean nothing.
        EXPECT_LT(diff, 1e-13);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane::mp4_test
