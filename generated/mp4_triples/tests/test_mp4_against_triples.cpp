// The factorised triples against the triples kernels of the spin-orbital
// engines: the expansion of the integral pair is the doubles-driven triples
// residual without its Fock part, and the three pair-space parts of the
// fifth-order energy together are the triples operator's expectation value
// on the expanded triples.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/mp4_triples/tests/mp4_test_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::mp4_test {
namespace {

using gen_test::relative_difference;

// Rvovo(a,i,b,j) = Rvovo(b,j,a,i), as the blocks hold it.
Vec random_rvovo(Sizes s, std::mt19937& g) {
  Vec r = random_vec(s.t2(), g);
  const int64_t nv = s.nv, no = s.no;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t b = 0; b < nv; ++b)
      for (int64_t i = 0; i < no; ++i)
        for (int64_t a = 0; a < nv; ++a) {
          const int64_t p = a + nv * (i + no * (b + nv * j)), q = b + nv * (j + no * (a + nv * i));
          if (q < p) r[p] = r[q];
        }
  return r;
}

TEST(Mp4AgainstTriples, ExpansionOfTheIntegralPairIsTheDoublesDrivenTriples) {
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{3, 3}}) {
    std::mt19937 g(71 + 5 * s.no + s.nv);
    const Vec t2 = random_t2(s, g);
    const Vec rvooo = random_vooo(s, g), rvvvo = random_vvvo(s, g);
    const Vec want = expand(s, t2, rvooo, rvvvo);
    Vec got(s.t3(), 0.0);
    const Vec fvo(int64_t{s.nv} * s.no, 0.0);
    gk_s_trip_r3_t2(got.data(), t2.data(), fvo.data(), rvooo.data(), rvvvo.data(), s.no, s.nv);
    EXPECT_GT(max_abs(want), 1e-3);
    EXPECT_LT(relative_difference(got, want), 1e-12) << s.no << " " << s.nv;
  }
}

TEST(Mp4AgainstTriples, LaddersAndRingAreTheTriplesOperatorOnTheExpansion) {
  mem_hook(nullptr, int64_t{1} << 24, 0);  // a fresh pool for the ring's scratch
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{3, 3}}) {
    std::mt19937 g(83 + 5 * s.no + s.nv);
    const Vec t2 = random_t2(s, g);
    const Pair x{random_vooo(s, g), random_vvvo(s, g)};
    const Vec roooo = random_ladder_block(s.no, g), rvvvv = random_ladder_block(s.nv, g);
    const Vec rvovo = random_rvovo(s, g);
    Pair gsum{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)};
    gk_s_mp4_ladder_oooo(gsum.vooo.data(), gsum.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(), roooo.data(),
                         s.no, s.nv);
    gk_s_mp4_ladder_vvvv(gsum.vooo.data(), gsum.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(), rvvvv.data(),
                         s.no, s.nv);
    gk_s_mp4_ring_vovo(gsum.vooo.data(), gsum.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(), rvovo.data(),
                       s.no, s.nv);
    const Vec x3 = expand(s, t2, x.vooo, x.vvvo);
    Vec y3(s.t3(), 0.0);
    gk_s_trip_r3_t3(y3.data(), x3.data(), nullptr, nullptr, roooo.data(), rvovo.data(), rvvvv.data(), s.no, s.nv);
    const double want = dot(x3, y3) / 36.0, got = dot(x, gsum);
    EXPECT_GT(std::fabs(want), 1e-6);
    EXPECT_NEAR(got, want, 1e-10 * std::fabs(want)) << s.no << " " << s.nv;
  }
}

}  // namespace
}  // namespace kelvane::mp4_test
