// The Fock operator of the factorised triples equations and its diagonal:
// against the projection of F3 on the expanded triples, and the diagonal
// against the operator on antisymmetric unit pairs.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/mp4_triples/tests/mp4_test_support.h"

namespace kelvane::mp4_test {
namespace {

using gen_test::relative_difference;

// Expected pool use of one fock_apply call; it has to change together with the kernel's scratch.
// For no = 3, nv = 2 the terms are 180 + 270 + 120 + 162 + 32 + 30 + 9 + 8 = 811. Only the last
// two treat no and nv differently, so {2, 3} gives 816.
int64_t fock_scratch(Sizes s) {
  const int64_t no = s.no, nv = s.nv;
  return 5 * no * no * nv * nv + 5 * no * no * no * nv + 5 * no * nv * nv * nv + 2 * no * no * no * no +
         2 * nv * nv * nv * nv + 5 * no * nv + no * no + 2 * nv * nv;
}

// The kernel adds to G, so the pair is cleared first to return the operator's result alone.
Pair fock_apply(Sizes s, const Pair& x, const Vec& t2, const Vec& foo, const Vec& fvv) {
  Pair g{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)};
  gk_s_mp4_fock_apply(g.vooo.data(), g.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(), foo.data(), fvv.data(),
                      s.no, s.nv);
  return g;
}

TEST(Mp4Fock, EqualsTheProjectedFockOperator) {
  EXPECT_EQ(fock_scratch({3, 2}), 811);
  EXPECT_EQ(fock_scratch({2, 3}), 816);
  for (Sizes s : {Sizes{3, 4}, Sizes{4, 3}, Sizes{3, 2}, Sizes{2, 3}}) {
    std::mt19937 g(31 + s.no * s.nv);
    const Vec t2 = random_t2(s, g), foo = random_symmetric(s.no, g), fvv = random_symmetric(s.nv, g);
    const Pair x{random_vooo(s, g), random_vvvo(s, g)};
    const Vec x3 = expand(s, t2, x.vooo, x.vvvo);
    const Vec f3 = fock3(s, foo, fvv, x3);
    const Pair want = project(s, t2, f3);
    Pair got;
    gen_test::expect_pool_use([&] { got = fock_apply(s, x, t2, foo, fvv); }, fock_scratch(s));
    if (s.no >= 3 && s.nv >= 3) {
      EXPECT_LT(relative_difference(got.vooo, want.vooo), 1e-12) << s.no << " " << s.nv;
      EXPECT_LT(relative_difference(got.vvvo, want.vvvo), 1e-12) << s.no << " " << s.nv;
    } else {  // no triple of distinct indices: the operator vanishes
      // want is only rounding here, so a relative difference would mean nothing; the bound is
      // absolute.
      EXPECT_LT(max_abs(got.vooo) + max_abs(got.vvvo), 1e-13) << s.no << " " << s.nv;
    }
    // By the adjoint relation, x times the projected f3 equals the triples product over 36, which
    // checks the kernel without going through project.
    const double quad = dot(x3, f3) / 36.0;
    EXPECT_NEAR(dot(x, got), quad, 1e-12 * (std::fabs(quad) + 1e-3));

    // without Fock blocks nothing is added; equal pairs keep their values
    Pair start{random_vec(s.vooo(), g), random_vec(s.vvvo(), g)}, same = start;
    const Vec zo(foo.size(), 0.0), zv(fvv.size(), 0.0);
    gk_s_mp4_fock_apply(same.vooo.data(), same.vvvo.data(), x.vooo.data(), x.vvvo.data(), t2.data(), zo.data(),
                        zv.data(), s.no, s.nv);
    EXPECT_EQ(same.vooo, start.vooo);
    EXPECT_EQ(same.vvvo, start.vvvo);
  }
}

// Each diagonal element is the operator's element on the antisymmetric unit
// pair; equal pairs are zero, and the partners agree.
TEST(Mp4Fock, DiagonalIsTheOperatorOnUnitPairs) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  for (Sizes s : {Sizes{3, 3}, Sizes{4, 3}, Sizes{1, 3}, Sizes{3, 1}}) {
    std::mt19937 g(41 + s.no);
    const Vec t2 = random_t2(s, g), foo = random_symmetric(s.no, g), fvv = random_symmetric(s.nv, g);
    // Random contents make sure that the zeros at equal pairs are written by the kernel.
    Vec dvooo = random_vec(s.vooo(), g), dvvvo = random_vec(s.vvvo(), g);
    gk_s_mp4_fock_diag(dvooo.data(), dvvvo.data(), t2.data(), foo.data(), fvv.data(), s.no, s.nv);
    const int64_t no = s.no, nv = s.nv;
    double scale = 1e-300, diff = 0.0;
    for (int64_t k = 0; k < no; ++k)
      for (int64_t j = 0; j < no; ++j)
        for (int64_t i = 0; i < no; ++i)
          for (int64_t a = 0; a < nv; ++a) {
            // q is p with j and k exchanged: for no = nv = 3 and a = i = 0, j = 1, k = 2, p is 63
            // and q is 45.
            const int64_t p = a + nv * (i + no * (j + no * k)), q = a + nv * (i + no * (k + no * j));
            double want = 0.0;
            // For j == k, p and q coincide and no antisymmetric unit pair exists, so the expected
            // value stays zero.
            if (j != k) {
              Pair u{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)};
              u.vooo[p] = 1.0;
              u.vooo[q] = -1.0;
              // Only p and q are set, to +1 and -1, so the value read at p is the operator's (p,
              // p) element minus its (p, q) element.
              want = fock_apply(s, u, t2, foo, fvv).vooo[p];
            }
            // Swapping j and k flips the sign of the unit pair and of the result together, so the
            // diagonal is symmetric, not antisymmetric, in them.
            diff = std::max({diff, std::fabs(dvooo[p] - want), std::fabs(dvooo[p] - dvooo[q])});
            scale = std::max(scale, std::fabs(want));
          }
    for (int64_t i = 0; i < no; ++i)
      for (int64_t c = 0; c < nv; ++c)
        for (int64_t b = 0; b < nv; ++b)
          for (int64_t a = 0; a < nv; ++a) {
            const int64_t p = a + nv * (b + nv * (c + nv * i)), q = b + nv * (a + nv * (c + nv * i));
            double want = 0.0;
            if (a != b) {
              Pair u{Vec(s.vooo(), 0.0), Vec(s.vvvo(), 0.0)};
              u.vvvo[p] = 1.0;
              u.vvvo[q] = -1.0;
              want = fock_apply(s, u, t2, foo, fvv).vvvo[p];
            }
            diff = std::max({diff, std::fabs(dvvvo[p] - want), std::fabs(dvvvo[p] - dvvvo[q])});
            scale = std::max(scale, std::fabs(want));
          }
    // scale covers both blocks. If the expected values are all zero, the divisor is 1e-12 and diff
    // must stay below 1e-24.
    EXPECT_LT(diff / std::max(scale, 1e-12), 1e-12) << s.no << " " << s.nv;
  }
}

}  // namespace
}  // namespace kelvane::mp4_test
