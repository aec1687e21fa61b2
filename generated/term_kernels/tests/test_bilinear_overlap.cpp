// The overlap terms bilinear in two singles-and-doubles vectors: both parts
// give the overlap of the two triply excited products (computed here from
// the antisymmetrised products themselves), the unrestricted and closed-shell
// flavours equal the spin-orbital one on the spin images, and the pool and
// null-output rules hold.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

// Checks the overlap kernels against a brute-force sum over antisymmetrised triples, then checks
// the unrestricted and closed-shell kernels against the spin-orbital one. Operands are carried to
// spin-orbital form, both kernels run, and the spin-orbital outputs are carried back for a block
// by block comparison. Each kernel yields a singles and a doubles output, and contracting either
// with its X factor must give one and the same overlap once the storage weights are applied. The
// last test covers scratch use, null outputs, zero factors and empty counts.
constexpr double kTolBilinearOverlap = 1e-12;

// Doubles layout with a running fastest, then b, i and j. For no = 3, nv = 4 the element (1,2,1,2)
// sits at 1 + 4 * (2 + 4 * (1 + 3 * 2)) = 121. The casts keep the arithmetic in 64 bits.
int64_t at2(int a, int b, int i, int j, int no, int nv) {
  return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j));
}

// W(a,b,c,i,j,k) = P(a/bc) P(i/jk) X1(a,i) X2(b,c,j,k).
double triple(const std::vector<double>& x1, const std::vector<double>& x2, int a, int b, int c, int i, int j,
              int k, int no, int nv) {
  // Each row names the index given to X1 first and the two left for X2 after it. Row 0 is the
  // identity and the others swap the first index with the second or third.
  const int v[3][3] = {{a, b, c}, {b, a, c}, {c, b, a}}, o[3][3] = {{i, j, k}, {j, i, k}, {k, j, i}};
  double w = 0.0;
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) {
      // Each swap brings a minus sign, so two swaps cancel. For p = 1, q = 2 the term is +X1(b,k)
      // X2(a,c,j,i). Nine terms are enough only because X2 is already antisymmetric in each of its
      // pairs.
      const double sign = (p == 0 ? 1.0 : -1.0) * (q == 0 ? 1.0 : -1.0);
      w += sign * x1[v[p][0] + int64_t{nv} * o[q][0]] * x2[at2(v[p][1], v[p][2], o[q][1], o[q][2], no, nv)];
    }
  return w;
}

// Sums over all ordered indices, so each distinct triple is met 3! * 3! = 36 times, which the
// division removes. Products with a repeated index vanish by antisymmetry. The cost grows as (no
// nv)^3, so keep the shapes small.
double triples_overlap(const std::vector<double>& x1, const std::vector<double>& x2, const std::vector<double>& t1,
                       const std::vector<double>& t2, int no, int nv) {
  double s = 0.0;
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int k = 0; k < no; ++k)
        for (int a = 0; a < nv; ++a)
          for (int b = 0; b < nv; ++b)
            for (int c = 0; c < nv; ++c)
              s += triple(x1, x2, a, b, c, i, j, k, no, nv) * triple(t1, t2, a, b, c, i, j, k, no, nv);
  return s / 36.0;
}

// Runs over the length of x, so y must be at least as long.
double dot_bilinear_overlap(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0.0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

// One singles-and-doubles vector in spin-orbital form.
struct SVecBilinearOverlap {
  std::vector<double> t1, t2;
};
// The doubles take seed + 1 and are antisymmetrised, which triple and the factor 0.25 in the tests
// both depend on.
SVecBilinearOverlap random_s(int no, int nv, uint64_t seed) {
  return {random_values(int64_t{nv} * no, seed), antisymmetrized(random_values(int64_t{nv} * nv * no * no, seed + 1), no, nv)};
}

TEST(BilinearOverlap, BothPartsGiveTheOverlapOfTheTripleProducts) {
  ensure_pool();
  // The shapes {2, 5} and {5, 2} admit no triples and check that the outputs contract to zero
  // there.
  const int cases[][2] = {{3, 4}, {4, 3}, {2, 5}, {5, 2}, {3, 3}};
  for (const auto& c : cases) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SVecBilinearOverlap x = random_s(no, nv, 11), t = random_s(no, nv, 23);
    std::vector<double> r1(x.t1.size(), 0.0), r2(x.t2.size(), 0.0);
    gk_s_ci_r12_bilinear(r1.data(), r2.data(), x.t1.data(), x.t2.data(), t.t1.data(), t.t2.data(), no, nv);
    const double s = triples_overlap(x.t1, x.t2, t.t1, t.t2, no, nv);
    // The lower bound makes sure that shapes with triples compare nonzero numbers.
    if (no < 3 || nv < 3) EXPECT_LT(std::fabs(s), 1e-15);
    else EXPECT_GT(std::fabs(s), 1e-6);
    EXPECT_NEAR(dot_bilinear_overlap(x.t1, r1), s, kTolBilinearOverlap);
    // Each distinct doubles element is stored four times, in both orders of a,b and of i,j, hence
    // the weight 0.25.
    EXPECT_NEAR(0.25 * dot_bilinear_overlap(x.t2, r2), s, kTolBilinearOverlap);
    // The added doubles are antisymmetric.
    double worst = 0.0;
    // Adds each element to its partner with a,b or i,j exchanged; both sums are zero for an
    // antisymmetric array.
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a)
            worst = std::fmax(worst, std::fabs(r2[at2(a, b, i, j, no, nv)] + r2[at2(b, a, i, j, no, nv)]) +
                                         std::fabs(r2[at2(a, b, i, j, no, nv)] + r2[at2(a, b, j, i, no, nv)]));
    EXPECT_LT(worst, kTolBilinearOverlap);
  }
}

TEST(BilinearOverlap, UnrestrictedEqualsSpinOrbitalOnTheSpinImages) {
  ensure_pool();
  // The second shape has no beta electrons, so its beta occupied blocks are empty, and the third
  // has more beta than alpha electrons.
  const Shape shapes[] = {{3, 2, 4, 5}, {3, 0, 4, 5}, {2, 3, 5, 4}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const USingles x1 = random_u_singles(sh, 3), t1 = random_u_singles(sh, 5);
    const UDoubles x2 = random_u_doubles(sh, 7), t2 = random_u_doubles(sh, 13);
    // The outputs start from random values, and the spin-orbital outputs from the images of the
    // same values, so a kernel that overwrote instead of adding would fail.
    USingles r1 = random_u_singles(sh, 17);
    UDoubles r2 = random_u_doubles(sh, 19);
    std::vector<double> s1 = s_singles(r1, sh), s2 = s_doubles(r2, sh);
    // The starting values are kept because the contractions below need the added part alone.
    const USingles r1_in = r1;
    const UDoubles r2_in = r2;
    gk_u_ci_r12_bilinear(r1.a.data(), r1.b.data(), r2.aa.data(), r2.bb.data(), r2.ab.data(), x1.a.data(), x1.b.data(),
                         x2.aa.data(), x2.bb.data(), x2.ab.data(), t1.a.data(), t1.b.data(), t2.aa.data(),
                         t2.bb.data(), t2.ab.data(), sh.noa, sh.nob, sh.nva, sh.nvb);
    const std::vector<double> sx1 = s_singles(x1, sh), sx2 = s_doubles(x2, sh);
    gk_s_ci_r12_bilinear(s1.data(), s2.data(), sx1.data(), sx2.data(), s_singles(t1, sh).data(),
                         s_doubles(t2, sh).data(), sh.no(), sh.nv());
    const USingles u1 = u_singles(s1, sh);
    const UDoubles u2 = u_doubles(s2, sh);
    EXPECT_LT(relative_difference(r1.a, u1.a), kTolBilinearOverlap);
    EXPECT_LT(relative_difference(r1.b, u1.b), kTolBilinearOverlap);
    EXPECT_LT(relative_difference(r2.aa, u2.aa), kTolBilinearOverlap);
    EXPECT_LT(relative_difference(r2.bb, u2.bb), kTolBilinearOverlap);
    EXPECT_LT(relative_difference(r2.ab, u2.ab), kTolBilinearOverlap);
    // The two parts agree with the unrestricted weights (outputs from zero).
    auto minus = [](const std::vector<double>& x, const std::vector<double>& y) {
      std::vector<double> d(x);
      for (size_t k = 0; k < d.size(); ++k) d[k] -= y[k];
      return d;
    };
    const double singles = dot_bilinear_overlap(x1.a, minus(r1.a, r1_in.a)) + dot_bilinear_overlap(x1.b, minus(r1.b, r1_in.b));
    // The mixed-spin block stores each element once and has weight 1, while each same-spin block
    // stores it four times and has weight 0.25.
    const double doubles = dot_bilinear_overlap(x2.ab, minus(r2.ab, r2_in.ab)) +
                           0.25 * (dot_bilinear_overlap(x2.aa, minus(r2.aa, r2_in.aa)) + dot_bilinear_overlap(x2.bb, minus(r2.bb, r2_in.bb)));
    EXPECT_NEAR(singles, doubles, kTolBilinearOverlap);
    // Ties the unrestricted result to the brute-force triples sum as well, so agreement does not
    // rest on the spin-orbital kernel alone.
    EXPECT_NEAR(singles, triples_overlap(sx1, sx2, s_singles(t1, sh), s_doubles(t2, sh), sh.no(), sh.nv()), kTolBilinearOverlap);
  }
}

TEST(BilinearOverlap, ClosedShellEqualsSpinOrbitalOnTheSpinImages) {
  ensure_pool();
  const int no = 3, nv = 4;
  const Shape sh{no, no, nv, nv};
  const int64_t n2 = int64_t{nv} * nv * no * no;
  const std::vector<double> x1 = random_values(int64_t{nv} * no, 3), t1 = random_values(int64_t{nv} * no, 5);
  // The closed-shell doubles must be unchanged when (a,i) and (b,j) are exchanged together, as the
  // mixed-spin block is when both spins share their orbitals.
  const std::vector<double> x2 = pair_symmetrized(random_values(n2, 7), no, nv);
  const std::vector<double> t2 = pair_symmetrized(random_values(n2, 9), no, nv);
  std::vector<double> r1(x1.size(), 0.0), r2(n2, 0.0);
  gk_r_ci_r12_bilinear(r1.data(), r2.data(), x1.data(), x2.data(), t1.data(), t2.data(), no, nv);
  const std::vector<double> sx1 = s_singles(u_from_r_singles(x1), sh), st1 = s_singles(u_from_r_singles(t1), sh);
  const std::vector<double> sx2 = s_doubles(u_from_r_doubles(x2, no, nv), sh);
  const std::vector<double> st2 = s_doubles(u_from_r_doubles(t2, no, nv), sh);
  std::vector<double> s1(sx1.size(), 0.0), s2(sx2.size(), 0.0);
  gk_s_ci_r12_bilinear(s1.data(), s2.data(), sx1.data(), sx2.data(), st1.data(), st2.data(), sh.no(), sh.nv());
  const USingles u1 = u_singles(s1, sh);
  const UDoubles u2 = u_doubles(s2, sh);
  // Only the alpha singles and the mixed-spin doubles are compared, since these are what the
  // closed-shell outputs hold.
  EXPECT_LT(relative_difference(r1, u1.a), kTolBilinearOverlap);
  EXPECT_LT(relative_difference(r2, u2.ab), kTolBilinearOverlap);
  EXPECT_LT(relative_difference(pair_symmetrized(r2, no, nv), r2), kTolBilinearOverlap);
  double doubles = 0.0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a)
          doubles += (2.0 * r2[at2(a, b, i, j, no, nv)] - r2[at2(b, a, i, j, no, nv)]) * x2[at2(a, b, i, j, no, nv)];
  // The factor 2 counts the equal alpha and beta singles.
  EXPECT_NEAR(2.0 * dot_bilinear_overlap(x1, r1), doubles, kTolBilinearOverlap);
  EXPECT_GT(std::fabs(doubles), 1e-4);
}

// Null outputs and zero counts touch nothing; the scratch is always taken at
// its stated size and given back; a zero X2 (X1) leaves R1 (R2) as it was.
TEST(BilinearOverlap, PoolNullOutputsAndZeroFactors) {
  using gen_test::expect_pool_use;
  const int no = 3, nv = 4;
  const SVecBilinearOverlap x = random_s(no, nv, 31), t = random_s(no, nv, 37);
  // Antisymmetric doubles are also unchanged when both index pairs are exchanged, as two signs
  // cancel, so the same operands suit the spin-orbital and the closed-shell kernel.
  for (int flavour = 0; flavour < 2; ++flavour) {
    auto call = [&](double* r1, double* r2, const double* x1, const double* x2, int o, int v) {
      if (flavour == 0) gk_s_ci_r12_bilinear(r1, r2, x1, x2, t.t1.data(), t.t2.data(), o, v);
      else gk_r_ci_r12_bilinear(r1, r2, x1, x2, t.t1.data(), t.t2.data(), o, v);
    };
    // Even with nothing to write, the kernel is expected to take its full scratch.
    expect_pool_use([&] { call(nullptr, nullptr, x.t1.data(), x.t2.data(), no, nv); },
                    gk_ci_r12_bilinear_scratch(no, nv));
    std::vector<double> r1(x.t1.size(), 0.5), r2(x.t2.size(), 0.5);
    // The size is written out here as 9 + 12 + 16 = 37 doubles, so the size function is not
    // checked only against itself.
    expect_pool_use([&] { call(r1.data(), r2.data(), x.t1.data(), x.t2.data(), no, nv); },
                    int64_t{no} * no + no * nv + nv * nv);
    const std::vector<double> z1(x.t1.size(), 0.0), z2(x.t2.size(), 0.0);
    // The nonzero fill shows that an output is left alone rather than cleared.
    std::vector<double> a1(x.t1.size(), 0.5), a2(x.t2.size(), 0.5);
    call(a1.data(), a2.data(), x.t1.data(), z2.data(), no, nv);
    EXPECT_EQ(a1, std::vector<double>(x.t1.size(), 0.5));
    // The call with zero X2 may still have added X1 terms to R2, so the fill is restored before R2
    // is checked.
    a2.assign(a2.size(), 0.5);
    call(a1.data(), a2.data(), z1.data(), x.t2.data(), no, nv);
    EXPECT_EQ(a2, std::vector<double>(x.t2.size(), 0.5));
    for (const auto& c : {std::pair{0, nv}, std::pair{no, 0}}) {
      gen_test::Sentinels keep;
      double* s1 = keep.make();
      double* s2 = keep.make();
      expect_pool_use([&] { call(s1, s2, x.t1.data(), x.t2.data(), c.first, c.second); },
                      gk_ci_r12_bilinear_scratch(c.first, c.second));
      EXPECT_TRUE(keep.untouched());
    }
  }
  const Shape sh{3, 2, 4, 5};
  gen_test::Sentinels keep;
  double* o[5];
  for (double*& b : o) b = keep.make();
  std::vector<double> big(4096, 0.1);
  const double* in = big.data();
  expect_pool_use([&] {
    // Two of the five outputs are null, and the check expects the three others to stay untouched
    // as well, although all operands are nonzero.
    gk_u_ci_r12_bilinear(nullptr, o[1], nullptr, o[3], o[4], in, in, in, in, in, in, in, in, in, in, sh.noa, sh.nob,
                         sh.nva, sh.nvb);
  }, 9 + 4 + 12 + 10 + 16 + 25);
  EXPECT_TRUE(keep.untouched());
  EXPECT_EQ(gk_u_ci_r12_bilinear_scratch(sh.noa, sh.nob, sh.nva, sh.nvb), 76);
  // Counts whose products pass 2^31 still give the right 64-bit size.
  EXPECT_EQ(gk_ci_r12_bilinear_scratch(40000, 40000), int64_t{3} * 40000 * 40000);
}

}  // namespace
}  // namespace kelvane::block_fixture
