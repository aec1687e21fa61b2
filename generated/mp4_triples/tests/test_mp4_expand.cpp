// Expansion of a factor pair into triples and the projection back: the
// written formulas on general arrays, adjointness on antisymmetric ones, and
// the expanded numerator against the MP4 triples energy kernel.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/mp4_triples/tests/mp4_test_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::mp4_test {
namespace {

using gen_test::relative_difference;

// Flat offsets with the first index running fastest, the layout of the random helpers, so the
// written loops and the kernels address the same elements. It is filled as {no, nv}; exchanging
// the two still compiles but mixes up elements. For no = 3, nv = 4, t2(1, 2, 0, 1) is 1 + 4 * (2 +
// 4 * (0 + 3 * 1)) = 57.
struct Idx {
  int64_t no, nv;
  int64_t t2(int64_t a, int64_t b, int64_t i, int64_t j) const { return a + nv * (b + nv * (i + no * j)); }
  int64_t vooo(int64_t a, int64_t i, int64_t j, int64_t k) const { return a + nv * (i + no * (j + no * k)); }
  int64_t vvvo(int64_t a, int64_t b, int64_t c, int64_t i) const { return a + nv * (b + nv * (c + nv * i)); }
  int64_t t3(int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k) const {
    return a + nv * (b + nv * (c + nv * (i + no * (j + no * k))));
  }
};

// no and nv differ in each entry, so an exchanged extent would shift offsets; {2, 3} and {4, 2}
// also have too few values of one kind for three distinct indices.
const Sizes kSizes[] = {{3, 4}, {2, 3}, {4, 2}};

TEST(Mp4Expand, FormulasOnGeneralArrays) {
  for (Sizes s : kSizes) {
    std::mt19937 g(11 + s.no);
    const Idx x{s.no, s.nv};
    // Without symmetry in the inputs each term has to use the written index order; swaps that
    // antisymmetry would hide show up here.
    const Vec t2 = random_vec(s.t2(), g), xo = random_vec(s.vooo(), g), xv = random_vec(s.vvvo(), g);
    const Vec y3 = random_vec(s.t3(), g), zo = random_vec(s.vooo(), g), zv = random_vec(s.vvvo(), g);
    const Vec start = random_vec(s.t3(), g);
    // The expansion kernels add to their output, so kernel and reference begin from the same
    // random values; a kernel that overwrote X3 would differ.
    Vec got_o = start, got_v = start, want_o = start, want_v = start;
    gk_s_mp4_x3_t2vooo(got_o.data(), t2.data(), xo.data(), s.no, s.nv);
    gk_s_mp4_x3_t2vvvo(got_v.data(), t2.data(), xv.data(), s.no, s.nv);
    const int NO = s.no, NV = s.nv;
    for (int k = 0; k < NO; ++k)
      for (int j = 0; j < NO; ++j)
        for (int i = 0; i < NO; ++i)
          for (int c = 0; c < NV; ++c)
            for (int b = 0; b < NV; ++b)
              for (int a = 0; a < NV; ++a) {
                const int v[3] = {a, b, c}, o[3] = {i, j, k};
                double so = 0.0, sv = 0.0;
                for (int p = 0; p < 3; ++p)
                  for (int q = 0; q < 3; ++q) {
                    // p and q rotate the virtual and occupied triples cyclically, which gives nine
                    // terms. For p = 1, (A, B, C) is (b, c, a). Rotations of three are even, so no
                    // sign is needed.
                    const int A = v[p], B = v[(p + 1) % 3], C = v[(p + 2) % 3];
                    const int I = o[q], J = o[(q + 1) % 3], K = o[(q + 2) % 3];
                    for (int l = 0; l < NO; ++l) so -= t2[x.t2(B, C, l, K)] * xo[x.vooo(A, l, I, J)];
                    for (int d = 0; d < NV; ++d) sv += t2[x.t2(d, C, J, K)] * xv[x.vvvo(B, A, d, I)];
                  }
                want_o[x.t3(a, b, c, i, j, k)] += so;
                want_v[x.t3(a, b, c, i, j, k)] += sv;
              }
    EXPECT_LT(relative_difference(got_o, want_o), 1e-13);
    EXPECT_LT(relative_difference(got_v, want_v), 1e-13);

    // projections: G and R2 overwritten in full; a null R2 leaves Z unread
    Vec go = random_vec(s.vooo(), g), gv = random_vec(s.vvvo(), g);
    Vec r2o = random_vec(s.t2(), g), r2v = random_vec(s.t2(), g);
    gk_s_mp4_g_vooo(y3.data(), r2o.data(), go.data(), t2.data(), zo.data(), s.no, s.nv);
    gk_s_mp4_g_vvvo(y3.data(), r2v.data(), gv.data(), t2.data(), zv.data(), s.no, s.nv);
    Vec wgo(s.vooo(), 0.0), wgv(s.vvvo(), 0.0), wro(s.t2(), 0.0), wrv(s.t2(), 0.0);
    // The factor 0.25 is 9 / 36: on antisymmetric arrays the nine terms of the expansion
    // contribute equally, and the inner product over triples carries 1/36.
    for (int k = 0; k < NO; ++k)
      for (int j = 0; j < NO; ++j)
        for (int i = 0; i < NO; ++i)
          for (int a = 0; a < NV; ++a)
            for (int e = 0; e < NV; ++e)
              for (int f = 0; f < NV; ++f)
                for (int l = 0; l < NO; ++l)
                  wgo[x.vooo(a, i, j, k)] -= 0.25 * y3[x.t3(a, e, f, j, k, l)] * t2[x.t2(e, f, i, l)];
    for (int i = 0; i < NO; ++i)
      for (int c = 0; c < NV; ++c)
        for (int b = 0; b < NV; ++b)
          for (int a = 0; a < NV; ++a)
            for (int d = 0; d < NV; ++d)
              for (int j = 0; j < NO; ++j)
                for (int k = 0; k < NO; ++k)
                  wgv[x.vvvo(a, b, c, i)] += 0.25 * y3[x.t3(a, b, d, i, j, k)] * t2[x.t2(d, c, j, k)];
    // R2 is the same contraction with T2 left open and Z in the place of X. It is compared as it
    // stands, without antisymmetrising in a, b or i, j.
    for (int j = 0; j < NO; ++j)
      for (int i = 0; i < NO; ++i)
        for (int b = 0; b < NV; ++b)
          for (int a = 0; a < NV; ++a)
            for (int c = 0; c < NV; ++c)
              for (int k = 0; k < NO; ++k)
                for (int l = 0; l < NO; ++l)
                  wro[x.t2(a, b, i, j)] -= 0.25 * y3[x.t3(a, b, c, j, k, l)] * zo[x.vooo(c, i, k, l)];
    for (int j = 0; j < NO; ++j)
      for (int i = 0; i < NO; ++i)
        for (int b = 0; b < NV; ++b)
          for (int a = 0; a < NV; ++a)
            for (int d = 0; d < NV; ++d)
              for (int e = 0; e < NV; ++e)
                for (int l = 0; l < NO; ++l)
                  wrv[x.t2(a, b, i, j)] += 0.25 * y3[x.t3(a, d, e, i, j, l)] * zv[x.vvvo(d, e, b, l)];
    EXPECT_LT(relative_difference(go, wgo), 1e-13);
    EXPECT_LT(relative_difference(gv, wgv), 1e-13);
    EXPECT_LT(relative_difference(r2o, wro), 1e-13);
    EXPECT_LT(relative_difference(r2v, wrv), 1e-13);
  }
}

// <X, L^T Y3> = <L X, Y3>/36 for antisymmetric arrays.
TEST(Mp4Expand, ProjectionIsTheAdjoint) {
  for (Sizes s : kSizes) {
    std::mt19937 g(5 + s.nv);
    // General arrays would break the relation, since the projection writes one term for nine of
    // the expansion.
    const Vec t2 = random_t2(s, g);
    const Pair x{random_vooo(s, g), random_vvvo(s, g)};
    const Vec y3 = random_t3(s, g);
    const double lhs = dot(x, project(s, t2, y3));
    const double rhs = dot(expand(s, t2, x.vooo, x.vvvo), y3) / 36.0;
    // For {2, 3} and {4, 2} y3 vanishes up to rounding, and rhs with it; the added 1e-3 then
    // leaves an absolute tolerance of about 1e-15.
    EXPECT_NEAR(lhs, rhs, 1e-12 * (std::fabs(rhs) + 1e-3)) << s.no << " " << s.nv;
  }
}

// L(Rvooo, Rvvvo) is the connected numerator: 1/36 sum W^2 / D equals the
// MP4 triples energy with zero singles and Fvo.
TEST(Mp4Expand, ExpandedNumeratorGivesTheTriplesEnergy) {
  const Sizes s{4, 5};
  std::mt19937 g(3);
  const Vec t2 = random_t2(s, g), ro = random_vooo(s, g), rv = random_vvvo(s, g);
  Vec foo(s.no * s.no, 0.0), fvv(s.nv * s.nv, 0.0);
  // A step of no + 1 walks the diagonal. Occupied values are at most -1.0 and virtual ones at
  // least 0.5, so d below is at most -3.0 - 1.5 = -4.5 and the division cannot hit zero.
  for (int i = 0; i < s.no; ++i) foo[i * (s.no + 1)] = -1.0 - 0.1 * i;
  for (int a = 0; a < s.nv; ++a) fvv[a * (s.nv + 1)] = 0.5 + 0.2 * a;
  const Vec w = expand(s, t2, ro, rv);
  const Idx x{s.no, s.nv};
  double want = 0.0;
  for (int k = 0; k < s.no; ++k)
    for (int j = 0; j < s.no; ++j)
      for (int i = 0; i < s.no; ++i)
        for (int c = 0; c < s.nv; ++c)
          for (int b = 0; b < s.nv; ++b)
            for (int a = 0; a < s.nv; ++a) {
              const double d = foo[i * (s.no + 1)] + foo[j * (s.no + 1)] + foo[k * (s.no + 1)] -
                               fvv[a * (s.nv + 1)] - fvv[b * (s.nv + 1)] - fvv[c * (s.nv + 1)];
              const double v = w[x.t3(a, b, c, i, j, k)];
              // The loops visit each set of distinct indices 36 times, hence the division;
              // reordering changes only the sign of w, which v * v removes. As d is negative, want
              // is too, so the tolerance needs fabs.
              want += v * v / d / 36.0;
            }
  // Zero t1, fvo and rvvoo leave the energy kernel only the numerator built from t2, ro and rv.
  const Vec t1(s.nv * s.no, 0.0), fvo(s.nv * s.no, 0.0), rvvoo(s.t2(), 0.0);
  double e = 0.0;
  gk_s_mp4_t3_energy(t1.data(), t2.data(), fvo.data(), foo.data(), fvv.data(), rvvoo.data(), ro.data(),
                     rv.data(), &e, s.no, s.nv);
  EXPECT_NEAR(e, want, 1e-12 * std::fabs(want));
  // Keeps the comparison from passing on an energy that is zero or close to it.
  EXPECT_GT(std::fabs(want), 1e-6);
}

}  // namespace
}  // namespace kelvane::mp4_test
