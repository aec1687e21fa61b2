// Right-hand side of the factorised triples equations: the product form and
// the element form against the projection of the expanded numerator.
#include <gtest/gtest.h>

#include "generated/mp4_triples/tests/mp4_test_support.h"

namespace kelvane::mp4_test {
namespace {

using gen_test::relative_difference;

TEST(Mp4Rhs, EqualsTheProjectedNumerator) {
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{3, 5}}) {
    std::mt19937 g(21 + s.nv);
    const Vec t2 = random_t2(s, g), ro = random_vooo(s, g), rv = random_vvvo(s, g);
    const Pair want = project(s, t2, expand(s, t2, ro, rv));
    Pair got{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)}, direct = got;
    const int64_t scratch = s.oooo() + s.t2() + s.vvvv() + 2 * s.vooo() + 2 * s.vvvo();
    gen_test::expect_pool_use(
        [&] { gk_s_mp4_rhs(got.vooo.data(), got.vvvo.data(), t2.data(), ro.data(), rv.data(), s.no, s.nv); },
        scratch);
    gk_s_mp4_rhs_direct(direct.vooo.data(), direct.vvvo.data(), t2.data(), ro.data(), rv.data(), s.no, s.nv);
    EXPECT_LT(relative_difference(got.vooo, want.vooo), 1e-12);
    EXPECT_LT(relative_difference(got.vvvo, want.vvvo), 1e-12);
    EXPECT_LT(relative_difference(direct.vooo, want.vooo), 1e-12);
    EXPECT_LT(relative_difference(direct.vvvo, want.vvvo), 1e-12);

    // added to what the outputs hold, in antisymmetric pairs: the elements
    // with j = k (a = b) keep their values
    Pair start{random_vec(s.vooo(), g), random_vec(s.vvvo(), g)};
    Pair twice = start;
    for (int n = 0; n < 2; ++n)
      gk_s_mp4_rhs(twice.vooo.data(), twice.vvvo.data(), t2.data(), ro.data(), rv.data(), s.no, s.nv);
    for (int64_t p = 0; p < s.vooo(); ++p) twice.vooo[p] = (twice.vooo[p] - start.vooo[p]) / 2;
    for (int64_t p = 0; p < s.vvvo(); ++p) twice.vvvo[p] = (twice.vvvo[p] - start.vvvo[p]) / 2;
    EXPECT_LT(relative_difference(twice.vooo, want.vooo), 1e-12);
    EXPECT_LT(relative_difference(twice.vvvo, want.vvvo), 1e-12);
  }
}

}  // namespace
}  // namespace kelvane::mp4_test
